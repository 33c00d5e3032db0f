// The Test Sampler driven through its real controls: writing, editing, deleting and emptying the
// user question set, its status texts and enabling, a write the store refuses, its layout; and
// the questions written taken back as a User Exam.

#include "app/main_form.h"
#include "app/startup.h"
#include "authoring/dm.h"
#include "authoring/import_report_form.h"
#include "authoring/sampler_form.h"
#include "data/exam_tables.h"
#include "data/fields.h"
#include "exam/exam_state.h"
#include "grading/grading.h"
#include "interchange/formats.h"
#include "support/exam_fixture.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/db_controls.h"
#include "widgets/outlined_label.h"
#include "widgets/shape_button.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <iostream>

using app::MsgKind;
using store::State;
using testsupport::ScriptedDialogs;

namespace {

// One question as these tests write it to and read it from the user question set; choices and
// correct are parallel lists, with correct[i] holding the flag for choices[i]. addItem ignores id,
// since the Sampler assigns the ID itself.
struct Item {
    int id = 0;
    QString text;
    bool multiple = false;
    int section = 0;
    QStringList choices; // up to six
    QList<bool> correct; // as many as choices
    QString explanation;
};

// Writes the user question set as a fixture would, with the given Q_IDs.
void writeUserSet(const QList<Item>& items) {
    // Opens its own session and table on the user question set, separate from the DM connection
    // the Sampler uses. Each test can seed the set before the Sampler opens it this way.
    store::Session session(data::SessionName);
    store::Table t(session);
    data::configureUserSet(t);
    t.open();
    // Each item becomes one appended and posted record. Only as many choice and answer fields are
    // set as the item has choices; the rest keep whatever the store gives a new record.
    for (const Item& it : items) {
        t.append();
        t.setInteger(data::Q_ID, it.id);
        t.setText(data::Q_TEXT, it.text);
        t.setBoolean(data::Q_TYPE, it.multiple);
        t.setInteger(data::Q_SECT, it.section);
        for (int i = 0; i < it.choices.size(); ++i) {
            t.setText(data::choiceField(i), it.choices[i]);
            // correct is indexed for every choice, so it must have at least as many entries as
            // choices. Items with no choices pass empty lists for both.
            t.setBoolean(data::answerField(i), it.correct[i]);
        }
        t.setText(data::Q_EXPL, it.explanation);
        t.post();
    }
    // The table is closed before returning, so the Sampler opened afterwards meets no lock from
    // this connection.
    t.close();
}

// Reads every record in table order through a fresh connection. Each item always gets six choice
// texts and six flags, whatever was written. A two-choice item therefore reads back with four
// empty texts and four false flags, as the comparisons in writeEditDeleteThenTakeUserExam expect.
QList<Item> readUserSet() {
    store::Session session(data::SessionName);
    store::Table t(session);
    data::configureUserSet(t);
    t.open();
    QList<Item> out;
    for (t.first(); !t.eof(); t.next()) {
        Item it;
        it.id = t.asInteger(data::Q_ID);
        it.text = t.asText(data::Q_TEXT);
        it.multiple = t.asBoolean(data::Q_TYPE);
        it.section = t.asInteger(data::Q_SECT);
        for (int i = 0; i < 6; ++i) {
            it.choices << t.asText(data::choiceField(i));
            it.correct << t.asBoolean(data::answerField(i));
        }
        it.explanation = t.asText(data::Q_EXPL);
        out << it;
    }
    return out;
}

// The child process of saveRefusedByStore: holds a write lock on the user question set until
// its standard input closes.
int holdLock(const QString& dir) {
    // The child works in the directory the parent passed in, so that its session reaches the same
    // user set files as the test.
    QDir::setCurrent(dir);
    store::Session session(data::SessionName);
    store::Table t(session);
    data::configureUserSet(t);
    t.open();
    // The open transaction is what holds the write lock for as long as the child waits below.
    t.beginTransaction();
    // The parent blocks until it reads this line, so the lock is held before the parent goes on;
    // endl flushes it through the pipe.
    std::cout << "locked" << std::endl;
    std::string line;
    // Returns once the parent closes the child's standard input, which ends the wait.
    std::getline(std::cin, line);
    // Rolling back releases the lock and leaves the set exactly as it was.
    t.rollback();
    return 0;
}

} // namespace

// Each slot runs between init and cleanup, which set up and tear down a fresh fixture. Most tests
// seed the user set, then drive the Sampler through runSampler, then check the stored records
// after the Sampler has closed.
class SamplerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writeEditDeleteThenTakeUserExam();
    void emptySetTextsAndEnabling();
    void firstItemShownAndSectionChoiceNotSavedElsewhere();
    void emptyQuestionSet_data();
    void emptyQuestionSet();
    void emptyRefusedByStore();
    void focusStaysOnTheTypeBox();
    void saveRefusedByStore();
    void layoutFollowsWindowSize();
    void quitWhileTheSetIsOpen();
    void importAndExportThroughTheFileMenu();
    void importIntoALockedSetChangesNothing();

