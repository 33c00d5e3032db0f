// The widget-free exam logic: the generator and the draw, the correct-flag rule, and the small
// formatting and layout helpers of the exam window.

#include "exam/answer_sheet.h"
#include "exam/builders.h"
#include "exam/exam_state.h"
#include "exam/retake.h"
#include "exam/rng.h"
#include "platform/error.h"

#include <QTest>
#include <numeric>

using namespace palvexa;

namespace {

// The repeat check written out as the plain rule: compare with every slot of chosen, filled or
// not, from slot 0 up.
std::vector<std::int32_t> drawLinear(const std::vector<std::int32_t>& candidates, int count,
                                     Rng& rng) {
    // Serves as the reference drawChosen is compared against: the same draws must give the same
    // result and leave the generator in the same state.
    const std::int32_t n = std::int32_t(candidates.size());
    // Unfilled slots hold 0 and the check below compares against them too, so a candidate with
    // identifier 0 would always count as a repeat and never be chosen.
    std::vector<std::int32_t> chosen(std::size_t(count), 0);
    for (int k = 0; k < count; ++k) {
        // Retries until a new identifier is drawn; every rejected draw still advances the
        // generator.
        for (;;) {
            const std::int32_t c = candidates[std::size_t(rng.below(n))];
            bool repeat = false;
            // Scans all `count` slots, not just the k already filled.
            for (int j = 0; j < count; ++j)
                if (chosen[std::size_t(j)] == c)
                    repeat = true;
            if (!repeat) {
                chosen[std::size_t(k)] = c;
                break;
            }
        }
    }
    return chosen;
}

// Consecutive identifiers starting at `from`: iota(10, 101) gives 101 to 110.
std::vector<std::int32_t> iota(int n, int from = 1) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
}

} // namespace

class ExamLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Resets the time-of-day source after each test, so a fixed source set in one test does not
    // carry into the next.
    void cleanup() { Rng::setTimeOfDaySource({}); }

    void generatorFromStateZero() {
        Rng rng;
        rng.setState(0);
        QList<int> draws;
        for (int i = 0; i < 4; ++i)
            draws << rng.below(10);
        // From state 0, the first four draws below 10 and the state after them are fixed values
        // this check pins down.
        QCOMPARE(draws, (QList<int>{0, 0, 8, 2}));
        QCOMPARE(rng.state(), 870078620u);

        // The second 0 picks the first candidate again and is rejected.
        rng.setState(0);
        const std::vector<std::int32_t> chosen = drawChosen(iota(10, 101), 3, rng);
        // Traced: draws 0, 0, 8, 2 give 101, a rejected second 101, then 109 and 103, so four
        // draws are used for three picks.
        QCOMPARE(chosen, (std::vector<std::int32_t>{101, 109, 103}));
    }

    void seedIsMillisecondsOfTheDay() {
        // 12 h 34 min 56.789 s is 45,296,789 ms since midnight.
        Rng::setTimeOfDaySource([] { return 45296789u; }); // 12:34:56.789
        Rng a, b;
        a.seed();
        b.seed();
        // seed() copies the milliseconds into the state unchanged, so two generators seeded in the
        // same millisecond draw the same sequence.
        QCOMPARE(a.state(), 45296789u);
        QCOMPARE(drawChosen(iota(50), 50, a), drawChosen(iota(50), 50, b));

        Rng::setTimeOfDaySource({});
        // A real reading stays below one day, which is 86,400,000 ms.
        QVERIFY(Rng::timeOfDay() < 86400000u);
    }

    void fastRepeatCheckMatchesLinearScan_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("idFrom");
        // Rows cover a single candidate, drawing every candidate (where most draws are rejected),
        // seeds from 0 up to near the top of 32 bits, and identifiers that do not start at 1.
        QTest::addRow("one") << 1 << 1 << 7u << 1;
        QTest::addRow("all of 40") << 40 << 40 << 0u << 1;
        QTest::addRow("all of 500") << 500 << 500 << 86399999u << 1;
        QTest::addRow("5 of 300") << 300 << 5 << 123456u << 1;
        QTest::addRow("1 of 60") << 60 << 1 << 4000000000u << 1;
        QTest::addRow("ids with offset") << 77 << 77 << 99u << 1000;
    }
    void fastRepeatCheckMatchesLinearScan() {
        QFETCH(int, n);
        QFETCH(int, count);
        QFETCH(quint32, seed);
        QFETCH(int, idFrom);
        const std::vector<std::int32_t> candidates = iota(n, idFrom);
        Rng fast, linear;
        fast.setState(seed);
        linear.setState(seed);
        const std::vector<std::int32_t> got = drawChosen(candidates, count, fast);
        QCOMPARE(got, drawLinear(candidates, count, linear));
        // Equal states mean the fast check rejected exactly the draws the linear scan rejected.
        QCOMPARE(fast.state(), linear.state()); // same number of draws
        std::vector<std::int32_t> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        // After sorting, no two neighbours are equal, so the draw holds no duplicates.
        QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    }

    // Each of these would make the draw loop for ever.
    void drawRefusesWhatCannotEnd_data() {
        QTest::addColumn<QList<int>>("candidates");
        QTest::addColumn<int>("count");
        QTest::addRow("more than there are") << QList<int>{1, 2, 3} << 4;
        QTest::addRow("zero identifier") << QList<int>{1, 0, 3} << 3;
        QTest::addRow("repeated identifier") << QList<int>{4, 5, 4} << 2;
    }
    void drawRefusesWhatCannotEnd() {
        QFETCH(QList<int>, candidates);
        QFETCH(int, count);
        Rng rng;
        // drawChosen is expected to throw Error for such input instead of drawing.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 drawChosen({candidates.begin(), candidates.end()}, count, rng));
    }

    void correctFlag_data() {
        QTest::addColumn<QList<bool>>("chosen");
        QTest::addColumn<QList<bool>>("key");
        QTest::addColumn<bool>("correct");
        const bool T = true, F = false;
        // An answer counts as correct only when all six choices match the key exactly; a subset or
        // a superset of the key fails, and so does any choice set against an empty key.
        QTest::addRow("single, right")
            << QList<bool>{F, T, F, F, F, F} << QList<bool>{F, T, F, F, F, F} << T;
        QTest::addRow("single, wrong")
            << QList<bool>{T, F, F, F, F, F} << QList<bool>{F, T, F, F, F, F} << F;
        QTest::addRow("unanswered")
            << QList<bool>{F, F, F, F, F, F} << QList<bool>{F, F, T, F, F, F} << F;
        QTest::addRow("subset") << QList<bool>{T, F, T, F, F, F} << QList<bool>{T, F, T, T, F, F}
                                << F;
        QTest::addRow("superset") << QList<bool>{T, T, T, T, F, F} << QList<bool>{T, F, T, T, F, F}
                                  << F;
        QTest::addRow("exact multiple")
            << QList<bool>{T, F, T, T, F, F} << QList<bool>{T, F, T, T, F, F} << T;
        QTest::addRow("sixth choice")
            << QList<bool>{F, F, F, F, F, T} << QList<bool>{F, F, F, F, F, F} << F;
    }
    void correctFlag() {
        QFETCH(QList<bool>, chosen);
        QFETCH(QList<bool>, key);
        QFETCH(bool, correct);
        AnswerEntry entry;
        entry.correct = !correct; // the rule overwrites whatever was there
        // The key is passed as a plain array of six flags.
        bool a[6];
        for (int i = 0; i < 6; ++i) {
            entry.choice[std::size_t(i)] = chosen[i];
            a[i] = key[i];
        }
        UpdateCorrectFlag(entry, a);
        QCOMPARE(entry.correct, correct);
    }

    void formatHms_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Hours are not padded, minutes and seconds always take two digits: 5400 s is 1 h 30 min,
        // so "1:30:00".
        QTest::addRow("90 minutes") << qint64(5400) << "1:30:00";
        QTest::addRow("last second") << qint64(59) << "0:00:59";
        QTest::addRow("600 minutes") << qint64(36000) << "10:00:00";
        // A negative remainder shows as zero.
        QTest::addRow("past the limit") << qint64(-3) << "0:00:00";
    }
    void formatHms() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt)); // digits stay ASCII
        QCOMPARE(palvexa::formatHms(seconds), text);
        // Restores the C locale so later tests format as before.
        QLocale::setDefault(QLocale::c());
    }

    void centeredButtons_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("buttonWidth");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("left");
        // The expected values fit (width − count·buttonWidth − (count − 1)·6) / 2, with halves
        // rounded to the even neighbour: 800 gives (800 − 700 − 36) / 2 = 32, 801 gives 32.5 → 32,
        // 803 gives 33.5 → 34, and 699 gives −18.5 → −18.
        QTest::addRow("even") << 800 << 100 << 7 << 32;      // 64 / 2
        QTest::addRow("half down") << 801 << 100 << 7 << 32; // 32.5
        QTest::addRow("half up") << 803 << 100 << 7 << 34;   // 33.5
        // A row of buttons wider than the window gives a negative left edge.
        QTest::addRow("narrow") << 700 << 100 << 7 << -18;
        QTest::addRow("negative half") << 699 << 100 << 7 << -18; // -18.5
        QTest::addRow("three") << 500 << 120 << 3 << 64;          // (500 - 360 - 12) / 2
    }
    void centeredButtons() {
        QFETCH(int, width);
        QFETCH(int, buttonWidth);
        QFETCH(int, count);
        QFETCH(int, left);
        QCOMPARE(centeredButtonsLeft(width, buttonWidth, count), left);
    }

    // Entries as "<chosen letters>[+]", "+" for a correct flag.
    void missedItems_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("missed");
        QTest::addRow("all right") << QStringList{"a+", "bc+"} << QList<int>{};
        // Entries 2 ("b", not correct), 3 (unanswered) and 5 ("f", not correct) are missed;
        // numbers are 1-based.
        QTest::addRow("wrong and unanswered")
            << QStringList{"a+", "b", "", "cd+", "f"} << QList<int>{2, 3, 5};
        // An item whose key has no correct choice reads correct when left alone: still not done.
        QTest::addRow("unanswered but flagged correct") << QStringList{"+"} << QList<int>{1};
        QTest::addRow("no items") << QStringList{} << QList<int>{};
    }
    void missedItems() {
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, missed);
        AnswerSheet sheet;
        for (const QString& e : entries) {
            AnswerEntry entry;
            for (QChar c : e)
                if (c != u'+')
                    entry.choice[c.unicode() - u'a'] = true;
            entry.correct = e.contains(u'+');
            sheet.push_back(entry);
        }
        const std::vector<int> got = palvexa::missedItems(sheet);
        QCOMPARE(QList<int>(got.begin(), got.end()), missed);
    }

    void retakeMinutes_data() {
        QTest::addColumn<int>("defaultMinutes");
        QTest::addColumn<int>("missed");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("minutes");
        // The expected minutes are defaultMinutes · missed / total rounded up: 90 · 14 / 50 = 25.2
        // → 26, while 90 · 25 / 50 = 45 stays 45 and 7 · 1 / 2 = 3.5 → 4.
        QTest::addRow("14 of 50 of 90") << 90 << 14 << 50 << 26; // 25.2 rounded up
        QTest::addRow("exact") << 90 << 25 << 50 << 45;
        QTest::addRow("a half rounds up") << 7 << 1 << 2 << 4;
        QTest::addRow("all missed") << 90 << 50 << 50 << 90;
        // 1 · 1 / 1000 is far below one minute, yet the retake gets a whole minute.
        QTest::addRow("at least one minute") << 1 << 1 << 1000 << 1;
        QTest::addRow("no overflow") << 600 << 100000 << 100000 << 600;
    }
    void retakeMinutes() {
        QFETCH(int, defaultMinutes);
        QFETCH(int, missed);
        QFETCH(int, total);
        QFETCH(int, minutes);
        QCOMPARE(palvexa::retakeMinutes(defaultMinutes, missed, total), minutes);
    }
};

// Runs without a GUI application object; the logic under test needs no widgets.
QTEST_GUILESS_MAIN(ExamLogicTest)
#include "tst_exam_logic.moc"
