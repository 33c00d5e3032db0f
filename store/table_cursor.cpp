// The table cursor: moves over the visible records and reads of the current one.

#include "store/table_impl.h"

#include <algorithm>

namespace store {

using filter::quoteIdent;

// Quoted names in field order, so column i of the row query is field i.
QString Table::Impl::columnList() const {
    QStringList cols;
    for (const FieldDef& f : fields)
        cols.push_back(quoteIdent(f.name));
    return cols.join(QStringLiteral(", "));
}

// The const_cast lets const getters such as value() fill the record buffer on first access.
void Table::Impl::ensureLoaded() const {
    if (!loaded)
        const_cast<Impl*>(this)->loadCurrent();
}

// Reads the current record; a failed read leaves it stale, so the next access reports again.
void Table::Impl::loadCurrent() {
    // With no current record the buffer is one null per field and counts as loaded.
    loaded = true;
    values.clear();
    const qint64 rowid = currentRowid();
    if (rowid < 0) {
        for (int i = 0; i < fields.size(); ++i)
            values.push_back(QVariant());
        return;
    }
    // `loaded` stays false until every value is read, so a read that throws leaves the buffer
    // stale. The buffer is still filled with nulls, so indexes stay in range.
    loaded = false;
    if (!selRow)
        prepare(selRow, QStringLiteral("SELECT %1 FROM records WHERE rowid=?").arg(columnList()),
                QStringLiteral("read"));
    StmtUse use{selRow.get()};
    sqlite3_bind_int64(selRow.get(), 1, rowid);
    const int rc = sqlite3_step(selRow.get());
    if (rc != SQLITE_ROW) {
        for (int i = 0; i < fields.size(); ++i)
            values.push_back(QVariant());
        if (rc == SQLITE_DONE)
            fail(QStringLiteral("A record of table file \"%1\" was removed by another "
                                "program")
                     .arg(bare()));
        failSql(rc, QStringLiteral("read"));
    }
    for (int i = 0; i < fields.size(); ++i)
        values.push_back(column(selRow.get(), i, fields[i].type));
    loaded = true;
}

// Keeps one single-column statement for the last field asked. Another field resets it, because
// prepare keeps a statement already present. The record buffer and `loaded` are left alone.
QVariant Table::Impl::readOne(int field) {
    const qint64 rowid = currentRowid();
    if (rowid < 0)
        return {};
    if (oneField != field) {
        oneRow.reset();
        prepare(oneRow,
                QStringLiteral("SELECT %1 FROM records WHERE rowid=?")
                    .arg(quoteIdent(fields[field].name)),
                QStringLiteral("read"));
        oneField = field;
    }
    StmtUse use{oneRow.get()};
    sqlite3_bind_int64(oneRow.get(), 1, rowid);
    const int rc = sqlite3_step(oneRow.get());
    if (rc == SQLITE_DONE)
        fail(QStringLiteral("A record of table file \"%1\" was removed by another program")
                 .arg(bare()));
    if (rc != SQLITE_ROW)
        failSql(rc, QStringLiteral("read"));
    return column(oneRow.get(), 0, fields[field].type);
}

// Before the keys are loaded, only position 0 is known, through firstRowid. After that, visible
// maps positions to indexes into rowids: with visible {0,2,5} and cur 1, the rowid is rowids[2].
qint64 Table::Impl::currentRowid() const {
    if (!keysLoaded)
        return cur == 0 ? firstRowid : -1;
    return cur >= 0 && cur < int(visible.size()) ? rowids[visible[cur]] : -1;
}

// Puts the cursor on the visible record with `rowid`, or near where it was.
void Table::Impl::locate(qint64 rowid, int fallback) {
    cur = -1;
    if (rowid >= 0) {
        for (size_t i = 0; i < visible.size(); ++i)
            if (rowids[visible[i]] == rowid) {
                cur = int(i);
                break;
            }
    }
    if (cur < 0 && !visible.empty())
        cur = std::clamp(fallback, 0, int(visible.size()) - 1);
    atBof = atEof = visible.empty();
}

// Emits only on a real change, so setting the same state twice sends no event.
void Table::Impl::setState(State s) {
    if (state == s)
        return;
    state = s;
    Q_EMIT q->stateChanged();
}

// Each move marks the buffer stale before the event, so a handler that reads values gets the new
// record.
void Table::Impl::moved() {
    loaded = false;
    Q_EMIT q->dataChanged(QString());
}

// This does not load the keys: cur 0 is enough for currentRowid, which answers it from firstRowid.
void Table::first() {
    d->requireBrowse();
    d->cur = d->noneVisible() ? -1 : 0;
    d->atBof = true;
    d->atEof = d->noneVisible();
    d->moved();
}

void Table::last() {
    d->requireBrowse();
    d->ensureKeys();
    // With no visible record, cur becomes -1 and both flags are set.
    d->cur = int(d->visible.size()) - 1;
    d->atBof = d->visible.empty();
    d->atEof = d->visible.empty();
    d->moved();
}

void Table::next() {
    d->requireBrowse();
    d->ensureKeys();
    // At the last record the cursor stays put and only atEof is set. The event still goes out, but
    // the buffer is not marked stale.
    if (d->cur + 1 < int(d->visible.size())) {
        ++d->cur;
        d->atBof = d->atEof = false;
        d->moved();
    } else {
        d->atEof = true;
        Q_EMIT dataChanged(QString());
    }
}

void Table::prior() {
    d->requireBrowse();
    d->ensureKeys();
    if (d->cur > 0) {
        --d->cur;
        d->atBof = d->atEof = false;
        d->moved();
    } else {
        d->atBof = true;
        Q_EMIT dataChanged(QString());
    }
}

// A closed table reports both ends.
bool Table::eof() const {
    return !d->db || d->atEof;
}
bool Table::bof() const {
    return !d->db || d->atBof;
}

// visible holds positions in the whole index order, so a filter does not change numbers: with
// visible {0,2,5} and cur 2 the number is 6. The range is checked again after the keys load,
// because loading them can change visible.
int Table::recNo() const {
    if (!d->db || d->cur < 0)
        return 0;
    d->ensureKeysConst();
    if (d->cur < 0 || d->cur >= int(d->visible.size()))
        return 0;
    return d->visible[d->cur] + 1;
}

void Table::setRecNo(int recNo) {
    d->requireBrowse();
    d->ensureKeys();
    if (d->visible.empty())
        return;
    // The record with that number, or the next visible one when the filter hides it.
    const auto it = std::lower_bound(d->visible.begin(), d->visible.end(), recNo - 1);
    d->cur = it == d->visible.end() ? int(d->visible.size()) - 1 : int(it - d->visible.begin());
    d->atBof = d->atEof = false;
    d->moved();
}

int Table::recordCount() const {
    if (!d->db)
        return 0;
    d->ensureKeysConst();
    return int(d->visible.size());
}
bool Table::isEmpty() const {
    return !d->db || d->noneVisible();
}

// The key goes through the field's conversion, and a null result finds nothing. When the key field
// is the rowid, the value is the rowid itself. Otherwise the first matching row is fetched. Its
// position in rowids is then found by binary search when the keys are sorted by rowid, or else one
// by one.
bool Table::findKey(const QVariant& key) {
    d->requireBrowse();
    if (d->keyField.isEmpty())
        d->fail(QStringLiteral("Table \"%1\" has no key field").arg(d->bare()));
    const int k = d->fieldIndex(d->keyField);
    const QVariant v = d->convert(k, key);
    if (v.isNull())
        return false;
    qint64 id = -1;
    if (d->keyIsRowid) {
        id = v.toLongLong();
    } else {
        if (!d->findRow)
            d->prepare(d->findRow,
                       QStringLiteral("SELECT rowid FROM records WHERE %1=? LIMIT 1")
                           .arg(quoteIdent(d->keyField)),
                       QStringLiteral("read"));
        StmtUse use{d->findRow.get()};
        Impl::bind(d->findRow.get(), 1, v);
        const int rc = sqlite3_step(d->findRow.get());
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            d->failSql(rc, QStringLiteral("read"));
        id = sqlite3_column_int64(d->findRow.get(), 0);
    }
    d->ensureKeys();
    int pos = -1;
    if (d->sortedByRowid) {
        const auto it = std::lower_bound(d->rowids.begin(), d->rowids.end(), id);
        if (it != d->rowids.end() && *it == id)
            pos = int(it - d->rowids.begin());
    } else {
        const auto it = std::find(d->rowids.begin(), d->rowids.end(), id);
        if (it != d->rowids.end())
            pos = int(it - d->rowids.begin());
    }
    if (pos < 0)
        return false;
    // A record the filter hides is not found, and the cursor stays where it was.
    const auto vit = std::lower_bound(d->visible.begin(), d->visible.end(), pos);
    if (vit == d->visible.end() || *vit != pos)
        return false;
    d->cur = int(vit - d->visible.begin());
    d->atBof = d->atEof = false;
    d->moved();
    return true;
}

QVariant Table::value(const QString& name) const {
    d->requireOpen();
    const int i = d->requireField(name);
    d->ensureLoaded();
    // The guard gives a null value when the buffer is shorter than the field list.
    return i < d->values.size() ? d->values[i] : QVariant();
}

QVariant Table::readField(const QString& name) const {
    d->requireOpen();
    const int i = d->requireField(name);
    // A loaded buffer, or one being edited or inserted, holds the answer, including unposted
    // edits. Only a stale buffer in browse state reads the single column.
    if (d->loaded || d->state != State::Browse)
        return value(name);
    return d->readOne(i);
}

// These getters convert from value(): a null gives 0, false or an empty text, and a text such as
// "x" read as an integer gives 0.
int Table::asInteger(const QString& name) const {
    return value(name).toInt();
}
bool Table::asBoolean(const QString& name) const {
    return value(name).toBool();
}
QString Table::asText(const QString& name) const {
    return value(name).toString();
}
bool Table::isNull(const QString& name) const {
    return value(name).isNull();
}

} // namespace store
