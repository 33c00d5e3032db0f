// The whole shell: start-up, the start window's buttons and the windows they open.

#include "app/about_form.h"
#include "app/main_form.h"
#include "app/startup.h"
#include "authoring/sampler_form.h"
#include "palvexa_version.h"
#include "settings/run_button.h"
#include "settings/settings_store.h"
#include "support/scripted_dialogs.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/shape_button.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using testsupport::ScriptedDialogs;

class TestShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startWindowLooks();
    void startTestingAndBack_data();
    void startTestingAndBack();
    void samplerAndBack();
    void aboutFromHelpMenu();
    void exitEndsProgram();
    void startsInProgramFolder();
    void startWindowUpFirst();
    void startupButtons_data();
    void startupButtons();

private:
    void showStartWindow();
    // forms_ holds whatever createForms returns. Resetting it drops the current forms, so a test
    // can build a fresh set under different conditions.
    std::unique_ptr<app::Forms> forms_;
};

void TestShell::initTestCase() {
    // Test mode redirects QStandardPaths locations to test-only folders, so removing and writing
    // the settings file leaves the user's own settings alone.
    QStandardPaths::setTestModeEnabled(true);
}

void TestShell::init() {
    // The settings file is removed before each test and again in cleanup, so options written by
    // one test never reach the forms of the next.
    QFile::remove(settings::SettingsStore::defaultFilePath());
    forms_ = app::createForms();
}

void TestShell::cleanup() {
    forms_.reset();
    QFile::remove(settings::SettingsStore::defaultFilePath());
}

void TestShell::showStartWindow() {
    MainForm->show();
    MainForm->activateWindow();
    // Waiting until the window is active ensures Alt+T and the mouse clicks reach the start window
    // rather than being dropped.
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
}

void TestShell::startWindowLooks() {
    QCOMPARE(MainForm->windowTitle(), QStringLiteral("Palvexa"));
    QCOMPARE(MainForm->width(), 232);
    // Equal minimum and maximum sizes mean the start window cannot be resized.
    QCOMPARE(MainForm->minimumSize(), MainForm->maximumSize());
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"StartTestBtn", "Start &Testing"},
                   {"SamplerBtn", "Test &Sampler"},
                   {"fcShapeBtn3", "E&xit"}};
    // lastTop starts at -1 so a button at the very top passes. Each later button must start below
    // the previous one's bottom row.
    int lastTop = -1;
    for (const auto& b : buttons) {
        auto* button = MainForm->findChild<widgets::ShapeButton*>(QLatin1String(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString::fromLatin1(b.text));
        QCOMPARE(button->size(), QSize(138, 34));
        // Stacked top to bottom, all inside the window.
        const QRect r(button->mapTo(MainForm, QPoint()), button->size());
        QVERIFY(r.top() > lastTop);
        QVERIFY(MainForm->rect().contains(r));
        lastTop = r.bottom();
    }
    QCOMPARE(TestForm->windowTitle(), QStringLiteral("Palvexa"));
    QCOMPARE(TestForm->ExamMode, int(palvexa::IdleMode));
    QCOMPARE(TestForm->minimumSize(), QSize(732, 502));
    QCOMPARE(AboutForm->windowTitle(), QStringLiteral("About Orvenda"));
}

void TestShell::startTestingAndBack_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<bool>("byCloseBox");
    QTest::addRow("button, File Exit") << false << false;
    QTest::addRow("button, close box") << false << true;
    QTest::addRow("Alt+T, File Exit") << true << false;
}

