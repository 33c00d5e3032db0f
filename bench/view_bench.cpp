// Next Item on a typical item, from the click to the question view laid out and painted once:
// median and spread over many moves, offscreen.

#include "app/startup.h"
#include "bench/bench_exam.h"
#include "settings/settings_store.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int moves = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    constexpr int Items = 60;

    QFile::remove(settings::SettingsStore::defaultFilePath());
    auto forms = app::createForms();
    // The forms enter the program folder; the tables are made afresh in a folder of our own
    // (an exam set left by an earlier run would add its items to ours).
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    TTestForm& f = *TestForm;
    bench::startBenchExam(f, Items, false, false);
    QCoreApplication::processEvents();

    std::vector<double> ms;
    ms.reserve(std::size_t(moves));
    QElapsedTimer t;
    for (int i = 0; i < moves; ++i) {
        if (!f.NextButton->isEnabled()) {
            f.dtCurrentSet.first();
            QCoreApplication::processEvents();
        }
        t.start();
        f.NextButton->click();
        QCoreApplication::processEvents(); // the posted layout and the one repaint
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    std::printf("next item to view laid out, %d moves: median %.3f ms, p10 %.3f, p90 %.3f, "
                "max %.3f (target < 8 ms)\n",
                moves, at(0.5), at(0.1), at(0.9), ms.back());
    forms.reset();
    return 0;
}
