/*
 * Reads and writes user-set questions in four formats by dispatching on Format to the per-format
 * readers and writers. readQuestions first decodes the bytes as text: it rejects binary or
 * non-UTF-8 content, drops a BOM and normalises line ends to "\n". After dispatching, it turns a
 * result with no items, no rejections and no error into an error. The readers share reject, accept
 * and itemProblems, so every format applies the same item checks. The writers report their losses
 * through Losses, grouped by kind in the order each kind first appears. YAML goes through the bank
 * tool's parser and exporter instead of a reader of its own.
 */
#include "interchange/formats.h"

#include "bank/tool/bank_source.h"
#include "bank/tool/bank_tables.h"
#include "data/fields.h"
#include "interchange/readers.h"

#include <QFile>
#include <algorithm>

namespace interchange {

namespace {

// The file's text: UTF-8 with an optional BOM, line ends made "\n". Sets error when the bytes
// are not text.
QString decodeText(const QByteArray& bytes, QString& error) {
    // Any NUL byte marks the file as binary.
    if (bytes.contains('\0')) {
        error = QStringLiteral("The file is not a text file (it holds binary data)");
        return {};
    }
    QByteArrayView view(bytes);
    // The UTF-8 BOM is removed before the encoding check and the decode.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // A positive result is the 1-based line of the first invalid byte sequence.
    if (const int line = bank::firstLineNotUtf8(view); line > 0) {
        error = QStringLiteral("The file is not UTF-8 text (line %1)").arg(line);
        return {};
    }
    QString text = QString::fromUtf8(view);
    // CRLF pairs are replaced first, so "\r\n" becomes one "\n" and not two. A lone "\r" becomes
    // "\n" after that.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QString formatName(Format format) {
    switch (format) {
    case Format::Aiken:
        return QStringLiteral("aiken");
    case Format::Gift:
        return QStringLiteral("gift");
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::Yaml:
        return QStringLiteral("yaml");
    }
    return {};
}

std::optional<Format> formatNamed(const QString& name) {
    for (const Format f : kFormats) {
        // The name is matched without regard to case, so "CSV" gives Format::Csv. An unknown name
        // gives nullopt.
        if (formatName(f) == name.toLower())
            return f;
    }
    return std::nullopt;
}

ReadResult readQuestions(Format format, const QByteArray& bytes, int defaultSection) {
    ReadResult result;
    const QString text = decodeText(bytes, result.error);
    if (!result.error.isEmpty())
        return result;
    switch (format) {
    case Format::Aiken:
        result = detail::readAiken(text, defaultSection);
        break;
    case Format::Gift:
        result = detail::readGift(text, defaultSection);
        break;
    case Format::Csv:
        result = detail::readCsv(text, defaultSection);
        break;
    case Format::Yaml:
        result = detail::readYaml(text, defaultSection);
        break;
    }
    // A file whose items were all rejected is not an error. Its rejections explain it.
    if (result.error.isEmpty() && result.items.isEmpty() && result.rejectedItems == 0)
        result.error = QStringLiteral("The file holds no questions");
    return result;
}

ReadResult readQuestionFile(Format format, const QString& path, int defaultSection) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, f.errorString());
        return result;
    }
    return readQuestions(format, f.readAll(), defaultSection);
}

WriteResult writeQuestions(Format format, const QList<Question>& items) {
    switch (format) {
    case Format::Aiken:
        return detail::writeAiken(items);
    case Format::Gift:
        return detail::writeGift(items);
    case Format::Csv:
        return detail::writeCsv(items);
    case Format::Yaml:
        return detail::writeYaml(items);
    }
    return {};
}

QStringList rejectionLines(const ReadResult& result, const QString& file) {
    QStringList lines;
    for (const Rejection& r : result.rejections)
        lines << QStringLiteral("%1:%2: %3").arg(file).arg(r.line).arg(r.reason);
    return lines;
}

