#pragma once

class QPainter;
class QPrinter;
class QString;

namespace report {

// Margins of every printed report, in millimetres.
constexpr double MarginMm = 6.35;

// A4 portrait with the reports' margins, positions in millimetres, under the given job name.
void setUpPrinter(QPrinter& printer, const QString& documentName);

// Starts painting on the printer; throws the error that names the printer or file when the
// printer cannot be opened (no such printer, a file that cannot be written).
void beginPrinting(QPainter& painter, QPrinter* printer);

} // namespace report
