// The question formats: what each reads from small files of its own, what it rejects and why,
// files that are not text, round trips of awkward texts, and the append to the user question
// set (Q_IDs after the existing ones, all or nothing).

#include "data/exam_tables.h"
#include "data/fields.h"
#include "interchange/formats.h"
#include "interchange/user_set.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using bank::Question;
using interchange::Format;

namespace {

// Reads a fixture from the directory named by INTERCHANGE_FIXTURES. A missing or unreadable
// fixture ends the whole run through qFatal rather than failing one row, because every row depends
// on those bytes.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(INTERCHANGE_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// "line: reason" of every rejection, for comparing against a table row.
QStringList rejectionsOf(const interchange::ReadResult& r) {
    QStringList out;
    for (const interchange::Rejection& j : r.rejections)
        out << QStringLiteral("%1: %2").arg(j.line).arg(j.reason);
    return out;
}

// Choices fill slots 0 onward in the order given, and correct lists zero-based slot indexes, so
// {0, 2} marks the first and third choice. Section defaults to 1 and the explanation to empty.
Question item(const QString& text, std::initializer_list<QString> choices,
              std::initializer_list<int> correct, bool multiple, int section = 1,
              const QString& explanation = QString()) {
    Question q;
    q.text = text;
    int i = 0;
    for (const QString& c : choices)
        q.choices[i++] = c;
    for (const int c : correct)
        q.answers[c] = true;
    q.multiple = multiple;
    q.section = section;
    q.explanation = explanation;
    return q;
}

// Flattens a question into one comparable string: section, single or multiple, text, all six
// choice slots with * before each correct one, then explanation and note. Empty slots still take a
// place, so item("q", {"a", "b"}, {1}, false) gives "1 | single | q | a | *b |  |  |  |  |  | ".
// The line number is left out and is checked separately.
QString describe(const Question& q) {
    QStringList parts{QString::number(q.section), q.multiple ? "multiple" : "single", q.text};
    for (int i = 0; i < 6; ++i)
        parts << (q.answers[i] ? "*" : "") + q.choices[i];
    parts << q.explanation << q.note;
    return parts.join(" | ");
}

// Opens the user question set stored in the given file. The session is declared before the table,
// so it is built first and is ready when the table is constructed from it. The destructor closes
// the table, so ending a scope releases the file, and a second UserSet on the same file then reads
// what the first wrote.
struct UserSet {
    store::Session session{data::SessionName};
    store::Table table{session};
    explicit UserSet(const QString& file) {
        data::configureUserSet(table);
        table.setFileName(file);
        table.setLockRetry(2, 20);
        table.open();
    }
    ~UserSet() { table.close(); }
};

} // namespace

// Each _data slot feeds rows to the slot of the same name without it. dir_ is shared by the append
// tests, and each test uses its own file name so no test sees another's records.
class TestInterchange : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void reads_data();
    void reads();
    void itemsReadExactly();
    void bomAndCrlfReadTheSame_data();
    void bomAndCrlfReadTheSame();
    void notText_data();
    void notText();
    void roundTrip_data();
    void roundTrip();
    void aikenSaysWhatItCannotCarry();
    void appendGivesIdsAfterExisting();
    void lockedSetStaysUnchanged();
    void failureMidwayAddsNothing();
};

