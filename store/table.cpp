// The table cursor: errors, SQL helpers and fields; its events for bound controls.

#include "store/table_impl.h"

namespace store {

// The low byte turns an extended code into its primary code: SQLITE_BUSY_SNAPSHOT (517) becomes
// SQLITE_BUSY (5). The checks run in order and the first match reports. detail comes from the
// connection's last message when one is open, or else from the generic text for rc.
void Table::Impl::failSql(int rc, const QString& doing) const {
    const QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        fail(QStringLiteral("The table file \"%1\" is locked by another program").arg(bare()));
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        fail(QStringLiteral("The table file \"%1\" is damaged (%2)").arg(bare(), detail));
    if (primary == SQLITE_FULL)
        fail(QStringLiteral("Cannot %1 table file \"%2\": the disk is full").arg(doing, bare()));
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN)
        fail(QStringLiteral("Cannot %1 table file \"%2\": the file cannot be written (%3)")
                 .arg(doing, bare(), detail));
    fail(QStringLiteral("Cannot %1 table file \"%2\": %3").arg(doing, bare(), detail));
}

// A null db is the closed state. Every operation that reads or writes the file checks it first.
void Table::Impl::requireOpen() const {
    if (!db)
        fail(
            QStringLiteral("Cannot perform this operation on a closed table (\"%1\")").arg(bare()));
}

void Table::Impl::requireBrowse() const {
    requireOpen();
    if (state != State::Browse)
        fail(QStringLiteral("Table \"%1\" is not in browse mode: post or cancel the record "
                            "being edited first")
                 .arg(bare()));
}

// When fields "Name" and "NAME" both exist, "NAME" finds the second by exact match. Only a name
// with no exact match falls back to the first case-insensitive one. A name with no match gives -1.
int Table::Impl::fieldIndex(const QString& name) const {
    // Names are almost always spelled as the table spells them: try that first.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Table::Impl::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        fail(QStringLiteral("%1: Field '%2' not found").arg(bare(), name));
    return i;
}

// The error text of sqlite3_exec is freed unused: failSql reads the same message from the
// connection.
void Table::Impl::exec(const QString& sql, const QString& doing) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        failSql(rc, doing);
}

// A statement already in `s` is kept, so a caller that needs another SQL must reset `s` first. On
// failure `s` is cleared, so the next call tries again.
void Table::Impl::prepare(Stmt& s, const QString& sql, const QString& doing) {
    if (s)
        return;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &s.ref(), nullptr);
    if (rc != SQLITE_OK) {
        s.reset();
        failSql(rc, doing);
    }
}

// Null and invalid values bind NULL. Bool and the integer types bind as int64, with true as 1. Any
// other type binds its text form, so a double 1.5 binds "1.5". SQLITE_TRANSIENT makes SQLite copy
// the text, because `utf8` dies on return.
void Table::Impl::bind(sqlite3_stmt* s, int i, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

// NULL gives an invalid QVariant, whatever the field type. Integer fields are cut to int, Boolean
// fields are true for any nonzero value, and Text and Memo fall through to the text read. The byte
// count is taken after the text pointer, so it counts the UTF-8 text.
QVariant Table::Impl::column(sqlite3_stmt* s, int i, FieldType t) const {
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return {};
    switch (t) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return int(sqlite3_column_int64(s, i));
    case FieldType::Boolean:
        return sqlite3_column_int64(s, i) != 0;
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(s, i));
}

QStringList Table::Impl::fieldNameList() const {
    QStringList out;
    for (const FieldDef& f : fields)
        out.push_back(f.name);
    return out;
}

// Parameter numbers start at `from`: with `from` 2, params[0] binds to ?2.
void Table::Impl::bindAll(sqlite3_stmt* s, const QList<QVariant>& params, int from) {
    for (int i = 0; i < params.size(); ++i)
        bind(s, from + i, params[i]);
}

Table::Table(Session& session, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(this, session)) {}

// A destructor must not throw, so the table closes through the variant that does not.
Table::~Table() {
    d->closeNoThrow();
}

QStringList Table::fieldNames() const {
    return d->fieldNameList();
}

FieldType Table::fieldType(const QString& name) const {
    return d->fields[d->requireField(name)].type;
}

bool Table::hasField(const QString& name) const {
    return d->fieldIndex(name) >= 0;
}

QString Table::keyField() const {
    return d->keyField;
}

DataSource::DataSource(Table* table, QObject* parent) : QObject(parent) {
    setTable(table);
}

// Every connection from the old table to this source is dropped first, so switching tables never
// delivers one table's events twice. A null table leaves the source unbound.
void DataSource::setTable(Table* table) {
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table_) {
        connect(table_, &Table::dataChanged, this, &DataSource::dataChange);
        connect(table_, &Table::stateChanged, this, &DataSource::stateChange);
    }
}

Table* DataSource::table() const {
    return table_;
}

} // namespace store
