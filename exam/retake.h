#pragma once

// Retaking the items a graded exam missed: which items, how many minutes, and the rebuild of
// the exam set from its own missed records.

#include "exam/answer_sheet.h"
#include "exam/builders.h"
#include "exam/exam_state.h"

#include <QString>
#include <vector>

namespace store {
class Table;
}

namespace palvexa {

inline const QString RetakeCaption = QStringLiteral("Retake Missed Items");
inline const QString RetakeTitle = QStringLiteral("Missed Items");
// Why the retake is not offered after an exam without a missed item.
inline const QString NothingMissed =
    QStringLiteral("Nothing to retake: every item was answered correctly.");

// Item numbers (1-based, in item order) of the entries answered wrongly or not at all.
std::vector<int> missedItems(const AnswerSheet& sheet);

// The default time scaled by missed / total, rounded up, at least 1 minute.
int retakeMinutes(int defaultMinutes, int missed, int total);

// Rebuilds the exam set from its own records `items` (record numbers) in a fresh random order.
// The records are read before the set is emptied, and emptying and refilling are one
// transaction: when anything fails the exam set is left as it was. Only the question fields
// are carried, so anything else kept per item starts empty, as in any new exam.
void BuildRetakeSet(store::Table& examSet, const std::vector<int>& items, ExamState& state,
                    BuildProgress* progress = nullptr);

} // namespace palvexa