void TestShell::startTestingAndBack() {
    QFETCH(bool, byKeyboard);
    QFETCH(bool, byCloseBox);
    showStartWindow();
    bool seen = false;
    ScriptedDialogs script;
    // The callback runs while the click is still being handled, so the checks see the exam window
    // open and the start window hidden. Closing the exam window lets the click return.
    script.expectWindow(QStringLiteral("TTestForm"), [&](QWidget* w) {
        seen = true;
        QCOMPARE(w, static_cast<QWidget*>(TestForm));
        QVERIFY(TestForm->isVisible());
        QVERIFY(TestForm->isMaximized());
        QVERIFY(!MainForm->isVisible());
        QVERIFY(TestForm->Panel4->isVisibleTo(TestForm));
        QVERIFY(!TestForm->ScrollBox1->isVisibleTo(TestForm));
        QVERIFY(!TestForm->Panel2->isVisibleTo(TestForm));
        // No exam yet: the Exams menu offers them (an exam disables it).
        QVERIFY(TestForm->N21->menuAction()->isEnabled());
        // Both the close box and File Exit must leave the same state: exam window hidden, start
        // window shown again.
        if (byCloseBox)
            TestForm->close();
        else
            TestForm->Exit1->trigger();
    });
    if (byKeyboard)
        QTest::keyClick(MainForm, Qt::Key_T, Qt::AltModifier);
    else
        QTest::mouseClick(MainForm->StartTestBtn, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY2(script.done(), qPrintable(script.report()));
    QVERIFY(!TestForm->isVisible());
    QVERIFY(MainForm->isVisible());
    // Hidden, not destroyed: the same window opens again.
    QPointer<TTestForm> same(TestForm);
    script.expectWindow(QStringLiteral("TTestForm"), [](QWidget* w) { w->close(); });
    QTest::mouseClick(MainForm->StartTestBtn, Qt::LeftButton);
    QVERIFY2(script.done(), qPrintable(script.report()));
    QVERIFY(same);
    QVERIFY(MainForm->isVisible());
}

void TestShell::samplerAndBack() {
    showStartWindow();
    ScriptedDialogs script;
    script.expectWindow(QStringLiteral("TSamplerForm"), [](QWidget* w) {
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda Test Sampler"));
        w->close();
    });
    // Closing the sampler asks this confirmation after the window callback has run. Answering Ok
    // lets the sampler close and the start window return.
    script.expectQuestion(app::MsgKind::Confirm, QStringLiteral("Are you sure to exit?"),
                          QMessageBox::Ok);
    QTest::mouseClick(MainForm->SamplerBtn, Qt::LeftButton);
    QVERIFY2(script.done(), qPrintable(script.report()));
    QVERIFY(MainForm->isVisible());
    QVERIFY(!SamplerForm->isVisible());
}

void TestShell::aboutFromHelpMenu() {
    showStartWindow();
    int result = -1;
    ScriptedDialogs script;
    // The About box is opened from the exam window's Help menu. The expectModal callback below
    // runs inside About1->trigger(), before the exam window is closed.
    script.expectWindow(QStringLiteral("TTestForm"), [&](QWidget*) {
        TestForm->About1->trigger();
        QVERIFY(TestForm->isVisible()); // the About box comes and goes over the exam window
        TestForm->close();
    });
    script.expectModal(QStringLiteral("TAboutForm"), [&](QDialog* d) {
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("bkOK"));
        QVERIFY(ok);
        QVERIFY(d->isVisible());
        // Our own notice lines carry the version the build was made with.
        QCOMPARE(AboutForm->Label1->text(),
                 QStringLiteral("Palvexa " PALVEXA_VERSION " \u2014 practice exams for 70-073"));
        QTest::mouseClick(ok, Qt::LeftButton);
        result = d->result();
    });
    QTest::mouseClick(MainForm->StartTestBtn, Qt::LeftButton);
    QVERIFY2(script.done(), qPrintable(script.report()));
    // The dialog's result was read inside the callback just after OK was clicked, and OK accepts
    // the dialog.
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!AboutForm->isVisible());
}

void TestShell::exitEndsProgram() {
    showStartWindow();
    QSignalSpy closed(MainForm, &TMainForm::closed);
    ScriptedDialogs script; // asks nothing
    QTest::mouseClick(MainForm->fcShapeBtn3, Qt::LeftButton);
    // Exit must emit closed exactly once and show no question first. The empty script fails if
    // anything is asked.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!MainForm->isVisible());
    QVERIFY2(script.done(), qPrintable(script.report()));
}

