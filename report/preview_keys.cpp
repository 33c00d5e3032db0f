#include "report/preview_keys.h"

#include "widgets/button_keys.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolButton>

namespace report {

void reachPreviewByKeyboard(QPrintPreviewDialog& preview) {
    for (QToolButton* button : preview.findChildren<QToolButton*>()) {
        button->setFocusPolicy(Qt::TabFocus);
        widgets::pressOnKeys(button, widgets::ButtonKeys::AcceleratorAndEnter);
        // The tool bar's overflow button, there when the window is narrow.
        if (button->accessibleName().isEmpty() && button->text().isEmpty())
            button->setAccessibleName(QStringLiteral("More tools"));
    }
    // The dialog names its print action in its own translation context.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == print && action->shortcut().isEmpty()) {
            action->setShortcut(QKeySequence::Print);
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }
    // The dialog leaves these unnamed: the zoom box's edit and the page number edit, which
    // stands alone in the tool bar.
    for (QLineEdit* edit : preview.findChildren<QLineEdit*>()) {
        if (!edit->accessibleName().isEmpty())
            continue;
        const bool zoom = qobject_cast<QComboBox*>(edit->parentWidget()) != nullptr;
        edit->setAccessibleName(zoom ? QStringLiteral("Zoom") : QStringLiteral("Page"));
    }
    // The pages: the preview and the view inside it that takes the focus.
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
        pages->setAccessibleName(preview.windowTitle());
        for (QWidget* view : pages->findChildren<QWidget*>())
            if (view->focusPolicy() != Qt::NoFocus && view->accessibleName().isEmpty())
                view->setAccessibleName(preview.windowTitle());
    }
}

} // namespace report
