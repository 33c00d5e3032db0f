// The data-aware controls over a small table of their own: showing, beginning an edit by typing
// or clicking, posting on a move, following the table, and the tree of records.

#include "support/scripted_dialogs.h"
#include "widgets/db_controls.h"

#include <QAccessible>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using store::FieldType;
using store::State;
using namespace widgets;

// Qt Test calls init before and cleanup after every test function and every data row, so each test
// starts with a new session and table in its own temporary directory, and builds its window of
// controls with showControls.
class DbControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets up the session, table and data source only; the table stays closed until fill opens it.
    void init();
    void cleanup();
    void typingBeginsEditing_data();
    void typingBeginsEditing();
    void checkBoxShowsNeverSetFlagAsUnchecked();
    void controlsFollowTheTable();
    void navigatorPostsAndMoves();
    void untouchedNewRecordIsDroppedOnMove();
    void treeListsSelectsAndFollows();

private:
    // `n` records: TXT "text k", NAME "name k", FLAG as given (null when not).
    void fill(int n, bool flag = true);
    // Builds and shows one window holding an edit on NAME, a memo on TXT, a check box on FLAG, a
    // navigator and a tree labelled by ID, all bound to ds_.
    void showControls();

    // Any error box would be unexpected; the script fails the test instead of blocking on it.
    std::unique_ptr<testsupport::ScriptedDialogs> script_;
    // Made the current directory in init, so the relative file name t.DAT lands inside it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Restored in cleanup before dir_ is destroyed.
    QString oldDir_;
    std::unique_ptr<store::Session> session_;
    std::unique_ptr<store::Table> table_;
    std::unique_ptr<store::DataSource> ds_;
    std::unique_ptr<QWidget> window_;
    // Owned by window_ through Qt parenting; they dangle once window_ is reset.
    DBEdit* edit_ = nullptr;
    DBMemo* memo_ = nullptr;
    DBCheckBox* box_ = nullptr;
    DBNavigator* nav_ = nullptr;
    DBTreeView* tree_ = nullptr;
};

void DbControlsTest::init() {
    // Created first, so it is in place before anything below can raise a message box.
    script_ = std::make_unique<testsupport::ScriptedDialogs>();
    dir_ = std::make_unique<QTemporaryDir>();
    oldDir_ = QDir::currentPath();
    QDir::setCurrent(dir_->path());
    session_ = std::make_unique<store::Session>(QStringLiteral("Test"));
    table_ = std::make_unique<store::Table>(*session_);
    table_->setFileName(QStringLiteral("t.DAT"));
    store::Schema schema;
    // ID is an AutoInc key, so records get 1, 2, 3 in append order; the tree shows these numbers
    // as its labels.
    schema.fields = {{QStringLiteral("ID"), FieldType::AutoInc},
                     {QStringLiteral("TXT"), FieldType::Memo},
                     {QStringLiteral("NAME"), FieldType::Text},
                     {QStringLiteral("FLAG"), FieldType::Boolean}};
    schema.keyField = QStringLiteral("ID");
    table_->setSchema(schema);
    // Every control attaches to this data source, not to the table directly.
    ds_ = std::make_unique<store::DataSource>(table_.get());
}

void DbControlsTest::cleanup() {
    // Teardown runs from the widgets inward: the controls go before the data source they watch,
    // the data source before its table, the table before its session.
    window_.reset();
    ds_.reset();
    table_.reset();
    session_.reset();
    QDir::setCurrent(oldDir_);
    dir_.reset();
    // Read before the script is destroyed; the check comes last because a failing QVERIFY2 returns
    // from cleanup, and by then everything is already torn down.
    const bool clean = script_->done();
    const QString report = script_->report();
    script_.reset();
    QVERIFY2(clean, qPrintable(report));
}

