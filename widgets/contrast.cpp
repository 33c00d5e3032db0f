/*
 * Measures WCAG contrast from relative luminance. readableBehind halves its way along the blend
 * from a background towards black or white until it finds the least shift that reaches the ratio.
 */
#include "widgets/contrast.h"

#include <QtMath>

namespace widgets {

namespace {

double luminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        // Each sRGB channel is linearised before it is weighted. For example, 128 gives s ≈ 0.502,
        // which is above the threshold, so the result is ((0.502 + 0.055) / 1.055)^2.4 ≈ 0.216.
        return s <= 0.04045 ? s / 12.92 : qPow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The added 0.05 keeps black's zero luminance from being a divisor: white on black gives 1.05
    // / 0.05 = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableBehind(const QColor& behind, const QColor& text, double ratio) {
    if (contrastRatio(behind, text) >= ratio)
        return behind;
    // Mixed toward black under lighter letters, toward white under darker ones: the least mix
    // that reads, found by halving.
    const QColor goal = luminance(text) > luminance(behind) ? QColor(Qt::black) : QColor(Qt::white);
    const auto mix = [&](double t) {
        const auto part = [t](int from, int to) { return qRound(from + (to - from) * t); };
        return QColor(part(behind.red(), goal.red()), part(behind.green(), goal.green()),
                      part(behind.blue(), goal.blue()));
    };
    double low = 0, high = 1;
    // high only moves to a t that passed the test. The result is therefore a tested mix, or full
    // black or white if no tested mix passed.
    for (int i = 0; i < 20; ++i) {
        const double t = (low + high) / 2;
        (contrastRatio(mix(t), text) >= ratio ? high : low) = t;
    }
    return mix(high);
}

} // namespace widgets
