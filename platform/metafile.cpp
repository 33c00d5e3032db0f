/*
 * Converts WMF and EMF bytes to an SVG drawing plus a size on screen in pixels, and metafileToSvg
 * picks the converter by kind. Each converter first walks the record chain itself and rejects any
 * record whose size would leave the data. It then works out the picture size and checks it with
 * pictureSizeOk, and only then hands the bytes to the C library. Any failed check or library
 * failure yields nullopt rather than an error.
 */
#include "platform/metafile.h"

#include "platform/picture_limits.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace platform {

namespace {

// These little-endian readers do no bounds checks; each caller must first make sure that at plus
// the field's width fits inside b.
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
qint16 s16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<qint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 s32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// Enhanced metafile: a header record with the " EMF" signature, then records up to EMR_EOF,
// each inside the file. Checked here so that the converter never reads past the data.
std::optional<ConvertedMetafile> convertEmf(QByteArray bytes) {
    constexpr qsizetype HeaderSize = 88;
    constexpr quint32 EmrHeader = 1, EmrEof = 14, Signature = 0x464D4520;
    const qsizetype length = bytes.size();
    if (length < HeaderSize || u32(bytes, 0) != EmrHeader || u32(bytes, 40) != Signature)
        return std::nullopt;
    const quint32 headerSize = u32(bytes, 4);
    bool sawEof = false;
    // Each record's byte size is read at offset 4, and the walk stops at the first record whose
    // type is EmrEof. A size under 8, not a multiple of 4, or reaching past the end rejects the
    // file, and the size floor means a zero size cannot stall the walk.
    for (qsizetype at = 0; at + 8 <= length;) {
        const quint32 size = u32(bytes, at + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(length - at))
            return std::nullopt;
        if (u32(bytes, at) == EmrEof) {
            sawEof = true;
            break;
        }
        at += size;
    }
    // A chain that ends without an EmrEof record, or a header size below HeaderSize, is refused.
    if (!sawEof || headerSize < HeaderSize)
        return std::nullopt;
    // The description (UTF-16 characters) lies inside the header record.
    const quint64 descriptionChars = u32(bytes, 60), descriptionAt = u32(bytes, 64);
    // The sum is taken in 64 bits, so a huge character count cannot wrap around and slip past the
    // check.
    if (descriptionChars != 0 &&
        (descriptionAt < HeaderSize || descriptionAt + 2 * descriptionChars > headerSize))
        return std::nullopt;

    // The frame (hundredths of a millimetre) gives the picture's size on screen; a file
    // without one falls back to its bounds in device pixels.
    auto side = [](qint64 v) { return int(std::clamp<qint64>(v, 0, MaxPictureSide + 1)); };
    // side clamps to 0..MaxPictureSide+1, so a huge frame still fails pictureSizeOk instead of
    // overflowing int. For example, a frame 2540 units wide (25.4 mm) gives ScreenDpi pixels.
    const qint64 frameW = qint64(s32(bytes, 32)) - s32(bytes, 24);
    const qint64 frameH = qint64(s32(bytes, 36)) - s32(bytes, 28);
    QSize size(side(std::llround(double(frameW) * ScreenDpi / 2540.0)),
               side(std::llround(double(frameH) * ScreenDpi / 2540.0)));
    // The bounds are inclusive device pixels, which is why 1 is added: a left of 0 and a right of
    // 99 give 100.
    if (frameW <= 0 || frameH <= 0)
        size = QSize(side(qint64(s32(bytes, 16)) - s32(bytes, 8) + 1),
                     side(qint64(s32(bytes, 20)) - s32(bytes, 12) + 1));
    if (!pictureSizeOk(size))
        return std::nullopt;

    generatorOptions options{};
    // The options take a writable char*, so the empty namespace lives in a local array rather than
    // a literal.
    char nameSpace[] = "";
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(bytes.data(), size_t(length), &out, &outLength, &options);
    // The converter's buffer is released with free whether or not the conversion succeeded.
    QByteArray svg = out ? QByteArray(out, qsizetype(outLength)) : QByteArray();
    std::free(out);
    if (!ok || svg.isEmpty())
        return std::nullopt;
    return ConvertedMetafile{size, svg};
}

// Windows metafile, with or without the placeable header in front of the standard one.
std::optional<ConvertedMetafile> convertWmf(QByteArray bytes) {
    constexpr quint32 PlaceableKey = 0x9AC6CDD7;
    constexpr qsizetype PlaceableSize = 22, HeaderSize = 18;
    const qsizetype length = bytes.size();
    // The placeable header is recognised only by its leading key; when it is there, its
    // PlaceableSize bytes come before the standard header.
    const bool placeable = length >= 4 && u32(bytes, 0) == PlaceableKey;
    const qsizetype header = placeable ? PlaceableSize : 0;
    if (length < header + HeaderSize)
        return std::nullopt;
    const quint16 type = u16(bytes, header), headerWords = u16(bytes, header + 2),
                  version = u16(bytes, header + 4);
    // Only these type, header-length and version values pass, so other headers are refused before
    // the library sees the data.
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
        return std::nullopt;
    // Each record's size, in 16-bit words, is at its start and its function at offset 4; a 3-word
    // record advances 6 bytes. A size under 3 words, or one past the data, rejects the file.
    for (qsizetype at = header + HeaderSize; at + 6 <= length;) {
        const quint32 words = u32(bytes, at);
        if (words < 3 || quint64(words) * 2 > quint64(length - at))
            return std::nullopt;
        if (u16(bytes, at + 4) == 0) // end of the records
            break;
        at += qsizetype(words) * 2;
    }

    double widthPt = 0, heightPt = 0;
    QSize size;
    if (placeable) {
        // Placeable bounds count inch units to the inch. With inch 1440, a box 2880 wide gives 144
        // points and 2*ScreenDpi pixels.
        const int inch = u16(bytes, 14);
        const int w = s16(bytes, 10) - s16(bytes, 6), h = s16(bytes, 12) - s16(bytes, 8);
        if (inch <= 0 || w <= 0 || h <= 0)
            return std::nullopt;
        widthPt = w * 72.0 / inch;
        heightPt = h * 72.0 / inch;
        size =
            QSize(int(std::lround(w * ScreenDpi / inch)), int(std::lround(h * ScreenDpi / inch)));
        if (!pictureSizeOk(size))
            return std::nullopt;
    }

    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    // A failed create may still leave a handle; it is destroyed here because Release does not
    // exist yet.
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return std::nullopt;
    }
    // Every buffer the library hands out belongs to the handle and goes with it.
    struct Release {
        wmfAPI* api;
        // This runs on every return below, including the nullopt ones after a failed scan or play.
        ~Release() { wmf_api_destroy(api); }
    } release{api};

