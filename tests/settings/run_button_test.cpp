/*
 * Tests the run button and the platform helpers behind it: the extension check, which paths
 * setCommandLine accepts or refuses, how long paths are shortened in its message, the button's
 * picture, what a click starts, and the codes the real system starter returns. FakeStarter puts
 * itself in place of the process starter for as long as it lives, so clicks record programs
 * instead of running them. ScriptedDialogs says which error boxes a case expects. Every file a
 * case needs is made in one temporary folder owned by the test object.
 */
#include "platform/executable.h"
#include "platform/process.h"
#include "settings/run_button.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// Records what it was asked to start and answers with a set code; starts nothing.
class FakeStarter : public platform::ProcessStarter {
public:
    // The starter is registered in the constructor and cleared with nullptr in the destructor, so
    // a FakeStarter must be scoped to the one test that uses it.
    FakeStarter() { platform::setProcessStarter(this); }
    ~FakeStarter() override { platform::setProcessStarter(nullptr); }
    // Records every program it is asked to start, empty strings included, and returns the same set
    // code on every call.
    int start(const QString& program) override {
        started << program;
        return code;
    }
    QStringList started;
    int code = 0;
};

// The content would fail if it were ever run. The owner gets read and write, plus execute only
// when asked: with executable false the POSIX check sees no execute bit. An empty string comes
// back if the file cannot be opened.
QString makeFile(const QTemporaryDir& dir, const QString& name, bool executable) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/false\n");
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        perms |= QFile::ExeOwner;
    file.setPermissions(perms);
    return path;
}

} // namespace

class RunButtonTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() {
        // Test mode keeps standard paths away from the user's real folders for the whole run.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }

    // The rows expect a case-insensitive match on the last extension only, with an extension that
    // begins with "exe" passing ("calc.exex" passes, "calc.ex" fails). Dots in folder names do not
    // count, whichever slash separates them.
    void exeExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("passes");
        QTest::newRow("lower case") << "C:\\WINNT\\calc.exe" << true;
        QTest::newRow("capitals") << "C:\\WINNT\\CALC.EXE" << true;
        QTest::newRow("longer extension") << "C:\\tools\\calc.exex" << true;
        QTest::newRow("short extension") << "C:\\tools\\calc.ex" << false;
        QTest::newRow("no extension") << "C:\\tools\\calc" << false;
        QTest::newRow("last extension counts") << "C:\\tools\\calc.exe.txt" << false;
        QTest::newRow("dot in the folder only") << "C:\\tools.exe\\calc" << false;
        QTest::newRow("dot in a slash folder") << "/opt/tools.exe/calc" << false;
        QTest::newRow("drive only") << "C:.exe" << true;
        QTest::newRow("empty") << "" << false;
    }
    void exeExtension() {
        QFETCH(QString, path);
        QFETCH(bool, passes);
        QCOMPARE(platform::hasExeExtension(path), passes);
    }

    // CommandLine's tests on this system, in their order: the executable test, then the file.
    void commandLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // 0 executable file, 1 plain file, 2 nothing, 3 folder
        QTest::addColumn<QString>("message");
#ifdef Q_OS_WIN
        QTest::newRow("capital EXE") << "CALC.EXE" << 1 << "";
        QTest::newRow("longer extension") << "calc.exe2" << 1 << "";
        QTest::newRow("not an exe") << "calc.txt" << 1 << "%1 is not an executable file.";
        QTest::newRow("missing") << "gone.exe" << 2 << "The file: %1 cannot be found.";
        QTest::newRow("missing, not an exe") << "gone.txt" << 2 << "%1 is not an executable file.";
#else
        // Here only the execute bit decides: "calc.sh" passes with it, and "calc.exe" is refused
        // without it.
        QTest::newRow("execute permission") << "calc" << 0 << "";
        QTest::newRow("any extension") << "calc.sh" << 0 << "";
        QTest::newRow("no permission") << "calc.exe" << 1 << "%1 is not an executable file.";
        QTest::newRow("missing") << "gone" << 2 << "The file: %1 cannot be found.";
        QTest::newRow("folder") << "folder" << 3 << "%1 is not an executable file.";
