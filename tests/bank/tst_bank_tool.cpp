/*
 * Runs the bank tool's commands (compile, export, validate, create-empty) in-process through
 * runBankTool and checks their exit codes, their captured output and the files they leave behind.
 * Compiled tables are reopened with a store session, the way the program opens them, so field
 * values can be read back or edited as a user would edit them. All tests share one temporary
 * directory, and each works in its own subfolder. Many start from a fixture bank under the folder
 * named by PALVEXA_TEST_DATA. The validation rows each change one line of a known-good question
 * and expect a "file:line: message" report. Other tests call YamlWriter, loadBank, bankStats,
 * keyLengthRank and hasScenario directly.
 */
#include "bank/tool/bank_source.h"
#include "bank/tool/bank_stats.h"
#include "bank/tool/bank_tables.h"
#include "bank/tool/cli.h"
#include "bank/tool/yaml_writer.h"
#include "data/fields.h"
#include "store/table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <yaml-cpp/yaml.h>

namespace {

// The path is built by plain concatenation, so with PALVEXA_TEST_DATA unset it becomes
// "/banks/..." and every fixture lookup misses.
QString fixture(const QString& path) {
    return qEnvironmentVariable("PALVEXA_TEST_DATA") + "/banks/" + path;
}

// WriteOnly truncates an existing file, which lets tests overwrite a source between runs. A failed
// open records a failure and returns from this helper only, so the calling test still runs on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened reads as an empty array, so a comparison against expected content
// fails instead of throwing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds the tool's exit code and everything it wrote to its two streams during one call.
struct Run {
    int code;
    QString out;
    QString err;
};

// Calls the tool's entry point directly rather than starting a process, so a test sees the same
// code paths the command line uses.
Run tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = bank::runBankTool(args, o, e);
    // QTextStream buffers its writes, so without these flushes the strings could still lack the
    // tool's last lines when they are copied into the result.
    o.flush();
    e.flush();
    return {code, out, err};
}

// Opens a table file the way the program does, for checking and for writing what users write.
struct OpenTable {
    // The session is declared before the table, so it is built first and can be handed to the
    // table. It is also destroyed after the table.
    store::Session session{data::SessionName};
    store::Table table{session};
    // The password must be added before open(). Tests that look records up with findKey pass
    // data::Q_ID as the index, and the others pass nothing.
    explicit OpenTable(const QString& file, const QString& index = QString()) {
        session.addPassword(data::SessionPassword);
        table.setFileName(file);
        table.setIndexField(index);
        table.open();
    }
    // Closing in the destructor lets a test wrap its edits in a block, so the table is closed
    // before the same file is compiled over or read back.
    ~OpenTable() { table.close(); }
};

// A valid question; the validation rows each break one line of it.
const QByteArray kValidQuestion = "- id: 1\n"
                                  "  exam: A\n"
                                  "  section: 2\n"
                                  "  type: single\n"
                                  "  text: Which one?\n"
                                  "  choices:\n"
                                  "    a: One\n"
                                  "    b: Two\n"
                                  "  answer: a\n"
                                  "  explanation: Because.\n";

} // namespace

// dir_ lives as long as the test object, so files written by one test stay for the rest. That is
// why every test keeps to its own subfolder.
class TestBankTool : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Exhibits are written into the folder of the output table. No --exhibits option is passed
    // here.
    Run compileFixture(const QString& out) {
        return tool({"compile", fixture("small/questions"), "-o", out, "--exhibits-out",
                     QFileInfo(out).path()});
    }

