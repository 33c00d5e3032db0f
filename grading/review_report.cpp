/*
 * Builds the review report as a report::Document of stacked bands. The header is one block, and
 * each item is another block: a heading, its question paragraphs, one band per non-empty choice,
 * an answer line, the explanation and an optional note. A footer is drawn on every page.
 * reviewReportDocument drives the build from a ReviewReportData. renderReviewReport rebuilds the
 * document on each call and prints it, so the page shows whatever the data holds at that moment.
 */
#include "grading/review_report.h"

#include "grading/score_report.h"
#include "report/printer.h"

#include <QLocale>
#include <QPrinter>

namespace {

// Horizontal positions are in the document's units; Width is 182.5 - 15.0 = 167.5 and bounds every
// full-width label.
constexpr double Left = 15.0;   // left edge of the texts
constexpr double Right = 182.5; // right edge of the texts and rules
constexpr double Width = Right - Left;
// Rules start left of Left, so the item rule and the footer rule reach past the text on the left.
constexpr double RuleLeft = 10.054;
constexpr double FooterHeight = 10.0;

// Marks that read the same in black and white: the candidate's choice is a crossed box, a
// correct choice carries a check mark and is printed in bold.
const QString Chosen = QStringLiteral("\u2612");
const QString NotChosen = QStringLiteral("\u2610");
const QString Key = QStringLiteral("\u2713");

// Only size, weight and alignment vary, and every text style in the report is made here.
report::TextStyle arial(double points, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft) {
    report::TextStyle s;
    s.points = points;
    s.bold = bold;
    s.alignment = alignment;
    return s;
}

void addHeader(report::Document& doc, const ReviewReportData& data) {
    report::Band& h = doc.band(100.0);
    addMasthead(h);
    h.label(QRectF(90.0, 7.673, Right - 90.0, 4.763),
            palvexa::titleLine(data.candidateName, data.examTitle),
            arial(11, true, Qt::AlignRight));
    // An unset date falls back to today, and the same locale-formatted text is used twice: at the
    // top right and on the Date line.
    const QDate date = data.date.isValid() ? data.date : QDate::currentDate();
    const QString dateText = QLocale().toString(date, QLocale::ShortFormat);
    h.label(QRectF(140.0, 13.970, Right - 140.0, 4.022), dateText,
            arial(10, false, Qt::AlignRight));
    h.label(QRectF(Left, 22.225, Width, 4.763), QStringLiteral("Examination Review Report"),
            arial(11, true, Qt::AlignHCenter));

    const report::TextStyle plain = arial(10);
    h.label(QRectF(Left, 31.0, Width, 4.5), QStringLiteral("Candidate: ") + data.candidateName,
            plain);
    h.label(QRectF(Left, 36.0, Width, 4.5), QStringLiteral("Exam: ") + data.examTitle, plain);
    h.label(QRectF(Left, 41.0, Width, 4.5), QStringLiteral("Date: ") + dateText, plain);
    h.label(QRectF(Left, 46.0, Width, 4.5), palvexa::scoreLine(data.total), arial(10, true));

    // The section table.
    const double columns[] = {120.0, 140.0, 160.0};
    const double cell = 20.0;
    // Each 20-wide cell at 120, 140 and 160 holds a right-aligned number, so values end at 140,
    // 160 and 180, inside Right. The heading row takes 5.5 and each section 4.6, so the legend
    // lands at 59.5 + 4.6 × SectionCount + 3.0.
    double y = 54.0;
    h.label(QRectF(Left, y, 100.0, 4.5), QStringLiteral("Section"), arial(10, true));
    const char* const heads[] = {"Correct", "Items", "Percent"};
    for (int c = 0; c < 3; ++c)
        h.label(QRectF(columns[c], y, cell, 4.5), QString::fromLatin1(heads[c]),
                arial(10, true, Qt::AlignRight));
    h.line(Left, y + 5.0, Width);
    y += 5.5;
    for (int k = 1; k <= palvexa::SectionCount; ++k, y += 4.6) {
        // Sections are numbered from 1 for sectionName, while the tally array is indexed from 0.
        const palvexa::SectionTally& t = data.sections[std::size_t(k - 1)];
        h.label(QRectF(Left, y, 100.0, 4.5), palvexa::sectionName(k), plain);
        const QString values[] = {QString::number(t.correct), QString::number(t.items),
                                  QString::number(t.percentage) + QLatin1Char('%')};
        for (int c = 0; c < 3; ++c)
            h.label(QRectF(columns[c], y, cell, 4.5), values[c], arial(10, false, Qt::AlignRight));
    }
    y += 3.0;
    h.label(QRectF(Left, y, Width, 4.5),
            Chosen + QStringLiteral(" chosen by the candidate     ") + Key +
                QStringLiteral(" a correct choice, printed in bold"),
            plain);
    // Drawn on the legend's own row but right-aligned, so the two share one line.
    if (data.incorrectOnly)
        h.label(QRectF(Left, y, Width, 4.5), QStringLiteral("Incorrect items only"),
                arial(10, true, Qt::AlignRight));
}

// One band per paragraph, so that an item longer than a page breaks between paragraphs.
void addText(report::Document& doc, const QString& text, double left) {
    QString lines = text;
    // CRLF is folded before lone CR so that a CRLF line end becomes one break, not two. An empty
    // text still yields one empty band, since splitting an empty string gives one empty part.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : lines.split(QLatin1Char('\n')))
        doc.band(4.5).memo(QRectF(left, 0.2, Right - left, 4.3), paragraph, arial(10));
}

// A bold caption over a text.
void addCaptioned(report::Document& doc, const QString& caption, const QString& text) {
    doc.band(5.5).label(QRectF(Left, 1.0, Width, 4.5), caption, arial(10, true));
    addText(doc, text, Left);
}

void addItem(report::Document& doc, const palvexa::ReviewedItem& item) {
    // Opens the block that holds every band added until the next beginBlock, which makes this item
    // one unit for page breaking.
    doc.beginBlock();
    report::Band& heading = doc.band(8.0);
    heading.line(RuleLeft, 1.0, Right - RuleLeft);
    heading.label(QRectF(Left, 2.5, 40.0, 4.8), QStringLiteral("Item %1").arg(item.number),
                  arial(11, true));
    heading.label(QRectF(Left + 40.0, 2.8, 60.0, 4.5),
                  QStringLiteral("Item ID: %1").arg(item.itemId), arial(10));
    heading.label(QRectF(Right - 60.0, 2.5, 60.0, 4.8),
                  item.correct ? QStringLiteral("Correct") : QStringLiteral("Incorrect"),
                  arial(11, true, Qt::AlignRight));

    addText(doc, item.question, Left);

    static const char* const prefixes[] = {"a.  ", "b.  ", "c.  ", "d.  ", "e.  ", "f.  "};
    for (std::size_t i = 0; i < item.choices.size(); ++i) {
        // Skipped choices take no band, while the printed letter still comes from the array
        // position, so the letters shown follow positions, not printed rows.
        if (item.choices[i].isEmpty())
            continue;
        report::Band& choice = doc.band(5.0);
        // Three columns: the crossed or empty box at Left + 1, the check mark at Left + 6 on key
        // choices only, and the text from Left + 12, in bold for key choices.
        choice.label(QRectF(Left + 1.0, 0.5, 5.0, 4.5), item.chosen[i] ? Chosen : NotChosen,
                     arial(10));
        if (item.key[i])
            choice.label(QRectF(Left + 6.0, 0.5, 5.0, 4.5), Key, arial(10, true));
        choice.memo(QRectF(Left + 12.0, 0.5, Width - 12.0, 4.5),
                    QString::fromLatin1(prefixes[i]) + item.choices[i], arial(10, item.key[i]));
    }

    // With chosen {F,T,F,T,F,F} and key {F,T,F,F,F,F} the line reads "Your answer: BD     Correct
    // answer: B". An answer with no letters prints as "none".
    const QString chosen = palvexa::choiceLetters(item.chosen);
    doc.band(6.0).label(QRectF(Left, 1.0, Width, 4.5),
                        QStringLiteral("Your answer: %1     Correct answer: %2")
                            .arg(chosen.isEmpty() ? QStringLiteral("none") : chosen,
                                 palvexa::choiceLetters(item.key)),
                        arial(10));

    // The explanation caption always prints, even over an empty text; the note prints only when it
    // holds more than whitespace.
    addCaptioned(doc, QStringLiteral("Explanation:"), item.explanation);
    if (!item.note.trimmed().isEmpty())
        addCaptioned(doc, QStringLiteral("Note:"), item.note);
    doc.band(4.0); // room before the next item's rule
}

} // namespace

