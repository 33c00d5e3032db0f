/*
 * Builds the items review dialog: a legend for either item states or results, a filter combo, a
 * wrapping list of items and two buttons. fillList stores the answer sheet and variant, resets the
 * filter without signals and calls showEntries, which refills the list from the stored sheet
 * whenever the filter changes. Every image is painted by drawImage, through ImageEngine for list
 * icons and LegendImage for the legends, so no bitmap is kept. Selecting an entry enables Go; Go,
 * a double click or Enter moves ExamSet to the entry's item number and accepts, and every close
 * disables Go again.
 */
#include "grading/review_form.h"

#include "app/dialogs.h"
#include "grading/review_items.h"
#include "store/table.h"
#include "widgets/accessible_role.h"
#include "widgets/button_keys.h"
#include "widgets/placement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 442;
constexpr int ClientHeight = 372;
// drawImage works in a square of this many units and scales it to whatever rect it is given.
constexpr int ImageSize = 16;
// The filter's row above the list; the window is that much taller.
constexpr int FilterRowHeight = 28;

// Paints one of the review images into whatever it is asked for, so it stays sharp at any
// size and device pixel ratio.
class ImageEngine : public QIconEngine {
public:
    explicit ImageEngine(int index) : index_(index) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        TReviewForm::drawImage(*painter, rect, index_);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // A request without a pixel ratio is drawn at ratio 1.
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        // The pixmap has the device-pixel size and a logical rect of size / scale. A 32x32 request
        // at scale 2 gives a 16x16 rect, which drawImage maps onto its 16 units at scale 1.
        QPixmap pm(size);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        TReviewForm::drawImage(p, QRectF(QPointF(0, 0), QSizeF(size) / scale), index_);
        return pm;
    }
    // Any requested size is available, since the image is painted to fit it.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // A clone only needs the index, because the engine keeps no drawn state.
    QIconEngine* clone() const override { return new ImageEngine(index_); }
    QString key() const override { return QStringLiteral("PalvexaReviewImage"); }

private:
    int index_;
};

// A legend image: paints itself, so it is drawn at the screen's own resolution.
class LegendImage : public QWidget {
public:
    LegendImage(int index, QWidget* parent) : QWidget(parent), index_(index) {
        setFixedSize(ImageSize, ImageSize);
        // The accessible name is set by makeLegend, from the image index.
        widgets::setAccessibleRole(this, QAccessible::Graphic);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TReviewForm::drawImage(p, rect(), index_);
    }

private:
    int index_;
};

QFrame* makePanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// A legend strip: image and text pairs, pushed to the right.
QFrame* makeLegend(QWidget* parent, const QString& name, bool results,
                   std::initializer_list<
                       std::tuple<QWidget**, QLabel**, int, const char*, const char*, const char*>>
                       pairs) {
    QFrame* strip = makePanel(parent, name);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(0);
    // The stretch is added before the pairs, so the pairs sit against the right edge.
    row->addStretch(1);
    // image and label point at the form's own member fields, so they end up pointing at the new
    // widgets. results chooses which wording imageName gives.
    for (const auto& [image, label, index, imageName, labelName, text] : pairs) {
        *image = new LegendImage(index, strip);
        (*image)->setObjectName(QString::fromLatin1(imageName));
        (*image)->setAccessibleName(palvexa::imageName(index, results));
        *label = new QLabel(QString::fromLatin1(text), strip);
        (*label)->setObjectName(QString::fromLatin1(labelName));
        (*label)->setTextFormat(Qt::PlainText);
        row->addWidget(*image, 0, Qt::AlignVCenter);
        row->addWidget(*label, 0, Qt::AlignVCenter);
    }
    return strip;
}

} // namespace

