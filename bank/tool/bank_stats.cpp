/*
 * Builds the text report that bankStats returns in one pass over the questions. The pass fills
 * fixed-size count arrays and maps, then prints them block by block into a QTextStream over one
 * QString. keyLengthRank and hasScenario are per-question tests that the pass calls for each item;
 * callers can also use them alone. Exams and sections outside their ranges are folded into index
 * 0, so a stray value is still counted in the totals without indexing past an array.
 */
#include "bank/tool/bank_stats.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

namespace bank {

namespace {

QString percent(int part, int whole) {
    return whole == 0 ? QStringLiteral("0.0 %")
                      : QStringLiteral("%1 %").arg(100.0 * part / whole, 0, 'f', 1);
}

} // namespace

int keyLengthRank(const Question& q) {
    int key = -1;
    for (int i = 0; i < kChoiceCount; ++i) {
        if (!q.answers[i])
            continue;
        // A second correct choice means the item has no single key.
        if (key >= 0)
            return 0;
        key = i;
    }
    if (key < 0)
        return 0;
    // The rank is one plus the number of choices strictly longer than the key, so ties share a
    // rank. With choice lengths 12, 30, 30, 9 and the key at the first, two choices are longer and
    // the rank is 3. Empty choices have length zero and never count.
    int rank = 1;
    for (const QString& choice : q.choices)
        rank += choice.size() > q.choices[key].size() ? 1 : 0;
    return rank;
}

bool hasScenario(const Question& q) {
    static const QRegularExpression instruction(
        QStringLiteral(R"(Choose (two|three|four|all that apply)\.)"));
    static const QRegularExpression sentenceEnd(QStringLiteral(R"((?<=[.?!:])\s+)"));
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression someone(QStringLiteral(R"(\b(you|your|users?|exhibit)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The instruction is cut first so that "Which two apply? Choose two." counts as one sentence,
    // not two.
    QString stem = q.text;
    stem.remove(instruction);
    int sentences = 0;
    // The split falls after a period, question mark, exclamation mark or colon followed by
    // whitespace. Parts without a letter, such as a lone number, are not sentences. "You run a
    // server. Which port does it use?" gives two sentences and mentions you, so it passes.
    for (const QString& part : stem.trimmed().split(sentenceEnd))
        sentences += part.contains(letter) ? 1 : 0;
    return sentences >= 2 && stem.contains(someone);
}

QString bankStats(const QList<Question>& questions) {
    // counts[exam][type][section]; section 0 and exam kExamCount+1 hold the totals.
    int counts[kExamCount + 2][2][kSectionCount + 1] = {};
    int letters[kChoiceCount] = {};
    int multiple = 0;
    // ranks[0] counts single-response items whose key has no length rank.
    int ranks[kChoiceCount + 1] = {};
    int singles = 0;
    QMap<QString, QList<int>> exhibits;
    QMap<int, QList<int>> bare; // exam -> items without a scenario
    for (const Question& q : questions) {
        // An exam outside 1..kExamCount lands in row 0, the questions in no exam. A section
        // outside its range is counted only in the row's total column 0.
        const int exam = q.examN >= 1 && q.examN <= kExamCount ? q.examN : 0;
        const int section = q.section >= 1 && q.section <= kSectionCount ? q.section : 0;
        const int type = q.multiple ? 1 : 0;
        // Each question is counted twice: once in its own exam row and once in the whole-bank row.
        for (const int e : {exam, kExamCount + 1}) {
            counts[e][type][0]++;
            if (section > 0)
                counts[e][type][section]++;
        }
        multiple += type;
        for (int i = 0; i < kChoiceCount; ++i)
            letters[i] += q.answers[i] ? 1 : 0;
        if (!q.multiple) {
            ++singles;
            ranks[keyLengthRank(q)]++;
        }
        if (!q.exhibit.isEmpty())
            exhibits[q.exhibit].append(q.id);
        if (!hasScenario(q))
            bare[exam].append(q.id);
    }

    QString text;
    QTextStream out(&text);
    const int total = int(questions.size());
    out << "Questions: " << total << "; multiple response: " << multiple << " ("
        << percent(multiple, total) << ")\n\n";

    out << QStringLiteral("%1 %2").arg("exam", -5).arg("type", -9);
    for (int s = 1; s <= kSectionCount; ++s)
        out << QStringLiteral("%1").arg(QStringLiteral("S%1").arg(s), 5);
    out << QStringLiteral("%1").arg("total", 7) << '\n';
    // Exams A..G, then the questions in no exam, then the whole bank.
    const int order[] = {1, 2, 3, 4, 5, 6, 7, 0, kExamCount + 1};
    for (const int e : order) {
        // Exam rows with no items are skipped, row 0 included; the whole-bank row is always
        // printed.
        if (e <= kExamCount && counts[e][0][0] + counts[e][1][0] == 0)
            continue;
        const QString name = e == kExamCount + 1 ? QStringLiteral("all") : examLetter(e);
        for (int type = 0; type < 2; ++type) {
            out << QStringLiteral("%1 %2").arg(name, -5).arg(type ? "multiple" : "single", -9);
            for (int s = 1; s <= kSectionCount; ++s)
                out << QStringLiteral("%1").arg(counts[e][type][s], 5);
            out << QStringLiteral("%1").arg(counts[e][type][0], 7) << '\n';
        }
    }

    int correct = 0;
    for (const int n : letters)
        correct += n;
    out << "\nCorrect letters (" << correct << "):\n";
    for (int i = 0; i < kChoiceCount; ++i)
        out << "  " << choiceLetter(i) << QStringLiteral("%1").arg(letters[i], 6) << "  "
            << percent(letters[i], correct) << '\n';

    out << "\nKey length rank in single-response items (" << singles
        << "; 1 = the longest choice):\n";
    for (int r = 1; r <= kChoiceCount; ++r) {
        if (ranks[r] > 0)
            out << "  " << r << QStringLiteral("%1").arg(ranks[r], 6) << "  "
                << percent(ranks[r], singles) << '\n';
    }
    if (ranks[0] > 0)
        out << "  without one key" << QStringLiteral("%1").arg(ranks[0], 6) << '\n';

    out << "\nExhibits (" << exhibits.size() << "):\n";
    for (auto it = exhibits.cbegin(); it != exhibits.cend(); ++it) {
        QStringList ids;
        for (const int id : it.value())
            ids << QString::number(id);
        out << "  " << it.key() << ": question " << ids.join(", ") << '\n';
    }
    if (exhibits.isEmpty())
        out << "  none\n";

    int bareCount = 0;
    for (const QList<int>& ids : bare)
        bareCount += int(ids.size());
    out << "\nWithout a scenario (a guess from the stem's wording): " << bareCount << " ("
        << percent(bareCount, total) << ")\n";
    for (const int e : {1, 2, 3, 4, 5, 6, 7, 0}) {
        const QList<int> ids = bare.value(e);
        if (ids.isEmpty())
            continue;
        QStringList names;
        for (const int id : ids)
            names << QString::number(id);
        out << "  " << QStringLiteral("%1").arg(examLetter(e), -5)
            << QStringLiteral("%1").arg(ids.size(), 3) << ": " << names.join(", ") << '\n';
    }
    return text;
}

} // namespace bank
