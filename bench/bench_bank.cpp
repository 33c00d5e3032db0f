/*
 * Makes repeatable filler text and a benchmark question bank. sentence chooses words by arithmetic
 * on the seed and word index alone, while words draws from a generator that writeBenchBank seeds
 * with a fixed 42, so every run writes the same rows. writeBenchBank deletes the file, opens a
 * store table with the question-bank schema and appends every question inside one transaction.
 */
#include "bench/bench_bank.h"

#include "data/fields.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

namespace bench {

QString sentence(int words, int seed) {
    static const char* const pool[] = {"share",  "permission", "NTFS",   "folder", "user",
                                       "group",  "printer",    "domain", "boot",   "partition",
                                       "driver", "profile",    "Setup",  "network"};
    QStringList w;
    for (int i = 0; i < words; ++i)
        w << QString::fromLatin1(pool[(seed * 7 + i * 3) % 14]);
    return w.join(QLatin1Char(' '));
}

namespace {

QString words(QRandomGenerator& rng, int length) {
    static const char* const pool[] = {"Windows", "NT",      "Workstation", "profile", "share",
                                       "NTFS",    "printer", "domain",      "user",    "the",
                                       "disk",    "boot",    "registry",    "which",   "network"};
    QString s;
    // Whole words are appended until the text reaches the length, then it is cut to exactly that
    // length, so it may end mid-word or with a space; a length of 0 gives an empty string.
    while (s.size() < length) {
        s += QLatin1String(pool[rng.bounded(15)]);
        s += u' ';
    }
    s.truncate(length);
    return s;
}

} // namespace

void writeBenchBank(store::Session& session, const QString& file, int count, bool encrypted) {
    using namespace data;
    QFile::remove(file);
    QRandomGenerator rng(42);
    store::Table t(session);
    t.setFileName(file);
    t.setSchema(questionBankSchema());
    // An empty password writes the bank unencrypted.
    t.setEncryptWith(encrypted ? SessionPassword : QString());
    t.setIndexField(Q_ID);
    t.open();
    t.beginTransaction();
    for (int id = 1; id <= count; ++id) {
        t.append();
        t.setInteger(Q_ID, id);
        // bounded(8) gives 0..7, so some questions are in no practice exam; sections are 1..7.
        t.setInteger(Q_EXAM_N, int(rng.bounded(8)));
        t.setInteger(Q_SECT, 1 + int(rng.bounded(7)));
        t.setText(Q_TEXT, words(rng, 300));
        t.setText(Q_EXPL, words(rng, 500));
        t.setBoolean(Q_TYPE, rng.bounded(2) == 1);
        for (int c = 0; c < 6; ++c) {
            // Choices 5 and 6 stay empty, and only index 1 is marked as an answer.
            t.setText(choiceField(c), c < 4 ? words(rng, 40) : QString());
            t.setBoolean(answerField(c), c == 1);
        }
        // Only every tenth question names an exhibit, e.g. id 10 gives "exhibit10.bmp".
        t.setText(PICT1, id % 10 == 0 ? QStringLiteral("exhibit%1.bmp").arg(id) : QString());
        t.post();
    }
    t.commit();
    t.close();
}

} // namespace bench
