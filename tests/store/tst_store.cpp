/*
 * Tests store::Table against real SQLite files in a temporary folder: filters and the limits of
 * their parser, editing and record numbering, transactions and read scopes, record copies,
 * encrypted page sizes, damaged or missing files, scratch tables with their write-ahead log, and
 * locking between processes. Most tests build a keyed, encrypted table with makeTable, then set up
 * and reopen that table, because file name, schema, filter and similar setters take effect on
 * open. For the locking tests the binary starts itself with --hold, and holdFile keeps the file
 * exclusively in that child while the parent tries to open it. initTestCase makes the temporary
 * folder current, so the bare file names resolve inside it.
 */
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <iostream>
#include <sqlite3.h>

using store::FieldDef;
using store::FieldType;
using store::Schema;
using store::Session;
using store::State;
using store::Table;

namespace {

// The password encrypted files are written with. initTestCase registers it with session_, and
// holdFile registers it with the child's session, so both processes can open the same file.
const QString kPassword = QStringLiteral("tide-and-anchor");

// Five fields, one of each kind the tests use, keyed on ID. Without a key, records keep their
// append order instead, as unkeyedAppendOrder shows.
Schema keyedSchema() {
    Schema s;
    s.fields << FieldDef{"ID", FieldType::Integer} << FieldDef{"EXAM", FieldType::Integer}
             << FieldDef{"NAME", FieldType::Text} << FieldDef{"NOTE", FieldType::Memo}
             << FieldDef{"FLAG", FieldType::Boolean};
    s.keyField = "ID";
    return s;
}

// Ten records, ID 1..10, EXAM = ID % 3, NAME "n<ID>".
void fill(Table& t, int count = 10) {
    // All records are written in one transaction. The table is closed at the end, so callers
    // reopen it with whatever filter or flags they set afterwards. IDs ascend, so in a keyed table
    // each record number equals its ID. EXAM cycles 1, 2, 0, and FLAG is true for even IDs.
    t.open();
    t.beginTransaction();
    for (int id = 1; id <= count; ++id) {
        t.append();
        t.setInteger("ID", id);
        t.setInteger("EXAM", id % 3);
        t.setText("NAME", QStringLiteral("n%1").arg(id));
        t.setText("NOTE", QStringLiteral("note %1").arg(id));
        t.setBoolean("FLAG", id % 2 == 0);
        t.post();
    }
    t.commit();
    t.close();
}

// Collects the record number of each visible record from first to end of table. Under a filter the
// numbers can have gaps, because hidden records keep their places.
QList<int> walkRecNos(Table& t) {
    QList<int> out;
    for (t.first(); !t.eof(); t.next())
        out << t.recNo();
    return out;
}

// Runs in the child process: holds `file` exclusively until `ms` have passed.
int holdFile(const QString& file, int ms) {
    // A separate session with only the shared password. If the open fails, the first line the
    // parent reads starts with "failed" followed by the error, and the exit code is 1. "ready" is
    // printed only after the open succeeded, so the parent knows the lock is held.
    Session session("child");
    session.addPassword(kPassword);
    Table t(session);
    t.setFileName(file);
    t.setExclusive(true);
    try {
        t.open();
    } catch (const palvexa::Error& e) {
        std::cout << "failed " << e.what() << std::endl;
        return 1;
    }
    std::cout << "ready" << std::endl;
    // The file stays held for ms milliseconds. With 0 the child releases it at once, which
    // exclusiveKeepsOthersOut uses to learn whether the open worked.
    QThread::msleep(ms);
    t.close();
    return 0;
}

} // namespace

