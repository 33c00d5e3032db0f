// The commands of a graded exam through the real windows. Retaking the missed items: from the
// score window and from the Exams menu while reviewing, for a practice, a random and a user exam;
// the name dialog's presets; notes on the way to the bank; the command disabled with nothing
// missed; a failed rebuild that leaves the graded exam as it was. The printed review: from the
// score window and the File menu, every item or the incorrect ones, read back from the PDF.

#include "data/fields.h"
#include "exam/answer_sheet.h"
#include "exam/exam_journal.h"
#include "exam/name_form.h"
#include "exam/progress_form.h"
#include "exam/retake.h"
#include "grading/review_report.h"
#include "grading/score_form.h"
#include "platform/error.h"
#include "report/pdf_text.h"
#include "support/exam_fixture.h"
#include "ui/exam/note_form.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/db_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using testsupport::ExamFixture;
using testsupport::ExamKind;
using testsupport::ScriptedDialogs;

Q_DECLARE_METATYPE(testsupport::ExamKind)

namespace {

const QString GradeQuestion =
    QStringLiteral("This will end your practice exam.\rAre you sure to end this exam?");

// Practice exam A has questions 1..4, exam B question 5; choice a is always the right one.
// Question 2 carries a note.
QByteArray bank() {
    QByteArray two = ExamFixture::questionYaml(2, QStringLiteral("A"), 3);
    two.chop(1);
    return ExamFixture::questionYaml(1, QStringLiteral("A"), 2) + two + "  note: read twice\n\n" +
           ExamFixture::examYaml(QStringLiteral("A"), 2, 3) +
           ExamFixture::examYaml(QStringLiteral("B"), 1, 5);
}

QList<QVariantMap> userRecords(int count) {
    QList<QVariantMap> records;
    for (int i = 1; i <= count; ++i)
        records << QVariantMap{{data::Q_SECT, 1 + i % 7},
                               {data::Q_TYPE, false},
                               {data::Q_TEXT, QStringLiteral("Mine %1").arg(i)},
                               {data::Q1, QStringLiteral("yes")},
                               {data::Q2, QStringLiteral("no")},
                               {data::A1, true}};
    return records;
}

QList<int> itemIds() {
    store::Table& t = TestForm->dtCurrentSet;
    QList<int> ids;
    for (t.first(); !t.eof(); t.next())
        ids << t.asInteger(data::Q_OR_NUMBER);
    t.first();
    return ids;
}

// Answers question id with a (right) for the ids in `right`, b (wrong) for those in `wrong`.
void answerQuestions(const QList<int>& right, const QList<int>& wrong) {
    for (int id : right) {
        QVERIFY(ExamFixture::goToQuestion(id));
        ExamFixture::answer(QStringLiteral("a"));
    }
    for (int id : wrong) {
        QVERIFY(ExamFixture::goToQuestion(id));
        ExamFixture::answer(QStringLiteral("b"));
    }
}

// Checks the name dialog's presets and confirms it.
ScriptedDialogs::DialogDriver retakeDialog(const QString& name, int minutes) {
    return [name, minutes](QDialog*) {
        QCOMPARE(NameForm->windowTitle(), QStringLiteral("Retake Missed Items"));
        QCOMPARE(NameForm->NameEdit->text(), name);
        QCOMPARE(NameForm->SpinEdit1->value(), minutes);
        QVERIFY(!NameForm->SpinEdit2->isEnabled());
        QTest::mouseClick(NameForm->BitBtn1, Qt::LeftButton);
    };
}

// A progress window whose build fails part-way, as a full disk would make it.
class FailingProgress : public TProgressForm {
public:
    void position(int k) override {
        TProgressForm::position(k);
        if (k == 1)
            throw palvexa::Error(QStringLiteral("The disk is full"));
    }
};

} // namespace

class RetakeTest : public QObject {
    Q_OBJECT
    ExamFixture fx_;

private Q_SLOTS:
    void init() {
        QVERIFY2(fx_.setUp(bank()), qPrintable(fx_.error()));
        QVERIFY(ExamFixture::showExamWindow());
        TestForm->Options.DefaultTime = 90;
    }
    void cleanup() { fx_.tearDown(); }