// Opens the table, appends n records and ends on the first. With n = 3, FLAG is true, false, true,
// since only odd k sets it true; with flag false, FLAG is never written. With n = 0 the table is
// left open and empty.
void DbControlsTest::fill(int n, bool flag) {
    table_->open();
    for (int k = 1; k <= n; ++k) {
        table_->append();
        table_->setText(QStringLiteral("TXT"), QStringLiteral("text %1").arg(k));
        table_->setText(QStringLiteral("NAME"), QStringLiteral("name %1").arg(k));
        if (flag)
            table_->setBoolean(QStringLiteral("FLAG"), k % 2 == 1);
        table_->post();
    }
    table_->first();
}

void DbControlsTest::showControls() {
    window_ = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(window_.get());
    edit_ = new DBEdit(window_.get());
    memo_ = new DBMemo(window_.get());
    box_ = new DBCheckBox(QStringLiteral("a."), window_.get());
    nav_ = new DBNavigator(window_.get());
    tree_ = new DBTreeView(window_.get());
    // Exercises the case-insensitive match: "name" binds to the NAME field.
    edit_->setDataField(QStringLiteral("name")); // names match without regard to case
    memo_->setDataField(QStringLiteral("TXT"));
    box_->setDataField(QStringLiteral("FLAG"));
    tree_->setListField(QStringLiteral("ID"));
    for (auto* w : std::initializer_list<QWidget*>{edit_, memo_, box_, nav_, tree_})
        l->addWidget(w);
    edit_->setDataSource(ds_.get());
    memo_->setDataSource(ds_.get());
    box_->setDataSource(ds_.get());
    nav_->setDataSource(ds_.get());
    tree_->setDataSource(ds_.get());
    window_->show();
    // Waits for the window to be mapped, so key and mouse events reach real, visible widgets.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// Each row gives the record count for fill, which control is typed into, the expected table state
// as an int, and the text expected after typing "xy". On a record the cursor goes to the end, so
// "name 1" becomes "name 1xy"; on an empty set typing starts an insert and the field holds just
// "xy".
void DbControlsTest::typingBeginsEditing_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("memo");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("typed");
    QTest::addRow("edit on an item") << 2 << false << int(State::Edit) << "name 1xy";
    QTest::addRow("memo on an item") << 2 << true << int(State::Edit) << "text 1xy";
    QTest::addRow("insert on an empty set") << 0 << false << int(State::Insert) << "xy";
    QTest::addRow("memo on an empty set") << 0 << true << int(State::Insert) << "xy";
}

void DbControlsTest::typingBeginsEditing() {
    QFETCH(int, records);
    QFETCH(bool, memo);
    QFETCH(int, state);
    QFETCH(QString, typed);
    fill(records);
    showControls();
    // The cast gives the conditional operator a common type, QWidget*.
    QWidget* target = memo ? static_cast<QWidget*>(memo_) : edit_;
    target->setFocus();
    // Puts the cursor after the existing text, so the letters are appended rather than put in
    // front.
    if (memo)
        memo_->moveCursor(QTextCursor::End);
    else
        edit_->end(false);
    QTest::keyClicks(target, QStringLiteral("xy"));
    QCOMPARE(int(table_->state()), state);
    // Every typed letter reached the record, none was lost to the reload an insert causes.
    QCOMPARE(table_->asText(memo ? QStringLiteral("TXT") : QStringLiteral("NAME")), typed);
    QCOMPARE(memo ? memo_->toPlainText() : edit_->text(), typed);
    // The other control still shows the record's own value.
    const QString other = memo ? edit_->text() : memo_->toPlainText();
    // On an empty set the other control belongs to the new record and is blank.
    QCOMPARE(other, records ? QString::fromLatin1(memo ? "name 1" : "text 1") : QString());
    table_->post();
    table_->first();
    QCOMPARE(table_->asText(memo ? QStringLiteral("TXT") : QStringLiteral("NAME")), typed);
    // Editing adds no record, while an insert on an empty set adds one: 2 records stay 2, and 0
    // becomes 1.
    QCOMPARE(table_->recordCount(), std::max(records, 1));
}

