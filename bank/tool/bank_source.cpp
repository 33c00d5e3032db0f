/*
 * Reads question files written as YAML into a SourceBank, turning each entry into a Question and
 * each fault into a Problem that carries a file and line. loadBank expands the inputs into files
 * and passes each file's bytes to parseBankText. That function checks the bytes are UTF-8, parses
 * the YAML and hands each list entry to parseQuestion, which validates it through the read helpers
 * while a QuestionCheck collects its messages. After all files are read, loadBank checks that ids
 * run 1..N across files, that each exhibit has one text and that each exhibit has a source
 * picture, then sorts the problems by file and line. The user question set kind requires fewer
 * keys, forbids the bank-only keys, ignores ids and lets section 0 take a default.
 */
#include "bank/tool/bank_source.h"

#include "bank/tool/yaml_tree.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace bank {

QString Problem::toString() const {
    return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(text);
}

// Maps 0..5 to 'a'..'f' with no range check, so 6 would give 'g'.
QChar choiceLetter(int index) {
    return QChar(u'a' + index);
}

// Inverse of the exam parsing in parseQuestion: 0 gives "none" and 1..7 give A..G, so exam "C" is
// read as 3 and printed back as "C".
QString examLetter(int examN) {
    return examN == 0 ? QStringLiteral("none") : QString(QChar(u'A' + examN - 1));
}

namespace {

// Any key outside this list is reported as unknown and its value is not read.
const QStringList kKnownKeys = {"id",       "exam",   "section",     "type",    "text",
                                "choices",  "answer", "explanation", "exhibit", "exhibit_text",
                                "exhibit2", "sim",    "note"};
const QStringList kRequiredKeys = {"id",   "exam",    "section", "type",
                                   "text", "choices", "answer",  "explanation"};
// The user set needs only these four; id, exam, section and explanation may be left out.
const QStringList kUserSetRequiredKeys = {"type", "text", "choices", "answer"};
// Keys of the bank that have no field in the user question set.
const QStringList kBankOnlyKeys = {"exhibit", "exhibit2", "sim"};

using yaml::Node;

int lineOf(const Node& node) {
    return node.line;
}

QString scalarText(const Node& node) {
    return node.text();
}

// An explicit tag that makes a scalar something other than the text the source writes, such as
// !!binary (base64 data read as its encoded letters); empty when the scalar is plain text.
QString foreignTag(const Node& node) {
    // A tag that is empty, the non-specific "!", str or int leaves the scalar usable as written.
    // That is why readText also accepts an int-tagged scalar.
    const std::string& tag = node.tag;
    if (tag.empty() || tag == "!" || tag == "tag:yaml.org,2002:str" ||
        tag == "tag:yaml.org,2002:int")
        return {};
    // Standard tags are shortened for messages, so "tag:yaml.org,2002:binary" becomes "!!binary";
    // any other tag is returned whole.
    const std::string prefix = "tag:yaml.org,2002:";
    if (tag.rfind(prefix, 0) == 0)
        return QStringLiteral("!!") + QString::fromStdString(tag.substr(prefix.size()));
    return QString::fromStdString(tag);
}

// Collects the problems of one question; prefixes each with the question's name.
class QuestionCheck {
public:
    // Holds a reference to the bank, so it must not outlive it; file and name are copied into
    // every message it reports.
    QuestionCheck(SourceBank& bank, QString file, QString name)
        : bank_(bank), file_(std::move(file)), name_(std::move(name)) {}

