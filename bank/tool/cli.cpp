/*
 * Implements the palvexa-bank command line. runBankTool picks a command by its first word, parses
 * the rest into Arguments against that command's allowed options, and runs its handler, turning a
 * thrown palvexa::Error into a message. Handlers build on the source loader, the table functions
 * and the interchange formats; they write results to out and messages to err. Exit codes follow
 * one pattern: 0 on success, 1 when the input had problems or an operation failed, 2 for a
 * malformed command line.
 */
#include "bank/tool/cli.h"

#include "bank/tool/bank_source.h"
#include "bank/tool/bank_stats.h"
#include "bank/tool/bank_tables.h"
#include "bank/tool/exhibits.h"
#include "data/exam_tables.h"
#include "interchange/formats.h"
#include "interchange/user_set.h"
#include "data/exhibit_text.h"
#include "data/fields.h"
#include "palvexa_version.h"
#include "platform/error.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace bank {

namespace {

const char kUsage[] =
    "usage: palvexa-bank <command> ...\n"
    "       palvexa-bank --help | --version\n"
    "  validate <dir-or-files...> [--exhibits <srcdir>]\n"
    "  compile <dir-or-files...> -o <velmora.DAT> [--exhibits <srcdir>] [--exhibits-out <dir>]\n"
    "  export [--raw] <table file> [-o <out.yaml>] [--exhibits <dir>]\n"
    "  export --format aiken|gift|csv|yaml <table file> [-o <out>]\n"
    "  import --format aiken|gift|csv|yaml <files...> -o <velmorausr.DAT> [--section <1-7>]\n"
    "         [--dry-run] [--skip-rejected]\n"
    "  create-empty <exam-set|user-set> <file>\n"
    "  stats <dir-or-files...>\n";

struct Arguments {
    QStringList inputs;
    QString output;
    QString exhibits;
    QString exhibitsOut;
    QString format;
    QString section;
    bool raw = false;
    bool dryRun = false;
    bool skipRejected = false;
};

// Splits the options from the inputs; false (with a message) on a malformed line.
bool parseArguments(const QStringList& args, const QStringList& allowed, Arguments& parsed,
                    QTextStream& err) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Anything not starting with a dash, and a bare "-", is an input, so inputs and options
        // may come in any order.
        if (!a.startsWith('-') || a == "-") {
            parsed.inputs << a;
            continue;
        }
        if (!allowed.contains(a)) {
            err << "palvexa-bank: unknown option " << a << '\n' << kUsage;
            return false;
        }
        // The three flags take no value; the conditional picks which member to set.
        if (a == "--raw" || a == "--dry-run" || a == "--skip-rejected") {
            (a == "--raw"       ? parsed.raw
             : a == "--dry-run" ? parsed.dryRun
                                : parsed.skipRejected) = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "palvexa-bank: " << a << " needs a value\n";
            return false;
        }
        // The next word is always taken as the value, even one starting with a dash; a repeated
        // option keeps its last value.
        const QString value = args[++i];
        if (a == "-o")
            parsed.output = value;
        else if (a == "--exhibits")
            parsed.exhibits = value;
        else if (a == "--exhibits-out")
            parsed.exhibitsOut = value;
        else if (a == "--format")
            parsed.format = value;
        else if (a == "--section")
            parsed.section = value;
    }
    return true;
}

// Reads and checks the source; prints every problem. Null when there were any.
std::optional<SourceBank> checkedBank(const Arguments& a, QTextStream& err) {
    // Without --exhibits the folder beside the questions is used, as compile and stats also do.
    const QString exhibits = a.exhibits.isEmpty() ? defaultExhibitsDir(a.inputs) : a.exhibits;
    SourceBank bank = loadBank(a.inputs, exhibits);
    for (const Problem& p : bank.problems)
        err << p.toString() << '\n';
    // A single problem withholds the whole bank, so nothing is compiled from a source with
    // problems.
    if (!bank.problems.isEmpty()) {
        err << bank.problems.size() << (bank.problems.size() == 1 ? " problem" : " problems")
            << " in the question bank\n";
        return std::nullopt;
    }
    return bank;
}

