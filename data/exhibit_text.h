#pragma once

// The text alternative of an exhibit picture: what the picture shows, in words, kept as UTF-8
// in a file named after the picture with ".txt" added ("disk-layout.bmp.txt"), beside it.

#include <QString>

namespace data {

QString pictureTextFile(const QString& pictureFile);

// The picture's text, without closing line breaks; empty when there is no such file or it
// cannot be read.
QString readPictureText(const QString& pictureFile);

} // namespace data