    // Appends to bank.problems at once, so problems keep the order they were found in; failed_
    // never resets.
    void report(int line, const QString& text) {
        bank_.problems.append({file_, line, QStringLiteral("%1: %2").arg(name_, text)});
        failed_ = true;
    }
    // Only messages reported after this call carry the new name.
    void setName(const QString& name) { name_ = name; }
    bool failed() const { return failed_; }

private:
    SourceBank& bank_;
    QString file_;
    QString name_;
    bool failed_ = false;
};

// A string field: a scalar, or nothing (empty). Returns false when it is not text.
bool readText(const Node& node, const char* key, QString& out, QuestionCheck& check) {
    // A key written with no value, such as "note:", counts as given and empty rather than as an
    // error.
    if (node.isNull()) {
        out.clear();
        return true;
    }
    if (!node.isScalar()) {
        check.report(lineOf(node), QStringLiteral("%1 must be text").arg(key));
        return false;
    }
    if (const QString tag = foreignTag(node); !tag.isEmpty()) {
        check.report(lineOf(node), QStringLiteral("%1 must be text, not %2 data").arg(key, tag));
        return false;
    }
    out = scalarText(node);
    return true;
}

// Needs an untagged scalar; surrounding spaces are trimmed, but "3.0" or "three" fail. A
// non-scalar leaves out untouched, while a scalar that fails to parse sets it to 0.
bool readInt(const Node& node, const char* key, int& out, QuestionCheck& check) {
    bool ok = false;
    if (node.isScalar() && foreignTag(node).isEmpty())
        out = scalarText(node).trimmed().toInt(&ok);
    if (!ok)
        check.report(lineOf(node), QStringLiteral("%1 must be a whole number (is '%2')")
                                       .arg(key, node.isScalar() ? scalarText(node) : "not text"));
    return ok;
}

int letterIndex(const QString& letter) {
    // Only one lowercase letter is accepted, so "A", "ab" and "g" all give -1.
    if (letter.size() != 1 || letter[0] < u'a' || letter[0] > u'f')
        return -1;
    return letter[0].unicode() - u'a';
}

// Keys must rise strictly but may skip letters: "a, c" fills choices[0] and choices[2] and leaves
// b empty. A key that is bad, repeated or out of order is reported, its value is not read and
// previous is not moved.
void readChoices(const Node& node, Question& q, QuestionCheck& check) {
    if (!node.isMap()) {
        check.report(lineOf(node), "choices must be a mapping of the letters a..f");
        return;
    }
    int previous = -1;
    for (const auto& [keyNode, value] : node.entries) {
        const QString key = keyNode->isScalar() ? scalarText(*keyNode) : QString();
        const int index = letterIndex(key);
        if (index < 0) {
            check.report(lineOf(*keyNode),
                         QStringLiteral("choice key '%1' is not a letter a..f").arg(key));
            continue;
        }
        if (index == previous) {
            check.report(lineOf(*keyNode), QStringLiteral("choice %1 given twice").arg(key));
            continue;
        }
        if (index < previous) {
            check.report(lineOf(*keyNode),
                         QStringLiteral("choice %1 comes after %2; choices go a..f in order")
                             .arg(key, choiceLetter(previous)));
            continue;
        }
        previous = index;
        // A failed readText reports through check; the slot keeps whatever it held before.
        readText(*value, "a choice", q.choices[index], check);
    }
}

// Accepts "b" or a list such as [a, c]; each valid letter sets one flag, and a letter given twice
// is reported once more rather than counted again.
void readAnswer(const Node& node, Question& q, QuestionCheck& check) {
    QList<const Node*> letters;
    if (node.isSequence()) {
        for (const auto& item : node.items)
            letters.append(item.get());
    } else if (node.isScalar()) {
        letters.append(&node);
    } else {
        check.report(lineOf(node), "answer must be a letter or a list of letters");
        return;
    }
    for (const Node* item : letters) {
        const QString letter = item->isScalar() ? scalarText(*item) : QString();
        const int index = letterIndex(letter);
        if (index < 0) {
            check.report(lineOf(*item),
                         QStringLiteral("answer '%1' is not a choice letter a..f").arg(letter));
        } else if (q.answers[index]) {
            check.report(lineOf(*item), QStringLiteral("answer %1 given twice").arg(letter));
        } else {
            q.answers[index] = true;
        }
    }
}

// position is the 1-based place of the entry in the file and names the question until a usable id
// is found.
void parseQuestion(const Node& node, int position, const QString& file, SourceBank& bank,
                   SourceKind kind, int defaultSection) {
    const bool userSet = kind == SourceKind::UserSet;
    QuestionCheck check(bank, file, QStringLiteral("entry %1").arg(position));
    const int line = lineOf(node);
    if (!node.isMap()) {
        check.report(line, "a question must be a mapping of keys");
        return;
    }
    Question q;
    q.file = file;
    q.line = line;

    // Name the question by its id as early as possible, so every message points at it.
    if (const Node* id = node.find("id"); id && id->isScalar()) {
        bool ok = false;
        const int value = scalarText(*id).trimmed().toInt(&ok);
        if (ok)
            check.setName(QStringLiteral("question %1").arg(value));
    }

    QSet<QString> seen;
    QMap<QString, const Node*> values;
    // The first occurrence of a key wins; later copies, unknown keys and bank-only keys in a user
    // set are reported and dropped from values.
    for (const auto& [keyNode, value] : node.entries) {
        const QString key = keyNode->isScalar() ? scalarText(*keyNode) : QString();
        if (!kKnownKeys.contains(key)) {
            check.report(lineOf(*keyNode), QStringLiteral("unknown key '%1'").arg(key));
            continue;
        }
        if (userSet && kBankOnlyKeys.contains(key)) {
            check.report(lineOf(*keyNode),
                         QStringLiteral("'%1' has no place in the user question set").arg(key));
            continue;
        }
        if (seen.contains(key)) {
            check.report(lineOf(*keyNode), QStringLiteral("key '%1' given twice").arg(key));
            continue;
        }
        seen.insert(key);
        values.insert(key, value.get());
    }
    // Missing keys are reported on the line of the question's own mapping.
    for (const QString& key : userSet ? kUserSetRequiredKeys : kRequiredKeys) {
        if (!values.contains(key))
            check.report(line, QStringLiteral("missing key '%1'").arg(key));
    }

    // A user-set item gets its id from the set it goes into.
    if (!userSet && values.contains("id") && readInt(*values.value("id"), "id", q.id, check) &&
        q.id < 1)
        check.report(lineOf(*values.value("id")),
                     QStringLiteral("id must be 1 or more (is %1)").arg(q.id));

    if (values.contains("exam")) {
        const Node& n = *values.value("exam");
        const QString exam = n.isScalar() ? scalarText(n) : QString();
        // Case matters: "none" gives 0 and "A".."G" give 1..7, while "a" or "H" are reported.
        if (exam == "none")
            q.examN = 0;
        else if (exam.size() == 1 && exam[0] >= u'A' && exam[0] <= u'G')
            q.examN = exam[0].unicode() - u'A' + 1;
        else
            check.report(lineOf(n),
                         QStringLiteral("exam must be A..G or none (is '%1')").arg(exam));
    }

    // Section 0 passes only for a user set, where it means "not chosen".
    if (values.contains("section") &&
        readInt(*values.value("section"), "section", q.section, check) &&
        (q.section < 1 || q.section > kSectionCount) && !(userSet && q.section == 0))
        check.report(lineOf(*values.value("section")),
                     QStringLiteral("section must be 1..7 (is %1)").arg(q.section));

    // A user-set item without a section (0, as the Test Sampler keeps it) takes the default.
    if (userSet && q.section == 0)
        q.section = defaultSection;

    // Answer counts are checked only when the type is valid, so a bad type does not produce a
    // second, misleading message about the answers.
    bool typeKnown = false;
    if (values.contains("type")) {
        const Node& n = *values.value("type");
        const QString type = n.isScalar() ? scalarText(n) : QString();
        typeKnown = type == "single" || type == "multiple";
        q.multiple = type == "multiple";
        if (!typeKnown)
            check.report(lineOf(n),
                         QStringLiteral("type must be single or multiple (is '%1')").arg(type));
    }

    // A block's closing line break is not part of a text the program lays out.
    const auto chompLineBreaks = [](QString& text) {
        // Strips every trailing line break, so a kept block "Line\n\n" becomes "Line"; inner line
        // breaks stay.
        while (text.endsWith(u'\n'))
            text.chop(1);
    };
    if (values.contains("text") && readText(*values.value("text"), "text", q.text, check))
        chompLineBreaks(q.text);
    if (values.contains("explanation") &&
        readText(*values.value("explanation"), "explanation", q.explanation, check))
        chompLineBreaks(q.explanation);
    if (values.contains("exhibit")) {
        readText(*values.value("exhibit"), "exhibit", q.exhibit, check);
        // The line is kept even if the text failed, because loadBank points its exhibit messages
        // at it.
        q.exhibitLine = lineOf(*values.value("exhibit"));
    }
    if (values.contains("exhibit_text")) {
        const Node& n = *values.value("exhibit_text");
        q.exhibitTextLine = lineOf(n);
        // Unlike readText, a null value is rejected here, and a value of only spaces or line
        // breaks is reported as empty.
        if (!values.contains("exhibit"))
            check.report(q.exhibitTextLine, "exhibit_text needs an exhibit");
        else if (!n.isScalar() || n.isNull())
            check.report(q.exhibitTextLine, "exhibit_text must be text");
        else if (readText(n, "exhibit_text", q.exhibitText, check)) {
            chompLineBreaks(q.exhibitText);
            if (q.exhibitText.trimmed().isEmpty())
                check.report(q.exhibitTextLine, "exhibit_text is empty");
        }
    }
    if (values.contains("exhibit2"))
        readText(*values.value("exhibit2"), "exhibit2", q.exhibit2, check);
    if (values.contains("sim"))
        readText(*values.value("sim"), "sim", q.sim, check);
    if (values.contains("note"))
        readText(*values.value("note"), "note", q.note, check);

    bool choicesRead = false;
    if (values.contains("choices")) {
        readChoices(*values.value("choices"), q, check);
        // Set even when readChoices reported faults, so the checks below run on whatever choices
        // were read.
        choicesRead = true;
        // True when the mapping is empty or every value is null, such as "a:" alone.
        if (std::all_of(q.choices.begin(), q.choices.end(),
                        [](const QString& c) { return c.isEmpty(); }))
            check.report(lineOf(*values.value("choices")), "item has no choice at all");
    }

    if (values.contains("answer")) {
        const Node& n = *values.value("answer");
        readAnswer(n, q, check);
        // Without a choices key the missing-key message already stands, so no answer is also
        // reported as naming an empty choice.
        if (choicesRead) {
            for (int i = 0; i < kChoiceCount; ++i) {
                if (q.answers[i] && q.choices[i].isEmpty())
                    check.report(
                        lineOf(n),
                        QStringLiteral("answer %1 names an empty choice").arg(choiceLetter(i)));
            }
        }
        // A single-response item answered [a, c] has 2 and is reported.
        const auto correct = std::count(q.answers.begin(), q.answers.end(), true);
        if (typeKnown && !q.multiple && correct != 1)
            check.report(lineOf(n),
                         QStringLiteral("single-response item needs exactly one correct choice "
                                        "(has %1)")
                             .arg(correct));
        if (typeKnown && q.multiple && correct == 0)
            check.report(lineOf(n), "multiple-response item needs at least one correct choice");
    }

    // A failed question without a usable id, and any failed user-set item, is dropped; its
    // problems are already recorded.
    if (!check.failed())
        bank.questions.append(q);
    else if (q.id > 0 && !userSet)
        bank.questions.append(q); // keeps its id in the numbering check
}

// Only the last suffix, lowercased: "Fig.BMP" gives "bmp" and "a.tar.gz" gives "gz".
QString lowerSuffix(const QString& name) {
    return QFileInfo(name).suffix().toLower();
}

} // namespace

