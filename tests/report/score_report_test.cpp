// The printed score report, read back from a PDF.

#include "grading/grading.h"
#include "grading/review_report.h"
#include "grading/score_report.h"
#include "pdf_text.h"
#include "ui/exam/item_report.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// The top of a page painted at 400 dots per inch on white.
template <class Paint> QImage paintTop(Paint paint) {
    constexpr double dpi = 400;
    QImage image(int(210 / 25.4 * dpi), int(120 / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QSizeF(210, 297));
    return image;
}

QImage paintPage(const report::Page& page) {
    return paintTop([&](QPainter& p, QSizeF size) { page.paint(p, size); });
}

// The first page of the printed review.
QImage paintReviewReport() {
    const report::Document doc = reviewReportDocument({});
    return paintTop([&](QPainter& p, QSizeF size) { doc.paint(p, size, [] { return false; }); });
}

// Longest run of dark pixels on the row at `yMm`, between `leftMm` and `rightMm`, in mm.
double longestDarkRun(const QImage& image, double yMm, double leftMm, double rightMm) {
    const double perMm = image.dotsPerMeterX() / 1000.0;
    const int y = qRound(yMm * perMm);
    int run = 0;
    int longest = 0;
    for (int x = qRound(leftMm * perMm); x < qRound(rightMm * perMm); ++x) {
        run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    return longest / perMm;
}

} // namespace

class ScoreReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Painted: the header rule runs into the framed " Orvenda " and stops under it; only the
    // letters' own strokes cross the rule's height there.
    void headerRuleStopsAtTheFamilyLabel_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<double>("ruleY");
        QTest::addColumn<double>("labelLeft");
        QTest::addColumn<double>("labelRight");
        QTest::addRow("score report") << "score" << 13.229 << 15.346 << 42.863;
        QTest::addRow("item page") << "item" << 19.315 << 11.906 << 39.423;
        QTest::addRow("review report") << "review" << 13.229 << 15.346 << 42.863;
    }
    void headerRuleStopsAtTheFamilyLabel() {
        QFETCH(QString, report);
        QFETCH(double, ruleY);
        QFETCH(double, labelLeft);
        QFETCH(double, labelRight);
        ItemReportTemplate item;
        const QImage image = report == "item"     ? paintPage(item.page())
                             : report == "review" ? paintReviewReport()
                                                  : paintPage(scoreReportPage({}));
        // The rule itself is there, right of the frame.
        QVERIFY(longestDarkRun(image, ruleY, labelRight + 5, labelRight + 50) > 40);
        QVERIFY2(longestDarkRun(image, ruleY, labelLeft + 0.5, labelRight - 0.5) < 3,
                 qPrintable(QString::number(longestDarkRun(image, ruleY, labelLeft, labelRight))));
    }

    void printsTheResultOnOnePage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        palvexa::AnswerSheet sheet(60);
        for (int i = 0; i < 60; ++i) {
            sheet[std::size_t(i)].section = 1 + i % 6; // section 7 stays empty
            sheet[std::size_t(i)].correct = i < 51;
        }
        const palvexa::TotalScore total = palvexa::totalScore(sheet);
        const auto tallies = palvexa::sectionTallies(sheet);

        ScoreReportData data;
        data.ppLabel1 =
            palvexa::titleLine(QStringLiteral("Your Name"), QStringLiteral("Practice Exam A"));
        data.ppLabel4 = palvexa::scoreLine(total);
        data.ppTeeChart1 = {{QStringLiteral("Your score"), total.score, QColor(0, 128, 0)},
                            {QStringLiteral("Required score"), 850, QColor(0, 0, 255)}};
        for (int k = palvexa::SectionCount; k >= 1; --k)
            data.ppTeeChart2.push_back({palvexa::sectionBarLabel(k, tallies[std::size_t(k - 1)]),
                                        double(tallies[std::size_t(k - 1)].percentage),
                                        QColor(255, 0, 0)});
        data.date = QDate(2024, 3, 9);

        const QString path = dir.filePath(QStringLiteral("score.pdf"));
        keepForLooking(dir, path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        setUpScoreReportPrinter(printer);
        QCOMPARE(printer.docName(), QStringLiteral("Score Report"));
        renderScoreReport(&printer, data);

        QCOMPARE(pdfPageCount(path), 1);
        const QString text = pdfLayoutText(path).simplified();
        const QStringList expected = {
            QStringLiteral("Orvenda"),
            QStringLiteral("Your Name, Palvexa, Practice Exam A"),
            QStringLiteral("Examination Score Report"),
            QStringLiteral("Passing Score: 850 Your Score: 850 Grade: Pass"),
            QStringLiteral("Sections"),
            QStringLiteral("Planning (9/10)"),
            QStringLiteral("Installation and Configuration (9/10)"),
            QStringLiteral("Running Applications (0/0)"),
            QStringLiteral("Your score"),
            QStringLiteral("Required score"),
            QLocale().toString(data.date, QLocale::ShortFormat),
            QStringLiteral("Palvexa"),
        };
        for (const QString& s : expected)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in: ") + text));

        // Bars stand in the order added, the first at the bottom; the total chart is above the
        // section chart.
        const auto words = pdfWords(path);
        const auto top = [&](const QString& w) { return findWord(words, w).box.top(); };
        double yourBar = 0; // the bar label, not the title's or the score line's "Your"
        for (const PdfWord& w : words)
            if (w.text == QLatin1String("Your") && w.box.top() > 6.35 + 33.338 &&
                w.box.bottom() < 6.35 + 33.338 + 32.544)
                yourBar = w.box.top();
        QVERIFY(top("Required") < yourBar);
        QVERIFY(yourBar < top("Planning"));
        QVERIFY(top("Planning") < top("Installation"));
        QVERIFY(top("Troubleshooting") < top("Running"));
        // The title line ends at the right edge of its box.
        QVERIFY(qAbs(findWord(words, "A").box.right() - (6.35 + 114.300 + 67.998)) < 1.0);
    }
};

QTEST_MAIN(ScoreReportTest)
#include "score_report_test.moc"