// Each slot works on its own file name in the temporary folder and removes it at the end. Failing
// QVERIFYs return early and can leave a file behind, so most tests start by removing or recreating
// theirs.
class TstStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Shared by every table the parent makes. initTestCase registers an unrelated password before
    // the real one, so these tests open files with a session that holds more than one password.
    Session session_{"test"};

    // A keyed, encrypted table of ten records in a fresh file.
    // With `indexes`, the file also holds an index on those fields, and the key list is read
    // from the index instead of the records.
    std::unique_ptr<Table> makeTable(const QString& name, int count = 10,
                                     const QStringList& indexes = {}) {
        // Every setter runs before fill opens the table for the first time, so the file is created
        // with this schema, key and encryption. The table is returned closed.
        auto t = std::make_unique<Table>(session_);
        t->setFileName(name);
        Schema schema = keyedSchema();
        // Indexes are added only on request, letting recordNumbersUnderFilter run each filter both
        // with and without an index on EXAM.
        schema.indexes = indexes;
        t->setSchema(schema);
        t->setEncryptWith(kPassword);
        t->setIndexField("ID");
        fill(*t, count);
        return t;
    }

    // Makes `name` a table file of 300 records, then damages it as `damage` says.
    void damageFile(const QString& name, const QString& damage) {
        // Each call starts from no file. "missing" stops here, and every other kind first writes a
        // 300-record table for the damage to work on.
        QFile::remove(name);
        if (damage != "missing")
            makeTable(name, 300);
        QFile f(name);
        if (damage == "garbage" || damage == "garbage pages" || damage == "zero") {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // "garbage" is 3000 bytes, which is not a whole number of 4 KiB pages. "garbage pages"
            // is 8192 bytes, exactly two pages. "zero" leaves an empty file. The bytes follow a
            // fixed formula, so every run damages the file identically.
            const int size = damage == "garbage" ? 3000 : damage == "zero" ? 0 : 8192;
            QByteArray bytes(size, '\0');
            for (int i = 0; i < size; ++i)
                bytes[i] = char((i * 7919) % 251);
            f.write(bytes);
            f.close();
        } else if (damage.startsWith("garbage in")) {
            // Opens, and fails only where that page is read: at the first record (a page
            // inside), or only on a walk over all of them (the last page).
            QVERIFY(f.open(QIODevice::ReadWrite));
            // "garbage inside" overwrites the 4 KiB page at about half the file. For a 409600-byte
            // file: 409600 / 2 / 4096 = 50, so it seeks to byte 204800. Every other "garbage in"
            // case overwrites the final 4096 bytes.
            QVERIFY(f.seek(damage == "garbage inside" ? (f.size() / 2 / 4096) * 4096
                                                      : f.size() - 4096));
            f.write(QByteArray(4096, 'x'));
            f.close();
        } else if (damage.startsWith("truncate")) {
            const qint64 size = f.size();
            // "truncate odd" keeps half the file plus 17 bytes, which ends on no page boundary.
            // "truncate page" keeps half the file rounded down to whole KiB. For 409600 bytes:
            // (409600 / 2048) * 1024 = 204800.
            QVERIFY(f.resize(damage == "truncate odd" ? size / 2 + 17 : (size / 2048) * 1024));
        } else if (damage == "password") {
            // A valid table, encrypted with a password that session_ never registered and written
            // under a session of its own, so only the key is wrong.
            QFile::remove(name);
            Session other("other");
            Table t(other);
            t.setFileName(name);
            t.setSchema(keyedSchema());
            t.setEncryptWith("not registered");
            fill(t, 3);
        } else if (damage == "no records") {
            QFile::remove(name);
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(name.toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_exec(db, "CREATE TABLE other (x INTEGER)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }

    // Runs this binary with --hold and waits up to 10 seconds for its first line. It returns null
    // when the child cannot start, writes nothing, or writes anything other than "ready". In that
    // last case the line, such as a "failed ..." message, is printed as a warning.
    std::unique_ptr<QProcess> startHolder(const QString& file, int ms) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {"--hold", QDir::current().absoluteFilePath(file), QString::number(ms)});
        if (!p->waitForStarted() || !p->waitForReadyRead(10000))
            return nullptr;
        const QByteArray line = p->readLine().trimmed();
        if (line != "ready") {
            qWarning() << "holder:" << line;
            return nullptr;
        }
        return p;
    }

private Q_SLOTS:
    void initTestCase() {
        // Test mode keeps the standard locations out of the user's real folders. Making the
        // temporary folder current lets every relative file name below land there.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
        session_.addPassword("some other password");
        session_.addPassword(kPassword);
    }

    // A key registered with its password is used as given: the right one opens the file, a
    // wrong one cannot (so it is not derived again behind the caller's back).
    void givenRawKey() {
        // PBKDF2-HMAC-SHA256, 64,000 rounds: the key every existing file was written with.
        QCOMPARE(store::deriveRawKey(kPassword),
                 "x'5b90863bbaa7e1d544a49ae3bfdcaf49ea8773b75d7005198e5f21bf7a064e31'");
        // The file is written by makeTable through session_, which derives the key from the
        // password. The two sessions below supply the key directly instead.
        QFile::remove("given.DAT");
        makeTable("given.DAT", 2);
        Session right("given");
        right.addPassword(kPassword, store::deriveRawKey(kPassword));
        Table t(right);
        t.setFileName("given.DAT");
        t.open();
        QCOMPARE(t.recordCount(), 2);
        t.close();
        Session wrong("given");
        // The password text is right and only the supplied key is wrong. The open must therefore
        // throw, because the supplied key is what gets used.
        wrong.addPassword(kPassword, store::deriveRawKey("not " + kPassword));
        Table u(wrong);
        u.setFileName("given.DAT");
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, u.open());
        QFile::remove("given.DAT");
    }

    void recordNumbersUnderFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("setWhileOpen");
        QTest::addColumn<QList<int>>("recNos");
        // EXAM is 1 for IDs 1, 4, 7 and 10, so exactly these numbers remain, each still equal to
        // its ID.
        QTest::addRow("one exam") << "EXAM=1" << false << QList<int>{1, 4, 7, 10};
        QTest::addRow("one exam, set while open") << "EXAM=1" << true << QList<int>{1, 4, 7, 10};
        // Field names are matched regardless of case, and <> means not equal. EXAM is 0 for IDs 3,
        // 6 and 9, which are therefore left out.
        QTest::addRow("not equal, lower-case field")
            << "exam<>0" << false << QList<int>{1, 2, 4, 5, 7, 8, 10};
        QTest::addRow("and") << "EXAM=1 AND ID>4" << false << QList<int>{7, 10};
        // Keywords work in lower case as well. The OR adds ID 2 to the four EXAM=1 records.
        QTest::addRow("or") << "EXAM=1 or ID=2" << true << QList<int>{1, 2, 4, 7, 10};
        QTest::addRow("not, parentheses")
            << "NOT (EXAM=1)" << false << QList<int>{2, 3, 5, 6, 8, 9};
        // AND binds after the parenthesised OR, and NOT applies to ID<5 alone. EXAM 0 or 2 gives
        // 2, 3, 5, 6, 8, 9; dropping IDs below 5 leaves 5, 6, 8, 9.
        QTest::addRow("precedence")
            << "(EXAM=0 OR EXAM=2) AND NOT ID<5" << false << QList<int>{5, 6, 8, 9};
        QTest::addRow("single-quoted text") << "NAME='n3'" << false << QList<int>{3};
        QTest::addRow("double-quoted text")
            << "NAME=\"n3\" OR NAME = 'n10'" << true << QList<int>{3, 10};
        // TRUE compares against the boolean field. FLAG is true for even IDs, so only 4 and 6 lie
        // within 4..6.
        QTest::addRow("boolean") << "FLAG=TRUE AND ID<=6 AND ID>=4" << false << QList<int>{4, 6};
        // No record passes: the walk finds nothing, the count is 0 and isEmpty is true.
        QTest::addRow("nothing passes") << "EXAM=9" << true << QList<int>{};
        // An empty filter text hides nothing, even with filtering switched on.
        QTest::addRow("empty text") << "" << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    }

    // A filter hides records but keeps every record's number: number = ID in a keyed table.
    void recordNumbersUnderFilter() {
        QFETCH(QString, filter);
        QFETCH(bool, setWhileOpen);
        QFETCH(QList<int>, recNos);
        // Each data row runs twice: once with no index and once with an index on EXAM, so that
        // both ways of reading the key list are checked.
        for (const QStringList& indexes : {QStringList(), QStringList{"EXAM"}}) {
            QFile::remove("filter.DAT");
            auto t = makeTable("filter.DAT", 10, indexes);
            // Both orders are exercised. In one, the filter is switched on, the table opened, and
            // the filter text set on the open table. In the other, everything is set before open.
            if (setWhileOpen) {
                t->setFiltered(true);
                t->open();
                t->setFilter(filter);
            } else {
                t->setFilter(filter);
                t->setFiltered(true);
                t->open();
            }
            QCOMPARE(walkRecNos(*t), recNos);
            QCOMPARE(t->recordCount(), recNos.size());
            QCOMPARE(t->isEmpty(), recNos.isEmpty());
            // Jumping to each visible number lands on exactly that number and that ID. Numbers are
            // therefore not recounted within the filtered view.
            for (int n : recNos) {
                t->setRecNo(n);
                QCOMPARE(t->recNo(), n);
                QCOMPARE(t->asInteger("id"), n);
            }
            // Filtering off shows the whole table again.
            t->setFiltered(false);
            QCOMPARE(t->recordCount(), 10);
            // One field read alone is the field the whole record holds, after any move.
            for (t->last(); !t->bof(); t->prior()) {
                QCOMPARE(t->readField("NAME"), QVariant(QStringLiteral("n%1").arg(t->recNo())));
                QCOMPARE(t->readField("EXAM"), t->value("EXAM"));
            }
            t->close();
            QFile::remove("filter.DAT");
        }
    }

    void filterErrors_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("complaint");
        QTest::addRow("unknown field") << "Q_FOO=1"
                                       << "unknown field Q_FOO";
        QTest::addRow("missing value") << "EXAM="
                                       << "expected a field name or a value";
        QTest::addRow("dangling and") << "EXAM=1 AND"
                                      << "expected a field name or a value";
        QTest::addRow("unclosed parenthesis") << "(EXAM=1"
                                              << "expected \")\"";
        QTest::addRow("unclosed quote") << "NAME='abc"
                                        << "no closing quote";
        QTest::addRow("no comparison") << "EXAM"
                                       << "expected a comparison";
        // Parsing stops at the semicolon, and the complaint quotes that character, so nothing
        // after it is ever run.
        QTest::addRow("pasted sql") << "EXAM=1; DELETE FROM records"
                                    << "unexpected \";\"";
        // Inside quotes a doubled quote stands for one quote character. The literal therefore runs
        // on to the quote after "--", and the filter only fails at the trailing OR with nothing
        // after it.
        QTest::addRow("sql inside a literal") << "NAME='x'' OR 1=1 --' AND EXAM=1 OR"
                                              << "expected a field name or a value";
    }

    void filterErrors() {
        QFETCH(QString, filter);
        QFETCH(QString, complaint);
        // makeTable returns the table closed, so the bad filter is first met by open. The
        // complaint quotes the whole filter text and says what was expected.
        auto t = makeTable("ferr.DAT");
        t->setFilter(filter);
        t->setFiltered(true);
        try {
            t->open();
            QFAIL("open accepted a bad filter");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().contains(QStringLiteral("\"%1\"").arg(filter)), qPrintable(e.text()));
            QVERIFY2(e.text().contains(complaint), qPrintable(e.text()));
        }
        QVERIFY(!t->isOpen());
        // Set on an open table: refused, the old filter stays in force.
        t->setFilter("EXAM=1");
        t->open();
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, t->setFilter(filter));
        QCOMPARE(t->filter(), QString("EXAM=1"));
        QCOMPARE(t->recordCount(), 4);
        t->setFiltered(false);
        QCOMPARE(t->recordCount(), 10);
        t->close();
        QFile::remove("ferr.DAT");
    }

    // Filters at the parser's bounds work; past them they are refused with a short message,
    // never a crash or the database's own complaint.
    void filterLimits_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("count"); // -1: refused
        QTest::addColumn<QString>("complaint");
        const auto repeat = [](const QString& s, int n) { return s.repeated(n); };
        const auto chain = [](int n) {
            QStringList terms;
            for (int i = 0; i < n; ++i)
                terms << QStringLiteral("EXAM=%1").arg(i % 3);
            return terms.join(QStringLiteral(" OR "));
        };
        // Rows give the filter text, the expected count of visible records, and the complaint if
        // refused. EXAM=1 alone leaves 4 records. Wrapping it in 100 parentheses or 10 NOTs must
        // not change that.
        QTest::addRow("100 parentheses")
            << repeat("(", 100) + "EXAM=1" + repeat(")", 100) << 4 << "";
        QTest::addRow("10 NOTs") << repeat("NOT ", 10) + "EXAM=1" << 4 << "";
        // Ten nested levels of "EXAM=0 OR ..." around EXAM=1 keep EXAM 0 (IDs 3, 6, 9) and EXAM 1
        // (1, 4, 7, 10): 7 records.
        QTest::addRow("ten nested ORs in parentheses")
            << repeat("(EXAM=0 OR ", 10) + "EXAM=1" + repeat(")", 10) << 7 << "";
        QTest::addRow("20 NOTs") << repeat("NOT ", 20) + "EXAM=1" << -1 << "nested too deeply";
        QTest::addRow("40 nested ORs in parentheses")
            << repeat("(EXAM=0 OR ", 40) + "EXAM=1" + repeat(")", 40) << -1 << "nested too deeply";
        // chain cycles EXAM through 0, 1 and 2, so any chain of three or more terms passes all 10
        // records. 400 terms are accepted; 401 are refused for the count, not for what they
        // select.
        QTest::addRow("400 comparisons") << chain(400) << 10 << "";
        QTest::addRow("10000 parentheses")
            << repeat("(", 10000) + "EXAM=1" + repeat(")", 10000) << -1 << "nested too deeply";
        QTest::addRow("10000 NOTs")
            << repeat("NOT ", 10000) + "EXAM=1" << -1 << "nested too deeply";
        QTest::addRow("401 comparisons") << chain(401) << -1 << "more than 400 comparisons";
        QTest::addRow("100000 comparisons") << chain(100000) << -1 << "more than 400 comparisons";
    }
    // An accepted filter must give its count. A refused one must throw our error starting with
    // Filter ", naming the limit, shorter than 400 characters even for a 10000-level filter, and
    // leave the table closed.
    void filterLimits() {
        QFETCH(QString, filter);
        QFETCH(int, count);
        QFETCH(QString, complaint);
        auto t = makeTable("flimit.DAT");
        t->setFilter(filter);
        t->setFiltered(true);
        try {
            t->open();
            QVERIFY2(count >= 0, "open accepted a filter past the bounds");
            QCOMPARE(t->recordCount(), count);
            t->close();
        } catch (const palvexa::Error& e) {
            QVERIFY2(count < 0, qPrintable(e.text()));
            QVERIFY2(e.text().startsWith(QStringLiteral("Filter \"")), qPrintable(e.text()));
            QVERIFY2(e.text().contains(complaint), qPrintable(e.text()));
            QVERIFY2(e.text().size() < 400, qPrintable(QString::number(e.text().size())));
            QVERIFY(!t->isOpen());
        }
        QFile::remove("flimit.DAT");
    }

    // A literal that looks like SQL is just a value.
    void literalsAreBound() {
        auto t = makeTable("bound.DAT");
        // Doubled quotes are escapes, so this is two comparisons: NAME against the text n1' OR
        // '1'='1 and NAME against n2". No record has either name, so none pass. Without the filter
        // all 10 are back.
        t->setFilter("NAME='n1'' OR ''1''=''1' OR NAME=\"n2\"\"\"");
        t->setFiltered(true);
        t->open();
        QCOMPARE(t->recordCount(), 0);
        t->close();
        t->setFiltered(false);
        t->open();
        QCOMPARE(t->recordCount(), 10);
        t->close();
        QFile::remove("bound.DAT");
    }

    void editing() {
        auto t = makeTable("edit.DAT");
        t->open();
        QCOMPARE(t->state(), State::Browse);

        // Edit, cancel: the stored values come back.
        t->setRecNo(3);
        t->edit();
        t->setText("Name", "changed");
        QCOMPARE(t->asText("NAME"), QString("changed"));
        t->cancel();
        QCOMPARE(t->state(), State::Browse);
        QCOMPARE(t->asText("NAME"), QString("n3"));

        // Edit, post: kept across a reopen; a memo reads and writes as text.
        t->edit();
        t->setText("NOTE", QString(5000, u'm'));
        // An empty text is stored as null and read back as an empty string. The 5000-character
        // memo must survive a close and a reopen whole.
        t->setText("NAME", "");
        t->post();
        t->close();
        t->open();
        t->setRecNo(3);
        QCOMPARE(t->asText("note"), QString(5000, u'm'));
        QVERIFY(t->isNull("NAME"));
        QCOMPARE(t->asText("NAME"), QString());

        // Append in a keyed table: the key decides the place; the record becomes current.
        t->last();
        // ID 11 sorts after the ten existing keys, so the new record becomes number 11. insert
        // then starts a record with null fields, and ID 0 sorts it first, pushing ID 1 to number
        // 2.
        t->append();
        t->setInteger("ID", 11);
        t->setInteger("EXAM", 2);
        t->post();
        QCOMPARE(t->recNo(), 11);
        QCOMPARE(t->recordCount(), 11);
        t->insert();
        QCOMPARE(t->state(), State::Insert);
        QVERIFY(t->isNull("ID"));
        t->setInteger("ID", 0);
        t->post();
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(t->asInteger("ID"), 0);
        t->next();
        QCOMPARE(t->asInteger("ID"), 1);
        QCOMPARE(t->recNo(), 2);

        // Remove: the following record becomes current and records renumber.
        t->setRecNo(1);
        // Removing number 1 (ID 0) makes ID 1 current at number 1. Removing the last (ID 11)
        // leaves ID 10 current, since no record follows, and ten records in all.
        t->remove();
        QCOMPARE(t->asInteger("ID"), 1);
        QCOMPARE(t->recNo(), 1);
        t->last();
        t->remove();
        QCOMPARE(t->asInteger("ID"), 10);
        QCOMPARE(t->recordCount(), 10);

        // Under a filter, a posted record that fails it leaves the cursor on a visible one.
        t->setFilter("EXAM=1");
        t->setFiltered(true);
        t->append();
        t->setInteger("ID", 20);
        t->setInteger("EXAM", 2);
        t->post();
        QCOMPARE(t->recordCount(), 4);
        QCOMPARE(t->asInteger("EXAM"), 1);
        t->append();
        t->setInteger("ID", 21);
        t->setInteger("EXAM", 1);
        t->post();
        QCOMPARE(t->recordCount(), 5);
        QCOMPARE(t->recNo(), 12);
        QCOMPARE(t->asInteger("ID"), 21);

        // Unknown field names throw, and so does a setter outside edit or insert state.
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, t->value("NOPE"));
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, t->setInteger("EXAM", 1)); // browse state
        t->close();
        QFile::remove("edit.DAT");
    }

    // The exam set's shape: no key, records in append order.
    void unkeyedAppendOrder() {
        Schema s;
        s.fields << FieldDef{"N", FieldType::Integer};
        Table t(session_);
        t.setFileName("plain.DAT");
        t.setSchema(s);
        t.open();
        // Values go in out of order. With no key the table keeps append order, and each posted
        // record is the last one, so its number equals the count.
        for (int n : {30, 10, 20}) {
            t.append();
            t.setInteger("N", n);
            t.post();
            QCOMPARE(t.recNo(), t.recordCount());
        }
        QList<int> seen;
        for (t.first(); !t.eof(); t.next())
            seen << t.asInteger("N");
        QCOMPARE(seen, (QList<int>{30, 10, 20}));
        QVERIFY(!t.hasField("Q_ID"));
        QCOMPARE(t.keyField(), QString());
        t.close();
        // Not encrypted: a plain SQLite file.
        QFile f("plain.DAT");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(16).startsWith("SQLite format 3"));
    }

    void findKey() {
        auto t = makeTable("find.DAT");
        t->setFilter("EXAM=1");
        t->setFiltered(true);
        t->open();
        // Key 7 is visible. Key 8 has EXAM 2 and is hidden, and key 99 does not exist. A failed
        // search leaves the cursor where it was.
        QVERIFY(t->findKey(7));
        QCOMPARE(t->recNo(), 7);
        QVERIFY(!t->findKey(8)); // hidden by the filter
        QCOMPARE(t->recNo(), 7);
        QVERIFY(!t->findKey(99));
        t->close();
        QFile::remove("find.DAT");
    }

    void emptyTable_data() {
        QTest::addColumn<bool>("whileOpen");
        QTest::addRow("open") << true;
        QTest::addRow("closed") << false;
    }

    void emptyTable() {
        QFETCH(bool, whileOpen);
        auto t = makeTable("empty.DAT");
        if (whileOpen)
            t->open();
        // emptyTable keeps the table open or closed as it found it. Reopened, the table has no
        // records but keeps its fields; bof and eof are both true and the record number is 0.
        t->emptyTable();
        QCOMPARE(t->isOpen(), whileOpen);
        t->open();
        QVERIFY(t->isEmpty());
        QVERIFY(t->eof());
        QVERIFY(t->bof());
        QCOMPARE(t->recNo(), 0);
        QCOMPARE(t->fieldNames(), (QStringList{"ID", "EXAM", "NAME", "NOTE", "FLAG"}));
        t->close();
        QFile::remove("empty.DAT");
    }

    void eventsDuringWalkAndEdit() {
        auto t = makeTable("events.DAT", 4);
        // A DataSource over the table, whose two signals are spied on. Opening emits one state
        // change and one data change.
        store::DataSource ds(t.get());
        QSignalSpy data(&ds, &store::DataSource::dataChange);
        QSignalSpy states(&ds, &store::DataSource::stateChange);
        t->open();
        QCOMPARE(states.count(), 1);
        QCOMPARE(data.count(), 1);
        data.clear();
        int moves = 0;
        for (t->first(); !t->eof(); t->next())
            ++moves;
        QCOMPARE(moves, 4);
        // The first argument of each data change names the changed field; an empty name stands for
        // the whole record, which is what every cursor move sends.
        QCOMPARE(data.count(), 5); // first, three moves, and the step onto the end
        QVERIFY(std::all_of(data.begin(), data.end(),
                            [](const QList<QVariant>& a) { return a[0].toString().isEmpty(); }));
        QCOMPARE(t->recNo(), 4); // end of table stays on the last record

        data.clear();
        states.clear();
        t->edit();
        // The field is named in lower case but reported under its schema name NAME. Setting the
        // same value again emits nothing. post sends a whole-record change and a state change.
        t->setText("name", "x");
        t->setText("name", "x"); // unchanged: no event
        t->post();
        QCOMPARE(states.count(), 2);
        QCOMPARE(data.count(), 2);
        QCOMPARE(data[0][0].toString(), QString("NAME"));
        QCOMPARE(data[1][0].toString(), QString());
        t->close();
        QCOMPARE(states.count(), 3);
        QCOMPARE(t->state(), State::Inactive);
        QFile::remove("events.DAT");
    }

    void transactions_data() {
        QTest::addColumn<bool>("scratch");
        QTest::addColumn<bool>("synced");
        QTest::addRow("synced") << false << true;
        QTest::addRow("unsynced, an ordinary file") << false << false;
        QTest::addRow("unsynced, a scratch file") << true << false;
    }
    // Rollback and commit, synced or not; a synced transaction may follow an unsynced one.
    void transactions() {
        QFETCH(bool, scratch);
        QFETCH(bool, synced);
        auto t = makeTable("tx.DAT", 3);
        // Each row uses scratch and synced differently. The rolled-back ID 4 must be absent. The
        // committed ID 4, plus ID 5 from a transaction begun with the default argument, must both
        // be present after a reopen.
        t->setScratch(scratch);
        t->open();
        t->beginTransaction(synced);
        t->append();
        t->setInteger("ID", 4);
        t->post();
        t->rollback();
        QCOMPARE(t->recordCount(), 3);
        QVERIFY(!t->findKey(4));
        t->beginTransaction(synced);
        t->append();
        t->setInteger("ID", 4);
        t->post();
        t->commit();
        t->beginTransaction();
        t->append();
        t->setInteger("ID", 5);
        t->post();
        t->commit();
        t->close();
        t->open();
        QCOMPARE(t->recordCount(), 5);
        t->close();
        QFile::remove("tx.DAT");
    }

    // A failed post keeps the record in edit state with its typed values; nothing stored changes.
    void failedPostKeepsEdit() {
        auto t = makeTable("fail.DAT", 3);
        t->open();
        t->append();
        // ID 2 already exists, so the post fails. The error names the file, the table stays in
        // insert state without emitting stateChanged, and the typed NAME is kept.
        t->setInteger("ID", 2); // taken
        t->setText("NAME", "typed");
        QSignalSpy states(t.get(), &Table::stateChanged);
        try {
            t->post();
            QFAIL("duplicate key posted");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().contains("fail.DAT"), qPrintable(e.text()));
        }
        QCOMPARE(t->state(), State::Insert);
        QCOMPARE(states.count(), 0);
        QCOMPARE(t->asText("NAME"), QString("typed"));
        t->setInteger("ID", 4);
        t->post();
        QCOMPARE(t->recordCount(), 4);
        // ID 4 was posted after correcting the key, and record 2 still holds n2, so the failed
        // post changed nothing stored.
        t->findKey(2);
        QCOMPARE(t->asText("NAME"), QString("n2"));

        t->edit();
        // Changing an existing record's key to one already taken fails as well. cancel brings back
        // the stored ID 2.
        t->setInteger("ID", 3); // taken
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, t->post());
        QCOMPARE(t->state(), State::Edit);
        QCOMPARE(t->asInteger("ID"), 3);
        t->cancel();
        QCOMPARE(t->asInteger("ID"), 2);

        // The record removed by another program while it was edited: the post says so, and
        // what was typed is still there.
        t->edit();
        t->setText("NAME", "typed");
        {
            // A second table on the same file removes record 2 and is closed at the end of the
            // block, before the first table posts.
            Table other(session_);
            other.setFileName("fail.DAT");
            other.open();
            QVERIFY(other.findKey(2));
            other.remove();
        }
        try {
            t->post();
            QFAIL("a post to a removed record was reported as done");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().contains("fail.DAT"), qPrintable(e.text()));
        }
        QCOMPARE(t->state(), State::Edit);
        QCOMPARE(t->asText("NAME"), QString("typed"));

        t->close();

        // A write the file refuses: the edit stays, the stored record is unchanged.
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open("refuse.DAT", &db), SQLITE_OK);
            // A file with a trigger that aborts every update. The post reaches the file and is
            // refused there, which must raise our error naming the file, keep edit state and the
            // typed text, and leave "stored" on disk.
            sqlite3_exec(db,
                         "CREATE TABLE records (ID INTEGER PRIMARY KEY, NAME TEXT);"
                         "INSERT INTO records VALUES (1, 'stored');"
                         "CREATE TRIGGER refuse BEFORE UPDATE ON records "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        Table r(session_);
        r.setFileName("refuse.DAT");
        r.open();
        r.edit();
        r.setText("NAME", "typed again");
        try {
            r.post();
            QFAIL("a refused write was reported as posted");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().contains("refuse.DAT"), qPrintable(e.text()));
        }
        QCOMPARE(r.state(), State::Edit);
        QCOMPARE(r.asText("NAME"), QString("typed again"));
        r.cancel();
        r.close();
        r.open();
        QCOMPARE(r.asText("NAME"), QString("stored"));
        r.close();
        QFile::remove("fail.DAT");
    }

    // New encrypted files use 4 KiB pages; files written with the cipher's old 1 KiB pages stay
    // readable, whatever their size in pages.
    void pageSizes_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("whole4k"); // grown until its size is a multiple of 4 KiB
        QTest::addRow("legacy, whole 4 KiB multiple") << 1 << true;
        QTest::addRow("legacy, odd 1 KiB pages") << 1 << false;
        QTest::addRow("legacy, larger") << 300 << false;
    }
    void pageSizes() {
        QFETCH(int, records);
        QFETCH(bool, whole4k);
        {
            auto t = makeTable("paged.DAT", 3);
            // A file newly written by makeTable must be a whole number of 4 KiB pages. The raw
            // connection proves it opens with that key and a 4096-byte cipher page size.
            QCOMPARE(QFile("paged.DAT").size() % 4096, 0);
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open("paged.DAT", &db), SQLITE_OK);
            const QString key = session_.rawKeyFor(kPassword);
            sqlite3_exec(db, qPrintable(QStringLiteral("PRAGMA key = \"%1\"").arg(key)), nullptr,
                         nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
            QCOMPARE(sqlite3_exec(db, "SELECT count(*) FROM records", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
            QFile::remove("paged.DAT");
        }
        // A file as the cipher writes it by default.
        const QString name = "legacy.DAT";
        QFile::remove(name);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(name.toUtf8().constData(), &db), SQLITE_OK);
        // The legacy file is written directly with 1 KiB cipher pages and 200-character names. The
        // loop below adds rows only when the data row wants the size to be a multiple of 4096, and
        // only up to 100 records.
        QString sql = QStringLiteral("PRAGMA key = \"%1\"; PRAGMA cipher_page_size = 1024;"
                                     "CREATE TABLE records (ID INTEGER PRIMARY KEY, NAME TEXT);"
                                     "BEGIN;")
                          .arg(session_.rawKeyFor(kPassword));
        for (int i = 1; i <= records; ++i)
            sql += QStringLiteral("INSERT INTO records VALUES (%1, '%2');")
                       .arg(i)
                       .arg(QString(200, QChar(u'a' + i % 26)));
        sql += "COMMIT;";
        QCOMPARE(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        while (whole4k && QFile(name).size() % 4096 != 0 && records < 100) {
            ++records;
            const QString more = QStringLiteral("INSERT INTO records VALUES (%1, '%2');")
                                     .arg(records)
                                     .arg(QString(200, u'z'));
            QCOMPARE(sqlite3_exec(db, more.toUtf8().constData(), nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        sqlite3_close(db);
        const qint64 size = QFile(name).size();
        QCOMPARE(size % 1024, 0);
        // The size check confirms the data row really tested what it names. Table must then open
        // the file with no hint of its page size, read the count and the last ID, and keep an edit
        // across a reopen.
        QCOMPARE(size % 4096 == 0, whole4k);
        Table t(session_);
        t.setFileName(name);
        t.open();
        QCOMPARE(t.recordCount(), records);
        if (records > 0) {
            t.last();
            QCOMPARE(t.asInteger("ID"), records);
            t.edit();
            t.setText("NAME", "changed");
            t.post();
            t.close();
            t.open();
            t.last();
            QCOMPARE(t.asText("NAME"), QString("changed"));
        }
        t.close();
        QFile::remove(name);
    }

    // A record copy stores what append, the setters fed by the getters, and post store, for
    // fields of the kind read (copied as they are) and for every other pairing (converted).
    void recordCopyAsSetters() {
        Schema from;
        from.fields << FieldDef{"ID", FieldType::Integer} << FieldDef{"I", FieldType::Integer}
                    << FieldDef{"B", FieldType::Boolean} << FieldDef{"T", FieldType::Text}
                    << FieldDef{"M", FieldType::Memo};
        from.keyField = "ID";
        Schema to;
        to.fields << FieldDef{"I", FieldType::Integer} << FieldDef{"B", FieldType::Boolean}
                  << FieldDef{"T", FieldType::Text} << FieldDef{"M", FieldType::Memo}
                  << FieldDef{"TI", FieldType::Text} << FieldDef{"BI", FieldType::Boolean}
                  << FieldDef{"IT", FieldType::Integer} << FieldDef{"TB", FieldType::Text};
        // Each entry copies a source field into a target field as the given kind. The first four
        // pair matching fields, with the memo copied as text. The last four cross kinds: integer
        // into text and boolean, text into integer, boolean into text.
        const QList<store::FieldCopy> copies = {
            {"I", "I", FieldType::Integer},  {"B", "B", FieldType::Boolean},
            {"T", "T", FieldType::Text},     {"M", "M", FieldType::Text},
            {"TI", "I", FieldType::Integer}, {"BI", "I", FieldType::Boolean},
            {"IT", "T", FieldType::Integer}, {"TB", "B", FieldType::Text},
        };
        const auto table = [&](const QString& name, const Schema& schema) {
            QFile::remove(name);
            auto t = std::make_unique<Table>(session_);
            t->setFileName(name);
            t->setSchema(schema);
            t->setEncryptWith(kPassword);
            t->open();
            return t;
        };
        auto source = table("copy-from.DAT", from);
        // Values, and empty fields (null QVariants) of every kind.
        const QList<QVariantList> rows = {
            {1, -7, true, QStringLiteral("Größe"), QStringLiteral("a\nb")},
            {2, QVariant(), QVariant(), QVariant(), QVariant()},
            {3, 0, false, QStringLiteral("12"), QStringLiteral("x")},
        };
        for (const QVariantList& row : rows) {
            source->append();
            for (int i = 0; i < row.size(); ++i)
                source->setValue(from.fields[i].name, row[i]);
            source->post();
        }
        auto copied = table("copy-direct.DAT", to);
        auto set = table("copy-set.DAT", to);
        // copied receives records from RecordCopy. set receives the same records written by hand,
        // through the getter and setter of each entry's kind. Both must end up storing identical
        // values.
        store::RecordCopy copy(*source, *copied, copies);
        for (source->first(); !source->eof(); source->next()) {
            copy.append();
            set->append();
            for (const store::FieldCopy& c : copies) {
                if (c.as == FieldType::Integer)
                    set->setInteger(c.target, source->asInteger(c.source));
                else if (c.as == FieldType::Boolean)
                    set->setBoolean(c.target, source->asBoolean(c.source));
                else
                    set->setText(c.target, source->asText(c.source));
            }
            set->post();
        }
        QCOMPARE(copied->recordCount(), rows.size());
        QCOMPARE(copied->recNo(), rows.size()); // the last copy is current
        // Both tables are reopened, so the comparison reads what was stored rather than what was
        // kept in memory.
        for (Table* t : {copied.get(), set.get()}) {
            t->close();
            t->open();
        }
        for (copied->first(), set->first(); !set->eof(); copied->next(), set->next())
            for (const FieldDef& f : to.fields) {
                const QVariant a = copied->value(f.name), b = set->value(f.name);
                // Values must match, and so must nullness, because a null and an empty or zero
                // value can compare equal as QVariants.
                QVERIFY2(a == b && a.isNull() == b.isNull(),
                         qPrintable(QStringLiteral("record %1, %2: %3 instead of %4")
                                        .arg(set->recNo())
                                        .arg(f.name, a.toString(), b.toString())));
            }
        for (const char* name : {"copy-from.DAT", "copy-direct.DAT", "copy-set.DAT"})
            QFile::remove(name);
    }

    // A read scope sees the records, refuses a nested transaction and ends with close.
    void readScope() {
        auto t = makeTable("read.DAT", 5);
        t->open();
        // Inside a read scope, another read or a transaction throws. Walking and key lookups still
        // work.
        t->beginRead();
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, t->beginTransaction());
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, t->beginRead());
        QCOMPARE(walkRecNos(*t), (QList<int>{1, 2, 3, 4, 5}));
        QVERIFY(t->findKey(4));
        QCOMPARE(t->asText("NAME"), QString("n4"));
        t->endRead();
        // endRead with no open scope does nothing. After it a write transaction can start, and
        // close also ends an open scope.
        t->endRead();          // no scope open: nothing to do
        t->beginTransaction(); // the read is over: writing works again
        t->edit();
        t->setText("NAME", "w");
        t->post();
        t->commit();
        t->beginRead();
        t->close(); // ends the scope
        t->open();
        QVERIFY(t->findKey(4));
        QCOMPARE(t->asText("NAME"), QString("w"));
        t->beginTransaction();
        t->rollback();
        t->close();
        QFile::remove("read.DAT");
    }

    void openErrors_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("complaint");
        QTest::addRow("missing") << "missing"
                                 << "does not exist";
        QTest::addRow("garbage bytes") << "garbage"
                                       << "damaged";
        QTest::addRow("garbage of whole pages") << "garbage pages"
                                                << "damaged";
        QTest::addRow("garbage inside") << "garbage inside"
                                        << "damaged";
        QTest::addRow("garbage in the last page") << "garbage in the last page"
                                                  << "damaged";
        QTest::addRow("truncated mid-page") << "truncate odd"
                                            << "damaged";
        QTest::addRow("truncated at a page") << "truncate page"
                                             << "damaged";
        QTest::addRow("unknown password") << "password"
                                          << "password";
        QTest::addRow("plain file, no records") << "no records"
                                                << "not a table file";
        QTest::addRow("empty file") << "zero"
                                    << "damaged";
    }

    // Every failure names the file and leaves the table closed; nothing is thrown but our error.
    void openErrors() {
        // Besides opening, the test walks every record and reads the memo, because some damage
        // only shows when the damaged page is read. Only our error type is caught, so any other
        // exception fails the test.
        QFETCH(QString, damage);
        QFETCH(QString, complaint);
        const QString name = "broken.DAT";
        damageFile(name, damage);
        Table t(session_);
        t.setFileName(name);
        try {
            t.open();
            for (t.first(); !t.eof(); t.next())
                t.asText("NOTE");
            QFAIL("a broken file opened and read without an error");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().contains(name), qPrintable(e.text()));
            QVERIFY2(e.text().contains(complaint), qPrintable(e.text()));
        }
        t.close();
        QFile::remove(name);
    }

    // The same damaged files as openErrors, now opened as scratch tables.
    void scratchReplacedWhenDamaged_data() { openErrors_data(); }

    // A scratch table's damaged file gives way to a new empty one, made from the schema; emptied
    // within a transaction, the writes after it are committed on the new file.
    void scratchReplacedWhenDamaged() {
        QFETCH(QString, damage);
        const QString name = "scratch.DAT";
        // Each damage is tried once outside a transaction and once inside one. emptyTable must
        // keep the transaction state it found.
        for (const bool inTransaction : {false, true}) {
            damageFile(name, damage);
            Table t(session_);
            t.setFileName(name);
            t.setSchema(keyedSchema());
            t.setEncryptWith(kPassword);
            t.setScratch(true);
            t.setExclusive(true);
            t.open();
            if (inTransaction)
                t.beginTransaction();
            t.emptyTable();
            QCOMPARE(t.recordCount(), 0);
            QCOMPARE(t.inTransaction(), inTransaction);
            t.append();
            t.setInteger("ID", 1);
            t.setText("NOTE", "after");
            t.post();
            // commit is called in both runs. The record posted after emptying must be there after
            // a reopen.
            t.commit();
            t.close();
            t.open();
            QCOMPARE(t.recordCount(), 1);
            QCOMPARE(t.asText("NOTE"), QStringLiteral("after"));
            t.close();
            QFile::remove(name);
        }
    }

    // A scratch file's writes go through a log beside it. The log a killed program leaves is
    // read back with its file; beside a file removed or replaced meanwhile it has no place,
    // and the open gives a usable file instead of a mix of the two.
    void scratchLogLeftBehind_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QList<int>>("ids");
        QTest::addRow("file and log as left") << "kept" << QList<int>{1, 2, 3, 4};
        QTest::addRow("file removed") << "removed" << QList<int>{};
        // The log does not fit the other file: damage, so a new empty file.
        QTest::addRow("file replaced") << "replaced" << QList<int>{};
    }
    void scratchLogLeftBehind() {
        QFETCH(QString, then);
        QFETCH(QList<int>, ids);
        const QString name = "log.DAT";
        const auto scratch = [&] {
            auto t = std::make_unique<Table>(session_);
            t->setFileName(name);
            t->setSchema(keyedSchema());
            t->setEncryptWith(kPassword);
            t->setIndexField("ID");
            t->setScratch(true);
            t->setExclusive(true);
            return t;
        };
        QFile::remove(name);
        auto writer = scratch();
        fill(*writer, 3);
        // After fill, the scratch table is reopened and ID 4 is posted outside any transaction.
        // The write is then in the log file named with "-wal" beside the table.
        writer->open();
        writer->append();
        writer->setInteger("ID", 4);
        writer->post();
        // The files as a program killed now leaves them.
        QFile::remove("left.DAT");
        QFile::remove("left.DAT-wal");
        // The table and its log are copied while the writer still has them open, which is the
        // state a killed program would leave.
        QVERIFY(QFile::copy(name, "left.DAT"));
        QVERIFY(QFile::copy(name + "-wal", "left.DAT-wal"));
        // Closing folds the log into the file and removes it; the next check depends on that. The
        // copies then stand in for the left-behind pair.
        writer->close();
        QVERIFY(!QFile::exists(name + "-wal"));
        QFile::remove(name);
        if (then == "kept")
            QVERIFY(QFile::copy("left.DAT", name));
        else if (then == "replaced")
            fill(*scratch(), 5);
        // In every case the old log is put back beside whatever file now has the name. "kept"
        // restores the original file, "removed" leaves none, and "replaced" puts a new five-record
        // file there.
        QVERIFY(QFile::copy("left.DAT-wal", name + "-wal"));

        auto reader = scratch();
        reader->open();
        QList<int> got;
        for (reader->first(); !reader->eof(); reader->next())
            got << reader->asInteger("ID");
        QCOMPARE(got, ids);
        reader->close();
        QFile::remove(name);
    }

    // Held by another program, even a scratch file is left alone.
    void scratchHeldElsewhereKept() {
        auto t = makeTable("held.DAT", 3);
        // Another process holds the file exclusively for 2.5 seconds. Three tries 100 ms apart
        // fail while it does.
        auto holder = startHolder("held.DAT", 2500);
        QVERIFY(holder);
        t->setScratch(true);
        t->setLockRetry(3, 100);
        try {
            t->open();
            t->emptyTable();
            QFAIL("a file another program holds was opened");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().contains("locked by another program"), qPrintable(e.text()));
        }
        holder->waitForFinished(10000);
        // Once the holder has ended, all three records are still there: a locked scratch file was
        // neither emptied nor replaced.
        t->open();
        QCOMPARE(t->recordCount(), 3);
        t->close();
        QFile::remove("held.DAT");
    }

    void lockedByAnotherProgram_data() {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("opens");
        QTest::addRow("released within the retries") << 400 << true;
        QTest::addRow("held past the retries") << 4000 << false;
    }

    // The other process holds the file exclusively; this one retries, then opens or gives up.
    void lockedByAnotherProgram() {
        QFETCH(int, holdMs);
        QFETCH(bool, opens);
        auto t = makeTable("locked.DAT", 3);
        auto holder = startHolder("locked.DAT", holdMs);
        QVERIFY(holder);
        // Eight tries, 100 ms apart. A 400 ms hold ends within them, while a 4000 ms hold outlasts
        // them. A failure must come after at least 700 ms, the seven gaps between eight tries, and
        // must name the file.
        t->setLockRetry(8, 100);
        QElapsedTimer clock;
        clock.start();
        try {
            t->open();
            QVERIFY(opens);
            QCOMPARE(t->recordCount(), 3);
        } catch (const palvexa::Error& e) {
            QVERIFY2(!opens, qPrintable(e.text()));
            QVERIFY2(e.text().contains("\"locked.DAT\" is locked by another program"),
                     qPrintable(e.text()));
            QVERIFY(clock.elapsed() >= 700);
            QVERIFY(!t->isOpen());
        }
        t->close();
        holder->waitForFinished(10000);
        QFile::remove("locked.DAT");
    }

    // This process holds the file: another cannot have it.
    void exclusiveKeepsOthersOut() {
        auto t = makeTable("excl.DAT", 3);
        t->setExclusive(true);
        t->open();
        QProcess p;
        // This time the child tries to take a file that this process holds exclusively. With a
        // hold of 0 it exits at once, and its output must report the lock.
        p.start(QCoreApplication::applicationFilePath(),
                {"--hold", QDir::current().absoluteFilePath("excl.DAT"), "0"});
        QVERIFY(p.waitForFinished(20000));
        QVERIFY2(p.readAll().contains("locked by another program"), "second process opened it");
        t->close();
        QFile::remove("excl.DAT");
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0)
        return holdFile(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    TstStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store.moc"
