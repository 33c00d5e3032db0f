/*
 * Builds the Options dialog and ties it to the exam window's live widgets and settings.
 * editOptions points the form at the exam window's font-carrying widgets, Options and controls,
 * loads the live values into the controls, runs the dialog modally and, after OK, reads the three
 * fonts back from those widgets and saves everything. Font changes go straight onto the exam
 * window's widgets through the font dialog, and Panel1 mirrors the selected one. The other choices
 * sit in working copies that BitBtn1Click applies on OK. The font and file dialogs are made only
 * on first use and then reused.
 */
#include "settings/options_form.h"

#include "app/dialogs.h"
#include "settings/options.h"
#include "settings/run_button.h"
#include "settings/settings_store.h"
#include "widgets/escape.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The colours a font may take in the font dialog, as the system's own font dialog offers them.
const struct {
    // Item text in the colour box; the colour itself travels as the item's data.
    const char* name;
    // 0xRRGGBB with a zero alpha byte; QColor(rgb) ignores that byte and makes the colour opaque.
    QRgb rgb;
} kFontColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xc0c0c0}, {"Red", 0xff0000},     {"Lime", 0x00ff00},  {"Yellow", 0xffff00},
    {"Blue", 0x0000ff},   {"Fuchsia", 0xff00ff}, {"Aqua", 0x00ffff},  {"White", 0xffffff},
};

// A 24 by 12 solid patch of the colour, used as the icon of the colour box's entries.
QPixmap swatch(const QColor& color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(color);
    return pixmap;
}

void selectColor(QComboBox* box, const QColor& color) {
    // A colour outside the list shows as "Custom", kept in the last entry.
    const int found = box->findData(color.rgb());
    if (found >= 0) {
        box->setCurrentIndex(found);
        return;
    }
    // Reuses the Custom entry made by an earlier call instead of adding one each time. The first
    // unlisted colour appends entry 16 after the sixteen named ones, and later unlisted colours
    // overwrite that entry's data and icon.
    const int custom = box->count() - 1;
    if (box->itemText(custom) != QLatin1String("Custom")) {
        box->addItem(QStringLiteral("Custom"));
    }
    const int last = box->count() - 1;
    box->setItemData(last, color.rgb());
    box->setItemIcon(last, swatch(color));
    box->setCurrentIndex(last);
}

} // namespace

// ---- RadioGroup ------------------------------------------------------------------------------

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
    // Each button's id is its index in items, so ItemIndex and setItemIndex speak in item
    // positions, and -1 means none is checked.
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
    // idToggled fires for the button going off as well as the one coming on. Only the latter emits
    // Click, so one change gives one Click. Checking the button that is already checked toggles
    // nothing and emits nothing.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            Q_EMIT Click();
    });
}

int RadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

// An index with no button (out of range, or -1) leaves the selection as it is.
void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

// ---- TOptionsForm ----------------------------------------------------------------------------

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Only the close box closes it.
    widgets::ignoreEscape(this);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The groups are built before the connections below, which need their widgets.
    buildFontsGroup();
    layout->addWidget(GroupBox1);
    buildPages();
    layout->addWidget(PageControl1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumWidth(75);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    // Handlers reached from the event loop run inside app::guard, as the calculator button's click
    // does.
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this] { app::guard([this] { ListBox1Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn3Click(); }); });
    // The radio handlers only copy a selection into a bool, so they are connected without
    // app::guard.
    connect(LearnBtnGroup, &RadioGroup::Click, this, [this] { LearnBtnGroupClick(); });
    connect(TimerGroup, &RadioGroup::Click, this, [this] { TimerGroupClick(); });
    connect(CalcBtnGroup, &RadioGroup::Click, this, [this] { CalcBtnGroupClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { app::guard([this] { SpeedButton1Click(); }); });
    // OK closes the dialog with OK even when applying the values reported an error.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        app::guard([this] { BitBtn1Click(); });
        accept();
    });
}

