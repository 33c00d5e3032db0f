// The first exam of a session: in a fresh process, from the click on Practice Exam A to the name
// dialog shown, every key derivation included. Each sample is a process of its own (this program
// started again with --once), so nothing is warm but the file caches.
//
//   first_exam_bench [--runs=N]   (default 15)

#include "app/dialogs.h"
#include "app/startup.h"
#include "data/fields.h"
#include "exam/name_form.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/shape_button.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Stops the clock once the name dialog is on the screen, then cancels it.
class Shown : public app::Dialogs {
public:
    QElapsedTimer clock;
    double cpuStart = 0;
    double ms = -1, cpu = 0;

    QMessageBox::StandardButton ask(app::MsgKind, const QString& text, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override {
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(text));
        return QMessageBox::NoButton;
    }
    void showError(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    int execModal(QDialog* dialog) override {
        dialog->show();
        // Shown means exposed and painted: on a real display that takes the event loop.
        QElapsedTimer cap;
        cap.start();
        do
            QCoreApplication::processEvents();
        while ((!dialog->windowHandle() || !dialog->windowHandle()->isExposed()) &&
               cap.elapsed() < 5000);
        ms = clock.nsecsElapsed() / 1e6;
        cpu = cpuMs() - cpuStart;
        dialog->hide();
        return QDialog::Rejected;
    }
    void showModal(QWidget*) override {}
};

int once(int argc, char** argv) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // A copy of the delivered tables, so the real ones stay untouched.
    QTemporaryDir dir;
    for (const QString& f : {data::QuestionBankFile, data::ExamSetFile, data::UserSetFile}) {
        const QString from = QStringLiteral(PALVEXA_BIN_DIR "/") + f;
        if (!dir.isValid() || !QFile::copy(from, dir.filePath(f))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
            return 1;
        }
    }
    Shown dialogs;
    app::setDialogs(&dialogs);
    auto forms = app::createForms();
    QDir::setCurrent(dir.path());
    TestForm->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    dialogs.clock.start();
    dialogs.cpuStart = cpuMs();
    TestForm->fcShapeBtn1->click();
    if (dialogs.ms < 0)
        return 1;
    std::printf("%.3f %.3f\n", dialogs.ms, dialogs.cpu);
    forms.reset();
    app::setDialogs(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--once") == 0)
            return once(argc, argv);
        if (qstrncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, atoi(argv[i] + 7));
    }
    QCoreApplication app(argc, argv);
    std::vector<double> ms, cpu;
    for (int r = 0; r < runs; ++r) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        p.waitForFinished(60000);
        const QStringList out =
            QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
        bool ok = out.size() == 2;
        const double t = ok ? out[0].toDouble(&ok) : 0;
        const double c = ok ? out[1].toDouble(&ok) : 0;
        if (p.exitCode() != 0 || !ok) {
            std::fprintf(stderr, "first_exam_bench: run %d failed\n", r + 1);
            return 1;
        }
        ms.push_back(t);
        cpu.push_back(c);
        std::printf("  run %2d: %.1f ms (cpu %.1f ms)\n", r + 1, t, c);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("  cpu time of the process over the same span: median %.1f ms\n",
                cpu[cpu.size() / 2]);
    std::printf(
        "FIGURE first click on Practice Exam A -> name dialog shown, fresh process: %.1f ms "
        "median of %d (goal <= 20 ms)\n",
        ms[ms.size() / 2], runs);
    return 0;
}
