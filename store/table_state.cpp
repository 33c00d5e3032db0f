// The table cursor: named values kept beside the records in the same file.

#include "store/table_impl.h"

namespace store {

namespace {
// Doing is the action text that putState and clearState pass to exec, prepare and failSql. The
// read paths pass "read" instead.
const QString Doing = QStringLiteral("write to");
}

void Table::putState(const QString& name, const QByteArray& value) {
    d->requireOpen();
    // hasStateTable records that the CREATE has already run, so later puts skip it until
    // clearState sets the flag back to false.
    if (!d->hasStateTable) {
        d->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS state (name TEXT PRIMARY KEY, "
                               "value BLOB)"),
                Doing);
        d->hasStateTable = true;
    }
    // name is the primary key, so INSERT OR REPLACE makes a second put under the same name
    // overwrite the first value rather than fail.
    d->prepare(d->putStateRow,
               QStringLiteral("INSERT OR REPLACE INTO state (name, value) VALUES (?, ?)"), Doing);
    sqlite3_stmt* s = d->putStateRow.get();
    StmtUse use{s};
    const QByteArray utf8 = name.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time, so the temporary utf8 array and
    // the caller's value need not outlive the step.
    sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    // A single-row insert finishes with SQLITE_DONE. Any other code, such as busy or constraint,
    // goes to failSql.
    if (rc != SQLITE_DONE)
        d->failSql(rc, Doing);
}

QByteArray Table::stateValue(const QString& name) const {
    d->requireOpen();
    {
        Stmt exists;
        // The table is looked up in sqlite_master rather than trusted to hasStateTable. A read
        // before any put, or after clearState, then returns an empty value instead of failing on a
        // missing table.
        d->prepare(exists,
                   QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                  "name='state'"),
                   QStringLiteral("read"));
        if (sqlite3_step(exists.get()) != SQLITE_ROW || sqlite3_column_int(exists.get(), 0) == 0)
            return {};
    }
    d->prepare(d->getStateRow, QStringLiteral("SELECT value FROM state WHERE name = ?"),
               QStringLiteral("read"));
    sqlite3_stmt* s = d->getStateRow.get();
    StmtUse use{s};
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    // No row means the name was never stored. The result is a null QByteArray.
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        d->failSql(rc, QStringLiteral("read"));
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 0));
    const int size = sqlite3_column_bytes(s, 0);
    // sqlite3_column_blob gives a null pointer for a zero-length blob. That case becomes
    // QByteArray(""), which is empty but not null, so a stored empty value still differs from an
    // absent name.
    return data ? QByteArray(data, size) : QByteArray("");
}

void Table::clearState() {
    d->requireOpen();
    // Dropping the table forgets every name at once. The cached statements are reset along with
    // the table they were prepared against, and the flag goes false so the next putState issues
    // the CREATE again.
    d->exec(QStringLiteral("DROP TABLE IF EXISTS state"), Doing);
    d->putStateRow.reset();
    d->getStateRow.reset();
    d->hasStateTable = false;
}

} // namespace store