namespace detail {

QStringList itemProblems(const Question& q) {
    QStringList problems;
    // Section 0 means no section yet, so it passes.
    if (q.section != 0 && (q.section < 1 || q.section > bank::kSectionCount))
        problems << QStringLiteral("section %1 is outside 1 to 7").arg(q.section);
    if (std::all_of(q.choices.begin(), q.choices.end(),
                    [](const QString& c) { return c.isEmpty(); }))
        problems << QStringLiteral("no choices");
    for (int i = 0; i < bank::kChoiceCount; ++i) {
        if (q.answers[i] && q.choices[i].isEmpty())
            problems << QStringLiteral("the answer names the empty choice %1")
                            .arg(bank::choiceLetter(i));
    }
    const auto correct = std::count(q.answers.begin(), q.answers.end(), true);
    // A multiple-response item with only one correct choice is allowed. A single-response item
    // needs exactly one.
    if (correct == 0)
        problems << QStringLiteral("no correct choice");
    else if (!q.multiple && correct > 1)
        problems << QStringLiteral("a single-response item with %1 correct choices").arg(correct);
    return problems;
}

// One reason is recorded and the item is counted once. accept may add several reasons for a single
// item.
void reject(ReadResult& result, int line, const QString& reason) {
    result.rejections.append({line, reason});
    ++result.rejectedItems;
}

void accept(ReadResult& result, const Question& q) {
    const QStringList problems = itemProblems(q);
    if (problems.isEmpty()) {
        result.items.append(q);
        return;
    }
    for (const QString& p : problems)
        result.rejections.append({q.line, p});
    ++result.rejectedItems;
}

// order_ keeps each kind the first time it is added. counts_ tallies how many items had it.
void Losses::add(const QString& what) {
    if (!counts_.contains(what))
        order_ << what;
    ++counts_[what];
}

QStringList Losses::lines() const {
    QStringList out;
    for (const QString& what : order_) {
        const int n = counts_.value(what);
        // For example: "3 items: the note is not written (GIFT has none)", or "1 item: ..." when
        // the count is one.
        out << QStringLiteral("%1 %2: %3").arg(n).arg(n == 1 ? "item" : "items", what);
    }
    return out;
}

// Our YAML is what the bank tool exports for a user question set: the bank's question keys,
// without exam or exhibits; an id is ignored (the set numbers its items itself).
ReadResult readYaml(const QString& text, int defaultSection) {
    bank::SourceBank read;
    bank::parseBankText(text.toUtf8(), QString(), read, bank::SourceKind::UserSet, defaultSection);
    ReadResult result;
    result.items = read.questions;
    for (const bank::Problem& p : read.problems)
        result.rejections.append({p.line, p.text});
    // The entries the parser saw, less the questions it kept, are the rejected items.
    result.rejectedItems = read.entries - int(read.questions.size());
    // A file that is not a list of questions at all.
    if (read.entries == 0 && !read.problems.isEmpty()) {
        result.error = read.problems.first().text;
        if (read.problems.first().line > 0)
            result.error += QStringLiteral(" (line %1)").arg(read.problems.first().line);
        // The error stands alone, which matches ReadResult's rule that nothing else is returned
        // with an error.
        result.rejections.clear();
    }
    for (Question& q : result.items)
        q.id = 0;
    return result;
}

WriteResult writeYaml(const QList<Question>& items) {
    bank::TableContents table;
    table.kind = bank::TableKind::UserSet;
    // The order of these fields must match the order of each record below: six item fields, then a
    // choice and answer pair for each choice.
    table.fields = {data::Q_ID,   data::Q_SECT, data::Q_TEXT,
                    data::Q_EXPL, data::Q_TYPE, data::U_MEMO};
    for (int i = 0; i < bank::kChoiceCount; ++i)
        table.fields << data::choiceField(i) << data::answerField(i);
    for (const Question& q : items) {
        QVariantList r{q.id, q.section, q.text, q.explanation, q.multiple, q.note};
        for (int i = 0; i < bank::kChoiceCount; ++i)
            r << q.choices[i] << q.answers[i];
        table.records.append(r);
    }
    // Every Question field is exported, so no losses are reported.
    return {bank::exportYaml(table).toUtf8(), {}};
}

} // namespace detail

} // namespace interchange