void writeFile(const QString& file, const QString& text) {
    QSaveFile f(file);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw palvexa::Error(QStringLiteral("Cannot write %1: %2").arg(file, f.errorString()));
}

void writeText(const QString& file, const QString& text, QTextStream& out) {
    // Without -o the text goes to out.
    if (file.isEmpty())
        out << text;
    else
        writeFile(file, text);
}

// Writes the picture's text beside it, or removes an old one the source no longer gives.
void writeExhibitText(const QString& picture, const QString& text) {
    const QString file = data::pictureTextFile(picture);
    if (text.isEmpty()) {
        // A stale text file is removed, so a picture whose source dropped its text does not keep
        // the old one.
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw palvexa::Error(QStringLiteral("Cannot remove %1").arg(file));
        return;
    }
    writeFile(file, text + u'\n');
}

// The texts beside the pictures a table names, by picture name.
QHash<QString, QString> exhibitTextsOf(const TableContents& table, const QString& folder) {
    QHash<QString, QString> texts;
    for (int r = 0; r < table.records.size(); ++r) {
        const QString picture = table.value(r, data::PICT1).toString();
        // Each picture is read once, for the first record naming it; pictures without text are
        // left out of the map.
        if (picture.isEmpty() || texts.contains(picture))
            continue;
        const QString text = data::readPictureText(QDir(folder).filePath(picture));
        if (!text.isEmpty())
            texts.insert(picture, text);
    }
    return texts;
}

int validate(const Arguments& a, QTextStream& out, QTextStream& err) {
    const auto bank = checkedBank(a, err);
    if (!bank)
        return 1;
    out << bank->questions.size() << " questions in " << bank->files.size()
        << " files, no problems\n";
    return 0;
}

int compile(const Arguments& a, QTextStream& out, QTextStream& err) {
    // Checked before loading, so a missing -o fails at once with the usage code 2.
    if (a.output.isEmpty()) {
        err << "palvexa-bank: compile needs -o <velmora.DAT>\n";
        return 2;
    }
    const auto bank = checkedBank(a, err);
    if (!bank)
        return 1;
    const QString exhibitsDir = a.exhibits.isEmpty() ? defaultExhibitsDir(a.inputs) : a.exhibits;
    int pictures = 0;
    // Rendering runs as compileBank's beforeReplace step: after the new bank is written and before
    // it replaces the old one. A failed picture therefore leaves the old bank in place.
    const auto renderExhibits = [&] {
        if (a.exhibitsOut.isEmpty())
            return;
        QDir().mkpath(a.exhibitsOut);
        // Any question naming the picture may carry its text.
        QHash<QString, QString> textOf;
        // Where several questions give text for one picture, the last of them in question order
        // wins.
        for (const Question& q : bank->questions) {
            if (!q.exhibitText.isEmpty())
                textOf.insert(q.exhibit, q.exhibitText);
        }
        QSet<QString> done;
        for (const Question& q : bank->questions) {
            // Each picture is made and counted once, however many questions use it.
            if (q.exhibit.isEmpty() || done.contains(q.exhibit))
                continue;
            done.insert(q.exhibit);
            const QString picture = QDir(a.exhibitsOut).filePath(q.exhibit);
            makeExhibit(exhibitSource(exhibitsDir, q.exhibit), picture);
            ++pictures;
            // Called for every picture, also with empty text, so old text files beside it are
            // cleared.
            writeExhibitText(picture, textOf.value(q.exhibit));
        }
    };
    const QList<int> orphans = compileBank(bank->questions, a.output, renderExhibits);
    // Notes that had no question to go to are reported as warnings; the compile still succeeds.
    for (const int id : orphans)
        err << "palvexa-bank: warning: the note on question " << id
            << " was dropped: the bank no longer has that question\n";
    out << "Compiled " << bank->questions.size() << " questions into " << a.output;
    if (!a.exhibitsOut.isEmpty())
        out << " and " << pictures << " exhibits into " << a.exhibitsOut;
    out << '\n';
    return 0;
}

