// The printed review of a graded exam: the pages' flow, then the report read back from a PDF.

#include "grading/review_report.h"
#include "pdf_text.h"
#include "platform/error.h"
#include "report/document.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// A small graded exam: item 1 right, item 2 wrong with a note, item 3 left unanswered.
ReviewReportData smallExam() {
    ReviewReportData data;
    data.candidateName = QStringLiteral("Ann Lee");
    data.examTitle = QStringLiteral("Practice Exam A");
    data.date = QDate(2024, 3, 9);
    // Only the section and correct fields of the sheet are set. The score and section tallies
    // follow from item 1 alone being right.
    palvexa::AnswerSheet sheet(3);
    for (int i = 0; i < 3; ++i) {
        palvexa::ReviewedItem item;
        item.number = i + 1;
        // The identifiers 40 to 42 differ from the positions 1 to 3, so "Item ID: 41" checks the
        // identifier and not the number.
        item.itemId = 40 + i;
        item.question = QStringLiteral("Which tool answers question %1?").arg(i + 1);
        // Choices d to f are empty and must print no label.
        item.choices = {QStringLiteral("Alpha %1").arg(i + 1),
                        QStringLiteral("Bravo"),
                        QStringLiteral("Charlie"),
                        QString(),
                        QString(),
                        QString()};
        // Index 1 is choice b, printed as "Correct answer: B".
        item.key[1] = true; // b is right
        item.explanation = QStringLiteral("Bravo is the tool of item %1.").arg(i + 1);
        sheet[std::size_t(i)].section = 1 + i;
        data.items.push_back(item);
    }
    data.items[0].chosen[1] = true;
    // Both flags are set. The item's flag decides its Correct or Incorrect heading and its place
    // in the incorrect-only list; the sheet's flag feeds the total.
    data.items[0].correct = sheet[0].correct = true;
    // Item 2 has a and c chosen, printed as "Your answer: AC". Item 3 has nothing chosen and
    // prints "none".
    data.items[1].chosen[0] = true;
    data.items[1].chosen[2] = true;
    data.items[1].note = QStringLiteral("Mixed up alpha and bravo.");
    // One right out of three gives the score of 333 that the header check expects.
    data.total = palvexa::totalScore(sheet);
    data.sections = palvexa::sectionTallies(sheet);
    return data;
}

// The report as a PDF; its text per page, whitespace runs folded into one space.
QStringList printedPages(const ReviewReportData& data, QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    keepForLooking(dir, path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The printer is set up for the review before rendering, in that order, as the production
    // caller does.
    setUpReviewReportPrinter(printer);
    renderReviewReport(&printer, data);
    // Pages are split at form feeds and their whitespace runs are folded. Pieces that end up
    // empty, such as one after a final form feed, are dropped, so the list has one entry per
    // printed page.
    QStringList pages = pdfLayoutText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (QString& p : pages)
        p = p.simplified();
    pages.removeAll(QString());
    return pages;
}

} // namespace

class ReviewReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Blocks of bands with fixed heights on pages 100 mm high with a 10 mm footer.
    void blocksMoveWholeToTheNextPage() {
        report::Document doc;
        // Each call opens a new block and adds one band per height. A block is kept on one page
        // unless it is taller than a page.
        const auto block = [&](std::initializer_list<double> heights) {
            doc.beginBlock();
            for (double h : heights)
                doc.band(h);
        };
        block({30, 20});         // page 1 at 0
        block({20, 10});         // page 1 at 50
        block({5, 10});          // does not fit in the 10 mm left: page 2 at 0
        block({40, 40, 40, 40}); // taller than a page: page 3, broken between its bands
        block({10});             // after it, where the long block ended
        // The 10 mm footer leaves 90 mm of body on each 100 mm page.
        doc.setFooter(10, {});
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        std::vector<report::Document::Placement> placed;
        // Fills placed with one entry per band, in the order added, using zero-based page indexes.
        // Returns the number of pages used.
        const int pages = doc.layOut(painter, QSizeF(200, 100), placed);
        QList<QPair<int, double>> got;
        for (const auto& p : placed)
            got << qMakePair(p.page, p.top);
        // Trace: the first block sits at 0 and 30, and the second at 50 and 70, ending at 80. The
        // third needs 15 mm, so it moves to page index 1. The tall block starts fresh at index 2
        // with bands at 0 and 40; its third band would end at 120, so it breaks to index 3 at 0
        // and 40. The last block sits at 80 and ends exactly at 90, which still fits.
        const QList<QPair<int, double>> expected = {
            {0, 0}, {0, 30}, {0, 50}, {0, 70}, {1, 0},  {1, 5},
            {2, 0}, {2, 40}, {3, 0},  {3, 40}, {3, 80},
        };
        QCOMPARE(got, expected);
        QCOMPARE(pages, 4);
    }

    void printsEveryItemWithMarksAndPageNumbers() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList pages = printedPages(smallExam(), dir, QStringLiteral("review.pdf"));
        QVERIFY(!pages.isEmpty());
        const QString text = pages.join(QLatin1Char(' '));
        // A chosen answer shows a crossed box and an unchosen one an empty box. The key adds a
        // check mark after the box. Item 3, unanswered, prints no question check here.
        const QStringList expected = {
            QStringLiteral("Ann Lee, Palvexa, Practice Exam A"),
            QStringLiteral("Examination Review Report"),
            QStringLiteral("Candidate: Ann Lee"),
            QStringLiteral("Exam: Practice Exam A"),
            QStringLiteral("Passing Score: 850 Your Score: 333 Grade: Fail"),
            QStringLiteral("Planning 1 1 100%"),
            QStringLiteral("Installation and Configuration 0 1 0%"),
            QStringLiteral("Running Applications 0 0 0%"),
            QStringLiteral("Item 1 Item ID: 40 Correct"),
            QStringLiteral("Which tool answers question 1?"),
            QStringLiteral("\u2610 a. Alpha 1"),
            QStringLiteral("\u2612 \u2713 b. Bravo"),
            QStringLiteral("Your answer: B Correct answer: B"),
            QStringLiteral("Item 2 Item ID: 41 Incorrect"),
            QStringLiteral("\u2612 a. Alpha 2"),
            QStringLiteral("\u2610 \u2713 b. Bravo"),
            QStringLiteral("\u2612 c. Charlie"),
            QStringLiteral("Your answer: AC Correct answer: B"),
            QStringLiteral("Explanation: Bravo is the tool of item 2."),
            QStringLiteral("Note: Mixed up alpha and bravo."),
            QStringLiteral("Item 3 Item ID: 42 Incorrect"),
            QStringLiteral("Your answer: none Correct answer: B"),
        };
        for (const QString& s : expected)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in: ") + text));
        // The empty d to f choices must not print.
        QVERIFY(!text.contains(QStringLiteral("d. ")));   // no empty choice
        QCOMPARE(text.count(QStringLiteral("Note:")), 1); // only where there is one
        QVERIFY(!text.contains(QStringLiteral("Incorrect items only")));
        // Page k of n must end with pageNumberText(k, n), counting from 1.
        for (int k = 1; k <= pages.size(); ++k)
            QVERIFY(pages[k - 1].endsWith(pageNumberText(k, int(pages.size()))));
    }

    void incorrectOnly() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ReviewReportData data = smallExam();
        data.incorrectOnly = true;
        const QString text =
            printedPages(data, dir, QStringLiteral("incorrect.pdf")).join(QLatin1Char(' '));
        QVERIFY(text.contains(QStringLiteral("Incorrect items only")));
        QVERIFY(!text.contains(QStringLiteral("Item 1 ")));
        QVERIFY(text.contains(QStringLiteral("Item 2 Item ID: 41 Incorrect")));
        QVERIFY(text.contains(QStringLiteral("Item 3 Item ID: 42 Incorrect")));
        // The header still reports the whole exam.
        QVERIFY(text.contains(QStringLiteral("Your Score: 333")));

        // Only the item flags change and the total stays the same. With nothing left to list, the
        // report prints its placeholder line.
        for (auto& item : data.items)
            item.correct = true;
        const QString none =
            printedPages(data, dir, QStringLiteral("none.pdf")).join(QLatin1Char(' '));
        QVERIFY(none.contains(QStringLiteral("No incorrect items.")));
    }

    // A file that cannot be written is an error naming it, not an empty success.
    void printFailureIsReported() {
        // The folder does not exist, so the PDF output cannot be opened.
        const QString path = QStringLiteral("/nonexistent-folder/review.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // renderReviewReport must throw palvexa::Error naming the path. Returning normally fails
        // the test.
        try {
            renderReviewReport(&printer, smallExam());
            QFAIL("printed to nowhere");
        } catch (const palvexa::Error& e) {
            QCOMPARE(e.text(), QStringLiteral("Cannot print to %1").arg(path));
        }
    }

    // Sixty items with explanations of various lengths: many pages, each numbered, and every item
    // whole on one page; an item longer than a page goes on over the break.
    void manyPagesKeepItemsWhole() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ReviewReportData data = smallExam();
        // The header fields of the small exam are kept; only the items are replaced.
        data.items.clear();
        for (int i = 1; i <= 60; ++i) {
            palvexa::ReviewedItem item;
            item.number = i;
            item.itemId = i;
            item.question = QStringLiteral("Question %1 asks something.").arg(i);
            item.choices = {QStringLiteral("First"),
                            QStringLiteral("Second"),
                            QString(),
                            QString(),
                            QString(),
                            QString()};
            item.key[0] = true;
            // Each explanation has 1 + i % 5 copies of the sentence. For example, item 7 gets
            // three copies and ends "End 7.", so items of varying height meet the page breaks at
            // varying points.
            item.explanation =
                QStringList(1 + i % 5, QStringLiteral("A sentence of explanation that runs on "
                                                      "for a while to fill the line."))
                    .join(QLatin1Char(' ')) +
                QStringLiteral(" End %1.").arg(i);
            data.items.push_back(item);
        }
        QStringList paragraphs;
        for (int p = 0; p < 90; ++p)
            paragraphs << QStringLiteral("Long paragraph %1.").arg(p);
        // The last item gets 90 lines, more than one page holds, so it must continue over a break.
        data.items.back().explanation = paragraphs.join(QLatin1Char('\n'));

        const QStringList pages = printedPages(data, dir, QStringLiteral("many.pdf"));
        QVERIFY(pages.size() > 5);
        for (int k = 1; k <= pages.size(); ++k)
            QVERIFY2(pages[k - 1].endsWith(pageNumberText(k, int(pages.size()))),
                     qPrintable(pages[k - 1].right(40)));
        // Item 60 is left out because it is meant to span pages. Every other item's heading and
        // its "End i." marker must be on the same page.
        for (int i = 1; i < 60; ++i) {
            const QString head = QStringLiteral("Item %1 Item ID: %1").arg(i);
            const auto page = std::find_if(pages.begin(), pages.end(),
                                           [&](const QString& p) { return p.contains(head); });
            QVERIFY2(page != pages.end(), qPrintable(head));
            QVERIFY2(page->contains(QStringLiteral("End %1.").arg(i)), qPrintable(head));
        }
        // The long one starts on a page of its own and ends on a later one.
        QVERIFY(pages[pages.size() - 2].contains(QStringLiteral("Item 60 Item ID: 60")));
        QVERIFY(pages.last().contains(QStringLiteral("Long paragraph 89.")));
    }
};

QTEST_MAIN(ReviewReportTest)
#include "review_report_test.moc"
