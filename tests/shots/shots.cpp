// Drives the real program over a copy of a program folder and saves a picture of every window in
// every state worth looking at, with a text file per picture listing the tab order, controls
// without an accessible name and texts that do not fit their control.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/tests/palvexa_shots build/bin /tmp/shots

#include "app/about_form.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "app/main_form.h"
#include "app/startup.h"
#include "authoring/sampler_form.h"
#include "data/exam_tables.h"
#include "data/fields.h"
#include "exam/name_form.h"
#include "exam/progress_form.h"
#include "grading/review_form.h"
#include "grading/review_items.h"
#include "grading/score_form.h"
#include "grading/score_report.h"
#include "settings/options_form.h"
#include "ui/exam/note_form.h"
#include "ui/exam/pict1_form.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <deque>
#include <functional>
#include <iostream>
#include <utility>

namespace {

// Absolute folder for every picture, report and PDF. main sets it before the first shot, and shot,
// screenShot and the print drivers build their paths from it.
QString outDir;

// Runs the event loop for at least ms milliseconds, handling events for up to 20 ms at a time with
// 10 ms sleeps between, so layouts, timers and repaints finish before a grab. Walks over many
// records pass 5 to stay quick.
void settle(int ms = 150) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// One line for the reports: class and object name, the first 40 characters of a button's or
// label's text with line breaks turned into spaces, then position within the window and size. A
// 100x24 OK button at 10,20 gives: QPushButton name "OK" at 10,20 100x24.
QString describe(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    const QPoint p = w->mapTo(w->window(), QPoint(0, 0));
    return QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             text.left(40).replace(QLatin1Char('\n'), QLatin1Char(' ')))
        .arg(p.x())
        .arg(p.y())
        .arg(w->width())
        .arg(w->height());
}

// Tab order, unnamed controls and texts that do not fit, for the window on the picture.
void report(QWidget* window, QTextStream& out) {
    out << "window " << window->metaObject()->className() << " \"" << window->windowTitle() << "\" "
        << window->width() << "x" << window->height() << "\n-- tab order\n";
    // Follows the focus chain from the window until it comes back, listing only the controls Tab
    // can reach. guard ends the walk after 500 steps if the chain never returns to the window.
    QWidget* w = window;
    int guard = 0;
    do {
        w = w->nextInFocusChain();
        // Widgets of other windows can sit in the same chain, so the window is compared along with
        // visibility, enabled state and the Tab bit of the focus policy.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            w->window() == window) {
            QString name;
            // The name is taken from the accessibility interface, the name an assistive tool would
            // read, not from the control's own text.
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
                name = iface->text(QAccessible::Name);
            out << "  " << describe(w) << (name.isEmpty() ? "  [NO ACCESSIBLE NAME]" : "") << "\n";
        }
    } while (w != window && ++guard < 500);
    out << "-- does not fit\n";
    // Every visible child is checked: labels against their contents rectangle, buttons against
    // their size hint.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisible())
            continue;
        if (auto* l = qobject_cast<QLabel*>(c)) {
            // Empty labels are skipped, and so are rich-text labels, whose markup would be
            // measured as if it were visible characters.
            if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
                continue;
            const QRect r = l->contentsRect();
            if (l->wordWrap()) {
                // A wrapping label is too small when the height it needs at its current width is
                // more than one pixel above its real height.
                if (l->heightForWidth(l->width()) > l->height() + 1)
                    out << "  tall " << describe(c) << " needs " << l->heightForWidth(l->width())
                        << "\n";
            } else {
                // A label with a buddy draws its "&" as an underline, not as a letter.
                const int flags = l->buddy() ? int(Qt::TextShowMnemonic) : 0;
                // Without wrapping only the width counts, measured inside the contents rectangle,
                // with one pixel of tolerance.
                const int needs = l->fontMetrics().boundingRect(r, flags, l->text()).width();
                if (needs > r.width() + 1)
                    out << "  wide " << describe(c) << " needs " << needs << "\n";
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            // A button is too narrow when its size hint is more than two pixels wider than the
            // button. Buttons without text are skipped.
            if (!b->text().isEmpty() && b->sizeHint().width() > b->width() + 2)
                out << "  wide " << describe(c) << " hint " << b->sizeHint().width() << "\n";
        }
    }
}

