// The picture loader on one kind of file (PICTURE_KIND: "bmp", "ico", "wmf" or "emf"): any
// bytes end in a picture or the loader's error, never a crash or a hang.
#include "platform/error.h"
#include "platform/picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir* dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
    dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = dir->filePath(QStringLiteral("exhibit." PICTURE_KIND));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    try {
        platform::loadPicture(path);
    } catch (const palvexa::Error&) {
    }
    return 0;
}
