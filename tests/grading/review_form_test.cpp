// The items review: what each entry shows in both variants, its images, and the ways out.

#include "grading/review_form.h"
#include "grading/review_items.h"
#include "store/table.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>

using palvexa::AnswerEntry;
using palvexa::AnswerSheet;
using palvexa::ReviewFilter;
using Variant = TReviewForm::Variant;

// Registering these types lets data rows carry them through addColumn and QFETCH.
Q_DECLARE_METATYPE(TReviewForm::Variant)
Q_DECLARE_METATYPE(palvexa::ReviewFilter)

namespace {

// Letters a to f set choices 0 to 5, so their order in `chosen` does not matter.
AnswerEntry entryOf(const QString& chosen, bool mark, bool correct) {
    AnswerEntry e;
    for (QChar c : chosen)
        e.choice[c.unicode() - u'a'] = true;
    e.mark = mark;
    e.correct = correct;
    return e;
}

// One entry per string: the chosen letters, "!" for a mark, "+" for a correct answer.
AnswerSheet sheetOf(const QStringList& entries) {
    AnswerSheet sheet;
    for (QString e : entries) {
        const bool mark = e.contains(u'!');
        const bool correct = e.contains(u'+');
        // The marks are stripped first because entryOf treats every remaining character as a
        // choice letter.
        e.remove(u'!').remove(u'+');
        sheet.push_back(entryOf(e, mark, correct));
    }
    return sheet;
}

// Texts of every list entry, in list order.
QStringList captions(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The image has 16·dpr pixels a side, but with the pixel ratio set the painter draws in 16×16
// logical units; the transparent fill leaves alpha 0 wherever nothing is drawn.
QImage render(int index, qreal dpr) {
    QImage image(QSize(16, 16) * dpr, QImage::Format_ARGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    TReviewForm::drawImage(p, QRectF(0, 0, 16, 16), index);
    return image;
}

// Share of the image's pixels close to the colour.
double shareOf(const QImage& image, QColor color) {
    int hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when each channel lies within 40 of the colour's.
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40 &&
                qAbs(c.blue() - color.blue()) < 40)
                ++hits;
        }
    return double(hits) / (image.width() * image.height());
}

} // namespace

// One 15-record exam set is built once and shared by all tests, while init gives each test a new
// form; the set's record number is where a "go" lands, so tests compare it with the 4 that init
// sets.
class ReviewFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void window();
    void entries_data();
    void entries();
    void captionsShownWhole();
    void legends();
    void images_data();
    void images();
    void goButtonFollowsSelection();
    void goesToSelectedItem_data();
    void goesToSelectedItem();
    void goWithoutSelectionStaysOpen();
    void returnKeepsItem();
    void rebuiltEachTime();
    void filters_data();
    void filters();
    void filterStartsAtAllAndGoesToShownItem();

private:
    // A sheet of 15 unanswered items, shown in the window.
    void openWith(const AnswerSheet& sheet, Variant variant);

    // Members are destroyed in reverse order: form_ first, then examSet_, then session_, which the
    // table was built on.
    QTemporaryDir dir_;
    std::unique_ptr<store::Session> session_;
    std::unique_ptr<store::Table> examSet_;
    std::unique_ptr<TReviewForm> form_;
};

void ReviewFormTest::initTestCase() {
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<store::Session>(QStringLiteral("review"));
    examSet_ = std::make_unique<store::Table>(*session_);
    examSet_->setFileName(dir_.filePath(QStringLiteral("set.DAT")));
    // A single integer field N is all the records need.
    examSet_->setSchema({{{QStringLiteral("N"), store::FieldType::Integer}}, QString(), {}});
    examSet_->open();
    // Records are numbered 1 to 15, so a record number equals the item number it stands for.
    for (int i = 1; i <= 15; ++i) {
        examSet_->append();
        examSet_->setInteger(QStringLiteral("N"), i);
        examSet_->post();
    }
}