std::optional<interchange::Format> formatOf(const Arguments& a, QTextStream& err) {
    const auto format = interchange::formatNamed(a.format);
    if (!format)
        err << "palvexa-bank: --format must be aiken, gift, csv or yaml\n";
    return format;
}

int exportTable(const Arguments& a, QTextStream& out, QTextStream& err) {
    // Export has needsInputs false, so it checks here for exactly one table.
    if (a.inputs.size() != 1) {
        err << "palvexa-bank: export takes one table file\n" << kUsage;
        return 2;
    }
    const TableContents table = readTable(a.inputs.first());
    if (!a.format.isEmpty()) {
        const auto format = formatOf(a, err);
        // An unknown format has already been reported by formatOf; --raw together with --format is
        // refused.
        if (!format || a.raw) {
            if (a.raw)
                err << "palvexa-bank: --raw and --format do not go together\n";
            return 2;
        }
        if (table.kind != TableKind::UserSet && table.kind != TableKind::Bank)
            throw palvexa::Error(
                QStringLiteral("export --format takes the user question set or the question bank"));
        // YAML goes through exportYaml without exhibit texts. Other formats are built from the
        // table's questions, and what a format cannot hold is reported as notes.
        if (*format == interchange::Format::Yaml) {
            writeText(a.output, exportYaml(table), out);
            return 0;
        }
        const interchange::WriteResult written =
            interchange::writeQuestions(*format, questionsOf(table));
        for (const QString& loss : written.losses)
            err << "palvexa-bank: note: " << loss << '\n';
        writeText(a.output, QString::fromUtf8(written.bytes), out);
        return 0;
    }
    // The pictures and their texts sit beside the table unless another folder is named.
    const QString folder = a.exhibits.isEmpty() ? QFileInfo(a.inputs.first()).path() : a.exhibits;
    writeText(a.output,
              a.raw ? exportRawYaml(table) : exportYaml(table, exhibitTextsOf(table, folder)), out);
    return 0;
}

// Reads every file; appends what they hold to the user question set in one transaction when
// nothing was rejected (or --skip-rejected), nothing with --dry-run.
int importQuestions(const Arguments& a, QTextStream& out, QTextStream& err) {
    const auto format = formatOf(a, err);
    if (!format)
        return 2;
    // --dry-run needs no -o, since nothing is written.
    if (a.output.isEmpty() && !a.dryRun) {
        err << "palvexa-bank: import needs -o <velmorausr.DAT> (or --dry-run)\n";
        return 2;
    }
    // The section handed to the reader is 1 unless --section gives another; a value such as "0" or
    // "x" is refused with code 2.
    int section = 1;
    if (!a.section.isEmpty()) {
        bool ok = false;
        section = a.section.toInt(&ok);
        if (!ok || section < 1 || section > kSectionCount) {
            err << "palvexa-bank: --section must be 1..7\n";
            return 2;
        }
    }
    QList<Question> ready;
    int rejected = 0;
    for (const QString& file : a.inputs) {
        const interchange::ReadResult read = interchange::readQuestionFile(*format, file, section);
        // A file that cannot be read at all counts as one rejection and adds no items.
        if (!read.error.isEmpty()) {
            err << file << ": " << read.error << '\n';
            ++rejected;
            continue;
        }
        for (const QString& line : interchange::rejectionLines(read, file))
            err << line << '\n';
        out << file << ": " << read.items.size() << (read.items.size() == 1 ? " item" : " items")
            << " ready, " << read.rejectedItems << " rejected\n";
        ready += read.items;
        rejected += read.rejectedItems;
    }
    if (a.dryRun) {
        out << "Dry run: nothing written\n";
        // A dry run ends with 1 when anything was rejected, so it can check files before a real
        // import.
        return rejected > 0 ? 1 : 0;
    }
    if (rejected > 0 && !a.skipRejected) {
        err << "palvexa-bank: nothing imported: fix or remove the rejected items, or import the "
            << ready.size() << " ready ones with --skip-rejected\n";
        return 1;
    }
    // With nothing ready the output table is never opened, so this command neither creates nor
    // changes it.
    if (!ready.isEmpty()) {
        store::Session session(data::SessionName);
        store::Table table(session);
        data::configureUserSet(table);
        table.setFileName(QFileInfo(a.output).absoluteFilePath());
        table.open();
        // A table with exam fields, or without question text, is not a user set; it is closed and
        // refused before anything is appended.
        if (table.hasField(data::Q_EXAM_N) || table.hasField(data::Q_OR_NUMBER) ||
            !table.hasField(data::Q_TEXT)) {
            table.close();
            throw palvexa::Error(
                QStringLiteral("%1 is not a user question set; nothing imported").arg(a.output));
        }
        // appendToUserSet returns the first Q_ID it used, and the printed range counts on the rest
        // following in a row: first 41 with three items prints 41..43.
        const int first = interchange::appendToUserSet(table, ready);
        table.close();
        out << "Imported " << ready.size() << (ready.size() == 1 ? " item" : " items") << " into "
            << a.output << " (Q_ID " << first << ".." << first + ready.size() - 1 << ")\n";
    }
    // Even a successful --skip-rejected import ends with 1 when something was left out.
    return rejected > 0 ? 1 : 0;
}

