// The item page: its choice lines, the page read back from a PDF, and the print dialog.

#include "pdf_text.h"
#include "support/scripted_dialogs.h"
#include "ui/exam/item_report.h"
#include "ui/view_exam.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using testsupport::ExamFixture;
using Choices = std::array<QString, 6>;

// Registers the six-string array as a metatype so it can serve as a QTest data column in
// choiceLines_data and be read back with QFETCH.
Q_DECLARE_METATYPE(Choices)

namespace {

// Sets the template's header, question, footer and body fields for one item; ppMemo2 comes from
// choiceLines, joined with newlines, and ends with a two-line explanation written with CRLF.
void fill(ItemReportTemplate& r, const Choices& choices) {
    r.ppMemo1 = QStringLiteral("Which tool shows the paging file size?");
    r.ppLabel4 = QStringLiteral("Palvexa, Practice Exam A");
    r.ppLabel1 = QStringLiteral("Item Number: 3");
    r.ppMemo2 =
        ItemReportTemplate::choiceLines(choices, QStringLiteral("Use System.\r\nSee Performance."))
            .join(QLatin1Char('\n'));
    r.ppLabel5 = QStringLiteral("Palvexa");
}

// Points a printer at a PDF file. The tests call this on the printer that the print dialog holds,
// so the code under test writes a file that the PDF readers can open.
void toPdf(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

} // namespace

class ItemReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each label is the letter, a period and two spaces. Each printed choice is followed by one
    // empty line, b is printed even when it is empty, and the explanation is the last line.
    void choiceLines_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QStringList>("lines");
        const QString e;
        QTest::addRow("four choices")
            << Choices{"A1", "B1", "C1", "D1", "", ""}
            << QStringList{"a.  A1", e, "b.  B1", e, "c.  C1", e, "d.  D1", e, e, e, e, "Why."};
        QTest::addRow("empty b still printed")
            << Choices{"A1", "", "", "", "", ""}
            << QStringList{"a.  A1", e, "b.  ", e, e, e, e, e, e, "Why."};
        QTest::addRow("six choices")
            << Choices{"1", "2", "3", "4", "5", "6"}
            << QStringList{"a.  1", e,       "b.  2", e,       "c.  3", e, "d.  4",
                           e,       "e.  5", e,       "f.  6", e,       e, "Why."};
        // A blank c between filled choices leaves a single empty line where it stands, with no
        // label: a, blank, b, blank, the empty c, d, then four blanks before the explanation.
        QTest::addRow("gap in the middle")
            << Choices{"1", "2", "", "4", "", ""}
            << QStringList{"a.  1", e, "b.  2", e, e, "d.  4", e, e, e, e, "Why."};
    }
    void choiceLines() {
        QFETCH(Choices, choices);
        QFETCH(QStringList, lines);
        const QStringList got = ItemReportTemplate::choiceLines(choices, QStringLiteral("Why."));
        QCOMPARE(got, lines);
        // Every row has exactly seven empty lines. Four choices use one after each of a to d and
        // three more before the explanation; six choices use one after each choice and one more.
        QCOMPARE(got.count(QString()), 7);
    }

    // File > Print this item on the third item of an exam: the page, read back from the PDF,
    // carries that item's texts and its position in the exam (3), not its identifier.
    void printsThePage() {
        ExamFixture fx;
        // A failed fixture set-up stops the test here and prints the fixture's error text.
        QVERIFY2(fx.setUp(), qPrintable(fx.error()));
        const QStringList two = {QStringLiteral("x"), QStringLiteral("y")};
        // The third item has a blank second choice and the identifier 140. The first two items
        // only fill positions 1 and 2, so the page must show "3".
        startExamWith({item(QStringLiteral("First"), two, QStringLiteral("a"), false, {}, {}, 101),
                       item(QStringLiteral("Second"), two, QStringLiteral("a"), false, {}, {}, 102),
                       item(QStringLiteral("Which tool shows the paging file size?"),
                            {QStringLiteral("Control Panel"), QString(),
                             QStringLiteral("Task Manager"), QStringLiteral("Regedit")},
                            QStringLiteral("a"), false, {},
                            QStringLiteral("Use System.\r\nSee Performance."), 140)});
        // Two clicks on Next move from item 1 to item 3, and File > Print acts on item 3.
        QTest::mouseClick(TestForm->NextButton, Qt::LeftButton);
        QTest::mouseClick(TestForm->NextButton, Qt::LeftButton);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("item.pdf"));
        keepForLooking(dir, path);
        ScriptedDialogs script;
        // Acts for the user: it sends the dialog's own printer to the PDF and accepts, so the
        // print lands at path.
        script.expectModal("QPrintDialog", [&](QDialog* d) {
            toPdf(*qobject_cast<QPrintDialog*>(d)->printer(), path);
            d->done(QDialog::Accepted);
        });
        TestForm->Print1->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));

        QCOMPARE(pdfPageCount(path), 1);
        // The text tool writes runs of spaces as one.
        const QString text = pdfLayoutText(path);
        const QStringList inOrder = {
            "Orvenda",          "Palvexa, Practice Exam A",
            "Item Number: 3",   "Which tool shows the paging file size?",
            "a. Control Panel", "b.",
            "c. Task Manager",  "d. Regedit",
            "Use System.",      "See Performance.",
            "Palvexa",
        };
        // Each search starts where the last match ended, so every text must follow the one before
        // it. The blank choice must still show its bare "b." label between a and c.
        qsizetype at = 0;
        for (const QString& s : inOrder) {
            const qsizetype found = text.indexOf(s, at);
            QVERIFY2(found >= 0,
                     qPrintable(s + QStringLiteral(" missing or out of order in:\n") + text));
            at = found + s.size();
        }
        // The item has only four choices, so no fifth label may appear, and its identifier must
        // not reach the page.
        QVERIFY(!text.contains(QStringLiteral("e. ")));
        QVERIFY(!text.contains(QStringLiteral("140")));
        fx.tearDown();
    }

    void cutsALongItemAtThePageEnd() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        ItemReportTemplate r;
        // Only two choices are filled, so the long body comes entirely from the replaced
        // explanation below.
        fill(r, {"a", "b", "", "", "", ""});
        QStringList many;
        for (int i = 1; i <= 120; ++i)
            many << QStringLiteral("Paragraph%1").arg(i);
        // 120 lines are more than one page holds. The page is cut where the body runs out of room;
        // no second page follows.
        r.ppMemo2 = many.join(QLatin1Char('\n'));
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, path);
        // Draws straight onto the given printer with no dialog, which is why toPdf is called on it
        // first.
        r.render(&printer);
        QCOMPARE(pdfPageCount(path), 1);
        const auto words = pdfWords(path);
        QVERIFY(!findWord(words, "Paragraph1").text.isEmpty());
        QVERIFY(findWord(words, "Paragraph120").text.isEmpty());
        QVERIFY(!findWord(words, "Palvexa").text.isEmpty()); // the footer stays
    }

    // The print dialog goes through the modal seam over the one kept printer; Cancel prints
    // nothing.
    void printDialogKeepsThePrinter() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dialog.pdf"));
        ItemReportTemplate r;
        fill(r, {"x", "y", "", "", "", ""});
        // printer() returns the template's single printer. The pointer is kept so the test can
        // check that both dialog runs get this same object and that it outlives them.
        QPrinter* kept = r.printer();
        QCOMPARE(kept->docName(), QStringLiteral("Report"));
        {
            ScriptedDialogs script;
            script.expectModal("QPrintDialog", [&](QDialog* d) {
                auto* dialog = qobject_cast<QPrintDialog*>(d);
                QVERIFY(dialog && dialog->printer() == kept);
                toPdf(*dialog->printer(), path);
                dialog->done(QDialog::Accepted);
            });
            r.print(nullptr);
            QVERIFY2(script.done(), qPrintable(script.report()));
        }
        QVERIFY(QFile::exists(path));
        // The file is removed so that its absence at the end shows the cancelled run wrote
        // nothing.
        QVERIFY(QFile::remove(path));
        {
            ScriptedDialogs script;
            script.expectModal("QPrintDialog", [&](QDialog* d) {
                QCOMPARE(qobject_cast<QPrintDialog*>(d)->printer(), kept);
                d->done(QDialog::Rejected);
            });
            r.print(nullptr);
            QVERIFY2(script.done(), qPrintable(script.report()));
        }
        QCOMPARE(r.printer(), kept);
        // Cancelling does not undo the output file name set during the accepted run.
        QCOMPARE(kept->outputFileName(), path); // the setup chosen before is still there
        QVERIFY(!QFile::exists(path));
    }

    // A printer that cannot be printed to is named in the error box, not passed over.
    void printFailureIsReported() {
        ItemReportTemplate r;
        fill(r, {"x", "y", "", "", "", ""});
        // The folder does not exist, so the PDF output cannot be opened.
        const QString path = QStringLiteral("/nonexistent-folder/item.pdf");
        ScriptedDialogs script;
        script
            .expectModal("QPrintDialog",
                         [&](QDialog* d) {
                             toPdf(*qobject_cast<QPrintDialog*>(d)->printer(), path);
                             d->done(QDialog::Accepted);
                         })
            .expectError(QStringLiteral("Cannot print to %1.").arg(path));
        // guard runs the print and must return false here, while the scripted error check confirms
        // the message named the path.
        QVERIFY(!app::guard([&] { r.print(nullptr); }));
        QVERIFY2(script.done(), qPrintable(script.report()));
    }
};

QTEST_MAIN(ItemReportTest)
#include "item_report_test.moc"
