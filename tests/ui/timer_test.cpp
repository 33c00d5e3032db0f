// The exam timer in the exam window, with a clock the test moves.

#include "data/fields.h"
#include "grading/review_form.h"
#include "grading/score_form.h"
#include "platform/clock.h"
#include "store/table.h"
#include "support/exam_fixture.h"
#include "ui/exam/note_form.h"
#include "ui/exam/pict1_form.h"
#include "widgets/db_controls.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/time_counter.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using testsupport::ExamFixture;
using testsupport::ExamKind;
using testsupport::ScriptedDialogs;

namespace {

const QString expired =
    QStringLiteral("Your time has expired.\rDo you want continue the exam anyway?");
const QString gradeQuestion =
    QStringLiteral("This will end your practice exam.\rAre you sure to end this exam?");

} // namespace

class TimerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        platform::setClock(&clock_);
        QVERIFY2(fx_.setUp(ExamFixture::examYaml(QStringLiteral("A"), 5)), qPrintable(fx_.error()));
        QVERIFY(ExamFixture::showExamWindow());
    }
    void cleanup() {
        fx_.tearDown();
        platform::setClock(nullptr);
    }

    void countsDownFromTheLimit();
    void switchedOffShowsNothing();
    void expiryAnsweredOk_data();
    void expiryAnsweredOk();
    void expiryNoThenCancel();
    void timerSwitchAfterGradingCountsNothing();
    void expiryUnderAnotherWindow_data();
    void expiryUnderAnotherWindow();

private:
    enum class Window { NoteTyped, Note, Review, Exhibit, Options, LearnNow };
    void tick() { Q_EMIT TestForm->Timer1->tick(); }
    // Practice Exam A through the welcome panel and the name dialog.
    static void startExam(int minutes, bool timerOn = true) {
        TestForm->Options.TimerOn = timerOn;
        QVERIFY(ExamFixture::startExam(ExamKind::A, {.minutes = minutes}));
    }

    platform::ManualClock clock_;
    ExamFixture fx_;
};

void TimerTest::countsDownFromTheLimit() {
    QVERIFY(!TestForm->Timer1->isEnabled()); // off until an exam starts
    startExam(90);
    QLabel* label = TestForm->TimeLabel;
    QVERIFY(label->isVisibleTo(TestForm));
    QCOMPARE(label->text(), QStringLiteral("1:30:00"));
    QVERIFY(TestForm->Timer1->isEnabled());

    clock_.advanceMs(1000);
    tick();
    QCOMPARE(label->text(), QStringLiteral("1:29:59"));
    QCOMPARE(qRound64(TestForm->ElapsedTime * 86400), 1);

    // Ticks add nothing up: the clock decides, so a late tick catches up.
    clock_.advanceSeconds(3600);
    tick();
    QCOMPARE(label->text(), QStringLiteral("0:29:59"));
}

void TimerTest::switchedOffShowsNothing() {
    ScriptedDialogs script; // any question but the name dialog fails the test
    TestForm->Options.TimerOn = false;
    ExamFixture::launch(script, ExamKind::A, {.minutes = 1});
    QVERIFY(!TestForm->TimeLabel->isVisibleTo(TestForm));
    QVERIFY(!TestForm->Timer1->isEnabled());
    QVERIFY2(script.done(), qPrintable(script.report()));
}

void TimerTest::expiryAnsweredOk_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("answer");
    QTest::addRow("on time") << 60 << int(QMessageBox::Ok);
    QTest::addRow("tick late") << 65 << int(QMessageBox::Ok);
    // Closed without No: the exam goes on just the same.
    QTest::addRow("close box") << 60 << int(QMessageBox::NoButton);
}

void TimerTest::expiryAnsweredOk() {
    QFETCH(int, seconds);
    QFETCH(int, answer);
    startExam(1);
    clock_.advanceSeconds(59);
    tick();
    QCOMPARE(TestForm->TimeLabel->text(), QStringLiteral("0:00:01"));

    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Information, expired, QMessageBox::StandardButton(answer),
                          QMessageBox::Ok | QMessageBox::No);
    clock_.advanceSeconds(seconds - 59);
    tick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    QVERIFY(!TestForm->TimeLabel->isVisibleTo(TestForm));
    QVERIFY(!TestForm->Timer1->isEnabled());
    QCOMPARE(TestForm->ExamMode, std::int32_t(palvexa::TestingMode));
    // The count was reset and stays stopped: no second expiry.
    QCOMPARE(TestForm->Timer1->elapsedSeconds(), 0);
}

void TimerTest::expiryNoThenCancel() {
    startExam(1);
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Information, expired, QMessageBox::No)
        .expectQuestion(app::MsgKind::Confirm, gradeQuestion, QMessageBox::Cancel);
    clock_.advanceSeconds(61);
    tick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    QCOMPARE(TestForm->ExamMode, std::int32_t(palvexa::TestingMode));
    QVERIFY(!TestForm->Timer1->isEnabled());
    QVERIFY(TestForm->TimeLabel->isVisibleTo(TestForm));
    QCOMPARE(TestForm->TimeLabel->text(), QStringLiteral("0:00:00"));
}

