// Grading from the exam window: the question, the graded look, the score window's charts and
// labels, its report content, and its ways out.

#include "data/fields.h"
#include "exam/answer_sheet.h"
#include "grading/grading.h"
#include "grading/score_form.h"
#include "support/exam_fixture.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/outlined_label.h"
#include "widgets/time_counter.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

using testsupport::ExamFixture;
using testsupport::ScriptedDialogs;

namespace {

// The confirmation text that GradeButtonClick must show before grading; ScriptedDialogs matches it
// exactly, carriage return included. It is asked only while the exam is still in testing mode:
// reviewReopensWithoutQuestion expects no question on the second click.
const QString GradeQuestion =
    QStringLiteral("This will end your practice exam.\rAre you sure to end this exam?");

// One bar read back from a chart: its category label, its value and its fill colour, so whole
// charts can be compared field by field.
struct ShownBar {
    QString label;
    double value;
    QColor color;
};

// The bars of a chart of the score window, the first at the bottom.
QList<ShownBar> barsOf(QChartView* view, QHorizontalStackedBarSeries* series) {
    // The categories come from the first vertical axis attached to the series, which is taken to
    // be a QBarCategoryAxis.
    const auto axes = view->chart()->axes(Qt::Vertical, series);
    const QStringList labels = qobject_cast<QBarCategoryAxis*>(axes.at(0))->categories();
    QList<ShownBar> bars;
    const auto sets = series->barSets();
    // Bar i is read from set i at category i, so each set carries a single value at its own row.
    // For example, the total chart's set 0 holds "Your score" at index 0 and set 1 holds "Required
    // score" at index 1. labels.value(i) yields an empty label when there are fewer categories
    // than sets.
    for (int i = 0; i < sets.size(); ++i)
        bars.append({labels.value(i), sets[i]->at(i), sets[i]->color()});
    return bars;
}

// Returns the first horizontal axis attached to the series as a QValueAxis, or null when there is
// none or it is of another kind.
QValueAxis* valueAxisOf(QChartView* view, QHorizontalStackedBarSeries* series) {
    return qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal, series).value(0));
}

} // namespace

// QtTest runs the slots in declared order, each framed by init and cleanup, so every test starts
// from a fixture that has just been set up.
class ScoreFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void windowLooks();
    void titleKeepsTheNamePlain();
    void gradesAfterOk_data();
    void gradesAfterOk();
    void cancelChangesNothing();
    void reviewReopensWithoutQuestion();
    void printReportPreviewsTheReport();
    void exitExamAsksFirst();

private:
    // An exam of `sections.size()` items in testing mode; item i in section sections[i], correct
    // when correct[i].
    void startExam(const QList<int>& sections, const QList<bool>& correct);
    // Builds `items` questions, all in `section`, of which the first `correct` are marked correct.
    void startExam(int items, int correct, int section = 1);

    // The one fixture behind every slot. init sets it up plainly, and startExam sets it up again
    // with its own question YAML.
    ExamFixture fx_;
};

// The plain setup is the state used by windowLooks and titleKeepsTheNamePlain, which start no
// exam. A failure shows the fixture's own error text.
void ScoreFormTest::init() {
    QVERIFY2(fx_.setUp(), qPrintable(fx_.error()));
}

// Tears down whatever the fixture built, including the setup startExam made on top of init's.
void ScoreFormTest::cleanup() {
    fx_.tearDown();
}

void ScoreFormTest::startExam(const QList<int>& sections, const QList<bool>& correct) {
    // Question i + 1 of practice exam A in sections[i].
    QByteArray yaml;
    // One YAML question per entry, numbered from 1, so question number i + 1 is the one whose
    // verdict is correct[i].
    for (int i = 0; i < sections.size(); ++i)
        yaml += ExamFixture::questionYaml(i + 1, QStringLiteral("A"), sections[i]);
    // This second setUp replaces the plain state from init with a bank holding only these
    // questions.
    QVERIFY2(fx_.setUp(yaml), qPrintable(fx_.error()));
    QVERIFY(ExamFixture::showExamWindow());
    QVERIFY(ExamFixture::startExam(testsupport::ExamKind::A));
    // The verdicts by question, wherever the shuffle put it.
    store::Table& set = TestForm->dtCurrentSet;
    // The current set may be shuffled, so each record's question number (1-based) picks its
    // verdict. For example, if the first record is question 3, answer-sheet entry 0 gets
    // correct[2]. A number past the list's end gives false.
    std::size_t k = 0;
    for (set.first(); !set.eof(); set.next())
        palvexa::answerSheet()[k++].correct =
            correct.value(set.asInteger(data::Q_OR_NUMBER) - 1, false);
    // Returns to the first record, so each test begins on record 1 as it would after a real start.
    set.first();
    // Checks that every built question made it into the exam.
    QCOMPARE(TestForm->ItemCount, int(sections.size()));
}