// Returns the 1-based line of the first malformed byte sequence, or 0 when all bytes are valid
// UTF-8; lines are counted by '\n'.
int firstLineNotUtf8(QByteArrayView bytes) {
    int line = 1;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto c = uchar(bytes[i]);
        if (c < 0x80) {
            line += c == '\n';
            ++i;
            continue;
        }
        // A lead byte, its continuation bytes, and a value that needed them all.
        const int extra = (c & 0xE0) == 0xC0   ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : 0;
        // The last continuation byte would sit at i + extra, so a sequence cut off by the end of
        // the text is rejected: a 3-byte lead at index 0 of a 2-byte text gives 0 + 2 >= 2.
        if (extra == 0 || i + extra >= bytes.size())
            return line;
        // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
        char32_t value = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = uchar(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return line;
            value = (value << 6) | (next & 0x3F);
        }
        static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, such as C0 80 decoding to 0, which is below 0x80, along with
        // surrogates and values past 0x10FFFF.
        if (value < least[extra] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return line;
        i += extra + 1;
    }
    return 0;
}

// Inputs keep their order; a folder adds its .yaml and .yml files sorted by name, without
// descending into subfolders. Problems are recorded only when a list is passed.
QStringList expandInputs(const QStringList& inputs, QList<Problem>* problems) {
    QStringList files;
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (info.isDir()) {
            const QStringList names =
                QDir(input).entryList({"*.yaml", "*.yml"}, QDir::Files, QDir::Name);
            if (names.isEmpty() && problems)
                problems->append({input, 0, "no question files (*.yaml) in this folder"});
            for (const QString& name : names)
                files.append(QDir(input).filePath(name));
        } else if (info.isFile()) {
            files.append(input);
        } else if (problems) {
            problems->append({input, 0, "no such file or folder"});
        }
    }
    return files;
}