private:
    // Queues the file dialog: picks the name filter and the file, and accepts.
    static void expectFile(ScriptedDialogs& script, const QString& filter, const QString& file);
    // Opens the File menu with Alt+F and picks the item by its accelerator.
    static void fileMenu(Qt::Key key);
    // Opens the Sampler from the start window, runs `body` in it and closes it with OK.
    void runSampler(ScriptedDialogs& script, const std::function<void()>& body);
    // Focuses the widget before typing into it, so the text reaches that control.
    static void type(QWidget* w, const QString& text);
    // Takes a 1-based section number and clicks list row section - 1; for example, section 5
    // clicks row 4.
    static void chooseSection(int section);
    // Index 0 of the type box is the single-response entry and index 1 the multiple-response one,
    // going by the texts the tests compare.
    static void chooseType(bool multiple);
    // Finds the tree row whose label is the ID's text and clicks it, which makes that record
    // current. A missing ID fails the test inside this helper.
    static void selectItem(int id);
    // Adds an item through the Add action and saves it.
    static void addItem(const Item& item);
    // Returns the text of status panel i. Panel 0 holds the item ID or "Empty", panel 1 the count,
    // panel 2 the state and panel 3 the Modified/Saved mark.
    static QString panel(int i) { return SamplerForm->panelText(i); }
    // The header label above the pages, which shows the item ID or the current action.
    static QString header() { return SamplerForm->fcLabel4->text(); }

    // Set up in init and torn down in cleanup. quitWhileTheSetIsOpen also tears it down and sets
    // it up again itself.
    testsupport::ExamFixture fx_;
};

// The program ends while the Sampler holds the user set: closing the set at the end updates no
// window that is already gone.
void SamplerTest::quitWhileTheSetIsOpen() {
    // Opens the user set directly through DM, without the Sampler's own controls. The fixture's
    // tearDown is then the one that closes it.
    DM->dtUserSet.open();
    // The QPointer becomes null once the Sampler window is deleted, while the global SamplerForm
    // keeps its old value.
    QPointer<TSamplerForm> sampler = SamplerForm;
    QStringList touched;
    // On every state change of the data source, a non-null global paired with a null guard means
    // the global points at a destroyed window. That case is recorded.
    connect(&DM->dsUserSet, &store::DataSource::stateChange, this, [&] {
        if (SamplerForm && !sampler)
            touched << QStringLiteral("a destroyed Sampler window");
    });
    // Shuts the program down with the set still open, which fires the state changes watched above.
    fx_.tearDown();
    QVERIFY2(touched.isEmpty(), qPrintable(touched.join(QLatin1Char('\n'))));
    // Sets the fixture up again, so that cleanup has a live fixture to tear down.
    QVERIFY(fx_.setUp());
}

void SamplerTest::init() {
    // The fixture must come up before anything else runs. The start window is shown because
    // runSampler clicks its button and checks that it hides and shows again.
    QVERIFY2(fx_.setUp(), qPrintable(fx_.error()));
    MainForm->show();
}

void SamplerTest::cleanup() {
    fx_.tearDown();
}

// The body runs inside the callback for the Sampler window, while the click on SamplerBtn has not
// yet returned. Exit is always confirmed with OK, so every test leaves the Sampler the same way.
void SamplerTest::runSampler(ScriptedDialogs& script, const std::function<void()>& body) {
    script.expectWindow(QStringLiteral("TSamplerForm"), [&](QWidget* w) {
        // The start window is hidden for as long as the Sampler is open.
        QVERIFY(!MainForm->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        body();
        // The confirmation is queued before Exit1 fires, so the scripted dialogs answer it when it
        // comes up.
        script.expectQuestion(MsgKind::Confirm, QStringLiteral("Are you sure to exit?"),
                              QMessageBox::Ok);
        SamplerForm->Exit1->trigger();
    });
    QTest::mouseClick(MainForm->SamplerBtn, Qt::LeftButton);
    // done() reports whether every queued window and question was met; report() describes what
    // went differently.
    QVERIFY2(script.done(), qPrintable(script.report()));
    QVERIFY(MainForm->isVisible());
    QVERIFY(!SamplerForm->isVisible());
    // Leaving the Sampler closes the user set, which lets readUserSet and the exam open it
    // afterwards.
    QVERIFY(!DM->dtUserSet.isOpen());
}

void SamplerTest::type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClicks(w, text);
}

void SamplerTest::chooseSection(int section) {
    // The section list sits on TabSheet2 and must be shown for its item rectangle to be clickable.
    SamplerForm->PageControl1->setCurrentWidget(SamplerForm->TabSheet2);
    QListWidget* list = SamplerForm->ListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(section - 1)).center());
}

void SamplerTest::chooseType(bool multiple) {
    SamplerForm->PageControl1->setCurrentWidget(SamplerForm->TabSheet2);
    QComboBox* box = SamplerForm->ComboBox1;
    box->setFocus();
    // Sends a single arrow key only when the box is on the wrong entry, so nothing changes when it
    // already matches.
    if (box->currentIndex() != int(multiple))
        QTest::keyClick(box, multiple ? Qt::Key_Down : Qt::Key_Up);
}