// Writes name.png, a grab of this widget alone, and name.txt with its report. If the text file
// cannot be opened, only the picture is written. The line on standard output shows in the log how
// far the run got.
void shot(QWidget* w, const QString& name) {
    settle();
    w->grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
    QFile f(outDir + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&f);
        report(w, out);
    }
    std::cout << "shot " << qPrintable(name) << std::endl;
}

// Grabs the whole primary screen, so menus and boxes outside the widget show too. Saved as
// screen-name.png, without a report.
void screenShot(const QString& name) {
    settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(outDir + QStringLiteral("/screen-") +
                                                         name + QStringLiteral(".png"));
}

// Answers every question affirmatively and hands each modal window to the next driver. A
// question given a picture name is shown as the real box, pictured and answered with OK.
class ShotDialogs : public app::Dialogs {
public:
    using Driver = std::function<int(QWidget*)>;
    // One driver for each modal window still to come, in opening order. Each window shown through
    // execModal or showModal takes the front driver, so a driver must be queued before the call
    // that opens its window.
    std::deque<Driver> drivers;
    QString boxShot; // picture name for the next question

    // Without a picture name no box is shown: Yes is returned when it is among the buttons,
    // otherwise Ok, even when Ok is not among them.
    QMessageBox::StandardButton ask(app::MsgKind kind, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override {
        std::cout << "ask: " << qPrintable(text) << std::endl;
        if (!boxShot.isEmpty()) {
            // Taking the name also clears it, so exactly one question is pictured per name set.
            const QString name = std::exchange(boxShot, QString());
            // The timer is started before the real box runs its own event loop. 300 ms later the
            // box is the active modal widget: it is pictured alone and with the screen, then
            // closed with OK, which ends the call below. If no message box is active then, the
            // timer does nothing.
            QTimer::singleShot(300, [name] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                shot(box, name);
                screenShot(name);
                box->button(QMessageBox::Ok)->click();
            });
            return app::RealDialogs().ask(kind, text, buttons, defaultButton);
        }
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    // Errors are only printed, so a failing step never stops the run on a box nobody closes.
    void showError(const QString& text) override {
        std::cout << "ERROR: " << qPrintable(text) << std::endl;
    }
    int execModal(QDialog* dialog) override { return run(dialog); }
    void showModal(QWidget* window) override { run(window); }

private:
    // Shows the window and lets it settle, then hands it to the front driver. With no driver
    // queued, the window is logged, hidden and rejected. Whatever a driver leaves visible is
    // hidden after it returns.
    int run(QWidget* w) {
        w->show();
        settle();
        if (drivers.empty()) {
            std::cout << "no driver for " << w->metaObject()->className() << std::endl;
            w->hide();
            return QDialog::Rejected;
        }
        // The driver leaves the queue before it runs, because drivers queue further drivers and
        // open further windows themselves. Those must find their own entry at the front.
        Driver d = std::move(drivers.front());
        drivers.pop_front();
        const int r = d(w);
        if (w->isVisible())
            w->hide();
        return r;
    }
};

// Set in main before any driver is queued. then and ampersandExam reach the queue and the picture
// name through it.
ShotDialogs* script = nullptr;

void then(ShotDialogs::Driver d) {
    script->drivers.push_back(std::move(d));
}

// Pictures the window and hides it. A dialog reports Rejected, so its caller takes the cancel
// path; any other window returns 0.
int grabAndClose(QWidget* w, const QString& name) {
    shot(w, name);
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->hide();
        return QDialog::Rejected;
    }
    w->hide();
    return 0;
}

