// The exam kept in the exam set's file: what is saved comes back, and what does not fit the
// items is not offered.

#include "data/exam_tables.h"
#include "exam/answer_sheet.h"
#include "exam/exam_journal.h"
#include "platform/error.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace palvexa;

// Every test runs with the temporary directory as the working directory: initTestCase switches to
// it after saving the old path in before_, and cleanupTestCase switches back, so relative file
// paths used while testing resolve inside the temporary directory.
class TstExamJournal : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString before_;

    // An exam set of `items` records, open.
    static void fill(store::Table& t, int items) {
        // Emptied before opening, so the set holds exactly `items` records whatever the table held
        // before.
        t.emptyTable();
        t.open();
        for (int i = 1; i <= items; ++i) {
            t.append();
            // Sections cycle through 1 to 7 (i = 1..4 gives 2, 3, 4, 5); item numbers run 1 to
            // `items`.
            t.setInteger("Q_SECT", i % 7 + 1);
            t.setInteger("Q_OR_NUMBER", i);
            t.post();
        }
        // Leaves the cursor on the first record.
        t.first();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        before_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void cleanupTestCase() { QDir::setCurrent(before_); }

    void roundTrip() {
        data::ExamTables tables;
        store::Table& t = tables.dtCurrentSet;
        fill(t, 4);
        // A freshly filled set carries no saved exam, so the load reports nothing.
        QVERIFY(!loadSavedExam(t));

        ExamState state;
        state.examMode = TestingMode;
        state.examTitle = QStringLiteral("Practice Exam C");
        // Quotes and a non-ASCII letter check that the name comes back unchanged, not just plain
        // text.
        state.candidateName = QStringLiteral("Zoë \"Q\" Adams");
        state.itemCount = 4;
        state.firstItemNumber = 1;
        // Times are fractions of a day, as elapsedTime below: 125 seconds is 125 / 86400 of a day.
        state.timeLimit = minutesToDays(45);
        AnswerSheet sheet(4);
        // Set before saveExam; item 2 gets no answer of its own, so section 5 must come back from
        // this first save alone.
        sheet[2].section = 5;
        saveExam(t, state, false, QStringLiteral("Q_EXAM_N=3"), true, sheet);

        AnswerEntry answered;
        answered.choice = {true, false, false, true, false, true};
        answered.mark = true;
        answered.correct = true;
        answered.section = 7;
        // The index is the sheet position: the answer comes back in sheet[3], and sheet[2] keeps
        // section 5.
        saveAnswer(t, 3, answered);
        state.elapsedTime = 125 / 86400.0;
        saveExamPosition(t, state, false, true, 3);
        // Closing and opening again makes the load read what was stored, not what was just set in
        // memory.
        t.close();

        t.open();
        const auto saved = loadSavedExam(t);
        QVERIFY(saved);
        QCOMPARE(saved->state.examTitle, state.examTitle);
        QCOMPARE(saved->state.candidateName, state.candidateName);
        QCOMPARE(saved->state.itemCount, 4);
        QCOMPARE(saved->state.timeLimit, state.timeLimit);
        QCOMPARE(saved->state.elapsedTime, state.elapsedTime);
        QCOMPARE(saved->state.examMode, int(TestingMode));
        QCOMPARE(saved->bankFilter, QStringLiteral("Q_EXAM_N=3"));
        QVERIFY(!saved->userExam && saved->counting && !saved->graded);
        QCOMPARE(saved->currentItem, 3);
        QCOMPARE(saved->sheet.size(), std::size_t(4));
        QCOMPARE(saved->sheet[2].section, 5);
        QCOMPARE(saved->sheet[3].choice, answered.choice);
        QVERIFY(saved->sheet[3].mark && saved->sheet[3].correct);
        QCOMPARE(saved->sheet[3].section, 7);

        // Graded: taken up again in review.
        saveExamPosition(t, state, true, false, 2);
        // state.examMode is still TestingMode here; only the graded flag passed to
        // saveExamPosition turns the resumed exam into a review.
        QCOMPARE(loadSavedExam(t)->state.examMode, int(ReviewMode));

        // The exam ended.
        dropSavedExam(t);
        // After the drop, nothing is offered for resuming.
        QVERIFY(!loadSavedExam(t));
        t.close();
    }

    // Kept values that do not fit the exam set's items are no exam to resume.
    void notFitting_data() {
        QTest::addColumn<int>("items");   // records of the exam set when loaded
        QTest::addColumn<int>("current"); // saved current item
        QTest::addColumn<int>("mode");
        // Only this row expects a saved exam; every other row changes the record count, the
        // current item or the mode.
        QTest::newRow("fits") << 3 << 2 << int(TestingMode);
        QTest::newRow("other item count") << 5 << 2 << int(TestingMode);
        QTest::newRow("current past the end") << 3 << 4 << int(TestingMode);
        QTest::newRow("current zero") << 3 << 0 << int(TestingMode);
        QTest::newRow("idle") << 3 << 1 << int(IdleMode);
    }
    void notFitting() {
        QFETCH(int, items);
        QFETCH(int, current);
        QFETCH(int, mode);
        data::ExamTables tables;
        store::Table& t = tables.dtCurrentSet;
        fill(t, 3);
        ExamState state;
        state.examMode = TestingMode;
        state.itemCount = 3;
        // Saved against exactly 3 records, matching itemCount.
        saveExam(t, state, true, QString(), false, AnswerSheet(3));
        state.examMode = mode;
        // The mode and current item are taken from this later position save, which overwrites what
        // saveExam stored.
        saveExamPosition(t, state, false, false, current);
        // Blank records are appended after the save, so the set no longer has the saved item count
        // of 3.
        if (items > 3) {
            for (int i = 3; i < items; ++i) {
                t.append();
                t.post();
            }
        }
        // Of all rows, only "fits" has 3 records and current item 2, so it is the only one
        // expected to load.
        QCOMPARE(loadSavedExam(t).has_value(), items == 3 && current == 2);
        t.close();
    }
};

// Runs without a GUI application object; none of these checks need widgets.
QTEST_GUILESS_MAIN(TstExamJournal)
#include "tst_exam_journal.moc"
