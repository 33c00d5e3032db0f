// Each Alt+letter does one thing: every window of the program, in each of its states, is walked
// for the keys its shown, enabled controls answer, and two controls on one key fail the test.
// Qt gives such a key to neither: each press only moves the focus between them.

#include "app/about_form.h"
#include "app/main_form.h"
#include "authoring/sampler_form.h"
#include "exam/name_form.h"
#include "grading/review_form.h"
#include "grading/score_form.h"
#include "settings/options_form.h"
#include "ui/exam/note_form.h"
#include "ui/exam/pict1_form.h"
#include "view_exam.h"
#include "widgets/db_controls.h"
#include "widgets/shape_button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

using testsupport::ExamFixture;
using testsupport::item;
using testsupport::ScriptedDialogs;

namespace {

// Owners of each Alt+letter in the window as it is now, as Qt registers them: a button's text,
// a label's text when it has a buddy, a group box's title, a tab's text, and a menu bar title
// (also of a disabled menu: the menu bar keeps that key).
QMap<QString, QStringList> accelerators(QWidget* window) {
    QMap<QString, QStringList> keys;
    const auto add = [&](const QString& text, const QString& owner) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            keys[key.toString()] << owner;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled())
            continue;
        const QString name = QStringLiteral("%1 \"%2\"").arg(w->objectName());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b->text(), name.arg(b->text()));
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            add(l->text(), name.arg(l->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g->title(), name.arg(g->title()));
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i))
                    add(t->tabText(i), name.arg(t->tabText(i)));
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : m->actions())
                if (a->isVisible())
                    add(a->text(), name.arg(a->text()));
        }
    }
    return keys;
}

// The clashes of the window now, one line each; empty when there are none.
QString clashes(QWidget* window, const QString& state) {
    QStringList lines;
    const auto keys = accelerators(window);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.value().size() > 1)
            lines << QStringLiteral("%1, %2: %3 shared by %4")
                         .arg(window->objectName(), state, it.key(),
                              it.value().join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

// Shows the window, checks it and hides it again.
QString clashesShown(QWidget* window, const QString& state) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return window->objectName() + QStringLiteral(" not shown");
    const QString found = clashes(window, state);
    window->hide();
    return found;
}

} // namespace

class AcceleratorsTest : public QObject {
    Q_OBJECT
    ExamFixture fx;

private Q_SLOTS:
    void init() { QVERIFY2(fx.setUp(), qPrintable(fx.error())); }
    void cleanup() { fx.tearDown(); }