void SamplerTest::selectItem(int id) {
    widgets::DBTreeView* tree = SamplerForm->fcDBTreeView1;
    const int row = tree->labels().indexOf(QString::number(id));
    // A QVERIFY failure here returns from this helper only. Qt Test still marks the test failed,
    // and the caller goes on.
    QVERIFY(row >= 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(tree->topLevelItem(row)).center());
}

void SamplerTest::addItem(const Item& item) {
    TSamplerForm* f = SamplerForm;
    // Add switches to the first page and puts the table into Insert.
    f->AddAct->trigger();
    QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet1);
    QCOMPARE(DM->dtUserSet.state(), State::Insert);
    type(f->DBMemo1, item.text);
    chooseType(item.multiple);
    // Section 0 means none is chosen, and the list is left untouched. emptySetTextsAndEnabling
    // shows that such an item is stored with section 0.
    if (item.section)
        chooseSection(item.section);
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    for (int i = 0; i < item.choices.size(); ++i) {
        type(f->DBEdit[i], item.choices[i]);
        // Only the correct choices are clicked, since a new item's boxes start unticked. The click
        // lands 8 px from the left edge, at mid height.
        if (item.correct[i])
            QTest::mouseClick(f->DBCheckBox[i], Qt::LeftButton, {},
                              QPoint(8, f->DBCheckBox[i]->height() / 2));
    }
    f->PageControl1->setCurrentWidget(f->TabSheet4);
    type(f->DBMemo2, item.explanation);
    // BitBtn1 is Save: the table returns to Browse and panel 3 reads " Saved".
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    QCOMPARE(DM->dtUserSet.state(), State::Browse);
    QCOMPARE(panel(3), QStringLiteral(" Saved"));
}

void SamplerTest::writeEditDeleteThenTakeUserExam() {
    const Item one{0,
                   QStringLiteral("Which file starts NT?"),
                   false,
                   2,
                   {QStringLiteral("NTLDR"), QStringLiteral("IO.SYS")},
                   {true, false},
                   QStringLiteral("NTLDR loads the kernel.")};
    const Item two{0,
                   QStringLiteral("Pick the NT file systems."),
                   true,
                   5,
                   {QStringLiteral("NTFS"), QStringLiteral("FAT"), QStringLiteral("HPFS 386")},
                   {true, true, false},
                   QStringLiteral("NT 4.0 reads NTFS and FAT.")};
    const Item three{0,
                     QStringLiteral("Where are user profiles kept?"),
                     false,
                     7,
                     {QStringLiteral("%SystemRoot%\\Profiles"), QStringLiteral("C:\\Users")},
                     {true, false},
                     QString()};
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        addItem(one);
        // The first item written gets ID 1. The header shows it without a leading space and panel
        // 0 with one.
        QCOMPARE(header(), QStringLiteral("Item ID: 1"));
        QCOMPARE(panel(0), QStringLiteral(" Item ID: 1"));
        QCOMPARE(panel(1), QStringLiteral(" Items: 1"));
        QCOMPARE(panel(2), QStringLiteral("  Browsing"));
        QVERIFY(f->EditAct->isEnabled() && f->DelAct->isEnabled() && f->AddAct->isEnabled());
        addItem(two);
        addItem(three);
        // IDs follow the order of adding, and the tree keeps the last added item current.
        QCOMPARE(f->fcDBTreeView1->labels(), (QStringList{"1", "2", "3"}));
        QCOMPARE(f->fcDBTreeView1->currentItem()->text(0), QStringLiteral("3"));

        // Edit item 2: its stored type and section are shown, and Save keeps them.
        selectItem(2);
        QCOMPARE(header(), QStringLiteral("Item ID: 2"));
        // The stored multiple flag and section 5 show up in the type box and at list row 4.
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Multiple responces"));
        QCOMPARE(f->ListBox1->currentRow(), 4);
        f->EditAct->trigger();
        QCOMPARE(header(), QStringLiteral("Edit Item"));
        QCOMPARE(panel(2), QStringLiteral(" Edit Item"));
        QCOMPARE(panel(3), QStringLiteral(" Modified"));
        // While editing, Add, the tree and the navigator are off, so the current record cannot
        // change under the edit.
        QVERIFY(!f->AddAct->isEnabled() && !f->fcDBTreeView1->isEnabled() &&
                !f->DBNavigator1->isEnabled());
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        // Selecting the whole third choice first makes "CDFS" replace "HPFS 386" instead of adding
        // to it.
        f->DBEdit[2]->selectAll();
        type(f->DBEdit[2], QStringLiteral("CDFS"));
        f->PageControl1->setCurrentWidget(f->TabSheet1);
        // Moving to the end makes " (two)" an addition after the existing question text.
        f->DBMemo1->moveCursor(QTextCursor::End);
        type(f->DBMemo1, QStringLiteral(" (two)"));
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QVERIFY(f->AddAct->isEnabled() && f->fcDBTreeView1->isEnabled());

        // Delete item 1: Cancel keeps it, OK deletes it.
        selectItem(1);
        // Each expected answer is queued before DelAct fires. Cancel keeps all three records; OK
        // removes the current one.
        script.expectQuestion(MsgKind::Confirm, QStringLiteral("Are you sure to delete this item?"),
                              QMessageBox::Cancel);
        f->DelAct->trigger();
        QCOMPARE(DM->dtUserSet.recordCount(), 3);
        script.expectQuestion(MsgKind::Confirm, QStringLiteral("Are you sure to delete this item?"),
                              QMessageBox::Ok);
        f->DelAct->trigger();
        QCOMPARE(f->fcDBTreeView1->labels(), (QStringList{"2", "3"}));
        QCOMPARE(panel(1), QStringLiteral(" Items: 2"));
    });

    // Read after the Sampler closed: item 1 is gone, so stored[0] is item 2 and stored[1] is item
    // 3.
    const QList<Item> stored = readUserSet();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].id, 2);
    QCOMPARE(stored[0].text, QStringLiteral("Pick the NT file systems. (two)"));
    QCOMPARE(stored[0].multiple, true);
    QCOMPARE(stored[0].section, 5);
    // The edited third choice now holds "CDFS" and the unused fourth one is empty.
    QCOMPARE(stored[0].choices.mid(0, 4), (QStringList{"NTFS", "FAT", "CDFS", ""}));
    QCOMPARE(stored[0].correct, (QList<bool>{true, true, false, false, false, false}));
    QCOMPARE(stored[1].id, 3);
    QCOMPARE(stored[1].multiple, false);
    QCOMPARE(stored[1].section, 7);
    QCOMPARE(stored[1].choices[0], QStringLiteral("%SystemRoot%\\Profiles"));

    // Taken as the User Exam from the start window: the remaining items, their texts and
    // correct flags.
    script.expectWindow(QStringLiteral("TTestForm"), [&](QWidget*) {
        TTestForm& tf = *TestForm;
        testsupport::ExamFixture::launch(script, testsupport::ExamKind::User);
        QCOMPARE(tf.ExamMode, std::int32_t(palvexa::TestingMode));
        store::Table& exam = tf.dtCurrentSet;
        QCOMPARE(exam.recordCount(), 2);
        QMap<int, QString> texts;
        for (exam.first(); !exam.eof(); exam.next()) {
            // Q_OR_NUMBER carries the item's ID into the exam record. ID 2 is matched against
            // stored[0] and any other ID against stored[1].
            const int id = exam.asInteger(data::Q_OR_NUMBER);
            texts[id] = exam.asText(data::Q_TEXT);
            const Item& want = stored[id == 2 ? 0 : 1];
            for (int i = 0; i < 6; ++i)
                QCOMPARE(exam.asBoolean(data::answerField(i)), want.correct[i]);
            QCOMPARE(exam.asBoolean(data::Q_TYPE), want.multiple);
            QCOMPARE(exam.asInteger(data::Q_SECT), want.section);
            QVERIFY(exam.isNull(data::Q_EXAM_N));
        }
        QCOMPARE(texts.value(2), stored[0].text);
        QCOMPARE(texts.value(3), three.text);
        // The exam is left unfinished, so its exit warning is answered OK to get back to the start
        // window.
        script.expectQuestion(MsgKind::Warning,
                              QStringLiteral("This exam is not completed.\rAre you shure ?"),
                              QMessageBox::Ok);
        tf.Exit1->trigger();
    });
    QTest::mouseClick(MainForm->StartTestBtn, Qt::LeftButton);
    QVERIFY2(script.done(), qPrintable(script.report()));
    QVERIFY(MainForm->isVisible());
    // The Sampler opens the user question set again after the exam.
    QVERIFY(!TestForm->dtUserSet.isOpen());
}

