// The table cursor: settings, opening and closing, and the in-memory key list.

#include "store/table_impl.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <numeric>

namespace store {

using filter::quoteIdent;

namespace {

const char* declaredType(FieldType t) {
    switch (t) {
    case FieldType::Integer:
        return "INTEGER";
    case FieldType::Boolean:
        return "BOOLEAN";
    case FieldType::Text:
        return "TEXT";
    case FieldType::Memo:
        return "MEMO";
    case FieldType::AutoInc:
        return "INTEGER";
    }
    return "TEXT";
}

FieldType typeFromDeclared(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("BOOL")))
        return FieldType::Boolean;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.contains(QLatin1String("MEMO")) || t.contains(QLatin1String("CLOB")))
        return FieldType::Memo;
    return FieldType::Text;
}

} // namespace

QString Table::Impl::path() const {
    return QDir::current().absoluteFilePath(fileName);
}

// A busy file is tried again retryCount times, retryWaitMs apart.
int Table::Impl::busyRetry(void* arg, int count) {
    auto* d = static_cast<Impl*>(arg);
    if (count >= d->retryCount)
        return 0;
    QThread::msleep(d->retryWaitMs);
    return 1;
}

// Applies a changed filter to the open table and goes to its first record.
void Table::Impl::refilter() {
    startAtFirst();
    moved();
}

void Table::Impl::applyPragmas() {
    if (scratch) {
        // Written in many small commits (each click of an exam is one): with a write-ahead log a
        // commit is one append and one sync, where a rollback journal takes three syncs. A log
        // left beside a file it does not belong to shows as damage, and a scratch file is then
        // replaced. Every commit is synced, so a power cut loses nothing committed either.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("set up"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("set up"));
        // A large build grows the log by its whole size; it is cut back after the checkpoint.
        exec(QStringLiteral("PRAGMA journal_size_limit=4194304"), QStringLiteral("set up"));
    } else {
        exec(QStringLiteral("PRAGMA synchronous=%1").arg(forceFlush ? "FULL" : "NORMAL"),
             QStringLiteral("set up"));
    }
    // Room for the whole of a large bank or exam set (256 MiB, taken only as pages are read): a
    // build reads the bank in random order and writes the exam set in one transaction, and a
    // page that falls out of the cache costs another decryption when read again, or an extra
    // write when spilled before the commit.
    exec(QStringLiteral("PRAGMA cache_size=-262144"), QStringLiteral("set up"));
    // The library zeroes every freed page by default, which makes emptying a table rewrite (and
    // encrypt) each of its pages. A scratch file is a copy of other tables, rebuilt at every use:
    // its freed pages need no wiping.
    if (scratch)
        exec(QStringLiteral("PRAGMA secure_delete=OFF"), QStringLiteral("set up"));
}

// Opens the connection; with `key` empty the file is read as plain SQLite. An encrypted file
// is read with `pageSize`, which must be the one it was written with.
int Table::Impl::connect(const QString& key, bool create, int pageSize) {
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(QFile::encodeName(path()).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        disconnect();
        return rc;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &Impl::busyRetry, this);
    if (!key.isEmpty()) {
        const QString pragma = QStringLiteral("PRAGMA key = \"%1\"").arg(key);
        rc = sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr);
        // Always set: the cipher's default page size is process-wide and can be changed.
        if (rc == SQLITE_OK) {
            const QByteArray size = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
            rc = sqlite3_exec(db, size.constData(), nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            disconnect();
            return rc;
        }
    }
    // A read of the schema tells whether the key fits.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        disconnect();
    return rc;
}

