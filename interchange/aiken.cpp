// Aiken: the question on its line(s), then "A. text" (or "A) text") per choice, then
// "ANSWER: B". Ours also reads several letters ("ANSWER: A, C", or "ANSWER: B," for one) as a
// multiple-response item, and a question over several lines. Aiken has no section and no
// explanation.

#include "interchange/readers.h"

#include <QRegularExpression>

namespace interchange::detail {

namespace {

// Matches one letter, then "." or ")", then optional text after whitespace. For "B) Paris", group
// 1 is "B" and group 2 is "Paris". A bare "A." matches with an empty group 2.
const QRegularExpression kChoiceLine(QStringLiteral("^([A-Za-z])[.)](?:\\s+(.*))?$"));
// Group 1 is everything after the colon, so "answer: a, c" matches with " a, c".
const QRegularExpression kAnswerLine(QStringLiteral("^ANSWER\\s*:(.*)$"),
                                     QRegularExpression::CaseInsensitiveOption);

bool isBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

} // namespace

// Walks the lines with one shared index i. For each item it reads the question lines, then the
// choices in letter order, then the ANSWER line. On a failure it calls skipItem so that the rest
// of the item is not read as a new item.
ReadResult readAiken(const QString& text, int defaultSection) {
    ReadResult result;
    const QStringList lines = text.split(u'\n');
    int i = 0;
    // Moves i to the next blank line, which ends the current item.
    const auto skipItem = [&] {
        while (i < lines.size() && !isBlank(lines[i]))
            ++i;
    };
    while (i < lines.size()) {
        if (isBlank(lines[i])) {
            ++i;
            continue;
        }
        Question q;
        q.line = i + 1;
        q.section = defaultSection;
        QStringList question;
        // The question: every line before the choice "A.".
        while (i < lines.size() && !isBlank(lines[i])) {
            const auto m = kChoiceLine.match(lines[i].trimmed());
            // An "A." line ends the question only after the question has at least one line, so an
            // item whose first line reads "A. ..." keeps that line as its question.
            if (m.hasMatch() && m.captured(1).toUpper() == u'A' && !question.isEmpty())
                break;
            if (kAnswerLine.match(lines[i].trimmed()).hasMatch())
                break;
            question << lines[i].trimmed();
            ++i;
        }
        q.text = question.join(u'\n');
        int count = 0;
        bool tooMany = false;
        QString fault;
        while (i < lines.size() && !isBlank(lines[i])) {
            const QString line = lines[i].trimmed();
            const auto m = kChoiceLine.match(line);
            // Choices must run A, B, C... in order. With "A. x" followed by "C. y", count is 1
            // when C arrives, so the C line stops the loop, is not an ANSWER line, and the item is
            // rejected as "neither choice B nor the ANSWER: line".
            if (!m.hasMatch() || m.captured(1).toUpper() != QChar(u'A' + count))
                break;
            // Choices past the sixth are still counted, so that the rejection can report how many
            // there were, but they are not stored.
            if (count < bank::kChoiceCount)
                q.choices[count] = m.captured(2).trimmed();
            else
                tooMany = true;
            ++count;
            ++i;
        }
        const auto answer =
            i < lines.size() ? kAnswerLine.match(lines[i].trimmed()) : QRegularExpressionMatch();
        if (count == 0) {
            reject(result, q.line, QStringLiteral("no choices: Aiken needs lines \"A. ...\""));
            skipItem();
            continue;
        }
        if (!answer.hasMatch()) {
            const int at = i + 1;
            reject(result, q.line,
                   i < lines.size() && !isBlank(lines[i])
                       ? QStringLiteral("line %1 is neither choice %2 nor the ANSWER: line")
                             .arg(at)
                             .arg(QChar(u'A' + count))
                       : QStringLiteral("no ANSWER: line after the choices"));
            skipItem();
            continue;
        }
        // Consumes the ANSWER line. The too-many rejection comes after this step, so reading
        // resumes after the whole item.
        ++i;
        if (tooMany) {
            reject(result, q.line, QStringLiteral("more than six choices (%1)").arg(count));
            continue;
        }
        const QString letters = answer.captured(1).trimmed();
        // A comma alone makes the item multiple-response, so "ANSWER: B," keeps one correct letter
        // but reads as multiple.
        q.multiple = letters.contains(u',');
        for (const QString& part :
             letters.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
            // Only one-letter parts can name a choice: "AB" gives -1. A letter past the last
            // choice read, such as "D" with three choices, also fails.
            const int index = part.size() == 1 ? part[0].toUpper().unicode() - u'A' : -1;
            if (index < 0 || index >= count) {
                fault = QStringLiteral("the answer \"%1\" names no choice").arg(part);
                break;
            }
            q.answers[index] = true;
        }
        // accept still runs the shared item checks, such as a single-response item with two
        // correct letters.
        if (!fault.isEmpty())
            reject(result, q.line, fault);
        else
            accept(result, q);
    }
    return result;
}

// Questions are written with their non-blank lines trimmed. Choices are re-lettered consecutively,
// with empty ones skipped. Each thing Aiken cannot carry is counted in losses.
WriteResult writeAiken(const QList<Question>& items) {
    Losses losses;
    QString out;
    for (const Question& q : items) {
        // A blank line ends an item, so the question keeps its lines but not empty ones.
        QStringList question;
        for (const QString& l : q.text.split(u'\n')) {
            if (!isBlank(l))
                question << l.trimmed();
        }
        // For example, "  What?" becomes "What?" and records a loss.
        if (question.join(u'\n') != q.text)
            losses.add(QStringLiteral("blank lines or spaces around lines of the question are "
                                      "not written"));
        if (question.isEmpty())
            question << QString();
        // A question line that reads as a choice or an answer would end the question early.
        for (int k = 1; k < question.size(); ++k) {
            const auto m = kChoiceLine.match(question[k]);
            if ((m.hasMatch() && m.captured(1).toUpper() == u'A') ||
                kAnswerLine.match(question[k]).hasMatch())
                losses.add(QStringLiteral("a question line that reads as a choice or the answer "
                                          "will not read back"));
        }
        out += question.join(u'\n') + u'\n';
        // last is the highest non-empty choice. Empty choices after it are dropped without a loss.
        int last = bank::kChoiceCount - 1;
        while (last >= 0 && q.choices[last].isEmpty())
            --last;
        QStringList correct;
        // letter counts only the choices written. With choices a, empty, c, they come out as A and
        // B, and an answer on c is written as "B".
        int letter = 0;
        for (int c = 0; c <= last; ++c) {
            if (q.choices[c].isEmpty()) {
                losses.add(QStringLiteral("an empty choice between others is left out"));
                continue;
            }
            QString choice = q.choices[c];
            if (choice.contains(u'\n') || choice.trimmed() != choice) {
                losses.add(QStringLiteral("line breaks or spaces around a choice are not "
                                          "written"));
                // simplified() turns line breaks and runs of spaces into single spaces and trims
                // the ends.
                choice = choice.simplified();
            }
            if (q.answers[c])
                correct << QString(QChar(u'A' + letter));
            out += QStringLiteral("%1. %2\n").arg(QChar(u'A' + letter)).arg(choice);
            ++letter;
        }
        QString answer = correct.join(QStringLiteral(", "));
        // The trailing comma makes the reader see a multiple-response item again, as it does in
        // "ANSWER: B,".
        if (q.multiple && correct.size() == 1)
            answer += u',';
        out += QStringLiteral("ANSWER: %1\n\n").arg(answer);
        if (!q.explanation.isEmpty())
            losses.add(QStringLiteral("the explanation is not written (Aiken has none)"));
        if (q.section != 0)
            losses.add(QStringLiteral("the section is not written (Aiken has none)"));
        if (!q.note.isEmpty())
            losses.add(QStringLiteral("the note is not written (Aiken has none)"));
    }
    return {out.toUtf8(), losses.lines()};
}

} // namespace interchange::detail