void SamplerTest::emptySetTextsAndEnabling() {
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        // The same checks run on entry and again after an Add that is cancelled. An empty set
        // allows only Add, and leaves both Save and Cancel off.
        const auto showsEmptySet = [&] {
            QCOMPARE(header(), QStringLiteral("The question set is empty"));
            QCOMPARE(panel(0), QStringLiteral(" Empty"));
            QCOMPARE(panel(1), QStringLiteral(" Items: 0"));
            QCOMPARE(panel(2), QStringLiteral("  Browsing"));
            QVERIFY(f->AddAct->isEnabled());
            QVERIFY(!f->EditAct->isEnabled());
            QVERIFY(!f->DelAct->isEnabled());
            QVERIFY(!f->BitBtn1->isEnabled() && !f->BitBtn2->isEnabled());
            QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Single responce"));
            QVERIFY(f->ListBox1->selectedItems().isEmpty());
        };
        showsEmptySet();
        // Seven sections are listed, their texts taken from palvexa::SectionNames in order.
        QCOMPARE(f->ListBox1->count(), 7);
        QCOMPARE(f->ListBox1->item(0)->text(), palvexa::SectionNames().at(0));
        QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet1);

        // Add, then Cancel by Esc: still empty, the actions back, Edit and Delete off again.
        f->AddAct->trigger();
        QCOMPARE(header(), QStringLiteral("Add new item"));
        QCOMPARE(panel(2), QStringLiteral(" Add new item"));
        QCOMPARE(panel(3), QStringLiteral(" Modified"));
        QVERIFY(f->BitBtn1->isEnabled() && f->BitBtn2->isEnabled());
        type(f->DBMemo1, QStringLiteral("dropped"));
        QCOMPARE(header(), QStringLiteral("Add new item"));
        // Esc on the question memo drops the new record, and with it the typed text.
        QTest::keyClick(f->DBMemo1, Qt::Key_Escape);
        showsEmptySet();
        // After the cancel, panel 3 goes back to empty, not to " Saved".
        QCOMPARE(panel(3), QString());
        QVERIFY(f->fcDBTreeView1->isEnabled() && f->DBNavigator1->isEnabled());

        // Typing on the empty set begins a new item by itself; the actions stay enabled.
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        // Typing into a choice on an empty set begins an insert without Add being used.
        type(f->DBEdit[0], QStringLiteral("only choice"));
        QCOMPARE(DM->dtUserSet.state(), State::Insert);
        QCOMPARE(header(), QStringLiteral("Add new item"));
        QVERIFY(f->AddAct->isEnabled());
        // Saved by Enter, without a section chosen: section 0.
        QTest::keyClick(f->DBEdit[0], Qt::Key_Return);
        QCOMPARE(DM->dtUserSet.state(), State::Browse);
        QCOMPARE(header(), QStringLiteral("Item ID: 1"));
    });
    const QList<Item> stored = readUserSet();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].section, 0);
    QCOMPARE(stored[0].multiple, false);
    QCOMPARE(stored[0].choices[0], QStringLiteral("only choice"));
    // The question memo was never typed into on this record, so its text is stored empty.
    QCOMPARE(stored[0].text, QString());
}

