// The question view: the hand layout of an item, the refresh on every move, the status labels,
// Previous/Next enabling and the answer key of review mode.

#include "settings/options_form.h"
#include "settings/run_button.h"
#include "ui/exam/question_controls.h"
#include "view_exam.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using testsupport::item;

namespace {

// Four plain choice texts for items whose choices the test does not examine.
const QStringList Four = {QStringLiteral("First choice"), QStringLiteral("Second choice"),
                          QStringLiteral("Third choice"), QStringLiteral("Fourth choice")};

// Builds "word0 word1 …" up to the given count, long enough to wrap. For example, 3 gives "word0
// word1 word2", and 0 gives an empty string.
QString longText(int words) {
    QStringList w;
    for (int i = 0; i < words; ++i)
        w << QStringLiteral("word%1").arg(i);
    return w.join(QLatin1Char(' '));
}

// Bottom edge in the parent's coordinates: a widget at y 40 and 17 high gives 57.
int bottomOf(const QWidget* w) {
    return w->y() + w->height();
}

} // namespace

class QuestionViewTest : public QObject {
    Q_OBJECT
    testsupport::ExamFixture fx;
    // Set to the global TestForm in init, after the fixture has created it.
    TTestForm* f = nullptr;

private Q_SLOTS:
    void init() {
        QVERIFY2(fx.setUp(), qPrintable(fx.error()));
        f = TestForm;
    }
    void cleanup() { fx.tearDown(); }

    void layout_data() {
        // Each row gives the record of the second item, the choice letters whose slots must be
        // shown, the choice label the explanation must sit below, and whether the area must
        // scroll.
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("present"); // letters of the labels shown
        QTest::addColumn<int>("lastReached"); // label the explanation is placed below
        QTest::addColumn<bool>("scrolls");

        QTest::newRow("four choices, exhibit")
            << item(QStringLiteral("Which one?"), Four, QStringLiteral("b"), false,
                    QStringLiteral("exhibit.bmp"))
            << "abcd" << 4 << false;
        // The empty third choice hides slot c, yet d is still shown; the item is multiple-answer,
        // so check boxes are expected instead of radio buttons.
        QTest::newRow("gap at c, multiple") << item(QStringLiteral("Which two?"),
                                                    {QStringLiteral("One"), QStringLiteral("Two"),
                                                     QString(), QStringLiteral("Four")},
                                                    QStringLiteral("ad"), true)
                                            << "abd" << 2 << false;
        QTest::newRow("single choice")
            << item(QStringLiteral("Only one"), {QStringLiteral("The only")}, QStringLiteral("a"))
            << "a" << 2 << false;
        QTest::newRow("six choices, no exhibit, long choice")
            << item(QStringLiteral("Six"),
                    {longText(60), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                     QStringLiteral("e"), QStringLiteral("f")},
                    QStringLiteral("f"))
            << "abcdef" << 6 << false;
        // A 900-word question is taller than the viewport, which is the only row that scrolls.
        QTest::newRow("long question scrolls")
            << item(longText(900), Four, QStringLiteral("a"), true) << "abcd" << 4 << true;
    }