TReviewForm::TReviewForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReviewForm"));
    setWindowTitle(QStringLiteral("Items Review"));
    // A caption and nothing else: it is left by its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    setFont(f);
    // The window has a fixed size: the client area plus the filter row, and the layout fits into
    // it.
    setFixedSize(ClientWidth, ClientHeight + FilterRowHeight);
    widgets::centreOnScreen(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = makePanel(this, QStringLiteral("Panel1"));
    auto* legends = new QVBoxLayout(Panel1);
    legends->setContentsMargins(4, 4, 4, 4);
    legends->setSpacing(0);
    Panel5 = makeLegend(
        Panel1, QStringLiteral("Panel5"), false,
        {{&Image5, &Label6, palvexa::IncompleteImage, "Image5", "Label6", " - incomplete   "},
         {&Image6, &Label7, palvexa::CompleteImage, "Image6", "Label7", " - complete   "},
         {&Image4, &Label5, palvexa::MarkedImage, "Image4", "Label5", " - marked   "}});
    // The states legend has a fixed height, while the results legend keeps its own preferred
    // height.
    Panel5->setFixedHeight(25);
    Panel4 = makeLegend(
        Panel1, QStringLiteral("Panel4"), true,
        {{&Image1, &Label2, palvexa::IncorrectImage, "Image1", "Label2", " - incorrect item   "},
         {&Image3, &Label4, palvexa::CorrectImage, "Image3", "Label4", " - correct item   "}});
    Panel4->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    legends->addWidget(Panel5);
    legends->addWidget(Panel4);
    // The results legend starts hidden; fillList shows whichever legend matches the variant.
    Panel4->hide();
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(Panel1);

    Panel3 = makePanel(this, QStringLiteral("Panel3"));
    auto* middle = new QVBoxLayout(Panel3);
    middle->setContentsMargins(4, 4, 4, 4);
    middle->setSpacing(4);
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->setSpacing(6);
    FilterLabel = new QLabel(QStringLiteral("&Show:"), Panel3);
    FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
    FilterBox = new QComboBox(Panel3);
    FilterBox->setObjectName(QStringLiteral("FilterBox"));
    FilterBox->setAccessibleName(QStringLiteral("Show"));
    FilterBox->setAccessibleDescription(QStringLiteral("Which items the list shows"));
    // Kept 4 pixels below FilterRowHeight, so the combo fits the extra height added to the window.
    FilterBox->setFixedHeight(FilterRowHeight - 4);
    FilterBox->setMinimumWidth(150);
    // The buddy lets the label's accelerator (Alt+S) move the focus to the combo.
    FilterLabel->setBuddy(FilterBox);
    filterRow->addWidget(FilterLabel);
    filterRow->addWidget(FilterBox);
    filterRow->addStretch(1);
    middle->addLayout(filterRow);
    ListView1 = new QListWidget(Panel3);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Items"));
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setFlow(QListView::TopToBottom);
    // Top-to-bottom flow with wrapping fills the list in columns, and Adjust lays the columns out
    // again after a resize.
    ListView1->setWrapping(true);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setMovement(QListView::Static);
    ListView1->setIconSize(QSize(ImageSize, ImageSize));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setMouseTracking(true); // hover highlight
    // Each entry as wide as its own caption: a short last one must not cut the others.
    ListView1->setUniformItemSizes(false);
    middle->addWidget(ListView1);
    layout->addWidget(Panel3, 1);

    Panel2 = makePanel(this, QStringLiteral("Panel2"));
    Panel2->setFixedHeight(36);
    BitBtn2 = new QPushButton(QStringLiteral("&Go to the selected question"), Panel2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // The buttons use fixed geometry inside the 36-pixel panel. Return is 4 pixels from the right
    // edge: 442 - 4 - 121 = 317.
    BitBtn2->setGeometry(4, 3, 309, 30);
    // Go stays disabled until an entry is selected.
    BitBtn2->setEnabled(false);
    BitBtn2->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Return"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(ClientWidth - 4 - 121, 3, 121, 30);
    BitBtn1->setAutoDefault(false);
    // Enter presses the focused button; on an entry of the list it goes there, as a double
    // click does, also when the entry has the focus without having been chosen.
    for (QPushButton* b : {BitBtn2, BitBtn1})
        widgets::pressOnKeys(b, widgets::ButtonKeys::AcceleratorAndEnter);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(key, ListView1);
        // WidgetShortcut makes Enter act only while the list itself has the focus, so Enter on a
        // button is left to that button.
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            app::guard([this] {
                // The entry with the keyboard's focus is the one meant, chosen or not yet.
                if (QListWidgetItem* current = ListView1->currentItem())
                    current->setSelected(true);
                ListView1DblClick();
            });
        });
    }
    layout->addWidget(Panel2);

    // Tab order runs from the filter to the list to Go to Return, top to bottom.
    setTabOrder(FilterBox, ListView1);
    setTabOrder(ListView1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);

    // Every handler runs inside app::guard, as do the Enter shortcuts above.
    connect(FilterBox, &QComboBox::currentIndexChanged, this,
            [this] { app::guard([this] { FilterBoxChange(); }); });
    connect(ListView1, &QListWidget::itemSelectionChanged, this,
            [this] { app::guard([this] { ListView1SelectItem(); }); });
    connect(ListView1, &QListWidget::itemDoubleClicked, this,
            [this] { app::guard([this] { ListView1DblClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn1Click(); }); });
}