// ready counts accepted items and rejected counts refused ones; rejections holds one "line:
// reason" entry per refused item, so its length equals rejected. error is a whole-file failure,
// and every row that has one expects both counts to be zero. The number before the colon is where
// the item starts, while the reason may name a later line, as in 21 and 23.
void TestInterchange::reads_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("ready");
    QTest::addColumn<int>("rejected");
    QTest::addColumn<QStringList>("rejections"); // "line: reason"
    QTest::addColumn<QString>("error");

    QTest::newRow("aiken valid") << Format::Aiken << "aiken-valid.txt" << 3 << 0 << QStringList()
                                 << "";
    QTest::newRow("aiken rejections")
        << Format::Aiken << "aiken-rejections.txt" << 1 << 5
        << QStringList{"1: more than six choices (7)", "11: no correct choice",
                       "16: the answer \"D\" names no choice",
                       "21: line 23 is neither choice B nor the ANSWER: line",
                       "26: no choices: Aiken needs lines \"A. ...\""}
        << "";
    // An empty file is an error, not a successful read of zero items; every format's empty row
    // expects the same message.
    QTest::newRow("aiken empty") << Format::Aiken << "empty.txt" << 0 << 0 << QStringList()
                                 << "The file holds no questions";
    QTest::newRow("gift valid") << Format::Gift << "gift-valid.gift" << 4 << 0 << QStringList()
                                << "";
    QTest::newRow("gift rejections")
        << Format::Gift << "gift-rejections.gift" << 1 << 8
        << QStringList{"1: unsupported GIFT question type: matching",
                       "6: unsupported GIFT question type: numeric",
                       "8: unsupported GIFT question type: short answer",
                       "10: unsupported GIFT question type: essay",
                       "12: a single-response item with 2 correct choices",
                       "14: no correct choice",
                       "16: more than six choices (7)",
                       "19: section 9 is outside 1 to 7"}
        << "";
    QTest::newRow("gift empty") << Format::Gift << "empty.txt" << 0 << 0 << QStringList()
                                << "The file holds no questions";
    QTest::newRow("csv valid") << Format::Csv << "csv-valid.csv" << 3 << 0 << QStringList() << "";
    QTest::newRow("csv semicolons")
        << Format::Csv << "csv-semicolon.csv" << 2 << 0 << QStringList() << "";
    QTest::newRow("csv rejections")
        << Format::Csv << "csv-rejections.csv" << 1 << 7
        << QStringList{"2: section \"8\" is outside 1 to 7",
                       "3: more than six choices",
                       "4: no correct choice",
                       "5: a single-response item with 2 correct choices",
                       "6: the answer names the empty choice c",
                       "7: the type \"either\" is neither single nor multiple",
                       "8: the answer \"x\" is not made of the letters a to f"}
        << "";
    // A bad header refuses the whole file instead of rejecting rows, and the message lists the
    // columns that are accepted.
    QTest::newRow("csv bad header")
        << Format::Csv << "csv-bad-header.csv" << 0 << 0 << QStringList()
        << "The header row names an unknown or repeated column \"choice a\"; the columns are "
           "section,type,question,a,b,c,d,e,f,answer,explanation";
    QTest::newRow("csv quote never closed")
        << Format::Csv << "csv-unclosed.csv" << 0 << 0 << QStringList()
        << "A quote opened on line 2 is never closed";
    QTest::newRow("csv empty") << Format::Csv << "empty.txt" << 0 << 0 << QStringList()
                               << "The file holds no questions";
    QTest::newRow("yaml valid") << Format::Yaml << "yaml-valid.yaml" << 2 << 0 << QStringList()
                                << "";
    QTest::newRow("yaml rejections")
        << Format::Yaml << "yaml-rejections.yaml" << 1 << 5
        << QStringList{"1: entry 1: section must be 1..7 (is 9)",
                       "11: entry 2: single-response item needs exactly one correct choice (has "
                       "2)",
                       "17: entry 3: multiple-response item needs at least one correct choice",
                       "22: entry 4: choice key 'g' is not a letter a..f",
                       "30: entry 5: 'exhibit' has no place in the user question set"}
        << "";
    QTest::newRow("yaml broken") << Format::Yaml << "yaml-broken.yaml" << 0 << 0 << QStringList()
                                 << "YAML syntax error: did not find expected ',' or ']' (while "
                                    "parsing a flow sequence) (line 1)";
    QTest::newRow("yaml empty") << Format::Yaml << "empty.txt" << 0 << 0 << QStringList()
                                << "The file holds no questions";
}

void TestInterchange::reads() {
    QFETCH(Format, format);
    QFETCH(QString, file);
    QFETCH(int, ready);
    QFETCH(int, rejected);
    QFETCH(QStringList, rejections);
    QFETCH(QString, error);
    // The last argument is the section given to items whose file names none. Every Aiken item
    // below reads as section 3, and roundTrip relies on the same value.
    const auto r = interchange::readQuestions(format, fixture(file), 3);
    // Comparing the error first means a failing row reports the file-level message before any of
    // the counts.
    QCOMPARE(r.error, error);
    QCOMPARE(rejectionsOf(r), rejections);
    QCOMPARE(r.items.size(), ready);
    QCOMPARE(r.rejectedItems, rejected);
}