QString pageNumberText(int page, int pages) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

void setUpReviewReportPrinter(QPrinter& printer) {
    report::setUpPrinter(printer, QStringLiteral("Review Report"));
}

report::Document reviewReportDocument(const ReviewReportData& data) {
    report::Document doc;
    // The header gets a block of its own, apart from the first item's.
    doc.beginBlock();
    addHeader(doc, data);
    bool any = false;
    for (const palvexa::ReviewedItem& item : data.items) {
        // With incorrectOnly, correct items are skipped; any records whether at least one item was
        // printed.
        if (data.incorrectOnly && item.correct)
            continue;
        addItem(doc, item);
        any = true;
    }
    if (!any) {
        doc.beginBlock();
        // With incorrectOnly this reads "No incorrect items.", taken from the filter's caption.
        doc.band(8.0).label(QRectF(Left, 2.0, Width, 4.5),
                            data.incorrectOnly
                                ? palvexa::noMatchText(palvexa::ReviewFilter::Incorrect)
                                : QStringLiteral("No items."),
                            arial(10));
    }
    // The callback receives each page's number and the page count, which gives the "Page k of n"
    // text on every page.
    doc.setFooter(FooterHeight, [](report::Band& footer, int page, int pages) {
        footer.line(RuleLeft, 1.852, Right - RuleLeft);
        footer.label(QRectF(RuleLeft, 2.381, 30.0, 3.969), QStringLiteral("Palvexa"), arial(9));
        footer.label(QRectF(Right - 50.0, 2.381, 50.0, 3.969), pageNumberText(page, pages),
                     arial(9, false, Qt::AlignRight));
    });
    return doc;
}

void renderReviewReport(QPrinter* printer, const ReviewReportData& data) {
    // A fresh document is built on every call from the data as it stands.
    reviewReportDocument(data).print(printer);
}
