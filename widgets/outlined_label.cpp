/*
 * Paints a QLabel's plain text as a filled path, with an optional outline, an offset shadow and a
 * rounded plate behind it, and does its own word wrapping. layoutLines breaks the text into lines,
 * and sizeHint, heightForWidth and paintEvent all measure with it. Each of them adds extra()
 * pixels of room for the outline, the shadow and antialiasing. Colour setters only repaint; shadow
 * depth also updates geometry, and switching the plate on or off changes the contents margins.
 */
#include "widgets/outlined_label.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace widgets {

OutlinedLabel::OutlinedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

OutlinedLabel::OutlinedLabel(const QString& text, QWidget* parent) : OutlinedLabel(parent) {
    setText(text);
}

void OutlinedLabel::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void OutlinedLabel::setOutlineColor(const QColor& color) {
    outlineColor_ = color;
    update();
}

void OutlinedLabel::setShadowColor(const QColor& color) {
    shadowColor_ = color;
    update();
}

namespace {
constexpr int PlatePad = 3;
}

void OutlinedLabel::setPlateColor(const QColor& color) {
    // Margins change only when the plate is switched on or off, not when only its colour changes.
    if (color.isValid() != plateColor_.isValid())
        setContentsMargins(color.isValid() ? QMargins(PlatePad, 0, PlatePad, 0) : QMargins());
    plateColor_ = color;
    update();
}

void OutlinedLabel::setShadowDepth(int pixels) {
    // Negative depths clamp to 0. The size hint depends on depth, hence updateGeometry.
    shadowDepth_ = qMax(0, pixels);
    updateGeometry();
    update();
}

// Room beyond the letters: a pixel each side for the outline pen, the shadow, and a pixel for
// antialiased edges.
int OutlinedLabel::pad() const {
    return outlineColor_.isValid() ? 1 : 0;
}
int OutlinedLabel::extra() const {
    // For example, with an outline and a depth of 2 this gives 2 × 1 + 2 + 1 = 5 pixels.
    return 2 * pad() + shadowDepth_ + 1;
}

// Width of a line's letters: italic and bold glyphs may reach past the advance.
static int letterWidth(const QFontMetricsF& fm, const QString& line) {
    return qCeil(qMax(fm.horizontalAdvance(line), fm.boundingRect(line).right()));
}

QStringList OutlinedLabel::layoutLines(int width) const {
    QString t = text();
    // Both "\r\n" and a lone "\r" become "\n", so any line ending starts a new paragraph.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    // Without word wrap, or with no width to fit, each paragraph is one line.
    if (!wordWrap() || width <= 0)
        return paragraphs;
    const QFontMetricsF fm(font());
    QStringList lines;
    for (const QString& para : paragraphs) {
        QString line;
        for (const QString& word : para.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // Words are never split: a word wider than the width gets a line of its own.
            if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        lines << line;
    }
    return lines;
}

QSize OutlinedLabel::sizeHint() const {
    const QFontMetricsF fm(font());
    // With wrap on, the hint wraps to the current width less extra(). Without wrap, 0 keeps each
    // paragraph whole.
    const QStringList lines = layoutLines(wordWrap() ? width() - extra() : 0);
    int w = 0;
    for (const QString& line : lines)
        w = qMax(w, letterWidth(fm, line));
    const QMargins m = contentsMargins();
    return {w + extra() + m.left() + m.right(),
            qCeil(lines.size() * fm.lineSpacing()) + extra() + m.top() + m.bottom()};
}

QSize OutlinedLabel::minimumSizeHint() const {
    if (wordWrap())
        return {0, QFontMetrics(font()).lineSpacing() + extra()};
    return sizeHint();
}

int OutlinedLabel::heightForWidth(int width) const {
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    const QStringList lines = layoutLines(width - extra() - m.left() - m.right());
    // For example, three lines at a spacing of 17, with extra 5 and no margins, give 3 × 17 + 5 =
    // 56.
    return int(lines.size()) * fm.lineSpacing() + extra() + m.top() + m.bottom();
}

void OutlinedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const int p0 = pad();
    const int p1 = pad() + shadowDepth_ + 1;
    // The letters sit pad pixels in from the top-left and leave pad + shadow + 1 at the
    // bottom-right, so the shadow fits inside the contents rect.
    const QRect area = contentsRect().adjusted(p0, p0, -p1, -p1);
    const QFontMetricsF fm(font());
    const QStringList lines = layoutLines(area.width());
    const qreal blockHeight = lines.size() * fm.lineSpacing();

    qreal y = area.top();
    const Qt::Alignment a = alignment();
    if (a & Qt::AlignVCenter)
        y += (area.height() - blockHeight) / 2;
    else if (a & Qt::AlignBottom)
        y += area.height() - blockHeight;

    QPainterPath path;
    for (const QString& line : lines) {
        const qreal w = letterWidth(fm, line);
        qreal x = area.left();
        if (a & Qt::AlignHCenter)
            x += (area.width() - w) / 2;
        else if (a & Qt::AlignRight)
            x += area.width() - w;
        // addText takes the baseline, so the ascent is added to the line's top.
        path.addText(QPointF(x, y + fm.ascent()), font(), line);
        y += fm.lineSpacing();
    }

    if (plateColor_.isValid() && !path.isEmpty()) {
        // The plate spans the letters' width plus the shadow and PlatePad on each side, over the
        // label's full height, and is clipped to the widget.
        const QRectF letters = path.boundingRect().adjusted(0, 0, shadowDepth_, shadowDepth_);
        const QRectF plate = QRectF(letters.left() - PlatePad, rect().top(),
                                    letters.width() + 2 * PlatePad, rect().height())
                                 .intersected(QRectF(rect()));
        p.setPen(Qt::NoPen);
        p.setBrush(plateColor_);
        p.drawRoundedRect(plate, 3, 3);
    }
    // Layers are painted as plate, then shadow, then fill, then outline, each over the one before.
    if (shadowDepth_ > 0) {
        p.fillPath(path.translated(shadowDepth_, shadowDepth_), shadowColor_);
    }
    p.fillPath(path, textColor_);
    if (outlineColor_.isValid()) {
        // The 1-pixel pen is centred on the glyph edge, so half of it lies over the fill.
        p.strokePath(path, QPen(outlineColor_, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

} // namespace widgets