// Sibling "exhibits" folder of the first input's folder: "bank/questions/q1.yaml" and the folder
// "bank/questions" both give "bank/exhibits". With no inputs, a relative "exhibits" is returned.
QString defaultExhibitsDir(const QStringList& inputs) {
    if (inputs.isEmpty())
        return QStringLiteral("exhibits");
    const QFileInfo info(inputs.first());
    const QString questionsDir = info.isDir() ? info.filePath() : info.path();
    return QDir::cleanPath(questionsDir + QStringLiteral("/../exhibits"));
}

bool isPictureName(const QString& picture) {
    static const QStringList kinds = {"bmp", "ico", "wmf", "emf"};
    return kinds.contains(lowerSuffix(picture));
}

QString exhibitSource(const QString& exhibitsDir, const QString& picture) {
    const QDir dir(exhibitsDir);
    const QString suffix = lowerSuffix(picture);
    // Qt renders a drawing only into the raster kinds; metafiles are taken as they are.
    if (suffix == "bmp" || suffix == "ico") {
        const QString svg = dir.filePath(QFileInfo(picture).completeBaseName() + ".svg");
        if (QFileInfo(svg).isFile())
            return svg;
    }
    const QString itself = dir.filePath(picture);
    return QFileInfo(itself).isFile() ? itself : QString();
}