// Items of the exam set worth a picture: shortest, longest, one with an exhibit, one with
// several answers.
struct Picks {
    // Record numbers start at 1, and 0 means no such item was found, which itemShots skips. With
    // no records at all, shortest and longest stay 1.
    int shortest = 1, longest = 1, exhibit = 0, multiple = 0;
};

Picks pickItems(TTestForm& f) {
    Picks p;
    // Any real length is below the first value and above the second, so the first record sets both
    // picks.
    int shortLen = 1 << 30, longLen = -1;
    store::Table& t = f.dtCurrentSet;
    const int n = t.recordCount();
    for (int k = 1; k <= n; ++k) {
        t.setRecNo(k);
        // Length counts the question and the first four choices only.
        const int len = t.asText(data::Q_TEXT).size() + t.asText(data::Q1).size() +
                        t.asText(data::Q2).size() + t.asText(data::Q3).size() +
                        t.asText(data::Q4).size();
        // Strict comparisons keep the first of equal lengths: lengths 40, 25, 25 make record 2 the
        // shortest.
        if (len < shortLen)
            shortLen = len, p.shortest = k;
        if (len > longLen)
            longLen = len, p.longest = k;
        // Only the first record with a non-empty PICT1 and the first with a true Q_TYPE are kept.
        if (!p.exhibit && !t.asText(data::PICT1).isEmpty())
            p.exhibit = k;
        if (!p.multiple && t.asBoolean(data::Q_TYPE))
            p.multiple = k;
    }
    // Back to the first record, so whatever follows starts from the top.
    t.first();
    return p;
}

// One picture per picked item, named item-<kind>-<mode>, for example item-long-testing. Picks of 0
// are skipped.
void itemShots(TTestForm& f, const Picks& p, const QString& mode) {
    const std::pair<const char*, int> items[] = {{"short", p.shortest},
                                                 {"long", p.longest},
                                                 {"exhibit", p.exhibit},
                                                 {"multiple", p.multiple}};
    for (const auto& [what, k] : items) {
        if (!k)
            continue;
        f.dtCurrentSet.setRecNo(k);
        shot(&f, QStringLiteral("item-%1-%2").arg(QString::fromLatin1(what), mode));
    }
}

// The items review while testing, once per filter.
void reviewFilters(TTestForm& f, const QString& when) {
    // Queued before Button1Click opens the review. It selects each filter entry in turn and
    // pictures it, named after the entry's first word, then pictures the last entry again as
    // "-last" and closes.
    then([when](QWidget* w) {
        for (int i = 0; i < ReviewForm->FilterBox->count(); ++i) {
            ReviewForm->FilterBox->setCurrentIndex(i);
            shot(w, QStringLiteral("review-testing-%1-%2")
                        .arg(when, ReviewForm->FilterBox->currentText().section(u' ', 0, 0)));
        }
        return grabAndClose(w, QStringLiteral("review-testing-%1-last").arg(when));
    });
    f.Button1Click();
}

