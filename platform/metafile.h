#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

// Metafile to SVG, through the two C converters. They are not safe on untrusted files (they
// hang, crash and read past the data on damaged ones), so only the converter program
// palvexa-metafile calls this, in a process of its own under a time and memory limit; the
// program itself asks through convertMetafile (picture.h's loader does).
namespace platform {

struct ConvertedMetafile {
    QSize size;     // the picture's size on screen, in pixels
    QByteArray svg; // the drawing, to be drawn at that size
};

// `kind` is "wmf" or "emf". Nothing when the data is not a picture of that kind.
std::optional<ConvertedMetafile> metafileToSvg(const QByteArray& kind, QByteArray bytes);

} // namespace platform