void SamplerTest::firstItemShownAndSectionChoiceNotSavedElsewhere() {
    // IDs 5 and 9 are written on purpose: the Sampler shows stored IDs as they are and does not
    // number from 1.
    writeUserSet({{5, QStringLiteral("five"), true, 2, {}, {}, {}},
                  {9, QStringLiteral("nine"), false, 6, {}, {}, {}}});
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        QCOMPARE(header(), QStringLiteral("Item ID: 5"));
        QCOMPARE(panel(0), QStringLiteral(" Item ID: 5"));
        QCOMPARE(panel(1), QStringLiteral(" Items: 2"));
        // Section 2 shows at row 1, and the multiple flag shows as the multiple entry.
        QCOMPARE(f->ListBox1->currentRow(), 1);
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Multiple responces"));
        QCOMPARE(f->DBMemo1->toPlainText(), QStringLiteral("five"));
        QCOMPARE(DM->dtUserSet.state(), State::Browse); // showing it began no edit

        // Another section, then another item: the choice is not stored.
        chooseSection(4);
        QCOMPARE(DM->dtUserSet.state(), State::Edit);
        QCOMPARE(panel(3), QStringLiteral(" Modified"));
        chooseType(false);
        // Moving to another item while editing leaves Edit without saving. The section and type
        // chosen are dropped, as the reads at the end confirm.
        selectItem(9);
        QCOMPARE(DM->dtUserSet.state(), State::Browse);
        QCOMPARE(header(), QStringLiteral("Item ID: 9"));
        // Item 9's section 6 shows at row 5.
        QCOMPARE(f->ListBox1->currentRow(), 5);
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Single responce"));

        // The navigator moves back; Edit then Save on an unchanged item keeps its section.
        QTest::mouseClick(f->DBNavigator1->button(widgets::DBNavigator::First), Qt::LeftButton);
        QCOMPARE(header(), QStringLiteral("Item ID: 5"));
        QCOMPARE(f->ListBox1->currentRow(), 1);
        // Edit followed by Save with nothing changed must keep section 2 and the multiple flag.
        f->EditAct->trigger();
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    });
    const QList<Item> stored = readUserSet();
    QCOMPARE(stored[0].section, 2);
    QCOMPARE(stored[0].multiple, true);
    QCOMPARE(stored[1].section, 6);
}

void SamplerTest::emptyQuestionSet_data() {
    // answer is the button given to the warning; left is how many records remain. Cancel keeps
    // both, OK removes both.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::addRow("Cancel") << int(QMessageBox::Cancel) << 2;
    QTest::addRow("OK") << int(QMessageBox::Ok) << 0;
}

void SamplerTest::emptyQuestionSet() {
    QFETCH(int, answer);
    QFETCH(int, left);
    writeUserSet({{1, QStringLiteral("one"), false, 1, {}, {}, {}},
                  {2, QStringLiteral("two"), false, 1, {}, {}, {}}});
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        f->EditAct->trigger(); // leaves the actions disabled: emptying brings them back
        script.expectQuestion(
            MsgKind::Warning,
            QStringLiteral("This action will erase all items in this question set!\rAre you sure?"),
            QMessageBox::StandardButton(answer));
        f->Emptyquestionset1->trigger();
        QCOMPARE(DM->dtUserSet.recordCount(), left);
        // After Cancel the edit begun above is still open and the table is not held exclusively.
        // BitBtn2 cancels that edit before the lambda returns early.
        if (left) {
            QCOMPARE(DM->dtUserSet.state(), State::Edit);
            QVERIFY(!DM->dtUserSet.exclusive());
            QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
            return;
        }
        // After emptying, the Sampler holds the set exclusively.
        QVERIFY(DM->dtUserSet.exclusive());
        QCOMPARE(header(), QStringLiteral("The question set is empty"));
        QCOMPARE(panel(0), QStringLiteral(" Empty"));
        QCOMPARE(panel(1), QStringLiteral(" Items: 0"));
        QVERIFY(f->AddAct->isEnabled() && !f->EditAct->isEnabled());
        QCOMPARE(f->fcDBTreeView1->topLevelItemCount(), 0);
        // Held for this process alone: another connection cannot read it.
        store::Session other(data::SessionName);
        store::Table peer(other);
        data::configureUserSet(peer);
        // setLockRetry(0, 0) makes the peer's open fail at once instead of waiting on the lock.
        peer.setLockRetry(0, 0);
        QVERIFY_THROWS_EXCEPTION(palvexa::Error, peer.open());
    });
    // Read after the Sampler has closed the set, so the exclusive hold no longer blocks it.
    QCOMPARE(readUserSet().size(), left);
}

