#pragma once

#include "bank/tool/question.h"

namespace bank {

// A readable summary of a bank: counts by exam, section and type, the spread of the correct
// letters, the share of multiple-response items, where the key stands by length, the exhibits
// used and the items that ask without a scenario.
QString bankStats(const QList<Question>& questions);

// Where a single-response item's key stands when its choices are ordered longest first: 1 when
// no choice is longer. Choices of equal length share a rank. 0 for an item without one key.
int keyLengthRank(const Question& q);

// A rough test for a scenario stem: besides the question itself and the "Choose two." line it
// holds at least one more sentence, and it speaks of someone (you, a user) or an exhibit.
bool hasScenario(const Question& q);

} // namespace bank
