/*
 * Exercises two custom widgets. For ShapeButton it tests Alt accelerators, Space and Tab handling,
 * its accessible name and role, and how it follows a shared QAction's enabled state and text. For
 * OutlinedLabel it tests plain-text handling and that letters and shadow are drawn inside its size
 * hint. It also tests that the button's shading keeps caption pixels at a 4.5:1 contrast or better
 * in each hover and press state. The keyboard tests place their widgets in a shown, active window
 * from windowWith and count clicks with QSignalSpy. The data functions supply rows to the
 * parameterised tests.
 */
#include "widgets/contrast.h"
#include "widgets/outlined_label.h"
#include "widgets/shape_button.h"

#include <QAccessible>
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using widgets::OutlinedLabel;
using widgets::ShapeButton;

// Each private slot runs as a test, and a slot ending in _data supplies the rows for the slot of
// the same name.
class TestWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accelerator_data();
    void accelerator();
    void spaceClicksFocusedButton_data();
    void spaceClicksFocusedButton();
    void tabMovesFocus();
    void accessibleCaption();
    void followsAction();
    void labelExposesPlainText();
    void labelDrawsLettersAndShadow();
    void captionReadsOnItsShading_data();
    void captionReadsOnItsShading();
};

// A shown, active window holding the given buttons top to bottom.
static std::unique_ptr<QWidget> windowWith(std::initializer_list<QWidget*> children) {
    auto w = std::make_unique<QWidget>();
    // The layout reparents each child to w, so destroying the returned window deletes the widgets
    // too.
    auto* layout = new QVBoxLayout(w.get());
    for (QWidget* c : children)
        layout->addWidget(c);
    w->show();
    w->activateWindow();
    // QVERIFY expands to a bare return, which cannot compile in a function returning a unique_ptr;
    // inside the void lambda a failure is recorded, and the window is still returned.
    [&] { QVERIFY(QTest::qWaitForWindowActive(w.get())); }();
    return w;
}

// Each row holds a caption, a key pressed with Alt, whether the button is enabled, and the
// expected click count. "E&xit" shows the marked letter need not be the first. In "Start &Testing"
// only T is marked, so Alt+S clicks nothing. A caption with no ampersand, and a disabled button,
// both get no click.
void TestWidgets::accelerator_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::addRow("marked letter") << "Start &Testing" << int(Qt::Key_T) << true << 1;
    QTest::addRow("letter after the first") << "E&xit" << int(Qt::Key_X) << true << 1;
    QTest::addRow("unmarked letter") << "Start &Testing" << int(Qt::Key_S) << true << 0;
    QTest::addRow("no accelerator at all") << "G" << int(Qt::Key_G) << true << 0;
    QTest::addRow("disabled") << "Test &Sampler" << int(Qt::Key_S) << false << 0;
}

void TestWidgets::accelerator() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    auto* button = new ShapeButton(text, Qt::darkBlue);
    button->setEnabled(enabled);
    auto* other = new ShapeButton(QStringLiteral("Other"), Qt::darkBlue);
    const auto w = windowWith({other, button});
    // Focus sits on the other button, so a click can only come from the accelerator, not from the
    // key going to the focused widget.
    other->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(other, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(clicked.count(), clicks);
}

void TestWidgets::spaceClicksFocusedButton_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::addRow("enabled") << true << 1;
    QTest::addRow("disabled") << false << 0;
}

void TestWidgets::spaceClicksFocusedButton() {
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    auto* button = new ShapeButton(QStringLiteral("&Go"), Qt::darkBlue);
    const auto w = windowWith({button});
    button->setFocus();
    // Focus is given before disabling, so the disabled row sends Space to a button that had focus.
    button->setEnabled(enabled);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), clicks);
}

void TestWidgets::tabMovesFocus() {
    auto* first = new ShapeButton(QStringLiteral("&One"), Qt::darkBlue);
    auto* second = new ShapeButton(QStringLiteral("&Two"), Qt::darkBlue);
    const auto w = windowWith({first, second});
    first->setFocus();
    QVERIFY(first->hasFocus());
    // Tab follows the layout order, from the first button to the second.
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
}

void TestWidgets::accessibleCaption() {
    ShapeButton button(QStringLiteral("Start &Testing"), Qt::darkBlue);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    // The accessible name drops the & marker: "Start &Testing" reads "Start Testing".
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Start Testing"));
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->actionInterface());
}

void TestWidgets::followsAction() {
    QAction shared(QStringLiteral("&Random Exam"));
    QSignalSpy triggered(&shared, &QAction::triggered);

    ShapeButton follower;
    // A default-built button takes the action's caption, while passing false keeps the button's
    // own caption; both still follow the action's enabled state.
    follower.setAction(&shared);
    ShapeButton ownCaption(QStringLiteral("Random"), Qt::darkBlue);
    ownCaption.setAction(&shared, false);
    QCOMPARE(follower.text(), QStringLiteral("&Random Exam"));
    QCOMPARE(ownCaption.text(), QStringLiteral("Random"));

    shared.setEnabled(false);
    QVERIFY(!follower.isEnabled());
    QVERIFY(!ownCaption.isEnabled());
    QCOMPARE(ownCaption.text(), QStringLiteral("Random"));
    follower.click();
    QCOMPARE(triggered.count(), 0);

    shared.setEnabled(true);
    follower.click();
    ownCaption.click();
    // Only the two clicks made after re-enabling reach the action, so the earlier click on the
    // disabled follower counts nothing.
    QCOMPARE(triggered.count(), 2);
}