// The valid files item by item: every field where the format put it.
void TestInterchange::itemsReadExactly() {
    // Each item becomes describe() plus "@line", its first line in the file, so both the content
    // and the position are checked.
    const auto read = [](Format f, const char* file) {
        QStringList out;
        for (const Question& q : interchange::readQuestions(f, fixture(file), 3).items)
            out << QStringLiteral("%1 @%2").arg(describe(q)).arg(q.line);
        return out;
    };
    // Aiken takes every section from the default 3. A question text over several lines is kept
    // with \n between its lines, and non-ASCII characters and = ~ & come through untouched.
    QCOMPARE(read(Format::Aiken, "aiken-valid.txt"),
             (QStringList{
                 "3 | single | Which command shows the IP configuration? | *ipconfig | netstat | "
                 "route |  |  |  |  |  @1",
                 "3 | multiple | Which file systems can Windows NT 4.0 format?\nChoose two. | *FAT "
                 "| *NTFS | HPFS | FAT32 |  |  |  |  @7",
                 "3 | multiple | Only one is right, yet it is a multiple-response item: | "
                 "\"Quoted\", with a comma | *Café & crème = ~ |  |  |  |  |  |  @14"}));
    // Sections differ within this one file, so some items carry their own section while the rest
    // take the default 3. Per-choice feedback is appended to the explanation as "a. ..." lines,
    // and escaped marks such as braces and the backslash come back as plain characters.
    QCOMPARE(read(Format::Gift, "gift-valid.gift"),
             (QStringList{
                 "4 | single | Which command shows the IP configuration? | *ipconfig | netstat "
                 "| route |  |  |  | The IP settings live per adapter.\na. Right: it lists every "
                 "adapter.\nb. It lists connections. |  @4",
                 "4 | multiple | Which of these {need} escaping: = and ~ and #?\nChoose two. | "
                 "*a=b | *c~d | none\\here |  |  |  |  |  @12",
                 "3 | single | NTFS supports file permissions. | *True | False |  |  |  |  |  |  "
                 "@20",
                 "3 | single | Fill in: the _____ command shows the settings. | *ipconfig | ping "
                 "| tracert |  |  |  |  |  @22"}));
    QCOMPARE(read(Format::Csv, "csv-valid.csv"),
             (QStringList{"2 | single | Which one, exactly? | One | *Say \"two\" |  |  |  |  | "
                          "Because. |  @2",
                          "3 | multiple | A question\nover two lines | *x | y | *z |  |  |  | Line "
                          "one\nline two |  @3",
                          "7 | multiple | Type from the answer | *p | *q |  |  |  |  |  |  @6"}));
    // A file separated by semicolons reads like a comma-separated one, and commas inside a field
    // then stay part of the text.
    QCOMPARE(read(Format::Csv, "csv-semicolon.csv"),
             (QStringList{"3 | single | Semicolons; and commas, too | *Yes | No |  |  |  |  |  |  "
                          "@2",
                          "3 | single | Zweite Frage – Größe? | klein | *groß |  |  |  |  |  |  "
                          "@3"}));
    // The YAML reader keeps both the explanation and the note. An entry without a section falls
    // back to the default 3.
    QCOMPARE(read(Format::Yaml, "yaml-valid.yaml"),
             (QStringList{"5 | multiple | Which counters show a memory shortage?\nChoose two. | "
                          "*Pages/sec | % Processor Time | *Available Bytes |  |  |  | Paging goes "
                          "up while available memory goes down. | Look at this again. @3",
                          "3 | single | No id and no section | *yes | no |  |  |  |  |  |  @17"}));
}

void TestInterchange::bomAndCrlfReadTheSame_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("aiken") << Format::Aiken << "aiken-valid.txt";
    QTest::newRow("gift") << Format::Gift << "gift-valid.gift";
    QTest::newRow("csv") << Format::Csv << "csv-valid.csv";
    QTest::newRow("yaml") << Format::Yaml << "yaml-valid.yaml";
}

