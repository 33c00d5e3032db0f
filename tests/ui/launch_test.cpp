// Choosing and launching an exam through the real exam window, name dialog and progress window.

#include "exam/answer_sheet.h"
#include "exam/exam_state.h"
#include "exam/name_form.h"
#include "exam/progress_form.h"
#include "support/exam_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/outlined_label.h"
#include "widgets/shape_button.h"
#include "widgets/time_counter.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTest>

using testsupport::ExamFixture;
using testsupport::ScriptedDialogs;

namespace {

// Total question count the fixture spreads over its seven exams. The name dialog's count field is
// expected to offer it as both maximum and starting value, and All Questions and Random Exam
// launches are expected to build this many items.
constexpr int N = ExamFixture::DefaultExamQuestions;

// What the name dialog showed when the launch opened it.
struct Seen {
    // Window title of the name dialog, which differs per exam kind, e.g. "Begin Practice Exam A"
    // or "Take All Questions".
    QString caption;
    // State of the question-count field SpinEdit2; the kinds test expects it enabled only for
    // Random Exam.
    bool countEnabled = false;
    int countMax = 0;
    int countValue = 0;
    // Value of the time field SpinEdit1 in minutes, before any work function changes it.
    int minutes = 0;
    QString name;
    // Text of Label1, expected to be "Date: " followed by today's date in the locale's short
    // format.
    QString date;
};

// Records the dialog as shown, optionally works it, then confirms with OK (or cancels).
ScriptedDialogs::DialogDriver nameDialog(Seen* seen, std::function<void(TNameForm*)> work = {},
                                         bool ok = true) {
    // The lambda copies seen, work and ok, so the driver outlives the caller's arguments. It
    // ignores the QDialog it is given and reaches the dialog through the NameForm global.
    return [=](QDialog*) {
        TNameForm* d = NameForm;
        // A null seen lets a test only dismiss the dialog without recording it.
        if (seen)
            *seen = {d->windowTitle(),      d->SpinEdit2->isEnabled(), d->SpinEdit2->maximum(),
                     d->SpinEdit2->value(), d->SpinEdit1->value(),     d->NameEdit->text(),
                     d->Label1->text()};
        // Work runs before the button click, so its edits are what the launch reads once the
        // dialog closes.
        if (work)
            work(d);
        // BitBtn1 is the default (OK) button, as dialogsAsCreated checks. BitBtn2 closes the
        // dialog the other way, so nothing is built.
        QTest::mouseClick(ok ? d->BitBtn1 : d->BitBtn2, Qt::LeftButton);
    };
}

// Builds count yes/no questions numbered 1..count, each with its first choice correct. The section
// cycles through 1 + i % 7, so i = 6 gives section 7 and i = 7 gives section 1.
QList<QVariantMap> userRecords(int count) {
    QList<QVariantMap> records;
    for (int i = 1; i <= count; ++i)
        records << QVariantMap{{data::Q_SECT, 1 + i % 7},
                               {data::Q_TYPE, false},
                               {data::Q_TEXT, QStringLiteral("Mine %1").arg(i)},
                               {data::Q1, QStringLiteral("yes")},
                               {data::Q2, QStringLiteral("no")},
                               {data::A1, true}};
    // Records come back in numbering order; writeUserSet decides which of them count as deleted.
    return records;
}

// Q_OR_NUMBER of every exam-set record, in item order; the exam set is left on item 1.
QList<int> itemIds(store::Table& t) {
    // Reads from wherever the cursor is after first(), so the whole set is walked regardless of
    // the caller's position.
    QList<int> ids;
    for (t.first(); !t.eof(); t.next())
        ids << t.asInteger(data::Q_OR_NUMBER);
    // Rewinding leaves the cursor where the exam shows it, so later recNo checks see item 1.
    t.first();
    return ids;
}

} // namespace

// Qt Test driver for launching exams. Each test gets a fresh fixture from init and tears it down
// in cleanup, and modal dialogs are answered by a ScriptedDialogs script armed before the
// triggering click.
class LaunchTest : public QObject {
    Q_OBJECT

    ExamFixture fx_;

