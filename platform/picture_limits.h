#pragma once

#include <QSize>

namespace platform {

// Pictures say their own size; beyond these a header is taken for garbage rather than
// allocating an image of gigabytes.
constexpr int MaxPictureSide = 8192;
constexpr qint64 MaxPicturePixels = 4096LL * 4096;
constexpr double ScreenDpi = 96.0;

inline bool pictureSizeOk(const QSize& size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxPictureSide &&
           size.height() <= MaxPictureSide &&
           qint64(size.width()) * size.height() <= MaxPicturePixels;
}

} // namespace platform
