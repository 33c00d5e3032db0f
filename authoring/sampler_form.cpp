/*
 * The authoring window for the user question set shows a tree of item IDs beside four tab pages of
 * data-aware controls. Those controls are bound to the data module's dsUserSet, together with a
 * navigator, Save and Cancel buttons, menus, a tool bar and four status panels. OpenSampler hides
 * the main window, fills the section list, opens the table and shows this window modally; closing
 * asks first, then shows the main window again and closes the table. Add and Edit disable
 * navigation until Save posts the type and section read from the combo box and list, or Cancel
 * drops the changes; TDM's handlers keep the header, panels and buttons in step with the table's
 * state. Import and export convert between the table and the interchange formats through file
 * dialogs made on first use, and both refuse while an item is being edited.
 */
#include "authoring/sampler_form.h"

#include "app/about_form.h"
#include "app/dialogs.h"
#include "app/main_form.h"
#include "authoring/dm.h"
#include "authoring/import_report_form.h"
#include "data/fields.h"
#include "grading/grading.h"
#include "interchange/formats.h"
#include "interchange/user_set.h"
#include "ui/forms.h"
#include "widgets/button_keys.h"
#include "widgets/db_controls.h"
#include "widgets/menu_keys.h"
#include "widgets/outlined_label.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using store::State;

