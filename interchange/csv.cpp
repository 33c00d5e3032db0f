// CSV with a header row naming the columns: section, type, question, a .. f, answer,
// explanation (in any order; section, type, explanation and choices past a are optional).
// Fields as RFC 4180 has them: separated by commas or semicolons (whichever the header uses),
// quoted with double quotes where they hold a separator, a quote or a line break.

#include "interchange/readers.h"

#include <QRegularExpression>

namespace interchange::detail {

namespace {

// line is the 1-based line where the row starts. A quoted field with line breaks moves the start
// of every later row.
struct Row {
    int line = 0;
    QStringList fields;
};

// Splits text into rows; sets error on a quote left open.
QList<Row> splitRows(const QString& text, QChar separator, QString& error) {
    QList<Row> rows;
    Row row;
    QString field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the field began with a quote
    int line = 1;
    // This records where the open quote began, for the error message if the quote is never closed.
    int quoteLine = 0;
    row.line = 1;
    const auto endField = [&] {
        row.fields << field;
        field.clear();
        wasQuoted = false;
    };
    // line has already been advanced past the newline, so the next row records the line where it
    // starts.
    const auto endRow = [&] {
        endField();
        rows << row;
        row = Row();
        row.line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is a literal quote: "say ""hi""" gives say "hi".
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks inside a quoted field are counted too, so the line numbers of later
                // rows stay right.
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field. A quote in the middle of a field, or
        // a second quote after a closed one, is kept as text.
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            endField();
        } else if (c == u'\n') {
            ++line;
            endRow();
        } else {
            field += c; // text after a closing quote is kept, as spreadsheets do
        }
    }
    // When a quote is left open, no rows are returned, and the error alone describes the file.
    if (quoted) {
        error = QStringLiteral("A quote opened on line %1 is never closed").arg(quoteLine);
        return {};
    }
    // This closes a last row that has no newline after it. Text that ends in "\n" leaves nothing
    // pending and so adds no empty row, but a final empty quoted field ("") still counts.
    if (!field.isEmpty() || !row.fields.isEmpty() || wasQuoted)
        endRow();
    return rows;
}

bool isEmptyRow(const Row& r) {
    return std::all_of(r.fields.begin(), r.fields.end(),
                       [](const QString& f) { return f.trimmed().isEmpty(); });
}

// An empty field stays bare. Otherwise the field is quoted when it holds either separator, a
// quote, a line break, or space at either end, and inner quotes are doubled: a "b" becomes "a
// ""b""".
QString quoted(const QString& field) {
    if (field.isEmpty())
        return field;
    const bool needs = field.contains(u',') || field.contains(u';') || field.contains(u'"') ||
                       field.contains(u'\n') || field.front().isSpace() || field.back().isSpace();
    if (!needs)
        return field;
    return u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// This is the order writeCsv writes the header and fields in. readCsv accepts the names in any
// order and in any case.
const QStringList kColumns = {
    QStringLiteral("section"), QStringLiteral("type"),       QStringLiteral("question"),
    QStringLiteral("a"),       QStringLiteral("b"),          QStringLiteral("c"),
    QStringLiteral("d"),       QStringLiteral("e"),          QStringLiteral("f"),
    QStringLiteral("answer"),  QStringLiteral("explanation")};

} // namespace

ReadResult readCsv(const QString& text, int defaultSection) {
    ReadResult result;
    const QString header = text.section(u'\n', 0, 0);
    // The separator is chosen by counting in the first line only. "question;a;answer" has two
    // semicolons and no commas, so it uses ";". A tie, including none of either, falls back to
    // ",".
    const QChar separator = header.count(u';') > header.count(u',') ? u';' : u',';
    const QList<Row> rows = splitRows(text, separator, result.error);
    // Empty text gives no rows and no error. readQuestions then reports that the file holds no
    // questions.
    if (!result.error.isEmpty() || rows.isEmpty())
        return result;

    // The header: our columns by name; letters past f are choices we cannot take.
    QHash<QString, int> column;
    QList<int> extraChoices;
    for (int i = 0; i < rows[0].fields.size(); ++i) {
        const QString name = rows[0].fields[i].trimmed().toLower();
        // A repeated known name fails this test. Unless it is a letter from g to z, it reaches the
        // error branch below.
        if (kColumns.contains(name) && !column.contains(name)) {
            column.insert(name, i);
        } else if (name.size() == 1 && name[0] > u'f' && name[0] <= u'z') {
            extraChoices << i;
        } else if (!name.isEmpty()) {
            result.error = QStringLiteral("The header row names an unknown or repeated column "
                                          "\"%1\"; the columns are %2")
                               .arg(rows[0].fields[i].trimmed(), kColumns.join(u','));
            return result;
        }
    }
    for (const char* required : {"question", "a", "answer"}) {
        if (!column.contains(QLatin1String(required))) {
            result.error = QStringLiteral("The header row has no column \"%1\"; the columns are %2")
                               .arg(QLatin1String(required), kColumns.join(u','));
            return result;
        }
    }

    for (int r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (isEmptyRow(row))
            continue;
        const auto cell = [&](const QString& name) {
            const int i = column.value(name, -1);
            // A missing column, or a row shorter than the header, reads as an empty cell.
            return i >= 0 ? row.fields.value(i) : QString();
        };
        Question q;
        q.line = row.line;
        q.section = defaultSection;
        QStringList problems;
        // A row with more fields than the header is a problem. A shorter row is not.
        if (row.fields.size() > rows[0].fields.size())
            problems << QStringLiteral("%1 fields, the header has %2")
                            .arg(row.fields.size())
                            .arg(rows[0].fields.size());
        for (const int i : extraChoices) {
            if (!row.fields.value(i).trimmed().isEmpty()) {
                problems << QStringLiteral("more than six choices");
                break;
            }
        }
        if (const QString s = cell("section").trimmed(); !s.isEmpty()) {
            bool ok = false;
            q.section = s.toInt(&ok);
            // The section must be a whole number from 1 to kSectionCount. An empty cell keeps
            // defaultSection.
            if (!ok || q.section < 1 || q.section > bank::kSectionCount)
                problems << QStringLiteral("section \"%1\" is outside 1 to 7").arg(s);
        }
        q.text = cell("question");
        for (int i = 0; i < bank::kChoiceCount; ++i)
            q.choices[i] = cell(QString(bank::choiceLetter(i)));
        q.explanation = cell("explanation");
        const QString letters = cell("answer").trimmed().toLower();
        static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
        // Separators are removed, so "a, c", "a;c" and "ac" all give "ac".
        const QString compact = QString(letters).remove(separators);
        for (const QChar l : compact) {
            if (l < u'a' || l > u'f') {
                problems << QStringLiteral("the answer \"%1\" is not made of the letters a to f")
                                .arg(cell("answer").trimmed());
                break;
            }
            // A repeated letter just sets the same answer again.
            q.answers[l.unicode() - u'a'] = true;
        }
        const QString type = cell("type").trimmed().toLower();
        if (type == QStringLiteral("multiple"))
            q.multiple = true;
        else if (type.isEmpty())
            q.multiple = compact.size() > 1; // several letters make a multiple-response item
        else if (type != QStringLiteral("single"))
            problems << QStringLiteral("the type \"%1\" is neither single nor multiple")
                            .arg(cell("type").trimmed());
        // Every problem of the row is reported, but the item is counted once. A row with no
        // problems here still goes through accept's item checks.
        if (!problems.isEmpty()) {
            for (const QString& p : problems)
                result.rejections.append({q.line, p});
            ++result.rejectedItems;
            continue;
        }
        accept(result, q);
    }
    return result;
}

WriteResult writeCsv(const QList<Question>& items) {
    Losses losses;
    // A BOM tells spreadsheet programs that the file is UTF-8; line ends are CRLF.
    QString out = QStringLiteral("\ufeff") + kColumns.join(u',') + QStringLiteral("\r\n");
    for (const Question& q : items) {
        QString letters;
        for (int i = 0; i < bank::kChoiceCount; ++i) {
            if (q.answers[i])
                letters += bank::choiceLetter(i);
        }
        // No section (0) stays empty, so the reader's default section applies.
        QStringList fields{q.section == 0 ? QString() : QString::number(q.section),
                           q.multiple ? QStringLiteral("multiple") : QStringLiteral("single"),
                           q.text};
        // All six choice columns are written, including empty ones, so that every row has the
        // header's field count.
        for (const QString& c : q.choices)
            fields << c;
        fields << letters << q.explanation;
        for (QString& f : fields)
            f = quoted(f).replace(u'\n', QStringLiteral("\r\n"));
        out += fields.join(u',') + QStringLiteral("\r\n");
        if (!q.note.isEmpty())
            losses.add(QStringLiteral("the note is not written (the CSV columns have none)"));
    }
    return {out.toUtf8(), losses.lines()};
}

} // namespace interchange::detail
