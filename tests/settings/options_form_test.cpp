/*
 * Drives the options dialog through settings::editOptions against an ExamWindow harness and checks
 * what reaches the window, the Options value and the INI store. Each OptionsFormTest case gets a
 * fresh window, form and INI file from init. ScriptedDialogs answers each modal dialog in the
 * order it opens, including dialogs opened from inside another dialog's handler.
 * ExamWindowOptionsTest uses the default store path to check the calculator check that TTestForm
 * makes at creation, and File > Options reached through the global OptionsForm. main runs both
 * test objects under one QApplication.
 */
#include "platform/process.h"
#include "settings/options.h"
#include "settings/options_form.h"
#include "settings/run_button.h"
#include "settings/settings_store.h"
#include "support/scripted_dialogs.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using testsupport::ScriptedDialogs;

namespace {

// The exact sequence of store writes that OK must produce. okWritesTheTwentyValuesInOrder compares
// the whole list, so a write that is reordered, added or missing fails that test.
const QStringList kWriteOrder = {
    "QFontName",     "QFontColor",   "QFontSize",    "DefaultTime", "QFontBold",
    "QFontItalic",   "AFontName",    "AFontColor",   "AFontSize",   "AFontBold",
    "AFontItalic",   "EXPFontName",  "EXPFontColor", "EXPFontSize", "EXPFontBold",
    "EXPFontItalic", "ShowLearnBtn", "TimerOn",      "ShowCalcBtn", "CalcPath",
};

// Creates a small script with the owner's execute bit set, to stand as a calculator program.
// Returns an empty string if the file cannot be opened.
QString makeProgram(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/false\n");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The exam window as the dialog sees it: three font carriers, its settings, the two buttons
// and the timer restart; the store is an INI file of its own whose writes are recorded.
struct ExamWindow {
    // The observer records every write's name in order and keeps the last value per name. The
    // tests read both without reopening the file.
    explicit ExamWindow(const QString& iniPath) : store(iniPath) {
        store.setWriteObserver([this](const QString& name, const QString& value) {
            writes << name;
            written.insert(name, value);
        });
        // The three labels hold the question, answer and explanation fonts that the dialog edits.
        // All of them start from the design font.
        for (QLabel* label : {&question, &answers, &explanation}) {
            label->setParent(&window);
            label->setFont(settings::designFont());
        }
        // The explanation label gets a colour made from a decimal value.
        // okWritesTheTwentyValuesInOrder expects EXPFontColor to be written back as that same
        // decimal text.
        settings::setWidgetFont(&explanation, settings::designFont(),
                                settings::colorFromWindows(8388608));
        learn.setParent(&window);
        calc.setParent(&window);
        // The window is shown before learn is hidden, so isVisible reports learn as hidden and
        // calc as visible.
        window.show();
        learn.hide();
    }
    // Bundles the labels, options, both buttons and a timer-restart callback for editOptions. The
    // callback only counts how often the dialog restarts the timer.
    settings::ExamWindowLink link() {
        return {
            &question, &answers, &explanation, &options, &learn, &calc, [this] { ++timerStarts; }};
    }
    // The tests expect true when the dialog closes with OK and false when it is closed any other
    // way.
    bool edit(TOptionsForm& form) { return settings::editOptions(form, link(), store); }

    QWidget window;
    QLabel question, answers, explanation;
    QPushButton learn;
    TddgRunButton calc;
    settings::Options options;
    int timerStarts = 0;
    settings::SettingsStore store;
    // Keeps every write in order, repeats included. written keeps only the last value for each
    // name.
    QStringList writes;
    QHash<QString, QString> written;
};

// BitBtn1 is the OK button. Some tests call this from inside a scripted handler.
void clickOk(QDialog* d) {
    QTest::mouseClick(static_cast<TOptionsForm*>(d)->BitBtn1, Qt::LeftButton);
}

} // namespace

class OptionsFormTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Counts the cases run so far, so that each case gets its own INI file.
    int files_ = 0;
    QString calc_;
    std::unique_ptr<ExamWindow> exam_;
    std::unique_ptr<TOptionsForm> form_;

private Q_SLOTS:
    // Test mode redirects the standard locations to test folders. The calculator script is made
    // once and shared by every case.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        calc_ = makeProgram(dir_, QStringLiteral("calc.exe"));
    }
    // The stored path and the button's command line both point at a real program, so each case
    // starts with a working calculator.
    void init() {
        exam_ =
            std::make_unique<ExamWindow>(dir_.filePath(QStringLiteral("o%1.ini").arg(++files_)));
        exam_->options.CalcPath = calc_;
        exam_->calc.setCommandLine(calc_);
        form_ = std::make_unique<TOptionsForm>();
    }
    void cleanup() {
        form_.reset();
        exam_.reset();
    }

    void dialogShowsTheLiveValues() {
        exam_->options.ShowLearnBtn = true;
        exam_->options.TimerOn = false;
        exam_->options.DefaultTime = 45;
        // The third tab is selected beforehand to show that the dialog reopens on the first tab.
        form_->PageControl1->setCurrentWidget(form_->TabSheet3);
        ScriptedDialogs script;
        script.expectModal("TOptionsForm", [&](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            QCOMPARE(f->windowTitle(), QStringLiteral("Options"));
            QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet1);
            QCOMPARE(f->ListBox1->currentRow(), 0);
            QCOMPARE(f->Panel1->text(), QStringLiteral("Question"));
            // Index 0 is the "on" or "shown" choice and index 1 the "off" choice: a shown learn
            // button gives 0, and a stopped timer gives 1.
            QCOMPARE(f->LearnBtnGroup->ItemIndex(), 0);
            QCOMPARE(f->TimerGroup->ItemIndex(), 1);
            QCOMPARE(f->CalcBtnGroup->ItemIndex(), 0);
            QCOMPARE(f->SpinEdit1->value(), 45);
            QCOMPARE(f->Edit1->text(), calc_);
            QVERIFY(f->ShowLearnBtn && !f->TimerOn && f->ShowCalcBtn);
            // Fixed size.
            QCOMPARE(f->minimumSize(), f->maximumSize());
            f->close();
        });
        // Closing the window without OK makes edit return false.
        QVERIFY(!exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    void okWritesTheTwentyValuesInOrder() {
        ScriptedDialogs script;
        script.expectModal("TOptionsForm", clickOk);
        QVERIFY(exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(exam_->writes, kWriteOrder);
        QCOMPARE(exam_->written.value("QFontName"), settings::kDesignFontFace);
        QCOMPARE(exam_->written.value("EXPFontColor"), QStringLiteral("8388608"));
        QCOMPARE(exam_->written.value("CalcPath"), calc_);
        // And they are in the file: a fresh read gives the state back.
        settings::SettingsStore reread(exam_->store.location());
        // Reading the file with a new store must give back the Options value the dialog applied.
        QCOMPARE(settings::loadOptions(reread, QString()), exam_->options);
        // OK with nothing changed does not restart the timer.
        QCOMPARE(exam_->timerStarts, 0);
    }

    void closeButtonWritesNothingAndDiscards() {
        ScriptedDialogs script;
        script.expectModal("TOptionsForm", [](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            f->LearnBtnGroup->item(0)->click();
            f->TimerGroup->item(1)->click();
            f->CalcBtnGroup->item(1)->click();
            f->SpinEdit1->setValue(30);
            f->Edit1->setText(QStringLiteral("/elsewhere"));
            f->close();
        });
        const settings::Options before = exam_->options;
        QVERIFY(!exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QVERIFY(exam_->writes.isEmpty());
        // Nothing was written, so the INI file was never created.
        QVERIFY(QFile::exists(exam_->store.location()) == false);
        QCOMPARE(exam_->options, before);
        // The buttons keep the states the constructor gave them.
        QVERIFY(!exam_->learn.isVisible());
        QVERIFY(exam_->calc.isVisible());
        QCOMPARE(exam_->timerStarts, 0);

        // The next opening starts again from the live values.
        script.expectModal("TOptionsForm", [](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            QCOMPARE(f->LearnBtnGroup->ItemIndex(), 1);
            QCOMPARE(f->TimerGroup->ItemIndex(), 0);
            QCOMPARE(f->CalcBtnGroup->ItemIndex(), 0);
            // 90 is the time in a default Options value, unchanged because the earlier edits were
            // discarded.
            QCOMPARE(f->SpinEdit1->value(), 90);
            f->close();
        });
        QVERIFY(!exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    // Keyed: what is typed into the time field reads as a number in 1..9000, whether OK is
    // pressed with Return in the field or clicked after the field was left; text that is no
    // number reads as the minimum. The field shows the value taken.
    void typedTime_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<int>("minutes");
        QTest::addRow("letters, Return") << "abc" << true << 1;
        QTest::addRow("letters, OK clicked") << "abc" << false << 1;
        QTest::addRow("nothing, Return") << "" << true << 1;
        QTest::addRow("blanks, OK clicked") << "  " << false << 1;
        QTest::addRow("minus sign, Return") << "-" << true << 1;
        QTest::addRow("zero, OK clicked") << "0" << false << 1;
        // Trace: "45min" reads as 45, "90000" is cut to the maximum of 9000, and "abc", blanks,
        // "-" or "0" read as the minimum of 1.
        QTest::addRow("letters after a number, Return") << "45min" << true << 45;
        QTest::addRow("past the maximum, Return") << "90000" << true << 9000;
        QTest::addRow("past the maximum, OK clicked") << "90000" << false << 9000;
    }
    void typedTime() {
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);
        QFETCH(int, minutes);
        ScriptedDialogs script;
        QString shown;
        script.expectModal("TOptionsForm", [&](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            f->PageControl1->setCurrentWidget(f->TabSheet3);
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            f->SpinEdit1->setFocus();
            f->SpinEdit1->selectAll();
            // Select-all followed by Backspace clears the field before the text is typed.
            QTest::keyClick(f->SpinEdit1, Qt::Key_Backspace);
            QTest::keyClicks(f->SpinEdit1, typed);
            if (byReturn) {
                QTest::keyClick(f->SpinEdit1, Qt::Key_Return);
                // Return both commits the value and closes the dialog with OK, so the text is read
                // afterwards.
                shown = f->SpinEdit1->text();
            } else {
                f->Edit1->setFocus(); // the field is left
                shown = f->SpinEdit1->text();
                clickOk(d);
            }
        });
        QVERIFY(exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(shown, QString::number(minutes));
        QCOMPARE(exam_->options.DefaultTime, minutes);
        // The value shown, the applied option and the stored text must all agree.
        QCOMPARE(exam_->written.value("DefaultTime"), QString::number(minutes));
    }

    // Each switch changed on the dialog reaches the exam window on OK, and only then.
    void okAppliesChangedValues() {
        ScriptedDialogs script;
        script.expectModal("TOptionsForm", [](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            f->LearnBtnGroup->item(0)->click();
            f->TimerGroup->item(1)->click();
            f->CalcBtnGroup->item(1)->click();
            f->SpinEdit1->setValue(9000);
            clickOk(d);
        });
        QVERIFY(exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QVERIFY(exam_->learn.isVisible());
        QVERIFY(!exam_->calc.isVisible());
        // Switching the timer and pressing OK calls the restart callback exactly once.
        QCOMPARE(exam_->timerStarts, 1);
        QVERIFY(exam_->options.ShowLearnBtn);
        QVERIFY(!exam_->options.TimerOn);
        QVERIFY(!exam_->options.ShowCalcBtn);
        QCOMPARE(exam_->options.DefaultTime, 9000);
        QCOMPARE(exam_->written.value("ShowLearnBtn"), QStringLiteral("1"));
        QCOMPARE(exam_->written.value("TimerOn"), QStringLiteral("0"));
        QCOMPARE(exam_->written.value("ShowCalcBtn"), QStringLiteral("0"));
        QCOMPARE(exam_->written.value("DefaultTime"), QStringLiteral("9000"));
    }

    // A new path is kept and written even when the button refuses it; the button keeps its
    // program, and the dialog still closes with OK.
    void calculatorPathOnOk_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("another program") << "other.exe" << true;
        QTest::newRow("missing") << "gone.exe" << false;
        // The same file in other letters is a change; here it names no file.
        QTest::newRow("other letter case") << "CALC.EXE" << false;
    }
    void calculatorPathOnOk() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // Accepted rows get a real program. Other rows name a path where no file was made.
        const QString path = accepted ? makeProgram(dir_, name) : dir_.filePath(name);
        ScriptedDialogs script;
        script.expectModal("TOptionsForm", [&](QDialog* d) {
            static_cast<TOptionsForm*>(d)->Edit1->setText(path);
            clickOk(d);
        });
        // The error box is expected after the options dialog, in the order the script checks.
        if (!accepted)
            script.expectError(QStringLiteral("The file: ") + path +
                               QStringLiteral(" cannot be found."));
        QVERIFY(exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(exam_->options.CalcPath, path);
        QCOMPARE(exam_->written.value("CalcPath"), path);
        // On refusal the button keeps the program from init, while Options and the store take the
        // new path.
        QCOMPARE(exam_->calc.CommandLine(), accepted ? path : calc_);
    }

    void fontChangeShowsAtOnceAndIsStoredOnlyByOk() {
        ScriptedDialogs script;
        // Bold, underline and size all differ from the design font, so each one can be seen to
        // carry over.
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(14);
        chosen.setBold(true);
        chosen.setUnderline(true);
        script.expectModal("TOptionsForm", [&](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            f->ListBox1->setCurrentRow(1);
            QCOMPARE(f->Panel1->text(), QStringLiteral("Answers"));
            QTest::mouseClick(f->BitBtn3, Qt::LeftButton);
            // In effect before the dialog closes, and the example follows.
            QCOMPARE(exam_->answers.font().pointSize(), 14);
            QCOMPARE(f->Panel1->font().family(), chosen.family());
            QCOMPARE(settings::widgetFontColor(f->Panel1), QColor(Qt::red));
            f->close();
        });
        // The font dialog opens from inside the options dialog's handler, so its handler is listed
        // second.
        script.expectModal("QFontDialog", [&](QDialog* d) {
            auto* fd = static_cast<QFontDialog*>(d);
            // Opens on the example's font (the face as the font database resolves it).
            QCOMPARE(fd->currentFont().pointSize(), 10);
            QVERIFY(!fd->currentFont().bold());
            fd->setCurrentFont(chosen);
            auto* color = fd->findChild<QComboBox*>(QStringLiteral("FontColor"));
            QVERIFY(color && color->isVisibleTo(fd));
            // The colour combo is a child of the font dialog found by its object name. Choosing
            // "Red" is what makes the answers label red.
            color->setCurrentIndex(color->findText(QStringLiteral("Red")));
            fd->accept();
        });
        // The dialog is closed without OK, so edit returns false even though the font has already
        // been applied.
        QVERIFY(!exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QVERIFY(exam_->writes.isEmpty());
        // Stays for the run, underline included; the other two fonts are untouched.
        QCOMPARE(exam_->answers.font().family(), chosen.family());
        QVERIFY(exam_->answers.font().bold());
        QVERIFY(exam_->answers.font().underline());
        QCOMPARE(settings::widgetFontColor(&exam_->answers), QColor(Qt::red));
        QCOMPARE(exam_->question.font().pointSize(), 10);
        QCOMPARE(exam_->explanation.font().family(), settings::kDesignFontFace);

        // A cancelled font dialog changes nothing; OK then writes the font as it now is.
        script.expectModal("TOptionsForm", [](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            f->ListBox1->setCurrentRow(1);
            QTest::mouseClick(f->BitBtn3, Qt::LeftButton);
            clickOk(d);
        });
        script.expectModal("QFontDialog", [](QDialog* d) {
            // The font dialog is cancelled after choosing another face, so the answers font from
            // the first round must survive.
            static_cast<QFontDialog*>(d)->setCurrentFont(QFont(QStringLiteral("Courier")));
            d->reject();
        });
        QVERIFY(exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(exam_->written.value("AFontName"), chosen.family());
        QCOMPARE(exam_->written.value("AFontSize"), QStringLiteral("14"));
        QCOMPARE(exam_->written.value("AFontBold"), QStringLiteral("1"));
        // The red chosen earlier is stored as "255".
        QCOMPARE(exam_->written.value("AFontColor"), QStringLiteral("255"));
        // The question font was never edited and is stored at its default size of 10.
        QCOMPARE(exam_->written.value("QFontSize"), QStringLiteral("10"));
    }

    void browseReplacesThePath() {
        ScriptedDialogs script;
        const QString other = makeProgram(dir_, QStringLiteral("browsed"));
        script.expectModal("TOptionsForm", [](QDialog* d) {
            auto* f = static_cast<TOptionsForm*>(d);
            f->PageControl1->setCurrentWidget(f->TabSheet2);
            QTest::mouseClick(f->SpeedButton1, Qt::LeftButton); // accepted
            QTest::mouseClick(f->SpeedButton1, Qt::LeftButton); // cancelled
            clickOk(d);
        });
        // Answers the first Browse by selecting the new program and accepting. The next handler
        // answers the second Browse by cancelling.
        script.expectModal("QFileDialog", [&](QDialog* d) {
            auto* fd = static_cast<QFileDialog*>(d);
            fd->selectFile(other);
            static_cast<QDialog*>(fd)->accept();
        });
        script.expectModal("QFileDialog", [](QDialog* d) { d->reject(); });
        QVERIFY(exam_->edit(*form_));
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(exam_->calc.CommandLine(), other);
        // The path chosen before the cancelled browse is the one applied and written.
        QCOMPARE(exam_->written.value("CalcPath"), other);
    }
};

// The exam window's side: the calculator check at its creation and File > Options.
class ExamWindowOptionsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Starts the default store from nothing, so that only these two keys exist when TTestForm
    // reads it.
    static void storeSettings(const QString& calcPath, bool showCalcBtn) {
        QFile::remove(settings::SettingsStore::defaultFilePath());
        settings::SettingsStore store;
        store.writeString(QStringLiteral("CalcPath"), calcPath);
        store.writeBool(QStringLiteral("ShowCalcBtn"), showCalcBtn);
        store.sync();
    }
    // Reads the raw bytes so a test can show that start-up left the file byte for byte unchanged.
    // A missing file gives an empty array.
    static QByteArray storedText() {
        QFile file(settings::SettingsStore::defaultFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }
    // Removes the shared default store so it does not outlast the run.
    void cleanupTestCase() { QFile::remove(settings::SettingsStore::defaultFilePath()); }

    // Only a calculator that is there and may be started is offered; the store is not touched.
    void startupCheck_data() {
        QTest::addColumn<int>("kind"); // 0 program, 1 file that is no program, 2 nothing
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("program, shown") << 0 << true << true;
        QTest::newRow("program, switched off") << 0 << false << false;
        QTest::newRow("missing") << 2 << true << false;
#ifndef Q_OS_WIN
        // This case relies on a file lacking the execute bit, so it runs only off Windows.
        QTest::newRow("not executable") << 1 << true << false;
#endif
    }
    void startupCheck() {
        QFETCH(int, kind);
        QFETCH(bool, stored);
        QFETCH(bool, shown);
        // kind 2 never creates this file. kind 0 replaces the path with a real program.
        QString path = dir_.filePath(QStringLiteral("startup%1.exe").arg(kind));
        if (kind == 0)
            path = makeProgram(dir_, QStringLiteral("startup.exe"));
        if (kind == 1) {
            // An empty file without the execute bit: it exists but cannot be run.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        storeSettings(path, stored);
        const QByteArray before = storedText();

        ScriptedDialogs script; // nothing is said at start-up
        // The constructor runs the calculator check. No dialog may appear during it, which the
        // empty script confirms.
        TTestForm window;
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(!window.CalcButton->isHidden(), shown);
        // A refused calculator leaves the button with no command line at all.
        QCOMPARE(window.CalcButton->CommandLine(), kind == 0 ? path : QString());
        QCOMPARE(window.Options.ShowCalcBtn, kind == 0 && stored);
        // The check changes the live options only; the store's bytes stay as written.
        QCOMPARE(storedText(), before);
    }

    // A calculator lost at start-up: the dialog offers the button switched off, and OK writes
    // that, with every other value, to the user's store.
    void optionsAfterAMissingCalculator() {
        storeSettings(dir_.filePath(QStringLiteral("lost.exe")), true);
        TTestForm window;
        TOptionsForm form;
        // Preferences1Click uses the global OptionsForm. It is pointed at the local form here and
        // cleared before that form is destroyed.
        OptionsForm = &form;
        ScriptedDialogs script;
        script.expectModal("TOptionsForm", [](QDialog* d) {
            QCOMPARE(static_cast<TOptionsForm*>(d)->CalcBtnGroup->ItemIndex(), 1);
            clickOk(d);
        });
        window.Preferences1Click();
        OptionsForm = nullptr;
        QVERIFY2(script.done(), qPrintable(script.report()));
        settings::SettingsStore reread;
        // After OK, the store read back equals the window's live options, including the
        // switched-off calculator.
        QCOMPARE(settings::loadOptions(reread, window.WindowsDir), window.Options);
        QVERIFY(!window.Options.ShowCalcBtn);
        QVERIFY(storedText().contains("ShowCalcBtn=0"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    OptionsFormTest options;
    ExamWindowOptionsTest window;
    // The two results are combined with a bitwise or, so both objects always run and a failure in
    // either gives a non-zero exit code.
    return QTest::qExec(&options, argc, argv) | QTest::qExec(&window, argc, argv);
}
#include "options_form_test.moc"
