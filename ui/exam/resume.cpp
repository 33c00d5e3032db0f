// The exam kept on disk: every answer, mark and move is committed to the exam set's file as it
// happens, so that an exam cut short by a crash, a power cut or a kill is taken up again from
// the welcome panel's "Re&sume Exam" exactly where it stood.

#include "app/dialogs.h"
#include "data/fields.h"
#include "exam/answer_sheet.h"
#include "exam/exam_journal.h"
#include "ui/exam/question_controls.h"
#include "ui/exam/test_form.h"
#include "widgets/shape_button.h"
#include "widgets/time_counter.h"

#include "platform/error.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

qint64 daysToSeconds(double days) {
    return qRound64(days * 86400.0);
}

} // namespace

bool TTestForm::ExamCounting() const {
    return Timer1 && Timer1->isEnabled();
}

void TTestForm::SaveWholeExam(bool userExam) {
    ExamGraded = false;
    palvexa::saveExam(dtCurrentSet, State, userExam, userExam ? QString() : dtQSet.filter(),
                      ExamCounting(), palvexa::answerSheet());
    ExamSaved = true;
}

void TTestForm::SaveExamPosition() {
    if (ExamMode == palvexa::IdleMode || !ExamSaved || !dtCurrentSet.isOpen() ||
        dtCurrentSet.state() != store::State::Browse || dtCurrentSet.recNo() < 1)
        return;
    palvexa::saveExamPosition(dtCurrentSet, State, ExamGraded, ExamCounting(),
                              dtCurrentSet.recNo());
}

void TTestForm::SaveCurrentAnswer() {
    if (ExamMode != palvexa::TestingMode || !dtCurrentSet.isOpen())
        return;
    if (const palvexa::AnswerEntry* entry = examview::currentEntry(*this))
        palvexa::saveAnswer(dtCurrentSet, dtCurrentSet.recNo() - 1, *entry);
}

// A look at the exam set without keeping it: a file another program holds is not waited for.
void TTestForm::UpdateResumeButton() {
    bool unfinished = false;
    if (ExamMode == palvexa::IdleMode && !dtCurrentSet.isOpen()) {
        const int retries = dtCurrentSet.lockRetryCount(), waitMs = dtCurrentSet.lockRetryWaitMs();
        const bool exclusive = dtCurrentSet.exclusive();
        dtCurrentSet.setLockRetry(0, 0);
        dtCurrentSet.setExclusive(false);
        try {
            if (QFile::exists(data::ExamSetFile)) {
                dtCurrentSet.open();
                unfinished = palvexa::loadSavedExam(dtCurrentSet).has_value();
            }
        } catch (const palvexa::Error&) {
            // Damaged or held elsewhere: nothing to resume here.
        }
        dtCurrentSet.close();
        dtCurrentSet.setLockRetry(retries, waitMs);
        dtCurrentSet.setExclusive(exclusive);
    }
    if (ResumeBtn && ResumeBtn->isVisibleTo(Panel4) != unfinished) {
        ResumeBtn->setVisible(unfinished);
        CenterExamButtons();
    }
    if (ResumeAct)
        ResumeAct->setEnabled(unfinished);
}

void TTestForm::ResumeActExecute() {
    ExamMode = palvexa::IdleMode;
    std::optional<palvexa::SavedExam> saved;
    try {
        dtCurrentSet.setExclusive(true);
        dtCurrentSet.open();
        saved = palvexa::loadSavedExam(dtCurrentSet);
        if (saved && !saved->userExam) {
            dtQSet.setFilter(saved->bankFilter);
            dtQSet.setFiltered(true);
            dtQSet.open();
        }
    } catch (...) {
        dtQSet.close();
        dtCurrentSet.close();
        throw;
    }
    if (!saved) {
        dtCurrentSet.close();
        UpdateResumeButton();
        app::ask(app::MsgKind::Information,
                 QStringLiteral("There is no unfinished exam to resume."), QMessageBox::Ok);
        return;
    }

    ExamSaved = true;
    const bool review = saved->graded;
    palvexa::answerSheet() = saved->sheet;
    State = saved->state;
    ExamMode = palvexa::TestingMode;
    ExamGraded = false;
    ExamControls();
    // The title over the item, as the exam's start set it.
    if (Label3)
        Label3->setText(saved->userExam ? QStringLiteral("Palvexa, ") + ExamTitle : ExamTitle);
    if (saved->userExam && NoteButton)
        NoteButton->hide();
    StartExamTimer();
    if (ExamMode == palvexa::TestingMode && saved->counting) {
        // Only the time the program was running counts.
        Timer1->resumeAt(daysToSeconds(ElapsedTime));
        Timer1Timer();
    } else {
        Timer1->stop();
        if (TimeLabel)
            TimeLabel->hide();
    }
    if (review) {
        // Graded before: the score as it was, and the answers with their key.
        ShowTotalScore();
        ShowSectionScores();
        if (GradeButton)
            GradeButton->setText(QStringLiteral("Score Report"));
        ExamGraded = true;
        ExamMode = palvexa::ReviewMode;
        ReviewControls();
        LearnButton->setEnabled(false);
    }
    dtCurrentSet.setRecNo(saved->currentItem);
    // setRecNo on the item already current raises no refresh.
    dsCurrentSetDataChange();
}