void ReviewFormTest::init() {
    // A new form for every test, so selections, filters and the dialog result never carry over;
    // the form gets a plain pointer to the set, which the test keeps owning.
    form_ = std::make_unique<TReviewForm>();
    form_->ExamSet = examSet_.get();
    // The starting record that tests which must not move compare against.
    examSet_->setRecNo(4);
}

void ReviewFormTest::openWith(const AnswerSheet& sheet, Variant variant) {
    form_->fillList(sheet, variant);
    // Go is off before the form shows, so it turns on only through a selection made in the test
    // itself.
    form_->BitBtn2->setEnabled(false);
    form_->show();
    // Waits until the window is on screen, so geometry and mouse positions are real.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void ReviewFormTest::window() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Items Review"));
    // The Part's window, taller by the filter's row.
    QCOMPARE(form_->size(), QSize(442, 372 + 28));
    // Equal minimum and maximum sizes make the window fixed-size.
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    // No close, minimize, maximize, help or system-menu buttons on the frame.
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(form_->BitBtn2->text(), QStringLiteral("&Go to the selected question"));
    QCOMPARE(form_->BitBtn1->text(), QStringLiteral("&Return"));
    QCOMPARE(form_->ListView1->viewMode(), QListView::ListMode);
    QCOMPARE(form_->ListView1->flow(), QListView::TopToBottom);
    QVERIFY(form_->ListView1->isWrapping());
    QCOMPARE(form_->ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!form_->BitBtn2->isEnabled());

    // The buttons sit where they were placed, the return button against the right edge.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const QRect go(form_->BitBtn2->mapTo(form_.get(), QPoint()), form_->BitBtn2->size());
    const QRect back(form_->BitBtn1->mapTo(form_.get(), QPoint()), form_->BitBtn1->size());
    // Go spans 4 to 312; with a 4-pixel gap Return starts at 317 and ends at 437, leaving a
    // 4-pixel margin in the 442-wide window, and its bottom sits 3 pixels above the window's
    // bottom.
    QCOMPARE(go.left(), 4);
    QCOMPARE(go.size(), QSize(309, 30));
    QCOMPARE(back.size(), QSize(121, 30));
    QCOMPARE(back.left(), 317);
    QCOMPARE(back.bottom(), form_->height() - 1 - 3);
}

void ReviewFormTest::entries_data() {
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("image");

    const Variant t = Variant::States;
    const Variant r = Variant::Results;
    // Captions are the item number, two spaces and the chosen letters in upper case and a-to-f
    // order. While testing, the image is 0 when unanswered, 1 when answered and 2 when marked,
    // whatever the correct flag says.
    QTest::addRow("testing, unanswered") << t << "" << false << false << 1 << "1  " << 0;
    QTest::addRow("testing, b and d") << t << "bd" << false << false << 3 << "3  BD" << 1;
    QTest::addRow("testing, correct is not looked at")
        << t << "a" << false << true << 2 << "2  A" << 1;
    QTest::addRow("testing, marked unanswered") << t << "" << true << false << 5 << "5  " << 2;
    QTest::addRow("testing, marked with c") << t << "c" << true << false << 6 << "6  C" << 2;
    QTest::addRow("testing, all six, letters in order")
        << t << "fedcba" << false << false << 12 << "12  ABCDEF" << 1;
    // In the results, the image is 1 for a correct item, marked or not, and 3 otherwise,
    // unanswered items included.
    QTest::addRow("review, correct") << r << "ac" << false << true << 4 << "4  AC" << 1;
    QTest::addRow("review, marked and wrong") << r << "b" << true << false << 7 << "7  B" << 3;
    QTest::addRow("review, marked and right") << r << "b" << true << true << 8 << "8  B" << 1;
    QTest::addRow("review, unanswered") << r << "" << false << false << 9 << "9  " << 3;
}

