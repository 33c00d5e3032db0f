/*
 * Paints a push button entirely by hand and keeps it in step with an optional QAction. The setters
 * store colour, caption colour and corner rounding and call update(), so each change shows on the
 * next paintEvent. Hover is tracked by enterEvent and leaveEvent, and pressed and enabled state
 * come from QAbstractButton; paintEvent reads all of these to choose the base colour and gradient.
 * setAction wires the button both ways: the action's changed signal calls syncFromAction, and
 * clicked triggers the action.
 */
#include "widgets/shape_button.h"

#include "widgets/button_keys.h"
#include "widgets/contrast.h"

#include <QAction>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace widgets {

ShapeButton::ShapeButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // A fixed pixel size makes sizeHint and the caption band in paintEvent come out the same on
    // any screen DPI setting.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    setFont(f);
}

ShapeButton::ShapeButton(const QString& text, const QColor& color, QWidget* parent)
    : ShapeButton(parent) {
    setText(text);
    setColor(color);
}

void ShapeButton::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ShapeButton::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void ShapeButton::setCornerBias(int percent) {
    // Values are clamped to 0..50, so setCornerBias(70) stores 50 and setCornerBias(-5) stores 0.
    cornerBias_ = qBound(0, percent, 50);
    update();
}

// followText is stored even when the action is unchanged. The old action's connections are cut in
// both directions before the new one is attached, so a replaced action no longer drives the button
// or is triggered by it.
void ShapeButton::setAction(QAction* action, bool followText) {
    followText_ = followText;
    if (action_ == action)
        return;
    if (action_) {
        disconnect(action_, nullptr, this, nullptr);
        disconnect(this, &QAbstractButton::clicked, action_, nullptr);
    }
    action_ = action;
    if (!action)
        return;
    // Syncing once right away gives the button the action's current text and state. Without it,
    // they would only appear after the action's next change.
    syncFromAction();
    connect(action, &QAction::changed, this, &ShapeButton::syncFromAction);
    connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
}

void ShapeButton::syncFromAction() {
    // action_ is a QPointer, so it reads null once the action has been deleted, and the sync then
    // does nothing.
    if (!action_)
        return;
    if (followText_)
        setText(action_->text());
    setEnabled(action_->isEnabled());
    setVisible(action_->isVisible());
}

QSize ShapeButton::sizeHint() const {
    const QFontMetrics fm(font());
    // Empty text is measured as "X", so a caption-less button keeps a usable height and width. For
    // example, a caption 40×16 pixels gives 64×30.
    const QSize t = fm.size(Qt::TextShowMnemonic, text().isEmpty() ? QStringLiteral("X") : text());
    return {t.width() + 24, t.height() + 14};
}

QSize ShapeButton::minimumSizeHint() const {
    return sizeHint();
}

bool ShapeButton::event(QEvent* event) {
    // The key handler gets each event first; when it returns true the event counts as handled and
    // the base class never sees it.
    return pressOnKey(this, event, ButtonKeys::AcceleratorAndEnter) ||
           QAbstractButton::event(event);
}

void ShapeButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ShapeButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ShapeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Insetting by half a pixel puts the 1-pixel edge on pixel centres, so the antialiased outline
    // stays crisp.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Radius is the shorter side times cornerBias_ percent times 1.6. A 100×30 button has r of
    // 99×29, so at the default 15 this gives 29·0.15·1.6 ≈ 6.96.
    const qreal radius = qMin(r.width(), r.height()) * cornerBias_ / 100.0 * 1.6;
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);

    QColor base = color_;
    if (!isEnabled()) {
        const int gray = qGray(base.rgb());
        base = QColor(gray, gray, gray).lighter(140);
    } else if (isDown()) {
        base = base.darker(125);
    } else if (hovered_) {
        base = base.lighter(125);
    }

    // Body: light at the top, the colour in the middle, deeper at the bottom; inverted look
    // while pressed. The caption's band stays dark (or light) enough for the caption to read
    // at 4.5:1: the light shading ramps up above it and down below it.
    const QColor fg = isEnabled() ? textColor_ : QColor(235, 235, 235);
    QList<QPair<qreal, QColor>> stops;
    if (isDown())
        stops = {{0.0, base.darker(130)}, {1.0, base.lighter(150)}};
    else
        stops = {{0.0, base.lighter(190)}, {0.45, base}, {1.0, base.darker(140)}};
    const QFontMetricsF fm(font());
    const qreal shift = isDown() ? 1 : 0;
    // The caption's vertical band is expressed as a 0..1 gradient position, padded by one pixel
    // and moved down a pixel while pressed. With r.top 0.5, height 29, centre 15 and font height
    // 16, top is (15−8−1−0.5)/29 ≈ 0.19 and bottom ≈ 0.81.
    const qreal captionTop =
        qBound<qreal>(0, (r.center().y() + shift - fm.height() / 2 - 1 - r.top()) / r.height(), 1);
    const qreal captionBottom =
        qBound<qreal>(0, (r.center().y() + shift + fm.height() / 2 + 1 - r.top()) / r.height(), 1);
    // Linear RGB interpolation between the two stops around t; a t past the last stop yields the
    // last colour, and equal positions use f = 0 to avoid dividing by zero.
    const auto colourAt = [&stops](qreal t) {
        for (qsizetype i = 1; i < stops.size(); ++i) {
            if (t > stops[i].first)
                continue;
            const auto& [t0, c0] = stops[i - 1];
            const auto& [t1, c1] = stops[i];
            const qreal f = t1 > t0 ? (t - t0) / (t1 - t0) : 0;
            return QColor::fromRgbF(c0.redF() + (c1.redF() - c0.redF()) * f,
                                    c0.greenF() + (c1.greenF() - c0.greenF()) * f,
                                    c0.blueF() + (c1.blueF() - c0.blueF()) * f);
        }
        return stops.last().second;
    };
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    // When enabled, the plain stops inside the caption band (here the 0.45 stop) are left out, so
    // they do not compete with the readable stops set next; when disabled, all of them are kept.
    for (const auto& [t, c] : stops)
        if (t < captionTop || t > captionBottom || !isEnabled())
            body.setColorAt(t, c);
    if (isEnabled()) {
        // A few stops across the caption's band, each readable; between two readable stops
        // the blend reads too.
        constexpr int Steps = 4;
        for (int i = 0; i <= Steps; ++i) {
            // In the example, stops land at about 0.19, 0.34, 0.50, 0.66 and 0.81.
            const qreal t = captionTop + (captionBottom - captionTop) * i / Steps;
            body.setColorAt(t, readableBehind(colourAt(t), fg));
        }
    }
    p.fillPath(shape, body);

    // Soft highlight band across the upper part, above the caption.
    if (!isDown()) {
        const qreal bandBottom =
            qMin(r.top() + r.height() * 0.48, r.top() + captionTop * r.height() - 1);
        const QRectF band(r.left() + 2, r.top() + 1.5, r.width() - 4, bandBottom - r.top() - 1.5);
        if (band.height() > 1) {
            QPainterPath hl;
            // The band's corner radius follows the body's radius minus its inset but never exceeds
            // half the band height, here min(5.46, 1.5) = 1.5.
            const qreal br = qMin(qMax<qreal>(0, radius - 1.5), band.height() / 2);
            hl.addRoundedRect(band, br, br);
            QLinearGradient shine(band.topLeft(), band.bottomLeft());
            shine.setColorAt(0.0, QColor(255, 255, 255, 150));
            shine.setColorAt(1.0, QColor(255, 255, 255, 20));
            p.fillPath(hl, shine);
        }
    }

    // Darker edge.
    p.setPen(QPen(base.darker(200), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // Caption, mnemonic underlined; shifted by a pixel while pressed.
    QRectF textRect = r;
    if (isDown())
        textRect.translate(1, 1);
    p.setFont(font());
    if (isEnabled()) {
        // The translucent black copy drawn 0.8 pixels lower right acts as a drop shadow; disabled
        // buttons skip it.
        p.setPen(QColor(0, 0, 0, 90));
        p.drawText(textRect.translated(0.8, 0.8), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    p.setPen(fg);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    // Focus ring: a dotted line inside the edge.
    if (hasFocus()) {
        const qreal inset = 3.5;
        QPen ring(QColor(255, 255, 255, 220), 1.0, Qt::DotLine);
        p.setPen(ring);
        // Shrinking the radius by the inset keeps the dotted ring parallel to the rounded edge.
        const qreal fr = qMax<qreal>(0, radius - inset);
        p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), fr, fr);
    }
}

} // namespace widgets