    wmfD_Rect box{};
    // Scanning fills box with the drawing's extent in points, which gives the size when there is
    // no placeable header.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), long(length)) !=
            wmf_E_None ||
        wmf_scan(api, 0, &box) != wmf_E_None)
        return std::nullopt;
    if (placeable) {
        // The whole frame, in points from its top left corner, not just the drawn part.
        box.TL = {0, 0};
        box.BR = {float(widthPt), float(heightPt)};
    } else {
        // Example: a box 72 points wide gives ScreenDpi pixels, and ceil rounds any fraction up.
        // The check below is written as a negation so that a NaN extent also fails.
        const double w = std::ceil((box.BR.x - box.TL.x) * ScreenDpi / 72.0),
                     h = std::ceil((box.BR.y - box.TL.y) * ScreenDpi / 72.0);
        if (!(w > 0 && h > 0 && w <= MaxPictureSide && h <= MaxPictureSide))
            return std::nullopt;
        size = QSize(int(w), int(h));
        if (!pictureSizeOk(size))
            return std::nullopt;
    }
    wmf_svg_t* device = WMF_SVG_GetData(api);
    char description[] = "exhibit";
    // The SVG device writes into a memory stream, and destroying the stream returns its bytes in
    // out. The stream is destroyed even when playing fails.
    device->out = wmf_stream_create(api, nullptr);
    device->Description = description;
    device->bbox = box;
    device->width = unsigned(size.width());
    device->height = unsigned(size.height());
    const wmf_error_t played = wmf_play(api, 0, &box);
    char* out = nullptr;
    unsigned long outLength = 0;
    wmf_stream_destroy(api, device->out, &out, &outLength);
    if (played != wmf_E_None || !out)
        return std::nullopt;
    return ConvertedMetafile{size, QByteArray(out, qsizetype(outLength))};
}

} // namespace

// Any other kind gives nullopt, the same answer as data that is not a picture.
std::optional<ConvertedMetafile> metafileToSvg(const QByteArray& kind, QByteArray bytes) {
    if (kind == "emf")
        return convertEmf(std::move(bytes));
    if (kind == "wmf")
        return convertWmf(std::move(bytes));
    return std::nullopt;
}

} // namespace platform
