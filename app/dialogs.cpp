/*
 * Implements the dialog seam: dialogs() returns whatever setDialogs installed, or else a
 * RealDialogs kept for the whole run. RealDialogs builds plain-text message boxes over the active
 * modal widget or window, with line breaks normalised and icons named, and tells a pressed button
 * from a dismissal. showModal shows a window application-modally and waits in a local event loop,
 * which HideWatcher ends when the window is hidden or destroyed.
 */
#include "app/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace app {

namespace {

RealDialogs& realDialogs() {
    static RealDialogs real;
    return real;
}

Dialogs* current = nullptr;

// Prefers the active modal widget so a box asked from inside a modal window stacks over it; it may
// return null, which leaves the box without a parent.
QWidget* boxParent() {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Ends a local event loop when its window is hidden (minimising keeps it visible) or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop* loop) : window_(window), loop_(loop) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    ~HideWatcher() override {
        if (window_)
            window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Minimising also sends Hide, but isVisible stays true then, so only a real hide ends the
        // loop. Returning false lets the window handle every event as usual.
        if (watched == window_ && event->type() == QEvent::Hide && !window_->isVisible())
            loop_->quit();
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop* loop_;
};

// Notes that a message box was dismissed by Escape, which clicks its escape button.
class EscapeWatcher : public QObject {
public:
    explicit EscapeWatcher(QMessageBox* box) { box->installEventFilter(this); }
    bool pressed = false;

protected:
    // The filter runs before the box's own key handling, so the flag is already set when Escape
    // clicks the escape button; returning false lets the box act on the key as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            pressed = true;
        return false;
    }
};

} // namespace

Dialogs& dialogs() {
    return current ? *current : realDialogs();
}

void setDialogs(Dialogs* d) {
    current = d;
}

QString captionFor(MsgKind kind) {
    switch (kind) {
    case MsgKind::Confirm:
        return QStringLiteral("Confirm");
    case MsgKind::Warning:
        return QStringLiteral("Warning");
    case MsgKind::Information:
        return QStringLiteral("Information");
    case MsgKind::Error:
        return QStringLiteral("Error");
    }
    return {};
}

// Example: "Disk full" becomes "Disk full."; "Saved." and an empty text come back unchanged.
QString errorText(const QString& text) {
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')))
        return text;
    return text + QLatin1Char('.');
}

QString boxText(const QString& text) {
    QString t = text;
    // "\r\n" goes first: replacing lone "\r" first would turn "a\r\nb" into "a\n\nb", an extra
    // blank line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void nameBoxIcon(QMessageBox& box) {
    QString name;
    switch (box.icon()) {
    case QMessageBox::Question:
        name = QStringLiteral("Question");
        break;
    case QMessageBox::Warning:
        name = QStringLiteral("Warning");
        break;
    case QMessageBox::Information:
        name = QStringLiteral("Information");
        break;
    case QMessageBox::Critical:
        name = QStringLiteral("Error");
        break;
    case QMessageBox::NoIcon:
        return;
    }
    // The icon is the label with a pixmap and no text, which keeps the message text's label out.
    for (QLabel* label : box.findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->text().isEmpty())
            label->setAccessibleName(name);
}

void showCurrentException() noexcept {
    // The outer try keeps the noexcept promise: an exception from showing the box would otherwise
    // end the program through std::terminate.
    try {
        try {
            throw;
        } catch (const palvexa::Error& e) {
            showError(e.text());
        } catch (const std::exception& e) {
            showError(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            showError(QStringLiteral("Unexpected error"));
        }
    } catch (...) {
        // Showing the box itself failed: nothing more can be done for the user here.
    }
}

QMessageBox::StandardButton RealDialogs::ask(MsgKind kind, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
    QMessageBox::Icon icon = QMessageBox::Question;
    switch (kind) {
    case MsgKind::Confirm:
        icon = QMessageBox::Question;
        break;
    case MsgKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MsgKind::Information:
        icon = QMessageBox::Information;
        break;
    case MsgKind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    QMessageBox box(icon, captionFor(kind), boxText(text), buttons, boxParent());
    box.setTextFormat(Qt::PlainText);
    nameBoxIcon(box);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // The close box and Escape answer with the box's escape button (No, Cancel) on their own;
    // they are a dismissal, not that button's answer. Only a button pressed is an answer.
    EscapeWatcher escape(&box);
    QAbstractButton* clicked = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box,
                     [&](QAbstractButton* b) { clicked = b; });
    box.exec();
    // Example: in a Yes/No box Escape clicks No, so clicked is set but pressed is true and
    // NoButton is returned; a box closed without any click leaves clicked null.
    if (!clicked || escape.pressed)
        return QMessageBox::NoButton;
    return box.standardButton(clicked);
}

void RealDialogs::showError(const QString& text) {
    // The caption is the program's name, not captionFor(Error); the text arrives finished by
    // errorText in the inline showError.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Palvexa"), boxText(text),
                    QMessageBox::Ok, boxParent());
    box.setTextFormat(Qt::PlainText);
    nameBoxIcon(box);
    box.exec();
}

int RealDialogs::execModal(QDialog* dialog) {
    return dialog->exec();
}

void RealDialogs::showModal(QWidget* window) {
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QPointer<QWidget> guard(window);
    window->show();
    window->raise();
    window->activateWindow();
    // A window hidden again while being shown would never send the Hide that quits the loop, so
    // the loop is then skipped.
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The window may be destroyed while the loop runs; if it still exists it is made non-modal
    // again, so a later plain show does not block other windows.
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

} // namespace app
