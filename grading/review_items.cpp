/*
 * Turns answer-sheet entries into what the items review shows and what the review report prints:
 * letter strings, captions, status images, filter lists and filter tests. Every helper except
 * reviewedItems reads a single AnswerEntry and nothing else. reviewedItems walks the exam set
 * record by record, pairing record n with sheet entry n - 1, and then puts the set back on the
 * record it was on.
 */
#include "grading/review_items.h"

#include "data/fields.h"
#include "store/table.h"

#include <QSignalBlocker>
#include <algorithm>

namespace palvexa {

QString choiceLetters(const std::array<bool, 6>& flags) {
    QString letters;
    // Index i maps to the letter i places after A, so flags {F,T,F,T,F,F} give "BD" and all-false
    // flags give an empty string.
    for (int i = 0; i < int(flags.size()); ++i) {
        if (flags[std::size_t(i)])
            letters += QChar(u'A' + i);
    }
    return letters;
}

QString chosenLetters(const AnswerEntry& entry) {
    return choiceLetters(entry.choice);
}

QString reviewCaption(int itemNumber, const AnswerEntry& entry) {
    return QString::number(itemNumber) + QStringLiteral("  ") + chosenLetters(entry);
}

int stateImage(const AnswerEntry& entry) {
    // The mark is tested first, so a marked item shows the marked image even when no choice has
    // been made.
    if (entry.mark)
        return MarkedImage;
    const bool answered =
        std::any_of(entry.choice.begin(), entry.choice.end(), [](bool chosen) { return chosen; });
    return answered ? CompleteImage : IncompleteImage;
}

int resultImage(const AnswerEntry& entry) {
    return entry.correct ? CorrectImage : IncorrectImage;
}

// Only the middle filter changes with grading; All and Marked are offered in both states.
std::vector<ReviewFilter> reviewFilters(bool graded) {
    return {ReviewFilter::All, graded ? ReviewFilter::Incorrect : ReviewFilter::Incomplete,
            ReviewFilter::Marked};
}

QString filterCaption(ReviewFilter filter) {
    switch (filter) {
    case ReviewFilter::Incorrect:
        return QStringLiteral("Incorrect items");
    case ReviewFilter::Incomplete:
        return QStringLiteral("Incomplete items");
    case ReviewFilter::Marked:
        return QStringLiteral("Marked items");
    case ReviewFilter::All:
        break;
    }
    return QStringLiteral("All items");
}

QString noMatchText(ReviewFilter filter) {
    // Built from the caption, so Incorrect gives "No incorrect items.".
    return QStringLiteral("No %1.").arg(filterCaption(filter).toLower());
}

bool passes(ReviewFilter filter, const AnswerEntry& entry) {
    switch (filter) {
    case ReviewFilter::Incorrect:
        return !entry.correct;
    case ReviewFilter::Incomplete:
        return std::none_of(entry.choice.begin(), entry.choice.end(),
                            [](bool chosen) { return chosen; });
    case ReviewFilter::Marked:
        return entry.mark;
    case ReviewFilter::All:
        break;
    }
    return true;
}

QString imageName(int image, bool results) {
    switch (image) {
    case IncompleteImage:
        return QStringLiteral("incomplete");
    case CompleteImage:
        // CorrectImage equals CompleteImage, so this one case serves both lists and results picks
        // the word.
        return results ? QStringLiteral("correct") : QStringLiteral("complete");
    case MarkedImage:
        return QStringLiteral("marked");
    case IncorrectImage:
        return QStringLiteral("incorrect");
    default:
        return QString();
    }
}

} // namespace palvexa

namespace palvexa {

std::vector<ReviewedItem> reviewedItems(store::Table& examSet, const AnswerSheet& sheet) {
    std::vector<ReviewedItem> items;
    items.reserve(sheet.size());
    // Holding the table's signals keeps the record moves below from reaching anything connected to
    // it.
    const QSignalBlocker quiet(&examSet);
    const int current = examSet.recNo();
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const int number = int(i) + 1;
        examSet.setRecNo(number);
        // When the move does not land on the wanted record, the loop stops and the list holds only
        // the items read so far, fewer than the sheet.
        if (examSet.recNo() != number)
            break;
        ReviewedItem item;
        item.number = number;
        item.itemId = examSet.asInteger(data::Q_OR_NUMBER);
        item.question = examSet.asText(data::Q_TEXT);
        for (int c = 0; c < 6; ++c) {
            item.choices[std::size_t(c)] = examSet.asText(data::choiceField(c));
            item.key[std::size_t(c)] = examSet.asBoolean(data::answerField(c));
        }
        item.chosen = sheet[i].choice;
        item.correct = sheet[i].correct;
        item.explanation = examSet.asText(data::Q_EXPL);
        item.note = examSet.asText(data::U_MEMO);
        items.push_back(std::move(item));
    }
    // A starting position of zero or less is not restored, so the set is then left on the last
    // record read.
    if (current > 0)
        examSet.setRecNo(current);
    return items;
}

} // namespace palvexa
