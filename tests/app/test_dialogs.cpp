// The modal seam, the error box text and the guards that keep errors out of the event loop.

#include "app/application.h"
#include "app/dialogs.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <stdexcept>

using app::MsgKind;
using testsupport::ScriptedDialogs;

namespace {

// An object whose every event handler fails, as a handler that forgot its guard would.
class Throwing : public QObject {
public:
    // Only QEvent::User throws. Every other event goes to QObject::event, so the object can still
    // be created and destroyed normally.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw palvexa::Error(QStringLiteral("Table is locked"));
        return QObject::event(e);
    }
};

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorText_data();
    void errorText();
    void boxTextBreaksLines();
    void guardShowsErrorAndCarriesOn_data();
    void guardShowsErrorAndCarriesOn();
    void notifyIsTheBackstop();
    void realBoxAnswers_data();
    void realBoxAnswers();
    void showModalReturnsWhenHidden();
};

void TestDialogs::errorText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // showError adds a full stop unless the text already ends with one. "Are you sure?" therefore
    // gains ".", and an empty text gets nothing.
    QTest::addRow("no full stop") << "Cannot open velmora.DAT"
                                  << "Cannot open velmora.DAT.";
    QTest::addRow("has one") << "Record locked."
                             << "Record locked.";
    QTest::addRow("other punctuation") << "Are you sure?"
                                       << "Are you sure?.";
    QTest::addRow("empty stays empty") << ""
                                       << "";
}

void TestDialogs::errorText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ScriptedDialogs script;
    // The script expects exactly this error text. done() is false if showError showed something
    // else, showed nothing, or showed more than one box.
    script.expectError(shown);
    app::showError(text);
    QVERIFY2(script.done(), qPrintable(script.report()));
}

void TestDialogs::boxTextBreaksLines() {
    // boxText turns a lone \r into \n, and turns \r\n into a single \n rather than two breaks.
    QCOMPARE(app::boxText(QStringLiteral("This exam is not completed.\rAre you shure ?")),
             QStringLiteral("This exam is not completed.\nAre you shure ?"));
    QCOMPARE(app::boxText(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
    QCOMPARE(app::captionFor(MsgKind::Confirm), QStringLiteral("Confirm"));
    QCOMPARE(app::captionFor(MsgKind::Warning), QStringLiteral("Warning"));
    QCOMPARE(app::captionFor(MsgKind::Information), QStringLiteral("Information"));
}

void TestDialogs::guardShowsErrorAndCarriesOn_data() {
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("shown");
    QTest::addRow("program error") << 0 << "Table velmora.DAT is locked.";
    QTest::addRow("library error") << 1 << "bad allocation.";
}

void TestDialogs::guardShowsErrorAndCarriesOn() {
    QFETCH(int, what);
    QFETCH(QString, shown);
    ScriptedDialogs script;
    script.expectError(shown);
    bool reachedEnd = false;
    // guard runs the callable and returns false when it throws. It shows a palvexa::Error and a
    // std::exception alike, with the same full stop rule applied to each message.
    const bool ran = app::guard([&] {
        if (what == 0)
            throw palvexa::Error(QStringLiteral("Table velmora.DAT is locked"));
        throw std::runtime_error("bad allocation");
        // This line is never reached. reachedEnd staying false proves the callable stopped at the
        // throw and was not resumed.
        reachedEnd = true;
    });
    QVERIFY(!ran);
    QVERIFY(!reachedEnd);
    // The program carries on: the next handler runs normally and shows nothing.
    QVERIFY(app::guard([&] { reachedEnd = true; }));
    QVERIFY(reachedEnd);
    QVERIFY2(script.done(), qPrintable(script.report()));
}

void TestDialogs::notifyIsTheBackstop() {
    ScriptedDialogs script;
    script.expectError(QStringLiteral("Table is locked."));
    Throwing target;
    QEvent event(QEvent::User);
    // The exception leaves event() and is caught on its way through the Application built in main.
    // The error box appears once, and sendEvent returns false instead of rethrowing.
    QCOMPARE(QCoreApplication::sendEvent(&target, &event), false);
    QVERIFY2(script.done(), qPrintable(script.report()));
}

void TestDialogs::realBoxAnswers_data() {
    QTest::addColumn<int>("how"); // 0 click OK, 1 click No, 2 close box, 3 Escape
    QTest::addColumn<int>("answer");
    QTest::addRow("OK clicked") << 0 << int(QMessageBox::Ok);
    QTest::addRow("No clicked") << 1 << int(QMessageBox::No);
    QTest::addRow("close box") << 2 << int(QMessageBox::NoButton);
    QTest::addRow("Escape") << 3 << int(QMessageBox::NoButton);
}

// The real box: only a button pressed is an answer. The box makes No its escape button, so the
// close box or Escape would otherwise read as No (and grade an exam whose time ran out).
void TestDialogs::realBoxAnswers() {
    QFETCH(int, how);
    QFETCH(int, answer);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QStringList buttons;
    // The queued call runs only once ask() is spinning the box's modal loop, so activeModalWidget
    // is the box. If no box is found, buttons stays empty and the size check below fails.
    QMetaObject::invokeMethod(
        &owner,
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            if (how == 0)
                box->button(QMessageBox::Ok)->click();
            else if (how == 1)
                box->button(QMessageBox::No)->click();
            else if (how == 2)
                box->close();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        },
        Qt::QueuedConnection);
    const auto got = app::RealDialogs().ask(
        MsgKind::Information, QStringLiteral("Your time has expired.\rGo on?"),
        QMessageBox::Ok | QMessageBox::No, QMessageBox::NoButton);
    // Only Ok and No were asked for, so the box must add no buttons of its own.
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(int(got), answer);
}

void TestDialogs::showModalReturnsWhenHidden() {
    // The real seam: a local loop that ends when the window hides, whatever hides it.
    QWidget window;
    bool wasModal = false;
    bool wasVisible = false;
    // The queued lambda runs inside showModal's local loop. It checks the state during the loop,
    // then closes the window, which ends the loop.
    QMetaObject::invokeMethod(
        &window,
        [&] {
            wasVisible = window.isVisible();
            wasModal = window.isModal();
            window.close();
        },
        Qt::QueuedConnection);
    app::RealDialogs().showModal(&window);
    QVERIFY(wasVisible);
    QVERIFY(wasModal);
    QVERIFY(!window.isVisible());
    // showModal makes the window modal only for the loop's duration and puts it back to NonModal
    // afterwards.
    QCOMPARE(window.windowModality(), Qt::NonModal);
}

int main(int argc, char** argv) {
    // The Application object must exist before the tests run, because notifyIsTheBackstop relies
    // on it catching exceptions from sendEvent. That is why main is written out here.
    app::Application application(argc, argv);
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogs.moc"