// The fixture must hold no \r, so every \n becomes exactly one \r\n and a UTF-8 byte order mark is
// put in front. Equal item descriptions and equal line numbers show that the mark does not shift
// line counting and that no \r is left inside the texts.
void TestInterchange::bomAndCrlfReadTheSame() {
    QFETCH(Format, format);
    QFETCH(QString, file);
    const QByteArray plain = fixture(file);
    QVERIFY(!plain.contains('\r'));
    // plain is const and replace() changes its object, so the replace works on a copy.
    const QByteArray windows = "\xEF\xBB\xBF" + QByteArray(plain).replace("\n", "\r\n");
    const auto a = interchange::readQuestions(format, plain, 1);
    const auto b = interchange::readQuestions(format, windows, 1);
    QVERIFY(!a.items.isEmpty());
    QCOMPARE(b.items.size(), a.items.size());
    for (int i = 0; i < a.items.size(); ++i) {
        QCOMPARE(describe(b.items[i]), describe(a.items[i]));
        QCOMPARE(b.items[i].line, a.items[i].line);
    }
}

void TestInterchange::notText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << "The file is not a text file (it holds binary data)";
    QTest::newRow("latin-1") << QByteArray("Question\nA. caf\xe9\nANSWER: A\n")
                             << "The file is not UTF-8 text (line 2)";
}

// One expected message for every format means the text check comes before any parsing specific to
// a format, and no items are returned.
void TestInterchange::notText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    for (const Format f : interchange::kFormats) {
        const auto r = interchange::readQuestions(f, bytes, 1);
        QCOMPARE(r.error, error);
        QVERIFY(r.items.isEmpty());
    }
}

// One row per entry of kFormats, each named by formatName(), so a new format is round-tripped
// without a new row.
void TestInterchange::roundTrip_data() {
    QTest::addColumn<Format>("format");
    for (const Format f : interchange::kFormats)
        QTest::newRow(qPrintable(interchange::formatName(f))) << f;
}

// What a format writes reads back the same; Aiken has no section or explanation, so its items
// carry none.
void TestInterchange::roundTrip() {
    QFETCH(Format, format);
    const bool aiken = format == Format::Aiken;
    QList<Question> items{
        item("Say \"hello\", then: a = b & c ~ d # {e} \\ f", {"\"quoted\"", "x, y; z", "a=b~c#d"},
             {1}, false, 2, "Line one\nline two, \"quoted\" & {braced}"),
        item(QStringLiteral("Größe – naïve café? 日本語\nSecond line"),
             {QStringLiteral("Ünïcödé"), "  ", "::not a title::", "//not a comment", "$CATEGORY: 5",
              "ANSWER: A"},
             {0, 2, 5}, true, 7, QStringLiteral("Erklärung\n\nwith a blank line")),
        item("One right, yet multiple", {"a", "b"}, {0}, true, 5),
        item("Gap before the last choice", {"a", "", "c"}, {2}, false, 1),
    };
    if (aiken) {
        // Aiken's choices are single lines that start after one space, and there are no gaps.
        items[1].choices[1] = QStringLiteral("blank");
        items[3].choices[1] = QStringLiteral("b");
    } else {
        items[0].choices[1] = QStringLiteral(" x, y; z ");
        items[0].choices[2] = QStringLiteral("multi\nline choice");
    }
    // Reading back with default section 3 is what lets Aiken items, which are written without a
    // section, match expected.section = 3.
    const interchange::WriteResult written = interchange::writeQuestions(format, items);
    const auto back = interchange::readQuestions(format, written.bytes, 3);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    // On failure the message shows both the rejections and the written bytes, so the writer's
    // output can be inspected directly.
    QVERIFY2(back.rejections.isEmpty(),
             qPrintable(rejectionsOf(back).join('\n') + "\n" + written.bytes));
    QCOMPARE(back.items.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        Question expected = items[i];
        if (aiken) {
            expected.section = 3; // the default
            expected.explanation.clear();
        }
        // Only slot 1 needs this. " x, y; z " on item 0 loses its spaces, and "  " on item 1
        // becomes empty, while CSV and YAML keep both as written.
        if (format == Format::Gift) // GIFT trims the texts between its marks
            expected.choices[1] = expected.choices[1].trimmed();
        QCOMPARE(describe(back.items[i]), describe(expected));
    }
}

