// What a screen reader reads: each window's accessibility tree (roles, names, states,
// descriptions), the events sent when the item changes, and the keys that move between items.

#include "app/about_form.h"
#include "app/banner.h"
#include "app/main_form.h"
#include "authoring/sampler_form.h"
#include "exam/name_form.h"
#include "exam/progress_form.h"
#include "grading/review_form.h"
#include "grading/score_form.h"
#include "platform/clock.h"
#include "report/preview_keys.h"
#include "settings/options_form.h"
#include "ui/exam/note_form.h"
#include "ui/exam/pict1_form.h"
#include "ui/exam/question_controls.h"
#include "view_exam.h"
#include "widgets/db_controls.h"
#include "widgets/shape_button.h"
#include "widgets/time_counter.h"

#include <QAccessible>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using testsupport::item;

namespace {

// Every helper below goes through this. The interfaces belong to Qt's accessibility cache and are
// not deleted here.
QAccessibleInterface* face(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

QString nameOf(QObject* o) {
    return face(o)->text(QAccessible::Name);
}
QString descriptionOf(QObject* o) {
    return face(o)->text(QAccessible::Description);
}

// Every interface under root that a screen reader shows, depth first, in the tree's order.
void walk(QAccessibleInterface* root, QList<QAccessibleInterface*>& out) {
    // An invisible interface prunes its whole subtree, so controls on hidden panels never appear
    // in the walk. A null child simply ends that branch.
    if (!root || root->state().invisible)
        return;
    out << root;
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), out);
}

// The window's own interface comes first, so every index returned by treeIndex counts from it.
QList<QAccessibleInterface*> tree(QWidget* window) {
    QList<QAccessibleInterface*> all;
    walk(face(window), all);
    return all;
}