// Switching the timer off and on in Options after grading starts no count over the result.
void TimerTest::timerSwitchAfterGradingCountsNothing() {
    startExam(1);
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, gradeQuestion, QMessageBox::Ok)
        .expectModal(QStringLiteral("TScoreForm"), [](QDialog*) {
            QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton); // View Answers
        });
    QTest::mouseClick(TestForm->GradeButton, Qt::LeftButton);
    QVERIFY2(script.done(), qPrintable(script.report()));
    for (const bool on : {false, true}) {
        TestForm->Options.TimerOn = on;
        TestForm->StartExamTimer();
        QVERIFY(!TestForm->Timer1->isEnabled());
        QVERIFY(!TestForm->TimeLabel->isVisibleTo(TestForm));
    }
}

void TimerTest::expiryUnderAnotherWindow_data() {
    QTest::addColumn<int>("window");
    QTest::addRow("note window, typed") << int(Window::NoteTyped);
    QTest::addRow("note window, untyped") << int(Window::Note);
    QTest::addRow("items review") << int(Window::Review);
    QTest::addRow("exhibit") << int(Window::Exhibit);
    QTest::addRow("options") << int(Window::Options);
    QTest::addRow("Learn Now key showing") << int(Window::LearnNow);
}

// The time runs out while another window is open over the exam: that window stays as it is
// (nothing typed is lost), and the question comes at the first tick after it closes. Grading
// then finds every table at rest, and review starts on item 1 with its own top bar.
void TimerTest::expiryUnderAnotherWindow() {
    QFETCH(int, window);
    const auto w = Window(window);
    startExam(1);
    ExamFixture::answer(QStringLiteral("a"));
    ExamFixture::next();
    ScriptedDialogs script;
    TTestForm& f = *TestForm;

    // Inside the window: the time is used up, nothing is asked yet.
    const auto expireInside = [&] {
        clock_.advanceSeconds(61);
        tick();
        QCOMPARE(f.TimeLabel->text(), QStringLiteral("0:00:00"));
        QCOMPARE(f.ExamMode, std::int32_t(palvexa::TestingMode));
    };
    switch (w) {
    case Window::NoteTyped:
    case Window::Note:
        script.expectModal(QStringLiteral("TNoteForm"), [&](QDialog*) {
            if (w == Window::NoteTyped) {
                NoteForm->DBMemo1->setFocus();
                QTest::keyClicks(NoteForm->DBMemo1, QStringLiteral("Check boot.ini"));
            }
            expireInside();
            if (w == Window::NoteTyped) {
                QCOMPARE(NoteForm->DBMemo1->toPlainText(), QStringLiteral("Check boot.ini"));
                QTest::mouseClick(NoteForm->Button1, Qt::LeftButton); // Save Note
            }
            QTest::mouseClick(NoteForm->Button3, Qt::LeftButton); // Exit
        });
        QTest::mouseClick(f.NoteButton, Qt::LeftButton);
        break;
    case Window::Review:
        script.expectModal(QStringLiteral("TReviewForm"), [&](QDialog*) {
            expireInside();
            QTest::mouseClick(ReviewForm->BitBtn1, Qt::LeftButton); // Return
        });
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        break;
    case Window::Exhibit: {
        const QString file = fx_.path(QStringLiteral("exhibit.bmp"));
        QVERIFY(QImage(QSize(64, 32), QImage::Format_RGB32).save(file));
        script.expectModal(QStringLiteral("TPict1Form"), [&](QDialog* d) {
            expireInside();
            d->close();
        });
        Pict1Form->showExhibit(file);
        break;
    }
    case Window::Options:
        script.expectModal(QStringLiteral("TOptionsForm"), [&](QDialog* d) {
            expireInside();
            d->close();
        });
        f.Options1->trigger();
        break;
    case Window::LearnNow:
        QTest::mouseClick(f.LearnButton, Qt::LeftButton);
        clock_.advanceSeconds(61);
        break;
    }
    QVERIFY2(script.done(), qPrintable(script.report()));
    QCOMPARE(f.dtCurrentSet.state(), store::State::Browse);

    // Back in the exam window: the next tick asks, and No grades.
    script.expectQuestion(app::MsgKind::Information, expired, QMessageBox::No)
        .expectQuestion(app::MsgKind::Confirm, gradeQuestion, QMessageBox::Ok)
        .expectModal(QStringLiteral("TScoreForm"), [](QDialog*) {
            QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton); // View Answers
        });
    tick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    QVERIFY(script.errorsShown().isEmpty());
    QCOMPARE(f.ExamMode, std::int32_t(palvexa::ReviewMode));
    QCOMPARE(f.dtCurrentSet.recNo(), 1);
    QCOMPARE(f.Label1->text(), QStringLiteral("Item 1 of 5"));
    QVERIFY(f.ExpText->isVisible());
    if (w == Window::NoteTyped) {
        f.dtCurrentSet.setRecNo(2);
        QCOMPARE(f.dtCurrentSet.asText(data::U_MEMO), QStringLiteral("Check boot.ini"));
    }
}

QTEST_MAIN(TimerTest)
#include "timer_test.moc"