void ReviewFormTest::entries() {
    QFETCH(Variant, variant);
    QFETCH(QString, chosen);
    QFETCH(bool, mark);
    QFETCH(bool, correct);
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(int, image);

    AnswerSheet sheet(15);
    // Only the item under test is set; the other 14 stay unanswered.
    sheet[item - 1] = entryOf(chosen, mark, correct);
    form_->fillList(sheet, variant);

    QCOMPARE(form_->ListView1->count(), 15);
    const QListWidgetItem* entry = form_->ListView1->item(item - 1);
    QCOMPARE(entry->text(), caption);
    QCOMPARE(entry->data(TReviewForm::ImageRole).toInt(), image);
    // The icon drawn is the one the image index names.
    const QImage shown = entry->icon().pixmap(QSize(16, 16), 1.0).toImage();
    QCOMPARE(shown, TReviewForm::ImageList1(image).pixmap(QSize(16, 16), 1.0).toImage());
}

// During an exam the last item is mostly unanswered: its short caption must not set the width
// of the others, which would be cut to "1…".
void ReviewFormTest::captionsShownWhole() {
    AnswerSheet sheet(15);
    // All items but the last choose all six letters and marks alternate, so only the last caption,
    // "15  ", is short.
    for (std::size_t i = 0; i + 1 < sheet.size(); ++i)
        sheet[i] = entryOf(QStringLiteral("abcdef"), i % 2, false);
    openWith(sheet, Variant::States);
    QListWidget* list = form_->ListView1;
    // Builds the option as the view's delegate would see it, with icon and text, so sizeHint gives
    // the width an entry needs to be shown whole.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.decorationSize = list->iconSize();
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    for (int row = 0; row < list->count(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QSize needed = list->itemDelegate()->sizeHint(option, index);
        // The message names the entry that would be cut.
        QVERIFY2(list->visualRect(index).width() >= needed.width(),
                 qPrintable(list->item(row)->text()));
    }
}

void ReviewFormTest::legends() {
    openWith(AnswerSheet(3), Variant::States);
    // While testing, the states legend shows and the results legend stays hidden; after refilling
    // for results the two swap.
    QVERIFY(form_->Panel5->isVisible());
    QVERIFY(!form_->Panel4->isVisible());
    QCOMPARE(form_->Label6->text(), QStringLiteral(" - incomplete   "));
    QCOMPARE(form_->Label7->text(), QStringLiteral(" - complete   "));
    QCOMPARE(form_->Label5->text(), QStringLiteral(" - marked   "));
    QCOMPARE(form_->Panel5->height(), 25);
    // The legend is pushed to the right edge, images left of their texts.
    QVERIFY(form_->Image5->x() < form_->Label6->x());
    // The last legend text reaches to within 4 pixels of the panel's right edge.
    QVERIFY(form_->Label5->geometry().right() >= form_->Panel5->width() - 4);

    form_->fillList(AnswerSheet(3), Variant::Results);
    QVERIFY(!form_->Panel5->isVisible());
    QVERIFY(form_->Panel4->isVisible());
    QCOMPARE(form_->Label2->text(), QStringLiteral(" - incorrect item   "));
    QCOMPARE(form_->Label4->text(), QStringLiteral(" - correct item   "));
    QVERIFY(form_->Image1->x() < form_->Image3->x());
}

void ReviewFormTest::images_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("sign");
    // Each sign is checked only by its colour: red for incomplete, marked and incorrect, blue for
    // complete.
    QTest::addRow("incomplete") << int(palvexa::IncompleteImage) << QColor(Qt::red);
    QTest::addRow("complete") << int(palvexa::CompleteImage) << QColor(Qt::blue);
    QTest::addRow("marked") << int(palvexa::MarkedImage) << QColor(Qt::red);
    QTest::addRow("incorrect") << int(palvexa::IncorrectImage) << QColor(Qt::red);
}

