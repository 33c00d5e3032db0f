/*
 * Makes a button press at once on its accelerator, and optionally on unmodified Enter. A button
 * class calls pressOnKey from its own event(); for a stock button, pressOnKeys installs a filter
 * that does the same.
 */
#include "widgets/button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcutEvent>

namespace widgets {

bool pressOnKey(QAbstractButton* button, QEvent* event, ButtonKeys keys) {
    if (event->type() == QEvent::Shortcut) {
        // Two buttons with the same letter: Qt moves the focus between them, nothing is pressed.
        if (static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        // Only buttons that take Tab focus receive focus. A disabled button still consumes its
        // shortcut, but it is not clicked.
        if (button->focusPolicy() & Qt::TabFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (event->type() == QEvent::KeyPress && keys == ButtonKeys::AcceleratorAndEnter) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, which is masked off so that it counts as
        // unmodified. Combinations such as Shift+Return fall through to the button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return false;
}

void pressOnKeys(QAbstractButton* button, ButtonKeys keys) {
    class Filter : public QObject {
    public:
        Filter(QObject* parent, ButtonKeys keys) : QObject(parent), keys_(keys) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            return pressOnKey(static_cast<QAbstractButton*>(watched), event, keys_);
        }

    private:
        ButtonKeys keys_;
    };
    // The filter is parented to the button, so it is deleted along with it.
    button->installEventFilter(new Filter(button, keys));
}

} // namespace widgets
