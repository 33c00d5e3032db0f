// Takes an exam in a folder as a second program would: builds Practice Exam A into the folder's
// exam set and holds it until a line arrives on its input, then ends the exam.
// Prints "built N", then "closed"; or "error: TEXT" and exits with 1.
#include "data/exam_tables.h"
#include "exam/answer_sheet.h"
#include "exam/builders.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    try {
        data::ExamTables tables;
        palvexa::ExamState state;
        tables.dtQSet.setFilter(QStringLiteral("Q_EXAM_N=1"));
        tables.dtQSet.setFiltered(true);
        tables.dtQSet.open();
        palvexa::BuildShuffledSet(tables, state);
        palvexa::InitAnswerSheet(tables.dtCurrentSet);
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