// Emptying while another program holds the set: the refusal is said, nothing is lost, and the
// Sampler goes on working on the set as it was.
void SamplerTest::emptyRefusedByStore() {
    writeUserSet({{1, QStringLiteral("one"), false, 1, {}, {}, {}},
                  {2, QStringLiteral("two"), false, 1, {}, {}, {}}});
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        QProcess holder;
        // Starts this same test binary in its --hold-lock mode, working in the test's current
        // directory; main routes it to holdLock.
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold-lock"), QDir::currentPath()});
        // Waits up to 10 s for the child's "locked" line, so the lock is certainly held before
        // emptying is tried.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        // The confirmation is answered OK, and the store's refusal then comes up as an error
        // naming the locked table file.
        script
            .expectQuestion(MsgKind::Warning,
                            QStringLiteral("This action will erase all items in this question "
                                           "set!\rAre you sure?"),
                            QMessageBox::Ok)
            .expectError(
                QStringLiteral("The table file \"velmorausr.DAT\" is locked by another program."));
        f->Emptyquestionset1->trigger();
        // Closing the child's input ends its wait, so it rolls back and exits.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));

        // After the refusal the set is still open, not exclusive, and holds both records; both Add
        // and Edit work again.
        QVERIFY(DM->dtUserSet.isOpen());
        QVERIFY(!DM->dtUserSet.exclusive());
        QCOMPARE(DM->dtUserSet.recordCount(), 2);
        QVERIFY(f->AddAct->isEnabled() && f->EditAct->isEnabled());
        selectItem(2);
        QCOMPARE(DM->dtUserSet.asText(data::Q_TEXT), QStringLiteral("two"));
    });
    QCOMPARE(readUserSet().size(), 2);
}

// The type box's drop-down and a switch to another window leave the focus where it was; only a
// move into the page from elsewhere in the window sends it to the section list.
void SamplerTest::focusStaysOnTheTypeBox() {
    writeUserSet({{1, QStringLiteral("one"), false, 1, {}, {}, {}}});
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        // The window must really be active for focusWidget and the focus checks below to mean
        // anything.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->PageControl1->setCurrentWidget(f->TabSheet2);
        // Focus goes to the list first and then to the type box, so the focus already moved within
        // the page before the checks.
        f->ListBox1->setFocus();
        f->ComboBox1->setFocus();
        QCOMPARE(f->focusWidget(), f->ComboBox1);

        f->ComboBox1->showPopup();
        f->ComboBox1->hidePopup();
        // Processes the events from closing the popup before focus is checked.
        QCoreApplication::processEvents();
        QCOMPARE(f->focusWidget(), f->ComboBox1);

        // A top-level window parented to the Sampler, shown and activated to take focus away from
        // it.
        QWidget other(f, Qt::Window); // a window the modal Sampler lets through
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.hide();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        // QTRY_COMPARE retries, since focus returns only after the activation events have been
        // handled.
        QTRY_COMPARE(QApplication::focusWidget(), f->ComboBox1);
    });
}

void SamplerTest::saveRefusedByStore() {
    writeUserSet({{1, QStringLiteral("one"), false, 3, {}, {}, {}}});
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold-lock"), QDir::currentPath()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        f->EditAct->trigger();
        f->DBMemo1->moveCursor(QTextCursor::End);
        type(f->DBMemo1, QStringLiteral(" typed"));
        // The section is changed during the edit, so the save below also has a section to write.
        chooseSection(6);
        script.expectError(
            QStringLiteral("The table file \"velmorausr.DAT\" is locked by another program."));
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        // Still editing, with what was typed; no " Saved"; the actions as they were.
        QCOMPARE(DM->dtUserSet.state(), State::Edit);
        QCOMPARE(DM->dtUserSet.asText(data::Q_TEXT), QStringLiteral("one typed"));
        // The record still holds section 3 after the refused save. The section chosen in the list
        // reaches the record only on a save that goes through, as the stored 6 at the end shows.
        QCOMPARE(DM->dtUserSet.asInteger(data::Q_SECT), 3);
        QCOMPARE(panel(3), QStringLiteral(" Modified"));
        QVERIFY(!f->AddAct->isEnabled());
        QVERIFY(f->BitBtn1->isEnabled());

        // Once the lock is released, the same Save succeeds, without retyping anything.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QCOMPARE(DM->dtUserSet.state(), State::Browse);
        QCOMPARE(panel(3), QStringLiteral(" Saved"));
        QVERIFY(f->AddAct->isEnabled());
    });
    const QList<Item> stored = readUserSet();
    QCOMPARE(stored[0].text, QStringLiteral("one typed"));
    QCOMPARE(stored[0].section, 6);
}