    void retakesMissedItems_data();
    void retakesMissedItems();
    void bankNotesReachTheBank();
    void failedRebuildKeepsGradedExam();
    void printsTheReview();
};

void RetakeTest::retakesMissedItems_data() {
    QTest::addColumn<ExamKind>("kind");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QList<int>>("right");
    QTest::addColumn<QList<int>>("wrong");
    QTest::addColumn<QList<int>>("missed"); // Q_OR_NUMBERs of the retake
    QTest::addColumn<int>("minutes");
    // 3 of 4 missed: 90 * 3 / 4 = 67.5, rounded up.
    QTest::addRow("practice exam, score window")
        << ExamKind::A << false << QList<int>{1} << QList<int>{2} << QList<int>{2, 3, 4} << 68;
    // 4 questions of the five; 1 missed of 4: 22.5 rounded up.
    QTest::addRow("random exam, Exams menu")
        << ExamKind::Random << true << QList<int>{1, 2, 3, 4, 5} << QList<int>{} << QList<int>{}
        << 23;
    // User questions 1..3; 2 missed of 3: 60.
    QTest::addRow("user exam, score window")
        << ExamKind::User << false << QList<int>{2} << QList<int>{3} << QList<int>{1, 3} << 60;
}

void RetakeTest::retakesMissedItems() {
    QFETCH(ExamKind, kind);
    QFETCH(bool, fromMenu);
    QFETCH(QList<int>, right);
    QFETCH(QList<int>, wrong);
    QFETCH(QList<int>, missed);
    QFETCH(int, minutes);
    TTestForm& f = *TestForm;
    if (kind == ExamKind::User)
        fx_.writeUserSet(userRecords(3));
    testsupport::NameEntry entry{.name = QStringLiteral("Ann Lee"), .minutes = 40};
    if (kind == ExamKind::Random)
        entry.count = 4;
    QVERIFY(ExamFixture::startExam(kind, entry));
    if (kind == ExamKind::Random) {
        // Every drawn question right but the last item, answered wrongly.
        const QList<int> drawn = itemIds();
        right = drawn.mid(0, 3);
        wrong = {drawn[3]};
        missed = wrong;
    }
    answerQuestions(right, wrong);
    const bool userItems = kind == ExamKind::User;
    QCOMPARE(f.NoteButton->isHidden(), userItems);
    // Whatever the name dialog showed last, the retake proposes the candidate's name.
    NameForm->NameEdit->setText(QStringLiteral("Left over"));

    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok);
    if (fromMenu) {
        script.expectModal("TScoreForm", [&](QDialog*) {
            QVERIFY(ScoreForm->BitBtn4->isEnabled());
            QVERIFY(!ScoreForm->RetakeNote->isVisible());
            QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton); // View Answers
        });
        f.GradeButtonClick();
        QVERIFY2(script.done(), qPrintable(script.report()));
        // In review the Exams menu offers the retake alone.
        QVERIFY(f.N21->menuAction()->isEnabled());
        QVERIFY(f.RetakeAct->isVisible() && f.RetakeAct->isEnabled());
        QVERIFY(!f.Action1->isEnabled() && !f.UserAct->isEnabled());
        QVERIFY(f.PrintReview1->isEnabled());
        ScriptedDialogs retake;
        retake.expectModal("TNameForm", retakeDialog(QStringLiteral("Ann Lee"), minutes));
        f.RetakeAct->trigger();
        QVERIFY2(retake.done(), qPrintable(retake.report()));
    } else {
        script
            .expectModal("TScoreForm",
                         [&](QDialog*) {
                             QVERIFY(ScoreForm->BitBtn4->isEnabled());
                             QTest::mouseClick(ScoreForm->BitBtn4, Qt::LeftButton);
                         })
            .expectModal("TNameForm", retakeDialog(QStringLiteral("Ann Lee"), minutes));
        f.GradeButtonClick();
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    // A new exam of the missed items, in testing mode on item 1.
    QVERIFY(!ScoreForm->isVisible());
    QCOMPARE(f.ExamMode, int(palvexa::TestingMode));
    QCOMPARE(f.ExamTitle, QStringLiteral("Missed Items"));
    QCOMPARE(f.Label3->text(),
             userItems ? QStringLiteral("Palvexa, Missed Items") : QStringLiteral("Missed Items"));
    QCOMPARE(f.ItemCount, missed.size());
    QCOMPARE(f.Label1->text(), QStringLiteral("Item 1 of %1").arg(missed.size()));
    QList<int> ids = itemIds();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, missed);
    QCOMPARE(palvexa::answerSheet().size(), std::size_t(missed.size()));
    QVERIFY(std::none_of(palvexa::answerSheet().begin(), palvexa::answerSheet().end(),
                         [](const palvexa::AnswerEntry& e) { return e.correct || e.mark; }));
    QCOMPARE(f.NoteButton->isHidden(), userItems);
    QVERIFY(!f.N21->menuAction()->isEnabled());
    QVERIFY(!f.RetakeAct->isVisible());
    QVERIFY(!f.PrintReview1->isEnabled());
    QVERIFY(f.ScrollBox1->isVisible());
    QCOMPARE(f.TimeLimit, palvexa::minutesToDays(minutes));
    // Kept from its start like any exam: after a crash now, the retake resumes, with a clean
    // sheet, and not the graded exam's answers beside its items.
    {
        const auto kept = palvexa::loadSavedExam(f.dtCurrentSet);
        QVERIFY(kept);
        QCOMPARE(kept->state.examTitle, QStringLiteral("Missed Items"));
        QVERIFY(!kept->graded);
        QCOMPARE(kept->sheet.size(), std::size_t(missed.size()));
        QVERIFY(std::none_of(kept->sheet.begin(), kept->sheet.end(), [](const auto& e) {
            return e.mark ||
                   std::any_of(e.choice.begin(), e.choice.end(), [](bool c) { return c; });
        }));
    }

    // Graded like any exam over its own items: all right now, so nothing is left to retake.
    for (int i = 0; i < missed.size(); ++i) {
        ExamFixture::answer(QStringLiteral("a"));
        ExamFixture::next();
    }
    ScriptedDialogs regrade;
    regrade.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm", [](QDialog*) {
            QCOMPARE(ScoreForm->TotalLabel->text(),
                     QStringLiteral("Passing Score: 850   Your Score: 1000   Grade: Pass"));
            QVERIFY(!ScoreForm->BitBtn4->isEnabled());
            QCOMPARE(ScoreForm->BitBtn4->toolTip(), palvexa::NothingMissed);
            // The reason shows in the window, not only when pointing at the button.
            QVERIFY(ScoreForm->RetakeNote->isVisible());
            QCOMPARE(ScoreForm->RetakeNote->text(), palvexa::NothingMissed);
            QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton);
        });
    f.GradeButtonClick();
    QVERIFY2(regrade.done(), qPrintable(regrade.report()));
    QVERIFY(f.RetakeAct->isVisible());
    QVERIFY(!f.RetakeAct->isEnabled());
    QCOMPARE(f.RetakeAct->toolTip(), palvexa::NothingMissed);

    // Ending the exam puts the Exams menu back as it was.
    f.CloseCurrentExam();
    QVERIFY(!f.RetakeAct->isVisible());
    QVERIFY(f.Action1->isEnabled() && f.UserAct->isEnabled());
    QVERIFY(!f.PrintReview1->isEnabled());
}

