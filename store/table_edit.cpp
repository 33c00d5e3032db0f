// The table cursor: editing, posting, deleting and transactions.

#include "store/table_impl.h"

#include <algorithm>

namespace store {

using filter::quoteIdent;

QVariant Table::Impl::convert(int i, const QVariant& v) const {
    if (!v.isValid() || v.isNull())
        return {};
    switch (fields[i].type) {
    case FieldType::Integer:
    case FieldType::AutoInc: {
        if (v.typeId() == QMetaType::Bool)
            return int(v.toBool());
        bool ok = false;
        const QString asString = v.toString().trimmed();
        if (v.typeId() == QMetaType::QString && asString.isEmpty())
            return {};
        const int n = v.typeId() == QMetaType::QString ? asString.toInt(&ok) : v.toInt(&ok);
        if (!ok)
            fail(QStringLiteral("'%1' is not a valid integer value for field '%2'")
                     .arg(v.toString(), fields[i].name));
        return n;
    }
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = v.toString();
        if (s.isEmpty())
            return {};
        return s;
    }
    }
    return v;
}

// Ensures the key list is loaded before the insert, because inserted() edits rowids and visible in
// place. The statement is prepared once and names every field in the order of fields, so bindAll
// can fill it straight from the edit buffer.
void Table::Impl::postInsert() {
    ensureKeys();
    if (!insRow) {
        QStringList cols, marks;
        for (const FieldDef& f : fields) {
            cols.push_back(quoteIdent(f.name));
            marks.push_back(QStringLiteral("?"));
        }
        prepare(insRow,
                QStringLiteral("INSERT INTO records (%1) VALUES (%2)")
                    .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                QStringLiteral("write to"));
    }
    {
        // StmtUse resets the cached statement and clears its bindings even when the step fails, so
        // the next insert can reuse it.
        StmtUse use{insRow.get()};
        bindAll(insRow.get(), values);
        const int rc = sqlite3_step(insRow.get());
        if (rc != SQLITE_DONE)
            failSql(rc, QStringLiteral("write to"));
    }
    // When the key is the rowid alias, the id SQLite assigned (for example to a null AutoInc
    // value) is written back to the buffer, so the new record shows its key.
    const qint64 id = sqlite3_last_insert_rowid(db);
    if (keyIsRowid) {
        const int k = fieldIndex(keyField);
        values[k] = int(id);
    }
    inserted(id);
}

// When records are ordered by an index field, the new record's place is unknown, so the keys are
// reread and the cursor is located by id. Otherwise the id is inserted in order: for rowids
// {3,7,9} and id 8, pos is 2 and rowids becomes {3,7,8,9}.
void Table::Impl::inserted(qint64 id) {
    if (!sortedByRowid) {
        loadKeys();
        locate(id, cur);
        return;
    }
    const int pos = int(std::lower_bound(rowids.begin(), rowids.end(), id) - rowids.begin());
    rowids.insert(rowids.begin() + pos, id);
    // Visible entries at or after pos point to records that now sit one further on. With visible
    // {0,2} and pos 2, it becomes {0,3}; if the record passes the filter it becomes {0,2,3} with
    // cur 1.
    auto vpos = std::lower_bound(visible.begin(), visible.end(), pos);
    for (auto it = vpos; it != visible.end(); ++it)
        ++*it;
    if (passesFilter(id)) {
        const auto at = visible.insert(vpos, pos);
        cur = int(at - visible.begin());
    } else {
        // A new record hidden by the filter leaves the cursor on the next visible record, or on
        // the last one when none follow. loadCurrent replaces the buffer, which still holds the
        // inserted values.
        cur = std::min(int(vpos - visible.begin()), int(visible.size()) - 1);
        loadCurrent();
    }
    atBof = atEof = false;
    if (visible.empty())
        atBof = atEof = true;
}

