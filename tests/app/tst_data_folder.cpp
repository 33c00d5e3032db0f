// Where the tables live: the program's folder or the user's data folder, and how the user's
// copy of the bank follows the delivered one.

#include "app/data_folder.h"
#include "bank/tool/bank_tables.h"
#include "data/fields.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

bank::Question question(int id, const QString& text, const QString& note = {}) {
    bank::Question q;
    q.id = id;
    q.examN = 1;
    q.section = 1;
    q.text = text;
    q.choices[0] = QStringLiteral("yes");
    q.choices[1] = QStringLiteral("no");
    q.answers[0] = true;
    q.explanation = QStringLiteral("Because.");
    q.note = note;
    return q;
}

QString noteOf(const QString& bankFile, int id) {
    const bank::TableContents t = bank::readTable(bankFile);
    for (int r = 0; r < t.records.size(); ++r) {
        if (t.value(r, data::Q_ID).toInt() == id)
            return t.value(r, data::U_MEMO).toString();
    }
    return QStringLiteral("<no question %1>").arg(id);
}

QString textOf(const QString& bankFile, int id) {
    const bank::TableContents t = bank::readTable(bankFile);
    return t.value(id - 1, data::Q_TEXT).toString();
}

// Makes the delivered bank look newer than the one the copy was made from.
void deliverNewer(const QString& file, const QList<bank::Question>& questions) {
    QFile::remove(file);
    bank::compileBank(questions, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                          QFileDevice::FileModificationTime));
}

} // namespace

class TstDataFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data();
    void choice();
    void firstStartCopiesTheBank();
    void newerBankKeepsNotes();
    void droppedQuestionKeepsThePreviousCopy();
    void programFolderIsLeftAlone();
    void exhibitsFromTheDeliveredFolder();
};

void TstDataFolder::choice_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("tables");
    QTest::addColumn<QString>("delivered");
    QTest::addColumn<bool>("perUser");
    // The build folder or a portable copy: nothing changes.
    QTest::addRow("writable program folder") << false << true << "prog"
                                             << "prog" << false;
    // A copy on a read-only medium: the tables move, the pictures stay.
    QTest::addRow("read-only program folder") << false << false << "user"
                                              << "prog" << true;
    // Installed: never the program's folder, even when it could be written (an administrator).
    QTest::addRow("installed, writable") << true << true << "user"
                                         << "inst" << true;
    QTest::addRow("installed, read-only") << true << false << "user"
                                          << "inst" << true;
}

void TstDataFolder::choice() {
    QFETCH(bool, installed);
    QFETCH(bool, writable);
    const app::DataFolders f =
        app::chooseDataFolders(QStringLiteral("prog"), QStringLiteral("inst"), installed, writable,
                               QStringLiteral("user"));
    QTEST(f.tables, "tables");
    QTEST(f.delivered, "delivered");
    QTEST(f.perUser, "perUser");
}

void TstDataFolder::firstStartCopiesTheBank() {
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("share"));
    const QString user = root.filePath(QStringLiteral("home/Palvexa"));
    QDir().mkpath(installed);
    const QString delivered = installed + QStringLiteral("/velmora.DAT");
    bank::compileBank({question(1, QStringLiteral("One")), question(2, QStringLiteral("Two"))},
                      delivered);
    // A package's files are not the user's to write; the copy must be.
    QFile::setPermissions(delivered, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    app::prepareDataFolder({user, installed, true});
    const QString copy = user + QStringLiteral("/velmora.DAT");
    QCOMPARE(textOf(copy, 2), QStringLiteral("Two"));
    QVERIFY(QFileInfo(copy).permissions() & QFile::WriteOwner);
    QVERIFY(QFileInfo::exists(user + QLatin1Char('/') + app::BankStampFile));

    // An unchanged delivered bank leaves the copy as it is.
    bank::compileBank({question(1, QStringLiteral("One"), QStringLiteral("mine")),
                       question(2, QStringLiteral("Two"))},
                      copy);
    const QDateTime before = QFileInfo(copy).lastModified();
    app::prepareDataFolder({user, installed, true});
    QCOMPARE(QFileInfo(copy).lastModified(), before);
    QCOMPARE(noteOf(copy, 1), QStringLiteral("mine"));
}

