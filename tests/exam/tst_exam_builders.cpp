// The exam-set builders and the answer sheet over real table files.

#include "data/exam_tables.h"
#include "exam/answer_sheet.h"
#include "exam/builders.h"
#include "exam/exam_journal.h"
#include "exam/retake.h"
#include "platform/error.h"
#include "store/table.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace palvexa;

namespace {

// Choice i gets letter i appended, so a choice's text shows both its question and its position.
const char* const letters = "abcdef";

// Every field of question `id` says which question it is, so a copy of the wrong record shows.
void writeQuestion(store::Table& t, int id, bool withPictures) {
    // Each field is a function of id. For example, id 4 gets section 5, Q_TYPE false, choices 4a
    // to 4c and only A2 set. Id 5 gets section 6, Q_TYPE true, choices 5a to 5d and only A3 set.
    t.setInteger("Q_SECT", id % 7 + 1);
    t.setText("Q_TEXT", QStringLiteral("Question %1").arg(id));
    t.setText("Q_EXPL", QStringLiteral("Because %1").arg(id));
    t.setBoolean("Q_TYPE", id % 2 == 1);
    for (int i = 0; i < 6; ++i) {
        // Between three and six choices are filled; the rest are left as empty strings.
        const bool present = i < 3 + id % 4;
        t.setText(QStringLiteral("Q%1").arg(i + 1),
                  present ? QStringLiteral("%1%2").arg(id).arg(letters[i]) : QString());
        t.setBoolean(QStringLiteral("A%1").arg(i + 1), i == id % 3 || (id % 2 == 1 && i == 2));
    }
    t.setText("U_MEMO", QStringLiteral("note %1").arg(id));
    if (withPictures) {
        t.setText("Q_SIM", QStringLiteral("sim%1").arg(id));
        t.setText("PICT1", QStringLiteral("pict%1.bmp").arg(id));
        t.setText("PICT2", QStringLiteral("second%1.bmp").arg(id));
    }
}

// The exam-set record holds question `id` of its source.
void verifyItem(const store::Table& e, int id, int examNumber, bool fromUserSet) {
    // Q_OR_NUMBER must name the source question, and every other field must match what
    // writeQuestion gave that id.
    QCOMPARE(e.asInteger("Q_OR_NUMBER"), id);
    QCOMPARE(e.asInteger("Q_SECT"), id % 7 + 1);
    QCOMPARE(e.asText("Q_Text"), QStringLiteral("Question %1").arg(id));
    QCOMPARE(e.asText("Q_EXPL"), QStringLiteral("Because %1").arg(id));
    QCOMPARE(e.asBoolean("Q_TYPE"), id % 2 == 1);
    for (int i = 0; i < 6; ++i) {
        const bool present = i < 3 + id % 4;
        QCOMPARE(e.asText(QStringLiteral("Q%1").arg(i + 1)),
                 present ? QStringLiteral("%1%2").arg(id).arg(letters[i]) : QString());
        QCOMPARE(e.asBoolean(QStringLiteral("A%1").arg(i + 1)),
                 i == id % 3 || (id % 2 == 1 && i == 2));
    }
    QCOMPARE(e.asText("U_MEMO"), QStringLiteral("note %1").arg(id));
    // Items built from the user set must leave the bank-only fields null, since the user set has
    // none of them to copy.
    if (fromUserSet) {
        for (const char* f : {"Q_EXAM_N", "Q_SIM", "PICT1", "PICT2"})
            QVERIFY2(e.isNull(f), f);
    } else {
        QCOMPARE(e.asInteger("Q_EXAM_N"), examNumber);
        QCOMPARE(e.asText("Q_SIM"), QStringLiteral("sim%1").arg(id));
        QCOMPARE(e.asText("PICT1"), QStringLiteral("pict%1.bmp").arg(id));
        QCOMPARE(e.asText("PICT2"), QStringLiteral("second%1.bmp").arg(id));
    }
}

// Logs each progress call as text, so a whole run can be compared with progressOf.
struct Recorder : BuildProgress {
    QStringList calls;
    void show(int max) override { calls << QStringLiteral("show %1").arg(max); }
    void position(int k) override { calls << QStringLiteral("position %1").arg(k); }
    void close() override { calls << QStringLiteral("close"); }
};

// Fails when the build reaches record k.
struct FailAt : Recorder {
    int k;
    explicit FailAt(int at) : k(at) {}
    // The call is logged before the throw, so the log shows how far the build got and whether
    // close still followed the failure.
    void position(int at) override {
        Recorder::position(at);
        if (at == k)
            throw Error(QStringLiteral("disk full"));
    }
};

// Gives the call log a build of count items must produce: show, one position per item counted from
// 0, then close. Count 2 gives show 2, position 0, position 1, close; count 0 gives only show 0
// and close.
QStringList progressOf(int count) {
    QStringList calls{QStringLiteral("show %1").arg(count)};
    for (int k = 0; k < count; ++k)
        calls << QStringLiteral("position %1").arg(k);
    return calls << QStringLiteral("close");
}

// Question k + 1 of the bank belongs to practice exam bankExams[k]; 0 = in none.
const QList<int> bankExams = {1, 2, 0, 1, 3, 0, 2, 1, 1, 4, 0, 7};
// Fed both to the builders' time-of-day source and to orderOf, so the build's draw and the
// expected draw start from the same state.
constexpr quint32 seedMs = 45296789;

// Replays the builders' draw, choosing count of the given ids with a generator in the seeded
// state, to give the expected item order.
QList<int> orderOf(const QList<int>& ids, int count) {
    Rng rng;
    rng.setState(seedMs);
    const std::vector<std::int32_t> chosen =
        drawChosen(std::vector<std::int32_t>(ids.begin(), ids.end()), count, rng);
    return QList<int>(chosen.begin(), chosen.end());
}

// Reads Q_OR_NUMBER of every item in table order and leaves the cursor at eof.
QList<int> itemIds(store::Table& examSet) {
    QList<int> ids;
    for (examSet.first(); !examSet.eof(); examSet.next())
        ids << examSet.asInteger("Q_OR_NUMBER");
    return ids;
}

} // namespace

class ExamBuildersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Recreated for every test in init; bank, examSet and userSet point into it and are only valid
    // until cleanup resets it.
    std::unique_ptr<data::ExamTables> tables;
    store::Table* bank = nullptr;
    store::Table* examSet = nullptr;
    store::Table* userSet = nullptr;

    // A bank numbered 1..n by Q_ID (or by the ids given), and an exam set left over from an
    // earlier exam.
    void makeBank(const QList<int>& ids = {}) {
        bank->setSchema(data::questionBankSchema()); // delivered with the program otherwise
        bank->open();
        bank->beginTransaction();
        for (int k = 0; k < bankExams.size(); ++k) {
            // With ids given, bank record k + 1 gets ids[k], and a missing entry ends the bank.
            // The record's Q_EXAM_N still comes from bankExams[k].
            const int id = ids.isEmpty() ? k + 1 : ids.value(k, 0);
            if (id == 0)
                break;
            bank->append();
            bank->setInteger("Q_ID", id);
            bank->setInteger("Q_EXAM_N", bankExams[k]);
            writeQuestion(*bank, id, true);
            bank->post();
        }
        bank->commit();
        bank->close();
    }

    // Valid for ids 1 to 12 only, which matches the default numbering where Q_ID k is bank record
    // k.
    int examNumberOf(int id) const { return bankExams[id - 1]; }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(QDir::setCurrent(dir->path()));
        tables = std::make_unique<data::ExamTables>();
        bank = &tables->dtQSet;
        examSet = &tables->dtCurrentSet;
        userSet = &tables->dtUserSet;
        // Every test starts with a leftover exam set holding two copies of question 99. A build
        // must replace it, and a refused build must leave it.
        examSet->open();
        for (int i = 0; i < 2; ++i) {
            examSet->append();
            writeQuestion(*examSet, 99, true);
            examSet->setInteger("Q_OR_NUMBER", 99);
            examSet->post();
        }
        examSet->close();
        // Pins the time-of-day source so the builders' draws are repeatable and match orderOf.
        Rng::setTimeOfDaySource([] { return seedMs; });
    }
    void cleanup() {
        Rng::setTimeOfDaySource({});
        // The tables are destroyed, and the current directory leaves the temporary one, before
        // that directory is removed.
        tables.reset();
        QDir::setCurrent(QDir::tempPath());
        dir.reset();
    }

    // count -1: BuildShuffledSet, otherwise BuildRandomSet(count).
    void bankBuild_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("ids"); // the questions that pass the filter
        const QList<int> inSomeExam = {1, 2, 4, 5, 7, 8, 9, 10, 12};
        // Against bankExams, Q_EXAM_N=3 matches only index 4, which is question 5. Q_EXAM_N=1
        // matches indexes 0, 3, 7 and 8, which are questions 1, 4, 8 and 9. Nine questions have a
        // nonzero exam.
        QTest::addRow("no question") << "Q_EXAM_N=5" << -1 << QList<int>{};
        QTest::addRow("one question") << "Q_EXAM_N=3" << -1 << QList<int>{5};
        QTest::addRow("practice exam A") << "Q_EXAM_N=1" << -1 << QList<int>{1, 4, 8, 9};
        QTest::addRow("all questions") << "Q_EXAM_N<>0" << -1 << inSomeExam;
        QTest::addRow("random, M = N") << "Q_EXAM_N<>0" << 9 << inSomeExam;
        QTest::addRow("random, M = 1") << "Q_EXAM_N<>0" << 1 << inSomeExam;
        QTest::addRow("random, M = 4") << "Q_EXAM_N<>0" << 4 << inSomeExam;
    }
    void bankBuild() {
        QFETCH(QString, filter);
        QFETCH(int, count);
        QFETCH(QList<int>, ids);
        makeBank();
        bank->setFilter(filter);
        bank->setFiltered(true);
        bank->open();
        ExamState state;
        Recorder progress;
        if (count < 0)
            BuildShuffledSet(*tables, state, &progress);
        else
            BuildRandomSet(*tables, count, state, &progress);
        // A shuffled set takes every filtered question; a random set takes exactly count of them.
        const int items = count < 0 ? ids.size() : count;

        QVERIFY(examSet->isOpen());
        QVERIFY(examSet->exclusive());
        QCOMPARE(state.itemCount, items);
        // An empty build reports item 0 instead of 1, and the cursor is left on the first item.
        QCOMPARE(state.firstItemNumber, items > 0 ? 1 : 0);
        QCOMPARE(examSet->recNo(), state.firstItemNumber);
        QCOMPARE(progress.calls, progressOf(items));
        // Item k + 1 is pass k of the draw over the filtered record numbers (= Q_ID).
        const QList<int> got = itemIds(*examSet);
        // The draw runs over the Q_IDs that pass the filter, which in this bank are also its
        // record numbers.
        QCOMPARE(got, orderOf(ids, items));
        int k = 0;
        for (examSet->first(); !examSet->eof(); examSet->next(), ++k)
            verifyItem(*examSet, got[k], examNumberOf(got[k]), false);
    }

    void userBuildWithGaps() {
        userSet->open();
        for (int i = 0; i < 6; ++i) {
            userSet->append();
            writeQuestion(*userSet, i + 1, false);
            userSet->post();
        }
        // findKey looks up by Q_ID, so questions 2 and 5 are removed by key, not by position.
        for (int id : {2, 5}) { // deleted in the Sampler
            QVERIFY(userSet->findKey(id));
            userSet->remove();
        }
        QList<int> ids;
        for (userSet->first(); !userSet->eof(); userSet->next())
            ids << userSet->asInteger("Q_ID");
        QCOMPARE(ids, (QList<int>{1, 3, 4, 6}));

        ExamState state;
        Recorder progress;
        BuildUserSet(*tables, state, &progress);
        QCOMPARE(state.itemCount, 4);
        QCOMPARE(state.firstItemNumber, 1);
        QCOMPARE(progress.calls, progressOf(4));
        const QList<int> got = itemIds(*examSet);
        // The draw runs over the surviving Q_IDs 1, 3, 4 and 6, so the gaps left by deletion never
        // become items.
        QCOMPARE(got, orderOf(ids, 4));
        int k = 0;
        for (examSet->first(); !examSet->eof(); examSet->next(), ++k)
            verifyItem(*examSet, got[k], 0, true);
    }

    // Nine questions pass the filter, so 10 is one too many; zero and negative counts are refused
    // as well.
    void randomCountRefused_data() {
        QTest::addColumn<int>("count");
        QTest::addRow("zero") << 0;
        QTest::addRow("negative") << -1;
        QTest::addRow("more than the bank") << 10;
    }
    void randomCountRefused() {
        QFETCH(int, count);
        makeBank();
        bank->setFilter("Q_EXAM_N<>0");
        bank->setFiltered(true);
        bank->open();
        ExamState state;
        Recorder progress;
        QVERIFY_THROWS_EXCEPTION(Error, BuildRandomSet(*bank, *examSet, count, state, &progress));
        // The count is refused before any progress call and before the exam set is touched.
        QVERIFY(progress.calls.isEmpty());
        examSet->open(); // the last exam's set is left as it was
        QCOMPARE(examSet->recordCount(), 2);
    }

    // A bank that breaks its numbering (Q_ID 4 missing, so record 4 holds Q_ID 5) must not
    // produce a half-built or wrong exam set.
    void failedCopyLeavesNothing() {
        // Q_ID 4 is absent, so from record 4 on each record number is one below its Q_ID.
        makeBank({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13});
        bank->open();
        ExamState state;
        state.itemCount = 77;
        Recorder progress;
        // The bank is opened unfiltered; the build must throw yet still close its progress and
        // leave no transaction open.
        QVERIFY_THROWS_EXCEPTION(Error, BuildShuffledSet(*bank, *examSet, state, &progress));
        QCOMPARE(progress.calls.last(), QString("close"));
        QVERIFY(!examSet->inTransaction());
        if (!examSet->isOpen())
            examSet->open();
        // The exam set ends with no records, neither the leftover pair nor part of the new items,
        // and state keeps the 77 set before the build.
        QCOMPARE(examSet->recordCount(), 0);
        QCOMPARE(state.itemCount, 77);
    }

    // The exam kept in the exam set goes with its items, in the build's one commit: the next
    // open finds no exam that would pair the old answers with the new items (same count here).
    void buildDropsTheKeptExam() {
        examSet->open();
        ExamState old;
        old.itemCount = 2;
        old.firstItemNumber = 1;
        old.examMode = TestingMode;
        AnswerSheet sheet(2);
        sheet[0].choice[1] = true;
        // A kept exam of two items, with choice b answered on item 1.
        saveExam(*examSet, old, false, QStringLiteral("Q_EXAM_N=2"), false, sheet);
        QVERIFY(loadSavedExam(*examSet));
        examSet->close();
        makeBank();
        // Q_EXAM_N=2 matches questions 2 and 7, two items like the kept exam, so only the dropped
        // kept exam tells the two apart.
        bank->setFilter(QStringLiteral("Q_EXAM_N=2"));
        bank->setFiltered(true);
        bank->open();
        ExamState state;
        BuildShuffledSet(*tables, state);
        QCOMPARE(state.itemCount, 2);
        examSet->close();
        examSet->open();
        QCOMPARE(examSet->recordCount(), 2);
        QVERIFY(!loadSavedExam(*examSet));
    }

    // A graded exam set of questions 1..6 from the bank, item k holding question k.
    void makeGradedExam() {
        // The exam set is made exclusive before it is emptied and refilled, and it stays open for
        // the retake tests.
        examSet->setExclusive(true);
        examSet->emptyTable();
        examSet->open();
        for (int id = 1; id <= 6; ++id) {
            examSet->append();
            examSet->setInteger("Q_EXAM_N", examNumberOf(id));
            writeQuestion(*examSet, id, true);
            examSet->setInteger("Q_OR_NUMBER", id);
            examSet->post();
        }
    }

    void retakeRebuildsFromMissed() {
        makeGradedExam();
        examSet->setRecNo(4); // the item on screen while reviewing
        ExamState state;
        Recorder progress;
        // The missed list holds item numbers, which here are also question numbers because item k
        // holds question k.
        BuildRetakeSet(*examSet, {2, 5, 6}, state, &progress);
        QCOMPARE(state.itemCount, 3);
        QCOMPARE(state.firstItemNumber, 1);
        // The build moves the cursor from the reviewed item 4 to the first new item.
        QCOMPARE(examSet->recNo(), 1);
        QCOMPARE(progress.calls, progressOf(3));
        // A fresh draw over the missed items; every field carried, the note included.
        const QList<int> missed = {2, 5, 6};
        QList<int> expected;
        // The draw runs over positions 1 to 3 of the missed list; a draw of 3, 1, 2 would give
        // items 6, 2, 5.
        for (int c : orderOf({1, 2, 3}, 3))
            expected << missed[c - 1];
        const QList<int> got = itemIds(*examSet);
        QCOMPARE(got, expected);
        int k = 0;
        for (examSet->first(); !examSet->eof(); examSet->next(), ++k)
            verifyItem(*examSet, got[k], examNumberOf(got[k]), false);
    }

    void retakeFailureKeepsGradedExam_data() {
        QTest::addColumn<int>("failAt");
        QTest::addRow("first record") << 0;
        QTest::addRow("last record") << 2;
    }
    void retakeFailureKeepsGradedExam() {
        QFETCH(int, failAt);
        makeGradedExam();
        ExamState state;
        state.itemCount = 6;
        state.firstItemNumber = 1;
        state.examMode = ReviewMode;
        // Saves the graded exam as a kept review, so the test can check that a failed retake does
        // not drop it.
        saveExam(*examSet, state, false, QString(), false, AnswerSheet(6));
        // Failing at position 0 or 2 covers the first and the last of the three copied records.
        FailAt progress(failAt);
        QVERIFY_THROWS_EXCEPTION(Error, BuildRetakeSet(*examSet, {1, 3, 4}, state, &progress));
        QVERIFY(loadSavedExam(*examSet)); // the graded exam is still kept
        QCOMPARE(progress.calls.last(), QString("close"));
        QVERIFY(!examSet->inTransaction());
        QCOMPARE(state.itemCount, 6);
        // The graded exam as it was, also on disk for another reader.
        QCOMPARE(itemIds(*examSet), (QList<int>{1, 2, 3, 4, 5, 6}));
        // Reopening reads the file again, so the rollback must have reached the disk, not only
        // this table's view.
        examSet->close();
        examSet->open();
        QCOMPARE(itemIds(*examSet), (QList<int>{1, 2, 3, 4, 5, 6}));
        int id = 1;
        for (examSet->first(); !examSet->eof(); examSet->next(), ++id)
            verifyItem(*examSet, id, examNumberOf(id), false);
        // Nothing missed: nothing to build, nothing touched.
        QVERIFY_THROWS_EXCEPTION(Error, BuildRetakeSet(*examSet, {}, state, &progress));
        QCOMPARE(examSet->recordCount(), 6);
    }

    void answerSheetInit() {
        examSet->setExclusive(true);
        examSet->emptyTable();
        examSet->open();
        for (int i = 0; i < 40; ++i) {
            examSet->append();
            writeQuestion(*examSet, i + 1, true);
            examSet->post();
        }
        // Whatever the last exam left, including a longer sheet.
        AnswerEntry dirty;
        dirty.choice.fill(true);
        dirty.mark = dirty.correct = true;
        dirty.section = 9;
        // A 50-entry sheet with every flag set; InitAnswerSheet must cut it to the 40 items and
        // clear each entry.
        answerSheet().assign(50, dirty);

        InitAnswerSheet(*examSet);
        // InitAnswerSheet walks the exam set to its end, taking each entry's section from its
        // item's Q_SECT.
        QVERIFY(examSet->eof());
        QCOMPARE(answerSheet().size(), std::size_t(40));
        for (int k = 1; k <= 40; ++k) {
            const AnswerEntry& e = answerSheet()[std::size_t(k - 1)];
            QCOMPARE(e.section, k % 7 + 1); // entry k - 1 is item k
            QVERIFY(!e.mark && !e.correct);
            QCOMPARE(e.choice, (std::array<bool, 6>{}));
        }

        // The correct flag against the item's own A1..A6: question 4 has only choice b right.
        examSet->setRecNo(4);
        AnswerEntry& e = answerSheet()[3];
        UpdateCorrectFlag(e, *examSet);
        // With no choice marked, the answer does not match A2, so the flag stays clear; marking b
        // makes the choices equal the item's flags.
        QVERIFY(!e.correct);
        e.choice[1] = true;
        UpdateCorrectFlag(e, *examSet);
        QVERIFY(e.correct);
    }
};

QTEST_GUILESS_MAIN(ExamBuildersTest)
#include "tst_exam_builders.moc"