// Practice exam C: choices with "&" in their text, the items review while testing, the
// time-expiry box, and an exam without a missed item.
void ampersandExam(TTestForm& f) {
    then([](QWidget* w) {
        shot(w, QStringLiteral("name-practice-c"));
        NameForm->BitBtn1->click();
        return NameForm->result();
    });
    f.Action3Execute();
    settle();
    store::Table& t = f.dtCurrentSet;
    const int n = t.recordCount();
    // Record numbers of items with "&" in any of their six choices. The break keeps each item to
    // one entry.
    QList<int> ampersands;
    for (int k = 1; k <= n; ++k) {
        t.setRecNo(k);
        for (int c = 0; c < 6; ++c)
            if (t.asText(data::choiceField(c)).contains(u'&')) {
                ampersands << k;
                break;
            }
    }
    for (int k : ampersands) {
        t.setRecNo(k);
        shot(&f, QStringLiteral("item-ampersand-%1-testing").arg(k));
    }
    reviewFilters(f, QStringLiteral("fresh"));

    // The next question, raised through TimeExpired, is shown as the real box and pictured as
    // time-expired.
    script->boxShot = QStringLiteral("time-expired");
    f.TimeExpired();

    // Every item answered by its key; item 2 marked.
    for (int k = 1; k <= n; ++k) {
        t.setRecNo(k);
        settle(5);
        // A true Q_TYPE means several answers, with check boxes; otherwise radio buttons. Choice c
        // (1 to 6) has answer field c−1 and controls CheckBox c and RadioButton c. Clicking only
        // the right ones answers every item correctly.
        const bool multiple = t.asBoolean(data::Q_TYPE);
        for (int c = 1; c <= 6; ++c) {
            if (!t.asBoolean(data::answerField(c - 1)))
                continue;
            if (multiple)
                f.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(c))->click();
            else
                f.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(c))->click();
        }
        if (k == 2)
            f.MarkBox->click();
    }
    // The review is pictured again once every item is answered, under the name "answered".
    reviewFilters(f, QStringLiteral("answered"));

    then([](QWidget* w) {
        shot(w, QStringLiteral("score-nothing-missed"));
        ScoreForm->BitBtn1Click();
        return int(QDialog::Accepted);
    });
    // Grading opens the score window queued just above. After it, the ampersand items are pictured
    // again in review mode.
    f.GradeButtonClick();
    for (int k : ampersands) {
        t.setRecNo(k);
        shot(&f, QStringLiteral("item-ampersand-%1-review").arg(k));
    }
    f.Button3Click();
}