void TstDataFolder::newerBankKeepsNotes() {
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("share"));
    const QString user = root.filePath(QStringLiteral("user"));
    QDir().mkpath(installed);
    const QString delivered = installed + QStringLiteral("/velmora.DAT");
    bank::compileBank({question(1, QStringLiteral("One"), QStringLiteral("delivered note")),
                       question(2, QStringLiteral("Two"))},
                      delivered);
    app::prepareDataFolder({user, installed, true});
    const QString copy = user + QStringLiteral("/velmora.DAT");
    bank::compileBank({question(1, QStringLiteral("One")),
                       question(2, QStringLiteral("Two"), QStringLiteral("my note"))},
                      copy); // the user's notes: one replaced, one written

    deliverNewer(delivered, {question(1, QStringLiteral("One, second edition")),
                             question(2, QStringLiteral("Two, second edition")),
                             question(3, QStringLiteral("Three"), QStringLiteral("new note"))});
    app::prepareDataFolder({user, installed, true});
    QCOMPARE(textOf(copy, 1), QStringLiteral("One, second edition"));
    QCOMPARE(textOf(copy, 3), QStringLiteral("Three"));
    QCOMPARE(noteOf(copy, 2), QStringLiteral("my note"));
    QCOMPARE(noteOf(copy, 3), QStringLiteral("new note"));
    QVERIFY(!QFileInfo::exists(copy + QStringLiteral(".previous")));
}

void TstDataFolder::droppedQuestionKeepsThePreviousCopy() {
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("share"));
    const QString user = root.filePath(QStringLiteral("user"));
    QDir().mkpath(installed);
    const QString delivered = installed + QStringLiteral("/velmora.DAT");
    bank::compileBank({question(1, QStringLiteral("One")), question(2, QStringLiteral("Two"))},
                      delivered);
    app::prepareDataFolder({user, installed, true});
    const QString copy = user + QStringLiteral("/velmora.DAT");
    bank::compileBank({question(1, QStringLiteral("One")),
                       question(2, QStringLiteral("Two"), QStringLiteral("note on two"))},
                      copy);

    deliverNewer(delivered, {question(1, QStringLiteral("Only one left"))});
    app::prepareDataFolder({user, installed, true});
    QCOMPARE(textOf(copy, 1), QStringLiteral("Only one left"));
    // The note has no question to go to: the copy as it was keeps it.
    QCOMPARE(noteOf(copy + QStringLiteral(".previous"), 2), QStringLiteral("note on two"));
}

void TstDataFolder::programFolderIsLeftAlone() {
    QTemporaryDir program;
    app::prepareDataFolder({program.path(), program.path(), false});
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TstDataFolder::exhibitsFromTheDeliveredFolder() {
    // enterDataFolder records the delivered folder; here that is the test's own folder, so a
    // picture there is found from anywhere while one in the current folder still comes first.
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    app::enterDataFolder();
    const QDir programDir(QCoreApplication::applicationDirPath());
    QCOMPARE(QDir::current().canonicalPath(), programDir.canonicalPath());

    const QString name = QStringLiteral("tst-data-folder.bmp");
    QFile picture(programDir.filePath(name));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QCOMPARE(app::exhibitFile(name), programDir.filePath(name));
    QFile local(name);
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.close();
    QCOMPARE(app::exhibitFile(name), name);
    // A missing picture keeps its own name, for the loader's message.
    QCOMPARE(app::exhibitFile(QStringLiteral("missing.bmp")), QStringLiteral("missing.bmp"));
    QFile::remove(programDir.filePath(name));
}

QTEST_GUILESS_MAIN(TstDataFolder)
#include "tst_data_folder.moc"