void TOptionsForm::buildFontsGroup() {
    GroupBox1 = new QGroupBox(QStringLiteral("Fonts"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);

    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(
        {QStringLiteral("Question"), QStringLiteral("Answers"), QStringLiteral("Explanation")});
    ListBox1->setFixedSize(110, 64);
    ListBox1->setAccessibleName(QStringLiteral("Fonts"));
    // Rows 0, 1 and 2 are the order in which selectedFontOwner maps to the question, answers and
    // explanation widgets.
    grid->addWidget(ListBox1, 0, 0, 2, 1, Qt::AlignTop);

    Panel1 = new QLabel(QStringLiteral("Example"), GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The example always shows on white, whatever the dialog's palette; setWidgetFont later
    // changes only its text roles.
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    Panel1->setMinimumSize(180, 64);
    Panel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(Panel1, 0, 1);
    grid->setColumnStretch(1, 1);

    BitBtn3 = new QPushButton(QStringLiteral("Change Font"), GroupBox1);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    grid->addWidget(BitBtn3, 1, 1, Qt::AlignRight);
}

// Made when the user first changes a font: the dialog reads the whole font database.
QFontDialog* TOptionsForm::fontDialog() {
    // Cached, so addColorToFontDialog runs once and the colour box is added a single time.
    if (FDialog)
        return FDialog;
    FDialog = new QFontDialog(this);
    FDialog->setObjectName(QStringLiteral("FDialog"));
    // Our own dialog, so that it can carry the colour like the system's font dialog does.
    FDialog->setOption(QFontDialog::DontUseNativeDialog);
    addColorToFontDialog();
    return FDialog;
}

void TOptionsForm::addColorToFontDialog() {
    // Made without a parent; adding it to one of the font dialog's layouts below gives it one.
    FontColor = new QComboBox;
    FontColor->setObjectName(QStringLiteral("FontColor"));
    for (const auto& c : kFontColors)
        FontColor->addItem(swatch(QColor(c.rgb)), QString::fromLatin1(c.name), QColor(c.rgb).rgb());
    auto* label = new QLabel(QStringLiteral("&Color:"));
    label->setBuddy(FontColor);

    // The colour sits with the effects (the group holding the underline box), as it does in the
    // system's font dialog; at the foot of the dialog if that group is not found.
    for (QGroupBox* group : FDialog->findChildren<QGroupBox*>()) {
        // The group sought holds a check box and has a layout; only a box layout is used, so the
        // label and box stack below the effects.
        if (!group->findChild<QCheckBox*>() || !group->layout())
            continue;
        if (auto* box = qobject_cast<QBoxLayout*>(group->layout())) {
            box->addWidget(label);
            box->addWidget(FontColor);
            return;
        }
    }
    // The label goes in column 0 of a new last row, and the box spans from column 1 to the right
    // edge (column span -1).
    if (auto* grid = qobject_cast<QGridLayout*>(FDialog->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(FontColor, row, 1, 1, -1);
    }
}

void TOptionsForm::buildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setAccessibleName(QStringLiteral("Options"));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Makes an empty sheet, adds it as the next tab and returns it for its layout.
    const auto page = [this](const QString& name, const QString& caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        PageControl1->addTab(sheet, caption);
        return sheet;
    };

    TabSheet1 = page(QStringLiteral("TabSheet1"), QStringLiteral("'Lear Now' button"));
    LearnBtnGroup = new RadioGroup(QStringLiteral("Learn Now Button"),
                                   {QStringLiteral("Show 'Learn Now' button (not recomended)"),
                                    QStringLiteral("Do not show 'Learn Now' button")},
                                   TabSheet1);
    LearnBtnGroup->setObjectName(QStringLiteral("LearnBtnGroup"));
    auto* l1 = new QVBoxLayout(TabSheet1);
    l1->addWidget(LearnBtnGroup);
    l1->addStretch(1);

    TabSheet2 = page(QStringLiteral("TabSheet2"), QStringLiteral("Calculator"));
    CalcBtnGroup = new RadioGroup(
        QStringLiteral("Calculator Button"),
        {QStringLiteral("Show calculator button"), QStringLiteral("Do not show calculator button")},
        TabSheet2);
    CalcBtnGroup->setObjectName(QStringLiteral("CalcBtnGroup"));
    Label1 = new QLabel(QStringLiteral("Calculator path:"), TabSheet2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(TabSheet2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    SpeedButton1 = new QToolButton(TabSheet2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setToolTip(QStringLiteral("Browse"));
    SpeedButton1->setAccessibleName(QStringLiteral("Browse"));
    auto* l2 = new QVBoxLayout(TabSheet2);
    l2->addWidget(CalcBtnGroup);
    l2->addWidget(Label1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Edit1, 1);
    pathRow->addWidget(SpeedButton1);
    l2->addLayout(pathRow);
    l2->addStretch(1);

    TabSheet3 = page(QStringLiteral("TabSheet3"), QStringLiteral("Timer"));
    TimerGroup =
        new RadioGroup(QStringLiteral("Timer"),
                       {QStringLiteral("Timer On"), QStringLiteral("Timer Off")}, TabSheet3);
    TimerGroup->setObjectName(QStringLiteral("TimerGroup"));
    Label2 = new QLabel(QStringLiteral("Deafault Time (min):"), TabSheet3);
    Label2->setObjectName(QStringLiteral("Label2"));
    SpinEdit1 = new widgets::SpinEdit(TabSheet3);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The same range as kMinDefaultTime and kMaxDefaultTime, the values loadOptions accepts.
    SpinEdit1->setRange(1, 9000);
    SpinEdit1->setValue(90);
    SpinEdit1->setMinimumWidth(70);
    Label2->setBuddy(SpinEdit1);
    auto* l3 = new QVBoxLayout(TabSheet3);
    l3->addWidget(TimerGroup);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(Label2);
    timeRow->addWidget(SpinEdit1);
    timeRow->addStretch(1);
    l3->addLayout(timeRow);
    l3->addStretch(1);

    // The working copies follow the selections from the start.
    LearnBtnGroup->setItemIndex(ShowLearnBtn ? 0 : 1);
    CalcBtnGroup->setItemIndex(ShowCalcBtn ? 0 : 1);
    TimerGroup->setItemIndex(TimerOn ? 0 : 1);
}

void TOptionsForm::showEvent(QShowEvent* event) {
    // FormActivate runs on every showing, so each time the dialog opens the Question font is
    // selected and the example shows it.
    QDialog::showEvent(event);
    app::guard([this] { FormActivate(); });
}

void TOptionsForm::FormActivate() {
    ListBox1->setCurrentRow(0);
    // Called directly because setCurrentRow(0) emits no currentRowChanged when row 0 is already
    // current, and the fonts may have changed since the last showing.
    ListBox1Click();
}

QWidget* TOptionsForm::selectedFontOwner() const {
    // Row -1 (nothing selected) and any row past 2 give nullptr, as does a font widget that
    // editOptions has not set.
    switch (ListBox1->currentRow()) {
    case 0:
        return QuestionFont;
    case 1:
        return AnswersFont;
    case 2:
        return ExplanationFont;
    }
    return nullptr;
}

void TOptionsForm::ListBox1Click() {
    const QListWidgetItem* item = ListBox1->currentItem();
    QWidget* owner = selectedFontOwner();
    // Without a selection or a linked widget, the example keeps what it shows.
    if (!item || !owner)
        return;
    Panel1->setText(item->text());
    // Panel1 takes the owner's font and colour, which BitBtn3Click then offers as the starting
    // point.
    settings::setWidgetFont(Panel1, owner->font(), settings::widgetFontColor(owner));
}

void TOptionsForm::BitBtn3Click() {
    // The dialog starts from the example, which ListBox1Click keeps equal to the selected font.
    fontDialog()->setCurrentFont(Panel1->font());
    selectColor(FontColor, settings::widgetFontColor(Panel1));
    if (app::execModal(FDialog) == QDialog::Accepted) {
        // Accepted changes go straight onto the exam window's widget; the colour comes from the
        // box's data as an opaque QRgb.
        if (QWidget* owner = selectedFontOwner())
            settings::setWidgetFont(owner, FDialog->selectedFont(),
                                    QColor::fromRgb(FontColor->currentData().toUInt()));
    }
    // Refreshes the example whether or not the dialog was accepted.
    ListBox1Click();
}

void TOptionsForm::LearnBtnGroupClick() {
    // Index 0 is the show option; index 1, or -1 with nothing checked, gives false. The same holds
    // for the two handlers below.
    ShowLearnBtn = LearnBtnGroup->ItemIndex() == 0;
}

void TOptionsForm::TimerGroupClick() {
    TimerOn = TimerGroup->ItemIndex() == 0;
}

void TOptionsForm::CalcBtnGroupClick() {
    ShowCalcBtn = CalcBtnGroup->ItemIndex() == 0;
}

// Made when the user first browses: a file dialog costs a good part of the start-up.
QFileDialog* TOptionsForm::openDialog() {
    if (OpenDialog1)
        return OpenDialog1;
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    // Only one existing file may be picked.
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
#ifdef Q_OS_WIN
    OpenDialog1->setNameFilter(QStringLiteral("Executable file (*.exe)"));
#else
    // Programs here carry no extension: any file the user may execute.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    // AllDirs keeps every folder listed so the user can still move between folders. Files with
    // Executable lists only files the user may execute, and NoDotAndDotDot drops the . and ..
    // entries.
    OpenDialog1->setNameFilter(QStringLiteral("Executable file (*)"));
    OpenDialog1->setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
#endif
    return OpenDialog1;
}

void TOptionsForm::SpeedButton1Click() {
    const QFileInfo current(Edit1->text());
    // The dialog opens in the folder of the path already in the box when that folder exists;
    // otherwise it keeps its current folder.
    if (current.dir().exists())
        openDialog()->setDirectory(current.dir());
    if (app::execModal(openDialog()) != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (!files.isEmpty())
        Edit1->setText(QDir::toNativeSeparators(QFileInfo(files.first()).absoluteFilePath()));
}

void TOptionsForm::BitBtn1Click() {
    // The spin box and path edit have no change handlers; their working copies are taken only
    // here.
    DefaultTime = SpinEdit1->readValue();
    CalcPath = Edit1->text();
    // Without linked settings, only the working copies change.
    if (!ExamOptions)
        return;
    settings::Options& live = *ExamOptions;
    // Each setting is written, and its control updated, only when it differs from the live value,
    // so an unchanged setting causes no side effect.
    if (live.ShowLearnBtn != ShowLearnBtn) {
        live.ShowLearnBtn = ShowLearnBtn;
        if (LearnButton)
            LearnButton->setVisible(ShowLearnBtn);
    }
    if (live.TimerOn != TimerOn) {
        live.TimerOn = TimerOn;
        // Runs on a switch in either direction, after live.TimerOn already holds the new value.
        if (StartExamTimer)
            StartExamTimer();
    }
    if (live.ShowCalcBtn != ShowCalcBtn) {
        live.ShowCalcBtn = ShowCalcBtn;
        if (CalcButton)
            CalcButton->setVisible(ShowCalcBtn);
    }
    if (live.DefaultTime != DefaultTime)
        live.DefaultTime = DefaultTime;
    // The path comes last because setCommandLine may throw palvexa::Error; placed earlier, a
    // refused path would leave the settings after it unapplied.
    if (live.CalcPath != CalcPath) {
        // The path is kept even when the button refuses it.
        live.CalcPath = CalcPath;
        if (CalcButton)
            CalcButton->setCommandLine(CalcPath);
    }
}

namespace settings {

void setWidgetFont(QWidget* widget, const QFont& font, const QColor& color) {
    // Every attribute its own: a widget inside another (the question inside the answers' area)
    // must not take an underline or strike-out it was not given from its container.
    QFont own = font;
    own.setResolveMask(QFont::AllPropertiesResolved);
    widget->setFont(own);
    // The colour goes into three roles so that labels (WindowText), edits and views (Text) and
    // buttons (ButtonText) all show it; widgetFontColor reads back only WindowText.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    widget->setPalette(pal);
}

QColor widgetFontColor(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

bool editOptions(TOptionsForm& form, const ExamWindowLink& link, SettingsStore& store) {
    // link.options must not be null: it is read here and again after OK.
    Options& live = *link.options;
    // The dialog always opens on its first page.
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    form.QuestionFont = link.questionFont;
    form.AnswersFont = link.answersFont;
    form.ExplanationFont = link.explanationFont;
    form.ExamOptions = link.options;
    form.LearnButton = link.learnButton;
    form.CalcButton = link.calcButton;
    form.StartExamTimer = link.startExamTimer;
    // The controls are loaded from the live settings on each call, so an earlier cancelled edit
    // leaves no trace in them.
    form.SpinEdit1->setValue(live.DefaultTime);
    form.Edit1->setText(live.CalcPath);
    // The selections are set so that the working copies follow, even when unchanged.
    form.LearnBtnGroup->setItemIndex(live.ShowLearnBtn ? 0 : 1);
    form.TimerGroup->setItemIndex(live.TimerOn ? 0 : 1);
    form.CalcBtnGroup->setItemIndex(live.ShowCalcBtn ? 0 : 1);
    // Called directly because setItemIndex on the button already checked emits no Click. These
    // calls keep the working copies equal to the live values in every case.
    form.LearnBtnGroupClick();
    form.TimerGroupClick();
    form.CalcBtnGroupClick();

    // A close by the close box returns here with nothing written.
    if (app::execModal(&form) != QDialog::Accepted)
        return false;

    // The fonts as the exam window now shows them.
    const auto current = [](const QWidget* w) {
        return fontSettingFrom(w->font(), widgetFontColor(w));
    };
    // The fonts were changed directly on the widgets, so their current state is what goes into
    // live before the save.
    setQuestionFont(live, current(link.questionFont));
    setAnswersFont(live, current(link.answersFont));
    setExplanationFont(live, current(link.explanationFont));
    // saveOptions writes all twenty settings and throws palvexa::Error if they cannot be saved;
    // that error leaves this function uncaught.
    saveOptions(store, live);
    return true;
}

} // namespace settings
