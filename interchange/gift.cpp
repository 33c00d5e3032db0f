// GIFT, the part that maps onto our items: multiple choice ("=right ~wrong"), multiple
// response ("~%50%right ~%-100%wrong"), true/false as a two-choice item, an optional
// "::title::", "#feedback" per answer and "####general feedback" (both go into the
// explanation), "//" comment lines, "$CATEGORY:" lines whose last part is a section number,
// and the escapes \= \~ \# \{ \} \: \\ and \n. Questions are separated by blank lines.

#include "interchange/readers.h"

#include <QRegularExpression>
#include <cmath>

namespace interchange::detail {

namespace {

// Characters that take a backslash in GIFT text. The backslash itself and "\n" are handled apart
// from them.
const QString kSpecial = QStringLiteral("~=#{}:");

// Position of the first unescaped occurrence of `what` at or after `from`; -1 when none.
qsizetype findUnescaped(const QString& s, const QString& what, qsizetype from = 0) {
    // A backslash skips the character after it. In a\{b{ the search for "{" passes the escaped
    // brace and returns 4.
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (QStringView(s).sliced(i).startsWith(what))
            return i;
    }
    return -1;
}

QString unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash before n becomes a line break. A backslash before a special character or
        // another backslash is dropped. Other pairs, and a trailing lone backslash, are kept as
        // written.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar next = s[++i];
            if (next == u'n')
                out += u'\n';
            else if (kSpecial.contains(next) || next == u'\\')
                out += next;
            else
                out += QStringLiteral("\\") + next;
            continue;
        }
        out += s[i];
    }
    return out;
}

