#pragma once

// The exam-set builders: empty the exam set and refill it with the exam's questions in a random
// presentation order, item k + 1 being the question picked in pass k.

#include "exam/exam_state.h"
#include "exam/rng.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace store {
class Table;
}
namespace data {
class ExamTables;
}

namespace palvexa {

// What the progress window shows while a build copies records.
class BuildProgress {
public:
    virtual ~BuildProgress() = default;
    virtual void show(int max) = 0;
    virtual void position(int k) = 0; // records already copied
    virtual void close() = 0;
};

// Shows the progress window for a build and closes it however the build ends, so a failed
// build leaves none behind.
class ProgressScope {
public:
    ProgressScope(BuildProgress* progress, int max) : progress_(progress) {
        if (progress_)
            progress_->show(max);
    }
    ~ProgressScope() {
        if (progress_)
            progress_->close();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void position(int k) {
        if (progress_)
            progress_->position(k);
    }

private:
    BuildProgress* progress_;
};

// Empties the open exam set, forgets the exam kept in it and runs `fill`, all in one
// transaction: one commit, and a crash never leaves the items of one exam beside the answers of
// another. The commit does not wait for the disk (the exam's first save syncs it); when `fill`
// throws, a record being entered is dropped, the transaction rolled back and the error thrown on.
void refillExamSet(store::Table& examSet, const std::function<void()>& fill);

// Picks `count` distinct candidates in presentation order: draw an index below the number of
// candidates, redraw while that candidate was already picked. Candidates must be distinct and
// non-zero, and count within 0..candidates.size(); otherwise throws (the draw could never end).
std::vector<std::int32_t> drawChosen(const std::vector<std::int32_t>& candidates, int count,
                                     Rng& rng);

// Every question that passes the bank's filter. The bank is open with its filter on.
void BuildShuffledSet(store::Table& bank, store::Table& examSet, ExamState& state,
                      BuildProgress* progress = nullptr);

// `count` distinct questions of the filtered bank; count outside 1..N is refused.
void BuildRandomSet(store::Table& bank, store::Table& examSet, int count, ExamState& state,
                    BuildProgress* progress = nullptr);

// Every question of the user question set, which is open and not empty. Q_EXAM_N, Q_SIM, PICT1
// and PICT2 stay empty in the exam set.
void BuildUserSet(store::Table& userSet, store::Table& examSet, ExamState& state,
                  BuildProgress* progress = nullptr);

// The same over the exam window's tables: the bank (dtQSet) or the user question set
// (dtUserSet) into the exam set (dtCurrentSet).
void BuildShuffledSet(data::ExamTables& tables, ExamState& state,
                      BuildProgress* progress = nullptr);
void BuildRandomSet(data::ExamTables& tables, int count, ExamState& state,
                    BuildProgress* progress = nullptr);
void BuildUserSet(data::ExamTables& tables, ExamState& state, BuildProgress* progress = nullptr);

} // namespace palvexa
