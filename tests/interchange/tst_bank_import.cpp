// The bank tool's import and export of the user question set: the report, --dry-run, nothing
// written while anything is rejected unless asked, the exit status, new Q_IDs after the
// existing ones, and every format back through import unchanged.

#include "bank/tool/bank_tables.h"
#include "bank/tool/cli.h"
#include "interchange/formats.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exit code plus everything the tool wrote to standard output and standard error.
struct Run {
    int code;
    QString out;
    QString err;
};

// Runs the bank tool in-process with both streams writing into strings. They are flushed so all
// text is in the strings before they are returned.
Run tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = bank::runBankTool(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

QString fixture(const QString& name) {
    return QStringLiteral(INTERCHANGE_FIXTURES "/") + name;
}

// Q_ID and text of every item, in order.
QStringList idsAndTexts(const QString& file) {
    // Each question as "id text", in table order; an empty set gives an empty list.
    const bank::TableContents t = bank::readTable(file);
    QStringList out;
    for (const bank::Question& q : bank::questionsOf(t))
        out << QStringLiteral("%1 %2").arg(q.id).arg(q.text);
    return out;
}

} // namespace

// All slots share dir_, and each one uses its own file names inside it.
class TestBankImport : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private Q_SLOTS:
    void rejectionsAreReportedAndNothingWritten() {
        const QString set = path("rejected.DAT");
        QCOMPARE(tool({"create-empty", "user-set", set}).code, 0);
        const QString bad = fixture("csv-rejections.csv");

        // A dry run still reports and exits 1 when anything is rejected, and writes nothing.
        // Errors name the file and line.
        Run r = tool({"import", "--format", "csv", bad, "-o", set, "--dry-run"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, bad + ": 1 item ready, 7 rejected\nDry run: nothing written\n");
        QVERIFY(r.err.startsWith(bad + ":2: section \"8\" is outside 1 to 7\n" + bad +
                                 ":3: more than six choices\n"));
        QCOMPARE(idsAndTexts(set), QStringList());

        // Without --skip-rejected, no item is written, not even the ready one.
        r = tool({"import", "--format", "csv", bad, "-o", set});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.endsWith("palvexa-bank: nothing imported: fix or remove the rejected "
                               "items, or import the 1 ready ones with --skip-rejected\n"));
        QCOMPARE(idsAndTexts(set), QStringList());

        // --skip-rejected writes the one ready item but still exits 1, because there were
        // rejections.
        r = tool({"import", "--format", "csv", bad, "-o", set, "--skip-rejected"});
        QCOMPARE(r.code, 1);
        QCOMPARE(idsAndTexts(set), QStringList{"1 Fine"});

        // A file that is not text is an error of its own, and nothing is added.
        QFile binary(path("picture.gift"));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        // A GIF header with NUL bytes must be refused as binary before any parsing, and leave the
        // set as it was.
        binary.write(QByteArray("GIF89a\0\0\0", 9));
        binary.close();
        r = tool({"import", "--format", "gift", binary.fileName(), "-o", set});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.startsWith(binary.fileName() +
                                 ": The file is not a text file (it holds binary data)\n"));
        QCOMPARE(idsAndTexts(set), QStringList{"1 Fine"});
    }

    void importAppendsAfterExistingIds() {
        const QString set = path("append.DAT");
        // Aiken names no section, so --section 6 applies. The second output line reports the ids
        // given.
        Run r = tool({"import", "--format", "aiken", fixture("aiken-valid.txt"), "-o", set,
                      "--section", "6"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.section('\n', 1, 1),
                 QStringLiteral("Imported 3 items into %1 (Q_ID 1..3)").arg(set));
        // The two YAML items get Q_IDs 4 and 5, after the three already there.
        r = tool({"import", "--format", "yaml", fixture("yaml-valid.yaml"), "-o", set});
        QCOMPARE(r.code, 0);
        const QStringList items = idsAndTexts(set);
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[3], "4 Which counters show a memory shortage?\nChoose two.");
        const bank::TableContents t = bank::readTable(set);
        QCOMPARE(bank::questionsOf(t)[0].section, 6); // Aiken names none: --section applies
        QCOMPARE(bank::questionsOf(t)[4].section, 1); // the default default
        // Section 8 is out of range as an option and gives exit status 2, not the 1 used for
        // rejected items.
        QCOMPARE(tool({"import", "--format", "aiken", fixture("aiken-valid.txt"), "-o", set,
                       "--section", "8"})
                     .code,
                 2);
    }

    // One row per format, named by formatName.
    void exportedSetImportsBackUnchanged_data() {
        QTest::addColumn<QString>("format");
        for (const auto f :
             {interchange::Format::Gift, interchange::Format::Csv, interchange::Format::Yaml})
            QTest::newRow(qPrintable(interchange::formatName(f))) << interchange::formatName(f);
    }

    // The set is built from the GIFT fixture, exported in the row's format and imported into a
    // fresh set. Raw exports of the two sets must then be equal.
    void exportedSetImportsBackUnchanged() {
        QFETCH(QString, format);
        const QString from = path("from-" + format + ".DAT");
        const QString to = path("to-" + format + ".DAT");
        QCOMPARE(tool({"import", "--format", "gift", fixture("gift-valid.gift"), "-o", from}).code,
                 0);
        const QString file = path("set." + format);
        const Run exported = tool({"export", "--format", format, from, "-o", file});
        QCOMPARE(exported.code, 0);
        QCOMPARE(tool({"import", "--format", format, file, "-o", to}).code, 0);
        // The same items, field for field, and the same Q_IDs in a fresh set.
        QCOMPARE(tool({"export", "--raw", to}).out, tool({"export", "--raw", from}).out);
    }
};

QTEST_GUILESS_MAIN(TestBankImport)
#include "tst_bank_import.moc"