namespace {

// Layout of the six choice rows: row i starts at 8 + 36·i, so row "f." (i = 5) is at 188.
constexpr int ChoiceTop = 8;
constexpr int ChoiceStep = 36; // rows of the "Responce choices" page
constexpr int ChoiceEditLeft = 44;
constexpr int ChoiceRightGap = 10;
// Pixel widths of the four status panels. Panel 0 holds the item ID, 1 the count, 2 the table
// state and 3 " Modified" or " Saved".
const int PanelWidths[4] = {70, 80, 100, 100};

// The file dialogs' name filters, one per format, and the suffix an export adds when the name
// has none.
struct FileKind {
    interchange::Format format;
    const char* filter;
    const char* suffix;
};
// The order here is the order of the filters in both dialogs, and the first entry is the fallback
// of fileKindOf.
const FileKind FileKinds[] = {
    {interchange::Format::Aiken, "Aiken text (*.txt)", "txt"},
    {interchange::Format::Gift, "GIFT text (*.gift *.txt)", "gift"},
    {interchange::Format::Csv, "CSV table (*.csv)", "csv"},
    {interchange::Format::Yaml, "Palvexa YAML (*.yaml *.yml)", "yaml"},
};

// Matches the selected filter's text exactly; a filter not in the table falls back to Aiken.
const FileKind& fileKindOf(const QFileDialog* dialog) {
    for (const FileKind& k : FileKinds) {
        if (dialog->selectedNameFilter() == QLatin1String(k.filter))
            return k;
    }
    return FileKinds[0];
}

enum class Glyph { Add, Edit, Delete, Save, Cancel };

// The little pictures of the tool bar and the two buttons, drawn so they stay crisp at any scale.
QIcon glyph(Glyph g) {
    QIcon icon;
    // One pixmap per size, each drawn in a 16-unit space scaled up (48 px scales by 3), so QIcon
    // can pick the nearest size without blurring.
    for (const int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        switch (g) {
        case Glyph::Add:
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2.5, 1.5, 9, 12));
            p.setPen(QPen(QColor(0, 128, 0), 2.4, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(11.5, 7.5), QPointF(11.5, 15));
            p.drawLine(QPointF(7.75, 11.25), QPointF(15.25, 11.25));
            break;
        case Glyph::Edit: {
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 9, 12));
            QPainterPath pencil;
            pencil.moveTo(13.5, 3);
            pencil.lineTo(15.5, 5);
            pencil.lineTo(8, 12.5);
            pencil.lineTo(5.2, 13.3);
            pencil.lineTo(6, 10.5);
            pencil.closeSubpath();
            p.setPen(QPen(QColor(60, 40, 0), 0.8));
            p.setBrush(QColor(240, 190, 40));
            p.drawPath(pencil);
            break;
        }
        // Delete and Cancel share the same red cross.
        case Glyph::Delete:
        case Glyph::Cancel:
            p.setPen(QPen(QColor(200, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
            break;
        case Glyph::Save: {
            QPainterPath tick;
            tick.moveTo(2.5, 8.5);
            tick.lineTo(6.3, 12.3);
            tick.lineTo(13.5, 3.8);
            p.setPen(QPen(QColor(0, 140, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
            break;
        }
        }
        // Painting is ended before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QLabel* pageLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Made without a parent; addTab later gives the page to the tab widget.
QWidget* page(const QString& name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

} // namespace

// Actions come first because the menus, tool bar and tree view's context menu all add AddAct,
// EditAct and DelAct. The status bar is built after the pages; FormCreate runs last, once every
// control exists.
TSamplerForm::TSamplerForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("SamplerForm"));
    setWindowTitle(QStringLiteral("Orvenda Test Sampler"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(12);
    setFont(f);

    buildActions();
    buildMenus();
    buildToolBar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    fcDBTreeView1 = new widgets::DBTreeView(Splitter1);
    fcDBTreeView1->setObjectName(QStringLiteral("fcDBTreeView1"));
    fcDBTreeView1->setMinimumWidth(40);
    fcDBTreeView1->setAccessibleName(QStringLiteral("Items"));
    fcDBTreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    fcDBTreeView1->addActions({AddAct, EditAct, DelAct});

    Splitter1->addWidget(fcDBTreeView1);
    Splitter1->addWidget(buildPages());
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({125, 521});
    layout->addWidget(Splitter1);
    setCentralWidget(central);

    buildStatusBar();

    // The data-aware controls show the data module's table.
    if (DM) {
        store::DataSource* ds = &DM->dsUserSet;
        fcDBTreeView1->setListField(data::Q_ID);
        fcDBTreeView1->setDataSource(ds);
        DBMemo1->setDataField(data::Q_TEXT);
        DBMemo1->setDataSource(ds);
        DBMemo2->setDataField(data::Q_EXPL);
        DBMemo2->setDataSource(ds);
        // Each of the six rows binds its check box to an answer field and its edit to the matching
        // choice field.
        for (int i = 0; i < 6; ++i) {
            DBCheckBox[i]->setDataField(data::answerField(i));
            DBCheckBox[i]->setDataSource(ds);
            DBEdit[i]->setDataField(data::choiceField(i));
            DBEdit[i]->setDataSource(ds);
        }
        DBNavigator1->setDataSource(ds);
    }

    setMinimumSize(646, 462);
    resize(646, 481);

    // Entering the page by a focus move inside this window; focus coming back from a drop-down
    // list or from another window is no entry.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside = [this](QWidget* w) { return w && TabSheet2->isAncestorOf(w); };
        const bool fromThisWindow = old && old->window() == this;
        if (inside(now) && fromThisWindow && !inside(old) && now != ListBox1)
            app::guard([this] { TabSheet2Enter(); });
    });

    app::guard([this] { FormCreate(); });
}

void TSamplerForm::buildActions() {
    const auto make = [this](const QString& name, const QString& text, Glyph g,
                             void (TSamplerForm::*handler)()) {
        // The icon text drops the mnemonic ampersand for the tool bar, e.g. "&Add new item" shows
        // as "Add new item" under its icon.
        auto* a = new QAction(glyph(g), text, this);
        a->setObjectName(name);
        a->setIconText(QString(text).remove(QLatin1Char('&')));
        connect(a, &QAction::triggered, this,
                [this, handler] { app::guard([&] { (this->*handler)(); }); });
        return a;
    };
    AddAct = make(QStringLiteral("AddAct"), QStringLiteral("&Add new item"), Glyph::Add,
                  &TSamplerForm::AddActExecute);
    EditAct = make(QStringLiteral("EditAct"), QStringLiteral("&Edit item"), Glyph::Edit,
                   &TSamplerForm::EditActExecute);
    DelAct = make(QStringLiteral("DelAct"), QStringLiteral("&Delete Item"), Glyph::Delete,
                  &TSamplerForm::DelActExecute);
}

void TSamplerForm::buildMenus() {
    // F10 opens the menu bar, through the project's menu-keys helper.
    widgets::openMenusWithF10(this);
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Importquestions1 = File1->addAction(QStringLiteral("&Import questions..."));
    Importquestions1->setObjectName(QStringLiteral("Importquestions1"));
    connect(Importquestions1, &QAction::triggered, this,
            [this] { app::guard([this] { Importquestions1Click(); }); });
    Exportquestions1 = File1->addAction(QStringLiteral("&Export questions..."));
    Exportquestions1->setObjectName(QStringLiteral("Exportquestions1"));
    connect(Exportquestions1, &QAction::triggered, this,
            [this] { app::guard([this] { Exportquestions1Click(); }); });
    File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Exit1, &QAction::triggered, this, [this] { app::guard([this] { Exit1Click(); }); });

    Items1 = menuBar()->addMenu(QStringLiteral("&Items"));
    Items1->setObjectName(QStringLiteral("Items1"));
    Items1->addActions({AddAct, EditAct, DelAct});
    Items1->addSeparator();
    Emptyquestionset1 = Items1->addAction(QStringLiteral("E&mpty question set"));
    Emptyquestionset1->setObjectName(QStringLiteral("Emptyquestionset1"));
    connect(Emptyquestionset1, &QAction::triggered, this,
            [this] { app::guard([this] { Emptyquestionset1Click(); }); });

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = Help1->addAction(QStringLiteral("A&bout"));
    About1->setObjectName(QStringLiteral("About1"));
    connect(About1, &QAction::triggered, this, [this] { app::guard([this] { About1Click(); }); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({AddAct, EditAct, DelAct});
}

void TSamplerForm::buildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(16, 16));
    // addAction creates a tool button for each action; each is fetched, renamed ToolButton1..3 and
    // fixed at 96×39 to fit text under the icon.
    QToolButton** buttons[] = {&ToolButton1, &ToolButton2, &ToolButton3};
    const QList<QAction*> actions{AddAct, EditAct, DelAct};
    for (int i = 0; i < 3; ++i) {
        ToolBar1->addAction(actions[i]);
        auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(actions[i]));
        b->setObjectName(QStringLiteral("ToolButton%1").arg(i + 1));
        b->setFixedSize(96, 39);
        *buttons[i] = b;
    }
}

QWidget* TSamplerForm::buildPages() {
    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header strip.
    Panel1 = new QFrame(right);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette grey = Panel1->palette();
    // Dark enough for the aqua header to read (8:1).
    grey.setColor(QPalette::Window, QColor(64, 64, 64));
    Panel1->setPalette(grey);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto* strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(8, 3, 8, 3);
    fcLabel4 = new widgets::OutlinedLabel(Panel1);
    fcLabel4->setObjectName(QStringLiteral("fcLabel4"));
    QFont headerFont(QStringLiteral("Verdana"));
    headerFont.setPixelSize(16);
    headerFont.setBold(true);
    fcLabel4->setFont(headerFont);
    fcLabel4->setTextColor(QColor(0, 255, 255));
    fcLabel4->setOutlineColor(QColor());
    fcLabel4->setShadowColor(Qt::black);
    fcLabel4->setShadowDepth(2);
    strip->addWidget(fcLabel4);
    strip->addStretch();
    column->addWidget(Panel1);

    PageControl1 = new QTabWidget(right);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Item"));
    // The tab widget and the scroll box both send their resizes to eventFilter, which widens the
    // choice edits.
    PageControl1->installEventFilter(this);

    // "Test question".
    TabSheet1 = page(QStringLiteral("TabSheet1"));
    {
        auto* l = new QVBoxLayout(TabSheet1);
        l->setContentsMargins(6, 6, 6, 6);
        Label1 = pageLabel(QStringLiteral("Label1"),
                           QStringLiteral("Enter the question text in the box bellow."), TabSheet1);
        DBMemo1 = new widgets::DBMemo(TabSheet1);
        DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
        DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Label1->setBuddy(DBMemo1);
        l->addWidget(Label1);
        l->addWidget(DBMemo1, 1);
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("Test question"));

    // "Type, Section".
    TabSheet2 = page(QStringLiteral("TabSheet2"));
    {
        auto* l = new QVBoxLayout(TabSheet2);
        l->setContentsMargins(6, 6, 6, 6);
        Label2 =
            pageLabel(QStringLiteral("Label2"), QStringLiteral("Select item type:"), TabSheet2);
        ComboBox1 = new QComboBox(TabSheet2);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        // The box is editable, but with NoInsert typed text never becomes an entry; Save then
        // finds no exact match and leaves the stored type as it is.
        ComboBox1->setEditable(true);
        ComboBox1->setInsertPolicy(QComboBox::NoInsert);
        ComboBox1->addItems(
            {QStringLiteral("Single responce"), QStringLiteral("Multiple responces")});
        ComboBox1->setMinimumWidth(200);
        ComboBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Label3 =
            pageLabel(QStringLiteral("Label3"), QStringLiteral("Select item section:"), TabSheet2);
        ListBox1 = new QListWidget(TabSheet2);
        ListBox1->setObjectName(QStringLiteral("ListBox1"));
        ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
        Label2->setBuddy(ComboBox1);
        Label3->setBuddy(ListBox1);
        // Named by their labels: a screen reader otherwise reads the type box by its value and
        // the section list by nothing.
        ComboBox1->setAccessibleName(QStringLiteral("Item type"));
        ComboBox1->lineEdit()->setAccessibleName(QStringLiteral("Item type"));
        ListBox1->setAccessibleName(QStringLiteral("Item section"));
        l->addWidget(Label2);
        l->addWidget(ComboBox1);
        l->addSpacing(6);
        l->addWidget(Label3);
        l->addWidget(ListBox1, 1);
        // activated and textEdited come only from the user, so setting the box from code does not
        // start editing.
        connect(ComboBox1, &QComboBox::activated, this,
                [this] { app::guard([this] { ComboBox1Change(); }); });
        connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
                [this] { app::guard([this] { ComboBox1Change(); }); });
        // Both signals are needed: a click on the row already selected changes no selection but
        // must still start editing.
        connect(ListBox1, &QListWidget::itemSelectionChanged, this,
                [this] { app::guard([this] { ListBox1Click(); }); });
        connect(ListBox1, &QListWidget::itemClicked, this,
                [this] { app::guard([this] { ListBox1Click(); }); });
    }
    PageControl1->addTab(TabSheet2, QStringLiteral("Type, Section"));

    // "Responce choices".
    TabSheet3 = page(QStringLiteral("TabSheet3"));
    {
        auto* l = new QVBoxLayout(TabSheet3);
        l->setContentsMargins(6, 6, 6, 6);
        Label4 = pageLabel(QStringLiteral("Label4"),
                           QStringLiteral("Enter the responce choices and mark the correct "
                                          "choice(s)."),
                           TabSheet3);
        ScrollBox2 = new QScrollArea(TabSheet3);
        ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
        ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ScrollBox2->setWidgetResizable(true);
        // Tab goes from row to row; the box scrolls to the focused one by itself.
        ScrollBox2->setFocusPolicy(Qt::NoFocus);
        auto* rows = new QWidget;
        rows->setObjectName(QStringLiteral("ScrollBox2Rows"));
        static const char* const letters[] = {"a.", "b.", "c.", "d.", "e.", "f."};
        QWidget* previous = nullptr;
        for (int i = 0; i < 6; ++i) {
            const int top = ChoiceTop + i * ChoiceStep;
            auto* box = new widgets::DBCheckBox(QLatin1String(letters[i]), rows);
            box->setObjectName(QStringLiteral("DBCheckBox%1").arg(i + 1));
            // The check box sits 2 px below its edit's top and is 32 px wide (44 − 12), ending
            // left of the edit.
            box->setGeometry(8, top + 2, ChoiceEditLeft - 12, 20);
            // The box marks the choice correct: "a." alone says nothing of that.
            box->setAccessibleName(QStringLiteral("%1 correct").arg(QLatin1String(letters[i])));
            auto* edit = new widgets::DBEdit(rows);
            // The edits are named DBEdit2 to DBEdit7, while the check boxes run DBCheckBox1 to
            // DBCheckBox6.
            edit->setObjectName(QStringLiteral("DBEdit%1").arg(i + 2));
            edit->setGeometry(ChoiceEditLeft, top, 300, 24);
            edit->setAccessibleName(QStringLiteral("Choice %1").arg(QLatin1String(letters[i])));
            DBCheckBox[i] = box;
            DBEdit[i] = edit;
            // Tab order runs a. box, a. edit, b. box, b. edit and so on to f.
            if (previous)
                setTabOrder(previous, box);
            setTabOrder(box, edit);
            previous = edit;
        }
        // 8 + 5·36 + 24 + 8 = 220: the last edit's top (188) plus its height, with the top margin
        // repeated below.
        rows->setMinimumHeight(ChoiceTop + 5 * ChoiceStep + 24 + ChoiceTop);
        ScrollBox2->setWidget(rows);
        ScrollBox2->installEventFilter(this);
        l->addWidget(Label4);
        l->addWidget(ScrollBox2, 1);
    }
    PageControl1->addTab(TabSheet3, QStringLiteral("Responce choices"));

    // "Explanation".
    TabSheet4 = page(QStringLiteral("TabSheet4"));
    {
        auto* l = new QVBoxLayout(TabSheet4);
        l->setContentsMargins(6, 6, 6, 6);
        Label5 = pageLabel(QStringLiteral("Label5"), QStringLiteral("Enter the explanation text."),
                           TabSheet4);
        DBMemo2 = new widgets::DBMemo(TabSheet4);
        DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
        DBMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Label5->setBuddy(DBMemo2);
        l->addWidget(Label5);
        l->addWidget(DBMemo2, 1);
    }
    PageControl1->addTab(TabSheet4, QStringLiteral("Explanation"));
    column->addWidget(PageControl1, 1);

    // Bottom row: the navigator on the left, Save and Cancel on the right.
    Panel2 = new QFrame(right);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(6, 5, 6, 5);
    DBNavigator1 = new widgets::DBNavigator(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    BitBtn1 = new QPushButton(glyph(Glyph::Save), QStringLiteral("Save"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Save is the default button, but both buttons start disabled; TDM's state handler enables
    // them when editing or inserting begins.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(glyph(Glyph::Cancel), QStringLiteral("Cancel"), Panel2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setMinimumSize(82, 27);
        widgets::pressOnKeys(b, widgets::ButtonKeys::AcceleratorAndEnter);
    }
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn2Click(); }); });
    row->addWidget(DBNavigator1);
    row->addStretch();
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    column->addWidget(Panel2);
    return right;
}

void TSamplerForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Four fixed-width sunken panels, kept in StatusPanels for setPanelText and panelText.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(PanelWidths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        StatusPanels[i] = panel;
    }
}

// A file dialog costs a fifth of the start-up (icons, a file system model) and is seen only when
// the user imports or exports, so it is made on the first of these.
QFileDialog* TSamplerForm::fileDialog(bool import) {
    // A reference to the member, so the dialog made on the first call is stored and reused on
    // every later one.
    QFileDialog*& dialog = import ? ImportDialog1 : ExportDialog1;
    if (dialog)
        return dialog;
    QStringList filters;
    for (const FileKind& k : FileKinds)
        filters << QLatin1String(k.filter);
    dialog = new QFileDialog(this, import ? QStringLiteral("Import questions")
                                          : QStringLiteral("Export questions"));
    dialog->setObjectName(import ? QStringLiteral("ImportDialog1")
                                 : QStringLiteral("ExportDialog1"));
    dialog->setFileMode(import ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setAcceptMode(import ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters(filters);
    return dialog;
}

// The index must be 0..3; it is not checked against the four panels.
void TSamplerForm::setPanelText(int index, const QString& text) {
    StatusPanels[index]->setText(text);
}

QString TSamplerForm::panelText(int index) const {
    return StatusPanels[index]->text();
}

void TSamplerForm::FormCreate() {
    // The type box starts on index 0 before any record is shown.
    ComboBox1->setCurrentIndex(0); // "Single responce"
}

void TSamplerForm::OpenSampler() {
    if (MainForm)
        MainForm->hide();
    {
        // Refilling the list would change its selection; the blocker keeps that from reaching
        // ListBox1Click.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(palvexa::SectionNames());
    }
    // Whatever an earlier opening left disabled is usable again.
    EnableActions(true);
    try {
        DM->dtUserSet.open();
    } catch (...) {
        // Nothing to show: back to the start window with the error.
        if (MainForm)
            MainForm->show();
        throw;
    }
    // Each opening starts on the question text page.
    PageControl1->setCurrentWidget(TabSheet1);
    app::showModal(this);
}

// Save and Cancel are not touched here; TDM's state handler sets them from the table state.
void TSamplerForm::EnableActions(bool enabled) {
    AddAct->setEnabled(enabled);
    EditAct->setEnabled(enabled);
    DelAct->setEnabled(enabled);
    fcDBTreeView1->setEnabled(enabled);
    DBNavigator1->setEnabled(enabled);
}

// Navigation stays disabled from the insert until Save or Cancel enables it again; on failure it
// is enabled at once and the error passed on.
void TSamplerForm::AddActExecute() {
    PageControl1->setCurrentWidget(TabSheet1);
    DBMemo1->setFocus();
    EnableActions(false);
    try {
        store::Table& t = DM->dtUserSet;
        widgets::checkBrowseMode(t);
        t.insert();
    } catch (...) {
        EnableActions(true);
        throw;
    }
}

// The record is edited only from Browse; otherwise the state stays as it is, with the actions
// still disabled until Save or Cancel.
void TSamplerForm::EditActExecute() {
    EnableActions(false);
    try {
        store::Table& t = DM->dtUserSet;
        if (t.state() == State::Browse)
            t.edit();
    } catch (...) {
        EnableActions(true);
        throw;
    }
}

void TSamplerForm::DelActExecute() {
    if (app::ask(app::MsgKind::Confirm, QStringLiteral("Are you sure to delete this item?"),
                 QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    store::Table& t = DM->dtUserSet;
    // A record being edited is given up first; a new one is simply dropped.
    const bool wasNew = t.state() == State::Insert;
    t.cancel();
    if (!wasNew)
        t.remove();
}

// Only an item in Edit or Insert is saved. Type and section are written from the controls just
// before post, since those two controls are not data-aware. On failure, the old stored values are
// put back and the error passed on.
void TSamplerForm::BitBtn1Click() {
    store::Table& t = DM->dtUserSet;
    if (t.state() != State::Edit && t.state() != State::Insert)
        return;
    const QVariant oldType = t.value(data::Q_TYPE);
    const QVariant oldSect = t.value(data::Q_SECT);
    // An entry is selected while the box shows its text; text typed over it selects none.
    const int typeIndex = ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly);
    QListWidgetItem* sectItem = ListBox1->currentItem();
    // Selected row 2 stores section 3; with no selected row the section becomes 0.
    const int sect = sectItem && sectItem->isSelected() ? ListBox1->row(sectItem) + 1 : 0;
    try {
        if (typeIndex == 0 || typeIndex == 1)
            t.setBoolean(data::Q_TYPE, typeIndex == 1);
        t.setInteger(data::Q_SECT, sect);
        t.post(); // one committed write: the item is on disk when Save returns
    } catch (...) {
        // The item stays in editing with what was typed; type and section are as stored.
        if (t.state() == State::Edit || t.state() == State::Insert) {
            app::guard([&] {
                t.setValue(data::Q_TYPE, oldType);
                t.setValue(data::Q_SECT, oldSect);
            });
        }
        throw;
    }
    // The actions are enabled only after a successful post; a failure above leaves them disabled.
    setPanelText(3, QStringLiteral(" Saved"));
    EnableActions(true);
}

void TSamplerForm::BitBtn2Click() {
    EnableActions(true);
    // Cancelling takes the table back to Browse, where TDM disables both buttons again.
    DM->dtUserSet.cancel();
    setPanelText(3, QString());
}

// A type change starts editing only when the table is open and browsing, so an item already in
// Edit or Insert stays as it is.
void TSamplerForm::ComboBox1Change() {
    store::Table& t = DM->dtUserSet;
    if (t.isOpen() && t.state() == State::Browse)
        widgets::beginEditing(t);
}

// Same rule as the type box, for the section list.
void TSamplerForm::ListBox1Click() {
    store::Table& t = DM->dtUserSet;
    if (t.isOpen() && t.state() == State::Browse)
        widgets::beginEditing(t);
}

void TSamplerForm::TabSheet2Enter() {
    ListBox1->setFocus();
}

// Each choice edit fills the scroll box's width less its left offset of 44 and a 10 px gap, never
// below 20: a 400 px box gives 346 px edits.
void TSamplerForm::PageControl1Resize() {
    for (widgets::DBEdit* edit : DBEdit)
        edit->resize(std::max(20, ScrollBox2->width() - edit->x() - ChoiceRightGap),
                     edit->height());
}

void TSamplerForm::Emptyquestionset1Click() {
    if (app::ask(app::MsgKind::Warning,
                 QStringLiteral("This action will erase all items in this question set!\rAre "
                                "you sure?"),
                 QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Whatever the Add or Edit action disabled is usable again on the emptied set.
    EnableActions(true);
    store::Table& t = DM->dtUserSet;
    // The table is closed and reopened exclusively before it is emptied.
    t.close();
    t.setExclusive(true);
    try {
        t.open();
        t.emptyTable();
    } catch (...) {
        // Held by another program: the set goes back to shared use, open as before, so that
        // the Sampler stays usable; the refusal is what the user is told.
        t.close();
        t.setExclusive(false);
        app::guard([&t] { t.open(); });
        throw;
    }
}

// Import and export need an open table in Browse. A closed table refuses silently; an item being
// edited gets a message first.
bool TSamplerForm::browsingForTransfer() {
    const store::Table& t = DM->dtUserSet;
    if (!t.isOpen())
        return false;
    if (t.state() == State::Browse)
        return true;
    app::ask(app::MsgKind::Information,
             QStringLiteral("Save or cancel the item you are editing first."), QMessageBox::Ok);
    return false;
}

void TSamplerForm::Importquestions1Click() {
    if (!browsingForTransfer() || app::execModal(fileDialog(true)) != QDialog::Accepted)
        return;
    const QString file = ImportDialog1->selectedFiles().value(0);
    const interchange::ReadResult read =
        interchange::readQuestionFile(fileKindOf(ImportDialog1).format, file);
    if (!read.error.isEmpty())
        throw palvexa::Error(
            QStringLiteral("Cannot import %1: %2").arg(QFileInfo(file).fileName(), read.error));
    QListWidgetItem* sect = ListBox1->currentItem();
    // The section selected in the list, as 1-based, is offered as the default; with no selected
    // row it is section 1.
    TImportReportForm report(read, file, sect && sect->isSelected() ? ListBox1->row(sect) + 1 : 1,
                             this);
    if (app::execModal(&report) != QDialog::Accepted)
        return;
    QList<bank::Question> items = read.items;
    // Only items whose file named no section get the section chosen in the report.
    for (bank::Question& q : items) {
        if (q.section == 0)
            q.section = report.defaultSection();
    }
    try {
        interchange::appendToUserSet(DM->dtUserSet, items);
    } catch (const palvexa::Error& e) {
        // The append's error is passed on with a prefix saying nothing was imported.
        throw palvexa::Error(QStringLiteral("No questions were imported: ") + e.text());
    }
}

void TSamplerForm::Exportquestions1Click() {
    if (!browsingForTransfer() || app::execModal(fileDialog(false)) != QDialog::Accepted)
        return;
    const FileKind& kind = fileKindOf(ExportDialog1);
    QString file = ExportDialog1->selectedFiles().value(0);
    // The suffix is added only when the name has none: "bank" saved as CSV becomes "bank.csv",
    // while "bank.txt" stays as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += u'.' + QLatin1String(kind.suffix);
    const QList<bank::Question> items = interchange::readUserSet(DM->dtUserSet);
    const interchange::WriteResult written = interchange::writeQuestions(kind.format, items);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(written.bytes) < 0 || !out.commit())
        throw palvexa::Error(QStringLiteral("Cannot write %1: %2")
                                 .arg(QFileInfo(file).fileName(), out.errorString()));
    // When the format dropped parts of items, a message lists them, one per line, after the count
    // and file name.
    if (!written.losses.isEmpty())
        app::ask(app::MsgKind::Information,
                 QStringLiteral("%1 items written to %2. What the format could not carry:\r")
                         .arg(items.size())
                         .arg(QFileInfo(file).fileName()) +
                     written.losses.join(u'\r'),
                 QMessageBox::Ok);
}

void TSamplerForm::Exit1Click() {
    close();
}

void TSamplerForm::About1Click() {
    if (AboutForm)
        app::execModal(AboutForm);
}

void TSamplerForm::FormCloseQuery(bool& CanClose) {
    CanClose = app::ask(app::MsgKind::Confirm, QStringLiteral("Are you sure to exit?"),
                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void TSamplerForm::closeEvent(QCloseEvent* event) {
    // If FormCloseQuery fails inside guard, canClose keeps its false start and the window stays
    // open.
    bool canClose = false;
    app::guard([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // The close is accepted before FormClose shows the main window and closes the table.
    event->accept();
    app::guard([this] { FormClose(); });
}

void TSamplerForm::FormClose() {
    if (MainForm)
        MainForm->show();
    // Drops an item that was not saved.
    DM->dtUserSet.close();
}

void TSamplerForm::keyPressEvent(QKeyEvent* event) {
    // Enter outside the memos is Save; Esc is Cancel (the memos keep Enter for new lines).
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter saves and Esc cancels only while the matching button is visible and enabled;
        // otherwise the key goes on to normal handling.
        if (BitBtn1->isEnabled() && BitBtn1->isVisible()) {
            BitBtn1->click();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (BitBtn2->isEnabled() && BitBtn2->isVisible()) {
            BitBtn2->click();
            return;
        }
        break;
    default:
        break;
    }
    QMainWindow::keyPressEvent(event);
}

bool TSamplerForm::eventFilter(QObject* watched, QEvent* event) {
    // Either widget's resize re-fits the choice edits; the event is still passed to the base
    // filter.
    if (event->type() == QEvent::Resize && (watched == ScrollBox2 || watched == PageControl1))
        app::guard([this] { PageControl1Resize(); });
    return QMainWindow::eventFilter(watched, event);
}