// The first `correct` flags are true and the rest false. For example, 4 items with 2 correct gives
// true, true, false, false, all in section 1.
void ScoreFormTest::startExam(int items, int correct, int section) {
    QList<bool> flags;
    for (int i = 0; i < items; ++i)
        flags << (i < correct);
    startExam(QList<int>(items, section), flags);
}

// Runs on the ScoreForm from init, with no exam graded.
void ScoreFormTest::windowLooks() {
    TScoreForm* f = ScoreForm;
    QCOMPARE(f->size(), QSize(582, 444));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    QCOMPARE(f->windowTitle(), QStringLiteral("Orvenda"));
    // CustomizeWindowHint without WindowCloseButtonHint leaves the title bar with no close button.
    QVERIFY(f->windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(f->fcLabel1->text(), QStringLiteral("Examination Score Report"));
    QCOMPARE(f->fcLabel1->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(f->BitBtn1->text(), QStringLiteral("&View Answers"));
    QCOMPARE(f->BitBtn2->text(), QStringLiteral("&Print Report"));
    QCOMPARE(f->BitBtn3->text(), QStringLiteral("E&xit Exam"));
    QVERIFY(f->BitBtn1->isDefault());
    QCOMPARE(f->BitBtn3->geometry(), QRect(474, 5, 104, 30));
    QCOMPARE(f->Chart1Title->text(), QStringLiteral(" Sections "));

    // Neither Escape nor a close request ends it.
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(f->isVisible());
    f->close();
    QVERIFY(f->isVisible());
    f->done(QDialog::Accepted);
    QVERIFY(!f->isVisible());
}

// The chart title is markup; a name that looks like markup must read as typed.
void ScoreFormTest::titleKeepsTheNamePlain() {
    // A name holding tags and an ampersand must come back through totalTitle() exactly as it was
    // set.
    const QString title = QStringLiteral("<b>Ann</b> & Co,  Palvexa,  Practice Exam A");
    ScoreForm->setTotalTitle(title);
    QCOMPARE(ScoreForm->totalTitle(), title);
}

// The score is 1000 × correct / items against a pass mark of 850.
void ScoreFormTest::gradesAfterOk_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("correct");
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("line");
    // 51 of 60 is exactly 0.85, which gives 850 and a pass.
    QTest::addRow("exactly the pass mark")
        << 60 << 51 << 850.0 << "Passing Score: 850   Your Score: 850   Grade: Pass";
    // 96 of 113 gives about 849.56. The line shows 850 but the grade is Fail, so the grade must
    // come from the unrounded score.
    QTest::addRow("just short of it")
        << 113 << 96 << 96000.0 / 113 << "Passing Score: 850   Your Score: 850   Grade: Fail";
    QTest::addRow("nothing right")
        << 5 << 0 << 0.0 << "Passing Score: 850   Your Score: 0   Grade: Fail";
}

void ScoreFormTest::gradesAfterOk() {
    QFETCH(int, items);
    QFETCH(int, correct);
    QFETCH(double, score);
    QFETCH(QString, line);
    // Sections 1..6 in turn; section 7 gets no item.
    QList<int> sections;
    QList<bool> flags;
    // Item i goes to section 1 + i % 6, and the first `correct` items are right. With 60 items and
    // 51 right, each section gets 10 items. Items 0 to 47 give every section 8 right, and items 48
    // to 50 add one each to sections 1 to 3. So sections 1 to 3 show 9/10 and sections 4 to 6 show
    // 8/10.
    for (int i = 0; i < items; ++i) {
        sections << 1 + i % 6;
        flags << (i < correct);
    }
    startExam(sections, flags);
    // n and c tally items and correct answers per section the same way. Index 6, for section 7,
    // stays at zero.
    std::array<int, 7> n{}, c{};
    for (int i = 0; i < items; ++i) {
        ++n[std::size_t(i % 6)];
        c[std::size_t(i % 6)] += flags[i] ? 1 : 0;
    }

    // The script expects the grade question, answered Ok, and then the score form shown modally.
    // The callback runs while that form is open, so every check inside it sees the live window.
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm", [&](QDialog*) {
            TScoreForm* f = ScoreForm;
            // Graded look behind the window.
            QVERIFY(!TestForm->ScrollBox1->isVisible());
            QCOMPARE(TestForm->GradeButton->text(), QStringLiteral("Score Report"));
            QVERIFY(TestForm->TimeLabel->isHidden());
            QVERIFY(!TestForm->Timer1->isEnabled());

            const QList<ShownBar> total = barsOf(f->TotalChart, f->Series1);
            QCOMPARE(total.size(), 2);
            QCOMPARE(total[0].label, QStringLiteral("Your score"));
            QCOMPARE(total[0].value, score);
            QCOMPARE(total[0].color, QColor(0, 128, 0));
            QCOMPARE(total[1].label, QStringLiteral("Required score"));
            QCOMPARE(total[1].value, 850.0);
            QCOMPARE(total[1].color, QColor(0, 0, 255));
            // An axis from 0 to 1000 with 11 ticks puts a tick every 100 points.
            QValueAxis* totalAxis = valueAxisOf(f->TotalChart, f->Series1);
            QCOMPARE(totalAxis->min(), 0.0);
            QCOMPARE(totalAxis->max(), 1000.0);
            QCOMPARE(totalAxis->tickCount(), 11);
            QVERIFY(!f->TotalChart->chart()->legend()->isVisible());
            QCOMPARE(f->totalTitle(), QStringLiteral("Your Name,  Palvexa,  Practice Exam A"));
            QCOMPARE(f->TotalLabel->text(), line);

            const QList<ShownBar> sectionBars = barsOf(f->Chart1, f->HorizBarSeries1);
            QCOMPARE(sectionBars.size(), 7);
            // barsOf lists bars from the bottom up, so index 0 is section 7 and index 6 is section
            // 1. Each label is the section name plus " (correct/items) ". Each value is the
            // section percentage rounded by roundHalfEven, or 0 when the section has no item, as
            // section 7 always does here.
            for (int k = 7; k >= 1; --k) {
                const ShownBar& b = sectionBars[7 - k]; // section 7 at the bottom
                const int items_k = n[std::size_t(k - 1)];
                const int correct_k = c[std::size_t(k - 1)];
                QCOMPARE(b.label, palvexa::SectionNames()[k - 1] +
                                      QStringLiteral(" (%1/%2) ").arg(correct_k).arg(items_k));
                QCOMPARE(b.value, items_k == 0
                                      ? 0.0
                                      : double(palvexa::roundHalfEven(100 * correct_k, items_k)));
                QCOMPARE(b.color, QColor(255, 0, 0));
            }
            // Section bars are percentages, so the axis ends at 100 with a tick every 10.
            QValueAxis* sectionAxis = valueAxisOf(f->Chart1, f->HorizBarSeries1);
            QCOMPARE(sectionAxis->max(), 100.0);
            QCOMPARE(sectionAxis->tickCount(), 11);

            // The report holds the same content.
            QCOMPARE(f->ppReport1.ppLabel1, f->totalTitle());
            QCOMPARE(f->ppReport1.ppLabel4, line);
            QCOMPARE(f->ppReport1.ppTeeChart1.size(), std::size_t(2));
            QCOMPARE(f->ppReport1.ppTeeChart1[0].value, score);
            QCOMPARE(f->ppReport1.ppTeeChart2.size(), std::size_t(7));
            QCOMPARE(f->ppReport1.ppTeeChart2[6].label, sectionBars[6].label);

            // PALVEXA_KEEP_OUTPUT names a folder for a picture of the window, to look at.
            if (const QString out = qEnvironmentVariable("PALVEXA_KEEP_OUTPUT"); !out.isEmpty())
                f->grab().save(out + QStringLiteral("/score_window_%1.png").arg(items));
            // View Answers closes the form and leads to the review-mode checks made after the
            // script ends.
            QTest::mouseClick(f->BitBtn1, Qt::LeftButton); // View Answers
        });
    // A single click drives the whole sequence; every dialog it opens is answered by the script.
    TestForm->GradeButtonClick();
    // done() is false if any expected dialog did not appear or came out of order; report() says
    // which.
    QVERIFY2(script.done(), qPrintable(script.report()));

    // After View Answers the exam is in review mode: mark box and timer hidden, learn button
    // disabled, correct and review labels shown, back on record 1.
    QCOMPARE(TestForm->ExamMode, std::int32_t(palvexa::ReviewMode));
    QVERIFY(TestForm->MarkBox->isHidden());
    QVERIFY(TestForm->TimeLabel->isHidden());
    QVERIFY(!TestForm->LearnButton->isEnabled());
    QVERIFY(!TestForm->CorrectLabel->isHidden());
    QVERIFY(!TestForm->ReviewLabel->isHidden());
    QCOMPARE(TestForm->dtCurrentSet.recNo(), 1);
}

