/*
 * Sets up the exam window for benchmarks. It writes an empty bank, shows the window at a fixed
 * size, posts synthetic items into its exam set, builds the answer sheet from them and starts
 * testing on the first record. InitAnswerSheet comes only after all items are posted and ItemCount
 * is set, and ExamControls runs after ExamMode is set.
 */
#include "bench/bench_exam.h"

#include "bench/bench_bank.h"
#include "data/bank_writer.h"
#include "data/fields.h"
#include "exam/answer_sheet.h"
#include "ui/exam/test_form.h"

#include <QCoreApplication>

namespace bench {

void startBenchExam(TTestForm& f, int items, bool allMultiple, bool exclusive) {
    data::writeQuestionBank(data::QuestionBankFile, {});
    f.setWindowState(Qt::WindowNoState);
    f.resize(1024, 768);
    f.show();
    // Handles the pending show and resize events before the set is filled.
    QCoreApplication::processEvents();

    // Exclusive mode is set before open is called.
    if (exclusive)
        f.dtCurrentSet.setExclusive(true);
    f.dtCurrentSet.open();
    for (int k = 0; k < items; ++k) {
        f.dtCurrentSet.append();
        f.dtCurrentSet.setText(data::Q_TEXT, sentence(60, k));
        f.dtCurrentSet.setBoolean(data::Q_TYPE, allMultiple || k % 3 == 0);
        // Item k gets 4 + k % 3 choices: k=0 gives 4, k=1 gives 5, k=2 gives 6.
        for (int i = 0; i < 4 + k % 3; ++i)
            f.dtCurrentSet.setText(data::choiceField(i), sentence(8 + i * 3, k + i));
        f.dtCurrentSet.setBoolean(data::A1, true);
        f.dtCurrentSet.setText(data::Q_EXPL, sentence(70, k + 1));
        f.dtCurrentSet.setInteger(data::Q_SECT, 1 + k % 7);
        // Items are numbered 1..items, matching FirstItemNumber 1.
        f.dtCurrentSet.setInteger(data::Q_OR_NUMBER, k + 1);
        f.dtCurrentSet.post();
    }
    // ItemCount equals the number of rows just posted.
    f.ItemCount = items;
    f.FirstItemNumber = 1;
    palvexa::InitAnswerSheet(f.dtCurrentSet);
    f.ExamMode = palvexa::TestingMode;
    f.ExamControls();
    f.dtCurrentSet.first();
}

} // namespace bench
