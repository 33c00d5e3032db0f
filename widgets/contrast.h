#pragma once

#include <QColor>

namespace widgets {

// Contrast of two colours as WCAG 2.1 measures it: from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The colour nearest to `behind`, darkened under lighter letters or lightened under darker
// ones, on which `text` reads at `ratio` or better.
QColor readableBehind(const QColor& behind, const QColor& text, double ratio = 4.5);

} // namespace widgets