void ReviewFormTest::images() {
    QFETCH(int, index);
    QFETCH(QColor, sign);
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage image = render(index, dpr);
        // Physical pixels per logical unit: 1 or 2.
        const int px = int(dpr);
        // Frame, face, shadow on the right and the bottom, nothing beyond the shadow's corner.
        QCOMPARE(image.pixelColor(0, 8 * px), QColor(Qt::black));
        QCOMPARE(image.pixelColor(13 * px + px - 1, 8 * px), QColor(Qt::black));
        QCOMPARE(image.pixelColor(px, 13 * px - 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(15 * px, 8 * px), QColor(128, 128, 128));
        QCOMPARE(image.pixelColor(8 * px, 15 * px), QColor(128, 128, 128));
        QCOMPARE(image.pixelColor(15 * px, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(0, 15 * px).alpha(), 0);
        // Drawn at the pixel ratio, not stretched: the frame is exactly px pixels wide.
        QCOMPARE(image.pixelColor(px, 1 * px), QColor(Qt::white));
        // The sign is there, in its colour.
        QVERIFY2(shareOf(image, sign) > 0.05, qPrintable(QString::number(dpr)));
    }
    // The list's icon gives a sharp pixmap at a high pixel ratio.
    const QPixmap pm = TReviewForm::ImageList1(index).pixmap(QSize(16, 16), 2.0);
    QCOMPARE(pm.size(), QSize(32, 32));
    QCOMPARE(pm.toImage().pixelColor(2, 16), QColor(Qt::white));
}

void ReviewFormTest::goButtonFollowsSelection() {
    openWith(AnswerSheet(15), Variant::States);
    QVERIFY(!form_->BitBtn2->isEnabled());
    // Focus alone selects nothing.
    form_->ListView1->setFocus();
    QVERIFY(!form_->BitBtn2->isEnabled());
    form_->ListView1->item(2)->setSelected(true);
    QVERIFY(form_->BitBtn2->isEnabled());
    // A deselection is a change too; the button stays enabled.
    form_->ListView1->clearSelection();
    QVERIFY(form_->BitBtn2->isEnabled());
    // Leaving by Return switches Go off again for the next opening.
    form_->BitBtn1->click();
    QVERIFY(!form_->BitBtn2->isEnabled());
}

void ReviewFormTest::goesToSelectedItem_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::addRow("go button") << false;
    QTest::addRow("double click") << true;
}

void ReviewFormTest::goesToSelectedItem() {
    QFETCH(bool, doubleClick);
    openWith(AnswerSheet(15), Variant::Results);
    QListWidget* list = form_->ListView1;
    // Row 11 is item 12.
    QListWidgetItem* twelve = list->item(11);
    // Scrolled into view so the click point lies inside the viewport.
    list->scrollToItem(twelve);
    const QPoint at = list->visualItemRect(twelve).center();
    if (doubleClick) {
        // A single click first, as a user's double click begins with one.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(form_->BitBtn2->isEnabled());
        QTest::mouseClick(form_->BitBtn2, Qt::LeftButton);
    }
    // Record 12, since record numbers equal item numbers.
    QCOMPARE(examSet_->recNo(), 12);
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Accepted));
    // Leaving by going also switches Go off again.
    QVERIFY(!form_->BitBtn2->isEnabled());
}

void ReviewFormTest::goWithoutSelectionStaysOpen() {
    openWith(AnswerSheet(15), Variant::States);
    form_->BitBtn2->setEnabled(true); // as after a deselection
    form_->BitBtn2->click();
    // The double-click handler is called directly, with nothing selected.
    form_->ListView1DblClick();
    QVERIFY(form_->isVisible());
    // Neither way moved the record or closed the form.
    QCOMPARE(examSet_->recNo(), 4);
}