void Table::Impl::disconnect() {
    selRow.reset();
    insRow.reset();
    updRow.reset();
    delRow.reset();
    visRow.reset();
    findRow.reset();
    putStateRow.reset();
    getStateRow.reset();
    hasStateTable = false;
    oneRow.reset();
    oneField = -1;
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

void Table::Impl::createFile() {
    const QString key = encryptWith.isEmpty() ? QString() : session.rawKeyFor(encryptWith);
    int rc = connect(key, true);
    if (rc != SQLITE_OK)
        failSql(rc, QStringLiteral("create"));
    try {
        QStringList cols;
        for (const FieldDef& f : schema.fields) {
            QString col = quoteIdent(f.name) + u' ' + QLatin1String(declaredType(f.type));
            if (f.type == FieldType::AutoInc)
                col += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
            else if (f.name.compare(schema.keyField, Qt::CaseInsensitive) == 0)
                col += QLatin1String(" PRIMARY KEY");
            cols.push_back(col);
        }
        exec(QStringLiteral("CREATE TABLE records (%1)").arg(cols.join(QStringLiteral(", "))),
             QStringLiteral("create"));
        for (const QString& field : schema.indexes)
            exec(QStringLiteral("CREATE INDEX %1 ON records (%2)")
                     .arg(quoteIdent(QStringLiteral("records_") + field), quoteIdent(field)),
                 QStringLiteral("create"));
    } catch (...) {
        disconnect();
        QFile::remove(path());
        throw;
    }
}

void Table::Impl::openFile() {
    const QString p = path();
    QFile file(p);
    if (!file.exists()) {
        if (!hasSchema)
            fail(QStringLiteral("The table file \"%1\" does not exist").arg(bare()));
        createFile();
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The table file \"%1\" cannot be read: %2")
                 .arg(bare(), file.errorString()));
    const QByteArray head = file.read(100);
    const qint64 size = file.size();
    file.close();

    static const QByteArray plainMagic("SQLite format 3\0", 16);
    const QString damaged =
        QStringLiteral("The table file \"%1\" is damaged or is not a table file").arg(bare());
    if (head.startsWith(plainMagic)) {
        const int rc = connect(QString(), false);
        if ((rc & 0xff) == SQLITE_BUSY)
            failSql(rc, QStringLiteral("open"));
        if (rc != SQLITE_OK)
            return damagedFile(damaged);
        return checkRecordsTable(damaged);
    }
    // An encrypted file is a whole number of pages. The page size is not readable without the
    // key, so it is probed: only a whole number of 4 KiB pages can be a file written with
    // them; older files have 1 KiB pages.
    if (size < kLegacyPageSize || size % kLegacyPageSize != 0)
        return damagedFile(damaged);
    QList<int> pageSizes;
    if (size % kPageSize == 0)
        pageSizes.push_back(kPageSize);
    pageSizes.push_back(kLegacyPageSize);
    for (const QString& key : session.rawKeys()) {
        for (int pageSize : pageSizes) {
            const int rc = connect(key, false, pageSize);
            if (rc == SQLITE_OK)
                return checkRecordsTable(damaged);
            if ((rc & 0xff) == SQLITE_BUSY)
                failSql(rc, QStringLiteral("open"));
        }
    }
    damagedFile(QStringLiteral("The table file \"%1\" is damaged, or it is encrypted with a "
                               "password this program does not have")
                    .arg(bare()));
}

// A scratch file without its records table is as good as damaged; others say so at discovery.
void Table::Impl::checkRecordsTable(const QString& damaged) {
    if (!scratch)
        return;
    Stmt s;
    prepare(s,
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                           "name='records'"),
            QStringLiteral("open"));
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW)
        failSql(rc, QStringLiteral("open"));
    const bool present = sqlite3_column_int(s.get(), 0) > 0;
    s.reset();
    if (!present)
        damagedFile(damaged);
}

void Table::Impl::damagedFile(const QString& text) {
    if (!scratch || !hasSchema)
        fail(text);
    replaceFile();
}

void Table::Impl::replaceFile() {
    disconnect();
    const QString p = path();
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(p + QLatin1String(suffix));
    if (QFile::exists(p) && !QFile::remove(p))
        fail(QStringLiteral("The damaged table file \"%1\" cannot be replaced").arg(bare()));
    createFile();
}

void Table::Impl::discoverFields() {
    fields.clear();
    keyField.clear();
    keyIsRowid = false;
    bool autoinc = false;
    {
        Stmt s;
        prepare(s,
                QStringLiteral("SELECT sql, (SELECT count(*) FROM sqlite_master WHERE "
                               "type='index' AND tbl_name='records') FROM sqlite_master WHERE "
                               "type='table' AND name='records'"),
                QStringLiteral("open"));
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE)
            fail(QStringLiteral("The table file \"%1\" is not a table file (it holds no "
                                "records table)")
                     .arg(bare()));
        if (rc != SQLITE_ROW)
            failSql(rc, QStringLiteral("open"));
        autoinc = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)))
                      .contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        hasIndex = sqlite3_column_int(s.get(), 1) > 0;
    }
    Stmt s;
    prepare(s, QStringLiteral("PRAGMA table_info(records)"), QStringLiteral("open"));
    int pkCount = 0;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
        const QString type =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2)));
        const int pk = sqlite3_column_int(s.get(), 5);
        FieldDef f{name, typeFromDeclared(type)};
        if (pk > 0) {
            ++pkCount;
            keyField = name;
            keyIsRowid = type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            if (keyIsRowid && autoinc)
                f.type = FieldType::AutoInc;
        }
        fields.push_back(f);
    }
    if (rc != SQLITE_DONE)
        failSql(rc, QStringLiteral("open"));
    if (pkCount != 1) {
        keyField.clear();
        keyIsRowid = false;
    }
    if (fields.isEmpty())
        fail(QStringLiteral("The table file \"%1\" holds a table without fields").arg(bare()));
}

