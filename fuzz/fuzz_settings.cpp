// The settings store: any INI file reads as the options, with defaults for what is wrong.
#include "settings/options.h"
#include "settings/settings_store.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir* dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The offscreen platform lets the QGuiApplication start without a display; one application and
    // one temporary directory serve every input.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
    dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input overwrites the same file, truncating whatever the previous input left there.
    const QString path = dir->filePath(QStringLiteral("Palvexa.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    settings::SettingsStore store(path);
    // Only reading is exercised: the loaded options are discarded, and the directory argument is
    // the same for every input.
    settings::loadOptions(store, QStringLiteral("/usr/bin"));
    return 0;
}