void TestWidgets::labelExposesPlainText() {
    OutlinedLabel label(QStringLiteral("Welcome to <b>Palvexa</b>"));
    // The markup is neither interpreted nor stripped; it is shown, and read out, as literal text.
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Welcome to <b>Palvexa</b>"));
}

void TestWidgets::labelDrawsLettersAndShadow() {
    OutlinedLabel label(QStringLiteral("WWW"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    label.setFont(f);
    label.setTextColor(QColor(0, 255, 0));
    // An invalid colour is given as the outline colour, so the test counts only the pure green
    // letters and the pure red shadow.
    label.setOutlineColor(QColor());
    label.setShadowColor(QColor(255, 0, 0));
    label.setShadowDepth(3);
    // Sized exactly to its hint, so anything clipped by a too-small hint would be missing from the
    // grab.
    label.resize(label.sizeHint());
    // The whole text fits the size the label asks for, shadow included.
    const QImage img = label.grab().toImage();
    int letters = 0, shadow = 0, lastShadowX = -1, lastLetterX = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == QColor(0, 255, 0)) {
                ++letters;
                lastLetterX = qMax(lastLetterX, x);
            } else if (c == QColor(255, 0, 0)) {
                ++shadow;
                lastShadowX = qMax(lastShadowX, x);
            }
        }
    QVERIFY(letters > 50);
    QVERIFY(shadow > 20);
    // The shadow is offset by its depth of 3, so it must reach further right than the letters.
    QVERIFY(lastShadowX > lastLetterX);
    // The rightmost shadow pixel must be short of the last column, showing the shadow ends inside
    // the label rather than being cut off at its edge.
    QVERIFY(lastShadowX < img.width() - 1);
}

void TestWidgets::captionReadsOnItsShading_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QString>("state");
    // The colours of the start window and the welcome panel, and a light one with dark letters.
    for (const QColor& c : {QColor(0, 0, 128), QColor(128, 0, 128), QColor(0, 128, 128)})
        for (const char* state : {"normal", "hovered", "pressed"})
            QTest::addRow("%s %s", qPrintable(c.name()), state) << c << QColor(Qt::white) << state;
    QTest::addRow("light, dark letters") << QColor(255, 255, 160) << QColor(Qt::black) << "normal";
}

// What stands behind the letters, shading and highlight included, lets them read at 4.5:1,
// at 100 % and 200 %.
void TestWidgets::captionReadsOnItsShading() {
    QFETCH(QColor, color);
    QFETCH(QColor, text);
    QFETCH(QString, state);
    // No caption: the pixels of the caption's band are then all background.
    ShapeButton button(QString(), color);
    button.setTextColor(text);
    // Marks the button as under the mouse, and for the hovered row also sends an enter event, so
    // its hover drawing applies.
    button.setAttribute(Qt::WA_UnderMouse);
    button.resize(138, 34);
    if (state == QLatin1String("hovered")) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
    }
    button.setDown(state == QLatin1String("pressed"));
    const QFontMetrics fm(button.font());
    for (const qreal scale : {1.0, 2.0}) {
        // The image is made scale times the widget's size, and its device pixel ratio makes render
        // draw at that resolution.
        QImage img(button.size() * scale, QImage::Format_ARGB32);
        img.setDevicePixelRatio(scale);
        img.fill(Qt::white);
        button.render(&img);
        // While the button is down, the band checked for the caption is taken one logical pixel
        // lower.
        const int shift = button.isDown() ? 1 : 0;
        // The caption band is centred on the button's height and converted to device pixels. For
        // example, with a font height of 16 at scale 2, top is (17 − 8) × 2 = 18 and bottom is (17
        // + 8) × 2 = 50.
        const int top = int((button.height() / 2.0 + shift - fm.height() / 2.0) * scale);
        const int bottom = int((button.height() / 2.0 + shift + fm.height() / 2.0) * scale);
        // The check starts at 21, the top of the contrast scale, so any measured pixel can only
        // lower it.
        double worst = 21;
        for (int y = top; y <= bottom; ++y)
            for (int x = int(12 * scale); x < img.width() - int(12 * scale); ++x)
                worst = qMin(worst, widgets::contrastRatio(img.pixelColor(x, y), text));
        // On failure, the message gives the worst ratio found and the scale it was found at.
        QVERIFY2(worst >= 4.5, qPrintable(QStringLiteral("%1 at %2x").arg(worst).arg(scale)));
    }
}

// Generates main, which runs every private slot with its data rows.
QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
