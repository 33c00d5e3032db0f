// Importing 10,000 questions into the user question set, per format: reading the file and the
// one-transaction append, median over runs. Then the Test Sampler's item tree over the set:
// the rebuild after the import and a scroll through it a page at a time, each page painted.

#include "data/exam_tables.h"
#include "interchange/formats.h"
#include "interchange/user_set.h"
#include "store/table.h"
#include "widgets/db_controls.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Picks pool entry (seed * 7 + i * 3) % 15 for word i, so neighbouring seeds give different but
// overlapping texts: seed 1 gives entries 7, 10, 13, 1 and so on. The last pool entry carries
// quotes and a comma.
QString words(int count, int seed) {
    static const char* const pool[] = {"share",  "permission", "NTFS",   "folder",  "user",
                                       "group",  "printer",    "domain", "boot",    "partition",
                                       "driver", "profile",    "Setup",  "network", "\"quoted\","};
    QStringList w;
    for (int i = 0; i < count; ++i)
        w << QString::fromLatin1(pool[(seed * 7 + i * 3) % 15]);
    return w.join(u' ');
}

// Items of realistic length: a 40-word question over two lines, four or five choices, a
// 50-word explanation.
QList<bank::Question> makeItems(int count) {
    QList<bank::Question> items;
    for (int i = 0; i < count; ++i) {
        bank::Question q;
        q.section = 1 + i % 7;
        q.multiple = i % 3 == 0;
        q.text = words(30, i) + u'\n' + words(10, i + 1) + u'?';
        // Choices alternate between four and five. The answer is choice i % choices, and a
        // multiple item also marks the next one, wrapping: item 0 has four choices and answers 0
        // and 1, item 3 has five and answers 3 and 4.
        const int choices = 4 + i % 2;
        for (int c = 0; c < choices; ++c)
            q.choices[c] = words(6, i + c);
        q.answers[i % choices] = true;
        if (q.multiple)
            q.answers[(i + 1) % choices] = true;
        q.explanation = words(50, i + 2);
        items << q;
    }
    return items;
}

// Takes the vector by value so sorting leaves the caller's samples in their order. It returns the
// upper middle element for an even count and needs a non-empty vector.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An optional first argument sets the item count; without one, 10,000 items are made.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int runs = 5;
    QTemporaryDir dir;
    const QList<bank::Question> items = makeItems(count);

    std::printf("import_bench: %d questions into an empty user question set, median of %d runs\n",
                count, runs);
    QString lastSet;
    double slowest = 0;
    QString slowestFormat;
    for (const interchange::Format format : interchange::kFormats) {
        // Each format's file bytes are written once, outside the runs, so only reading and
        // appending are timed.
        const QByteArray bytes = interchange::writeQuestions(format, items).bytes;
        std::vector<double> readMs, appendMs;
        for (int r = 0; r < runs; ++r) {
            // A fresh file name for each format and run, so every append starts on an empty user
            // set.
            const QString file = dir.filePath(
                QStringLiteral("set-%1-%2.DAT").arg(interchange::formatName(format)).arg(r));
            QElapsedTimer t;
            t.start();
            const interchange::ReadResult read = interchange::readQuestions(format, bytes, 1);
            readMs.push_back(t.nsecsElapsed() / 1e6);
            // A short read stops the bench, since timing fewer items would understate the cost.
            if (read.items.size() != count) {
                std::fprintf(stderr, "%s read %lld of %d items\n",
                             qPrintable(interchange::formatName(format)),
                             qsizetype(read.items.size()), count);
                return 1;
            }
            store::Session session(data::SessionName);
            store::Table table(session);
            data::configureUserSet(table);
            table.setFileName(file);
            // The clock restarts only after the session and table are set up; open and close are
            // inside the timed span.
            t.restart();
            table.open();
            interchange::appendToUserSet(table, read.items);
            table.close();
            appendMs.push_back(t.nsecsElapsed() / 1e6);
            // Ends up naming the last run of the last format in kFormats, the set the tree is
            // built over.
            lastSet = file;
        }
        // The slowest format is judged by the sum of its two medians.
        if (median(readMs) + median(appendMs) > slowest) {
            slowest = median(readMs) + median(appendMs);
            slowestFormat = interchange::formatName(format);
        }
        std::printf("  %-5s %6.1f MiB  read %7.1f ms  append %7.1f ms  total %7.1f ms\n",
                    qPrintable(interchange::formatName(format)), bytes.size() / 1048576.0,
                    median(readMs), median(appendMs), median(readMs) + median(appendMs));
    }

    // The Sampler's item tree over the imported set.
    store::Session session(data::SessionName);
    store::Table table(session);
    data::configureUserSet(table);
    table.setFileName(lastSet);
    table.open();
    store::DataSource source(&table);
    widgets::DBTreeView tree;
    // A fixed viewport size fixes how many rows one page step covers.
    tree.resize(125, 400);
    tree.show();
    QElapsedTimer t;
    t.start();
    tree.setListField(QStringLiteral("Q_ID"));
    tree.setDataSource(&source);
    // One pass of the event loop is counted in the rebuild, so any work the tree posts on getting
    // its source is included.
    QCoreApplication::processEvents();
    const double rebuildMs = t.nsecsElapsed() / 1e6;
    QScrollBar* bar = tree.verticalScrollBar();
    std::vector<double> pageMs;
    // Steps the scroll bar a page at a time from the top to its maximum; repaint() paints
    // synchronously, so each sample includes the paint of that page.
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep()) {
        t.restart();
        bar->setValue(v);
        tree.viewport()->repaint();
        pageMs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::vector<double> moveMs;
    for (int k = 0; k < 200; ++k) {
        t.restart();
        // Record numbers stay within 1..count: with count 10000, k = 2 gives 1 + 15838 % 10000 =
        // 5839.
        table.setRecNo(1 + (k * 7919) % count); // the tree follows the current item
        QCoreApplication::processEvents();
        moveMs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  tree: %lld nodes built in %.1f ms; page scroll median %.2f ms, worst %.2f ms "
                "(%zu pages); follow a move median %.2f ms, worst %.2f ms\n",
                qsizetype(tree.topLevelItemCount()), rebuildMs, median(pageMs),
                *std::max_element(pageMs.begin(), pageMs.end()), pageMs.size(), median(moveMs),
                *std::max_element(moveMs.begin(), moveMs.end()));
    std::printf("FIGURE import of %d questions, slowest format (%s): %.0f ms (goal: under 1000 "
                "ms)\n",
                count, qPrintable(slowestFormat), slowest);
    table.close();
    return 0;
}
