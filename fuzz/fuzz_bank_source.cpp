// The bank source reader: any YAML text ends in questions or problems with file and line.
#include "bank/tool/bank_source.h"

#include <QCoreApplication>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bank::SourceBank bank;
    bank::parseBankText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                        QStringLiteral("fuzz.yaml"), bank);
    return 0;
}
