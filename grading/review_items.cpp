#include "grading/review_items.h"

#include <algorithm>

namespace palvexa {

QString chosenLetters(const AnswerEntry& entry) {
    QString letters;
    for (int i = 0; i < int(entry.choice.size()); ++i) {
        if (entry.choice[i])
            letters += QChar(u'A' + i);
    }
    return letters;
}

QString reviewCaption(int itemNumber, const AnswerEntry& entry) {
    return QString::number(itemNumber) + QStringLiteral("  ") + chosenLetters(entry);
}

int stateImage(const AnswerEntry& entry) {
    if (entry.mark)
        return MarkedImage;
    const bool answered =
        std::any_of(entry.choice.begin(), entry.choice.end(), [](bool chosen) { return chosen; });
    return answered ? CompleteImage : IncompleteImage;
}

int resultImage(const AnswerEntry& entry) {
    return entry.correct ? CorrectImage : IncorrectImage;
}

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
