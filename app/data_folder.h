#pragma once

// Where the program keeps its three tables. A program run from its own writable folder (the
// build folder, a portable copy) keeps them there. An installed program, or one whose folder is
// read-only, keeps them in the user's data folder, which starts as a copy of the delivered bank
// and follows the delivered bank when a newer one is installed, keeping the user's notes.

#include <QString>

namespace app {

struct DataFolders {
    QString tables;    // made the current directory at start-up
    QString delivered; // the delivered bank and its exhibit pictures
    bool perUser = false;
};

// The decision alone. programDir is the executable's folder; installedDir is where an
// installation puts the delivered bank beside it (see PALVEXA_INSTALL_DATADIR); installed tells
// whether a bank is there; userDir is the user's data folder.
DataFolders chooseDataFolders(const QString& programDir, const QString& installedDir,
                              bool installed, bool programDirWritable, const QString& userDir);

// The decision for this process: two look-ups on the disk, nothing read or written.
DataFolders locateDataFolders();

// Brings the user's copy of the bank in `folders.tables` up to date with the delivered bank:
// copies it when missing, and when the delivered bank changed since the copy was made
// recompiles it from the delivered one, keeping every note. Does nothing for a program folder.
// Throws palvexa::Error when the folder or the bank cannot be written; the old copy then stays.
void prepareDataFolder(const DataFolders& folders);

// Start-up: locates the folders, makes the tables' folder current (a failure is ignored) and
// prepares it. Throws like prepareDataFolder.
void enterDataFolder();

// The file to load for an exhibit picture name: a name without a folder that is not in the
// current folder is the delivered picture of that name when there is one; otherwise the name
// is returned as it is, so the loader reports it as the user knows it.
QString exhibitFile(const QString& name);

// The file beside the user's copy of the bank that records which delivered bank it came from.
inline const QString BankStampFile = QStringLiteral("velmora.DAT.stamp");

} // namespace app