// Writes every field of the buffer back to the current row. The rowid is bound after the fields,
// at parameter fields.size()+1.
void Table::Impl::postEdit(const QList<QVariant>& before) {
    const qint64 id = currentRowid();
    if (!updRow) {
        QStringList sets;
        for (const FieldDef& f : fields)
            sets.push_back(quoteIdent(f.name) + QLatin1String("=?"));
        prepare(updRow,
                QStringLiteral("UPDATE records SET %1 WHERE rowid=?")
                    .arg(sets.join(QStringLiteral(", "))),
                QStringLiteral("write to"));
    }
    {
        StmtUse use{updRow.get()};
        bindAll(updRow.get(), values);
        sqlite3_bind_int64(updRow.get(), fields.size() + 1, id);
        const int rc = sqlite3_step(updRow.get());
        if (rc != SQLITE_DONE)
            failSql(rc, QStringLiteral("write to"));
    }
    // The keys are reread when a filter is active, since the edit may change whether the record
    // passes. They are also reread when the key or index field changed, since the record may move
    // in the order.
    bool reorder = !where.where.isEmpty();
    for (int i = 0; i < fields.size() && !reorder; ++i) {
        const bool ordering =
            fields[i].name == keyField ||
            (!indexField.isEmpty() && fields[i].name.compare(indexField, Qt::CaseInsensitive) == 0);
        if (ordering && before[i] != values[i])
            reorder = true;
    }
    if (reorder) {
        const int keyIdx = keyIsRowid ? fieldIndex(keyField) : -1;
        // When the key is the rowid alias, an edited key value is the record's new rowid, so the
        // cursor is located by it.
        const qint64 newId =
            keyIdx >= 0 && !values[keyIdx].isNull() ? values[keyIdx].toLongLong() : id;
        loadKeys();
        locate(newId, cur);
        // The cursor may now be on another record, for example when the edited one no longer
        // passes the filter. The buffer is reread for that reason.
        loadCurrent();
    }
}

void Table::append() {
    d->requireBrowse();
    d->values.clear();
    for (int i = 0; i < d->fields.size(); ++i)
        d->values.push_back(QVariant());
    // Marking the null buffer as loaded keeps ensureLoaded from overwriting it with the record
    // under the cursor.
    d->loaded = true;
    d->setState(State::Insert);
    Q_EMIT dataChanged(QString());
}

void Table::insert() {
    append();
}

void Table::edit() {
    d->requireBrowse();
    if (d->currentRowid() < 0)
        d->fail(QStringLiteral("Table \"%1\" has no record to edit").arg(d->bare()));
    // A move only marks the buffer stale, so the buffer is read before editing starts.
    d->ensureLoaded();
    d->setState(State::Edit);
}

void Table::post() {
    d->requireOpen();
    if (d->state == State::Browse)
        return;
    if (d->state == State::Insert) {
        d->postInsert();
    } else {
        // The stored values, to tell whether the record moved in the order. A failed read (the
        // record gone) keeps the edit buffer, as any failed post does.
        const QList<QVariant> edited = d->values;
        QList<QVariant> before;
        try {
            d->loadCurrent();
            before = d->values;
        } catch (...) {
            d->values = edited;
            d->loaded = true;
            throw;
        }
        // loadCurrent replaced the buffer with the stored values, so the edits are put back before
        // they are written.
        d->values = edited;
        d->postEdit(before);
    }
    // A post that throws leaves the state in Edit or Insert, so it can be retried or cancelled.
    d->setState(State::Browse);
    Q_EMIT dataChanged(QString());
}

void Table::cancel() {
    d->requireOpen();
    if (d->state == State::Browse)
        return;
    // Rereads the current record, which drops the buffer; after append this brings back the record
    // the cursor was on.
    d->loadCurrent();
    d->setState(State::Browse);
    Q_EMIT dataChanged(QString());
}

void Table::remove() {
    d->requireBrowse();
    // The key list is needed because the record is removed from rowids and visible by position.
    d->ensureKeys();
    const qint64 id = d->currentRowid();
    if (id < 0)
        d->fail(QStringLiteral("Table \"%1\" has no record to delete").arg(d->bare()));
    d->prepare(d->delRow, QStringLiteral("DELETE FROM records WHERE rowid=?"),
               QStringLiteral("write to"));
    {
        StmtUse use{d->delRow.get()};
        sqlite3_bind_int64(d->delRow.get(), 1, id);
        const int rc = sqlite3_step(d->delRow.get());
        if (rc != SQLITE_DONE)
            d->failSql(rc, QStringLiteral("write to"));
    }
    const int pos = d->visible[d->cur];
    d->rowids.erase(d->rowids.begin() + pos);
    d->visible.erase(d->visible.begin() + d->cur);
    // Later visible entries point one row back after the erase. With visible {0,2,3} and cur 1, it
    // becomes {0,2}, and cur 1 now holds the next record. Deleting the last record moves cur back
    // one, and deleting the only one leaves -1.
    for (size_t i = d->cur; i < d->visible.size(); ++i)
        --d->visible[i];
    if (d->cur >= int(d->visible.size()))
        d->cur = int(d->visible.size()) - 1;
    d->atBof = d->atEof = d->visible.empty();
    d->moved();
}

// Damage deeper in the file shows only when its pages are read: false when the delete found a
// scratch file damaged, which the caller replaces.
bool Table::Impl::deleteAllRecords() {
    try {
        exec(QStringLiteral("DELETE FROM records"), QStringLiteral("empty"));
        return true;
    } catch (const palvexa::Error&) {
        if (!foundDamagedScratch())
            throw;
        return false;
    }
}