void parseBankText(const QByteArray& text, const QString& file, SourceBank& into, SourceKind kind,
                   int defaultSection) {
    // The texts go into the bank as they are written: bytes that are not UTF-8 would come out
    // as replacement characters, so they are named instead.
    if (const int line = firstLineNotUtf8(text); line > 0) {
        into.problems.append({file, line, "this line is not valid UTF-8 text"});
        return;
    }
    // Only text that passed the UTF-8 check reaches the YAML parser.
    const yaml::Documents documents = yaml::load(text);
    if (!documents.error.isEmpty()) {
        into.problems.append({file, documents.errorLine,
                              QStringLiteral("YAML syntax error: %1").arg(documents.error)});
        return;
    }
    if (documents.roots.empty())
        return; // an empty file holds no questions
    if (documents.roots.size() > 1) {
        // Everything after the first document would otherwise be dropped without a word.
        into.problems.append({file, lineOf(*documents.roots[1]),
                              "a second YAML document starts here; a question file holds one "
                              "list of questions"});
        return;
    }
    const Node& root = *documents.roots.front();
    // For example, a file holding only comments or a bare "---".
    if (root.isNull())
        return; // an empty file holds no questions
    if (!root.isSequence()) {
        into.problems.append({file, lineOf(root), "a question file must be a list of questions"});
        return;
    }
    int position = 0;
    for (const auto& node : root.items) {
        // entries counts every list entry, including ones parseQuestion dropped.
        parseQuestion(*node, ++position, file, into, kind, defaultSection);
        ++into.entries;
    }
}

