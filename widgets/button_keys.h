#pragma once

class QAbstractButton;
class QEvent;

namespace widgets {

// How a button answers the keyboard, as people expect it of a desktop button.
enum class ButtonKeys {
    // The accelerator (Alt+letter) presses the button within the key press, as a menu item's
    // does. Qt's own press waits a tenth of a second for its animation; a key pressed meanwhile
    // (Page Down) has by then put another item under the button, and the press would land there.
    Accelerator,
    // That, and Enter presses the focused button as Space does (Qt leaves Enter to the default
    // button of a dialog, and to nothing outside one).
    AcceleratorAndEnter,
};

// For a button class of our own, from its event(): true when the event was such a key and has
// been handled.
bool pressOnKey(QAbstractButton* button, QEvent* event, ButtonKeys keys);

// The same for a stock button, by an event filter.
void pressOnKeys(QAbstractButton* button, ButtonKeys keys);

} // namespace widgets
