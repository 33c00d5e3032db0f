/*
 * Checks the picture loader. It covers raster files, WMF and EMF metafiles built byte by byte in
 * memory, the function that caps stroke and font sizes in SVG text, and the external metafile
 * converter when that program misbehaves. It also checks the error texts for missing, unknown or
 * damaged files. Every file is written into one temporary directory through write(). errorOf()
 * turns a thrown error into its text, so data rows can compare messages with %1 replaced by the
 * path.
 */
#include "platform/error.h"
#include "platform/picture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "platform/metafile_process.h"
#include "platform/svg_bounds.h"

#include <QCoreApplication>

namespace {

// Metafile fields are little-endian on every host, so the helpers write through qToLittleEndian
// rather than memcpy.
void put16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// A placeable metafile of width x height pixels at 96 per inch: window set to the frame, one
// filled black rectangle over its left half, end of records.
QByteArray tinyWmf(int width, int height) {
    // The first 22 bytes are the placeable header. Its checksum XORs the ten 16-bit words before
    // it, which are the first 20 bytes. Then comes an 18-byte header of 9 words, whose file size
    // in words is patched at offset 6 once all records exist. Each record counts its own words as
    // 3 plus one per parameter, which makes the brush and the rectangle the largest at 7.
    QByteArray b;
    put32(b, 0x9AC6CDD7);
    put16(b, 0); // handle
    for (int v : {0, 0, width, height})
        put16(b, quint16(v));
    put16(b, 96); // units per inch
    put32(b, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(b.constData() + 2 * i);
    put16(b, checksum);

    const int header = int(b.size());
    put16(b, 1);     // in memory
    put16(b, 9);     // header words
    put16(b, 0x300); // version
    put32(b, 0);     // file words, set below
    put16(b, 1);     // objects
    put32(b, 7);     // largest record
    put16(b, 0);
    auto record = [&b](quint16 function, std::initializer_list<int> params) {
        put32(b, quint32(3 + params.size()));
        put16(b, function);
        for (int p : params)
            put16(b, quint16(p));
    };
    record(0x020B, {0, 0});                    // window origin (y, x)
    record(0x020C, {height, width});           // window extent (y, x)
    record(0x02FC, {0, 0, 0, 0});              // black solid brush
    record(0x012D, {0});                       // select it
    record(0x041B, {height, width / 2, 0, 0}); // rectangle (bottom, right, top, left)
    record(0x0000, {});                        // end
    // The size counts from the second header: 9 header words plus records of 5, 5, 7, 4, 7 and 3
    // words, which is 40 words for any width and height.
    const quint32 words = quint32((b.size() - header) / 2);
    qToLittleEndian(words, b.data() + header + 6);
    return b;
}

// An EMF record: type, size, then its parameters.
QByteArray emfRecord(quint32 type, std::initializer_list<quint32> params, QByteArray tail = {}) {
    // The size covers the 8-byte type and size fields, 4 bytes per parameter and the tail, so a
    // one-parameter record is 12 bytes.
    QByteArray b;
    put32(b, type);
    put32(b, quint32(8 + 4 * params.size() + tail.size()));
    for (quint32 p : params)
        put32(b, p);
    return b + tail;
}

// An enhanced metafile of width x height pixels: the header record, `records` and EMR_EOF.
// The header's description is `descriptionChars` UTF-16 characters at `descriptionAt`.
QByteArray tinyEmf(int width, int height, const QByteArray& records = {},
                   quint32 descriptionChars = 0, quint32 descriptionAt = 0) {
    // Fields are written in header order up to byte 100, and zeros pad them to the 108 bytes given
    // as the header size. The bounds are inclusive, hence width - 1. The frame is in 0.01 mm at 96
    // pixels per inch: 64 pixels give 64 * 2540 / 96 = 1693. The size field adds the 108-byte
    // header, the records and the 20-byte end record.
    QByteArray b;
    const quint32 headerSize = 108, eofSize = 20;
    put32(b, 1); // EMR_HEADER
    put32(b, headerSize);
    for (int v : {0, 0, width - 1, height - 1}) // bounds, device pixels, inclusive
        put32(b, quint32(v));
    for (int v : {0, 0, width * 2540 / 96, height * 2540 / 96}) // frame, 0.01 mm
        put32(b, quint32(v));
    put32(b, 0x464D4520); // " EMF"
    put32(b, 0x10000);
    put32(b, headerSize + quint32(records.size()) + eofSize);
    put32(b, 2); // records
    put16(b, 4); // handles
    put16(b, 0);
    put32(b, descriptionChars);
    put32(b, descriptionAt);
    put32(b, 0);                        // palette entries
    for (int v : {1024, 768, 271, 203}) // device in pixels and millimetres
        put32(b, quint32(v));
    put32(b, 0); // pixel format
    put32(b, 0);
    put32(b, 0); // not OpenGL
    b.append(QByteArray(int(headerSize) - int(b.size()), '\0'));
    b.append(records);
    put32(b, 14); // EMR_EOF
    put32(b, eofSize);
    put32(b, 0);
    put32(b, 16);
    put32(b, eofSize);
    return b;
}

// A line from (2, 2) to (60, 40) drawn with a pen `width` units wide.
QByteArray emfLine(quint32 width) {
    return emfRecord(95, {1, 0, 0, 0, 0, 0x10000, width, 0, 0, 0, 0}) + // EMR_EXTCREATEPEN
           emfRecord(37, {1}) +                                         // EMR_SELECTOBJECT
           emfRecord(27, {2, 2}) +                                      // EMR_MOVETOEX
           emfRecord(54, {60, 40});                                     // EMR_LINETO
}

// "Hi" at (5, 20).
QByteArray emfText() {
    // The string is "Hi" as two UTF-16 units (4 bytes), followed by two spacing values of 8. The
    // record is 8 bytes of type and size plus 17 parameters of 4 bytes, which is 76, so the string
    // starts at offset 76 and the spacing at 80.
    QByteArray text = QByteArray(reinterpret_cast<const char*>(u"Hi"), 4);
    for (quint32 dx : {8, 8})
        put32(text, dx);
    // EMR_EXTTEXTOUTW: bounds, graphics mode, scales, then the text's reference point, length,
    // offset of the string, options, clipping rectangle and offset of the spacing.
    return emfRecord(
        84, {0, 0, 60, 40, 1, 0x3F800000, 0x3F800000, 5, 20, 2, 76, 0, 0, 0, 60, 40, 80}, text);
}

// 300 bytes from a fixed formula, the same on every run, so the damaged-file rows are repeatable.
QByteArray garbage() {
    QByteArray b;
    for (int i = 0; i < 300; ++i)
        b.append(char((i * 37 + 11) & 0xFF));
    return b;
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Returns an empty path when the file cannot be opened, and errors() checks for that.
    // WriteOnly truncates an existing file, which reloadedFromTheFile relies on to replace the
    // picture in place.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

    // An empty result means loadPicture() returned without throwing.
    static QString errorOf(const QString& fileName) {
        try {
            platform::loadPicture(fileName);
        } catch (const palvexa::Error& e) {
            return e.text();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void rasterKinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("bmp") << "tiny.bmp" << QByteArray("BMP");
        QTest::newRow("ico") << "tiny.ico" << QByteArray("ICO");
        QTest::newRow("upper-case extension") << "TINY.BMP" << QByteArray("BMP");
    }
    // The blue corner pixel on a red field checks that pixels come back in place, not only that
    // the size is right. The upper-case row shows the extension of a known kind matches whatever
    // its case.
    void rasterKinds() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QImage source(24, 16, QImage::Format_ARGB32);
        source.fill(Qt::red);
        source.setPixelColor(0, 0, Qt::blue);
        const QString path = dir_.filePath(name);
        QVERIFY(source.save(path, format.constData()));

        const QImage image = platform::loadPicture(path);
        QCOMPARE(image.size(), QSize(24, 16));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
    }

    // The rectangle ends at width / 2 = 20. Pixel (5, 10) is therefore opaque black, and (35, 10)
    // keeps a fully transparent background.
    void metafileAtItsFrameSize() {
        const QImage image = platform::loadPicture(write("tiny.wmf", tinyWmf(40, 20)));
        QCOMPARE(image.size(), QSize(40, 20));
        // The rectangle covers the left half of the frame, not the whole picture.
        QCOMPARE(qGray(image.pixel(5, 10)), 0);
        QCOMPARE(qAlpha(image.pixel(5, 10)), 255);
        QCOMPARE(qAlpha(image.pixel(35, 10)), 0);
    }

    void enhancedMetafileAtItsFrameSize() {
        const QImage image = platform::loadPicture(write("tiny.emf", tinyEmf(64, 48)));
        QCOMPARE(image.size(), QSize(64, 48));
    }

    // The converters once shared the program's fontconfig and tore it down after a text.
    void textMetafilesOneAfterAnother() {
        const QString path = write("text.emf", tinyEmf(64, 48, emfText()));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(platform::loadPicture(path).size(), QSize(64, 48));
    }

    // A pen wider than the picture draws no more than one as wide as the picture.
    void hugePenBounded_data() {
        QTest::addColumn<quint32>("width");
        QTest::newRow("ordinary") << 3u;
        QTest::newRow("wider than the picture") << 5000u;
        QTest::newRow("far wider") << 2000000000u;
    }
    // (31, 21) is the midpoint of the line from (2, 2) to (60, 40), so any pen covers it. (62, 1)
    // lies well off the line and is painted only by a wide pen. The 2000000000 row must still give
    // a 64 x 48 picture, not fail.
    void hugePenBounded() {
        QFETCH(quint32, width);
        const QImage image =
            platform::loadPicture(write("pen.emf", tinyEmf(64, 48, emfLine(width))));
        QCOMPARE(image.size(), QSize(64, 48));
        QCOMPARE(qAlpha(image.pixel(31, 21)), 255); // on the line
        QCOMPARE(qAlpha(image.pixel(62, 1)) == 255, width > 3);
    }

    void drawingBounds_data() {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("attribute")
            << QByteArray(R"(<path stroke-width="100000000.0000" d="M0,0"/>)")
            << QByteArray(R"(<path stroke-width="64" d="M0,0"/>)");
        QTest::newRow("style") << QByteArray(R"(<g style="fill:none;stroke-width:1e9;">)")
                               << QByteArray(R"(<g style="fill:none;stroke-width:64;">)");
        QTest::newRow("font") << QByteArray(R"(<text font-size='5000'>A</text>)")
                              << QByteArray(R"(<text font-size='64'>A</text>)");
        QTest::newRow("within the limit")
            << QByteArray(R"(<path stroke-width="64.0" style="font-size:12"/>)")
            << QByteArray(R"(<path stroke-width="64.0" style="font-size:12"/>)");
        QTest::newRow("negative") << QByteArray(R"(<path stroke-width="-1e300"/>)")
                                  << QByteArray(R"(<path stroke-width="64"/>)");
    }
    // The expected rows show the limit 64 replacing any larger or negative stroke-width or
    // font-size, in attributes as well as in style text, with the surrounding quoting kept. Values
    // within the limit leave the text unchanged byte for byte.
    void drawingBounds() {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, expected);
        QCOMPARE(platform::boundSvgDrawing(svg, 64), expected);
    }

    // Whatever the converter program does wrong reads as no picture, within the time limit.
    void converterFailures_data() {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<bool>("converted");
        QTest::newRow("good") << QByteArray("good") << true;
        for (const char* how : {"crash", "sleep", "spin", "hog", "flood", "huge", "fail"})
            QTest::newRow(how) << QByteArray(how) << false;
    }
    // The program is looked for next to the test binary, and `how` goes to its input. Only "good"
    // should give a 10 x 10 picture. A program that does not exist gives no picture rather than an
    // exception.
    void converterFailures() {
        QFETCH(QByteArray, how);
        QFETCH(bool, converted);
        const QString fake = QCoreApplication::applicationDirPath() + "/fake_metafile_converter";
        const auto picture = platform::runMetafileConverter(fake, "emf", how);
        QCOMPARE(picture.has_value(), converted);
        if (converted)
            QCOMPARE(picture->size, QSize(10, 10));
        QVERIFY(!platform::runMetafileConverter(fake + "-missing", "emf", "good"));
    }

    // Loading the same path again after rewriting it must report the new size, so loads are not
    // kept by path.
    void reloadedFromTheFile() {
        const QString path = write("changing.wmf", tinyWmf(40, 20));
        QCOMPARE(platform::loadPicture(path).size(), QSize(40, 20));
        write("changing.wmf", tinyWmf(64, 32));
        QCOMPARE(platform::loadPicture(path).size(), QSize(64, 32));
    }

    // Rows with a null byte array write no file, so the path points at nothing. An unknown
    // extension is reported as written, "(.)" when there is none, and it is checked before the
    // file is opened. Garbage or empty files of each known kind name that kind in upper case.
    void errors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no file written
        QTest::addColumn<QString>("expected"); // %1: the path

        QTest::newRow("missing bmp") << "missing.bmp" << QByteArray() << "Cannot open file %1";
        QTest::newRow("missing emf") << "missing.emf" << QByteArray() << "Cannot open file %1";
        QTest::newRow("unknown extension")
            << "exhibit.gif" << QByteArray("GIF89a") << "Unknown picture file extension (.gif)";
        QTest::newRow("extension as written")
            << "exhibit.Jpg" << QByteArray("x") << "Unknown picture file extension (.Jpg)";
        QTest::newRow("no extension")
            << "exhibit" << QByteArray("x") << "Unknown picture file extension (.)";
        // An unknown extension wins over a missing file.
        QTest::newRow("missing, unknown extension")
            << "missing.png" << QByteArray() << "Unknown picture file extension (.png)";
        for (const char* ext : {"bmp", "ico", "wmf", "emf"}) {
            const QString kind = QString::fromLatin1(ext);
            QTest::addRow("garbage %s", ext)
                << "garbage." + kind << garbage()
                << "The picture file %1 is damaged or is not a " + kind.toUpper() + " picture";
            QTest::addRow("empty %s", ext)
                << "empty." + kind << QByteArray("")
                << "The picture file %1 is damaged or is not a " + kind.toUpper() + " picture";
        }
        QTest::newRow("wmf cut short") << "short.wmf" << tinyWmf(40, 20).left(60)
                                       << "The picture file %1 is damaged or is not a WMF picture";
        QTest::newRow("emf without its end record")
            << "short.emf" << tinyEmf(40, 20).left(108)
            << "The picture file %1 is damaged or is not a EMF picture";
        QTest::newRow("emf description past its end")
            << "description.emf" << tinyEmf(40, 20, {}, 4000, 100)
            << "The picture file %1 is damaged or is not a EMF picture";
        QTest::newRow("emf description past its header")
            << "description.emf" << tinyEmf(40, 20, {}, 20, 88)
            << "The picture file %1 is damaged or is not a EMF picture";
        QTest::newRow("bmp holding a png")
            << "png.bmp" << QByteArray("\x89PNG\r\n\x1a\n", 8)
            << "The picture file %1 is damaged or is not a BMP picture";
    }
    void errors() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // QByteArray("") is empty but not null, so the empty rows still write a zero-length file.
        const QString path = bytes.isNull() ? dir_.filePath(name) : write(name, bytes);
        QVERIFY(!path.isEmpty());
        QCOMPARE(errorOf(path), expected.arg(path));
    }

    // The current folder is restored before any comparison, because a failing QCOMPARE returns
    // from the slot and would otherwise leave later tests in the temporary directory.
    void bareNameFromTheCurrentFolder() {
        write("here.wmf", tinyWmf(30, 10));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        QSize size;
        QString error;
        try {
            size = platform::loadPicture(QStringLiteral("here.wmf")).size();
        } catch (const palvexa::Error& e) {
            error = e.text();
        }
        QDir::setCurrent(before);
        QCOMPARE(error, QString());
        QCOMPARE(size, QSize(30, 10));
    }
};

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