// Walks the exam window through its states: two sizes, the About, Options and name dialogs, a
// random exam with answers, marks, exhibits, a note, the review, printing, grading, the retake
// dialog and the printed review. Then the ampersand exam runs and the window exits. Drivers are
// queued right before the call that opens their window.
void examWindow(TTestForm& f) {
    f.showNormal();
    f.resize(1024, 768);
    shot(&f, QStringLiteral("03-welcome-1024x768"));
    f.resize(1600, 1000);
    shot(&f, QStringLiteral("04-welcome-1600x1000"));
    screenShot(QStringLiteral("welcome"));
    // Back to 1024x768, so the dialogs and items below are pictured at the smaller size.
    f.resize(1024, 768);

    then([](QWidget* w) { return grabAndClose(w, QStringLiteral("02-about")); });
    f.About1Click();

    then([](QWidget* w) {
        auto* o = static_cast<TOptionsForm*>(w);
        // One picture per options page, then the dialog is rejected so nothing is changed.
        for (int i = 0; i < o->PageControl1->count(); ++i) {
            o->PageControl1->setCurrentIndex(i);
            shot(o, QStringLiteral("05-options-page%1").arg(i + 1));
        }
        o->reject();
        return int(QDialog::Rejected);
    });
    f.Options1Click();

    // The practice name dialog is pictured with the screen and left with BitBtn2.
    then([](QWidget* w) {
        screenShot(QStringLiteral("name-practice"));
        shot(w, QStringLiteral("06-name-practice"));
        NameForm->BitBtn2->click();
        return NameForm->result();
    });
    f.Action3Execute();

    // The progress window is driven directly, only to be pictured, then closed.
    ProgressForm->show(120);
    ProgressForm->position(45);
    shot(ProgressForm, QStringLiteral("08-progress"));
    ProgressForm->close();

    then([](QWidget* w) {
        NameForm->NameEdit->setText(QStringLiteral("Jane  Candidate"));
        NameForm->SpinEdit2->setValue(50);
        shot(w, QStringLiteral("07-name-random"));
        NameForm->BitBtn1->click();
        return NameForm->result();
    });
    // Learn Now is off by default; the picture wants it.
    f.Options.ShowLearnBtn = true;
    f.LearnButton->setVisible(true);
    // Opens the name dialog that the driver above fills in and accepts, starting the random exam
    // pictured below.
    f.RandActExecute();
    settle();
    const Picks picks = pickItems(f);
    std::cout << "picks " << picks.shortest << " " << picks.longest << " " << picks.exhibit << " "
              << picks.multiple << std::endl;
    itemShots(f, picks, QStringLiteral("testing"));
    f.resize(1600, 1000);
    // The longest item is pictured at the larger size as well, then the size goes back to normal.
    f.dtCurrentSet.setRecNo(picks.longest);
    shot(&f, QStringLiteral("item-long-testing-1600x1000"));
    f.resize(1024, 768);

    // Answer about three items in four, the first choice; mark every seventh.
    for (int k = 1; k <= f.dtCurrentSet.recordCount(); ++k) {
        f.dtCurrentSet.setRecNo(k);
        settle(5);
        // Records with a number divisible by 4 stay unanswered; the rest get their first choice.
        // Every seventh record is marked: 7, 14, and so on.
        if (k % 4 != 0) {
            // Whichever first control is visible shows whether the item takes one answer or
            // several.
            if (f.RadioButton1->isVisible())
                f.RadioButton1->click();
            else if (f.CheckBox1->isVisible())
                f.CheckBox1->click();
        }
        if (k % 7 == 0)
            f.MarkBox->click();
    }

    f.dtCurrentSet.setRecNo(picks.shortest);
    // The button is made visible above, but the exam may still hide it. The log says so instead of
    // picturing nothing.
    if (f.LearnButton->isVisible()) {
        f.LearnButtonClick();
        shot(&f, QStringLiteral("learn-now"));
    } else {
        std::cout << "Learn Now button hidden" << std::endl;
    }

    if (picks.exhibit) {
        f.dtCurrentSet.setRecNo(picks.exhibit);
        then([](QWidget* w) { return grabAndClose(w, QStringLiteral("exhibit-item")); });
        f.ExhBtnAClick();
    }
    // .bmp files in the current folder, which main points at the copy of the program folder,
    // sorted by name.
    const QStringList exhibits =
        QDir().entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    // Every third file (indexes 0, 3, 6, …) is shown in the exhibit window and pictured as
    // exhibit-<index>.
    for (int i = 0; i < exhibits.size(); i += 3) {
        then([i](QWidget* w) { return grabAndClose(w, QStringLiteral("exhibit-%1").arg(i)); });
        app::guard([&] { Pict1Form->showExhibit(exhibits[i]); });
    }

    f.dtCurrentSet.setRecNo(picks.longest);
    // The note window is pictured twice, as note-empty and then as note, before it is closed.
    then([](QWidget* w) {
        shot(w, QStringLiteral("note-empty"));
        return grabAndClose(w, QStringLiteral("note"));
    });
    f.NoteButtonClick();

    then([](QWidget* w) {
        screenShot(QStringLiteral("review-states"));
        return grabAndClose(w, QStringLiteral("review-states"));
    });
    f.Button1Click();

    f.dtCurrentSet.setRecNo(picks.longest);
    // The print dialog's printer is switched to PDF output in outDir and the dialog accepted, so
    // the item prints to item-print.pdf.
    then([](QWidget* w) {
        auto* d = static_cast<QPrintDialog*>(w);
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(outDir + QStringLiteral("/item-print.pdf"));
        d->hide();
        return int(QDialog::Accepted);
    });
    f.Print1Click();

    // The score window is pictured, and the score report is rendered to score-report.pdf at high
    // resolution. The preview driver must be queued before BitBtn2Click, since the preview window
    // opens inside that call.
    then([](QWidget* w) {
        shot(w, QStringLiteral("score"));
        screenShot(QStringLiteral("score"));
        QPrinter pdf(QPrinter::HighResolution);
        setUpScoreReportPrinter(pdf);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(outDir + QStringLiteral("/score-report.pdf"));
        renderScoreReport(&pdf, ScoreForm->ppReport1);
        then([](QWidget* p) {
            p->resize(900, 800);
            return grabAndClose(p, QStringLiteral("score-preview"));
        });
        ScoreForm->BitBtn2Click();
        ScoreForm->BitBtn1Click();
        return int(QDialog::Accepted);
    });
    f.GradeButtonClick();

    // After grading, the same picked items are pictured in review mode.
    itemShots(f, picks, QStringLiteral("review"));
    then([](QWidget* w) { return grabAndClose(w, QStringLiteral("review-results")); });
    f.Button1Click();
    then([](QWidget* w) {
        // The review is pictured a second time with only incorrect items shown.
        ReviewForm->setFilter(palvexa::ReviewFilter::Incorrect);
        return grabAndClose(w, QStringLiteral("review-results-incorrect"));
    });
    f.Button1Click();
    // The retake's name dialog, left with Cancel.
    then([](QWidget* w) {
        shot(w, QStringLiteral("name-retake"));
        NameForm->BitBtn2->click();
        return NameForm->result();
    });
    f.RetakeAct->trigger();
    // The printed review: its preview, and the pages printed from it to PDF.
    then([](QWidget* p) {
        shot(p, QStringLiteral("review-report-preview-as-opened"));
        p->resize(900, 800);
        shot(p, QStringLiteral("review-report-preview"));
        auto* d = static_cast<QPrintPreviewDialog*>(p);
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(outDir + QStringLiteral("/review-report.pdf"));
        // Printing from the preview widget sends its pages to the PDF printer set up just above.
        // If no such widget is found, no PDF is written.
        if (auto* pages = d->findChild<QPrintPreviewWidget*>())
            pages->print();
        d->hide();
        return int(QDialog::Rejected);
    });
    f.PrintReview1Click();

    f.Button3Click();
    shot(&f, QStringLiteral("welcome-after-exam"));
    ampersandExam(f);
    f.Exit1Click();
}

