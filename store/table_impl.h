#pragma once

// The table cursor's inner state, shared by the files that implement it: table.cpp (errors, SQL
// helpers, fields), table_open.cpp (opening and the key list), table_cursor.cpp (moves and reads)
// and table_edit.cpp (editing, posting, transactions).

#include "store/filter.h"
#include "store/table.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <vector>

namespace store {

// A prepared statement, finalized with its owner.
class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { reset(); }
    void reset() {
        if (s_)
            sqlite3_finalize(s_);
        s_ = nullptr;
    }
    sqlite3_stmt*& ref() { return s_; }
    sqlite3_stmt* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// Resets a statement and clears its bindings when a use of it ends, thrown or not.
struct StmtUse {
    sqlite3_stmt* s;
    ~StmtUse() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

struct Table::Impl {

    Table* q;
    Session& session;
    QString fileName;
    Schema schema;
    bool hasSchema = false;
    QString encryptWith;
    QString indexField;
    bool exclusive = false;
    bool scratch = false; // a damaged file is replaced by a new empty one
    bool forceFlush = false;
    int retryCount = 15;
    int retryWaitMs = 100;
    QString filterText;
    bool filtered = false;

    // Open state.
    sqlite3* db = nullptr;
    State state = State::Inactive;
    QList<FieldDef> fields;
    QString keyField; // empty when the table has no integer key
    bool keyIsRowid = false;
    bool sortedByRowid = true; // record order is rowid order
    QString orderBy;
    filter::Sql where;          // active filter condition; empty where = none
    std::vector<qint64> rowids; // whole table in record order
    std::vector<int> visible;   // positions (into rowids) that pass the filter, ascending
    // Opening reads no key list: until a move or a count needs it (ensureKeys), the cursor is on
    // the first visible record, firstRowid (-1: none), and rowids and visible are empty.
    bool keysLoaded = true;
    qint64 firstRowid = -1;
    bool hasIndex = false; // the file holds an index: every key can be read from it
    int cur = -1;          // index into visible, -1 when there is no record
    bool atEof = true, atBof = true;
    // Current record, or the edit buffer in Edit/Insert. A move only marks it stale: walks that
    // read no field (counting, collecting record numbers) then cost no record reads.
    mutable QList<QVariant> values;
    mutable bool loaded = true;
    bool inTransaction = false;
    bool unsynced = false; // the transaction commits without a sync
    void resync();
    bool reading = false; // a read transaction of beginRead is open
    Stmt selRow, insRow, updRow, delRow, visRow, findRow;
    Stmt putStateRow, getStateRow; // the state table (table_state.cpp)
    bool hasStateTable = false;
    Stmt oneRow; // reads field oneField alone (readField)
    int oneField = -1;

    Impl(Table* t, Session& s) : q(t), session(s) {}

    // Encrypted files are written with 4 KiB pages: a question record then fits on its page
    // instead of spilling into overflow pages, and every page costs one decryption. Files written
    // before have 1 KiB pages (the cipher's default) and stay readable.
    static constexpr int kPageSize = 4096;
    static constexpr int kLegacyPageSize = 1024;

    // Errors and fields (table.cpp).
    QString bare() const { return QFileInfo(fileName).fileName(); }
    [[noreturn]] void fail(const QString& text) const { throw palvexa::Error(text); }
    [[noreturn]] void failSql(int rc, const QString& doing) const;
    void requireOpen() const;
    void requireBrowse() const;
    int fieldIndex(const QString& name) const;
    int requireField(const QString& name) const;
    QStringList fieldNameList() const;

    // SQL helpers (table.cpp).
    void exec(const QString& sql, const QString& doing);
    void prepare(Stmt& s, const QString& sql, const QString& doing);
    static void bind(sqlite3_stmt* s, int i, const QVariant& v);
    void bindAll(sqlite3_stmt* s, const QList<QVariant>& params, int from = 1);
    QVariant column(sqlite3_stmt* s, int i, FieldType t) const;

    // Opening and the key list (table_open.cpp).
    static int busyRetry(void* arg, int count);
    QString path() const;
    void applyPragmas();
    int connect(const QString& key, bool create, int pageSize = kPageSize);
    void disconnect();
    void createFile();
    void openFile();
    // A file found damaged: replaced when the table is scratch (and connected), else the error.
    void damagedFile(const QString& text);
    void replaceFile();
    bool deleteAllRecords(); // false: a scratch file found damaged, to be replaced
    // The last error was damage in a scratch file, which is replaced instead of reported.
    bool foundDamagedScratch() const;
    void setUpOpened(); // the rest of an open, once the file is connected
    void checkRecordsTable(const QString& damaged);
    void discoverFields();
    void prepareOrder();
    filter::Sql compileFilter(const QString& text) const;
    void loadKeys();
    void readRowids(const QString& sql, const QList<QVariant>& params, std::vector<qint64>& out);
    void startAtFirst();
    void ensureKeys();
    void refilter();
    bool passesFilter(qint64 rowid);
    void closeNoThrow();

    // Moves and reads (table_cursor.cpp).
    QString columnList() const;
    void ensureKeysConst() const { const_cast<Impl*>(this)->ensureKeys(); }
    void ensureLoaded() const;
    void loadCurrent();
    QVariant readOne(int field);
    qint64 currentRowid() const;
    bool noneVisible() const { return keysLoaded ? visible.empty() : firstRowid < 0; }
    void locate(qint64 rowid, int fallback);
    void setState(State s);
    void moved();

    // Editing and posting (table_edit.cpp).
    QVariant convert(int i, const QVariant& v) const;
    void postInsert();
    void inserted(qint64 id); // the cursor's part of an insert: the new record becomes current
    void postEdit(const QList<QVariant>& before);
};

} // namespace store
