#include "app/application.h"
#include "app/main_form.h"
#include "app/sqlite_on_demand.h"
#include "app/startup.h"
#include "palvexa_version.h"
#include "ui/forms.h"

#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] =
    "Usage: palvexa [--help | --version]\n"
    "\n"
    "Palvexa: practice exams for \"Implementing and Supporting Microsoft Windows NT\n"
    "Workstation 4.0\" (70-073). It takes no other arguments; start it and choose from its\n"
    "start window.\n"
    "\n"
    "The tables live in the program's folder when it is writable; an installed program keeps\n"
    "them in the user's data folder (~/.local/share/Palvexa). See palvexa(1).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before anything of the GUI starts, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("palvexa " PALVEXA_VERSION "\n", stdout);
            return 0;
        }
    }

    app::Application application(argc, argv);
    // Set before the first window: it is the task-bar text.
    QApplication::setApplicationName(QStringLiteral("Palvexa"));
    QApplication::setApplicationVersion(QStringLiteral(PALVEXA_VERSION));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.orvenda.Palvexa"));
    // The program ends when the start window closes, not when the last window happens to hide.
    QApplication::setQuitOnLastWindowClosed(false);

    // The start window is on the screen before the other windows are created: they take longer
    // than it does, and none of them can be reached before the event loop runs.
    const auto forms = app::createForms([] { app::showPainted(MainForm); });
    // Closed already, while it waited to be painted: the program ends as it would have.
    if (!MainForm->isVisible())
        return 0;
    QObject::connect(MainForm, &TMainForm::closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // With every window up, the table engine is loaded while the program waits for the first
    // click, which then finds it ready.
    QTimer::singleShot(0, &application, [] { app::loadTableEngine(); });
    return application.exec();
}
