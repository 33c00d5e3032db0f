/*
 * Loads a picture file into a QImage, chosen by its extension. BMP and ICO go through Qt's image
 * reader with that format forced. WMF and EMF go through the converter process, and the SVG it
 * returns is drawn at its reported size. Before drawing, boundSvgDrawing caps stroke widths and
 * font sizes in the SVG text, and every failure is thrown as a palvexa::Error naming the file.
 */
#include "platform/picture.h"

#include "platform/error.h"
#include "platform/metafile_process.h"
#include "platform/picture_limits.h"
#include "platform/svg_bounds.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>

namespace platform {

namespace {

[[noreturn]] void damaged(const QString& fileName, const QString& kind) {
    throw palvexa::Error(QStringLiteral("The picture file %1 is damaged or is not a %2 picture")
                             .arg(fileName, kind.toUpper()));
}

QImage renderSvg(const QByteArray& svg, const QSize& size, const QString& fileName,
                 const QString& kind) {
    if (!pictureSizeOk(size))
        damaged(fileName, kind);
    QSvgRenderer measure(svg);
    if (!measure.isValid())
        damaged(fileName, kind);
    const QRectF box = measure.viewBoxF();
    // A pen twice the larger side covers the whole picture from any line within it.
    double side = std::max(std::abs(box.width()), std::abs(box.height()));
    // A zero, NaN or very large side falls back to the larger pixel side; a 100 by 40 view box
    // gives a cap of 200.
    if (!(side > 0 && side < 1e9))
        side = std::max(size.width(), size.height());
    QSvgRenderer renderer(boundSvgDrawing(svg, 2 * side));
    if (!renderer.isValid())
        damaged(fileName, kind);
    // A size that cannot be allocated gives a null image, which is reported as damage rather than
    // drawn.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        damaged(fileName, kind);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QImage readRaster(const QByteArray& bytes, const QString& fileName, const QString& kind) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The extension decides the kind: a file of another kind under this name is not read.
    QImageReader reader(&buffer, kind.toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        damaged(fileName, kind);
    return image;
}

// The converters run in a process of their own; whatever goes wrong there is a damaged file.
QImage readMetafile(const QByteArray& bytes, const QString& fileName, const QString& kind) {
    const auto picture = convertMetafile(kind.toLatin1(), bytes);
    if (!picture)
        damaged(fileName, kind);
    return renderSvg(picture->svg, picture->size, fileName, kind);
}

} // namespace

// Copies the text between matches and replaces only captured numbers that fail to parse or exceed
// the limit in size. With a limit of 200, stroke-width="500" becomes 200, while "12" stays.
QByteArray boundSvgDrawing(const QByteArray& svg, double limit) {
    // As an attribute (stroke-width="12") or inside a style (stroke-width:12).
    static const QRegularExpression size(
        QStringLiteral(R"((stroke-width|font-size)(\s*=\s*["']|\s*:\s*)\s*([-+0-9.eE]+))"));
    const QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        const double value = m.captured(3).toDouble(&ok);
        if (ok && std::abs(value) <= limit)
            continue;
        out += QStringView(text).mid(done, m.capturedStart(3) - done);
        out += QString::number(limit, 'g', 10);
        done = m.capturedEnd(3);
    }
    // done stays 0 only when nothing was replaced, so the input comes back byte for byte, without
    // a round trip through QString.
    if (done == 0)
        return svg;
    out += QStringView(text).mid(done);
    return out.toUtf8();
}

QImage loadPicture(const QString& fileName) {
    const QString kind = QFileInfo(fileName).suffix().toLower();
    // The extension is checked first, so an unknown kind is refused without opening the file.
    if (kind != u"bmp" && kind != u"ico" && kind != u"wmf" && kind != u"emf")
        throw palvexa::Error(QStringLiteral("Unknown picture file extension (.%1)")
                                 .arg(QFileInfo(fileName).suffix()));

    QFile file(fileName);
    // An empty name gets the same message as a file that cannot be opened.
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw palvexa::Error(QStringLiteral("Cannot open file %1").arg(fileName));
    const QByteArray bytes = file.readAll();
    file.close();

    if (kind == u"emf" || kind == u"wmf")
        return readMetafile(bytes, fileName, kind);
    return readRaster(bytes, fileName, kind);
}

} // namespace platform
