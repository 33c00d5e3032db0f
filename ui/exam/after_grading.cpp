// The commands of a graded exam: retaking its missed items (a new exam over the exam set's own
// missed records) and the printed review of every item.

#include "app/dialogs.h"
#include "exam/answer_sheet.h"
#include "exam/name_form.h"
#include "exam/progress_form.h"
#include "exam/retake.h"
#include "grading/grading.h"
#include "grading/review_items.h"
#include "grading/review_report.h"
#include "grading/score_form.h"
#include "report/preview_keys.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

namespace {

const QString RetakeHint =
    QStringLiteral("Start a new exam of the items this exam got wrong or left unanswered.");

} // namespace

void TTestForm::UpdateRetake() {
    const bool missed = !palvexa::missedItems(palvexa::answerSheet()).empty();
    const QString reason = missed ? RetakeHint : palvexa::NothingMissed;
    RetakeAct->setEnabled(missed);
    RetakeAct->setToolTip(reason);
    RetakeAct->setStatusTip(reason);
    if (ScoreForm)
        ScoreForm->setRetake(missed, reason);
}

void TTestForm::ReviewCommands(bool reviewing) {
    // In review the Exams menu offers the retake alone; the exam kinds wait for the exam's end.
    for (QAction* a : examActions())
        a->setEnabled(!reviewing);
    RetakeAct->setVisible(reviewing);
    PrintReview1->setEnabled(reviewing);
    if (reviewing) {
        N21->setEnabled(true);
        N21->menuAction()->setEnabled(true);
        UpdateRetake();
    }
}

void TTestForm::RetakeActExecute() {
    RetakeMissedItems();
}

bool TTestForm::RetakeMissedItems() {
    const palvexa::AnswerSheet& sheet = palvexa::answerSheet();
    const std::vector<int> missed = palvexa::missedItems(sheet);
    if (missed.empty()) {
        app::ask(app::MsgKind::Information, palvexa::NothingMissed, QMessageBox::Ok);
        return false;
    }
    // The graded exam as it is, to put back when the rebuild fails.
    const palvexa::ExamState graded = State;
    const int gradedItem = dtCurrentSet.recNo();

    NameForm->setWindowTitle(palvexa::RetakeCaption);
    NameForm->setCountEnabled(false);
    NameForm->NameEdit->setText(CandidateName);
    NameForm->SpinEdit1->setValue(
        palvexa::retakeMinutes(Options.DefaultTime, int(missed.size()), int(sheet.size())));
    if (app::execModal(NameForm) != QDialog::Accepted)
        return false;

    // A User Exam's items take no notes, and its header names the edition: the retake keeps
    // what its exam kind had.
    const bool userItems = NoteButton && NoteButton->isHidden();
    ExamMode = palvexa::IdleMode;
    try {
        palvexa::BuildRetakeSet(dtCurrentSet, missed, State, ProgressForm);
    } catch (...) {
        State = graded;
        try {
            dtCurrentSet.setRecNo(gradedItem);
        } catch (...) {
        }
        throw;
    }
    ExamSaved = false; // the build dropped the graded exam kept before
    try {
        palvexa::InitAnswerSheet(dtCurrentSet);
    } catch (...) {
        // The new exam set is in place but cannot be read back: end the exam rather than show
        // a sheet that does not fit it.
        CloseCurrentExam();
        throw;
    }
    ExamTitle = palvexa::RetakeTitle;
    if (Label3)
        Label3->setText(userItems ? QStringLiteral("Palvexa, ") + ExamTitle : ExamTitle);
    ExamMode = palvexa::TestingMode;
    ExamControls();
    dtCurrentSet.first();
    StartExamTimer();
    SaveWholeExam(userItems);
    return true;
}

void TTestForm::PrintReview1Click() {
    PrintReviewReport(this);
}

void TTestForm::PrintReviewReport(QWidget* parent) {
    const palvexa::AnswerSheet& sheet = palvexa::answerSheet();
    ReviewReportData data;
    data.candidateName = CandidateName;
    data.examTitle = ExamTitle;
    data.total = palvexa::totalScore(sheet);
    data.sections = palvexa::sectionTallies(sheet);
    data.items = palvexa::reviewedItems(dtCurrentSet, sheet);

    QPrinter printer(QPrinter::HighResolution);
    setUpReviewReportPrinter(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ReviewReportPreview"));
    preview.setWindowTitle(QStringLiteral("Review Report"));
    // The choice of items sits in a tool bar of its own under the preview's, so the pages show
    // what will print; at the end of the preview's bar a narrow window would fold it away.
    auto* incorrectOnly = new QCheckBox(QStringLiteral("&Incorrect items only"), &preview);
    incorrectOnly->setObjectName(QStringLiteral("IncorrectOnly"));
    if (auto* frame = preview.findChild<QMainWindow*>()) {
        auto* bar = new QToolBar(QStringLiteral("Items"), frame);
        bar->setObjectName(QStringLiteral("ReviewItemsBar"));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->addWidget(incorrectOnly);
        frame->addToolBarBreak();
        frame->addToolBar(bar);
    } else if (preview.layout()) {
        preview.layout()->addWidget(incorrectOnly);
    }
    report::reachPreviewByKeyboard(preview);
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&data, incorrectOnly](QPrinter* p) {
                app::guard([&] {
                    data.incorrectOnly = incorrectOnly->isChecked();
                    renderReviewReport(p, data);
                });
            });
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    connect(incorrectOnly, &QCheckBox::toggled, &preview, [pages] {
        if (pages)
            pages->updatePreview();
    });
    app::execModal(&preview);
}