void ReviewFormTest::returnKeepsItem() {
    openWith(AnswerSheet(15), Variant::States);
    // Item 10 is selected, yet Return must not go to it.
    form_->ListView1->item(9)->setSelected(true);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The accelerator: a push button answers it with its short animated click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // Retried until the form hides, since the animated click finishes later.
    QTRY_VERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Rejected));
    QCOMPARE(examSet_->recNo(), 4);
}

void ReviewFormTest::rebuiltEachTime() {
    AnswerSheet sheet(15);
    form_->fillList(sheet, Variant::States);
    QCOMPARE(form_->ListView1->item(0)->text(), QStringLiteral("1  "));
    sheet[0] = entryOf(QStringLiteral("e"), false, false);
    // Shrinking to 10 items checks that refilling replaces the entries instead of adding to them.
    sheet.resize(10);
    form_->fillList(sheet, Variant::States);
    QCOMPARE(form_->ListView1->count(), 10);
    QCOMPARE(form_->ListView1->item(0)->text(), QStringLiteral("1  E"));
    // Image 1: answered, while testing.
    QCOMPARE(form_->ListView1->item(0)->data(TReviewForm::ImageRole).toInt(), 1);
}

void ReviewFormTest::filters_data() {
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QStringList>("sheet");
    QTest::addColumn<ReviewFilter>("filter");
    QTest::addColumn<QStringList>("shown");

    const Variant t = Variant::States;
    const Variant r = Variant::Results;
    // Sheets where all three items are correct, all are answered wrongly, and none is answered.
    const QStringList right{"a+", "bd+", "c+"};
    const QStringList wrong{"b", "ac", "f"};
    const QStringList none{"", "", ""};
    // Items 1 and 2 marked while testing, 1 right and 2 wrong; 4 left unanswered.
    const QStringList marked{"!a+", "!b", "c+", ""};
    using F = ReviewFilter;
    QTest::addRow("all right, all") << r << right << F::All << QStringList{"1  A", "2  BD", "3  C"};
    // An empty filter shows one line, "No <filter> items.", in place of entries.
    QTest::addRow("all right, incorrect")
        << r << right << F::Incorrect << QStringList{"No incorrect items."};
    QTest::addRow("all right, marked")
        << r << right << F::Marked << QStringList{"No marked items."};
    QTest::addRow("all wrong, incorrect")
        << r << wrong << F::Incorrect << QStringList{"1  B", "2  AC", "3  F"};
    // The incorrect filter counts an unanswered item as incorrect.
    QTest::addRow("none answered, incorrect")
        << r << none << F::Incorrect << QStringList{"1  ", "2  ", "3  "};
    // The incomplete filter keeps only unanswered items: in the marked sheet, item 2 is answered
    // wrongly but is not shown as incomplete.
    QTest::addRow("none answered, incomplete")
        << t << none << F::Incomplete << QStringList{"1  ", "2  ", "3  "};
    QTest::addRow("all right, incomplete")
        << t << right << F::Incomplete << QStringList{"No incomplete items."};
    QTest::addRow("marked, graded, marked")
        << r << marked << F::Marked << QStringList{"1  A", "2  B"};
    QTest::addRow("marked, graded, incorrect")
        << r << marked << F::Incorrect << QStringList{"2  B", "4  "};
    QTest::addRow("marked, testing, marked")
        << t << marked << F::Marked << QStringList{"1  A", "2  B"};
    QTest::addRow("marked, testing, incomplete")
        << t << marked << F::Incomplete << QStringList{"4  "};
}

