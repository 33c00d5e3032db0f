/*
 * Stands in for the program's dialog seam during tests by matching each question, error box, modal
 * dialog and modal window the program raises against a queue of expected steps, taken from the
 * front. The expect methods append steps and return the script so calls chain. The four overrides
 * pop the next step through take, compare its kind and its text or class name, and then answer or
 * run the step's driver. Any mismatch goes to fail, which both keeps the message for report and
 * marks the running test failed. The constructor installs the object over whatever answered before
 * and the destructor puts that back, so scripts nest.
 */
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QTest>

namespace testsupport {

namespace {

// Gives the caption of a message kind, so failure messages read like the box the candidate would
// see.
QString describe(app::MsgKind kind) {
    return app::captionFor(kind);
}

} // namespace

namespace {

// The script in charge; a nested one answers until it ends, then the outer one again.
ScriptedDialogs* installed = nullptr;

} // namespace

// The previous script is captured before the file-level pointer is overwritten, which is what lets
// the destructor unwind nested scripts.
ScriptedDialogs::ScriptedDialogs() : previous_(installed) {
    installed = this;
    app::setDialogs(this);
}

// Restores both the file-level pointer and the program's seam to whatever was current when this
// script was built.
ScriptedDialogs::~ScriptedDialogs() {
    installed = previous_;
    app::setDialogs(previous_);
}

// An empty `offered` skips the button check in ask, because that check only runs when `offered` is
// non-empty.
ScriptedDialogs& ScriptedDialogs::expectQuestion(app::MsgKind kind, const QString& text,
                                                 QMessageBox::StandardButton answer,
                                                 QMessageBox::StandardButtons offered) {
    Step s;
    s.kind = Kind::Question;
    s.msgKind = kind;
    s.text = text;
    s.answer = answer;
    s.offered = offered;
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectError(const QString& text) {
    Step s;
    s.kind = Kind::Error;
    s.text = text;
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectModal(const QString& className, DialogDriver driver) {
    Step s;
    s.kind = Kind::Modal;
    s.text = className;
    s.dialogDriver = std::move(driver);
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectWindow(const QString& className, WindowDriver driver) {
    Step s;
    s.kind = Kind::Window;
    s.text = className;
    s.windowDriver = std::move(driver);
    steps_.push_back(std::move(s));
    return *this;
}

// False while any step is still queued or any failure was recorded, including failures from boxes
// that were never expected.
bool ScriptedDialogs::done() const {
    return steps_.empty() && failures_.isEmpty();
}

// Recorded failures come first, then one "never shown" line per leftover step in queue order.
QString ScriptedDialogs::report() const {
    QStringList lines = failures_;
    for (const Step& s : steps_)
        lines << QStringLiteral("never shown: ") + s.text;
    return lines.join(QLatin1Char('\n'));
}

void ScriptedDialogs::fail(const QString& message) {
    failures_ << message;
    // Marks the running test failed even when the call is deep inside the program.
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

// Steps are never skipped to find one of the right kind. On a mismatch the front step stays
// queued, so later calls still meet it and report lists it as never shown.
bool ScriptedDialogs::take(Kind kind, const QString& what, Step& step) {
    if (steps_.empty()) {
        fail(QStringLiteral("unexpected ") + what);
        return false;
    }
    if (steps_.front().kind != kind) {
        fail(QStringLiteral("unexpected ") + what + QStringLiteral(" (expected: ") +
             steps_.front().text + QLatin1Char(')'));
        return false;
    }
    step = std::move(steps_.front());
    steps_.pop_front();
    return true;
}

QMessageBox::StandardButton ScriptedDialogs::ask(app::MsgKind kind, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton) {
    // The description of the shown box is built first so that every failure below can name what
    // actually appeared.
    const QString what = describe(kind) + QStringLiteral(" box \"") + text + QLatin1Char('"');
    Step s;
    if (!take(Kind::Question, what, s))
        return QMessageBox::NoButton;
    // On any mismatch NoButton is returned, so the program takes the box as closed and does not
    // act on it.
    if (s.msgKind != kind || s.text != text) {
        fail(QStringLiteral("expected %1 box \"%2\", got %3")
                 .arg(describe(s.msgKind), s.text, what));
        return QMessageBox::NoButton;
    }
    // For example, with Ok|Cancel expected and a box offering Yes|No, this fails even if the
    // answer would fit.
    if (s.offered && buttons != s.offered) {
        fail(QStringLiteral("other buttons than expected on ") + what);
        return QMessageBox::NoButton;
    }
    // A NoButton answer stands for the close box and is allowed whatever the box offers.
    if (s.answer != QMessageBox::NoButton && !(buttons & s.answer)) {
        fail(QStringLiteral("the answer is not among the buttons of ") + what);
        return QMessageBox::NoButton;
    }
    return s.answer;
}

void ScriptedDialogs::showError(const QString& text) {
    // Recorded before matching, so errorsShown also holds error boxes that were unexpected or had
    // the wrong text.
    errors_ << text;
    const QString what = QStringLiteral("error box \"") + text + QLatin1Char('"');
    Step s;
    if (!take(Kind::Error, what, s))
        return;
    if (s.text != text)
        fail(QStringLiteral("expected error box \"%1\", got %2").arg(s.text, what));
}

int ScriptedDialogs::execModal(QDialog* dialog) {
    // The class name comes from the meta-object, so it is the most-derived class that declares
    // Q_OBJECT.
    const QString cls = QString::fromLatin1(dialog->metaObject()->className());
    Step s;
    if (!take(Kind::Modal, QStringLiteral("modal dialog ") + cls, s))
        return QDialog::Rejected;
    if (s.text != cls) {
        fail(QStringLiteral("expected modal dialog %1, got %2").arg(s.text, cls));
        return QDialog::Rejected;
    }
    // As exec() does: a fresh result, the dialog shown application-modal.
    dialog->setResult(0);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    // The driver runs synchronously with no event loop of its own, so only what it does to the
    // dialog ends it.
    if (s.dialogDriver)
        s.dialogDriver(dialog);
    // When the dialog is left open it is rejected, so the caller gets Rejected rather than a stale
    // result.
    if (dialog->isVisible()) {
        fail(QStringLiteral("the driver left %1 open").arg(cls));
        dialog->reject();
    }
    dialog->setWindowModality(Qt::NonModal);
    // If the driver ended the dialog without setting a result, this returns the 0 set above, which
    // equals Rejected.
    return dialog->result();
}

// Works like execModal but has no result to return, and it hides a window that the driver left
// visible.
void ScriptedDialogs::showModal(QWidget* window) {
    const QString cls = QString::fromLatin1(window->metaObject()->className());
    Step s;
    if (!take(Kind::Window, QStringLiteral("modal window ") + cls, s))
        return;
    if (s.text != cls) {
        fail(QStringLiteral("expected modal window %1, got %2").arg(s.text, cls));
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    if (s.windowDriver)
        s.windowDriver(window);
    if (window->isVisible()) {
        fail(QStringLiteral("the driver left %1 open").arg(cls));
        window->hide();
    }
    window->setWindowModality(Qt::NonModal);
}

} // namespace testsupport