// The controls a candidate works: each has a role and a name to be found by.
QStringList unnamedControls(QWidget* window) {
    // Built once and shared by every call. Only these roles count as something a candidate works,
    // and all others are passed over.
    static const QList<QAccessible::Role> interactive = {
        QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::List,       QAccessible::ListItem,     QAccessible::Chart,
        QAccessible::Graphic,    QAccessible::Client};
    QStringList unnamed;
    for (QAccessibleInterface* i : tree(window)) {
        // Skips the window itself and every role outside the interactive list.
        if (i == face(window) || !interactive.contains(i->role()))
            continue;
        // Containers without a focus of their own are only grouping.
        if (i->role() == QAccessible::Client && !i->state().focusable && i->object() &&
            qobject_cast<QWidget*>(i->object()) &&
            !i->object()->objectName().startsWith(QStringLiteral("Image")))
            continue;
        // Reached only for interactive roles. A Client that is not focusable was skipped above
        // unless its object name starts with Image, so painted pictures still need a name. A name
        // of only whitespace counts as none, and the line reports the object name (or ? when there
        // is no object) and the role's numeric value.
        if (i->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (role %2)")
                           .arg(i->object() ? i->object()->objectName() : QStringLiteral("?"))
                           .arg(int(i->role()));
    }
    return unnamed;
}

// Gives the position in the depth-first reading order a screen reader follows, or -1 when the
// object is hidden or absent.
int treeIndex(QWidget* window, QObject* o) {
    const QList<QAccessibleInterface*> all = tree(window);
    for (int i = 0; i < all.size(); ++i)
        if (all[i]->object() == o)
            return i;
    return -1;
}

// The description the exam window is expected to put on each control of a keyed choice.
const QString CorrectAnswer = QStringLiteral("correct answer");

// What the exam window announced while the listener was installed.
QList<QObject*> announced;
// A plain function so that it fits setItemAnnouncer. The list is cleared in cleanup.
void listen(QObject* changed) {
    announced.append(changed);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
    testsupport::ExamFixture fx;
    // Set in init from TestForm once the fixture is up.
    TTestForm* f = nullptr;

    // Keyboard events and focus checks need the window to be active, not just shown.
    void activate(QWidget* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // Item one is single response with answer b, and its third choice contains an ampersand. Item
    // two is multiple response with answer ab and an empty third choice, which leaves a gap at c.
    void startTwoItems() {
        testsupport::startExamWith(
            {item(QStringLiteral("Which tool?"),
                  {QStringLiteral("Manual"), QStringLiteral("Disk Administrator"),
                   QStringLiteral("R&D tools")},
                  QStringLiteral("b")),
             item(
                 QStringLiteral("Which two?"),
                 {QStringLiteral("FAT"), QStringLiteral("NTFS"), QString(), QStringLiteral("HPFS")},
                 QStringLiteral("ab"), true)});
    }

private Q_SLOTS:
    // As with a screen reader running: events are sent only then.
    void init() {
        // A failed setup stops the test and shows the fixture's own error.
        QVERIFY2(fx.setUp(), qPrintable(fx.error()));
        f = TestForm;
    }
    void cleanup() {
        // The announcer is dropped before the list is cleared, so nothing appends to it between
        // tests.
        examview::setItemAnnouncer(nullptr);
        announced.clear();
        fx.tearDown();
    }

    void choicesAreNamedByTheirText() {
        startTwoItems();
        // Single response: radio buttons with letter and text, checkable, then checked.
        const QAccessibleInterface* b = face(f->RadioButton2);
        QCOMPARE(b->role(), QAccessible::RadioButton);
        QCOMPARE(b->text(QAccessible::Name), QStringLiteral("b. Disk Administrator"));
        // The ampersand is read literally and is not taken as a mnemonic marker.
        QCOMPARE(nameOf(f->RadioButton3), QStringLiteral("c. R&D tools"));
        QVERIFY(b->state().checkable && !b->state().checked);
        // Clicking the letter label selects its radio button, as a mouse user would.
        QTest::mouseClick(f->ALabel2, Qt::LeftButton);
        QVERIFY(face(f->RadioButton2)->state().checked);
        // Item one has only three choices, so the fourth control is hidden and reads as invisible.
        QVERIFY(face(f->RadioButton4)->state().invisible); // no choice d

        // Multiple response: check boxes, named the same way.
        f->NextButtonClick();
        const QAccessibleInterface* d = face(f->CheckBox4);
        QCOMPARE(d->role(), QAccessible::CheckBox);
        QCOMPARE(d->text(QAccessible::Name), QStringLiteral("d. HPFS"));
        // The empty third choice hides c while d stays shown.
        QVERIFY(face(f->CheckBox3)->state().invisible); // the gap at c
        f->CheckBox1->click();
        QVERIFY(face(f->CheckBox1)->state().checked);
        QCOMPARE(nameOf(f->CheckBox1), QStringLiteral("a. FAT"));

        // Checked on the multiple-response item, the last one shown.
        QStringList unnamed = unnamedControls(f);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void answerKeyIsDescribedOnlyWhileShown() {
        startTwoItems();
        // For each of the six letters the lambda appends the letter when its radio, check box and
        // label all carry the key description, and ? when only some do. For example, "b" means
        // choice 2 is fully described and no other choice is partly described.
        const auto described = [this] {
            QString letters;
            for (int n = 1; n <= 6; ++n) {
                const bool radio = descriptionOf(examview::choiceRadio(*f, n)) == CorrectAnswer;
                const bool check = descriptionOf(examview::choiceCheck(*f, n)) == CorrectAnswer;
                const bool label = descriptionOf(examview::choiceLabel(*f, n)) == CorrectAnswer;
                if (radio && check && label)
                    letters += QChar(u'a' + n - 1);
                else if (radio || check || label)
                    letters += u'?';
            }
            return letters;
        };
        // No key is described before Learn Now is pressed.
        QCOMPARE(described(), QString());
        f->LearnButtonClick();
        QCOMPARE(described(), QStringLiteral("b"));
        // Moving to item two must clear item one's key and leave none on item two.
        f->NextButtonClick(); // the next move takes the key away
        QCOMPARE(described(), QString());
        // Only b is checked on item two while its key is ab, which is why the explanation below
        // reads Incorrect.
        f->CheckBox2->click();

        // Review: the key on every item, the candidate's answer still checked, and the
        // verdict reached with the explanation after the choices.
        f->ExamMode = palvexa::ReviewMode;
        f->ReviewControls();
        f->dtCurrentSet.first();
        QCOMPARE(described(), QStringLiteral("b"));
        f->NextButtonClick();
        QCOMPARE(described(), QStringLiteral("ab"));
        QVERIFY(face(f->CheckBox2)->state().checked);
        QVERIFY(!face(f->CheckBox1)->state().checked);
        QCOMPARE(nameOf(f->ExpText), QStringLiteral("Incorrect. Because."));
        // A larger index than the last choice and its label means the verdict is read after all
        // the choices.
        const int explanation = treeIndex(f, f->ExpText);
        QVERIFY(explanation > treeIndex(f, f->CheckBox4));
        QVERIFY(explanation > treeIndex(f, f->ALabel4));
    }

    void itemChangeIsAnnouncedAndFocusStays() {
        // The same question twice: the announcement does not rely on the text changing.
        const QString same = QStringLiteral("Which one?");
        // Three items with identical text: single, multiple, then single with one choice.
        testsupport::startExamWith(
            {item(same, {QStringLiteral("One"), QStringLiteral("Two")}, QStringLiteral("a")),
             item(same, {QStringLiteral("One"), QStringLiteral("Two")}, QStringLiteral("a"), true),
             item(same, {QStringLiteral("One")}, QStringLiteral("a"))});
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        // Installed after the exam starts, so the announcement for the first item is not recorded.
        examview::setItemAnnouncer(listen);
        f->NextButton->setFocus();
        QTest::keyClick(f->NextButton, Qt::Key_Space);
        QCOMPARE(f->dtCurrentSet.recNo(), 2);
        // Exactly two objects are announced per move: the item label, then the question text.
        QCOMPARE(announced, (QList<QObject*>{f->Label1, f->QText}));
        QCOMPARE(f->focusWidget(), f->NextButton);

        // From a choice, the focus stays with the choices while the items change under it.
        f->dtCurrentSet.first();
        f->RadioButton2->setFocus();
        QTest::keyClick(f->RadioButton2, Qt::Key_PageDown);
        QCOMPARE(f->dtCurrentSet.recNo(), 2);
        // The focus moves to the same letter on the other kind of control, here radio b to check
        // box b.
        QCOMPARE(f->focusWidget(), f->CheckBox2); // the same letter, the other kind
        QTest::keyClick(f->CheckBox2, Qt::Key_PageDown);
        QCOMPARE(f->dtCurrentSet.recNo(), 3);
        // Item three has only choice a, so the focus falls back to the first radio.
        QCOMPARE(f->focusWidget(), f->RadioButton1); // no b on item 3
    }

    void remainingTimeIsNotAnnouncedEverySecond() {
        // A manual clock makes each tick advance exactly one second, with no real waiting.
        platform::ManualClock clock;
        platform::setClock(&clock);
        f->Options.TimerOn = true;
        startTwoItems();
        // TimeLimit is in days, so 10/1440 is ten minutes.
        f->TimeLimit = 10.0 / 1440; // ten minutes
        f->StartExamTimer();
        // The label's own text changes say nothing while it has a name; the name changes by
        // the minute.
        QStringList names;
        // 120 one-second ticks take the remaining time from 10:00 to 8:00, and the name crosses
        // two minute steps, hence three distinct names.
        for (int s = 1; s <= 120; ++s) {
            clock.advanceSeconds(1);
            Q_EMIT f->Timer1->tick();
            // Only changes are kept, so a name repeated every second would still give three
            // entries, while one changing every second would give far more.
            if (names.isEmpty() || names.last() != f->TimeLabel->accessibleName())
                names << f->TimeLabel->accessibleName();
        }
        // The real clock is put back before the comparisons, so a failing check does not leave the
        // manual clock installed.
        platform::setClock(nullptr);
        QCOMPARE(f->TimeLabel->text(), QStringLiteral("0:08:00"));
        QCOMPARE(names, (QStringList{QStringLiteral("Remaining time about 10 minutes"),
                                     QStringLiteral("Remaining time about 9 minutes"),
                                     QStringLiteral("Remaining time about 8 minutes")}));
        QCOMPARE(nameOf(f->TimeLabel), names.last());
    }

    void pageKeysMoveWhereverTheFocusIs_data() {
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("modifiers");
        // The PageDown/PageUp row sends no modifier, while the next row sends Control with the
        // arrows.
        QTest::newRow("page keys") << int(Qt::Key_PageDown) << int(Qt::Key_PageUp) << 0;
        QTest::newRow("ctrl arrows")
            << int(Qt::Key_Right) << int(Qt::Key_Left) << int(Qt::ControlModifier);
    }
    void pageKeysMoveWhereverTheFocusIs() {
        QFETCH(int, next);
        QFETCH(int, previous);
        QFETCH(int, modifiers);
        startTwoItems();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const auto mods = Qt::KeyboardModifiers(modifiers);
        // Three focus places of different kinds: the mark box, the question area and the grade
        // button.
        for (QWidget* w : {static_cast<QWidget*>(f->MarkBox), static_cast<QWidget*>(f->ScrollBox1),
                           static_cast<QWidget*>(f->GradeButton)}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key(next), mods);
            QCOMPARE(f->dtCurrentSet.recNo(), 2);
            // Keys go to whatever now has the focus, since moving may shift it. Next on the last
            // item does not wrap.
            QTest::keyClick(f->focusWidget(), Qt::Key(next), mods); // the last item: no move
            QCOMPARE(f->dtCurrentSet.recNo(), 2);
            QTest::keyClick(f->focusWidget(), Qt::Key(previous), mods);
            QCOMPARE(f->dtCurrentSet.recNo(), 1);
        }
    }

    void resultsAreReadableAsText() {
        startTwoItems();
        // Clicking b's label answers item one correctly, while item two stays unanswered.
        QTest::mouseClick(f->ALabel2, Qt::LeftButton); // item 1 right, item 2 left unanswered
        f->ShowTotalScore();
        f->ShowSectionScores();
        const QString total = descriptionOf(ScoreForm->TotalChart);
        QVERIFY2(total.contains(QStringLiteral("Your score: 500")), qPrintable(total));
        QVERIFY2(total.contains(QStringLiteral("Required score: 850")), qPrintable(total));
        const QString sections = descriptionOf(ScoreForm->Chart1);
        QVERIFY2(sections.startsWith(QStringLiteral("Planning (1/2): 50 %\n")),
                 qPrintable(sections));
        // The section description must have exactly six newline characters, which fixes how many
        // lines the chart's text carries for these two items.
        QCOMPARE(sections.count(u'\n'), 6);
        QVERIFY(!nameOf(ScoreForm->TotalLabel).isEmpty());

        // In the States variant, the answered item reads complete and the unanswered one
        // incomplete. The entry's text ends with the same word.
        ReviewForm->fillList(palvexa::answerSheet(), TReviewForm::Variant::States);
        QListWidgetItem* first = ReviewForm->ListView1->item(0);
        QCOMPARE(first->data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("complete"));
        QVERIFY(
            first->data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral(", complete")));
        QCOMPARE(ReviewForm->ListView1->item(1)->data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("incomplete"));
        // In the Results variant, the unanswered item two counts as incorrect.
        ReviewForm->fillList(palvexa::answerSheet(), TReviewForm::Variant::Results);
        QCOMPARE(ReviewForm->ListView1->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("correct"));
        QCOMPARE(ReviewForm->ListView1->item(1)->data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("incorrect"));
        // The legend pictures are read in this order and must carry these names.
        const QStringList legend = {nameOf(ReviewForm->Image5), nameOf(ReviewForm->Image6),
                                    nameOf(ReviewForm->Image4), nameOf(ReviewForm->Image1),
                                    nameOf(ReviewForm->Image3)};
        QCOMPARE(legend, (QStringList{"incomplete", "complete", "marked", "incorrect", "correct"}));
    }

    void exhibitTextIsThePicturesDescription() {
        // A 40x30 picture with a text file beside it, named as the picture plus ".txt".
        const QString file = fx.path(QStringLiteral("layout.bmp"));
        QVERIFY(QImage(QSize(40, 30), QImage::Format_RGB32).save(file));
        {
            QFile text(file + QStringLiteral(".txt"));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Disk 0: C: FAT <boot>\nDisk 1: D: NTFS\n");
        }
        testsupport::ScriptedDialogs script;
        QString description, tip;
        // The driver runs inside showExhibit, so it copies what it reads into locals that are
        // checked afterwards.
        script.expectModal(QStringLiteral("TPict1Form"), [&](QDialog* d) {
            auto* pict = static_cast<TPict1Form*>(d);
            description = descriptionOf(pict->Image1);
            tip = pict->Image1->toolTip();
            // Shown from the keyboard too.
            activate(d);
            // Ctrl+F1 makes the toolkit show the focused widget's tooltip without a mouse.
            QTest::keyClick(d, Qt::Key_F1, Qt::ControlModifier);
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tip);
            QToolTip::hideText();
            d->close();
        });
        Pict1Form->showExhibit(file);
        QVERIFY2(script.done(), qPrintable(script.report()));
        // The description is the text file's content without its final newline.
        QCOMPARE(description, QStringLiteral("Disk 0: C: FAT <boot>\nDisk 1: D: NTFS"));
        // In the tooltip the angle brackets are escaped, so the text shows as written and is not
        // taken as markup.
        QVERIFY(tip.contains(QStringLiteral("&lt;boot&gt;")));

        // A picture without a text leaves none from the one before.
        QVERIFY(QFile::remove(file + QStringLiteral(".txt")));
        // Shown again after the text file is removed. The description must now be empty and must
        // not be carried over from the first showing.
        script.expectModal(QStringLiteral("TPict1Form"), [&](QDialog* d) {
            description = descriptionOf(static_cast<TPict1Form*>(d)->Image1);
            d->close();
        });
        Pict1Form->showExhibit(file);
        QVERIFY(description.isEmpty());
        QVERIFY(Pict1Form->Image1->toolTip().isEmpty());
    }

    // An accelerator presses its button within the key press: a Page key typed right after it
    // must not carry the answer or the mark to the next item.
    void keysPressedQuicklyStayWithTheirItem() {
        startTwoItems();
        activate(f);
        const palvexa::AnswerSheet& sheet = palvexa::answerSheet();
        // Alt+B picks b on item one, PageDown moves on, Alt+M marks item two, and PageUp comes
        // back, all without waiting between keys.
        QTest::keyClick(f, Qt::Key_B, Qt::AltModifier);
        QTest::keyClick(f->focusWidget(), Qt::Key_PageDown);
        QTest::keyClick(f->focusWidget(), Qt::Key_M, Qt::AltModifier);
        QTest::keyClick(f->focusWidget(), Qt::Key_PageUp);
        QTest::qWait(300); // longer than the toolkit's press animation
        QCOMPARE(f->dtCurrentSet.recNo(), 1);
        // Item one keeps only b and no mark. Item two keeps the mark and no choice.
        QCOMPARE(sheet[0].choice, (std::array<bool, 6>{false, true, false, false, false, false}));
        QVERIFY(!sheet[0].mark);
        QCOMPARE(sheet[1].choice, (std::array<bool, 6>{}));
        QVERIFY(sheet[1].mark);
    }

    // Enter presses the focused button wherever a candidate works, and on an entry of the
    // items review goes to it.
    void enterPressesTheFocusedButton() {
        startTwoItems();
        activate(f);
        f->NextButton->setFocus();
        // Return on the focused Next button moves to item two.
        QTest::keyClick(f->NextButton, Qt::Key_Return);
        QCOMPARE(f->dtCurrentSet.recNo(), 2);

        testsupport::ScriptedDialogs script;
        script.expectModal(QStringLiteral("TReviewForm"), [this](QDialog* d) {
            activate(d);
            // Tabbed into: the first entry has the focus, none is chosen.
            ReviewForm->ListView1->setFocus();
            // Row 0 becomes current with no selection, as after tabbing in. Return must still go
            // to that entry, which is item one.
            ReviewForm->ListView1->setCurrentRow(0, QItemSelectionModel::Clear);
            QVERIFY(ReviewForm->ListView1->selectedItems().isEmpty());
            QTest::keyClick(ReviewForm->ListView1, Qt::Key_Return);
            QVERIFY(!d->isVisible());
        });
        f->Button1->setFocus();
        // The keypad Enter also presses the focused button, here opening the items review.
        QTest::keyClick(f->Button1, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(f->dtCurrentSet.recNo(), 1);

        // The note window: Cancel the typing, then Exit.
        script.expectModal(QStringLiteral("TNoteForm"), [this](QDialog* d) {
            activate(d);
            NoteForm->DBMemo1->setFocus();
            QTest::keyClicks(NoteForm->DBMemo1, QStringLiteral("dropped"));
            // Tab leaves the memo rather than inserting a tab, landing on the save button.
            QTest::keyClick(NoteForm->DBMemo1, Qt::Key_Tab); // out of the note, to Save Note
            QCOMPARE(d->focusWidget(), NoteForm->Button1);
            QTest::keyClick(NoteForm->Button1, Qt::Key_Tab);
            // The button after save cancels the typing, which disables save and empties the memo.
            QTest::keyClick(NoteForm->Button2, Qt::Key_Return);
            QVERIFY(!NoteForm->Button1->isEnabled());
            QCOMPARE(NoteForm->DBMemo1->toPlainText(), QString());
            NoteForm->Button3->setFocus();
            // The third button closes the note window.
            QTest::keyClick(NoteForm->Button3, Qt::Key_Return);
            QVERIFY(!d->isVisible());
        });
        activate(f);
        f->NoteButton->setFocus();
        QTest::keyClick(f->NoteButton, Qt::Key_Return);
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    // The keyboard always has somewhere to be: on the question when an exam starts (which
    // then reads the question), on the first exam button when it ends, and F10 opens the menus
    // whose Alt+letters the choices and exam buttons take.
    void focusIsNeverLeftOnNothing() {
        // Shows the exam window with no exam running, so the shape buttons are on screen.
        QVERIFY(testsupport::ExamFixture::showExamWindow());
        activate(f);
        f->fcShapeBtn1->setFocus();
        testsupport::ScriptedDialogs script;
        script.expectModal(QStringLiteral("TNameForm"), testsupport::ExamFixture::nameDialog({}));
        // Return on the first shape button starts an exam through the name dialog.
        QTest::keyClick(f->fcShapeBtn1, Qt::Key_Return);
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(f->ExamMode, std::int32_t(palvexa::TestingMode));
        activate(f);
        // When the exam starts the focus is on the question area, whose description is the
        // question text itself.
        QCOMPARE(f->focusWidget(), f->ScrollBox1);
        QVERIFY(descriptionOf(f->ScrollBox1).startsWith(QStringLiteral("Question ")));
        QCOMPARE(descriptionOf(f->ScrollBox1), f->QText->text());
        QTest::keyClick(f->ScrollBox1, Qt::Key_Tab);
        QCOMPARE(f->focusWidget(), f->RadioButton1);

        // F10 makes the first menu bar entry active.
        QTest::keyClick(f, Qt::Key_F10);
        QCOMPARE(f->menuBar()->activeAction(), f->menuBar()->actions().first());
        // The first Escape closes the open menu and the second leaves the menu bar, so later keys
        // reach the window again.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(f->menuBar(), Qt::Key_Escape);

        f->CloseCurrentExam();
        // After the exam closes, the focus returns to the first shape button.
        QCOMPARE(f->focusWidget(), f->fcShapeBtn1);
    }

    // What the toolkit leaves unnamed or calls a bare area: the pictures we paint, the start
    // window, message box icons, the print preview's boxes, the Sampler's type and section.
    void picturesAndBoxesHaveRolesAndNames() {
        QCOMPARE(face(MainForm)->role(), QAccessible::Window);
        QCOMPARE(face(MainForm->Image1)->role(), QAccessible::Graphic);
        QCOMPARE(face(ReviewForm->Image5)->role(), QAccessible::Graphic);

        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Sure?"));
        // After nameBoxIcon, the box's tree holds exactly one graphic, named after the warning.
        app::nameBoxIcon(box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QStringList graphics;
        for (QAccessibleInterface* i : tree(&box))
            if (i->role() == QAccessible::Graphic)
                graphics << i->text(QAccessible::Name);
        QCOMPARE(graphics, QStringList{QStringLiteral("Warning")});
        box.hide();

        QPrintPreviewDialog preview;
        preview.setWindowTitle(QStringLiteral("Score Report"));
        // The print preview is prepared for keyboard use before it is shown, then every
        // interactive control in it must have a name.
        report::reachPreviewByKeyboard(preview);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QStringList unnamed = unnamedControls(&preview);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // Its tool buttons take Enter too: Zoom in, reached by Tab, zooms.
        activate(&preview);
        auto* pages = preview.findChild<QPrintPreviewWidget*>();
        const qreal zoom = pages->zoomFactor();
        // The zoom button is found by its action text, so this relies on the English text "Zoom
        // in".
        for (QToolButton* b : preview.findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text() == QLatin1String("Zoom in")) {
                b->setFocus();
                QTest::keyClick(b, Qt::Key_Return);
            }
        // Return on the focused tool button must have triggered its action.
        QVERIFY(pages->zoomFactor() > zoom);
        preview.hide();

        SamplerForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(SamplerForm));
        // Each page of the Sampler is checked while it is the current one, since hidden pages are
        // pruned from the tree.
        for (int page = 0; page < SamplerForm->PageControl1->count(); ++page) {
            SamplerForm->PageControl1->setCurrentIndex(page);
            unnamed = unnamedControls(SamplerForm);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        }
        QCOMPARE(nameOf(SamplerForm->DBCheckBox[0]), QStringLiteral("a. correct"));
        SamplerForm->hide();
    }

    void everyWindowNamesItsControls() {
        // Each window is shown, checked and hidden again before the next one, so only one is under
        // test at a time.
        for (QWidget* w : std::initializer_list<QWidget*>{MainForm, f, ScoreForm, ReviewForm,
                                                          NoteForm, OptionsForm, AboutForm,
                                                          NameForm, Pict1Form, ProgressForm}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QStringList unnamed = unnamedControls(w);
            QVERIFY2(unnamed.isEmpty(),
                     qPrintable(w->objectName() + QStringLiteral(": ") + unnamed.join(", ")));
            w->hide();
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
