/*
 * Runs the metafile converter as a child process and reads back its answer. metafileConverterPath
 * finds the program. runMetafileConverter starts it with the kind as its only argument and writes
 * the bytes to its input. It then collects the output under one deadline and a size cap, killing
 * the child when either is passed. On Unix the child gets CPU, core and address-space limits;
 * sanitizer builds pass a memory limit through ASAN_OPTIONS instead.
 */
#include "platform/metafile_process.h"

#include "platform/picture_limits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

// Address space limits and AddressSanitizer's reserved shadow memory do not mix: a sanitizer
// build limits the converter's memory through the sanitizer instead.
#if defined(__SANITIZE_ADDRESS__)
#define PALVEXA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PALVEXA_ASAN 1
#endif
#endif

namespace platform {

QString metafileConverterPath() {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("palvexa-metafile.exe");
#else
    const QString name = QStringLiteral("palvexa-metafile");
#endif
    // Without an application object there is no program folder, so only the path from the build is
    // returned.
    if (QCoreApplication::instance()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString beside = programDir + u'/' + name;
        if (QFileInfo(beside).isExecutable())
            return beside;
        const QString installed = QDir::cleanPath(
            programDir + u'/' + QStringLiteral(PALVEXA_INSTALLED_LIBEXEC) + u'/' + name);
        if (QFileInfo(installed).isExecutable())
            return installed;
    }
    return QStringLiteral(PALVEXA_BUILD_BIN_DIR) + u'/' + name;
}

std::optional<ConvertedMetafile>
runMetafileConverter(const QString& program, const QByteArray& kind, const QByteArray& bytes) {
    QProcess process;
    process.setProgram(program);
    process.setArguments({QString::fromLatin1(kind)});
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // Runs in the child between fork and exec: only system calls here.
    process.setChildProcessModifier([] {
        // The soft CPU limit is in whole seconds and the hard limit one second above it: 2000 ms
        // gives 2 s soft and 3 s hard.
        const rlimit cpu{ConverterTimeLimitMs / 1000, ConverterTimeLimitMs / 1000 + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        // A core size of zero keeps a crashing converter from writing a core file.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
#ifndef PALVEXA_ASAN
        const rlimit memory{ConverterMemoryLimit, ConverterMemoryLimit};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
    });
#endif
#ifdef PALVEXA_ASAN
    // The converter is built like this program, so its sanitizer's allocator keeps the limit.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString mb = QString::number(ConverterMemoryLimit >> 20);
    QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Existing options are kept, and the new ones follow after a colon; with 512 MiB, mb is "512".
    if (!options.isEmpty())
        options += u':';
    options += QStringLiteral("hard_rss_limit_mb=%1:max_allocation_size_mb=%1:"
                              "allocator_may_return_null=1")
                   .arg(mb);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), options);
    process.setProcessEnvironment(environment);
#endif
    process.start(QIODevice::ReadWrite);
    // The start also fails when the program is missing, and that reads as not a picture too.
    if (!process.waitForStarted(ConverterTimeLimitMs))
        return std::nullopt;
    process.write(bytes);
    process.closeWriteChannel();

    // One deadline covers all the waits, so many short waits cannot add up past the limit.
    const QDeadlineTimer deadline(ConverterTimeLimitMs);
    QByteArray out;
    bool failed = false;
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            failed = true;
            break;
        }
        // The wait is at least 1 ms, so a negative remaining time is never passed on, since Qt
        // reads -1 as waiting without limit.
        const int remaining = int(std::max<qint64>(1, deadline.remainingTime()));
        // Output closed but still running: nothing more to read, so wait for the end.
        if (!process.waitForReadyRead(remaining) && process.state() != QProcess::NotRunning)
            process.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
        out += process.readAllStandardOutput();
        if (out.size() > ConverterMaxOutput) {
            failed = true;
            break;
        }
    }
    if (failed) {
        process.kill();
        process.waitForFinished(-1);
        return std::nullopt;
    }
    // This picks up whatever arrived between the last read in the loop and the process ending.
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;

    const qsizetype lineEnd = out.indexOf('\n');
    if (lineEnd < 0)
        return std::nullopt;
    const QList<QByteArray> numbers = out.left(lineEnd).split(' ');
    bool okW = false, okH = false;
    // Exactly two numbers are needed: "120 80" gives 120 by 80, while "120" alone leaves okH
    // false.
    const QSize size(numbers.value(0).toInt(&okW),
                     numbers.size() == 2 ? numbers[1].toInt(&okH) : 0);
    if (!okW || !okH || !pictureSizeOk(size))
        return std::nullopt;
    // The drawing is everything after the first newline.
    return ConvertedMetafile{size, out.mid(lineEnd + 1)};
}

} // namespace platform