int createEmpty(const Arguments& a, QTextStream& out, QTextStream& err) {
    if (a.inputs.size() != 2 || (a.inputs[0] != "exam-set" && a.inputs[0] != "user-set")) {
        err << "palvexa-bank: create-empty <exam-set|user-set> <file>\n";
        return 2;
    }
    const TableKind kind = a.inputs[0] == "exam-set" ? TableKind::ExamSet : TableKind::UserSet;
    // An existing file is kept and the command still ends with 0, just without the Created line.
    if (createEmptyTable(kind, a.inputs[1]))
        out << "Created " << a.inputs[1] << '\n';
    return 0;
}

int stats(const Arguments& a, QTextStream& out, QTextStream& err) {
    const QString exhibits = a.exhibits.isEmpty() ? defaultExhibitsDir(a.inputs) : a.exhibits;
    // Unlike validate, stats reports on whatever loaded even when there are problems, then ends
    // with 1.
    const SourceBank bank = loadBank(a.inputs, exhibits);
    out << bankStats(bank.questions);
    for (const Problem& p : bank.problems)
        err << p.toString() << '\n';
    return bank.problems.isEmpty() ? 0 : 1;
}

} // namespace

int runBankTool(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) {
        err << kUsage;
        return 2;
    }
    const QString command = args.first();
    if (command == "--help" || command == "-h") {
        out << kUsage << "See palvexa-bank(1).\n";
        return 0;
    }
    if (command == "--version") {
        out << "palvexa-bank " PALVEXA_VERSION "\n";
        return 0;
    }
    const QStringList rest = args.mid(1);
    // Each command lists the options it accepts; needsInputs is false where the handler checks its
    // inputs itself.
    struct Command {
        const char* name;
        QStringList options;
        int (*run)(const Arguments&, QTextStream&, QTextStream&);
        bool needsInputs;
    };
    const Command commands[] = {
        {"validate", {"--exhibits"}, validate, true},
        {"compile", {"-o", "--exhibits", "--exhibits-out"}, compile, true},
        {"export", {"--raw", "-o", "--format", "--exhibits"}, exportTable, false},
        {"import",
         {"--format", "-o", "--section", "--dry-run", "--skip-rejected"},
         importQuestions,
         true},
        {"create-empty", {}, createEmpty, false},
        {"stats", {"--exhibits"}, stats, true},
    };
    for (const Command& c : commands) {
        if (command != c.name)
            continue;
        Arguments parsed;
        if (!parseArguments(rest, c.options, parsed, err))
            return 2;
        if (c.needsInputs && parsed.inputs.isEmpty()) {
            err << "palvexa-bank: " << command << " needs a folder or files\n";
            return 2;
        }
        // Only palvexa::Error is turned into a message and code 1; any other exception passes to
        // the caller.
        try {
            return c.run(parsed, out, err);
        } catch (const palvexa::Error& e) {
            err << "palvexa-bank: " << e.text() << '\n';
            return 1;
        }
    }
    err << "palvexa-bank: unknown command " << command << '\n' << kUsage;
    return 2;
}

} // namespace bank
