/*
 * Answers the program's questions about system folders and files, with a Windows branch and a
 * branch for other systems in the functions that differ. The no-argument defaultCalculatorName
 * searches the folder that windowsDirectory reports.
 */
#include "platform/filesystem.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

QString windowsDirectory() {
#ifdef Q_OS_WIN
    wchar_t buffer[261] = {};
    const UINT length = GetWindowsDirectoryW(buffer, 261);
    // A result of 0 means the call failed, and 261 or more means the buffer was too small; either
    // gives an empty string.
    if (length == 0 || length >= 261)
        return QString();
    // The answer ends at the first NUL.
    return QString::fromWCharArray(buffer, static_cast<qsizetype>(wcsnlen(buffer, 261)));
#else
    return QStringLiteral("/usr/bin");
#endif
}

QString defaultCalculatorName(const QString& programDir) {
#ifdef Q_OS_WIN
    Q_UNUSED(programDir);
    return QStringLiteral("\\Calc.exe");
#else
    static const QStringList candidates = {
        QStringLiteral("/gnome-calculator"),
        QStringLiteral("/kcalc"),
        QStringLiteral("/galculator"),
        QStringLiteral("/xcalc"),
    };
    for (const QString& name : candidates) {
        if (fileExists(programDir + name))
            return name;
    }
    // When no candidate exists, the first one is still returned, so a calculator path can always
    // be formed.
    return candidates.first();
#endif
}

QString defaultCalculatorName() {
    return defaultCalculatorName(windowsDirectory());
}

bool fileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isFile();
}

bool folderWritable(const QString& path) {
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return QFileInfo(path).isDir() && QFileInfo(path).isWritable();
#else
    // W_OK | X_OK asks for both write and search permission on the folder, the pair needed to
    // create files in it.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
#endif
}

} // namespace platform
