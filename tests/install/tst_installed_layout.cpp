// The installed program: `cmake --install` into a temporary prefix, the layout a package holds,
// and the installed program started with a home of its own and a read-only program folder.

#include "bank/tool/bank_tables.h"
#include "data/fields.h"
#include "palvexa_version.h"
#include "store/table.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// The application id that names the desktop entry, icon and metainfo files that layout() looks
// for.
const QString kAppId = QStringLiteral("example.orvenda.Palvexa");

// exitCode stays at -1 when the process times out or does not end normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 300000 ms (five minutes). On timeout it returns -1 with empty output. Output is read
// only after the process has finished, and decoded as UTF-8.
Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(300000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file and folder under root with its size and modification time.
QMap<QString, QString> snapshot(const QString& root) {
    // Each path relative to root maps to "size mtime-in-ms". Comparing two snapshots catches any
    // entry added, removed, resized or touched, hidden and system ones included.
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.insert(
            QDir(root).relativeFilePath(info.filePath()),
            QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// Covers root itself and everything below it. Symlinks are skipped so their targets are not
// changed through them. Making writable adds only the owner's write bit; making read-only clears
// all four write bits.
void setWritable(const QString& root, bool writable) {
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QStringList all{root};
    while (it.hasNext())
        all << it.next();
    for (const QString& path : all) {
        QFileInfo info(path);
        if (info.isSymLink())
            continue;
        auto p = info.permissions();
        p = writable ? (p | QFile::WriteOwner)
                     : (p & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                              QFile::WriteOther));
        QFile::setPermissions(path, p);
    }
}

// Returns an empty string when the file cannot be opened, so a missing stamp reads the same as an
// empty one.
QString readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// All slots share the one install made in initTestCase. userFolderAndUpgrade, last in declared
// order, replaces the installed bank and leaves the prefix read-only.
class TstInstalledLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void layout();
    void versions();
    void userFolderAndUpgrade();

private:
    // Starts the installed program from another folder and stops it once `ready` holds.
    void startUntil(const std::function<bool()>& ready);
    QString installed(const QString& relative) const { return prefix_ + '/' + relative; }

    // The temporary folder holds the install prefix, the started program's home and its working
    // folder, and is removed with the object.
    QTemporaryDir tmp_;
    QString prefix_;
    QString home_;
    QString elsewhere_;
};

// Installs the build from PALVEXA_BUILD_DIR with the configured cmake. On failure the install's
// own output is shown.
void TstInstalledLayout::initTestCase() {
    QVERIFY(tmp_.isValid());
    prefix_ = tmp_.filePath(QStringLiteral("prefix"));
    home_ = tmp_.filePath(QStringLiteral("home"));
    elsewhere_ = tmp_.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(home_));
    QVERIFY(QDir().mkpath(elsewhere_));
    const Run install = run(QStringLiteral(CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(PALVEXA_BUILD_DIR),
                             QStringLiteral("--prefix"), prefix_});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
}

// userFolderAndUpgrade leaves the prefix read-only; without owner write the temporary folder could
// not be deleted.
void TstInstalledLayout::cleanupTestCase() {
    setWritable(prefix_, true); // so that the temporary folder can go
}

// Both programs must be executable and have non-empty gzipped man pages. The helper in libexec,
// the bank, the desktop entry, the icon and the metainfo must exist, and the metainfo must carry
// the build's version.
void TstInstalledLayout::layout() {
    const QString data = QStringLiteral(PALVEXA_INSTALL_DATADIR);
    const QString share = QStringLiteral(INSTALL_DATAROOT);
    for (const QString& program : {QStringLiteral("palvexa"), QStringLiteral("palvexa-bank")}) {
        const QFileInfo exe(installed(QStringLiteral(INSTALL_BINDIR "/") + program));
        QVERIFY2(exe.isFile() && exe.isExecutable(), qPrintable(exe.filePath()));
        const QString man = QStringLiteral(INSTALL_MANDIR "/man1/%1.1.gz").arg(program);
        QVERIFY2(QFileInfo(installed(man)).size() > 0, qPrintable(man));
    }
    const QFileInfo converter(
        installed(QStringLiteral(PALVEXA_INSTALL_LIBEXECDIR "/palvexa-metafile")));
    QVERIFY2(converter.isFile() && converter.isExecutable(), qPrintable(converter.filePath()));
    for (const QString& file :
         {data + QStringLiteral("/velmora.DAT"),
          share + QStringLiteral("/applications/%1.desktop").arg(kAppId),
          share + QStringLiteral("/icons/hicolor/scalable/apps/%1.svg").arg(kAppId),
          share + QStringLiteral("/metainfo/%1.metainfo.xml").arg(kAppId)})
        QVERIFY2(QFileInfo(installed(file)).size() > 0, qPrintable(file));
    QVERIFY(readAll(installed(share + QStringLiteral("/metainfo/%1.metainfo.xml").arg(kAppId)))
                .contains(QStringLiteral("version=\"" PALVEXA_VERSION "\"")));

    // Every exhibit the build made, with whatever lies beside it, and none of the user's tables.
    const QDir built(QStringLiteral(PALVEXA_BIN_DIR));
    // Exhibits are the build folder's image files plus the .txt files beside them, collected by
    // these patterns.
    const QStringList exhibits = built.entryList(
        {QStringLiteral("*.bmp"), QStringLiteral("*.ico"), QStringLiteral("*.wmf"),
         QStringLiteral("*.emf"), QStringLiteral("*.bmp.txt"), QStringLiteral("*.ico.txt"),
         QStringLiteral("*.wmf.txt"), QStringLiteral("*.emf.txt")},
        QDir::Files);
    QVERIFY(!exhibits.isEmpty());
    const QDir dataDir(installed(data));
    for (const QString& e : exhibits)
        QVERIFY2(dataDir.exists(e), qPrintable(e));
    // The data folder holds exactly the exhibits plus one more file, velmora.DAT. For example, 10
    // exhibits means 11 files; any extra file fails the test.
    QCOMPARE(dataDir.entryList(QDir::Files).size(), exhibits.size() + 1);
    // The exam and user set tables belong to the user and must not ship.
    QVERIFY(!dataDir.exists(data::ExamSetFile));
    QVERIFY(!dataDir.exists(data::UserSetFile));
}