// Pictures the sampler window whole and per page at 646x462, then per page at 1200x900, then its
// open File menu, then the report of a CSV import.
void sampler(QWidget* w) {
    w->resize(646, 462);
    shot(w, QStringLiteral("sampler-646x462"));
    auto* s = static_cast<TSamplerForm*>(w);
    for (int i = 0; i < s->PageControl1->count(); ++i) {
        s->PageControl1->setCurrentIndex(i);
        shot(w, QStringLiteral("sampler-646x462-page%1").arg(i + 1));
    }
    // Back to the first page before resizing, so the larger size starts on page 1.
    s->PageControl1->setCurrentIndex(0);
    w->resize(1200, 900);
    for (int i = 0; i < s->PageControl1->count(); ++i) {
        s->PageControl1->setCurrentIndex(i);
        shot(w, QStringLiteral("sampler-1200x900-page%1").arg(i + 1));
    }

    // The File menu open, and the report of an import with a rejected item.
    w->resize(646, 462);
    settle();
    QMenuBar* bar = s->menuBar();
    // The File menu opens under its menu bar entry. Being a separate popup window, it appears only
    // in the screen grab, and is hidden again afterwards.
    s->File1->popup(bar->mapToGlobal(bar->actionGeometry(s->File1->menuAction()).bottomLeft()));
    screenShot(QStringLiteral("sampler-file-menu"));
    s->File1->hide();
    // A CSV in the copied folder: a header, then four items. One is plain; one has two answers in
    // one quoted field and section 3; one has an empty answer column; one is in section 9.
    const QString csv = QDir::current().filePath(QStringLiteral("mine.csv"));
    QFile f(csv);
    if (f.open(QIODevice::WriteOnly))
        f.write("question,a,b,c,answer,section\n"
                "Which command shows the IP configuration?,ipconfig,netstat,route,a,\n"
                "Which are even? Choose two.,2,4,5,\"a,b\",3\n"
                "A question with no correct choice,x,y,,,\n"
                "One in section nine,x,y,,a,9\n");
    f.close();
    // Two drivers in opening order. The first selects the CSV filter and the file in the file
    // dialog and accepts it. The second pictures the window that follows and rejects it.
    then([csv](QWidget* d) {
        auto* fd = static_cast<QFileDialog*>(d);
        fd->selectNameFilter(QStringLiteral("CSV table (*.csv)"));
        fd->selectFile(csv);
        return int(QDialog::Accepted);
    });
    then([](QWidget* d) {
        shot(d, QStringLiteral("import-report"));
        screenShot(QStringLiteral("import-report"));
        return int(QDialog::Rejected);
    });
    s->Importquestions1Click();
    s->Exit1Click();
}