void Table::Impl::prepareOrder() {
    sortedByRowid = true;
    orderBy = QStringLiteral("rowid");
    if (!indexField.isEmpty()) {
        const int i = requireField(indexField);
        if (!(keyIsRowid && fields[i].name == keyField)) {
            sortedByRowid = false;
            orderBy = quoteIdent(fields[i].name) + QLatin1String(", rowid");
        }
    }
}

filter::Sql Table::Impl::compileFilter(const QString& text) const {
    if (!filtered || text.trimmed().isEmpty())
        return {};
    return filter::toSql(*filter::parse(text, fieldNameList()));
}

void Table::Impl::readRowids(const QString& sql, const QList<QVariant>& params,
                             std::vector<qint64>& out) {
    Stmt s;
    prepare(s, sql, QStringLiteral("read"));
    bindAll(s.get(), params);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        out.push_back(sqlite3_column_int64(s.get(), 0));
    if (rc != SQLITE_DONE)
        failSql(rc, QStringLiteral("read"));
    if (!std::is_sorted(out.begin(), out.end()))
        std::sort(out.begin(), out.end());
}

// Puts the cursor on the first visible record, found by one short read: opening a large table
// costs no walk over all of it.
void Table::Impl::startAtFirst() {
    rowids.clear();
    visible.clear();
    visRow.reset();
    keysLoaded = false;
    firstRowid = -1;
    Stmt s;
    prepare(s,
            QStringLiteral("SELECT rowid FROM records%1 ORDER BY %2 LIMIT 1")
                .arg(where.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.where,
                     orderBy),
            QStringLiteral("read"));
    bindAll(s.get(), where.params);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW)
        firstRowid = sqlite3_column_int64(s.get(), 0);
    else if (rc != SQLITE_DONE)
        failSql(rc, QStringLiteral("read"));
    cur = firstRowid < 0 ? -1 : 0;
    atBof = true;
    atEof = firstRowid < 0;
}

// Reads the key list that startAtFirst left for later; the cursor stays on its record.
void Table::Impl::ensureKeys() {
    if (keysLoaded)
        return;
    const bool bof = atBof, eof = atEof;
    loadKeys();
    if (cur >= 0)
        locate(firstRowid, 0);
    atBof = bof || visible.empty();
    atEof = eof || visible.empty();
}

// Reads the ordered keys of the whole table and which of them pass the filter.
void Table::Impl::loadKeys() {
    rowids.clear();
    visible.clear();
    visRow.reset();
    keysLoaded = false;
    const bool hasFilter = !where.where.isEmpty();
    if (sortedByRowid && hasIndex) {
        // An index holds every key in a fraction of the pages the records fill, and a filter on
        // an indexed field reads only its part of the index: two short reads instead of a walk
        // over every record.
        readRowids(QStringLiteral("SELECT rowid FROM records"), {}, rowids);
        if (!hasFilter) {
            visible.resize(rowids.size());
            std::iota(visible.begin(), visible.end(), 0);
        } else {
            std::vector<qint64> matches;
            readRowids(QStringLiteral("SELECT rowid FROM records WHERE ") + where.where,
                       where.params, matches);
            visible.reserve(matches.size());
            auto from = rowids.begin();
            for (qint64 id : matches) {
                from = std::lower_bound(from, rowids.end(), id);
                // A record written between the two reads is seen at the next read of the keys.
                if (from != rowids.end() && *from == id)
                    visible.push_back(int(from - rowids.begin()));
            }
        }
        keysLoaded = true;
        return;
    }
    // One walk over the records reads the keys and the filter's verdict on each.
    Stmt s;
    prepare(s,
            QStringLiteral("SELECT rowid, %1 FROM records ORDER BY %2")
                .arg(hasFilter ? QStringLiteral("coalesce(%1, 0)").arg(where.where)
                               : QStringLiteral("1"),
                     orderBy),
            QStringLiteral("read"));
    bindAll(s.get(), where.params);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (sqlite3_column_int(s.get(), 1) != 0)
            visible.push_back(int(rowids.size()));
        rowids.push_back(sqlite3_column_int64(s.get(), 0));
    }
    if (rc != SQLITE_DONE)
        failSql(rc, QStringLiteral("read"));
    keysLoaded = true;
}