void SamplerTest::layoutFollowsWindowSize() {
    writeUserSet({{1,
                   QStringLiteral("A question text that runs on for a while."),
                   true,
                   4,
                   {QStringLiteral("First choice"), QStringLiteral("Second choice")},
                   {true, false},
                   QStringLiteral("Because.")}});
    // When PALVEXA_SHOT_DIR is set, each page at each size is saved as a PNG there. Otherwise no
    // image is written.
    const QString shots = qEnvironmentVariable("PALVEXA_SHOT_DIR");
    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        QCOMPARE(f->size(), QSize(646, 481));
        QCOMPARE(f->minimumSize(), QSize(646, 462));
        QCOMPARE(f->ToolButton1->size(), QSize(96, 39));
        QCOMPARE(f->ToolButton1->text(), QStringLiteral("Add new item"));
        // The four status panels are 70, 80, 100 and 100 px wide.
        const int widths[] = {70, 80, 100, 100};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f->StatusPanels[i]->width(), widths[i]);
        QCOMPARE(f->fcDBTreeView1->width(), 125);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f->DBEdit[i]->y() - f->DBEdit[0]->y(), 36 * i);
        // Checked at the minimum size and at a larger one, to show the layout follows the window.
        for (const QSize size : {QSize(646, 462), QSize(1100, 800)}) {
            f->resize(size);
            // Lets the resize take effect before the pages are shown and measured.
            QTest::qWait(0);
            const QList<QWidget*> pages{f->TabSheet1, f->TabSheet2, f->TabSheet3, f->TabSheet4};
            for (int p = 0; p < pages.size(); ++p) {
                f->PageControl1->setCurrentWidget(pages[p]);
                QCoreApplication::processEvents();
                if (!shots.isEmpty())
                    f->grab().save(QStringLiteral("%1/sampler-%2x%3-page%4.png")
                                       .arg(shots)
                                       .arg(size.width())
                                       .arg(size.height())
                                       .arg(p + 1));
            }
            // At both sizes every choice edit ends 10 px short of ScrollBox2's right edge, so the
            // edits stretch with the window.
            for (widgets::DBEdit* e : f->DBEdit)
                QCOMPARE(e->x() + e->width(), f->ScrollBox2->width() - 10);
        }
    });
}

void SamplerTest::expectFile(ScriptedDialogs& script, const QString& filter, const QString& file) {
    // The callback is captured by value because it runs later, when the file dialog opens. It is
    // cast to QFileDialog because the dialog was matched by that class name.
    script.expectModal(QStringLiteral("QFileDialog"), [=](QDialog* d) {
        auto* fd = static_cast<QFileDialog*>(d);
        fd->selectNameFilter(filter);
        fd->selectFile(file);
        d->accept();
    });
}

