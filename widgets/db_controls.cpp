/*
 * Binds edit boxes, a check box, a record navigator and a record list to one table through a data
 * source. Each control owns a FieldLink that turns the source's dataChange and stateChange signals
 * into reload. User input goes back through FieldLink::write, and writing_ keeps the table's echo
 * of that write from being reloaded over the typing. Moves from the navigator or the tree first
 * call checkBrowseMode, and every table call runs inside app::guard. DBTreeView keeps each node's
 * record number in an item role, and its following_ flag separates its own selection changes from
 * the user's.
 */
#include "widgets/db_controls.h"

#include "app/dialogs.h"
#include "widgets/button_keys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QToolButton>

namespace widgets {

using store::Table;

// A closed table starts nothing and returns false. An empty browsing table gets an insert, because
// there is no record to edit. A table already editing or inserting is left as it is.
bool beginEditing(Table& table) {
    if (!table.isOpen())
        return false;
    if (table.state() == store::State::Browse) {
        if (table.isEmpty())
            table.insert();
        else
            table.edit();
    }
    // The state is read again rather than assumed, so the result reflects what insert or edit
    // actually left the table in.
    return table.state() == store::State::Edit || table.state() == store::State::Insert;
}

void checkBrowseMode(Table& table) {
    if (!table.isOpen())
        return;
    if (table.state() == store::State::Insert) {
        const QStringList names = table.fieldNames();
        // An insert whose fields are all still null counts as untouched. It is cancelled, not
        // posted, so just moving away stores no empty record.
        const bool touched = std::any_of(names.begin(), names.end(),
                                         [&](const QString& f) { return !table.isNull(f); });
        if (!touched) {
            table.cancel();
            return;
        }
    }
    // An edit, or an insert with something typed into it, is posted; a browsing table is left
    // alone.
    if (table.state() != store::State::Browse)
        table.post();
}

// --- FieldLink ---------------------------------------------------------------------------

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::setDataSource(store::DataSource* source) {
    // Dropping every connection from the old source stops stale reloads. The reload at the end
    // refreshes the control for the new source, including a null one.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &store::DataSource::dataChange, this, &FieldLink::onDataChange);
        connect(source_, &store::DataSource::stateChange, this, [this] {
            // A state change caused by write itself, such as beginEditing switching to Edit, would
            // otherwise reload the control over what is being typed.
            if (!writing_)
                Q_EMIT reload();
        });
    }
    Q_EMIT reload();
}

void FieldLink::setDataField(const QString& field) {
    field_ = field;
    Q_EMIT reload();
}

Table* FieldLink::table() const {
    return source_ ? source_->table() : nullptr;
}

bool FieldLink::active() const {
    const Table* t = table();
    // Being active needs a field name as well as an open table. While the link is inactive, value
    // gives an invalid QVariant and write returns false.
    return t && t->isOpen() && !field_.isEmpty();
}

QVariant FieldLink::value() const {
    if (!active())
        return {};
    QVariant v;
    // v is assigned only if the read inside app::guard completes; otherwise it stays invalid.
    app::guard([&] { v = table()->value(field_); });
    return v;
}

bool FieldLink::write(const QVariant& value) {
    if (!active())
        return false;
    Table& t = *table();
    // writing_ covers both beginning the edit and setting the value, so the dataChange and
    // stateChange these raise are skipped by this link.
    writing_ = true;
    const bool ok = app::guard([&] {
        if (beginEditing(t))
            t.setValue(field_, value);
    });
    writing_ = false;
    // Success needs the guarded block to pass and the table to have left Browse. On false, the
    // controls reload the stored value.
    return ok && t.state() != store::State::Browse;
}

void FieldLink::onDataChange(const QString& field) {
    if (writing_)
        return;
    // An empty field name stands for the whole record, so every link reloads. Otherwise only the
    // link whose field matches reloads, ignoring case.
    if (field.isEmpty() || field.compare(field_, Qt::CaseInsensitive) == 0)
        Q_EMIT reload();
}

// --- DBEdit, DBMemo, DBCheckBox ------------------------------------------------------------

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
    connect(&link_, &FieldLink::reload, this, &DBEdit::load);
    // textEdited fires only for user edits, not for setText in load, so this control needs no
    // loading flag. A refused write puts the stored text back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!link_.write(text))
            load();
    });
    load();
}

void DBEdit::load() {
    setReadOnly(!link_.active());
    const QString v = link_.value().toString();
    // Text is set only when it differs, so the cursor stays where the user left it.
    if (text() != v)
        setText(v);
}

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab goes on to the next control, as everywhere else: a tab in a question or a note is
    // not worth a keyboard that cannot leave the box.
    setTabChangesFocus(true);
    connect(&link_, &FieldLink::reload, this, &DBMemo::load);
    // textChanged also fires for setPlainText, so loading_ marks load's own changes and keeps them
    // from being written back as an edit.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_)
            return;
        if (!link_.write(toPlainText()))
            load();
    });
    load();
}