void RetakeTest::bankNotesReachTheBank() {
    TTestForm& f = *TestForm;
    QVERIFY(ExamFixture::startExam(ExamKind::A));
    answerQuestions({1, 2}, {3});
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm",
                     [](QDialog*) { QTest::mouseClick(ScoreForm->BitBtn4, Qt::LeftButton); })
        .expectModal("TNameForm",
                     [](QDialog*) { QTest::mouseClick(NameForm->BitBtn1, Qt::LeftButton); });
    f.GradeButtonClick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    QCOMPARE(f.ItemCount, 2);
    QVERIFY(!f.NoteButton->isHidden());

    // A note written in the retake goes into the bank, under the question's own id.
    QVERIFY(ExamFixture::goToQuestion(3));
    ScriptedDialogs note;
    note.expectModal("TNoteForm", [](QDialog*) {
        NoteForm->DBMemo1->setFocus();
        QTest::keyClicks(NoteForm->DBMemo1, QStringLiteral("drill this"));
        QTest::mouseClick(NoteForm->Button1, Qt::LeftButton); // Save Note
        QTest::mouseClick(NoteForm->Button3, Qt::LeftButton); // Exit
    });
    QTest::mouseClick(f.NoteButton, Qt::LeftButton);
    QVERIFY2(note.done(), qPrintable(note.report()));

    store::Table bank(f.Tables.session);
    bank.setFileName(data::QuestionBankFile);
    bank.setIndexField(data::Q_ID);
    bank.open();
    bank.setRecNo(3);
    QCOMPARE(bank.asText(data::U_MEMO), QStringLiteral("drill this"));
    bank.setRecNo(4);
    QVERIFY(bank.asText(data::U_MEMO).isEmpty());
}

