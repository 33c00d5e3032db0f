// Opening a table file: any file opens and reads, or ends in the store's error.
#include "data/fields.h"
#include "platform/error.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir* dir = nullptr;
store::Session* session = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    dir = new QTemporaryDir;
    session = new store::Session(data::SessionName);
    session->addPassword(data::SessionPassword);
    // The key is derived once per process, slowly by design: here, not within the first
    // input's time limit.
    session->rawKeys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = dir->filePath(QStringLiteral("fuzz.DAT"));
    QFile::remove(path + "-journal");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    store::Table table(*session);
    table.setFileName(path);
    table.setLockRetry(0, 0);
    try {
        table.open();
        const QStringList fields = table.fieldNames();
        int rows = 0;
        for (table.first(); !table.eof() && rows < 1000; table.next(), ++rows)
            for (const QString& field : fields)
                table.asText(field);
        table.close();
    } catch (const palvexa::Error&) {
    }
    return 0;
}