    void examWindow() {
        TTestForm& f = *TestForm;
        QStringList found;
        f.setWindowState(Qt::WindowNoState);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        found << clashes(&f, QStringLiteral("welcome panel"));

        const QStringList four = {QStringLiteral("One"), QStringLiteral("Two"),
                                  QStringLiteral("Three"), QStringLiteral("Four")};
        testsupport::startExamWith(
            {item(QStringLiteral("Single"), four, QStringLiteral("a"), false,
                  QStringLiteral("exhibit.bmp")),
             item(QStringLiteral("Multiple"), four, QStringLiteral("ab"), true)});
        found << clashes(&f, QStringLiteral("testing, single response"));
        QTest::mouseClick(f.NextButton, Qt::LeftButton);
        found << clashes(&f, QStringLiteral("testing, multiple response"));
        QTest::mouseClick(f.LearnButton, Qt::LeftButton);
        found << clashes(&f, QStringLiteral("testing, Learn Now"));

        f.ExamMode = palvexa::ReviewMode;
        f.ReviewControls();
        f.dtCurrentSet.first();
        found << clashes(&f, QStringLiteral("review"));

        // The note window over an item.
        found << clashesShown(NoteForm, QStringLiteral("over an item"));

        f.CloseCurrentExam();
        found << clashes(&f, QStringLiteral("welcome panel after an exam"));
        found.removeAll(QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A whole exam by keys alone through the assembled window: Alt+letters, Enter, Space and
    // Escape, as a candidate without a mouse takes it.
    void wholeExamByKeys() {
        TTestForm& f = *TestForm;
        f.setWindowState(Qt::WindowNoState);
        f.resize(900, 700);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const palvexa::AnswerSheet& sheet = palvexa::answerSheet();
        ScriptedDialogs script;

        // Alt+A: Practice Exam A; the name typed over the selected proposal, Enter.
        script.expectModal(QStringLiteral("TNameForm"), [](QDialog*) {
            QTest::keyClicks(NameForm->NameEdit, QStringLiteral("Ann"));
            QTest::keyClick(NameForm->NameEdit, Qt::Key_Return);
        });
        QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(f.ExamMode, std::int32_t(palvexa::TestingMode));
        QCOMPARE(f.CandidateName, QStringLiteral("Ann"));
        // The progress window shown during the build may take the activation last.
        const auto backInTheExamWindow = [&f] {
            f.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &f);
        };
        backInTheExamWindow();

        // Alt+B answers b, Alt+M marks the item (the disabled Exams menu must not take it).
        QTest::keyClick(&f, Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(sheet[0].choice[1]);
        QTest::keyClick(&f, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(sheet[0].mark);
        QVERIFY(f.MarkBox->isChecked());

        // Alt+> to item 2; Space on its focused choice a.
        QTest::keyClick(&f, Qt::Key_Greater, Qt::AltModifier);
        QTRY_COMPARE(f.dtCurrentSet.recNo(), 2);
        f.RadioButton1->setFocus();
        QTest::keyClick(f.RadioButton1, Qt::Key_Space);
        QVERIFY(sheet[1].choice[0]);

        // Alt+N: the note window; Escape keeps the typing, its close box ends it.
        script.expectModal(QStringLiteral("TNoteForm"), [](QDialog* d) {
            NoteForm->DBMemo1->setFocus();
            QTest::keyClicks(NoteForm->DBMemo1, QStringLiteral("kept"));
            QTest::keyClick(NoteForm->DBMemo1, Qt::Key_Escape);
            QVERIFY(d->isVisible());
            QCOMPARE(NoteForm->DBMemo1->toPlainText(), QStringLiteral("kept"));
            d->close();
        });
        QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(script.done());
        backInTheExamWindow();

        // Alt+R: the items review; Alt+G there goes to the selected item 1.
        script.expectModal(QStringLiteral("TReviewForm"), [](QDialog* d) {
            d->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), d);
            ReviewForm->ListView1->setCurrentRow(0);
            QTest::keyClick(d, Qt::Key_G, Qt::AltModifier);
            QTRY_VERIFY(!d->isVisible());
        });
        QTest::keyClick(&f, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(f.dtCurrentSet.recNo(), 1);
        QVERIFY(script.done());
        backInTheExamWindow();

        // Grade Now (no accelerator once an exam runs) by Space; Enter in the score window
        // views the answers.
        script
            .expectQuestion(app::MsgKind::Confirm,
                            QStringLiteral("This will end your practice exam.\rAre you sure "
                                           "to end this exam?"),
                            QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel)
            .expectModal(QStringLiteral("TScoreForm"), [](QDialog* d) {
                QTest::keyClick(d, Qt::Key_Return);
                QVERIFY(!d->isVisible());
            });
        f.GradeButton->setFocus();
        QTest::keyClick(f.GradeButton, Qt::Key_Space);
        QTRY_COMPARE(f.ExamMode, std::int32_t(palvexa::ReviewMode));
        backInTheExamWindow();

        // Alt+X ends the exam.
        script.expectQuestion(app::MsgKind::Confirm,
                              QStringLiteral("Are you sure you wish to end this exam?"),
                              QMessageBox::Yes, QMessageBox::Yes | QMessageBox::No);
        QTest::keyClick(&f, Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(f.ExamMode, std::int32_t(palvexa::IdleMode));
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    void dialogs() {
        QStringList found;
        found << clashesShown(MainForm, QStringLiteral("start"));
        found << clashesShown(AboutForm, QStringLiteral("shown"));
        found << clashesShown(Pict1Form, QStringLiteral("shown"));

        for (bool count : {false, true}) {
            NameForm->setCountEnabled(count);
            found << clashesShown(NameForm, count ? QStringLiteral("random exam")
                                                  : QStringLiteral("practice exam"));
        }
        for (int page = 0; page < OptionsForm->PageControl1->count(); ++page) {
            OptionsForm->PageControl1->setCurrentIndex(page);
            found << clashesShown(OptionsForm, QStringLiteral("page %1").arg(page + 1));
        }
        palvexa::AnswerSheet sheet(3);
        for (auto variant : {TReviewForm::Variant::States, TReviewForm::Variant::Results}) {
            ReviewForm->fillList(sheet, variant);
            ReviewForm->BitBtn2->setEnabled(true);
            found << clashesShown(ReviewForm, QStringLiteral("variant %1").arg(int(variant)));
        }
        found << clashesShown(ScoreForm, QStringLiteral("shown"));

        // The Test Sampler, empty and with an item.
        ScriptedDialogs script;
        script.expectWindow(QStringLiteral("TSamplerForm"), [&](QWidget* w) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            found << clashes(w, QStringLiteral("empty set"));
            SamplerForm->AddAct->trigger();
            found << clashes(w, QStringLiteral("adding an item"));
            script.expectQuestion(app::MsgKind::Confirm, QStringLiteral("Are you sure to exit?"),
                                  QMessageBox::Ok);
            SamplerForm->Exit1->trigger();
            if (SamplerForm->isVisible())
                SamplerForm->hide();
        });
        MainForm->show();
        QTest::mouseClick(MainForm->SamplerBtn, Qt::LeftButton);
        script.done();

        found.removeAll(QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(AcceleratorsTest)
#include "accelerators_test.moc"
