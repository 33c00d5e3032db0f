#pragma once

#include "platform/metafile.h"

#include <QString>

// Converting a metafile in the converter program, palvexa-metafile, which lies beside the
// program or, installed, in its helper folder. A crash, a hang past the time limit, a memory
// limit reached or an output past its bound all read as "not a picture": the program goes on
// either way.
namespace platform {

constexpr int ConverterTimeLimitMs = 2000;
constexpr quint64 ConverterMemoryLimit = 512ULL << 20;
constexpr qsizetype ConverterMaxOutput = 64 << 20;

// The converter program: beside the running program, else in an installation's helper folder
// (../libexec/palvexa from the program), else the one this build made.
QString metafileConverterPath();

// Runs `program` KIND with `bytes` on its input, under the limits above, and reads back the
// converted picture; nothing when it failed in any way.
std::optional<ConvertedMetafile>
runMetafileConverter(const QString& program, const QByteArray& kind, const QByteArray& bytes);

inline std::optional<ConvertedMetafile> convertMetafile(const QByteArray& kind,
                                                        const QByteArray& bytes) {
    return runMetafileConverter(metafileConverterPath(), kind, bytes);
}

} // namespace platform
