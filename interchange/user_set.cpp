/*
 * Moves question items between the open user question set and bank::Question values: readUserSet
 * walks every record into a list, and appendToUserSet writes a list back as new records. Both hold
 * a QSignalBlocker on the table while they move its cursor, so bound controls see no change in the
 * middle of the walk. The append wraps all its posts in one transaction and, on any exception,
 * undoes them before rethrowing.
 */
#include "interchange/user_set.h"

#include "data/fields.h"
#include "platform/error.h"
#include "store/table.h"

#include <QSignalBlocker>

namespace interchange {

QList<bank::Question> readUserSet(store::Table& table) {
    QList<bank::Question> items;
    const QSignalBlocker quiet(&table);
    const int rec = table.recNo();
    items.reserve(table.recordCount());
    for (table.first(); !table.eof(); table.next()) {
        bank::Question q;
        q.id = table.asInteger(data::Q_ID);
        q.section = table.asInteger(data::Q_SECT);
        q.multiple = table.asBoolean(data::Q_TYPE);
        q.text = table.asText(data::Q_TEXT);
        q.explanation = table.asText(data::Q_EXPL);
        for (int i = 0; i < bank::kChoiceCount; ++i) {
            q.choices[i] = table.asText(data::choiceField(i));
            q.answers[i] = table.asBoolean(data::answerField(i));
        }
        q.note = table.asText(data::U_MEMO);
        items.append(q);
    }
    // A saved position of 0 or below is not restored; the table goes back to its first record
    // instead.
    if (rec > 0)
        table.setRecNo(rec);
    else
        table.first();
    return items;
}

int appendToUserSet(store::Table& table, const QList<bank::Question>& items) {
    if (items.isEmpty())
        return 0;
    // The state check comes before the transaction begins, so a refused call leaves the table and
    // its transactions untouched.
    if (table.state() != store::State::Browse)
        throw palvexa::Error(QStringLiteral("Save or cancel the item being edited first"));
    int firstId = 0;
    {
        // One data change at the end instead of one per item.
        const QSignalBlocker quiet(&table);
        table.beginTransaction();
        try {
            for (const bank::Question& q : items) {
                table.append();
                table.setInteger(data::Q_SECT, q.section);
                table.setBoolean(data::Q_TYPE, q.multiple);
                table.setText(data::Q_TEXT, q.text);
                table.setText(data::Q_EXPL, q.explanation);
                for (int i = 0; i < bank::kChoiceCount; ++i) {
                    table.setText(data::choiceField(i), q.choices[i]);
                    table.setBoolean(data::answerField(i), q.answers[i]);
                }
                if (!q.note.isEmpty())
                    table.setText(data::U_MEMO, q.note);
                table.post();
                // Only the first posted item's Q_ID is kept, and it is read after post(), once the
                // store has assigned it.
                if (firstId == 0)
                    firstId = table.asInteger(data::Q_ID);
            }
            table.commit();
        } catch (...) {
            // Back to the set as it was; the first error is the one to tell.
            try {
                // A half-filled appended record is cancelled before the rollback undoes the posted
                // ones; each step has its own catch, so a failure there cannot replace the
                // exception that throw rethrows.
                if (table.state() != store::State::Browse)
                    table.cancel();
            } catch (...) {
            }
            try {
                table.rollback();
            } catch (...) {
            }
            throw;
        }
    }
    // This runs after the blocker's scope has closed, so bound controls do see the move to the
    // first new item.
    table.findKey(firstId);
    return firstId;
}

} // namespace interchange