bool Table::Impl::passesFilter(qint64 rowid) {
    if (where.where.isEmpty())
        return true;
    if (!visRow)
        prepare(visRow,
                QStringLiteral("SELECT 1 FROM records WHERE rowid=? AND (%1)").arg(where.where),
                QStringLiteral("read"));
    StmtUse use{visRow.get()};
    sqlite3_bind_int64(visRow.get(), 1, rowid);
    bindAll(visRow.get(), where.params, 2);
    const int rc = sqlite3_step(visRow.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failSql(rc, QStringLiteral("read"));
    return rc == SQLITE_ROW;
}

void Table::Impl::closeNoThrow() {
    if (db && (inTransaction || reading))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction = false;
    unsynced = false;
    reading = false;
    disconnect();
    rowids.clear();
    visible.clear();
    keysLoaded = true;
    firstRowid = -1;
    values.clear();
    loaded = true;
    cur = -1;
    atBof = atEof = true;
}

void Table::setFileName(const QString& fileName) {
    d->fileName = fileName;
}
QString Table::fileName() const {
    return d->fileName;
}
void Table::setSchema(const Schema& schema) {
    d->schema = schema;
    d->hasSchema = !schema.fields.isEmpty();
}
void Table::setEncryptWith(const QString& password) {
    d->encryptWith = password;
}
void Table::setIndexField(const QString& field) {
    if (d->db && field != d->indexField) {
        const QString old = d->indexField;
        d->indexField = field;
        try {
            d->requireBrowse();
            const qint64 id = d->currentRowid();
            d->prepareOrder();
            d->loadKeys();
            d->locate(id, 0);
            d->moved();
        } catch (...) {
            d->indexField = old;
            throw;
        }
        return;
    }
    d->indexField = field;
}
QString Table::indexField() const {
    return d->indexField;
}
void Table::setScratch(bool scratch) {
    d->scratch = scratch;
}
bool Table::scratch() const {
    return d->scratch;
}
void Table::setExclusive(bool exclusive) {
    d->exclusive = exclusive;
}
bool Table::exclusive() const {
    return d->exclusive;
}
void Table::setForceFlush(bool on) {
    d->forceFlush = on;
    if (d->db)
        d->applyPragmas();
}
bool Table::forceFlush() const {
    return d->forceFlush;
}
void Table::setLockRetry(int count, int waitMs) {
    d->retryCount = std::max(0, count);
    d->retryWaitMs = std::max(0, waitMs);
}
int Table::lockRetryCount() const {
    return d->retryCount;
}
int Table::lockRetryWaitMs() const {
    return d->retryWaitMs;
}

void Table::setFilter(const QString& filter) {
    if (d->db && d->filtered && filter != d->filterText) {
        const filter::Sql where = d->compileFilter(filter);
        d->requireBrowse();
        d->filterText = filter;
        d->where = where;
        d->refilter();
        return;
    }
    d->filterText = filter;
}
QString Table::filter() const {
    return d->filterText;
}

void Table::setFiltered(bool on) {
    if (d->db && on != d->filtered) {
        d->requireBrowse();
        d->filtered = on;
        try {
            d->where = d->compileFilter(d->filterText);
        } catch (...) {
            d->filtered = !on;
            throw;
        }
        d->refilter();
        return;
    }
    d->filtered = on;
}
bool Table::filtered() const {
    return d->filtered;
}

void Table::Impl::setUpOpened() {
    if (exclusive) {
        exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), QStringLiteral("open"));
        // Taking the write lock now keeps it until close.
        exec(QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("open"));
        exec(QStringLiteral("COMMIT"), QStringLiteral("open"));
    }
    applyPragmas();
    discoverFields();
    prepareOrder();
    where = compileFilter(filterText);
    startAtFirst();
    loadCurrent();
}

bool Table::Impl::foundDamagedScratch() const {
    const int rc = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
    return scratch && hasSchema && (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB);
}

void Table::open() {
    if (d->db)
        return;
    try {
        d->openFile();
        try {
            d->setUpOpened();
        } catch (const palvexa::Error&) {
            // Damage deeper in the file shows at the first reads.
            if (!d->foundDamagedScratch())
                throw;
            d->closeNoThrow();
            d->replaceFile();
            d->setUpOpened();
        }
    } catch (...) {
        d->closeNoThrow();
        throw;
    }
    d->setState(State::Browse);
    Q_EMIT dataChanged(QString());
}

void Table::close() {
    if (!d->db)
        return;
    d->closeNoThrow();
    d->setState(State::Inactive);
}

bool Table::isOpen() const {
    return d->db != nullptr;
}
State Table::state() const {
    return d->state;
}

} // namespace store