    // The launch's data-change events of the exam set: the mode, the welcome panel and the
    // progress window as each event found them.
    struct Event {
        // ExamMode at the moment of the event, compared against palvexa::IdleMode or TestingMode.
        int mode;
        bool welcome;
        bool progress;
        // Progress bar value, which only counts while the progress window is visible.
        int position;
    };
    // Filled in signal order, so the kinds test can check that every idle-mode event came before
    // the first testing-mode event.
    QList<Event> events_;
    // Kept so cleanup can cut the link; otherwise the lambda would keep appending into a list that
    // later tests reuse.
    QMetaObject::Connection watch_;

    // Must be called before the launch, because events are captured only as they happen. Clearing
    // first drops any events left by an earlier launch in the same test.
    void watch() {
        events_.clear();
        // The snapshot is taken inside the signal, so it shows the window as it was at that moment
        // of the build, not after it.
        watch_ = connect(&TestForm->dsCurrentSet, &store::DataSource::dataChange, this, [this] {
            events_ << Event{TestForm->ExamMode, TestForm->Panel4->isVisible(),
                             ProgressForm->isVisible(), ProgressForm->ProgressBar1->value()};
        });
    }

    // Static because it reads only the global forms. A failed check inside it records the failure
    // and returns from this helper, not from the calling test.
    static void verifyIdle() {
        TTestForm& f = *TestForm;
        // Idle means the welcome panel is up, the question area is hidden, the exam menu works and
        // no progress window remains.
        QCOMPARE(f.ExamMode, int(palvexa::IdleMode));
        QVERIFY(f.Panel4->isVisible());
        QVERIFY(!f.ScrollBox1->isVisible());
        QVERIFY(f.N21->menuAction()->isEnabled());
        QVERIFY(!ProgressForm->isVisible());
    }

private Q_SLOTS:
    // The window is shown and exposed before each test because many checks use isVisible, which is
    // false for a window that was never shown.
    void init() {
        QVERIFY2(fx_.setUp(), qPrintable(fx_.error()));
        TestForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(TestForm));
    }
    // Disconnecting before teardown keeps data changes made while tables close out of events_. In
    // tests that never called watch, the connection is simply invalid.
    void cleanup() {
        disconnect(watch_);
        fx_.tearDown();
    }

    // Checks the welcome texts and their styling, then each exam-kind button against its action
    // and its entry in the N21 menu.
    void welcomePanelAndMenu() {
        TTestForm& f = *TestForm;
        QCOMPARE(f.fcLabel5->text(), QStringLiteral("Welcome to Palvexa"));
        QCOMPARE(
            f.fcLabel3->text(),
            QStringLiteral("Palvexa is designed to prepare you to pass the (70-073) exam.\n"
                           "Implementing and Supporting Microsoft Windows NT Workstation 4.0"));
        QCOMPARE(f.fcLabel4->text(),
                 QStringLiteral("Please select the practice exam you want to begin."));
        QCOMPARE(f.fcLabel5->textColor(), QColor(0, 255, 255));
        QCOMPARE(f.fcLabel4->textColor(), QColor(0, 255, 0));
        for (widgets::OutlinedLabel* l : {f.fcLabel5, f.fcLabel4}) {
            QCOMPARE(l->font().pixelSize(), 16);
            QVERIFY(l->font().bold() && l->font().italic());
            QCOMPARE(l->shadowDepth(), 2);
        }
        QCOMPARE(f.fcLabel3->font().pixelSize(), 13);
        QVERIFY(f.fcLabel3->wordWrap());

        // Button, its action and caption, the action's own caption, the menu item's caption.
        const struct {
            widgets::ShapeButton* button;
            QAction* action;
            const char* caption;
            const char* actionCaption;
            const char* menuCaption;
        } kinds[] = {
            {f.fcShapeBtn1, f.Action1, "&A", "A", "Practice Exam &A"},
            {f.fcShapeBtn2, f.Action2, "&B", "B", "Practice Exam &B"},
            {f.fcShapeBtn3, f.Action3, "&C", "C", "Practice Exam &C"},
            {f.fcShapeBtn4, f.Action4, "&D", "D", "Practice Exam &D"},
            {f.fcShapeBtn5, f.Action5, "&E", "E", "Practice Exam &E"},
            {f.fcShapeBtn6, f.Action6, "&F", "F", "Practice Exam &F"},
            {f.fcShapeBtn7, f.Action7, "G", "G", "Practice Exam &G"},
            {f.AllQBtn, f.AllQAct, "All &Questions", "All &Questions", "&Take All &Questions"},
            {f.RandomBtn, f.RandAct, "&Random Exam", "&Random Exam", "&Random Exam"},
            {f.UserBtn, f.UserAct, "&User Exam", "&User Exam", "&User Exam"},
        };
        // Menu layout: A..G at 0..6, a separator at 7, All, Random and User at 8..10, a separator
        // at 11, then the retake at 12.
        const QList<QAction*> items = f.N21->actions();
        // The ten kinds with a separator after G; then, shown only while reviewing, the retake.
        QCOMPARE(items.size(), 13);
        QVERIFY(items[7]->isSeparator());
        QVERIFY(items[11]->isSeparator());
        QCOMPARE(items[12], f.RetakeAct);
        QVERIFY(!f.RetakeAct->isVisible());
        int i = 0;
        for (const auto& k : kinds) {
            // The first seven rows are the practice exams A..G: small purple squares. The other
            // three are wide navy buttons.
            const bool practice = i < 7;
            QCOMPARE(k.button->text(), QString::fromLatin1(k.caption));
            QCOMPARE(k.button->action(), k.action);
            QCOMPARE(k.action->text(), QString::fromLatin1(k.actionCaption));
            // Practice rows map one to one; later kinds skip the separator. All Questions (i = 7)
            // reads items[8] and User Exam (i = 9) reads items[10].
            QCOMPARE(items[i < 7 ? i : i + 1]->text(), QString::fromLatin1(k.menuCaption));
            QCOMPARE(k.button->size(), practice ? QSize(30, 30) : QSize(109, 30));
            QCOMPARE(k.button->color(), practice ? QColor(128, 0, 128) : QColor(0, 0, 128));
            QCOMPARE(k.button->textColor(), QColor(Qt::white));
            QCOMPARE(k.button->font().pixelSize(), 13);
            ++i;
        }
    }

    // Both rows centred on the window's outer width, halves to the even neighbour.
    void centring_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("examLeft");
        QTest::addColumn<int>("kindLeft");
        QTest::newRow("even") << 1024 << 389 << 342;      // 778/2; 685/2 = 342.5 -> 342
        QTest::newRow("odd") << 1025 << 390 << 343;       // 779/2 = 389.5 -> 390; 686/2
        QTest::newRow("odd, down") << 1027 << 390 << 344; // 781/2 = 390.5 -> 390; 688/2
    }
    void centring() {
        QFETCH(int, width);
        QFETCH(int, examLeft);
        QFETCH(int, kindLeft);
        TTestForm& f = *TestForm;
        // Leaves any maximised state so the resize takes effect.
        f.showNormal();
        f.resize(width, 600);
        // The outer width counts the frame.
        QTRY_VERIFY(f.frameGeometry().width() > 0);
        // Sets the inner width so the outer width lands exactly on the row's width. With a 2-pixel
        // frame and width 1024, the client becomes 1022.
        f.resize(width - (f.frameGeometry().width() - f.width()), 600);
        QTRY_COMPARE(f.frameGeometry().width(), width);
        // Practice buttons step by 36 (30 wide plus a 6 gap); kind buttons step by 115 (109 plus
        // 6).
        QCOMPARE(f.fcShapeBtn1->x(), examLeft);
        QCOMPARE(f.fcShapeBtn2->x(), examLeft + 36);
        QCOMPARE(f.fcShapeBtn7->x(), examLeft + 6 * 36);
        QCOMPARE(f.AllQBtn->x(), kindLeft);
        QCOMPARE(f.RandomBtn->x(), kindLeft + 115);
        QCOMPARE(f.UserBtn->x(), kindLeft + 230);
    }

    void kinds_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("filter");
        // examN 0 marks the user exam, whose items carry exam number 0 and whose filter is not
        // checked.
        QTest::addColumn<int>("examN"); // every item's Q_EXAM_N; -1: any but 0
        QTest::addColumn<int>("count");
        const char* letters = "ABCDEFG";
        for (int k = 1; k <= 7; ++k) {
            const QString l(QChar(letters[k - 1]));
            QTest::addRow("Practice Exam %c", letters[k - 1])
                << QStringLiteral("fcShapeBtn%1").arg(k) << "Begin Practice Exam " + l
                << "Practice Exam " + l << "Practice Exam " + l
                << QStringLiteral("Q_EXAM_N=%1").arg(k) << k << ExamFixture::defaultCount(k);
        }
        QTest::newRow("All Questions") << "AllQBtn"
                                       << "Take All Questions"
                                       << "All Questions"
                                       << "All Questions"
                                       << "Q_EXAM_N<>0" << -1 << N;
        // The random exam keeps its count field at N, so it draws every question of the seven
        // exams.
        QTest::newRow("Random Exam") << "RandomBtn"
                                     << "Random Exam"
                                     << "Random Exam"
                                     << "Random Exam"
                                     << "Q_EXAM_N<>0" << -1 << N;
        // Four user questions, two deleted: Q_ID 1, 4 and 5 remain.
        QTest::newRow("User Exam") << "UserBtn"
                                   << "User Exam"
                                   << "User Exam"
                                   << "Palvexa, User Exam" << QString() << 0 << 3;
    }
    void kinds() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, header);
        QFETCH(QString, filter);
        QFETCH(int, examN);
        QFETCH(int, count);
        // Kind is taken from the data row: a zero examN means the user set, and the caption picks
        // out the random exam.
        const bool user = examN == 0;
        const bool random = caption == QLatin1String("Random Exam");
        if (user)
            fx_.writeUserSet(userRecords(5), {2, 3});
        TTestForm& f = *TestForm;

        Seen seen;
        ScriptedDialogs script;
        // Armed before the click, because the click blocks inside the modal dialog until the
        // script's driver closes it.
        script.expectModal("TNameForm", nameDialog(&seen));
        // Watch starts before the click so the build's own data changes are recorded.
        watch();
        // Buttons are looked up by object name from the data row, so each row drives the real
        // button.
        f.findChild<widgets::ShapeButton*>(button)->click();
        QVERIFY2(script.done(), qPrintable(script.report()));

        QCOMPARE(seen.caption, caption);
        // The count field is enabled only for Random Exam.
        QCOMPARE(seen.countEnabled, random);
        // The count offers every question of the seven exams, whichever kind asks.
        QCOMPARE(seen.countMax, N);
        QCOMPARE(seen.countValue, N);
        QCOMPARE(seen.minutes, 90);
        QCOMPARE(seen.date,
                 "Date: " + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));

        QCOMPARE(f.ExamMode, int(palvexa::TestingMode));
        QCOMPARE(f.ExamTitle, title);
        QCOMPARE(f.CandidateName, QStringLiteral("Your Name"));
        // TimeLimit is a fraction of a day: 90 minutes / 1440 minutes per day.
        QCOMPARE(f.TimeLimit, 90 / 1440.0);
        QCOMPARE(f.Label3->text(), header);
        if (!user)
            QCOMPARE(f.dtQSet.filter(), filter);
        QCOMPARE(f.ItemCount, count);
        QCOMPARE(f.FirstItemNumber, 1);
        QCOMPARE(int(palvexa::answerSheet().size()), count);
        const QList<int> ids = itemIds(f.dtCurrentSet);
        QCOMPARE(ids.size(), count);
        // A set the same size as the list means no question was copied twice.
        QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), count);
        if (user)
            QCOMPARE(QSet<int>(ids.begin(), ids.end()), (QSet<int>{1, 4, 5}));
        // Every copied item must belong to the chosen exam; for All and Random, any exam but 0 is
        // accepted.
        for (f.dtCurrentSet.first(); !f.dtCurrentSet.eof(); f.dtCurrentSet.next()) {
            const int n = f.dtCurrentSet.asInteger(data::Q_EXAM_N);
            QVERIFY2(examN < 0 ? n != 0 : n == examN, qPrintable(QString::number(n)));
        }
        // Rewinds after the walk, so the recNo check confirms the exam starts on item 1.
        f.dtCurrentSet.first();
        QCOMPARE(f.dtCurrentSet.recNo(), 1);

        // The exam look.
        QVERIFY(!f.Panel4->isVisible());
        QVERIFY(f.ScrollBox1->isVisible() && f.ScrollBox1->isEnabled());
        QVERIFY(f.Panel2->isVisible());
        QVERIFY(!f.N21->menuAction()->isEnabled());
        QVERIFY(f.Print1->isEnabled());
        QVERIFY(f.LearnButton->isEnabled());
        QCOMPARE(f.GradeButton->text(), QStringLiteral("Grade Now"));
        QCOMPARE(f.NoteButton->isVisible(), !user);
        QVERIFY(f.Timer1->isEnabled());

        // The build ran in idle mode behind the welcome panel with the progress window counting
        // the records already copied; only then item 1 was shown in testing mode.
        int highest = -1;
        bool testing = false;
        for (const Event& e : events_) {
            // Once a testing-mode event is seen, every later event must also be testing mode, with
            // both the welcome panel and the progress window gone.
            testing = testing || e.mode == palvexa::TestingMode;
            if (testing) {
                QCOMPARE(e.mode, int(palvexa::TestingMode));
                QVERIFY(!e.welcome && !e.progress);
            } else {
                QCOMPARE(e.mode, int(palvexa::IdleMode));
                if (e.progress)
                    highest = std::max(highest, e.position);
            }
        }
        QVERIFY(testing);
        QCOMPARE(highest, count - 1);
        QCOMPARE(ProgressForm->ProgressBar1->maximum(), count);
        QVERIFY(!ProgressForm->isVisible());
    }

    // The count reaching the builder is the typed one, brought into 1..N, also when Enter
    // confirms while the field still holds the typed text.
    void randomCount_data() {
        // Text typed into the count field over the selected value; count is what the build must
        // end up with.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::newRow("M = 1") << "1" << 1;
        QTest::newRow("M = N") << QString::number(N) << N;
        QTest::newRow("some") << "5" << 5;
        // Zero and an empty field both come up to the minimum of 1.
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("nothing") << "" << 1;
        // A typed number past N is taken whole and brought down to N, not cut to its first digit.
        QTest::newRow("too many") << "99" << N;
        // "20" would be in range if only its first digit were read; the whole number is past N, so
        // it is brought down to N.
        QTest::newRow("past N, first digit in range") << "20" << N;
    }
    void randomCount() {
        QFETCH(QString, typed);
        QFETCH(int, count);
        ScriptedDialogs script;
        script.expectModal("TNameForm", [&](QDialog*) {
            QSpinBox* spin = NameForm->SpinEdit2;
            // Select-all plus Backspace empties the field, so the typed text is all it holds; an
            // empty row leaves it blank.
            spin->setFocus();
            spin->selectAll();
            QTest::keyClick(spin, Qt::Key_Backspace);
            QTest::keyClicks(spin, typed);
            // Minutes past 600 too: 900 is 600, not 90.
            QSpinBox* minutes = NameForm->SpinEdit1;
            minutes->setFocus();
            minutes->selectAll();
            // 900 is past the maximum of 600; the later TimeLimit check expects 600 minutes.
            QTest::keyClicks(minutes, QStringLiteral("900"));
            // Focus goes back to the count field, so Return confirms while that field still holds
            // unconfirmed typed text.
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_Return);
        });
        TestForm->RandAct->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        // 600 / 1440 of a day, from the clamped 900.
        QCOMPARE(TestForm->TimeLimit, 600 / 1440.0);
        QCOMPARE(TestForm->ExamMode, int(palvexa::TestingMode));
        QCOMPARE(TestForm->ItemCount, count);
        QCOMPARE(TestForm->dtCurrentSet.recordCount(), count);
        // After the launch, the field itself shows the clamped count.
        QCOMPARE(NameForm->SpinEdit2->value(), count);
    }

    // Keyed: the name is selected when the dialog shows, so typing replaces it.
    void typedNameReplacesTheProposal() {
        ScriptedDialogs script;
        script.expectModal("TNameForm", [](QDialog*) {
            // Focus starts on the name field, so keystrokes go there without a click.
            QCOMPARE(NameForm->focusWidget(), NameForm->NameEdit);
            QTest::keyClicks(NameForm->NameEdit, QStringLiteral("Jo"));
            QTest::keyClick(NameForm->NameEdit, Qt::Key_Return);
        });
        // Action1 launches Practice Exam A.
        TestForm->Action1->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(TestForm->CandidateName, QStringLiteral("Jo"));
    }

    void nameDialogKeepsWhatWasTyped() {
        TTestForm& f = *TestForm;
        // The default time is what the dialog shows on its first open, as seen.minutes checks.
        f.Options.DefaultTime = 30;
        Seen seen;
        ScriptedDialogs script;
        script.expectModal("TNameForm", nameDialog(&seen, [](TNameForm* d) {
                               d->NameEdit->setText(QStringLiteral("Alice"));
                               d->SpinEdit1->selectAll();
                               // Selecting first makes the typed 45 replace the 30 instead of
                               // adding to it.
                               QTest::keyClicks(d->SpinEdit1, QStringLiteral("45"));
                           }));
        f.Action3->trigger();
        QCOMPARE(seen.minutes, 30);
        QVERIFY(!seen.countEnabled);
        QCOMPARE(f.CandidateName, QStringLiteral("Alice"));
        QCOMPARE(f.TimeLimit, 45 / 1440.0);
        // Closes exam C so the window is idle and a second launch can open the dialog again.
        f.CloseCurrentExam();

        // The Random Exam keeps the time field as it was left; the name stays too.
        script.expectModal("TNameForm", nameDialog(&seen, {}, false));
        f.RandAct->trigger();
        // 45 rather than the default 30: the field keeps its last value across launches.
        QCOMPARE(seen.minutes, 45);
        QCOMPARE(seen.name, QStringLiteral("Alice"));
        QVERIFY(seen.countEnabled);
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    void cancelBuildsNothing() {
        TTestForm& f = *TestForm;
        ScriptedDialogs script;
        script.expectModal(
            "TNameForm",
            nameDialog(
                nullptr, [](TNameForm* d) { d->NameEdit->setText(QStringLiteral("Bob")); }, false));
        watch();
        f.AllQAct->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        verifyIdle();
        // No data change at all: cancelling stops the launch before any table is touched.
        QVERIFY(events_.isEmpty());
        QVERIFY(!f.dtCurrentSet.isOpen());
        // "Bob" was typed but cancelled, so no name was taken.
        QVERIFY(f.CandidateName.isEmpty());
        QCOMPARE(f.TimeLimit, 0.0);
        // The title is set even though the launch was cancelled.
        QCOMPARE(f.ExamTitle, QStringLiteral("All Questions"));
    }

    // No user set is written, so the user launch ends in the information box and no name dialog is
    // opened.
    void emptyUserSet() {
        ScriptedDialogs script;
        script.expectQuestion(app::MsgKind::Information,
                              QStringLiteral("User defined question set is empty!"),
                              QMessageBox::Ok);
        TestForm->UserAct->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        verifyIdle();
        QVERIFY(!TestForm->dtUserSet.isOpen());
    }

    void emptyPracticeExamIsRefused() {
        // A bank with exam A only.
        QVERIFY2(fx_.setUp(ExamFixture::questionYaml(1, "A") + ExamFixture::questionYaml(2, "A")),
                 qPrintable(fx_.error()));
        TestForm->show();
        ScriptedDialogs script;
        // The name dialog comes first; the empty exam is reported only after it is confirmed.
        script.expectModal("TNameForm", nameDialog(nullptr))
            .expectQuestion(app::MsgKind::Information,
                            QStringLiteral("There are no questions in this exam."),
                            QMessageBox::Ok);
        TestForm->Action2->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        verifyIdle();
        QVERIFY(!TestForm->dtQSet.isOpen());
        // The refusal leaves no exam filter on the question table.
        QVERIFY(TestForm->dtQSet.filter().isEmpty());
        QVERIFY(!TestForm->dtCurrentSet.isOpen());
    }

    // A store error ends the launch in the error box; the window stays idle with its tables
    // closed, before the name dialog or after it.
    void storeErrorLeavesIdle_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("error");
        // In both rows the error comes before any name dialog; removing the bank stops even the
        // user exam.
        QTest::newRow("no bank") << "velmora.DAT" << false << false
                                 << "The table file \"velmora.DAT\" does not exist.";
        QTest::newRow("no bank, user exam")
            << "velmora.DAT" << true << false << "The table file \"velmora.DAT\" does not exist.";
    }
    // The exam set is scratch: a damaged one gives way to the new exam; the bank stays as it was.
    void damagedExamSetReplaced() {
        QFile f(fx_.path("ces.DAT"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 'x' bytes put the exam set's file in an unreadable state.
        f.write(QByteArray(4096, 'x'));
        f.close();
        QFile bank(fx_.path("velmora.DAT"));
        QVERIFY(bank.open(QIODevice::ReadOnly));
        // The bank's bytes are kept so they can be compared after the launch.
        const QByteArray before = bank.readAll();
        bank.close();
        QVERIFY(testsupport::ExamFixture::startExam(testsupport::ExamKind::A));
        QCOMPARE(TestForm->ItemCount, testsupport::ExamFixture::defaultCount(1));
        QVERIFY(bank.open(QIODevice::ReadOnly));
        // Byte for byte equal: the launch wrote only the exam set.
        QCOMPARE(bank.readAll(), before);
    }

    void storeErrorLeavesIdle() {
        QFETCH(QString, file);
        QFETCH(bool, user);
        QFETCH(bool, dialog);
        // One user question, so the user launch gets past the empty-set message and reaches the
        // store.
        if (user)
            fx_.writeUserSet(userRecords(1));
        QFETCH(QString, error);
        QFile f(fx_.path(file));
        // Passes whether the file was removed or was already absent.
        QVERIFY(f.remove() || !f.exists());
        ScriptedDialogs script;
        if (dialog)
            script.expectModal("TNameForm", nameDialog(nullptr));
        // The error is expected after the dialog when there is one, following the order in which
        // they are armed.
        script.expectError(error);
        (user ? TestForm->UserAct : TestForm->Action1)->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        verifyIdle();
        QVERIFY(!TestForm->dtQSet.isOpen());
        QVERIFY(!TestForm->dtCurrentSet.isOpen());
        QVERIFY(!TestForm->dtUserSet.isOpen());
    }

    void dialogsAsCreated() {
        TNameForm* d = NameForm;
        QCOMPARE(d->NameEdit->text(), QStringLiteral("Your Name"));
        // Time runs from 1 to 600 minutes and starts at 90; the count field starts disabled, with
        // its label.
        QCOMPARE(d->SpinEdit1->minimum(), 1);
        QCOMPARE(d->SpinEdit1->maximum(), 600);
        QCOMPARE(d->SpinEdit1->value(), 90);
        QCOMPARE(d->SpinEdit2->minimum(), 1);
        QVERIFY(!d->SpinEdit2->isEnabled() && !d->Label4->isEnabled());
        QCOMPARE(d->SpinEdit2->palette().color(QPalette::Disabled, QPalette::Base),
                 QColor(192, 192, 192));
        QCOMPARE(d->SpinEdit2->palette().color(QPalette::Disabled, QPalette::Text),
                 QColor(128, 128, 128));
        QVERIFY(d->BitBtn1->isDefault());
        // A value set by the program is brought into the range.
        d->SpinEdit1->setValue(1000);
        QCOMPARE(d->SpinEdit1->value(), 600);

        TProgressForm* p = ProgressForm;
        QCOMPARE(p->windowTitle(), QStringLiteral("Randomizing queastion set..."));
        // show takes the bar's maximum, here 3.
        p->show(3);
        QVERIFY(p->isVisible());
        QCOMPARE(p->size(), QSize(231, 15));
        QCOMPARE(p->ProgressBar1->size(), QSize(231, 15));
        QCOMPARE(p->ProgressBar1->maximum(), 3);
        p->close();
        QVERIFY(!p->isVisible());
        QCOMPARE(p->ProgressBar1->minimum(), 0);
        // A tool window without a close button, so it cannot be dismissed during a build.
        QVERIFY(p->windowFlags() & Qt::Tool);
        QVERIFY(!(p->windowFlags() & Qt::WindowCloseButtonHint));
    }
};

// QTEST_MAIN creates the application and runs each private slot, wrapping each in init and cleanup
// and each data-driven test once per row.
QTEST_MAIN(LaunchTest)
#include "launch_test.moc"