void RetakeTest::failedRebuildKeepsGradedExam() {
    TTestForm& f = *TestForm;
    QVERIFY(ExamFixture::startExam(ExamKind::A, {.name = QStringLiteral("Bo")}));
    answerQuestions({1}, {2});
    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm",
                     [](QDialog*) { QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton); });
    f.GradeButtonClick();
    QVERIFY2(script.done(), qPrintable(script.report()));
    f.dtCurrentSet.setRecNo(2);
    const QList<int> ids = itemIds();
    f.dtCurrentSet.setRecNo(2);
    const palvexa::AnswerSheet sheet = palvexa::answerSheet();
    const QString item = f.Label1->text();

    FailingProgress failing;
    TProgressForm* const progress = ProgressForm;
    ProgressForm = &failing;
    ScriptedDialogs retake;
    retake
        .expectModal("TNameForm",
                     [](QDialog*) {
                         NameForm->NameEdit->setText(QStringLiteral("Someone Else"));
                         QTest::mouseClick(NameForm->BitBtn1, Qt::LeftButton);
                     })
        .expectError(QStringLiteral("The disk is full."));
    f.RetakeAct->trigger();
    ProgressForm = progress;
    QVERIFY2(retake.done(), qPrintable(retake.report()));

    // The graded exam as it was: mode, state, sheet, items, the item on screen.
    QCOMPARE(f.ExamMode, int(palvexa::ReviewMode));
    QCOMPARE(f.ExamTitle, QStringLiteral("Practice Exam A"));
    QCOMPARE(f.CandidateName, QStringLiteral("Bo"));
    QCOMPARE(f.ItemCount, 4);
    QCOMPARE(f.dtCurrentSet.recNo(), 2);
    QCOMPARE(f.Label1->text(), item);
    QCOMPARE(f.Label3->text(), QStringLiteral("Practice Exam A"));
    QVERIFY(f.RetakeAct->isVisible() && f.RetakeAct->isEnabled());
    QCOMPARE(palvexa::answerSheet().size(), sheet.size());
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        QCOMPARE(palvexa::answerSheet()[i].choice, sheet[i].choice);
        QCOMPARE(palvexa::answerSheet()[i].correct, sheet[i].correct);
    }
    QCOMPARE(itemIds(), ids);
    QVERIFY(!f.dtCurrentSet.inTransaction());
}

// The review report's preview: prints its pages to `pdf`, every item or the incorrect ones, and
// closes. `closed`, when given, tells that printing came back to the preview, a failure included.
ScriptedDialogs::DialogDriver printReview(const QString& pdf, bool incorrectOnly,
                                          bool* closed = nullptr) {
    return [pdf, incorrectOnly, closed](QDialog* d) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
        QVERIFY(preview);
        auto* only = preview->findChild<QCheckBox*>(QStringLiteral("IncorrectOnly"));
        QVERIFY(only && only->isVisible() && !only->isChecked());
        if (incorrectOnly)
            QTest::mouseClick(only, Qt::LeftButton);
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->reject();
        if (closed)
            *closed = true;
    };
}

