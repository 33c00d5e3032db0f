// The exam kept on disk: a program started again over the same folder offers "Re&sume Exam"
// and takes the exam up exactly where it stood; a killed program loses no answer whose click
// returned.

#include "data/exam_tables.h"
#include "exam/answer_sheet.h"
#include "exam/exam_journal.h"
#include "grading/score_form.h"

#include <QAbstractButton>
#include "platform/clock.h"
#include "support/exam_fixture.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/shape_button.h"
#include "widgets/time_counter.h"

#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

using testsupport::ExamFixture;
using testsupport::ScriptedDialogs;

namespace {

// The exact confirmation text the grading click must show; \r breaks its line.
const QString GradeQuestion =
    QStringLiteral("This will end your practice exam.\rAre you sure to end this exam?");

// Packs choices a to f into bits 0 to 5 and the mark into 0x40, so whole entries compare as one
// number: b with a mark gives 2 | 64 = 66.
int bits(const palvexa::AnswerEntry& e) {
    int b = 0;
    for (std::size_t i = 0; i < 6; ++i)
        b |= e.choice[i] ? 1 << i : 0;
    return b | (e.mark ? 0x40 : 0);
}

} // namespace

class ResumeTest : public QObject {
    Q_OBJECT

    ExamFixture fx_;
    // Installed in init, so exam time moves only when a test advances it.
    platform::ManualClock clock_;

    // Starts the program again over the same folder, with its exam window shown.
    void restart() {
        // The same folder is kept, so whatever was written to disk is what the new program finds.
        fx_.restart();
        QVERIFY(ExamFixture::showExamWindow());
    }

private Q_SLOTS:
    void init() {
        // The clock is installed before setup, so the fixture runs on it from the start.
        platform::setClock(&clock_);
        QVERIFY2(fx_.setUp(), qPrintable(fx_.error()));
        QVERIFY(ExamFixture::showExamWindow());
    }
    void cleanup() {
        fx_.tearDown();
        // Removed only after teardown, which may still read the time.
        platform::setClock(nullptr);
    }

    void resumedWhereItStood() {
        QVERIFY(!TestForm->ResumeBtn->isVisible());
        QVERIFY(ExamFixture::startExam(testsupport::ExamKind::E, {QStringLiteral("Ann Lee"), 30}));
        ExamFixture::answer("b");
        // Marks item 1, so the mark must also survive the restart.
        QTest::mouseClick(TestForm->MarkBox, Qt::LeftButton);
        ExamFixture::next();
        ExamFixture::answer("a");
        ExamFixture::next();
        clock_.advanceSeconds(600);
        // The tick makes the window count the 600 seconds that passed, ten minutes of the thirty.
        Q_EMIT TestForm->Timer1->tick();
        const palvexa::AnswerSheet before = palvexa::answerSheet();
        const int item = TestForm->dtCurrentSet.recNo();
        QCOMPARE(item, 3);

        // The program ends without ending the exam; an hour passes before it runs again.
        restart();
        clock_.advanceSeconds(3600);
        // Emptied here, so the answers after Resume can only come from disk.
        palvexa::answerSheet().clear();
        // Called by hand to recompute the button from what is on disk.
        TestForm->UpdateResumeButton();
        QVERIFY(TestForm->ResumeBtn->isVisible());
        QCOMPARE(TestForm->ResumeBtn->text(), QStringLiteral("Re&sume Exam"));
        // Beside the exam kinds, in their row and of their size.
        QCOMPARE(TestForm->ResumeBtn->parentWidget(), TestForm->UserBtn->parentWidget());
        QCOMPARE(TestForm->ResumeBtn->size(), TestForm->UserBtn->size());
        QCOMPARE(TestForm->ResumeBtn->y(), TestForm->UserBtn->y());
        QVERIFY(TestForm->ResumeBtn->x() > TestForm->UserBtn->x());

        QTest::mouseClick(TestForm->ResumeBtn, Qt::LeftButton);
        QCOMPARE(TestForm->ExamMode, int(palvexa::TestingMode));
        QCOMPARE(TestForm->dtCurrentSet.recNo(), item);
        QCOMPARE(TestForm->Label1->text(), QStringLiteral("Item 3 of 3"));
        QCOMPARE(TestForm->CandidateName, QStringLiteral("Ann Lee"));
        QCOMPARE(TestForm->ExamTitle, QStringLiteral("Practice Exam E"));
        QCOMPARE(TestForm->Label3->text(), QStringLiteral("Practice Exam E"));
        QCOMPARE(palvexa::answerSheet().size(), before.size());
        // bits compares the choices and the mark of each entry together.
        for (std::size_t i = 0; i < before.size(); ++i)
            QCOMPARE(bits(palvexa::answerSheet()[i]), bits(before[i]));
        // Ten of thirty minutes were used; the hour the program was not running does not count.
        QCOMPARE(TestForm->TimeLabel->text(), QStringLiteral("0:20:00"));
        QVERIFY(TestForm->TimeLabel->isVisible());
        QVERIFY(TestForm->Timer1->isEnabled());
        ExamFixture::answer("a");
        // Index 2 is item 3; answering still works after resuming.
        QVERIFY(palvexa::answerSheet()[2].choice[0]);

        // Ending the exam leaves nothing to resume.
        TestForm->CloseCurrentExam();
        restart();
        TestForm->UpdateResumeButton();
        QVERIFY(!TestForm->ResumeBtn->isVisible());
        // The menu action is disabled along with the button.
        QVERIFY(!TestForm->ResumeAct->isEnabled());
    }

