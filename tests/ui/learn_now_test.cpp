// Learn Now shows the key of the item on screen and records nothing.

#include "data/fields.h"
#include "exam/answer_sheet.h"
#include "support/exam_fixture.h"
#include "ui/exam/note_form.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/db_controls.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::ExamFixture;

// Holds one ExamFixture per test, set up in init and torn down in cleanup, so no test sees
// another's records or answer sheet.
class LearnNowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failed setup reports the fixture's own error text; the exam window is shown before any
    // test clicks in it.
    void init() {
        QVERIFY2(fx_.setUp(ExamFixture::examYaml(QStringLiteral("A"), 5)), qPrintable(fx_.error()));
        QVERIFY(ExamFixture::showExamWindow());
    }
    void cleanup() { fx_.tearDown(); }

    void showsKeyAndRecordsNothing() {
        QVERIFY(ExamFixture::startExam(testsupport::ExamKind::A));
        // Taken before Learn Now, so the comparison after the click can show the answer sheet was
        // left as it was.
        const palvexa::AnswerSheet before = palvexa::answerSheet();
        TestForm->LearnButtonClick();
        QVERIFY(TestForm->ExpText->isVisibleTo(TestForm));
        // Every question of the fixture has choice a correct, the others not.
        QCOMPARE(TestForm->ALabel1->palette().color(QPalette::Window), QColor(0, 255, 255));
        // ALabel6 is among the choices checked, so a key colour on any of these slots fails the
        // test.
        for (QLabel* l : {TestForm->ALabel2, TestForm->ALabel3, TestForm->ALabel6})
            QCOMPARE(l->palette().color(QPalette::Window), QColor(255, 255, 255));
        // Without autoFillBackground the palette's Window colour is not painted, so the colour
        // checks alone would not prove the key is visible.
        QVERIFY(TestForm->ALabel1->autoFillBackground());
        const palvexa::AnswerSheet after = palvexa::answerSheet();
        // Equal sizes come first, so every index in the loop is valid in both sheets.
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            QVERIFY(after[i].choice == before[i].choice);
            QCOMPARE(after[i].correct, before[i].correct);
        }
    }

    // The note window over a shown key: whatever closes it, the key and the candidate's answer
    // stay on screen (closing cancels the pending note, a change of the record that must not
    // redraw the item), and the next move still takes the key away.
    void keyOutlastsTheNoteWindow_data() {
        // Each row leaves the note window a different way after text has been typed into the memo.
        QTest::addColumn<QString>("how");
        QTest::addRow("typed, Exit") << "exit";
        QTest::addRow("typed, close box") << "close";
        QTest::addRow("typed, Cancel, Exit") << "cancel";
        QTest::addRow("typed, Save Note, Exit") << "save";
    }
    void keyOutlastsTheNoteWindow() {
        QFETCH(QString, how);
        QVERIFY(ExamFixture::startExam(testsupport::ExamKind::A));
        TTestForm& f = *TestForm;
        // The candidate picks b, which is not the key, so the checks below can tell the
        // candidate's answer from the key.
        ExamFixture::answer(QStringLiteral("b"));
        QTest::mouseClick(f.LearnButton, Qt::LeftButton);
        // Kept to show that the note window neither moves to another record nor leaves one being
        // edited.
        const int item = f.dtCurrentSet.recNo();

        testsupport::ScriptedDialogs script;
        // The lambda runs while the note window is modal: Cancel and Save Note are pressed first
        // where the row asks, then every row but "close" leaves through Button3.
        script.expectModal(QStringLiteral("TNoteForm"), [&](QDialog*) {
            NoteForm->DBMemo1->setFocus();
            QTest::keyClicks(NoteForm->DBMemo1, QStringLiteral("look again"));
            if (how == "cancel")
                QTest::mouseClick(NoteForm->Button2, Qt::LeftButton);
            if (how == "save")
                QTest::mouseClick(NoteForm->Button1, Qt::LeftButton);
            if (how == "close")
                NoteForm->close();
            else
                QTest::mouseClick(NoteForm->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(f.NoteButton, Qt::LeftButton);
        QVERIFY2(script.done(), qPrintable(script.report()));

        QCOMPARE(f.dtCurrentSet.recNo(), item);
        QCOMPARE(f.dtCurrentSet.state(), store::State::Browse);
        // The memo keeps the typed text only in the save row; every other way out drops it.
        QCOMPARE(f.dtCurrentSet.asText(data::U_MEMO),
                 how == "save" ? QStringLiteral("look again") : QString());
        QVERIFY(f.ExpText->isVisibleTo(&f));
        QCOMPARE(f.ALabel1->palette().color(QPalette::Window), QColor(0, 255, 255));
        QVERIFY(f.RadioButton2->isChecked());
        // recNo counts from 1 and the answer sheet from 0, and choice[1] is b, the radio button
        // checked above.
        QVERIFY(palvexa::answerSheet()[std::size_t(item - 1)].choice[1]);

        // A move to the next item is what takes the key and the explanation away.
        ExamFixture::next();
        QVERIFY(!f.ExpText->isVisibleTo(&f));
        QCOMPARE(f.ALabel1->palette().color(QPalette::Window), QColor(255, 255, 255));
    }

private:
    ExamFixture fx_;
};

QTEST_MAIN(LearnNowTest)
#include "learn_now_test.moc"