void Table::emptyTable() {
    if (d->db) {
        d->requireBrowse();
        if (!d->deleteAllRecords()) {
            // Whatever the transaction held went with the damaged file; the writes that follow
            // go into a transaction on the new one, to be committed or rolled back as planned.
            const bool inTransaction = d->inTransaction;
            // closeNoThrow rolls back any open transaction before the file is replaced.
            d->closeNoThrow();
            d->replaceFile();
            // replaceFile leaves a new connection open, and open() returns early while one is
            // open. Closing lets open() run the full setup on the new file.
            d->closeNoThrow();
            open();
            if (inTransaction)
                beginTransaction();
            return;
        }
        // The table is known to be empty, so the key list counts as loaded without a read.
        d->rowids.clear();
        d->visible.clear();
        d->keysLoaded = true;
        d->cur = -1;
        d->atBof = d->atEof = true;
        d->moved();
        return;
    }
    // A closed table is opened only for the delete and is closed again, whether the delete
    // succeeds or fails.
    try {
        d->openFile();
        d->discoverFields();
        if (!d->deleteAllRecords())
            d->replaceFile();
    } catch (...) {
        d->closeNoThrow();
        throw;
    }
    d->closeNoThrow();
}

void Table::beginTransaction(bool synced) {
    d->requireOpen();
    // A write transaction and a read transaction from beginRead exclude each other.
    if (d->inTransaction || d->reading)
        d->fail(QStringLiteral("Table \"%1\" is already in a transaction").arg(d->bare()));
    // The level of syncing can only change between transactions.
    d->unsynced = !synced && d->scratch;
    try {
        if (d->unsynced)
            d->exec(QStringLiteral("PRAGMA synchronous=NORMAL"), QStringLiteral("write to"));
        // BEGIN IMMEDIATE takes the write lock at once, so a busy file is retried by the busy
        // handler here rather than at the first write. If it fails, resync puts synchronous back
        // to FULL.
        d->exec(QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("write to"));
    } catch (...) {
        d->resync();
        throw;
    }
    d->inTransaction = true;
}

// After an unsynced transaction, commits are synced again.
void Table::Impl::resync() {
    // Uses sqlite3_exec and ignores its result, so it can run inside catch blocks without
    // throwing. Only scratch tables become unsynced, and applyPragmas runs them with FULL.
    if (unsynced && db)
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    unsynced = false;
}

void Table::commit() {
    d->requireOpen();
    if (!d->inTransaction)
        return;
    // A failed COMMIT throws before the flag is cleared, so the transaction can still be rolled
    // back.
    d->exec(QStringLiteral("COMMIT"), QStringLiteral("write to"));
    d->inTransaction = false;
    d->resync();
}

void Table::rollback() {
    d->requireOpen();
    if (!d->inTransaction)
        return;
    // The flag is cleared before the statement, so a failed ROLLBACK does not leave the table
    // marked as in a transaction.
    d->inTransaction = false;
    try {
        d->exec(QStringLiteral("ROLLBACK"), QStringLiteral("write to"));
    } catch (...) {
        d->resync();
        throw;
    }
    d->resync();
    if (d->state != State::Browse)
        d->setState(State::Browse);
    // Rolled-back inserts and deletes change the table, so the keys are reread. The cursor goes
    // back to its record, or stays at cur when that record is gone.
    const qint64 id = d->currentRowid();
    d->loadKeys();
    d->locate(id, d->cur);
    d->moved();
}

bool Table::inTransaction() const {
    return d->inTransaction;
}

void Table::beginRead() {
    d->requireOpen();
    if (d->inTransaction || d->reading)
        d->fail(QStringLiteral("Table \"%1\" is already in a transaction").arg(d->bare()));
    // A deferred transaction takes its shared lock at the first read and keeps it.
    d->exec(QStringLiteral("BEGIN DEFERRED"), QStringLiteral("read"));
    d->reading = true;
}

void Table::endRead() {
    if (!d->db || !d->reading)
        return;
    // The flag is cleared first, so the read ends even when COMMIT fails.
    d->reading = false;
    d->exec(QStringLiteral("COMMIT"), QStringLiteral("read"));
}

void Table::setValue(const QString& name, const QVariant& value) {
    d->requireOpen();
    const int i = d->requireField(name);
    if (d->state != State::Edit && d->state != State::Insert)
        d->fail(QStringLiteral("Table \"%1\" is not in edit or insert mode").arg(d->bare()));
    const QVariant v = d->convert(i, value);
    // A write that changes neither the value nor its nullness emits no dataChanged.
    if (v == d->values[i] && v.isNull() == d->values[i].isNull())
        return;
    d->values[i] = v;
    Q_EMIT dataChanged(d->fields[i].name);
}

} // namespace store
