// A click on a choice during an exam, from the click to the answer committed to the exam set's
// file and the view painted again: median and spread over many clicks, offscreen.

#include "app/startup.h"
#include "bench/bench_exam.h"
#include "exam/answer_sheet.h"
#include "exam/exam_journal.h"
#include "settings/settings_store.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int clicks = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    constexpr int Items = 60;

    QFile::remove(settings::SettingsStore::defaultFilePath());
    auto forms = app::createForms();
    // The forms enter the program folder; the tables are made afresh in a folder of our own
    // (an exam set left by an earlier run would add its items to ours).
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    TTestForm& f = *TestForm;
    bench::startBenchExam(f, Items, true, true);
    f.SaveWholeExam(false);
    QCoreApplication::processEvents();

    // Wall time, and the processor time the program spent: on a busy machine the first also
    // holds the time others had the processor.
    std::vector<double> ms, cpu;
    ms.reserve(std::size_t(clicks));
    cpu.reserve(std::size_t(clicks));
    QElapsedTimer t;
    for (int i = 0; i < clicks; ++i) {
        if (i % 10 == 9) { // now and then another item
            if (!f.NextButton->isEnabled())
                f.dtCurrentSet.first();
            else
                f.NextButton->click();
            QCoreApplication::processEvents();
        }
        t.start();
        const double cpuStart = cpuMs();
        f.CheckBox1->click();
        QCoreApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - cpuStart);
    }
    f.dtCurrentSet.close();
    f.dtCurrentSet.open();
    const auto saved = palvexa::loadSavedExam(f.dtCurrentSet);
    const palvexa::AnswerSheet& sheet = palvexa::answerSheet();
    const auto same = [](const palvexa::AnswerEntry& a, const palvexa::AnswerEntry& b) {
        return a.choice == b.choice && a.mark == b.mark && a.correct == b.correct &&
               a.section == b.section;
    };
    if (!saved ||
        !std::equal(saved->sheet.begin(), saved->sheet.end(), sheet.begin(), sheet.end(), same)) {
        std::fprintf(stderr, "the clicks were not kept\n");
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    const auto at = [](const std::vector<double>& v, double q) {
        return v[std::size_t(q * double(v.size() - 1))];
    };
    std::printf("click on a choice, committed, %d clicks: median %.3f ms, p10 %.3f, p90 %.3f, "
                "max %.3f (target < 2 ms); processor time median %.3f ms, p90 %.3f\n",
                clicks, at(ms, 0.5), at(ms, 0.1), at(ms, 0.9), ms.back(), at(cpu, 0.5),
                at(cpu, 0.9));
    forms.reset();
    return 0;
}
