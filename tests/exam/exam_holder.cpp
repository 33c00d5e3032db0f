// Takes an exam in a folder as a second program would: builds Practice Exam A into the folder's
// exam set, keeps the exam with item 1 answered b, and holds it until a line arrives on its
// input, then ends the exam. Prints "built N", then "closed"; or "error: TEXT" and exits with 1.
// With --killed-in-build it is killed as its build copies the last record.
#include "data/exam_tables.h"
#include "exam/answer_sheet.h"
#include "exam/builders.h"
#include "exam/exam_journal.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Kills the process when the build copies its last record.
class KilledAtLast : public palvexa::BuildProgress {
    int max_ = 0;

public:
    void show(int max) override { max_ = max; }
    void position(int k) override {
        if (k == max_ - 1)
            std::raise(SIGKILL);
    }
    void close() override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    const bool killed = argc == 3 && qstrcmp(argv[2], "--killed-in-build") == 0;
    KilledAtLast killer;
    try {
        data::ExamTables tables;
        palvexa::ExamState state;
        tables.dtQSet.setFilter(QStringLiteral("Q_EXAM_N=1"));
        tables.dtQSet.setFiltered(true);
        tables.dtQSet.open();
        palvexa::BuildShuffledSet(tables, state, killed ? &killer : nullptr);
        palvexa::InitAnswerSheet(tables.dtCurrentSet);
        palvexa::AnswerSheet& sheet = palvexa::answerSheet();
        sheet[0].choice[1] = true;
        state.examMode = palvexa::TestingMode;
        tables.dtCurrentSet.first();
        palvexa::saveExam(tables.dtCurrentSet, state, false, tables.dtQSet.filter(), false, sheet);
        std::printf("built %d\n", state.itemCount);
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        // Still ours: a note written into the exam set during the exam.
        tables.dtCurrentSet.last();
        tables.dtCurrentSet.edit();
        tables.dtCurrentSet.setText(QStringLiteral("U_MEMO"), QStringLiteral("held"));
        tables.dtCurrentSet.post();
        tables.dtCurrentSet.close();
        tables.dtQSet.close();
        std::printf("closed\n");
    } catch (const palvexa::Error& e) {
        std::printf("error: %s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