    void layout() {
        QFETCH(QVariantMap, record);
        QFETCH(QString, present);
        QFETCH(int, lastReached);
        QFETCH(bool, scrolls);
        // A previous item that showed all six choices: hidden slots must not keep its heights.
        const QVariantMap six = item(
            QStringLiteral("Before"),
            {longText(80), longText(80), longText(80), longText(80), longText(80), longText(80)},
            QStringLiteral("a"));
        // The second item is laid out after the six-choice item, so each check below also shows
        // that nothing of that taller layout was left behind.
        testsupport::startExamWith({six, record});
        QTest::mouseClick(f->NextButton, Qt::LeftButton);
        QCOMPARE(f->dtCurrentSet.recNo(), 2);

        const bool multiple = record[data::Q_TYPE].toBool();
        const int areaWidth = f->ScrollBox1->width();
        // The width the view lays out with must be the scroll box's width, or every label width
        // below would be off.
        QCOMPARE(examview::questionAreaWidth(*f), areaWidth);

        QCOMPARE(f->QPanel->y(), 0);
        // The question panel is the question text plus 16, and the separating shape starts right
        // under it.
        QCOMPARE(f->QPanel->height(), f->QText->height() + 16);
        QCOMPARE(f->QText->text(), record[data::Q_TEXT].toString());
        QCOMPARE(f->Shape1->y(), f->QPanel->height());
        QCOMPARE(f->ExhBtnA->isVisible(), !record[data::PICT1].toString().isEmpty());
        // The exhibit button keeps its place and size whether shown or not, and the next row is
        // measured from it.
        QCOMPARE(f->ExhBtnA->geometry(), QRect(1, f->QPanel->height() + 2, 93, 25));
        QCOMPARE(f->CalcButton->y(), f->ExhBtnA->y());

        // The first choice row is 2 below the panel, plus the 25 of the exhibit button, plus 15: a
        // panel 50 high puts it at 92.
        int top = f->QPanel->height() + 2 + 25 + 15;
        // All six slots are checked, hidden ones too, because a hidden slot still takes its row.
        for (int n = 1; n <= 6; ++n) {
            QLabel* label = examview::choiceLabel(*f, n);
            const bool shown = present.contains(QChar(u'a' + n - 1));
            QCOMPARE(label->isVisible(), shown);
            QCOMPARE(label->x(), 80);
            // Labels start at 80 and leave 30 on the right: a 600-wide area gives 490.
            QCOMPARE(label->width(), areaWidth - 80 - 30);
            QCOMPARE(label->y(), top);
            if (shown)
                QCOMPARE(label->text(), record[data::choiceField(n - 1)].toString());
            else
                QCOMPARE(label->height(), label->fontMetrics().height());
            // The kind of button matching the item must follow the label's visibility, while the
            // other kind stays hidden on every slot.
            QAbstractButton* mine =
                multiple ? static_cast<QAbstractButton*>(examview::choiceCheck(*f, n))
                         : examview::choiceRadio(*f, n);
            QAbstractButton* other =
                multiple ? static_cast<QAbstractButton*>(examview::choiceRadio(*f, n))
                         : examview::choiceCheck(*f, n);
            QCOMPARE(mine->isVisible(), shown);
            QVERIFY(!other->isVisible());
            // The button sits at the label's top, so a wrapped label grows only downward.
            QCOMPARE(mine->geometry(), QRect(40, top, 38, 17));
            // The next row starts 15 below this label, whether the label is shown or not.
            top += label->height() + 15;
        }
        // A long choice wraps to more than one line.
        if (present.size() == 6)
            QVERIFY(f->ALabel1->height() > 2 * f->ALabel1->fontMetrics().height());

        QLabel* last = examview::choiceLabel(*f, lastReached);
        // The explanation starts 8 in from the left and 40 below the given label, with 30 left on
        // the right; outside review it stays hidden.
        QCOMPARE(f->ExpText->geometry().topLeft(), QPoint(8, bottomOf(last) + 40));
        QCOMPARE(f->ExpText->width(), areaWidth - 8 - 30);
        QVERIFY(!f->ExpText->isVisible());

        // The area ends 17 below its lowest control shown, and never scrolls sideways.
        int lowest = 0;
        // Only the area's own visible children count: the area must end 17 below the lowest of
        // them.
        for (QWidget* w :
             f->QuestionArea->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                lowest = qMax(lowest, bottomOf(w));
        QCOMPARE(f->QuestionArea->height(), lowest + 17);
        // Matching the viewport width is what keeps the horizontal scroll bar from appearing.
        QCOMPARE(f->QuestionArea->width(), f->ScrollBox1->viewport()->width());
        QVERIFY(!f->ScrollBox1->horizontalScrollBar()->isVisible());
        QScrollBar* bar = f->ScrollBox1->verticalScrollBar();
        // The vertical bar has a range only when the content is taller than the viewport, and the
        // view always starts at the top.
        QCOMPARE(bar->maximum() > 0, scrolls);
        QCOMPARE(bar->value(), 0);
        if (scrolls)
            QVERIFY(f->QPanel->height() > f->ScrollBox1->viewport()->height());

        // Scrolled down, the next refresh and a resize go back to the top.
        if (scrolls) {
            // Prev then Next redraws the same item, and that refresh must bring the scroll
            // position back to 0.
            bar->setValue(bar->maximum());
            QTest::mouseClick(f->PrevButton, Qt::LeftButton);
            QTest::mouseClick(f->NextButton, Qt::LeftButton);
            QCOMPARE(bar->value(), 0);
            bar->setValue(bar->maximum());
            f->resize(f->width() + 100, f->height());
            // processEvents lets the resize be handled before the bar is read.
            QCoreApplication::processEvents();
            QCOMPARE(bar->value(), 0);
        }
    }

    // After widening, every width is derived again: labels lose 110 (80 plus 30), the explanation
    // 38 (8 plus 30), and the buttons and time label stay anchored to the right edges of their
    // panels.
    void resizeRewraps() {
        testsupport::startExamWith(
            {item(QStringLiteral("Q"), {longText(40), QStringLiteral("b")}, QStringLiteral("a"))});
        // Recorded at the starting width; a wider label wraps into fewer lines, so it must come
        // out shorter.
        const int narrowHeight = f->ALabel1->height();
        f->resize(1600, 1000);
        QCoreApplication::processEvents();
        QCOMPARE(f->ALabel1->width(), f->ScrollBox1->width() - 110);
        QVERIFY(f->ALabel1->height() < narrowHeight);
        // Rows are stacked again from the new label height, still 15 apart.
        QCOMPARE(f->ALabel2->y(), f->ALabel1->y() + f->ALabel1->height() + 15);
        QCOMPARE(f->ExpText->width(), f->ScrollBox1->width() - 38);
        QCOMPARE(f->GradeButton->x(), f->Panel2->width() - 191);
        QCOMPARE(f->Button3->x(), f->Panel2->width() - 95);
        QCOMPARE(f->TimeLabel->x(), f->Panel1->width() - 105);
    }

    void statusAndMoves_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one item") << 1;
        // With one item, Previous and Next are both disabled on the same record.
        QTest::newRow("three items") << 3;
    }

