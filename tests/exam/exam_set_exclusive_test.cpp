// Two programs over one folder: the exam set belongs to the first for the whole exam.
// Run as real processes, each taking Practice Exam A the way the exam window does.

#include "data/exam_tables.h"
#include "exam/exam_journal.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ExamSetExclusiveTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString holder() const {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/exam_holder");
    }
    void start(QProcess& p) {
        p.start(holder(), {dir_.path()});
        QVERIFY(p.waitForStarted());
    }
    static QByteArray line(QProcess& p) {
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(30000);
        return p.readLine().trimmed();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString bank = qEnvironmentVariable("PALVEXA_BIN_DIR") + "/velmora.DAT";
        QVERIFY2(QFile::copy(bank, dir_.filePath("velmora.DAT")), qPrintable(bank));
        // A damaged exam set from an earlier exam: it is scratch, so the first exam replaces it.
        QFile damaged(dir_.filePath("ces.DAT"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(5000, 'x'));
    }

    void secondProgramKeptOut() {
        QProcess first, second;
        start(first);
        const QByteArray built = line(first);
        QVERIFY2(built.startsWith("built "), built.constData());
        const int items = built.mid(6).toInt();
        QVERIFY(items > 0);

        // The second program gets the store's error after its retries and changes nothing.
        start(second);
        QVERIFY(second.waitForFinished(60000));
        const QByteArray refused = second.readAllStandardOutput().trimmed();
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(refused.startsWith("error: ") && refused.contains("ces.DAT"), refused.constData());

        // The first goes on to the end of its exam.
        first.write("\n");
        first.closeWriteChannel();
        QCOMPARE(line(first), QByteArray("closed"));
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);

        const QString before = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        {
            data::ExamTables tables;
            tables.dtCurrentSet.open();
            QCOMPARE(tables.dtCurrentSet.recordCount(), items);
            QSet<int> ids;
            for (tables.dtCurrentSet.first(); !tables.dtCurrentSet.eof();
                 tables.dtCurrentSet.next())
                ids.insert(tables.dtCurrentSet.asInteger("Q_OR_NUMBER"));
            QCOMPARE(ids.size(), items);
            tables.dtCurrentSet.last();
            QCOMPARE(tables.dtCurrentSet.asText("U_MEMO"), QStringLiteral("held"));
        }
        QDir::setCurrent(before);

        // Once the first has ended its exam, the next program may take one.
        QProcess third;
        start(third);
        QVERIFY(line(third).startsWith("built "));
        third.closeWriteChannel();
        QVERIFY(third.waitForFinished(30000));
        QCOMPARE(third.exitCode(), 0);
    }

    // A program killed while it builds the next exam leaves the exam before it whole: its items
    // in their order and its answers, ready to resume. Emptying the set, dropping the kept exam
    // and the new items are one commit.
    void killedInBuildKeepsTheExamBefore() {
        const auto kept = [this] {
            const QString before = QDir::currentPath();
            QDir::setCurrent(dir_.path());
            data::ExamTables tables;
            tables.dtCurrentSet.open();
            QList<int> ids;
            for (tables.dtCurrentSet.first(); !tables.dtCurrentSet.eof();
                 tables.dtCurrentSet.next())
                ids << tables.dtCurrentSet.asInteger("Q_OR_NUMBER");
            const auto saved = palvexa::loadSavedExam(tables.dtCurrentSet);
            const bool answered = saved && saved->sheet[0].choice[1];
            tables.dtCurrentSet.close();
            QDir::setCurrent(before);
            return std::make_pair(ids, answered);
        };
        QProcess exam;
        start(exam);
        QVERIFY(line(exam).startsWith("built "));
        exam.closeWriteChannel();
        QVERIFY(exam.waitForFinished(30000));
        const auto before = kept();
        QVERIFY(before.first.size() > 1);
        QVERIFY(before.second);

        QProcess killed;
        killed.start(holder(), {dir_.path(), QStringLiteral("--killed-in-build")});
        QVERIFY(killed.waitForFinished(60000));
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        QCOMPARE(kept(), before);
    }
};

QTEST_GUILESS_MAIN(ExamSetExclusiveTest)
#include "exam_set_exclusive_test.moc"
