/*
 * Reads an exhibit picture's text alternative from the file beside it.
 */
#include "data/exhibit_text.h"

#include <QFile>

namespace data {

QString pictureTextFile(const QString& pictureFile) {
    return pictureFile + QStringLiteral(".txt");
}

QString readPictureText(const QString& pictureFile) {
    QFile f(pictureTextFile(pictureFile));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    // Strips any mix of closing CR and LF, so a CRLF ending goes too.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

} // namespace data