    void gradedResumesInReview() {
        QVERIFY(ExamFixture::startExam(testsupport::ExamKind::A));
        ExamFixture::answer("a");
        ScriptedDialogs script;
        // The confirmation is answered with Ok, then View Answers on the score form puts the exam
        // into review.
        script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
            .expectModal(QStringLiteral("TScoreForm"), [](QDialog*) {
                QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton); // View Answers
            });
        QTest::mouseClick(TestForm->GradeButton, Qt::LeftButton);
        QVERIFY2(script.done(), qPrintable(script.report()));
        // Kept so that the score shown after resuming can be compared with it.
        const QString score = ScoreForm->TotalLabel->text();

        restart();
        QVERIFY(TestForm->ResumeBtn->isVisible());
        QTest::mouseClick(TestForm->ResumeBtn, Qt::LeftButton);
        QCOMPARE(TestForm->ExamMode, int(palvexa::ReviewMode));
        QCOMPARE(TestForm->GradeButton->text(), QStringLiteral("Score Report"));
        QVERIFY(TestForm->CorrectLabel->isVisible());
        QVERIFY(!TestForm->TimeLabel->isVisible() && !TestForm->Timer1->isEnabled());
        QCOMPARE(ScoreForm->TotalLabel->text(), score);
        // Clicks change nothing in review.
        ExamFixture::answer("b");
        // In review, a click on b leaves item 1 without b.
        QVERIFY(!palvexa::answerSheet()[0].choice[1]);
    }

    // Another exam started instead drops the one cut short.
    void anotherExamDropsTheOld() {
        QVERIFY(ExamFixture::startExam(testsupport::ExamKind::A));
        ExamFixture::answer("a");
        restart();
        QVERIFY(TestForm->ResumeBtn->isVisible());
        // Starting B while A can still be resumed.
        QVERIFY(ExamFixture::startExam(testsupport::ExamKind::B));
        QCOMPARE(TestForm->ExamTitle, QStringLiteral("Practice Exam B"));
        // Item 1 of B does not carry over A's answer a, neither now nor after the next restart.
        QVERIFY(!palvexa::answerSheet()[0].choice[0]);
        restart();
        QTest::mouseClick(TestForm->ResumeBtn, Qt::LeftButton);
        QCOMPARE(TestForm->ExamTitle, QStringLiteral("Practice Exam B"));
        QVERIFY(!palvexa::answerSheet()[0].choice[0]);
    }

    // A real program killed at random points: the exam found afterwards holds every answer and
    // mark whose click returned; only the click under way at the kill may have gone either way.
    void killedAtRandomPoints() {
        // The clicker runs in its own process on its own clock, so the manual clock is not used
        // here.
        platform::setClock(nullptr);
        const QString clicker = QCoreApplication::applicationDirPath() + "/exam_clicker";
        QMap<int, int> model; // item -> bits, as the program last reported them
        // A fixed seed gives the same working times on every run.
        QRandomGenerator rng(20261213);
        int kills = 0, clicks = 0;
        for (int round = 0; round < 55; ++round) {
            QProcess p;
            p.setStandardErrorFile(QProcess::nullDevice());
            p.start(clicker, {fx_.folder(), QString::number(round + 1)});
            QVERIFY(p.waitForStarted());
            int inFlight = -1;
            bool ready = false;
            auto readLines = [&] {
                while (p.canReadLine()) {
                    // The clicker reports "ready", "doing ITEM" before a click, and "done ITEM
                    // BITS" once the click has returned.
                    const QList<QByteArray> w = p.readLine().trimmed().split(' ');
                    if (w[0] == "ready")
                        ready = true;
                    else if (w[0] == "doing")
                        inFlight = w[1].toInt();
                    else if (w[0] == "done") {
                        // A finished click updates the expected bits of its item and leaves no
                        // click under way.
                        model[w[1].toInt()] = w[2].toInt();
                        inFlight = -1;
                        ++clicks;
                    }
                }
            };
            QElapsedTimer startUp;
            startUp.start();
            // Waits up to 60 seconds for "ready"; if the process ends first, the check below
            // reports its exit code.
            while (!ready && p.state() == QProcess::Running && startUp.elapsed() < 60000) {
                p.waitForReadyRead(1000);
                readLines();
            }
            QVERIFY2(ready,
                     qPrintable(QStringLiteral("round %1: exit %2").arg(round).arg(p.exitCode())));
            QElapsedTimer working;
            working.start();
            // Lets it work between 10 and 599 milliseconds before the kill.
            const int workMs = rng.bounded(10, 600);
            while (working.elapsed() < workMs && p.state() == QProcess::Running) {
                // Waits at least 1 millisecond, so a wait of 0 cannot occur.
                p.waitForReadyRead(int(std::max<qint64>(1, workMs - working.elapsed())));
                readLines();
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            // Lines written before the kill are still read, so a "done" already written counts as
            // returned.
            readLines();
            ++kills;

            data::ExamTables tables;
            tables.dtCurrentSet.open();
            // The exam must still be on disk, and still in testing mode.
            const auto saved = palvexa::loadSavedExam(tables.dtCurrentSet);
            QVERIFY2(saved, qPrintable(QStringLiteral("round %1: nothing to resume").arg(round)));
            QCOMPARE(saved->state.examMode, int(palvexa::TestingMode));
            for (int item = 1; item <= int(saved->sheet.size()); ++item) {
                const int found = bits(saved->sheet[std::size_t(item - 1)]);
                // Items never reported count as 0; only the item whose click was under way may
                // differ.
                if (item != inFlight)
                    QVERIFY2(found == model.value(item, 0),
                             qPrintable(QStringLiteral("round %1, item %2: %3 instead of %4")
                                            .arg(round)
                                            .arg(item)
                                            .arg(found)
                                            .arg(model.value(item, 0))));
                // The model takes what was found, including the item that was under way, as the
                // starting point of the next round.
                model[item] = found;
            }
            tables.dtCurrentSet.close();
        }
        // Every passing round counts one kill, so a full run reaches 55.
        QVERIFY(kills >= 50);
        // On average, at least one returned click per run.
        QVERIFY2(clicks >= kills, qPrintable(QString::number(clicks)));
        qInfo("%d kills, %d clicks returned and kept", kills, clicks);
    }
};

QTEST_MAIN(ResumeTest)
#include "resume_test.moc"