void DbControlsTest::checkBoxShowsNeverSetFlagAsUnchecked() {
    // FLAG is left null, which is the case the check box must show as unchecked.
    fill(1, false);
    showControls();
    // A flag never set reads false, on screen and to a screen reader alike.
    const auto checkedForReader = [this] {
        return QAccessible::queryAccessibleInterface(box_)->state().checked;
    };
    QCOMPARE(box_->checkState(), Qt::Unchecked);
    QVERIFY(!checkedForReader());
    // The first click makes it true.
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(8, box_->height() / 2));
    QCOMPARE(table_->state(), State::Edit);
    QCOMPARE(table_->value(QStringLiteral("FLAG")), QVariant(true));
    QCOMPARE(box_->checkState(), Qt::Checked);
    QVERIFY(checkedForReader());
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(8, box_->height() / 2));
    QCOMPARE(table_->value(QStringLiteral("FLAG")), QVariant(false));
    QCOMPARE(box_->checkState(), Qt::Unchecked);
    // Cancel returns FLAG to null, which still shows unchecked.
    table_->cancel();
    QCOMPARE(box_->checkState(), Qt::Unchecked);
}

void DbControlsTest::controlsFollowTheTable() {
    // The controls are bound while the table is still closed, so they must react to it opening
    // later.
    showControls();
    // Closed: nothing to show and nothing to type into.
    QVERIFY(edit_->isReadOnly());
    QVERIFY(memo_->isReadOnly());
    QCOMPARE(box_->checkState(), Qt::Unchecked);
    // Opening the table through fill is what makes the controls editable and filled.
    fill(3);
    QVERIFY(!edit_->isReadOnly());
    QCOMPARE(edit_->text(), QStringLiteral("name 1"));
    table_->next();
    table_->next();
    QCOMPARE(edit_->text(), QStringLiteral("name 3"));
    QCOMPARE(memo_->toPlainText(), QStringLiteral("text 3"));
    // Record 3 is odd, so fill set its FLAG true.
    QCOMPARE(box_->checkState(), Qt::Checked);
    // A value set by code shows at once.
    table_->edit();
    table_->setText(QStringLiteral("NAME"), QStringLiteral("renamed"));
    QCOMPARE(edit_->text(), QStringLiteral("renamed"));
    // Cancelling drops the unposted value, and the edit goes back to the stored name.
    table_->cancel();
    QCOMPARE(edit_->text(), QStringLiteral("name 3"));
    table_->close();
    QCOMPARE(edit_->text(), QString());
    QVERIFY(edit_->isReadOnly());
}

void DbControlsTest::navigatorPostsAndMoves() {
    fill(3);
    showControls();
    const char* hints[] = {"First item", "Prior item", "Next item", "Last item"};
    // Button(i) relies on First, Prior, Next and Last being the values 0 to 3, in the order of
    // hints.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(nav_->button(DBNavigator::Button(i))->toolTip(), QLatin1String(hints[i]));
    // On the first record after opening there is nothing before it.
    QVERIFY(!nav_->button(DBNavigator::First)->isEnabled());
    QVERIFY(!nav_->button(DBNavigator::Prior)->isEnabled());
    QVERIFY(nav_->button(DBNavigator::Next)->isEnabled());

    edit_->setFocus();
    edit_->end(false);
    // The typed "!" starts an edit; the Next click has to post it before it moves.
    QTest::keyClicks(edit_, QStringLiteral("!"));
    QTest::mouseClick(nav_->button(DBNavigator::Next), Qt::LeftButton);
    QCOMPARE(table_->state(), State::Browse);
    QCOMPARE(table_->recNo(), 2);
    QCOMPARE(edit_->text(), QStringLiteral("name 2"));
    // Goes back to record 1 to read what the move posted.
    table_->first();
    QCOMPARE(table_->asText(QStringLiteral("NAME")), QStringLiteral("name 1!"));

    QTest::mouseClick(nav_->button(DBNavigator::Last), Qt::LeftButton);
    QCOMPARE(table_->recNo(), 3);
    // At the end: nothing further to go to.
    QVERIFY(!nav_->button(DBNavigator::Next)->isEnabled());
    QVERIFY(!nav_->button(DBNavigator::Last)->isEnabled());
    QTest::mouseClick(nav_->button(DBNavigator::Prior), Qt::LeftButton);
    QCOMPARE(table_->recNo(), 2);
    QTest::mouseClick(nav_->button(DBNavigator::First), Qt::LeftButton);
    QCOMPARE(edit_->text(), QStringLiteral("name 1!"));
}

