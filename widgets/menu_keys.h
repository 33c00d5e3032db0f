#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

namespace widgets {

// F10 opens the window's first menu, as on Windows and the Linux desktops: the one way to the
// menus when a menu's Alt+letter belongs to a control of the window.
inline void openMenusWithF10(QMainWindow* window) {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setContext(Qt::WindowShortcut);
    QObject::connect(f10, &QShortcut::activated, window, [window] {
        QMenuBar* bar = window->menuBar();
        for (QAction* menu : bar->actions())
            if (menu->isVisible() && menu->isEnabled() && menu->menu()) {
                bar->setActiveAction(menu);
                return;
            }
    });
}

} // namespace widgets