QIcon TReviewForm::ImageList1(int index) {
    // Each call makes a fresh engine, and the QIcon takes ownership of it.
    return QIcon(new ImageEngine(index));
}

void TReviewForm::drawImage(QPainter& painter, const QRectF& rect, int index) {
    painter.save();
    painter.translate(rect.topLeft());
    // Maps rect onto the 16-unit square: a 32x24 rect scales x by 2 and y by 1.5.
    painter.scale(rect.width() / ImageSize, rect.height() / ImageSize);
    // A white square with a black frame and a gray shadow on its right and lower edges.
    painter.fillRect(QRectF(2, 2, 14, 14), QColor(128, 128, 128));
    // The fill order makes the shadow show only as a 2-unit gray band along the right and lower
    // edges, from 14 to 16.
    painter.fillRect(QRectF(0, 0, 14, 14), Qt::black);
    painter.fillRect(QRectF(1, 1, 12, 12), Qt::white);

    // Only the marks are antialiased; the square is filled before the hint is set.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    switch (index) {
    case palvexa::IncompleteImage:
        // A red bar with a dot below it.
        painter.fillRect(QRectF(6, 2.5, 2, 6.5), red);
        painter.fillRect(QRectF(6, 10, 2, 2), red);
        break;
    case palvexa::CompleteImage: {
        painter.setPen(QPen(blue, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QPointF check[] = {{3.0, 7.0}, {5.5, 9.8}, {10.8, 3.6}};
        painter.drawPolyline(check, 3);
        break;
    }
    case palvexa::MarkedImage: {
        painter.setPen(QPen(red, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        const QPointF m[] = {{3.5, 11.5}, {3.5, 2.8}, {7.0, 7.5}, {10.5, 2.8}, {10.5, 11.5}};
        painter.drawPolyline(m, 5);
        break;
    }
    case palvexa::IncorrectImage:
        painter.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 3.5), QPointF(3.5, 10.5));
        break;
    // CorrectImage has no case of its own, so it and any unknown index leave the plain framed
    // square.
    default:
        break;
    }
    // Undoes the translation, scale, pen and hint, so the caller's painter comes back as it was
    // given.
    painter.restore();
}

void TReviewForm::fillList(const palvexa::AnswerSheet& sheet, Variant variant) {
    // The sheet and variant are kept, so that a later change of filter can list them again without
    // the caller.
    sheet_ = sheet;
    variant_ = variant;
    {
        // Blocks the combo's signals while it is refilled, so clear and setCurrentIndex do not run
        // showEntries on a half-built combo; showEntries runs once, below.
        const QSignalBlocker quiet(FilterBox);
        FilterBox->clear();
        // The choices depend on the variant. Each entry's data is the filter as an int, which
        // filter() reads back.
        for (palvexa::ReviewFilter f : palvexa::reviewFilters(variant == Variant::Results))
            FilterBox->addItem(palvexa::filterCaption(f), int(f));
        FilterBox->setCurrentIndex(0);
    }
    showEntries();
    Panel4->setVisible(variant == Variant::Results);
    Panel5->setVisible(variant == Variant::States);
}

void TReviewForm::showEntries() {
    const palvexa::ReviewFilter shown = filter();
    ListView1->clear();
    // Entries are numbered by their position in the sheet, so an item keeps the same number under
    // every filter.
    for (std::size_t i = 0; i < sheet_.size(); ++i) {
        const palvexa::AnswerEntry& entry = sheet_[i];
        if (!palvexa::passes(shown, entry))
            continue;
        const int image =
            variant_ == Variant::States ? palvexa::stateImage(entry) : palvexa::resultImage(entry);
        addItem(palvexa::reviewCaption(int(i) + 1, entry), image, int(i) + 1);
        // The image in words, after the caption, for screen readers.
        QListWidgetItem* item = ListView1->item(ListView1->count() - 1);
        const QString name = palvexa::imageName(image, variant_ == Variant::Results);
        item->setData(Qt::AccessibleTextRole, item->text() + QStringLiteral(", ") + name);
        item->setData(Qt::AccessibleDescriptionRole, name);
    }
    // An empty sheet leaves the list empty; the no-match line appears only when the filter hides
    // every item.
    if (ListView1->count() == 0 && !sheet_.empty()) {
        // One line that says so; it cannot be selected, so Go has nothing to go to.
        auto* none = new QListWidgetItem(palvexa::noMatchText(shown), ListView1);
        // Enabled but not selectable, and it has no ItemRole, so goToSelected can never act on it.
        none->setFlags(Qt::ItemIsEnabled);
    }
}

void TReviewForm::addItem(const QString& caption, int image, int itemNumber) {
    auto* item = new QListWidgetItem(ImageList1(image), caption, ListView1);
    item->setData(ImageRole, image);
    item->setData(ItemRole, itemNumber);
}

palvexa::ReviewFilter TReviewForm::filter() const {
    const QVariant f = FilterBox->currentData();
    // An empty combo has no current data, which is read as All.
    return f.isValid() ? palvexa::ReviewFilter(f.toInt()) : palvexa::ReviewFilter::All;
}

void TReviewForm::setFilter(palvexa::ReviewFilter filter) {
    // A filter that the current variant does not offer is not found and leaves the combo as it is.
    // A found one that differs fires currentIndexChanged, which lists the entries again.
    const int index = FilterBox->findData(int(filter));
    if (index >= 0)
        FilterBox->setCurrentIndex(index);
}

void TReviewForm::FilterBoxChange() {
    showEntries();
}

void TReviewForm::ListView1SelectItem() {
    // Go is enabled on any change of selection, even one that clears it; goToSelected returns when
    // nothing is selected.
    BitBtn2->setEnabled(true);
}

void TReviewForm::BitBtn2Click() {
    goToSelected();
}

void TReviewForm::ListView1DblClick() {
    goToSelected();
}

void TReviewForm::goToSelected() {
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return;
    // With single selection there is at most one selected entry.
    const QVariant item = selected.first()->data(ItemRole);
    if (!item.isValid())
        return;
    // Without an ExamSet the dialog still accepts; it just moves no record.
    if (ExamSet)
        ExamSet->setRecNo(item.toInt());
    accept();
}

void TReviewForm::BitBtn1Click() {
    reject();
}

void TReviewForm::FormClose() {
    BitBtn2->setEnabled(false);
}

void TReviewForm::done(int result) {
    // Runs on every way out (Go, Return, double click, Enter or Escape) before the base class ends
    // the dialog, so Go starts disabled the next time the dialog opens.
    app::guard([this] { FormClose(); });
    QDialog::done(result);
}
