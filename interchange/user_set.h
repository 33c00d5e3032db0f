#pragma once

// The user question set's side of an import or export, over an open table.

#include "bank/tool/question.h"

#include <QList>

namespace store {
class Table;
}

namespace interchange {

// Every item of the open user question set in its order (Q_ID in id). The walk is quiet: the
// table's position is kept and no data-change is seen by the controls bound to it.
QList<bank::Question> readUserSet(store::Table& table);

// Appends items to the open user question set in one transaction: all of them or, on any error
// (the file locked by another program, a full disk), none, with the error thrown. The store
// gives the new items Q_IDs after the existing ones. The table must be browsing; it is left on
// the first new item. Returns the Q_ID of the first new item (0 when items is empty).
int appendToUserSet(store::Table& table, const QList<bank::Question>& items);

} // namespace interchange
