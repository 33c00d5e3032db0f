// The filter parser: any text ends in an SQL condition or the parser's error.
#include "platform/error.h"
#include "store/filter.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList fields = {"Q_ID",   "Q_EXAM_N",    "Q_SECT",      "Q_TEXT",
                                       "Q_TYPE", "Q1",          "A1",          "PICT1",
                                       "U_MEMO", "Q_OR_NUMBER", "Odd \"name\""};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto node = store::filter::parse(text, fields);
        store::filter::toSql(*node);
    } catch (const palvexa::Error&) {
    }
    return 0;
}
