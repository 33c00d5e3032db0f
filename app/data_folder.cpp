#include "app/data_folder.h"

#include "bank/tool/bank_tables.h"
#include "data/fields.h"
#include "platform/error.h"
#include "platform/filesystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifndef PALVEXA_INSTALLED_DATA
#define PALVEXA_INSTALLED_DATA "../share/palvexa"
#endif

namespace app {

namespace {

// The folder the exhibits are looked up in when they are not in the current folder.
QString& deliveredFolder() {
    static QString folder;
    return folder;
}

// Which delivered bank a copy came from: its size and modification time, which a package
// keeps from the build that made it.
QString stampOf(const QString& bank) {
    const QFileInfo info(bank);
    return QStringLiteral("%1 %2\n").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

QString readStamp(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void writeStamp(const QString& file, const QString& stamp) {
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(stamp.toUtf8()) < 0 || !f.commit())
        throw palvexa::Error(QStringLiteral("Cannot write %1: %2").arg(file, f.errorString()));
}

// Copies the delivered bank under a temporary name and then into place, writable by the user
// whatever the delivered file's permissions are.
void copyBank(const QString& from, const QString& to) {
    const QString temp = to + QStringLiteral(".new");
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        throw palvexa::Error(QStringLiteral("Cannot copy %1 to %2").arg(from, to));
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    QFile::remove(to);
    if (!QFile::rename(temp, to)) {
        QFile::remove(temp);
        throw palvexa::Error(QStringLiteral("Cannot write %1").arg(to));
    }
}

} // namespace

DataFolders chooseDataFolders(const QString& programDir, const QString& installedDir,
                              bool installed, bool programDirWritable, const QString& userDir) {
    // An installed program never writes its own folder, even for an administrator, so that
    // removing the package removes everything it brought.
    if (installed)
        return {userDir, installedDir, true};
    if (programDirWritable)
        return {programDir, programDir, false};
    return {userDir, programDir, true};
}

DataFolders locateDataFolders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString installedDir =
        QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(PALVEXA_INSTALLED_DATA));
    const bool installed =
        platform::fileExists(installedDir + QLatin1Char('/') + data::QuestionBankFile);
    const bool writable = !installed && platform::folderWritable(programDir);
    const QString userDir = installed || !writable
                                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                : QString();
    return chooseDataFolders(programDir, installedDir, installed, writable, userDir);
}

void prepareDataFolder(const DataFolders& folders) {
    if (!folders.perUser)
        return;
    const QDir tables(folders.tables);
    if (!QDir().mkpath(folders.tables))
        throw palvexa::Error(QStringLiteral("Cannot create the folder %1").arg(folders.tables));
    const QString delivered = QDir(folders.delivered).filePath(data::QuestionBankFile);
    if (!QFileInfo::exists(delivered))
        return; // nothing to copy; opening the bank reports the missing file
    const QString copy = tables.filePath(data::QuestionBankFile);
    const QString stampFile = tables.filePath(BankStampFile);
    const QString stamp = stampOf(delivered);
    if (!QFileInfo::exists(copy)) {
        copyBank(delivered, copy);
    } else if (readStamp(stampFile) != stamp) {
        // A newer bank was installed: the bank compiler's own note-keeping carries the user's
        // notes into it. A note whose question the new bank no longer has would be lost, so the
        // copy as it was is then kept beside the new one.
        const QString previous = copy + QStringLiteral(".previous");
        QFile::remove(previous);
        if (!QFile::copy(copy, previous))
            throw palvexa::Error(QStringLiteral("Cannot copy %1 to %2").arg(copy, previous));
        const QList<int> dropped =
            bank::compileBank(bank::questionsOf(bank::readTable(delivered)), copy);
        if (dropped.isEmpty())
            QFile::remove(previous);
    } else {
        return;
    }
    writeStamp(stampFile, stamp);
}

void enterDataFolder() {
    const DataFolders folders = locateDataFolders();
    deliveredFolder() = folders.delivered;
    if (folders.perUser)
        QDir().mkpath(folders.tables);
    QDir::setCurrent(folders.tables);
    prepareDataFolder(folders);
}

QString exhibitFile(const QString& name) {
    const QString& delivered = deliveredFolder();
    if (name.isEmpty() || delivered.isEmpty() || !QFileInfo(name).isRelative() ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        QFileInfo::exists(name))
        return name;
    const QString installed = QDir(delivered).filePath(name);
    return QFileInfo::exists(installed) ? installed : name;
}

} // namespace app