// The item has a blank line in its text, a choice over two lines, an explanation and a section,
// which are all things Aiken cannot hold. Writing it twice shows that each loss is reported once
// with a count of items ("2 items"), not once per item.
void TestInterchange::aikenSaysWhatItCannotCarry() {
    Question q = item("Text\n\nafter a blank line", {"a", "multi\nline"}, {0}, false, 2, "Why.");
    const auto w = interchange::writeQuestions(Format::Aiken, {q, q});
    QCOMPARE(
        w.losses,
        (QStringList{"2 items: blank lines or spaces around lines of the question are not written",
                     "2 items: line breaks or spaces around a choice are not written",
                     "2 items: the explanation is not written (Aiken has none)",
                     "2 items: the section is not written (Aiken has none)"}));
}

// The existing Q_IDs 1, 2 and 5 leave a gap. The new items still get 6 and 7 after the highest
// one, and 3 and 4 stay unused.
void TestInterchange::appendGivesIdsAfterExisting() {
    const QString file = dir_.filePath("append.DAT");
    {
        UserSet set(file);
        store::Table& t = set.table;
        for (const int id : {1, 2, 5}) {
            t.append();
            t.setInteger(data::Q_ID, id);
            t.setText(data::Q_TEXT, QStringLiteral("existing %1").arg(id));
            t.post();
        }
        QList<Question> items{item("new one", {"a", "b"}, {0}, false, 4),
                              item("new two", {"a", "b"}, {0, 1}, true, 6, "why")};
        items[1].note = QStringLiteral("a note");
        // The return value is the first new Q_ID, and the table is left positioned on that record.
        QCOMPARE(interchange::appendToUserSet(t, items), 6);
        QCOMPARE(t.asInteger(data::Q_ID), 6); // on the first new item
    }
    UserSet set(file);
    const QList<Question> all = interchange::readUserSet(set.table);
    QList<int> ids;
    for (const Question& q : all)
        ids << q.id;
    QCOMPARE(ids, (QList<int>{1, 2, 5, 6, 7}));
    QCOMPARE(describe(all[4]), "6 | multiple | new two | *a | *b |  |  |  |  | why | a note");
}

// "kept" is appended before the second connection exists, so it is committed. The append attempted
// while the other connection holds a transaction must fail as a whole, and its error names the
// file.
void TestInterchange::lockedSetStaysUnchanged() {
    const QString file = dir_.filePath("locked.DAT");
    UserSet mine(file);
    interchange::appendToUserSet(mine.table, {item("kept", {"a"}, {0}, false)});
    UserSet other(file); // another program writing to the set
    other.table.beginTransaction();
    try {
        interchange::appendToUserSet(
            mine.table, {item("one", {"a"}, {0}, false), item("two", {"a"}, {0}, false)});
        QFAIL("the append went through a locked set");
    } catch (const palvexa::Error& e) {
        QCOMPARE(e.text(), "The table file \"locked.DAT\" is locked by another program");
    }
    // Rolling back the other connection releases the file before the reopen below. The fresh open
    // then confirms that only one record was ever written.
    other.table.rollback();
    QCOMPARE(mine.table.state(), store::State::Browse);
    QCOMPARE(interchange::readUserSet(mine.table).size(), 1);
    UserSet fresh(file);
    QCOMPARE(fresh.table.recordCount(), 1);
}

// The store refuses the third item (a trigger plays a full disk): the first two go too.
void TestInterchange::failureMidwayAddsNothing() {
    // Opening and closing a UserSet creates the file and its records table. A direct SQLite
    // connection then adds a trigger that aborts any insert whose Q_TEXT is 'boom'.
    const QString file = dir_.filePath("midway.DAT");
    { UserSet create(file); }
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.Q_TEXT = 'boom' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    // The set is opened after the trigger exists. The third item fails inside the append, and a
    // count of zero, both here and after reopening, shows that the first two were withdrawn with
    // it.
    UserSet set(file);
    QVERIFY_THROWS_EXCEPTION(
        palvexa::Error, interchange::appendToUserSet(set.table, {item("one", {"a"}, {0}, false),
                                                                 item("two", {"a"}, {0}, false),
                                                                 item("boom", {"a"}, {0}, false)}));
    QCOMPARE(set.table.state(), store::State::Browse);
    QCOMPARE(set.table.recordCount(), 0);
    UserSet fresh(file);
    QCOMPARE(fresh.table.recordCount(), 0);
}

QTEST_GUILESS_MAIN(TestInterchange)
#include "tst_interchange.moc"