    void statusAndMoves() {
        QFETCH(int, count);
        QList<QVariantMap> items;
        // Item IDs start at 101, so the ID label can be told apart from the position label.
        for (int k = 1; k <= count; ++k)
            items << item(QStringLiteral("Question %1").arg(k), Four, QStringLiteral("a"), false,
                          QString(), QStringLiteral("Because."), 100 + k);
        testsupport::startExamWith(items);
        // The loop stops on the last item before clicking Next, because Next is disabled there.
        for (int k = 1;; ++k) {
            QCOMPARE(f->Label1->text(), QStringLiteral("Item %1 of %2").arg(k).arg(count));
            QCOMPARE(f->Label2->text(), QStringLiteral("Item ID: %1").arg(100 + k));
            QCOMPARE(f->QText->text(), QStringLiteral("Question %1").arg(k));
            QCOMPARE(f->PrevButton->isEnabled(), k != 1);
            QCOMPARE(f->NextButton->isEnabled(), k != count);
            if (k == count)
                break;
            QTest::mouseClick(f->NextButton, Qt::LeftButton);
        }
        // In idle mode a move redraws nothing.
        f->ExamMode = palvexa::IdleMode;
        // In idle mode, moving back to record 1 must leave the labels of the last item, for
        // example "Item 3 of 3".
        f->dtCurrentSet.first();
        QCOMPARE(f->Label1->text(), QStringLiteral("Item %1 of %1").arg(count));
    }