void DBMemo::load() {
    setReadOnly(!link_.active());
    const QString v = link_.value().toString();
    if (toPlainText() != v) {
        loading_ = true;
        setPlainText(v);
        loading_ = false;
    }
}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    connect(&link_, &FieldLink::reload, this, &DBCheckBox::load);
    load();
}

// Qt's own toggling is replaced: the new value is the opposite of the stored one. load then shows
// whatever the table holds, so a refused write leaves the box as it was.
void DBCheckBox::nextCheckState() {
    if (link_.active())
        link_.write(!link_.value().toBool());
    load();
}

void DBCheckBox::load() {
    const QVariant v = link_.value();
    // A flag never set (a new item's) reads false: unchecked, not half-checked, which a screen
    // reader would call checked.
    setCheckState(link_.active() && v.toBool() ? Qt::Checked : Qt::Unchecked);
}

// --- DBNavigator ------------------------------------------------------------------------------

namespace {

// The classic glyphs: a bar and a triangle for first/last, a triangle for prior/next.
QIcon navigatorIcon(DBNavigator::Button which) {
    // Each glyph is drawn at 16 and 32 pixels on a 16-unit grid, in black for Normal and grey for
    // Disabled, so the icon has both sizes and both looks.
    QIcon icon;
    for (const int size : {16, 32}) {
        for (const bool enabled : {true, false}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(size / 16.0, size / 16.0);
            const QColor ink = enabled ? QColor(0, 0, 0) : QColor(160, 160, 160);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // First and Prior point left. First and Last add a bar just beyond the triangle's tip,
            // at x 4 to 5.8 on the left or 10.2 to 12 on the right.
            const bool left = which == DBNavigator::First || which == DBNavigator::Prior;
            const bool bar = which == DBNavigator::First || which == DBNavigator::Last;
            QPainterPath tri;
            if (left) {
                tri.moveTo(11.5, 3.5);
                tri.lineTo(11.5, 12.5);
                tri.lineTo(6.5, 8);
            } else {
                tri.moveTo(4.5, 3.5);
                tri.lineTo(4.5, 12.5);
                tri.lineTo(9.5, 8);
            }
            tri.closeSubpath();
            p.drawPath(tri);
            if (bar)
                p.drawRect(left ? QRectF(4, 3.5, 1.8, 9) : QRectF(10.2, 3.5, 1.8, 9));
            p.end();
            icon.addPixmap(pm, enabled ? QIcon::Normal : QIcon::Disabled);
        }
    }
    return icon;
}

} // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    // Both tables follow the order of the Button enum, because index i is cast to Button.
    static const char* const hints[] = {"First item", "Prior item", "Next item", "Last item"};
    static const char* const names[] = {"nbFirst", "nbPrior", "nbNext", "nbLast"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(names[i]));
        b->setIcon(navigatorIcon(Button(i)));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(25, 25);
        b->setToolTip(QLatin1String(hints[i]));
        b->setAccessibleName(QLatin1String(hints[i]));
        b->setAutoRaise(false);
        pressOnKeys(b, ButtonKeys::AcceleratorAndEnter);
        // i is captured by value, so each button reports its own Button.
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        layout->addWidget(b);
        buttons_[i] = b;
    }
    follow();
}

void DBNavigator::setDataSource(store::DataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &store::DataSource::dataChange, this, [this](const QString& field) {
            // Only changes with an empty field name refresh the buttons; a single field's edit
            // leaves them and edge_ unchanged.
            if (field.isEmpty()) {
                edge_ = Edge::None;
                follow();
            }
        });
        connect(source_, &store::DataSource::stateChange, this, [this] {
            edge_ = Edge::None;
            follow();
        });
    }
    follow();
}

void DBNavigator::click(Button which) {
    Table* t = source_ ? source_->table() : nullptr;
    if (!t || !t->isOpen())
        return;
    app::guard([&] {
        // The current edit is posted or cancelled before the move, inside the same guard.
        checkBrowseMode(*t);
        switch (which) {
        case First:
            t->first();
            break;
        case Prior:
            t->prior();
            break;
        case Next:
            t->next();
            break;
        case Last:
            t->last();
            break;
        }
    });
    // First and Last reach an end of the table: the buttons towards it go off, as after
    // moving past it, until the next move.
    edge_ = which == First ? Edge::Start : which == Last ? Edge::End : Edge::None;
    follow();
}

void DBNavigator::follow() {
    const Table* t = source_ ? source_->table() : nullptr;
    // While the table is closed, empty or inserting a new record, all four buttons go off.
    const bool any = t && t->isOpen() && !t->isEmpty() && t->state() != store::State::Insert;
    const bool up = any && !t->bof() && edge_ != Edge::Start;
    // For example, after Last the table may sit on the last record with eof still false, yet edge_
    // End turns Next and Last off until the next move.
    const bool down = any && !t->eof() && edge_ != Edge::End;
    buttons_[First]->setEnabled(up);
    buttons_[Prior]->setEnabled(up);
    buttons_[Next]->setEnabled(down);
    buttons_[Last]->setEnabled(down);
}

