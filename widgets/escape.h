#pragma once

#include <QDialog>
#include <QKeyEvent>

namespace widgets {

// Makes Escape do nothing in a dialog whose only ways out are its own buttons and close box:
// there it would throw away what was typed without a word.
inline void ignoreEscape(QDialog* dialog) {
    class Filter : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject*, QEvent* event) override {
            return event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
        }
    };
    dialog->installEventFilter(new Filter(dialog));
}

} // namespace widgets