void DbControlsTest::untouchedNewRecordIsDroppedOnMove() {
    fill(2);
    showControls();
    table_->insert();
    QVERIFY(!nav_->button(DBNavigator::Next)->isEnabled()); // a new record is not in the order
    // An insert with nothing typed is dropped, so the count stays at 2; after NAME is set, the
    // next one is kept and the count becomes 3.
    checkBrowseMode(*table_);
    QCOMPARE(table_->state(), State::Browse);
    QCOMPARE(table_->recordCount(), 2);
    table_->insert();
    table_->setText(QStringLiteral("NAME"), QStringLiteral("kept"));
    checkBrowseMode(*table_);
    QCOMPARE(table_->recordCount(), 3);
}

void DbControlsTest::treeListsSelectsAndFollows() {
    showControls();
    // With the table closed, the tree has no nodes.
    QCOMPARE(tree_->topLevelItemCount(), 0);
    fill(3);
    QCOMPARE(tree_->labels(), (QStringList{"1", "2", "3"}));
    QCOMPARE(tree_->currentItem()->text(0), QStringLiteral("1"));
    // The walk that fills the tree leaves the controls and the position alone.
    QCOMPARE(edit_->text(), QStringLiteral("name 1"));
    // The table is still at its start, so building the tree did not leave it moved.
    QVERIFY(table_->bof());

    // Selecting a node posts what was typed and makes its record current.
    edit_->setFocus();
    edit_->end(false);
    QTest::keyClicks(edit_, QStringLiteral("?"));
    // The third top-level node is the one labelled "3", so record 3 becomes current.
    tree_->setCurrentItem(tree_->topLevelItem(2));
    QCOMPARE(table_->state(), State::Browse);
    QCOMPARE(table_->asText(QStringLiteral("NAME")), QStringLiteral("name 3"));
    QCOMPARE(edit_->text(), QStringLiteral("name 3"));

    // The tree follows moves, new records and deletions.
    table_->first();
    QCOMPARE(tree_->currentItem()->text(0), QStringLiteral("1"));
    // Record 1 shows the "?" posted when the tree selection moved away from it.
    QCOMPARE(table_->asText(QStringLiteral("NAME")), QStringLiteral("name 1?"));
    table_->append();
    table_->setText(QStringLiteral("NAME"), QStringLiteral("four"));
    table_->post();
    QCOMPARE(tree_->labels(), (QStringList{"1", "2", "3", "4"}));
    // The appended record, ID 4, is current after the post, and the tree selects it.
    QCOMPARE(tree_->currentItem()->text(0), QStringLiteral("4"));
    table_->setRecNo(2);
    // Removes record 2, whose ID is 2, so its label leaves the list.
    table_->remove();
    QCOMPARE(tree_->labels(), (QStringList{"1", "3", "4"}));
    // The tree selects whichever record the table lands on after the delete, whatever that record
    // is.
    QCOMPARE(tree_->currentItem()->text(0), QString::number(table_->asInteger("ID")));
    // Emptying and then closing the table both leave the tree with no nodes.
    table_->emptyTable();
    QCOMPARE(tree_->topLevelItemCount(), 0);
    table_->close();
    QCOMPARE(tree_->topLevelItemCount(), 0);
}

// Generates main, which runs every private slot as a test.
QTEST_MAIN(DbControlsTest)
#include "db_controls_test.moc"