    void answerKey() {
        testsupport::startExamWith({item(QStringLiteral("Q1"), Four, QStringLiteral("bd"), true),
                                    item(QStringLiteral("Q2"), Four, QStringLiteral("c"), false)});
        // Returns the letters of the slots painted in the key colour; any slot in neither the key
        // colour nor white gives "?", so a stray colour fails the comparison.
        const auto keyed = [this] {
            QString letters;
            for (int n = 1; n <= 6; ++n) {
                const QColor c = examview::choiceLabel(*f, n)->palette().color(QPalette::Window);
                if (c == QColor(0, 255, 255))
                    letters += QChar(u'a' + n - 1);
                else if (c != QColor(255, 255, 255))
                    return QStringLiteral("?");
            }
            return letters;
        };
        QCOMPARE(keyed(), QString());
        QVERIFY(!f->ExpText->isVisible());
        // Item 1 has no answer yet, so it counts as incorrect.
        QCOMPARE(f->CorrectLabel->text(), QStringLiteral("Incorrect"));

        // Answer item 2 correctly, then review.
        QTest::mouseClick(f->NextButton, Qt::LeftButton);
        // Clicking the text of choice c picks it, which is item 2's key.
        QTest::mouseClick(f->ALabel3, Qt::LeftButton);
        f->ExamMode = palvexa::ReviewMode;
        // The mode is set by hand, so ReviewControls is called here too; first() then moves the
        // view and redraws item 1 with its key.
        f->ReviewControls();
        f->dtCurrentSet.first();
        QCOMPARE(keyed(), QStringLiteral("bd"));
        QVERIFY(f->ExpText->isVisible());
        // Item 1 shows its key bd and its explanation, yet stays incorrect because it was never
        // answered.
        QCOMPARE(f->CorrectLabel->text(), QStringLiteral("Incorrect"));
        QTest::mouseClick(f->NextButton, Qt::LeftButton);
        QCOMPARE(keyed(), QStringLiteral("c"));
        QCOMPARE(f->CorrectLabel->text(), QStringLiteral("Correct"));
        // The explanation shown is inside the scroll range.
        QVERIFY(f->QuestionArea->height() >= bottomOf(f->ExpText) + 17);

        // A resize keeps the key; back in testing mode a move takes it away.
        f->resize(f->width() + 50, f->height() + 20);
        // The resize is handled before the key is read again.
        QCoreApplication::processEvents();
        QCOMPARE(keyed(), QStringLiteral("c"));
        QVERIFY(f->ExpText->isVisible());
        f->ExamMode = palvexa::TestingMode;
        // Only the redraw after a move in testing mode removes the key.
        QTest::mouseClick(f->PrevButton, Qt::LeftButton);
        QCOMPARE(keyed(), QString());
        QVERIFY(!f->ExpText->isVisible());
    }

    // "&" is a letter of the choice like any other: drawn, and no key of its own. Alt+D would
    // otherwise click the hidden radio button of "R&D" and overwrite the check boxes' answer.
    void ampersandIsText() {
        testsupport::startExamWith(
            {item(QStringLiteral("Which two?"),
                  {QStringLiteral("Add & Read"), QStringLiteral("R&D"), QStringLiteral("Change")},
                  QStringLiteral("ab"), true)});
        // Alt shortcuts reach only the active window, so without this the key presses below would
        // test nothing.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QCOMPARE(f->ALabel1->text(), QStringLiteral("Add & Read"));

        // Painted: the ink of the label reaches as far as the whole text does, which a
        // mnemonic ("Add Read" with an underline) falls short of.
        const auto inkRight = [](QLabel* label) {
            // The top-right pixel is taken as the background; the rightmost pixel of any other
            // colour is where the ink ends.
            const QImage image = label->grab().toImage();
            const QRgb background = image.pixel(image.width() - 1, 0);
            int right = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != background)
                        right = qMax(right, x);
            // The grabbed image is in device pixels, so it is divided by the ratio to compare with
            // font metrics.
            return right / image.devicePixelRatio();
        };
        for (QLabel* label : {f->ALabel1, f->ALabel2}) {
            const QFontMetrics fm = label->fontMetrics();
            QString stripped = label->text();
            stripped.remove(QLatin1Char('&'));
            const int whole = fm.horizontalAdvance(label->text());
            // The ink must pass halfway between the widths without and with "&". For example,
            // widths of 100 and 110 need ink past 105.
            QVERIFY2(inkRight(label) > (fm.horizontalAdvance(stripped) + whole) / 2.0,
                     qPrintable(label->text()));
        }