private Q_SLOTS:
    // Runs once before any test. Every path() call depends on this directory existing.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Compile, export, recompile the export, then export again: the two YAML files must match byte
    // for byte, so nothing in the source is lost or reshaped by either direction.
    void roundTripIsLossless() {
        const Run first = compileFixture(path("rt/first.DAT"));
        QCOMPARE(first.code, 0);
        QCOMPARE(tool({"export", path("rt/first.DAT"), "-o", path("rt/first.yaml")}).code, 0);
        // Only this second compile names the fixture exhibits folder explicitly, because its
        // source is the exported YAML file rather than the fixture tree.
        QCOMPARE(tool({"compile", path("rt/first.yaml"), "-o", path("rt/second.DAT"), "--exhibits",
                       fixture("small/exhibits")})
                     .code,
                 0);
        QCOMPARE(tool({"export", path("rt/second.DAT"), "-o", path("rt/second.yaml")}).code, 0);
        QCOMPARE(readFile(path("rt/second.yaml")), readFile(path("rt/first.yaml")));

        // The source's values arrive in the table as the program reads them.
        OpenTable bank(path("rt/second.DAT"), data::Q_ID);
        store::Table& t = bank.table;
        // The fixture holds three questions, with ids 1 to 3.
        QCOMPARE(t.recordCount(), 3);
        // findKey searches the Q_ID index given to OpenTable and positions the table on the match,
        // so the asText calls that follow read that record.
        QVERIFY(t.findKey(1));
        QCOMPARE(t.recNo(), 1);
        QCOMPARE(t.asText("Q_TEXT"),
                 "You are installing Windows NT Workstation 4.0 on a computer with two disks.\n\n"
                 "Which two file systems can the boot partition use? Choose two.");
        QVERIFY(t.asText("Q3").isEmpty()); // the gap at c
        QCOMPARE(t.asText("Q4"), "HPFS: read only");
        // Correct answers are stored as the booleans A1..A6, one for each choice. Question 1 has a
        // and b right and d wrong.
        QVERIFY(t.asBoolean("A1") && t.asBoolean("A2") && !t.asBoolean("A4"));
        // Question 1 is the fixture's only item with two correct choices, and its Q_TYPE reads
        // true.
        QVERIFY(t.asBoolean("Q_TYPE"));
        QCOMPARE(t.asText("PICT1"), "layout.bmp");
        QVERIFY(t.findKey(2));
        QCOMPARE(t.asInteger("Q_EXAM_N"), 0); // exam none
        // The memo keeps its inner line break and the indentation of its second line.
        QCOMPARE(t.asText("U_MEMO"), "Look this up again.\n  Indented second line.");
        QCOMPARE(t.asText("Q_SIM"), "sim-2");
        QCOMPARE(t.asText("PICT2"), "second.wmf");
        QCOMPARE(t.asText("Q1"), "yes");
        QVERIFY(t.findKey(3));
        // Together with the stats test, where question 3 is listed under exam G and question 2
        // under none, this shows the exam letters A..G stored as 1..7, with none stored as 0.
        QCOMPARE(t.asInteger("Q_EXAM_N"), 7);
        // Leading blanks and an inner tab survive the source, the table and both exports.
        QCOMPARE(t.asText("Q_TEXT"), "  Leading blanks stay; so does a tab\tinside.");
        QCOMPARE(t.asText("Q_EXPL"), "  Starts with blanks.\nThen not.");

        // The exhibit is drawn at the drawing's own size on white.
        const QImage exhibit(path("rt/layout.bmp"));
        // Width and height come from the drawing itself. The corner pixel checks the white
        // background.
        QCOMPARE(exhibit.size(), QSize(160, 90));
        QCOMPARE(exhibit.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(exhibit.pixelColor(80, 25), QColor(0xc0, 0xc0, 0xc0));

        // Its text sits beside it in UTF-8 and comes back as the question's exhibit_text.
        const QString exhibitText = QStringLiteral("Disk 0 – partition C: FAT, 500 MB (boot).\n"
                                                   "Disk 1 – partition D: NTFS, 1 GB.");
        // The text file is named after the picture with ".txt" added, and holds UTF-8 text
        // followed by one closing newline.
        QCOMPARE(readFile(path("rt/layout.bmp.txt")), exhibitText.toUtf8() + '\n');
        const YAML::Node exported = YAML::Load(readFile(path("rt/first.yaml")).toStdString());
        QCOMPARE(QString::fromStdString(exported[0]["exhibit_text"].Scalar()), exhibitText);
        // Question 2's picture has no text beside it, so its exported entry has no exhibit_text
        // key at all, not even an empty one.
        QVERIFY(!exported[1]["exhibit_text"]);
    }

    // Checks where exhibit texts are written and read: beside the compiled pictures on compile,
    // and from a chosen folder on export.
    void exhibitTextFollowsTheSource() {
        const QString root = path("texts");
        const QString source = root + "/questions/q.yaml";
        QVERIFY(QDir().mkpath(root + "/questions") && QDir().mkpath(root + "/elsewhere"));
        // The two keys are appended after the explanation line, so they belong to question 1.
        const QByteArray withText = kValidQuestion + "  exhibit: layout.bmp\n"
                                                     "  exhibit_text: Two disks.\n";
        writeFile(source, withText);
        const QStringList compile = {"compile",
                                     source,
                                     "-o",
                                     root + "/out/velmora.DAT",
                                     "--exhibits",
                                     fixture("small/exhibits"),
                                     "--exhibits-out",
                                     root + "/out"};
        QCOMPARE(tool(compile).code, 0);
        QCOMPARE(readFile(root + "/out/layout.bmp.txt"), QByteArray("Two disks.\n"));

        // export reads the texts from the folder it is given, the table's own by default.
        QVERIFY(QFile::copy(root + "/out/velmora.DAT", root + "/elsewhere/velmora.DAT"));
        // Without --exhibits, export looks for the texts in the table's own folder. The copy in
        // "elsewhere" has no text file beside it, so nothing is found.
        QVERIFY(!tool({"export", root + "/elsewhere/velmora.DAT"}).out.contains("exhibit_text"));
        QVERIFY(tool({"export", root + "/elsewhere/velmora.DAT", "--exhibits", root + "/out"})
                    .out.contains("exhibit_text: Two disks."));

        // A text the source no longer gives does not linger beside the picture.
        writeFile(source, kValidQuestion + "  exhibit: layout.bmp\n");
        QCOMPARE(tool(compile).code, 0);
        QVERIFY(QFileInfo::exists(root + "/out/layout.bmp"));
        QVERIFY(!QFileInfo::exists(root + "/out/layout.bmp.txt"));
    }

    // Each row names a substring of kValidQuestion, its replacement, the 1-based line the report
    // must name, and the message. Lines of the unedited question run 1 (id) to 10 (explanation).
    void validationReportsFileAndLine_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        QTest::newRow("yaml syntax")
            << QByteArray("  text: Which one?\n") << QByteArray("  text: [Which one?\n") << 5
            << "YAML syntax error";
        QTest::newRow("unknown key")
            << QByteArray("  section: 2\n") << QByteArray("  section: 2\n  sectoin: 3\n") << 4
            << "question 1: unknown key 'sectoin'";
        QTest::newRow("missing key") << QByteArray("  explanation: Because.\n") << QByteArray() << 1
                                     << "question 1: missing key 'explanation'";
        QTest::newRow("id gap") << QByteArray("- id: 1\n") << QByteArray("- id: 3\n") << 1
                                << "question 3: ids must run 1..N without gaps (missing 1..2)";
        QTest::newRow("id not a number") << QByteArray("- id: 1\n") << QByteArray("- id: one\n")
                                         << 1 << "entry 1: id must be a whole number (is 'one')";
        // 2147483647 is the largest signed 32-bit value and is still read as a number, so the only
        // complaint is the gap. One more, in the next row, is rejected as not a whole number.
        QTest::newRow("id at the 32-bit limit")
            << QByteArray("- id: 1\n") << QByteArray("- id: 2147483647\n") << 1
            << "question 2147483647: ids must run 1..N without gaps (missing 1..2147483646)";
        QTest::newRow("id past the 32-bit limit")
            << QByteArray("- id: 1\n") << QByteArray("- id: 2147483648\n") << 1
            << "entry 1: id must be a whole number (is '2147483648')";
        QTest::newRow("second document") << QByteArray("  explanation: Because.\n")
                                         << QByteArray("  explanation: Because.\n---\n- id: 2\n")
                                         << 12 << "a second YAML document starts here";
        QTest::newRow("nested past the limit")
            << QByteArray("  text: Which one?\n")
            << QByteArray("  text: Which one?\n  note: ") + QByteArray(100000, '[') + "\n"
            << 6 << "YAML syntax error: nested more than 100 levels deep";
        QTest::newRow("stray comma after the list")
            << QByteArray("  explanation: Because.\n") << QByteArray("  explanation: Because.\n,\n")
            << 11 << "YAML syntax error: did not find expected '-' indicator";
        QTest::newRow("unclosed quote")
            << QByteArray("  text: Which one?\n") << QByteArray("  text: 'Which one?\n") << 5
            << "YAML syntax error: found unexpected end of stream (while scanning a quoted scalar)";
        QTest::newRow("alias to no anchor")
            << QByteArray("  text: Which one?\n") << QByteArray("  text: *nowhere\n") << 5
            << "YAML syntax error: the alias *nowhere names no anchor";
        QTest::newRow("alias to a mapping")
            << QByteArray("  choices:\n    a: One\n    b: Two\n")
            << QByteArray("  choices: &c\n    a: One\n    b: Two\n  note: *c\n") << 6
            << "question 1: note must be text";
        QTest::newRow("not utf-8")
            << QByteArray("  text: Which one?\n") << QByteArray("  text: Which \xff\xfe one?\n")
            << 5 << "this line is not valid UTF-8 text";
        QTest::newRow("latin-1 at a line's end")
            << QByteArray("    a: One\n") << QByteArray("    a: Caf\xe9\n") << 7
            << "this line is not valid UTF-8 text";
        // A !!binary tag is refused even though the value under it is text, so tagged data never
        // reaches a text field.
        QTest::newRow("binary text")
            << QByteArray("  text: Which one?\n") << QByteArray("  text: !!binary SGVsbG8=\n") << 5
            << "question 1: text must be text, not !!binary data";
        QTest::newRow("binary choice")
            << QByteArray("    a: One\n") << QByteArray("    a: !!binary T25l\n") << 7
            << "question 1: a choice must be text, not !!binary data";
        QTest::newRow("exam out of range") << QByteArray("  exam: A\n") << QByteArray("  exam: H\n")
                                           << 2 << "question 1: exam must be A..G or none (is 'H')";
        QTest::newRow("section out of range")
            << QByteArray("  section: 2\n") << QByteArray("  section: 8\n") << 3
            << "question 1: section must be 1..7 (is 8)";
        QTest::newRow("unknown type")
            << QByteArray("  type: single\n") << QByteArray("  type: Single\n") << 4
            << "question 1: type must be single or multiple (is 'Single')";
        // With type single, the list [a, b] gives two correct choices. The report points at the
        // answer line, 9.
        QTest::newRow("single with two answers")
            << QByteArray("  answer: a\n") << QByteArray("  answer: [a, b]\n") << 9
            << "question 1: single-response item needs exactly one correct choice (has 2)";
        QTest::newRow("multiple with none")
            << QByteArray("  type: single\n  text: Which one?\n  choices:\n    a: One\n    b: Two\n"
                          "  answer: a\n")
            << QByteArray("  type: multiple\n  text: Which one?\n  choices:\n    a: One\n"
                          "    b: Two\n  answer: []\n")
            << 9 << "question 1: multiple-response item needs at least one correct choice";
        // The question fills only a and b, so c points at a blank slot.
        QTest::newRow("answer names an empty choice")
            << QByteArray("  answer: a\n") << QByteArray("  answer: c\n") << 9
            << "question 1: answer c names an empty choice";
        // Letters run a..f, matching the six choice and answer fields Q1..Q6 and A1..A6.
        QTest::newRow("answer not a letter")
            << QByteArray("  answer: a\n") << QByteArray("  answer: g\n") << 9
            << "question 1: answer 'g' is not a choice letter a..f";
        // Choice a becomes an empty string and b is removed. An empty string does not count as a
        // choice.
        QTest::newRow("no choice at all")
            << QByteArray("    a: One\n    b: Two\n") << QByteArray("    a: \"\"\n") << 7
            << "question 1: item has no choice at all";
        QTest::newRow("choices out of order")
            << QByteArray("    a: One\n    b: Two\n") << QByteArray("    b: Two\n    a: One\n") << 8
            << "question 1: choice a comes after b; choices go a..f in order";
        QTest::newRow("exhibit without source")
            << QByteArray("  explanation: Because.\n")
            << QByteArray("  explanation: Because.\n  exhibit: missing.bmp\n") << 11
            << "question 1: exhibit 'missing.bmp' has no source";
        QTest::newRow("exhibit of another kind")
            << QByteArray("  explanation: Because.\n")
            << QByteArray("  explanation: Because.\n  exhibit: layout.gif\n") << 11
            << "question 1: exhibit 'layout.gif' must end in .bmp, .ico, .wmf or .emf";
        // A path that leaves the exhibits folder is refused before any file is looked up.
        QTest::newRow("exhibit outside the folder")
            << QByteArray("  explanation: Because.\n")
            << QByteArray("  explanation: Because.\n  exhibit: ../layout.bmp\n") << 11
            << "question 1: exhibit '../layout.bmp' must be a bare file name";
        QTest::newRow("exhibit text without exhibit")
            << QByteArray("  explanation: Because.\n")
            << QByteArray("  explanation: Because.\n  exhibit_text: Two disks.\n") << 11
            << "question 1: exhibit_text needs an exhibit";
        QTest::newRow("exhibit text not text")
            << QByteArray("  explanation: Because.\n")
            << QByteArray("  explanation: Because.\n  exhibit: layout.bmp\n"
                          "  exhibit_text: [Two, disks]\n")
            << 12 << "question 1: exhibit_text must be text";
        // A single blank counts as empty, so the text is judged after its surrounding blanks are
        // dropped.
        QTest::newRow("exhibit text empty")
            << QByteArray("  explanation: Because.\n")
            << QByteArray("  explanation: Because.\n  exhibit: layout.bmp\n  exhibit_text: \" \"\n")
            << 12 << "question 1: exhibit_text is empty";
        QTest::newRow("two texts for one exhibit")
            << QByteArray("  explanation: Because.\n")
            << QByteArray("  explanation: Because.\n  exhibit: layout.bmp\n"
                          "  exhibit_text: Two disks.\n"
                          "- id: 2\n  exam: A\n  section: 2\n  type: single\n  text: Q\n"
                          "  choices:\n    a: One\n  answer: a\n  explanation: E\n"
                          "  exhibit: layout.bmp\n  exhibit_text: Three disks.\n")
            << 23 << "question 2: exhibit_text of 'layout.bmp' differs from the one at ";
    }

    // Applies one row. Each data tag gets its own folder, so rows never see each other's files.
    void validationReportsFileAndLine() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, line);
        QFETCH(QString, message);

        QByteArray yaml = kValidQuestion;
        // Guards the row itself. If its "from" no longer occurred, replace would change nothing
        // and the test would check an unedited question.
        QVERIFY(yaml.contains(from));
        // QByteArray::replace changes every occurrence. Each row's "from" text appears once in
        // kValidQuestion.
        yaml.replace(from, to);
        const QString questions =
            path(QStringLiteral("v/%1/questions").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(questions));
        writeFile(questions + "/x.yaml", yaml);

        const Run run = tool({"validate", questions, "--exhibits", fixture("small/exhibits")});
        QCOMPARE(run.code, 1);
        const QString expected =
            QStringLiteral("%1/x.yaml:%2: %3").arg(questions).arg(line).arg(message);
        // contains() rather than equality lets the tool print other lines as well. On failure the
        // whole stderr is shown.
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    }

    // Ids must be unique across every file in the folder, not just within one file.
    void validationChecksIdsOverAllFiles() {
        const QString questions = path("ids/questions");
        QVERIFY(QDir().mkpath(questions));
        writeFile(questions + "/a.yaml", kValidQuestion);
        writeFile(questions + "/b.yaml", "# second file\n" + kValidQuestion);
        const Run run = tool({"validate", questions, "--exhibits", fixture("small/exhibits")});
        QCOMPARE(run.code, 1);
        // The test expects the duplicate to be reported in b.yaml, naming a.yaml:1 as the first
        // use.
        QVERIFY2(run.err.contains(questions + "/b.yaml:2: question 1: id 1 is already used at " +
                                  questions + "/a.yaml:1"),
                 qPrintable(run.err));

        QByteArray second = kValidQuestion;
        // replace edits `second` in place and returns it, so the renumbered question is what gets
        // written.
        writeFile(questions + "/b.yaml", second.replace("- id: 1", "- id: 2"));
        const Run fixed = tool({"validate", questions, "--exhibits", fixture("small/exhibits")});
        QCOMPARE(fixed.code, 0);
        // A clean validation writes nothing to stderr.
        QVERIFY(fixed.err.isEmpty());
    }

    // Recompiling over an existing table must keep a memo the user typed, while memos that come
    // from the source are still written.
    void compileKeepsUsersNotes() {
        const QString out = path("notes/velmora.DAT");
        QCOMPARE(compileFixture(out).code, 0);
        {
            // The block ends before the recompile, so the destructor closes the table and the edit
            // is on disk first.
            OpenTable bank(out, data::Q_ID);
            QVERIFY(bank.table.findKey(3));
            bank.table.edit();
            bank.table.setText("U_MEMO", "Disk Administrator, not Server Manager.");
            bank.table.post();
        }
        QCOMPARE(compileFixture(out).code, 0);

        OpenTable bank(out, data::Q_ID);
        QVERIFY(bank.table.findKey(3));
        QCOMPARE(bank.table.asText("U_MEMO"), "Disk Administrator, not Server Manager.");
        QVERIFY(bank.table.findKey(2)); // the source's own note is still there
        QCOMPARE(bank.table.asText("U_MEMO"), "Look this up again.\n  Indented second line.");
        QVERIFY(bank.table.findKey(1));
        // A question with no memo may read either as null or as empty text.
        QVERIFY(bank.table.isNull("U_MEMO") || bank.table.asText("U_MEMO").isEmpty());
    }

    // Two ways compile can fail. The first stops at validation, since section 9 is outside 1..7.
    // The second, per the comment below, fails after the new table was written.
    void failedCompileLeavesOldBank_data() {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QByteArray>("svg");
        // Stopped by validation, and stopped after the new table was written.
        QTest::newRow("invalid source")
            << QByteArray(kValidQuestion).replace("  section: 2\n", "  section: 9\n")
            << QByteArray();
        // broken.bmp has to be drawn from broken.svg, whose content cannot be parsed.
        QTest::newRow("exhibit cannot be drawn") << kValidQuestion + "  exhibit: broken.bmp\n"
                                                 << QByteArray("<svg this is not");
    }

    void failedCompileLeavesOldBank() {
        QFETCH(QByteArray, yaml);
        QFETCH(QByteArray, svg);
        const QString root = path(QStringLiteral("fail/%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(root + "/questions") && QDir().mkpath(root + "/exhibits") &&
                QDir().mkpath(root + "/out"));
        const QString out = root + "/out/velmora.DAT";
        // The first compile passes no --exhibits-out, so the out folder holds only the table. Its
        // bytes are the baseline.
        QCOMPARE(tool({"compile", fixture("small/questions"), "-o", out}).code, 0);
        const QByteArray before = readFile(out);

        writeFile(root + "/questions/q.yaml", yaml);
        if (!svg.isEmpty())
            writeFile(root + "/exhibits/broken.svg", svg);
        // No --exhibits is passed. The output folder doubles as the exhibits output, so a
        // half-drawn picture would also show up there.
        const Run run =
            tool({"compile", root + "/questions", "-o", out, "--exhibits-out", root + "/out"});
        QCOMPARE(run.code, 1);
        QVERIFY(!run.err.isEmpty());
        // The old table must come through byte for byte, not merely still open.
        QCOMPARE(readFile(out), before);
        // Nothing half-made is left beside it.
        QCOMPARE(QDir(root + "/out").entryList(QDir::Files | QDir::Hidden), {"velmora.DAT"});
    }

    // Raw export must emit each table's own field names in field order. Bank and user-set tables
    // share the same body fields with differing head and tail fields.
    void exportRawUsesTheTablesFieldNames_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("fields");
        const QStringList body = {"Q_SECT", "Q_TEXT", "Q_EXPL", "Q_TYPE", "Q1", "Q2", "Q3", "Q4",
                                  "Q5",     "Q6",     "A1",     "A2",     "A3", "A4", "A5", "A6"};
        QTest::newRow("bank") << "bank"
                              << QStringList{"Q_ID", "Q_EXAM_N"} + body +
                                     QStringList{"Q_SIM", "PICT1", "PICT2", "U_MEMO"};
        QTest::newRow("exam set") << "exam-set"
                                  << QStringList{"Q_EXAM_N"} + body +
                                         QStringList{"Q_SIM", "PICT1", "PICT2", "Q_OR_NUMBER",
                                                     "U_MEMO"};
        QTest::newRow("user set") << "user-set"
                                  << QStringList{"Q_ID"} + body + QStringList{"U_MEMO"};
    }

    void exportRawUsesTheTablesFieldNames() {
        QFETCH(QString, kind);
        QFETCH(QStringList, fields);
        const QString file = path("raw/" + kind + ".DAT");
        if (kind == "bank") {
            QCOMPARE(tool({"compile", fixture("small/questions"), "-o", file}).code, 0);
        } else {
            QCOMPARE(tool({"create-empty", kind, file}).code, 0);
            // No index is named, because append and post need no key lookup.
            OpenTable t(file);
            t.table.append();
            t.table.setInteger("Q_SECT", 4);
            t.table.setText("Q_TEXT", "Which protocol?");
            t.table.post();
        }
        // With no -o, the YAML goes to standard output, which is captured in run.out.
        const Run run = tool({"export", "--raw", file});
        QCOMPARE(run.code, 0);
        const YAML::Node records = YAML::Load(run.out.toStdString());
        QVERIFY(records.IsSequence() && records.size() >= 1);
        QStringList keys;
        // Iterating a yaml-cpp map yields key/value pairs in document order, so comparing the
        // lists checks both the names and their order.
        for (const auto& entry : records[0])
            keys << QString::fromStdString(entry.first.Scalar());
        QCOMPARE(keys, fields);
        QCOMPARE(records[0]["Q_SECT"].as<int>(), kind == "bank" ? 2 : 4);
    }

    // Exam-set entries are numbered as items, with source_id taken from Q_OR_NUMBER and no exam.
    // User-set entries come back with an id and a section.
    void exportOfExamAndUserSets() {
        const QString examSet = path("sets/ces.DAT");
        const QString userSet = path("sets/velmorausr.DAT");
        QCOMPARE(tool({"create-empty", "exam-set", examSet}).code, 0);
        QCOMPARE(tool({"create-empty", "user-set", userSet}).code, 0);
        // Both tables get the same record: section 3, a question text, choice b filled and A2 set.
        // The exam set also gets Q_OR_NUMBER 17.
        for (const QString& file : {examSet, userSet}) {
            OpenTable t(file);
            t.table.append();
            if (file == examSet)
                t.table.setInteger("Q_OR_NUMBER", 17);
            t.table.setInteger("Q_SECT", 3);
            t.table.setText("Q_TEXT", "Share which folder?");
            t.table.setText("Q2", "Public");
            t.table.setBoolean("A2", true);
            t.table.post();
        }
        const YAML::Node items = YAML::Load(tool({"export", examSet}).out.toStdString());
        QCOMPARE(items[0]["item"].as<int>(), 1);
        QCOMPARE(items[0]["source_id"].as<int>(), 17);
        QVERIFY(!items[0]["exam"]); // a User Exam item carries no exam
        // A2 being true becomes answer letter b.
        QCOMPARE(items[0]["answer"].as<std::string>(), "b");
        QCOMPARE(items[0]["choices"]["b"].as<std::string>(), "Public");
        // The empty choice a is left out of the export rather than written blank.
        QVERIFY(!items[0]["choices"]["a"]);

        const YAML::Node own = YAML::Load(tool({"export", userSet}).out.toStdString());
        // The record was appended without a Q_ID, yet the export is expected to give id 1.
        QCOMPARE(own[0]["id"].as<int>(), 1);
        QCOMPARE(own[0]["section"].as<int>(), 3);
        QVERIFY(!own[0]["exam"]);
    }

    // create-empty reports success (exit 0) even when it leaves an existing file alone, whether
    // that file holds data or is not a table at all.
    void createEmptyNeverTouchesAnExistingFile() {
        const QString userSet = path("empty/velmorausr.DAT");
        QCOMPARE(tool({"create-empty", "user-set", userSet}).code, 0);
        {
            OpenTable t(userSet);
            QVERIFY(t.table.isEmpty());
            t.table.append();
            t.table.setText("Q_TEXT", "Mine");
            t.table.post();
        }
        const QByteArray written = readFile(userSet);
        QCOMPARE(tool({"create-empty", "user-set", userSet}).code, 0);
        QCOMPARE(readFile(userSet), written);

        // Not even a file that is no table at all.
        const QString other = path("empty/ces.DAT");
        writeFile(other, "not a table");
        QCOMPARE(tool({"create-empty", "exam-set", other}).code, 0);
        QCOMPARE(readFile(other), QByteArray("not a table"));
    }

    // Each text is one that plain YAML would misread: CR LF pairs, trailing or leading breaks,
    // indentation after a blank line, list or mapping lookalikes with a '#', a YAML 1.1 boolean
    // word, outer blanks and a document marker.
    void exportedTextsReadBackExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("windows line ends") << "first\r\nsecond";
        QTest::newRow("line breaks only") << "\n\n";
        QTest::newRow("closing line breaks") << "note\n\n";
        QTest::newRow("indented after a blank line") << "\n  indented\nnot";
        QTest::newRow("blank-only first line") << "  \ntext";
        QTest::newRow("looks like a list") << "- item";
        QTest::newRow("looks like a mapping") << "key: value # not a comment";
        QTest::newRow("a word other readers take as false") << "No";
        QTest::newRow("surrounding blanks") << " padded ";
        QTest::newRow("document marker line") << "a\n---\nb";
    }

    // Writes the same text as a top-level scalar and as one nested in a map, then parses the
    // result with yaml-cpp. Both must come back unchanged.
    void exportedTextsReadBackExactly() {
        QFETCH(QString, text);
        bank::YamlWriter w;
        // beginItem opens a sequence entry, which is why the parsed result is read at index 0.
        w.beginItem();
        w.scalar("text", text);
        w.beginMap("choices");
        w.scalar("a", text);
        w.endMap();
        const YAML::Node back = YAML::Load(w.text().toStdString());
        QCOMPARE(QString::fromStdString(back[0]["text"].Scalar()), text);
        QCOMPARE(QString::fromStdString(back[0]["choices"]["a"].Scalar()), text);
        // The comparison ignores case, so this check runs only for the "No" row.
        if (text.compare("no", Qt::CaseInsensitive) == 0)
            QVERIFY(w.text().contains('"')); // quoted for readers that follow YAML 1.1
    }

    void statsCountTheBank() {
        // loadBank takes a list of question folders and one exhibits folder. An empty problems
        // list means the fixture loaded cleanly.
        const bank::SourceBank source =
            bank::loadBank({fixture("small/questions")}, fixture("small/exhibits"));
        QVERIFY(source.problems.isEmpty());
        const QString stats = bank::bankStats(source.questions);
        // One multiple-response item out of 3 gives 1/3, shown as 33.3 %.
        QVERIFY2(stats.contains("Questions: 3; multiple response: 1 (33.3 %)"), qPrintable(stats));
        QVERIFY2(
            stats.contains(QRegularExpression(R"(A\s+multiple\s+0\s+1\s+0\s+0\s+0\s+0\s+0\s+1\n)")),
            qPrintable(stats));
        QVERIFY2(stats.contains(QRegularExpression(R"(\n  f\s+1\s+25.0 %)")), qPrintable(stats));
        QVERIFY2(stats.contains("layout.bmp: question 1"), qPrintable(stats));
        // Items 2 and 3 both hold their key in the second-longest choice and ask bare.
        QVERIFY2(stats.contains(QRegularExpression(
                     R"(\(2; 1 = the longest choice\):\n  2\s+2\s+100.0 %\n\n)")),
                 qPrintable(stats));
        // Two of the three questions lack a scenario: 2/3 is 66.7 %.
        QVERIFY2(stats.contains(QRegularExpression(R"(Without a scenario[^\n]*: 2 \(66.7 %\)\n)")),
                 qPrintable(stats));
        // Each exam line lists its question count and the ids: G holds question 3, and none holds
        // question 2.
        QVERIFY2(stats.contains(QRegularExpression(R"(  G\s+1: 3\n  none\s+1: 2\n)")),
                 qPrintable(stats));
    }

    // The rank is the single correct choice's place by length, where 1 means the longest. Tied
    // lengths share the better rank, and the next rank skips past the tie. For {"aaa","bbb","cc"},
    // cc has two longer choices, so its rank is 3.
    void keyLengthRankAndScenario_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rank");
        QTest::newRow("longest") << QStringList{"ccc", "a", "bb"} << "a" << 1;
        QTest::newRow("shortest of four") << QStringList{"dddd", "a", "bb", "ccc"} << "b" << 4;
        // bbb ties with aaa for longest, so both take rank 1.
        QTest::newRow("tie shares the higher rank") << QStringList{"aaa", "bbb", "c"} << "b" << 1;
        QTest::newRow("after a tie") << QStringList{"aaa", "bbb", "cc"} << "c" << 3;
        // With two keys, or none, there is no single key to rank, and the result is 0.
        QTest::newRow("two keys have no rank") << QStringList{"aaa", "bb"} << "ab" << 0;
        QTest::newRow("no key has no rank") << QStringList{"aaa", "bb"} << "" << 0;
    }

    // Choice i gets letter choiceLetter(i). It is marked correct when that letter occurs in the
    // answer string, so "ab" marks the first two.
    void keyLengthRankAndScenario() {
        QFETCH(QStringList, choices);
        QFETCH(QString, answer);
        QFETCH(int, rank);
        bank::Question q;
        for (int i = 0; i < choices.size(); ++i) {
            q.choices[i] = choices[i];
            q.answers[i] = answer.contains(bank::choiceLetter(i));
        }
        QCOMPARE(bank::keyLengthRank(q), rank);
    }

    // A one-sentence question stays bare even when it addresses "you". Two sentences that set a
    // situation but name no person stay bare too. A reported symptom or a reference to the exhibit
    // counts as a scenario.
    void scenarioHeuristic_data() {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<bool>("scenario");
        QTest::newRow("bare recall") << "Which file holds the boot menu?" << false;
        QTest::newRow("bare recall with its instruction")
            << "Which two file systems can NT use? Choose two." << false;
        QTest::newRow("one sentence naming you")
            << "Which tool do you use to share a folder?" << false;
        QTest::newRow("situation without anyone")
            << "A server runs NetWare 3.11. Which frame type does it use?" << false;
        QTest::newRow("user and symptom")
            << "A user reports that her printer stalls.\n\nWhat should you do?" << true;
        QTest::newRow("exhibit") << "Refer to the exhibit. Which path is wrong?" << true;
    }

    void scenarioHeuristic() {
        QFETCH(QString, stem);
        QFETCH(bool, scenario);
        bank::Question q;
        q.text = stem;
        QCOMPARE(bank::hasScenario(q), scenario);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp rather than in a header.
QTEST_MAIN(TestBankTool)
#include "tst_bank_tool.moc"