void TestShell::startsInProgramFolder() {
    // Started from elsewhere, the program still works in its own folder, where the tables are.
    forms_.reset();
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    forms_ = app::createForms();
    const QDir programDir(QCoreApplication::applicationDirPath());
    QCOMPARE(QDir::current().canonicalPath(), programDir.canonicalPath());
    // A table named without a folder is the one beside the program.
    const QString examSet = programDir.filePath(QStringLiteral("ces.DAT"));
    QFile::remove(examSet);
    // Opening the table by a bare name creates ces.DAT in the current folder. The file appearing
    // beside the program, and not in `elsewhere`, shows createForms changed folder.
    TestForm->dtCurrentSet.open();
    TestForm->dtCurrentSet.close();
    QVERIFY(QFile::exists(examSet));
    QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath(QStringLiteral("ces.DAT"))));
    QFile::remove(examSet);
}

void TestShell::startWindowUpFirst() {
    // The program shows the start window before the other windows are created; they all exist
    // by the time the event loop runs.
    forms_.reset();
    bool ran = false;
    // createForms takes a callable and runs it after MainForm exists but before TestForm and
    // Pict1Form do. By the time createForms returns, every form exists and the exam window is
    // still hidden.
    forms_ = app::createForms([&] {
        ran = true;
        QVERIFY(MainForm && !TestForm && !Pict1Form);
        app::showPainted(MainForm);
        QVERIFY(MainForm->isVisible());
        QVERIFY(MainForm->windowHandle()->isExposed());
    });
    QVERIFY(ran);
    QVERIFY(TestForm && ScoreForm && SamplerForm && Pict1Form);
    QVERIFY(!TestForm->isVisible());
}

void TestShell::startupButtons_data() {
    QTest::addColumn<bool>("showLearn");
    QTest::addColumn<int>("calc"); // 0 missing, 1 a program, 2 a file that is no program
    QTest::addColumn<bool>("showCalc");
    QTest::addColumn<bool>("calcVisible");
    QTest::addColumn<bool>("showCalcAfter");
    // showCalcAfter is true only when the switch is on and the path is an executable file.
    // calcVisible follows it in every row.
    QTest::addRow("calculator there, shown") << true << 1 << true << true << true;
    QTest::addRow("calculator there, switched off") << false << 1 << false << false << false;
    QTest::addRow("calculator gone") << false << 0 << true << false << false;
    QTest::addRow("not a program") << false << 2 << true << false << false;
}

void TestShell::startupButtons() {
    QFETCH(bool, showLearn);
    QFETCH(int, calc);
    QFETCH(bool, showCalc);
    QFETCH(bool, calcVisible);
    QFETCH(bool, showCalcAfter);
    forms_.reset();
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("calc"));
    // A path ending in .txt and without an execute bit is a file but not a program.
    if (calc == 2)
        path += QStringLiteral(".txt");
    if (calc != 0) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (calc == 1)
            QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser));
    }
    {
        settings::SettingsStore store;
        store.writeBool(QStringLiteral("ShowLearnBtn"), showLearn);
        store.writeBool(QStringLiteral("ShowCalcBtn"), showCalc);
        store.writeString(QStringLiteral("CalcPath"), path);
        // sync writes the settings out before createForms reads them. The store is closed at the
        // end of the block.
        store.sync();
    }
    ScriptedDialogs script; // start-up asks nothing, whatever the path
    forms_ = app::createForms();
    QVERIFY2(script.done(), qPrintable(script.report()));
    QCOMPARE(!TestForm->LearnButton->isHidden(), showLearn);
    QCOMPARE(!TestForm->CalcButton->isHidden(), calcVisible);
    // When the path is not a usable program, the in-memory option is switched off at start-up.
    QCOMPARE(TestForm->Options.ShowCalcBtn, showCalcAfter);
    if (calc == 1)
        QCOMPARE(TestForm->CalcButton->CommandLine(), path);
    // Only the program's copy forgets the switch; the stored setting stays.
    settings::SettingsStore store;
    // The default given is the opposite of the value written, so the compare fails if start-up
    // deleted the stored key.
    QCOMPARE(store.readBool(QStringLiteral("ShowCalcBtn"), !showCalc), showCalc);
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