        // Picks a and c through their labels and leaves b, "R&D", unchecked.
        QTest::mouseClick(f->ALabel1, Qt::LeftButton);
        QTest::mouseClick(f->ALabel3, Qt::LeftButton);
        // Alt+D is the key that "R&D" would own as a mnemonic; neither it nor Alt+Space may press
        // any radio button down.
        for (const Qt::Key key : {Qt::Key_D, Qt::Key_Space}) {
            QTest::keyClick(f, key, Qt::AltModifier);
            QCoreApplication::processEvents();
            for (int n = 1; n <= 6; ++n)
                QVERIFY(!examview::choiceRadio(*f, n)->isDown());
        }
        // The answer sheet still holds a and c, and the check boxes agree with it.
        const palvexa::AnswerEntry& entry = palvexa::answerSheet()[0];
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(entry.choice[std::size_t(n - 1)], n != 2);
            QCOMPARE(examview::choiceCheck(*f, n)->isChecked(), n != 2);
        }
    }

    // A double click on a choice's text is one click: press, release, double click, release
    // toggle the choice once.
    void doubleClickTogglesOnce() {
        testsupport::startExamWith(
            {item(QStringLiteral("Which two?"), Four, QStringLiteral("ab"), true)});
        // The release after the double click completes the press–release–double click–release
        // sequence a real double click produces.
        QTest::mouseClick(f->ALabel2, Qt::LeftButton);
        QTest::mouseDClick(f->ALabel2, Qt::LeftButton);
        QTest::mouseRelease(f->ALabel2, Qt::LeftButton);
        // One toggle from unchecked leaves b checked, in the boxes and in the answer sheet.
        QVERIFY(f->CheckBox2->isChecked());
        QVERIFY(palvexa::answerSheet()[0].choice[1]);
        // The next plain click toggles again.
        QTest::mouseClick(f->ALabel2, Qt::LeftButton);
        QVERIFY(!f->CheckBox2->isChecked());
    }

    // The answers font is set on the area that holds the question and the explanation too;
    // its underline and strike-out stay with the answers.
    void fontsAreIndependent() {
        testsupport::startExamWith({item(QStringLiteral("Q"), Four, QStringLiteral("a"))});
        QFont answers = f->ScrollBox1->font();
        answers.setUnderline(true);
        answers.setStrikeOut(true);
        QFont question(QStringLiteral("Arial"));
        question.setPointSize(14);
        // The question font is set first; setting the answers font on the scroll box after it must
        // not pass underline or strike-out on to the question or the explanation.
        settings::setWidgetFont(f->QText, question, Qt::black);
        settings::setWidgetFont(f->ScrollBox1, answers, Qt::black);
        for (QLabel* l : {f->QText, f->ExpText}) {
            QVERIFY2(!l->font().underline() && !l->font().strikeOut(), qPrintable(l->objectName()));
        }
        // The question keeps its own point size as well.
        QCOMPARE(f->QText->font().pointSize(), 14);
        QVERIFY(f->ALabel1->font().underline() && f->ALabel1->font().strikeOut());
        // Also once the window's own fonts are applied again from the settings.
        f->ApplyFonts();
        settings::setWidgetFont(f->ScrollBox1, answers, Qt::black);
        QVERIFY(!f->QText->font().underline() && !f->ExpText->font().strikeOut());
    }

    // The window's event filters read its members: they must be gone before the members are,
    // or the hide and resize events of the window's own teardown reach a destroyed window.
    void teardownRemovesFiltersFirst() {
        // A window of its own, not the fixture's, so the test can delete it and watch the order of
        // destruction.
        auto* window = new TTestForm;
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList order;
        // Both filters are found by object name; a null one fails the check below before any
        // connection is made.
        const QList<QObject*> filters = {
            window->findChild<QObject*>(QStringLiteral("QuestionViewEvents")),
            window->findChild<QObject*>(QStringLiteral("WelcomePanelEvents"))};
        for (QObject* filter : filters) {
            QVERIFY(filter);
            // The lambdas capture order by reference, which stays valid because the window is
            // deleted inside this function.
            connect(filter, &QObject::destroyed, this, [&order] { order << "filter"; });
        }
        // The Tables member stands for the window's members.
        connect(&window->Tables, &QObject::destroyed, this, [&order] { order << "members"; });
        delete window;
        // Both filters must be destroyed before the members.
        QCOMPARE(order, (QStringList{"filter", "filter", "members"}));
    }

    void plainText() {
        // Markup in the question, the choice and the explanation must be shown as it stands, not
        // rendered.
        testsupport::startExamWith(
            {item(QStringLiteral("<b>bold</b>"), {QStringLiteral("<i>x</i>")}, QStringLiteral("a"),
                  false, QString(), QStringLiteral("<u>u</u>"))});
        for (QLabel* l : {f->QText, f->ALabel1, f->ExpText})
            QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(f->ALabel1->text(), QStringLiteral("<i>x</i>"));
    }
};

QTEST_MAIN(QuestionViewTest)
#include "question_view_test.moc"
