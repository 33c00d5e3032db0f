/*
 * Keeps a single static answer sheet and fills it from the exam set's items, one entry per record.
 * An entry's correct flag is decided by comparing its six choices with the item's answer flags.
 */
#include "exam/answer_sheet.h"

#include "data/fields.h"
#include "platform/error.h"
#include "store/table.h"

namespace palvexa {

AnswerSheet& answerSheet() {
    static AnswerSheet sheet;
    return sheet;
}

void InitAnswerSheet(store::Table& examSet) {
    AnswerSheet& sheet = answerSheet();
    examSet.first();
    // The sheet is resized to the record count before the walk, so an exam of 60 items gives
    // entries 0..59.
    sheet.assign(std::size_t(examSet.recordCount()), AnswerEntry{});
    while (!examSet.eof()) {
        const int recNo = examSet.recNo();
        // The exam set is unfiltered, so its record numbers run 1..count; anything else would
        // write outside the sheet.
        if (recNo < 1 || std::size_t(recNo) > sheet.size())
            throw Error(QStringLiteral("Item %1 lies outside the answer sheet of %2 items.")
                            .arg(recNo)
                            .arg(sheet.size()));
        AnswerEntry& entry = sheet[std::size_t(recNo - 1)];
        // Each entry is reset to its defaults and keeps only the item's section.
        entry = AnswerEntry{};
        entry.section = examSet.readField(data::Q_SECT).toInt();
        examSet.next();
    }
}

void UpdateCorrectFlag(AnswerEntry& entry, const bool correct[6]) {
    bool all = true;
    // The entry is correct only when all six choices match exactly: both a missing choice and an
    // extra one fail.
    for (int i = 0; i < 6; ++i)
        all = all && entry.choice[std::size_t(i)] == correct[i];
    entry.correct = all;
}

void UpdateCorrectFlag(AnswerEntry& entry, const store::Table& examSet) {
    bool correct[6];
    for (int i = 0; i < 6; ++i)
        correct[i] = examSet.asBoolean(data::answerField(i));
    UpdateCorrectFlag(entry, correct);
}

} // namespace palvexa
