/*
 * Prepares printers for the reports and opens them for painting. A failure to open becomes an
 * error naming the output target.
 */
#include "report/printer.h"

#include "platform/error.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace report {

void setUpPrinter(QPrinter& printer, const QString& documentName) {
    printer.setDocName(documentName);
    // With full page off, the painter's origin is the printable area's corner, as paint expects.
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                      QPageLayout::Millimeter));
}

void beginPrinting(QPainter& painter, QPrinter* printer) {
    if (painter.begin(printer))
        return;
    const QString target =
        printer->outputFileName().isEmpty() ? printer->printerName() : printer->outputFileName();
    throw palvexa::Error(QStringLiteral("Cannot print to %1").arg(target));
}

} // namespace report