SourceBank loadBank(const QStringList& inputs, const QString& exhibitsDir) {
    SourceBank bank;
    bank.files = expandInputs(inputs, &bank.problems);
    for (const QString& file : bank.files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            bank.problems.append({file, 0, QStringLiteral("cannot read: %1").arg(f.errorString())});
            continue;
        }
        parseBankText(f.readAll(), file, bank);
    }

    // Ids over all files together: 1..N, each once.
    std::stable_sort(bank.questions.begin(), bank.questions.end(),
                     [](const Question& a, const Question& b) { return a.id < b.id; });
    // 64 bits: the id after the largest a 32-bit field holds must not wrap around.
    qint64 expected = 1;
    // Ids 1, 2, 5 give "missing 3..4" at 5, and ids 1, 3 give "missing 2". A duplicate is skipped
    // before expected moves, so it neither reports nor hides a gap.
    for (int i = 0; i < bank.questions.size(); ++i) {
        const Question& q = bank.questions[i];
        const QString name = QStringLiteral("question %1").arg(q.id);
        if (i > 0 && bank.questions[i - 1].id == q.id) {
            const Question& first = bank.questions[i - 1];
            bank.problems.append({q.file, q.line,
                                  QStringLiteral("%1: id %2 is already used at %3:%4")
                                      .arg(name)
                                      .arg(q.id)
                                      .arg(first.file)
                                      .arg(first.line)});
            continue;
        }
        if (q.id > expected) {
            const QString missing = q.id == expected + 1
                                        ? QString::number(expected)
                                        : QStringLiteral("%1..%2").arg(expected).arg(q.id - 1);
            bank.problems.append({q.file, q.line,
                                  QStringLiteral("%1: ids must run 1..N without gaps (missing %2)")
                                      .arg(name, missing)});
        }
        expected = qint64(q.id) + 1;
    }

    // A picture has one text, whichever question names it.
    QMap<QString, const Question*> textOf;
    for (const Question& q : bank.questions) {
        if (q.exhibit.isEmpty() || q.exhibitText.isEmpty())
            continue;
        const Question*& first = textOf[q.exhibit];
        if (!first)
            first = &q;
        else if (first->exhibitText != q.exhibitText)
            bank.problems.append(
                {q.file, q.exhibitTextLine,
                 QStringLiteral("question %1: exhibit_text of '%2' differs from the one at %3:%4")
                     .arg(q.id)
                     .arg(q.exhibit, first->file)
                     .arg(first->exhibitTextLine)});
    }

    // Each question naming a bad exhibit gets its own message, at the line where that question
    // names it.
    for (const Question& q : bank.questions) {
        if (q.exhibit.isEmpty())
            continue;
        const QString where = QStringLiteral("question %1: exhibit '%2'").arg(q.id).arg(q.exhibit);
        // "pics/a.bmp" has a folder part and ".bmp" starts with a dot; both are refused.
        if (QFileInfo(q.exhibit).fileName() != q.exhibit || q.exhibit.startsWith('.')) {
            bank.problems.append({q.file, q.exhibitLine, where + " must be a bare file name"});
        } else if (!isPictureName(q.exhibit)) {
            bank.problems.append(
                {q.file, q.exhibitLine, where + " must end in .bmp, .ico, .wmf or .emf"});
        } else if (exhibitSource(exhibitsDir, q.exhibit).isEmpty()) {
            const QString stem = QFileInfo(q.exhibit).completeBaseName();
            const QString suffix = lowerSuffix(q.exhibit);
            const QString wanted =
                suffix == "bmp" || suffix == "ico"
                    ? QStringLiteral("%1/%2.svg or %1/%3").arg(exhibitsDir, stem, q.exhibit)
                    : QStringLiteral("%1/%2").arg(exhibitsDir, q.exhibit);
            bank.problems.append(
                {q.file, q.exhibitLine, where + " has no source (" + wanted + ")"});
        }
    }

    // Orders by file, then line; stability keeps messages on the same line in the order they were
    // found.
    std::stable_sort(bank.problems.begin(), bank.problems.end(),
                     [](const Problem& a, const Problem& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    return bank;
}

} // namespace bank