// Cancel at the question must leave the exam exactly as it was.
void ScoreFormTest::cancelChangesNothing() {
    startExam(4, 2);
    // The caption and answer-area visibility are captured first, so they can be compared after the
    // cancelled click.
    const QString caption = TestForm->GradeButton->text();
    const bool areaShown = !TestForm->ScrollBox1->isHidden();
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Cancel);
    TestForm->GradeButtonClick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    QCOMPARE(TestForm->ExamMode, std::int32_t(palvexa::TestingMode));
    QCOMPARE(TestForm->GradeButton->text(), caption);
    QCOMPARE(!TestForm->ScrollBox1->isHidden(), areaShown);
    // An empty score line shows the score form was never filled in.
    QVERIFY(ScoreForm->TotalLabel->text().isEmpty());
    QVERIFY(TestForm->Timer1->isEnabled());
}

void ScoreFormTest::reviewReopensWithoutQuestion() {
    // 6 of 7 gives 6000/7, about 857.14, which is shown as 857 and passes.
    startExam(7, 6);
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm",
                     [](QDialog*) { QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton); });
    TestForm->GradeButtonClick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    const QString line = ScoreForm->TotalLabel->text();
    QCOMPARE(line, QStringLiteral("Passing Score: 850   Your Score: 857   Grade: Pass"));

    // Nothing is graded again in review mode, even if the sheet were to change.
    for (auto& e : palvexa::answerSheet())
        e.correct = false;
    ScriptedDialogs again;
    // In review mode only the score form is expected, with no question first, and it still shows
    // the first result.
    again.expectModal("TScoreForm", [&](QDialog*) {
        QCOMPARE(ScoreForm->TotalLabel->text(), line);
        QCOMPARE(barsOf(ScoreForm->TotalChart, ScoreForm->Series1)[0].value, 6000.0 / 7);
        QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton);
    });
    TestForm->GradeButtonClick();
    QVERIFY2(again.done(), qPrintable(again.report()));
    QCOMPARE(TestForm->ExamMode, std::int32_t(palvexa::ReviewMode));
}

