// The printed review of a 350-item graded exam: reading the items out of the exam set and
// rendering every page to PDF, as "Print Review" and its preview do; median over a few runs.

#include "bench/bench_bank.h"
#include "data/exam_tables.h"
#include "data/fields.h"
#include "exam/answer_sheet.h"
#include "grading/grading.h"
#include "grading/review_items.h"
#include "grading/review_report.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Optional arguments are the item count, then the run count; the defaults are 350 and 5.
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 350;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;

    QTemporaryDir dir;
    // The temporary folder is made current before the tables exist, so files they open by a
    // relative path land there.
    QDir::setCurrent(dir.path());
    data::ExamTables tables;
    store::Table& set = tables.dtCurrentSet;
    set.open();
    // All rows go in one transaction, committed after the loop, and filling the set stays outside
    // the timed runs.
    set.beginTransaction();
    for (int k = 0; k < items; ++k) {
        set.append();
        set.setText(data::Q_TEXT, bench::sentence(60, k));
        set.setBoolean(data::Q_TYPE, k % 3 == 0);
        // Items get four to six choices by k % 3, choice i being 8 + 3i words long.
        for (int i = 0; i < 4 + k % 3; ++i)
            set.setText(data::choiceField(i), bench::sentence(8 + i * 3, k + i));
        set.setBoolean(data::A1, true);
        set.setText(data::Q_EXPL,
                    bench::sentence(70, k + 1) + QStringLiteral("\n") + bench::sentence(30, k));
        // Every tenth item carries a memo, so the report meets items both with and without one.
        if (k % 10 == 0)
            set.setText(data::U_MEMO, bench::sentence(20, k + 2));
        set.setInteger(data::Q_SECT, 1 + k % 7);
        set.setInteger(data::Q_OR_NUMBER, k + 1);
        set.post();
    }
    set.commit();
    palvexa::InitAnswerSheet(set);
    palvexa::AnswerSheet& sheet = palvexa::answerSheet();
    // Item i marks choice i % 3, and every third item counts as correct, so the tallies are not
    // uniform.
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        sheet[i].choice[i % 3] = true;
        sheet[i].correct = i % 3 == 0;
    }

    std::vector<double> ms;
    int pages = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // Report data, printer and document are all built inside the timed span, so the read out
        // of the set is measured along with the render.
        ReviewReportData data;
        data.candidateName = QStringLiteral("Your Name");
        data.examTitle = QStringLiteral("All Questions");
        data.total = palvexa::totalScore(sheet);
        data.sections = palvexa::sectionTallies(sheet);
        data.items = palvexa::reviewedItems(set, sheet);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("review.pdf")));
        setUpReviewReportPrinter(printer);
        report::Document doc = reviewReportDocument(data);
        QPainter painter;
        painter.begin(&printer);
        pages = 0;
        // The callback runs at each page break, counting it and returning newPage()'s result.
        // Adding one for the last page after painting turns two breaks into three pages.
        doc.paint(painter, printer.pageLayout().paintRect(QPageLayout::Millimeter).size(), [&] {
            ++pages;
            return printer.newPage();
        });
        painter.end();
        ++pages;
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("FIGURE review report of %d items (%d pages) read and rendered to PDF, %d runs: "
                "median %.0f ms, min %.0f, max %.0f (goal < 2000 ms)\n",
                items, pages, runs, ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