#endif
    }
    void commandLine() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // For kinds 2 and 3 the path is only a name in the folder. For kinds 0 and 1 the path
        // makeFile returns replaces it.
        QString path = dir_.filePath(name);
        if (kind == 0 || kind == 1)
            path = makeFile(dir_, name, kind == 0);
        if (kind == 3)
            QVERIFY(QDir(dir_.path()).mkpath(name));

        // A refused path leaves the program and the picture as they were.
        const QString previous = makeFile(dir_, QStringLiteral("previous.exe"), true);
        TddgRunButton button;
        button.setCommandLine(previous);
        const qint64 picture = button.icon().cacheKey();

        try {
            button.setCommandLine(path);
            // Reaching this line means the path was accepted, which is wrong for any row that has
            // a message.
            QVERIFY2(message.isEmpty(), "accepted a path it should refuse");
            QCOMPARE(button.CommandLine(), path);
        } catch (const palvexa::Error& e) {
            // The message's %1 is filled with the full path, not with the bare name.
            QCOMPARE(e.text(), message.arg(path));
            QCOMPARE(button.CommandLine(), previous);
            QCOMPARE(button.icon().cacheKey(), picture);
        }
    }

    // A path of any length from the settings gives a message a person can read.
    void longPathIsShortenedInItsMessage() {
        // The path is over a million characters long. The checks need the message to stay under
        // 300 characters and still keep both its start and its end, so the middle must be cut. The
        // space after "calc.exe" shows that the rest of the message follows the path's end.
        const QString path =
            QStringLiteral("/no/such/") + QString(1 << 20, u'x') + QStringLiteral("/calc.exe");
        TddgRunButton button;
        try {
            button.setCommandLine(path);
            QFAIL("accepted a path that does not exist");
        } catch (const palvexa::Error& e) {
            QVERIFY2(e.text().size() < 300, qPrintable(QString::number(e.text().size())));
            QVERIFY(e.text().contains(QStringLiteral("/no/such/xxx")));
            QVERIFY(e.text().contains(QStringLiteral("x/calc.exe ")));
        }
    }

    void pictureIsAProgramIconOfIconSize() {
        TddgRunButton button;
        // A picture is shown before any command line is set.
        QVERIFY(!button.icon().isNull()); // the design-time picture
        QCOMPARE(button.size(), QSize(45, 45));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        button.setCommandLine(makeFile(dir_, QStringLiteral("prog.exe"), true));
        const QPixmap picture = button.icon().pixmap(QSize(32, 32));
        // Comparing the device-independent size lets the check hold on high-DPI screens too.
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(32, 32));
    }

    // The click starts CommandLine through the starter; a start error goes to the error box.
    void click_data() {
        QTest::addColumn<bool>("withProgram");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("started") << true << 0 << "";
        // A code of 0x10005 is 65541. Keeping its low 16 bits leaves 5. With no program set, the
        // starter is still called, with an empty string.
        QTest::newRow("deleted since") << true << 2 << "Error executing program. Error Code:; 2.";
        QTest::newRow("no program set") << false << 2 << "Error executing program. Error Code:; 2.";
        QTest::newRow("code kept to 16 bits")
            << true << 0x10005 << "Error executing program. Error Code:; 5.";
    }
    void click() {
        QFETCH(bool, withProgram);
        QFETCH(int, code);
        QFETCH(QString, error);
        FakeStarter starter;
        starter.code = code;
        testsupport::ScriptedDialogs script;
        if (!error.isEmpty())
            script.expectError(error).expectError(error);

        TddgRunButton button;
        const QString program =
            withProgram ? makeFile(dir_, QStringLiteral("clicked.exe"), true) : QString();
        if (withProgram)
            button.setCommandLine(program);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);

        // With no program, program is an empty QString, so two empty strings are expected.
        QCOMPARE(starter.started, QStringList({program, program})); // each click, one more
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    // The system's starter turns a failed start into the system's code; nothing is started.
    void systemStartErrors_data() {
        QTest::addColumn<int>("kind"); // 1 file without permission, 2 nothing
        QTest::addColumn<int>("code");
#ifndef Q_OS_WIN
        // The errno values for a missing file and for a file without permission.
        QTest::newRow("missing file") << 2 << ENOENT;
        QTest::newRow("no permission") << 1 << EACCES;
#else
        QTest::newRow("missing file") << 2 << 2;
#endif
    }
    void systemStartErrors() {
        QFETCH(int, kind);
        QFETCH(int, code);
        // Kind 1 makes a file without the execute bit. Kind 2 names a path that is never created.
        const QString path = kind == 1 ? makeFile(dir_, QStringLiteral("locked"), false)
                                       : dir_.filePath(QStringLiteral("absent"));
        platform::SystemProcessStarter system;
        QCOMPARE(system.start(path), code);
    }
};

QTEST_MAIN(RunButtonTest)
#include "run_button_test.moc"