void ScoreFormTest::printReportPreviewsTheReport() {
    startExam(3, 3);
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm",
                     [&](QDialog*) {
                         // Print Report opens the preview modally from inside this callback, so
                         // the script's next expectation answers it before this click returns.
                         // Afterwards the score form must still be open for View Answers to close
                         // it.
                         QTest::mouseClick(ScoreForm->BitBtn2, Qt::LeftButton);
                         QVERIFY(ScoreForm->isVisible()); // the preview leaves it open
                         QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton);
                     })
        .expectModal("QPrintPreviewDialog", [](QDialog* d) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
            QVERIFY(preview);
            // 6.35 mm is a quarter inch on each side of an A4 page.
            QCOMPARE(preview->printer()->docName(), QStringLiteral("Score Report"));
            QCOMPARE(preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
            QCOMPARE(preview->printer()->pageLayout().margins(QPageLayout::Millimeter),
                     QMarginsF(6.35, 6.35, 6.35, 6.35));
            // Print is reached without a mouse: Tab reaches the tool buttons, Ctrl+P prints.
            const auto buttons = preview->findChildren<QToolButton*>();
            QVERIFY(!buttons.isEmpty());
            for (const QToolButton* b : buttons)
                QVERIFY(b->focusPolicy() & Qt::TabFocus);
            // Some action named "Print" must carry the platform's standard Print shortcut.
            bool printKey = false;
            for (const QAction* a : preview->findChildren<QAction*>())
                printKey = printKey || (a->text() == QStringLiteral("Print") &&
                                        a->shortcut() == QKeySequence(QKeySequence::Print));
            QVERIFY(printKey);
            // Rejecting closes the preview without printing, which hands control back to the score
            // form's callback.
            d->reject();
        });
    TestForm->GradeButtonClick();
    QVERIFY2(script.done(), qPrintable(script.report()));
}

void ScoreFormTest::exitExamAsksFirst() {
    startExam(2, 1);
    const QString exitQuestion = QStringLiteral("Are you sure you wish to end this exam?");
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm",
                     [](QDialog*) {
                         // The first Exit Exam click is answered No by the first exit question, so
                         // the form stays open and the exam stays in testing mode. The second
                         // click is answered Yes.
                         QTest::mouseClick(ScoreForm->BitBtn3, Qt::LeftButton);
                         QVERIFY(ScoreForm->isVisible()); // No changes nothing
                         QCOMPARE(TestForm->ExamMode, std::int32_t(palvexa::TestingMode));
                         QTest::mouseClick(ScoreForm->BitBtn3, Qt::LeftButton);
                     })
        .expectQuestion(app::MsgKind::Confirm, exitQuestion, QMessageBox::No)
        .expectQuestion(app::MsgKind::Confirm, exitQuestion, QMessageBox::Yes);
    TestForm->GradeButtonClick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    // After Yes the score form is gone and the exam is idle.
    QVERIFY(!ScoreForm->isVisible());
    QCOMPARE(TestForm->ExamMode, std::int32_t(palvexa::IdleMode));
}

// QTEST_MAIN builds a full GUI application, which the dialogs and windows need.
QTEST_MAIN(ScoreFormTest)
#include "score_form_test.moc"
