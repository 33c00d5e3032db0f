#pragma once

#include <QByteArray>

namespace platform {

// The drawing of a converted metafile, with every pen width and font size above `limit` user
// units brought down to it. The loader's limit is twice the larger side of the drawing's view
// box: a wider pen or font draws nothing more, and a huge one stalls the painter for seconds.
QByteArray boundSvgDrawing(const QByteArray& svg, double limit);

} // namespace platform