void SamplerTest::fileMenu(Qt::Key key) {
    // Alt+F opens the File menu. QTRY_VERIFY waits until the menu is shown before the accelerator
    // key is sent to it.
    QTest::keyClick(SamplerForm, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(SamplerForm->File1->isVisible());
    QTest::keyClick(SamplerForm->File1, key);
}

void SamplerTest::importAndExportThroughTheFileMenu() {
    writeUserSet({{1, QStringLiteral("one"), false, 2, {"a", "b"}, {true, false}, {}},
                  {4, QStringLiteral("four"), true, 3, {"a", "b"}, {true, true}, {}}});
    const QString csv = QDir::current().filePath(QStringLiteral("mine.csv"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("question,a,b,c,answer,section\r\n"
            "Imported one,x,y,,a,\r\n"
            "\"Imported, \"\"two\"\"\nover two lines\",x,y,z,\"b,c\",3\r\n"
            "No answer,x,y,,,\r\n");
    f.close();
    const QString binary = QDir::current().filePath(QStringLiteral("picture.csv"));
    QFile b(binary);
    QVERIFY(b.open(QIODevice::WriteOnly));
    // A few bytes that are not text, given a .csv name, to test the binary-file error.
    b.write(QByteArray("\x89PNG\0\0", 6));
    b.close();
    // Named without a suffix, so the export must add ".gift" itself.
    const QString gift = QDir::current().filePath(QStringLiteral("out"));

    ScriptedDialogs script;
    runSampler(script, [&] {
        TSamplerForm* f = SamplerForm;
        // The File menu's accelerators are its own.
        QStringList keys;
        // Collects the letter after '&' in each File menu action, lower-cased; actions without '&'
        // are skipped.
        for (QAction* a : f->File1->actions()) {
            const qsizetype amp = a->text().indexOf(u'&');
            if (amp >= 0)
                keys << a->text().mid(amp + 1, 1).toLower();
        }
        QCOMPARE(keys, (QStringList{"i", "e", "x"}));

        // A file that is not text: a clear error, nothing added.
        expectFile(script, QStringLiteral("CSV table (*.csv)"), binary);
        script.expectError(QStringLiteral(
            "Cannot import picture.csv: The file is not a text file (it holds binary data)."));
        fileMenu(Qt::Key_I);
        QCOMPARE(panel(1), QStringLiteral(" Items: 2"));

        // The report, then Cancel: nothing added.
        expectFile(script, QStringLiteral("CSV table (*.csv)"), csv);
        script.expectModal(QStringLiteral("TImportReportForm"), [](QDialog* d) {
            QTest::mouseClick(static_cast<TImportReportForm*>(d)->CancelButton, Qt::LeftButton);
        });
        fileMenu(Qt::Key_I);
        QCOMPARE(panel(1), QStringLiteral(" Items: 2"));

        // The report, a section for the item without one, then Import.
        expectFile(script, QStringLiteral("CSV table (*.csv)"), csv);
        script.expectModal(QStringLiteral("TImportReportForm"), [](QDialog* d) {
            auto* r = static_cast<TImportReportForm*>(d);
            QCOMPARE(r->FileLabel->text(), QStringLiteral("mine.csv"));
            QCOMPARE(r->ReadyLabel->text(), QStringLiteral("2 items ready to import."));
            QCOMPARE(r->RejectedLabel->text(), QStringLiteral("1 item cannot be imported:"));
            QCOMPARE(r->RejectedList->toPlainText(), QStringLiteral("Line 5: no correct choice"));
            QVERIFY(r->ImportButton->isDefault());
            // The item without a section gets the section at index 4, which is stored and exported
            // as section 5.
            r->SectionBox->setCurrentIndex(4);
            QTest::mouseClick(r->ImportButton, Qt::LeftButton);
        });
        fileMenu(Qt::Key_I);
        QVERIFY2(script.done(), qPrintable(script.report()));
        // After the existing ones, and the first of them on screen.
        QCOMPARE(f->fcDBTreeView1->labels(), (QStringList{"1", "4", "5", "6"}));
        QCOMPARE(header(), QStringLiteral("Item ID: 5"));
        QCOMPARE(panel(1), QStringLiteral(" Items: 4"));

        // Export as GIFT: the suffix is added, and the file reads back as the set.
        expectFile(script, QStringLiteral("GIFT text (*.gift *.txt)"), gift);
        fileMenu(Qt::Key_E);
        const auto back = interchange::readQuestionFile(interchange::Format::Gift, gift + ".gift");
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QStringList texts;
        for (const auto& q : back.items)
            texts << QStringLiteral("%1 %2").arg(q.section).arg(q.text);
        // The export keeps the set's order and each item's section, including the text with a line
        // break.
        QCOMPARE(texts, (QStringList{"2 one", "3 four", "5 Imported one",
                                     "3 Imported, \"two\"\nover two lines"}));
    });
    const QList<Item> stored = readUserSet();
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[2].section, 5);
    QCOMPARE(stored[3].text, QStringLiteral("Imported, \"two\"\nover two lines"));
    // The answer "b,c" marks the second and third choices as correct.
    QCOMPARE(stored[3].correct, (QList<bool>{false, true, true, false, false, false}));
    QVERIFY(stored[3].multiple);
}

void SamplerTest::importIntoALockedSetChangesNothing() {
    writeUserSet({{1, QStringLiteral("one"), false, 3, {"a"}, {true}, {}}});
    const QString aiken = QDir::current().filePath(QStringLiteral("more.txt"));
    QFile f(aiken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two questions in Aiken form: a question line, lettered choices and an ANSWER line, separated
    // by a blank line.
    f.write("First?\nA. yes\nB. no\nANSWER: A\n\nSecond?\nA. yes\nB. no\nANSWER: B\n");
    f.close();
    ScriptedDialogs script;
    runSampler(script, [&] {
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold-lock"), QDir::currentPath()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        expectFile(script, QStringLiteral("Aiken text (*.txt)"), aiken);
        script.expectModal(QStringLiteral("TImportReportForm"), [](QDialog* d) {
            // Import is pressed while the child holds the lock, so the write is refused.
            QTest::mouseClick(static_cast<TImportReportForm*>(d)->ImportButton, Qt::LeftButton);
        });
        // The refusal is shown behind "No questions were imported:".
        script.expectError(QStringLiteral("No questions were imported: The table file "
                                          "\"velmorausr.DAT\" is locked by another program."));
        fileMenu(Qt::Key_I);
        QVERIFY2(script.done(), qPrintable(script.report()));
        // Only item 1 remains, and the table is back in Browse with no partly written record.
        QCOMPARE(SamplerForm->fcDBTreeView1->labels(), QStringList{"1"});
        QCOMPARE(DM->dtUserSet.state(), State::Browse);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
    });
    QCOMPARE(readUserSet().size(), 1);
}

int main(int argc, char** argv) {
    // Exactly two arguments, "--hold-lock" and a directory, run the lock holder under a
    // QCoreApplication. Any other command line runs the tests.
    if (argc == 3 && QByteArray(argv[1]) == "--hold-lock") {
        QCoreApplication core(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    SamplerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "sampler_test.moc"