// --- DBTreeView ------------------------------------------------------------------------------

namespace {
// Holds each node's record number in column 0.
constexpr int RecNoRole = Qt::UserRole + 1;
}

DBTreeView::DBTreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        // Selection changes made by the view itself set following_ and are not treated as the
        // user's choice.
        if (!following_)
            onSelection();
    });
}

void DBTreeView::setDataSource(store::DataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &store::DataSource::dataChange, this, &DBTreeView::onDataChange);
        connect(source_, &store::DataSource::stateChange, this,
                [this] { onDataChange(QString()); });
    }
    // stale_ forces a full rebuild, because the list may belong to a different table.
    stale_ = true;
    onDataChange(QString());
}

void DBTreeView::setListField(const QString& field) {
    field_ = field;
    stale_ = true;
    onDataChange(QString());
}

QList<int> DBTreeView::recordNumbers() const {
    QList<int> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out.push_back(topLevelItem(i)->data(0, RecNoRole).toInt());
    return out;
}

QStringList DBTreeView::labels() const {
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out.push_back(topLevelItem(i)->text(0));
    return out;
}

void DBTreeView::onDataChange(const QString& field) {
    if (!field.isEmpty())
        return; // a field of the record being edited: the list shows stored values
    Table* t = source_ ? source_->table() : nullptr;
    // Without a table, an open table or a list field, the list empties and is marked stale, so it
    // is rebuilt once it is bound again.
    if (!t || !t->isOpen() || field_.isEmpty()) {
        following_ = true;
        clear();
        following_ = false;
        stale_ = true;
        return;
    }
    // While a record is being edited or inserted, the labels keep the stored values and only the
    // selection follows.
    if (t->state() != store::State::Browse) {
        selectCurrent();
        return;
    }
    app::guard([&] {
        // A rebuild happens when the list is stale, when the count differs, or when the current
        // record number has no node. Otherwise only the current node's label is refreshed, for
        // example after a post.
        bool rebuildNeeded = stale_ || t->recordCount() != topLevelItemCount();
        if (!rebuildNeeded && !t->isEmpty()) {
            const QList<int> recs = recordNumbers();
            const int at = recs.indexOf(t->recNo());
            if (at < 0)
                rebuildNeeded = true;
            else
                topLevelItem(at)->setText(0, t->asText(field_));
        }
        if (rebuildNeeded)
            rebuild();
    });
    selectCurrent();
}

void DBTreeView::rebuild() {
    Table* t = source_->table();
    QList<QPair<int, QString>> rows;
    {
        // A quiet walk: the controls bound to the table must not see these moves.
        const QSignalBlocker quiet(t);
        const int rec = t->recNo();
        // The bof and eof flags are kept alongside the record number, because at either end the
        // number alone would not restore the same position. A position past the end is restored by
        // last and then next.
        const bool atBof = t->bof(), atEof = t->eof();
        auto restore = [&] {
            if (t->isEmpty())
                return;
            if (atBof) {
                t->first();
            } else if (atEof) {
                t->last();
                t->next();
            } else {
                t->setRecNo(rec);
            }
        };
        // If a read fails mid-walk, the cursor is restored before the error propagates.
        try {
            for (t->first(); !t->eof(); t->next())
                rows.push_back({t->recNo(), t->asText(field_)});
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    // Clearing and adding items fire currentItemChanged, and following_ keeps those signals from
    // moving the table.
    following_ = true;
    clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& [rec, label] : rows) {
        auto* item = new QTreeWidgetItem(QStringList{label});
        item->setData(0, RecNoRole, rec);
        items.push_back(item);
    }
    addTopLevelItems(items);
    following_ = false;
    stale_ = false;
}

void DBTreeView::selectCurrent() {
    const Table* t = source_ ? source_->table() : nullptr;
    // During an insert, or without an open table, the search is for record number 0.
    // setCurrentItem(nullptr) clears the selection when no node has it.
    const int rec = t && t->isOpen() && t->state() != store::State::Insert ? t->recNo() : 0;
    following_ = true;
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < topLevelItemCount() && !found; ++i)
        if (topLevelItem(i)->data(0, RecNoRole).toInt() == rec)
            found = topLevelItem(i);
    setCurrentItem(found);
    if (found)
        scrollToItem(found);
    following_ = false;
}

void DBTreeView::onSelection() {
    Table* t = source_ ? source_->table() : nullptr;
    QTreeWidgetItem* item = currentItem();
    if (!t || !t->isOpen() || !item)
        return;
    const int rec = item->data(0, RecNoRole).toInt();
    // Choosing the node that is already current does nothing, unless an insert is pending. In that
    // case the insert is posted or cancelled and the table returns to that record.
    if (rec == t->recNo() && t->state() != store::State::Insert)
        return;
    app::guard([&] {
        checkBrowseMode(*t);
        t->setRecNo(rec);
    });
    // Selecting afterwards makes the selection match where the table actually ended up.
    selectCurrent();
}

} // namespace widgets
