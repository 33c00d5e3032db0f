#pragma once

// The exam in progress kept in the exam set's own file beside its items, so that it outlives
// the program: a crash, a power cut or a kill loses no answer whose click returned. Every write
// is committed before it returns.

#include "exam/answer_sheet.h"
#include "exam/exam_state.h"

#include <optional>

namespace store {
class Table;
}

namespace palvexa {

struct SavedExam {
    ExamState state; // mode is testing, or review once graded
    // Where the items came from: the user's own questions, or the bank under a filter.
    bool userExam = false;
    QString bankFilter;
    bool graded = false;   // the score was shown: the exam resumes in review
    bool counting = false; // the time was counting down (not switched off, not used up)
    int currentItem = 1;   // record number of the item on screen
    AnswerSheet sheet;
};

// The whole exam at its start, on the exam set's first item: its source, the state and every
// entry of the sheet, in one transaction.
void saveExam(store::Table& examSet, const ExamState& state, bool userExam,
              const QString& bankFilter, bool counting, const AnswerSheet& sheet);
// The state and position only (a move, a tick of the clock, grading).
void saveExamPosition(store::Table& examSet, const ExamState& state, bool graded, bool counting,
                      int currentItem);
// One entry of the sheet (a click, a mark); `index` is the item number - 1.
void saveAnswer(store::Table& examSet, int index, const AnswerEntry& entry);

// The unfinished exam of the open exam set, or nothing when there is none or what is kept does
// not fit the items (a different exam set, a damaged value).
std::optional<SavedExam> loadSavedExam(store::Table& examSet);

// Forgets the unfinished exam (the exam ended).
void dropSavedExam(store::Table& examSet);

} // namespace palvexa