// Both programs must print exactly "name version" and a newline for --version, and mention
// --version in --help, with exit status 0.
void TstInstalledLayout::versions() {
    for (const QString& program : {QStringLiteral("palvexa"), QStringLiteral("palvexa-bank")}) {
        const QString exe = installed(QStringLiteral(INSTALL_BINDIR "/") + program);
        const Run version = run(exe, {QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, program + QStringLiteral(" " PALVEXA_VERSION "\n"));
        const Run help = run(exe, {QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.contains(QStringLiteral("--version")), qPrintable(help.out));
    }
}

void TstInstalledLayout::startUntil(const std::function<bool()>& ready) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the XDG variables removed, the program's folders fall back to ones under HOME, which
    // points at the test's own home.
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("HOME"), home_);
    // The offscreen platform lets the GUI program start with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // Starting from elsewhere_ means any file written relative to the working folder shows up in
    // snapshot(elsewhere_).
    p.setWorkingDirectory(elsewhere_);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(installed(QStringLiteral(INSTALL_BINDIR "/palvexa")), {});
    QVERIFY(p.waitForStarted());
    // Polls for up to 120 s until `ready` holds or the program has ended. An ended program fails
    // on the next line, not by timeout.
    QTRY_VERIFY_WITH_TIMEOUT(ready() || p.state() == QProcess::NotRunning, 120000);
    QVERIFY2(p.state() == QProcess::Running, "the installed program ended by itself");
    // The program is killed, not asked to quit, once `ready` holds.
    p.kill();
    p.waitForFinished();
}

void TstInstalledLayout::userFolderAndUpgrade() {
    const QString dataDir = installed(QStringLiteral(PALVEXA_INSTALL_DATADIR));
    // With XDG_DATA_HOME unset, the XDG data folder is ~/.local/share, so the user's copy lands
    // here.
    const QString userDir = home_ + QStringLiteral("/.local/share/Palvexa");
    const QString copy = userDir + QStringLiteral("/velmora.DAT");
    const QString stamp = userDir + QStringLiteral("/velmora.DAT.stamp");
    const int delivered = bank::readTable(dataDir + QStringLiteral("/velmora.DAT")).records.size();
    QVERIFY(delivered > 0);

    // First start: the user's folder gets the bank; nothing is written anywhere else.
    setWritable(prefix_, false);
    const auto before = snapshot(prefix_);
    startUntil([&] { return QFileInfo::exists(stamp); });
    QCOMPARE(snapshot(prefix_), before);
    QCOMPARE(snapshot(elsewhere_), (QMap<QString, QString>()));
    QCOMPARE(bank::readTable(copy).records.size(), delivered);
    // The copy must be writable by its owner even though its source is read-only.
    QVERIFY(QFileInfo(copy).permissions() & QFile::WriteOwner);

    // A note written as the note dialog writes it.
    {
        // The note goes into record 1 through the store API with the session password. The scope
        // closes the table and session before the program starts again.
        store::Session session(QStringLiteral("tst-installed"));
        session.addPassword(data::SessionPassword);
        store::Table bankTable(session);
        bankTable.setFileName(copy);
        bankTable.setIndexField(data::Q_ID);
        bankTable.open();
        bankTable.setRecNo(1);
        bankTable.edit();
        bankTable.setText(data::U_MEMO, QStringLiteral("my own note"));
        bankTable.post();
        bankTable.close();
    }

    // A newer package brings a newer bank.
    setWritable(dataDir, true);
    const QString newBank = dataDir + QStringLiteral("/velmora.DAT");
    QVERIFY(QFile::remove(newBank));
    bank::Question q;
    q.id = 1;
    q.examN = 1;
    q.section = 1;
    q.text = QStringLiteral("Second edition");
    q.choices[0] = QStringLiteral("yes");
    q.choices[1] = QStringLiteral("no");
    q.answers[0] = true;
    q.explanation = QStringLiteral("Because.");
    bank::Question q2 = q;
    q2.id = 2;
    bank::compileBank({q, q2}, newBank);
    setWritable(prefix_, false);

    const QString oldStamp = readAll(stamp);
    const auto beforeUpgrade = snapshot(prefix_);
    // The stamp's content changing marks that the program has taken in the newer bank.
    startUntil([&] { return readAll(stamp) != oldStamp; });
    QCOMPARE(snapshot(prefix_), beforeUpgrade);
    QCOMPARE(snapshot(elsewhere_), (QMap<QString, QString>()));
    const bank::TableContents upgraded = bank::readTable(copy);
    // The copy now holds the new bank's two records, and record 0 keeps the user's note.
    QCOMPARE(upgraded.records.size(), 2);
    QCOMPARE(upgraded.value(0, data::Q_TEXT).toString(), QStringLiteral("Second edition"));
    QCOMPARE(upgraded.value(0, data::U_MEMO).toString(), QStringLiteral("my own note"));
}

// No GUI application in the test process; the program it starts uses the offscreen platform.
QTEST_GUILESS_MAIN(TstInstalledLayout)
#include "tst_installed_layout.moc"