// Each item with its own question, Item ID and verdict, in item order; the note where there is
// one; numbered pages; nothing else printed as an item.
void RetakeTest::printsTheReview() {
    TTestForm& f = *TestForm;
    QVERIFY(ExamFixture::startExam(ExamKind::A, {.name = QStringLiteral("Ann Lee")}));
    answerQuestions({1}, {2}); // 3 and 4 left unanswered
    const QList<int> ids = itemIds();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString incorrect = dir.filePath(QStringLiteral("incorrect.pdf"));
    const QString all = dir.filePath(QStringLiteral("all.pdf"));
    testsupport::keepForLooking(dir, all);

    ScriptedDialogs script;
    script.expectQuestion(app::MsgKind::Confirm, GradeQuestion, QMessageBox::Ok)
        .expectModal("TScoreForm",
                     [&](QDialog*) {
                         QTest::mouseClick(ScoreForm->BitBtn5, Qt::LeftButton); // Print Review
                         QVERIFY(ScoreForm->isVisible());
                         QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton); // View Answers
                     })
        .expectModal("QPrintPreviewDialog", printReview(incorrect, true));
    f.GradeButtonClick();
    QVERIFY2(script.done(), qPrintable(script.report()));

    // From the File menu while reviewing, on item 3: every item, and item 3 stays on screen.
    f.dtCurrentSet.setRecNo(3);
    const QString onScreen = f.Label2->text();
    ScriptedDialogs menu;
    menu.expectModal("QPrintPreviewDialog", printReview(all, false));
    f.PrintReview1->trigger();
    QVERIFY2(menu.done(), qPrintable(menu.report()));
    QCOMPARE(f.dtCurrentSet.recNo(), 3);
    QCOMPARE(f.Label2->text(), onScreen);

    // A file that cannot be written is named in the error box, over the preview, which stays.
    const QString nowhere = QStringLiteral("/nonexistent-folder/review.pdf");
    bool backInPreview = false;
    ScriptedDialogs failing;
    failing.expectModal("QPrintPreviewDialog", printReview(nowhere, false, &backInPreview))
        .expectError(QStringLiteral("Cannot print to %1.").arg(nowhere));
    f.PrintReview1->trigger();
    QVERIFY2(failing.done(), qPrintable(failing.report()));
    QVERIFY(backInPreview);
    QCOMPARE(f.ExamMode, int(palvexa::ReviewMode));

    for (const bool onlyIncorrect : {true, false}) {
        const QStringList pages = testsupport::pdfLayoutText(onlyIncorrect ? incorrect : all)
                                      .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QStringList texts;
        for (const QString& p : pages)
            if (!p.simplified().isEmpty())
                texts << p.simplified();
        const QString text = texts.join(QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("Ann Lee, Palvexa, Practice Exam A")),
                 qPrintable(text));
        QVERIFY(texts.last().endsWith(pageNumberText(int(texts.size()), int(texts.size()))));
        QCOMPARE(text.count(QStringLiteral(" Item ID: ")), onlyIncorrect ? 3 : 4);
        QCOMPARE(text.count(QStringLiteral("Note: read twice")), 1);
        for (int n = 1; n <= 4; ++n) {
            const int id = ids[n - 1];
            const bool shown = !(onlyIncorrect && id == 1);
            const QString head =
                QStringLiteral("Item %1 Item ID: %2 %3 Question %2")
                    .arg(n)
                    .arg(id)
                    .arg(id == 1 ? QStringLiteral("Correct") : QStringLiteral("Incorrect"));
            const qsizetype at = text.indexOf(head);
            QVERIFY2((at >= 0) == shown, qPrintable(head));
            if (!shown)
                continue;
            // The item's own marks: question 1 answered a, 2 answered b, the others not.
            const QString item =
                text.mid(at, text.indexOf(QStringLiteral(" Item ID: "), at + head.size()) - at);
            const QString chosen = id == 1   ? QStringLiteral("A")
                                   : id == 2 ? QStringLiteral("B")
                                             : QStringLiteral("none");
            QVERIFY2(item.contains(QStringLiteral("Your answer: %1 Correct answer: A").arg(chosen)),
                     qPrintable(item));
            QVERIFY2(item.contains(QStringLiteral("%1 \u2713 a. Right %2")
                                       .arg(QChar(id == 1 ? u'\u2612' : u'\u2610'))
                                       .arg(id)),
                     qPrintable(item));
            QVERIFY2(item.contains(QStringLiteral("%1 b. Wrong %2")
                                       .arg(QChar(id == 2 ? u'\u2612' : u'\u2610'))
                                       .arg(id)),
                     qPrintable(item));
        }
    }
}

QTEST_MAIN(RetakeTest)
#include "retake_test.moc"