void ReviewFormTest::filters() {
    QFETCH(Variant, variant);
    QFETCH(QStringList, sheet);
    QFETCH(ReviewFilter, filter);
    QFETCH(QStringList, shown);

    form_->fillList(sheetOf(sheet), variant);
    // The filters the mode offers, "All items" first and chosen.
    QStringList offered;
    for (int i = 0; i < form_->FilterBox->count(); ++i)
        offered << form_->FilterBox->itemText(i);
    // Results offer "Incorrect items" and testing offers "Incomplete items" as the second filter.
    QCOMPARE(offered, variant == Variant::Results
                          ? QStringList({"All items", "Incorrect items", "Marked items"})
                          : QStringList({"All items", "Incomplete items", "Marked items"}));
    // A fresh fill always starts at "All items".
    QCOMPARE(form_->filter(), ReviewFilter::All);

    // The filter is picked by its caption, as a user would pick it in the box.
    form_->FilterBox->setCurrentIndex(form_->FilterBox->findText(palvexa::filterCaption(filter)));
    QCOMPARE(form_->filter(), filter);
    QCOMPARE(captions(form_->ListView1), shown);
    const bool none = shown.first().startsWith(QStringLiteral("No "));
    for (int i = 0; i < form_->ListView1->count(); ++i) {
        const QListWidgetItem* entry = form_->ListView1->item(i);
        // Entries keep their item numbers and icons; the one line of "none" is not an entry.
        QCOMPARE(bool(entry->flags() & Qt::ItemIsSelectable), !none);
        if (none)
            continue;
        // ItemRole keeps the entry's item number after filtering, so "4  " still stands for item 4
        // even when shown second.
        const int item = entry->data(TReviewForm::ItemRole).toInt();
        QVERIFY(entry->text().startsWith(QString::number(item) + QStringLiteral("  ")));
        // The image must match what the mode's rule gives for that item's entry on the sheet.
        const palvexa::AnswerEntry e = sheetOf(sheet)[std::size_t(item - 1)];
        QCOMPARE(entry->data(TReviewForm::ImageRole).toInt(),
                 variant == Variant::Results ? palvexa::resultImage(e) : palvexa::stateImage(e));
    }
}

void ReviewFormTest::filterStartsAtAllAndGoesToShownItem() {
    // Items 2 (answered wrongly) and 4 (unanswered) are the ones not correct.
    const AnswerSheet sheet = sheetOf({"a+", "b", "c+", "", "d+"});
    openWith(sheet, Variant::Results);
    QCOMPARE(form_->FilterBox->currentText(), QStringLiteral("All items"));

    // From the keyboard: Alt+S reaches the filter; the arrow picks "Incorrect items".
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Alt+S is the filter box's accelerator.
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), form_->FilterBox);
    // One step down from "All items" is "Incorrect items", the second option in the results.
    QTest::keyClick(form_->FilterBox, Qt::Key_Down);
    QCOMPARE(captions(form_->ListView1), QStringList({"2  B", "4  "}));

    // The second shown entry is item 4, and Go goes there.
    form_->ListView1->setFocus();
    // Row 1 of the filtered list is item 4, not item 2.
    form_->ListView1->setCurrentRow(1);
    QVERIFY(form_->BitBtn2->isEnabled());
    form_->BitBtn2->click();
    QCOMPARE(examSet_->recNo(), 4);
    QVERIFY(!form_->isVisible());

    // Opening again starts at "All items".
    form_->fillList(sheet, Variant::Results);
    QCOMPARE(form_->filter(), ReviewFilter::All);
    QCOMPARE(form_->ListView1->count(), 5);

    // The line of "none" does not go anywhere, by Go or by double click.
    examSet_->setRecNo(2);
    // A single correct item, so the incorrect filter leaves only the "none" line.
    openWith(sheetOf({"a+"}), Variant::Results);
    form_->setFilter(ReviewFilter::Incorrect);
    form_->ListView1->setCurrentRow(0);
    // Go is forced on, so only the filter and the selection decide whether it goes anywhere.
    form_->BitBtn2->setEnabled(true);
    form_->BitBtn2->click();
    form_->ListView1DblClick();
    QVERIFY(form_->isVisible());
    QCOMPARE(examSet_->recNo(), 2);
}

// A full application object, since these tests show and click real widgets.
QTEST_MAIN(ReviewFormTest)
#include "review_form_test.moc"