// The inverse of unescape for our own output: specials and backslashes get a backslash, and line
// breaks become "\n", so reading the text back gives the same text.
QString escape(const QString& s) {
    QString out;
    out.reserve(s.size() + 8);
    for (const QChar c : s) {
        if (c == u'\\' || kSpecial.contains(c))
            out += u'\\';
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

// Text of the source with its line breaks, trimmed, unescaped; a format tag such as [plain]
// dropped.
QString cleanText(const QString& raw) {
    // A format tag is removed only at the very start of the trimmed text.
    static const QRegularExpression tag(QStringLiteral("^\\[(plain|html|moodle|markdown)\\]"));
    QString t = raw.trimmed();
    t.remove(tag);
    return unescape(t.trimmed());
}

// One answer as parsed. weighted is set only when a %n% weight was written, and weight is then its
// value.
struct Answer {
    bool equals = false; // "=" rather than "~"
    bool weighted = false;
    double weight = 0;
    QString text;
    QString feedback;
};

// One question block (its lines joined); result gets the item or its rejection.
void parseBlock(const QString& block, int line, int section, ReadResult& result) {
    Question q;
    q.line = line;
    q.section = section;
    QString rest = block.trimmed();
    if (rest.startsWith(QStringLiteral("::"))) {
        // The search starts after the opening "::".
        const qsizetype end = findUnescaped(rest, QStringLiteral("::"), 2);
        if (end < 0) {
            reject(result, line, QStringLiteral("the title has no closing \"::\""));
            return;
        }
        rest = rest.mid(end + 2); // the title has no field of its own
    }
    const qsizetype open = findUnescaped(rest, QStringLiteral("{"));
    if (open < 0) {
        reject(result, line,
               QStringLiteral("no answers in braces (a description, not a question)"));
        return;
    }
    // The closing brace is the first unescaped "}" after the opening one.
    const qsizetype close = findUnescaped(rest, QStringLiteral("}"), open + 1);
    if (close < 0) {
        reject(result, line, QStringLiteral("the answers have no closing \"}\""));
        return;
    }
    q.text = cleanText(rest.left(open));
    const QString after = cleanText(rest.mid(close + 1));
    if (!after.isEmpty()) // a missing-word question: the blank goes where the answers were
        q.text = q.text + QStringLiteral(" _____ ") + after;
    QString body = rest.mid(open + 1, close - open - 1).trimmed();

    // "####" is split off before the answers are. Otherwise the last answer's "#" feedback split
    // would take the general feedback.
    const qsizetype general = findUnescaped(body, QStringLiteral("####"));
    QString generalFeedback;
    if (general >= 0) {
        generalFeedback = cleanText(body.mid(general + 4));
        body = body.left(general).trimmed();
    }
    // An empty "{}" is GIFT's essay form.
    if (body.isEmpty()) {
        reject(result, line, QStringLiteral("unsupported GIFT question type: essay"));
        return;
    }
    // "{#" opens a numeric answer.
    if (body.startsWith(u'#')) {
        reject(result, line, QStringLiteral("unsupported GIFT question type: numeric"));
        return;
    }
    QList<Answer> answers;
    // The whole body must be only T, TRUE, F or FALSE, with an optional "#..." after it.
    static const QRegularExpression trueFalse(QStringLiteral("^(T|TRUE|F|FALSE)\\s*(#.*)?$"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = trueFalse.match(body); m.hasMatch()) {
        const bool isTrue = m.captured(1).toUpper().startsWith(u'T');
        // The named value becomes a correct choice, and the other value becomes the wrong choice.
        answers = {{isTrue, false, 0, QStringLiteral("True"), {}},
                   {!isTrue, false, 0, QStringLiteral("False"), {}}};
    } else {
        if (body[0] != u'=' && body[0] != u'~') {
            reject(result, line, QStringLiteral("the answers must start with \"=\" or \"~\""));
            return;
        }
        // Split at every unescaped "=" or "~".
        qsizetype start = 0;
        while (start < body.size()) {
            qsizetype next = -1;
            // The search starts one past the part's own leading "=" or "~", and a backslash skips
            // the escaped character.
            for (qsizetype k = start + 1; k < body.size(); ++k) {
                if (body[k] == u'\\') {
                    ++k;
                    continue;
                }
                if (body[k] == u'=' || body[k] == u'~') {
                    next = k;
                    break;
                }
            }
            const QString part = body.mid(start, next < 0 ? -1 : next - start);
            Answer a;
            // part[0] is always "=" or "~". The body starts with one of them, and every later part
            // starts at one.
            a.equals = part[0] == u'=';
            QString t = part.mid(1);
            // "~%50%Paris" gives a weight of 50 and the text "Paris". A negative weight such as
            // %-100% is accepted.
            static const QRegularExpression weight(QStringLiteral("^\\s*%(-?[0-9.]+)%"));
            if (const auto w = weight.match(t); w.hasMatch()) {
                a.weighted = true;
                a.weight = w.captured(1).toDouble();
                t = t.mid(w.capturedLength());
            }
            // "->" inside an answer marks GIFT matching pairs.
            if (findUnescaped(t, QStringLiteral("->")) >= 0) {
                reject(result, line, QStringLiteral("unsupported GIFT question type: matching"));
                return;
            }
            // Per-answer feedback starts at the first unescaped "#" and runs to the end of the
            // part.
            const qsizetype hash = findUnescaped(t, QStringLiteral("#"));
            if (hash >= 0) {
                a.feedback = cleanText(t.mid(hash + 1));
                t = t.left(hash);
            }
            a.text = cleanText(t);
            answers << a;
            if (next < 0)
                break;
            start = next;
        }
        const bool anyWrong =
            std::any_of(answers.begin(), answers.end(), [](const Answer& a) { return !a.equals; });
        // When every answer is "=", each one is an accepted typed answer, which is the
        // short-answer form.
        if (!anyWrong) {
            reject(result, line, QStringLiteral("unsupported GIFT question type: short answer"));
            return;
        }
    }
    if (answers.size() > bank::kChoiceCount) {
        reject(result, line, QStringLiteral("more than six choices (%1)").arg(answers.size()));
        return;
    }
    // The item is multiple-response when some "~" answer carries a positive weight. "~%50%a ~%50%b
    // ~%-100%c" is multiple, with a and b correct.
    q.multiple = std::any_of(answers.begin(), answers.end(),
                             [](const Answer& a) { return !a.equals && a.weight > 0; });
    QStringList explanation;
    if (!generalFeedback.isEmpty())
        explanation << generalFeedback;
    for (int i = 0; i < answers.size(); ++i) {
        const Answer& a = answers[i];
        q.choices[i] = a.text;
        // An "=" answer is correct unless it is weighted to 0 or less. A "~" answer is correct
        // only when it has a positive weight. So "=%0%x" is wrong.
        q.answers[i] = a.equals ? (!a.weighted || a.weight > 0) : a.weight > 0;
        if (!a.feedback.isEmpty())
            explanation << QStringLiteral("%1. %2").arg(bank::choiceLetter(i)).arg(a.feedback);
    }
    q.explanation = explanation.join(u'\n');
    accept(result, q);
}

// Returns 100 divided by the number of correct answers, with five decimals and with trailing zeros
// and any trailing point stripped. For 3 correct it returns "33.33333", and for 2, "50.00000"
// becomes "50". The writer calls it only for a correct choice, so correct is at least 1.
QString weightText(int correct) {
    // The weights quiz systems accept: 100, 50, 33.33333, 25, 20, 16.66667.
    QString w = QString::number(100.0 / correct, 'f', 5);
    while (w.contains(u'.') && (w.endsWith(u'0') || w.endsWith(u'.')))
        w.chop(1);
    return w;
}

} // namespace

// Collects non-blank lines into blocks, which end at blank lines, and parses each block with the
// section in force when the block is flushed. "//" lines are dropped without ending a block.
ReadResult readGift(const QString& text, int defaultSection) {
    ReadResult result;
    const QStringList lines = text.split(u'\n');
    int section = defaultSection;
    QStringList block;
    int blockLine = 0;
    const auto flush = [&] {
        if (!block.isEmpty())
            parseBlock(block.join(u'\n'), blockLine, section, result);
        block.clear();
    };
    static const QRegularExpression category(QStringLiteral("^\\$CATEGORY:(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QStringLiteral("//")))
            continue;
        if (line.isEmpty()) {
            flush();
            continue;
        }
        // A $CATEGORY line counts only between blocks. Directly after a question's lines, with no
        // blank line between, it is taken as part of that question.
        if (const auto m = category.match(line); m.hasMatch() && block.isEmpty()) {
            // The last part of the category path names the section when it is a number.
            const QString last = m.captured(1).split(u'/').last().trimmed();
            // A number outside 1 to 7 rejects the category's questions.
            bool number = false;
            const int n = last.toInt(&number);
            // A last part that is not a number falls back to defaultSection.
            section = number ? n : defaultSection;
            continue;
        }
        if (block.isEmpty())
            blockLine = i + 1;
        block << lines[i];
    }
    flush();
    return result;
}

WriteResult writeGift(const QList<Question>& items) {
    Losses losses;
    QString out;
    // Starting at 0 means items with no section get no category line until some sectioned item
    // appears.
    int section = 0;
    for (const Question& q : items) {
        if (q.section != section) {
            out += QStringLiteral("$CATEGORY: %1\n\n").arg(q.section);
            section = q.section;
        }
        if (!q.note.isEmpty())
            losses.add(QStringLiteral("the note is not written (GIFT has none)"));
        out += escape(q.text) + QStringLiteral(" {\n");
        // Empty choices after the last non-empty one are dropped. Empty choices between others are
        // written as empty answers.
        int last = bank::kChoiceCount - 1;
        while (last >= 0 && q.choices[last].isEmpty())
            --last;
        const int correct = int(std::count(q.answers.begin(), q.answers.end(), true));
        for (int c = 0; c <= last; ++c) {
            const QString text = escape(q.choices[c]);
            // A single-response item writes "=" for correct and "~" for wrong. A multiple-response
            // item splits 100 among the correct choices, so two correct give "~%50%", and it gives
            // each wrong choice "~%-100%".
            if (!q.multiple)
                out += (q.answers[c] ? QStringLiteral("\t=") : QStringLiteral("\t~")) + text;
            else if (q.answers[c])
                out += QStringLiteral("\t~%%1%").arg(weightText(correct)) + text;
            else
                out += QStringLiteral("\t~%-100%") + text;
            out += u'\n';
        }
        // The explanation is written as general feedback, which the reader turns back into the
        // explanation.
        if (!q.explanation.isEmpty())
            out += QStringLiteral("\t####") + escape(q.explanation) + u'\n';
        out += QStringLiteral("}\n\n");
    }
    return {out.toUtf8(), losses.lines()};
}

} // namespace interchange::detail
