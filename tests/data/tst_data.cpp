/*
 * Tests the data layer's table files inside one temporary directory, which init makes current
 * after deleting the three table files, so no test sees another's data. A missing exam set or user
 * set opens as an empty table with fixed fields: the exam set encrypted, the user set a plain
 * SQLite file. A missing bank raises an error. The compiled key must read and write the same files
 * as a key derived at run time. User-set Q_IDs are never reused, and bank record numbers stay
 * equal to Q_IDs under a filter.
 */
#include "data/bank_writer.h"
#include "data/exam_tables.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace data;

namespace {
// Reports whether the file begins with the plain SQLite header; an encrypted file fails the check,
// so the tests read its negation as encrypted. A file that cannot be opened counts as not plain.
bool isPlainSqlite(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16).startsWith("SQLite format 3");
}
} // namespace

class TstData : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() {
        // Test mode points QStandardPaths at test locations, so lookups made through it stay out
        // of the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }

    void init() {
        // The table files are named by these constants and resolved against the current directory,
        // so removing them gives every test a directory without any table.
        QDir::setCurrent(dir_.path());
        for (const QString& f : {QuestionBankFile, ExamSetFile, UserSetFile})
            QFile::remove(f);
    }

    // Each row names a table file, the fields its freshly created table must have in this order,
    // and whether the file on disk must be encrypted.
    void missingTablesAreCreatedEmpty_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("encrypted");
        QTest::addRow("exam set") << ExamSetFile
                                  << QStringList{"Q_EXAM_N",    "Q_SECT", "Q_TEXT", "Q_EXPL",
                                                 "Q_TYPE",      "Q1",     "Q2",     "Q3",
                                                 "Q4",          "Q5",     "Q6",     "A1",
                                                 "A2",          "A3",     "A4",     "A5",
                                                 "A6",          "Q_SIM",  "PICT1",  "PICT2",
                                                 "Q_OR_NUMBER", "U_MEMO"}
                                  << true;
        QTest::addRow("user set") << UserSetFile
                                  << QStringList{"Q_ID", "Q_SECT", "Q_TEXT", "Q_EXPL", "Q_TYPE",
                                                 "Q1",   "Q2",     "Q3",     "Q4",     "Q5",
                                                 "Q6",   "A1",     "A2",     "A3",     "A4",
                                                 "A5",   "A6",     "U_MEMO"}
                                  << false;
    }

    void missingTablesAreCreatedEmpty() {
        QFETCH(QString, which);
        QFETCH(QStringList, fields);
        QFETCH(bool, encrypted);
        ExamTables tables;
        store::Table& t = which == ExamSetFile ? tables.dtCurrentSet : tables.dtUserSet;
        t.open();
        QVERIFY(t.isEmpty());
        QCOMPARE(t.fieldNames(), fields);
        t.close();
        QVERIFY(QFile::exists(which));
        QCOMPARE(!isPlainSqlite(which), encrypted);
        // Reopened by a session that only knows the program's password.
        ExamTables again;
        // A second ExamTables must read the same fields back from the file the first one created.
        store::Table& u = which == ExamSetFile ? again.dtCurrentSet : again.dtUserSet;
        u.open();
        QCOMPARE(u.fieldNames(), fields);
    }

    // The key compiled into the program is the one files have always been written with: a bank
    // and an exam set written by a session that derives the key at run time still open, and
    // files the program writes open for such a session.
    void compiledKeyOpensFilesOfARunTimeDerivedKey() {
        // The compiled raw key must equal the one derived from the password at run time; the rest
        // checks that each side reads what the other wrote.
        QCOMPARE(SessionRawKey, store::deriveRawKey(SessionPassword));
        store::Session derived(SessionName);
        derived.addPassword(SessionPassword);
        {
            store::Table t(derived);
            t.setFileName(QuestionBankFile);
            t.setSchema(questionBankSchema());
            t.setEncryptWith(SessionPassword);
            t.open();
            t.append();
            t.setInteger(Q_ID, 1);
            t.setInteger(Q_EXAM_N, 3);
            t.post();
        }
        ExamTables tables;
        tables.dtQSet.open();
        QCOMPARE(tables.dtQSet.asInteger(Q_EXAM_N), 3);
        tables.dtCurrentSet.open();
        tables.dtCurrentSet.append();
        tables.dtCurrentSet.setInteger(Q_SECT, 5);
        tables.dtCurrentSet.post();
        tables.dtCurrentSet.close();
        // The exam set written through ExamTables is encrypted, yet a table on the run-time
        // session opens it and finds the record with Q_SECT 5.
        QVERIFY(!isPlainSqlite(ExamSetFile));
        store::Table back(derived);
        back.setFileName(ExamSetFile);
        back.open();
        QCOMPARE(back.asInteger(Q_SECT), 5);
    }

    void missingBankIsAnError() {
        ExamTables tables;
        try {
            tables.dtQSet.open();
            QFAIL("a missing bank opened");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().contains("velmora.DAT"), qPrintable(e.text()));
        }
    }

    void userSetAssignsIds() {
        ExamTables tables;
        store::Table& t = tables.dtUserSet;
        t.open();
        for (const char* text : {"first", "second", "third"}) {
            t.append();
            // The test relies on field names matching without regard to case: Q_Text here and
            // q_text below both reach Q_TEXT.
            t.setText("Q_Text", text);
            t.setInteger(Q_SECT, 2);
            t.post();
            // With nothing deleted, Q_ID follows the record count: 1, 2, 3 after the three posts.
            QCOMPARE(t.asInteger(Q_ID), t.recordCount());
        }
        t.setRecNo(2);
        // Deleting record 2 leaves two records; the next append must still get Q_ID 4 and sit
        // third.
        t.remove();
        t.append();
        t.setText(Q_TEXT, "fourth");
        t.post();
        QCOMPARE(t.asInteger(Q_ID), 4); // ids are not reused
        QCOMPARE(t.recNo(), 3);
        t.first();
        QCOMPARE(t.asText("q_text"), QString("first"));
    }

    // The bank's record numbers are its Q_IDs, also under a practice-exam filter.
    void bankNumbersUnderExamFilter() {
        QList<QVariantMap> records;
        // Question i + 1 gets Q_EXAM_N i % 4, so questions 4, 8 and 12 are in exam 3 and questions
        // 1, 5 and 9 are in none.
        for (int i = 0; i < 12; ++i)
            records << QVariantMap{{Q_EXAM_N, i % 4}, {Q_TEXT, QStringLiteral("q%1").arg(i + 1)}};
        writeQuestionBank(QuestionBankFile, records);
        QVERIFY(!isPlainSqlite(QuestionBankFile));
        ExamTables tables;
        tables.dtQSet.setFilter("Q_EXAM_N=3");
        tables.dtQSet.setFiltered(true);
        tables.dtQSet.open();
        QList<int> ids;
        for (tables.dtQSet.first(); !tables.dtQSet.eof(); tables.dtQSet.next()) {
            // Under a filter the record number is still the Q_ID, not the position among the
            // visible records.
            QCOMPARE(tables.dtQSet.recNo(), tables.dtQSet.asInteger(Q_ID));
            ids << tables.dtQSet.recNo();
        }
        QCOMPARE(ids, (QList<int>{4, 8, 12}));
        tables.dtQSet.setFilter("Q_EXAM_N<>0");
        // A filter changed on an open table applies at once: 12 questions minus the three with
        // Q_EXAM_N 0 leaves 9.
        QCOMPARE(tables.dtQSet.recordCount(), 9);
        // A note saved by record number lands on that question.
        tables.dtQSet.setRecNo(8);
        tables.dtQSet.edit();
        tables.dtQSet.setText(U_MEMO, "remember");
        tables.dtQSet.post();
        tables.dtQSet.close();
        tables.dtQSet.setFiltered(false);
        tables.dtQSet.open();
        // Reopened without a filter, the memo saved through record number 8 is on the record whose
        // key is 8.
        QVERIFY(tables.dtQSet.findKey(8));
        QCOMPARE(tables.dtQSet.asText(U_MEMO), QString("remember"));
    }
};

QTEST_GUILESS_MAIN(TstData)
#include "tst_data.moc"