// Writes six user questions to UserSetFile under a session of its own with the program's password.
// The file is emptied first, so whatever the copied folder held there is replaced.
void writeUserSet() {
    store::Session session(data::SessionName + QStringLiteral("Shots"));
    session.addPassword(data::SessionPassword);
    store::Table table(session);
    data::configureUserSet(table);
    table.setFileName(data::UserSetFile);
    table.emptyTable();
    table.open();
    for (int i = 1; i <= 6; ++i) {
        table.append();
        // Sections come out as 2 through 7 for i = 1..6. Even i gets a true Q_TYPE. Only A1 is
        // set, so the first of the three choices is the only correct one.
        table.setValue(data::Q_SECT, 1 + i % 7);
        table.setValue(data::Q_TYPE, i % 2 == 0);
        table.setValue(data::Q_TEXT,
                       QStringLiteral("User question %1: which command shows the IP "
                                      "configuration of every adapter of the workstation?")
                           .arg(i));
        table.setValue(data::Q1, QStringLiteral("ipconfig /all"));
        table.setValue(data::Q2, QStringLiteral("ping 127.0.0.1"));
        table.setValue(data::Q3, QStringLiteral("netstat -r"));
        table.setValue(data::A1, true);
        table.setValue(data::Q_EXPL, QStringLiteral("ipconfig /all lists every adapter."));
        table.post();
    }
    table.close();
}

} // namespace

int main(int argc, char** argv) {
    app::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Palvexa"));
    // Windows are shown and hidden all through the run. Without this, hiding the last one would
    // end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // Test mode gives QStandardPaths separate test locations, keeping the run away from the user's
    // real settings.
    QStandardPaths::setTestModeEnabled(true);
    if (argc < 3) {
        std::cerr << "usage: palvexa_shots <program folder> <picture folder>" << std::endl;
        return 2;
    }
    outDir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(outDir);
    // The temporary folder and everything in it are removed when main returns. Only files are
    // copied, not subfolders.
    QTemporaryDir folder;
    const QDir from(QString::fromLocal8Bit(argv[1]));
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), folder.filePath(name));
    // The program folder copy becomes current, so writeUserSet and the program read and write the
    // copy, never the folder given on the command line.
    QDir::setCurrent(folder.path());
    writeUserSet();

    ShotDialogs dialogs;
    script = &dialogs;
    // The scripted dialogs are installed before the forms are created and removed before main
    // returns.
    app::setDialogs(&dialogs);
    const auto forms = app::createForms();
    // Set again after the forms are created, so the steps below work in the copy whatever folder
    // is current at that point.
    QDir::setCurrent(folder.path());

    MainForm->show();
    shot(MainForm, QStringLiteral("01-start"));
    screenShot(QStringLiteral("start"));

    // The whole exam walk runs inside this driver, while the exam window is shown. It returns 0
    // once the walk ends.
    then([](QWidget* w) {
        app::guard([&] { examWindow(*static_cast<TTestForm*>(w)); });
        return 0;
    });
    MainForm->StartTestBtnClick();

    // The sampler window is handled the same way, with its walk run inside the driver.
    then([](QWidget* w) {
        app::guard([&] { sampler(w); });
        return 0;
    });
    MainForm->SamplerBtnClick();

    app::setDialogs(nullptr);
    return 0;
}
