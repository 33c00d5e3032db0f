/*
 * A fixed-size dialog that shows a grading's result and offers the next step. The constructor
 * stacks four parts: a navy title strip, a total chart over a score line, a borderless section
 * chart with its own title label and a hidden retake note, and a row of five buttons. The grading
 * side fills it through setTotalBars, setTotalTitle, setSectionBars, setRetake and ppReport1. Each
 * click runs its BitBtnNClick handler inside app::guard. The handlers act on TestForm, and View
 * Answers, Exit Exam and a successful retake close the window with done(QDialog::Accepted).
 */
#include "grading/score_form.h"

#include "app/dialogs.h"
#include "data/exam_tables.h"
#include "exam/exam_state.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/outlined_label.h"
#include "widgets/placement.h"

#include "report/preview_keys.h"
#include <QBarCategoryAxis>
#include <QBarSet>

#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The window is fixed at this size, and the button row and the retake note are placed from these
// numbers.
constexpr int ClientWidth = 582;
constexpr int ClientHeight = 444;

QFont sansSerif(int pixels, bool bold = false) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QFrame* makePanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// A flat chart without legend, its value axis fixed at [0, maximum] with a label every `step`.
QChartView* makeChart(QWidget* parent, const QString& name, QHorizontalStackedBarSeries*& series,
                      const QString& seriesName, double maximum, int step, int labelPixels,
                      double thickness) {
    auto* chart = new QChart;
    // No legend, animation or rounded corners: bars appear at once and each category label names
    // its own bar.
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 2, 12, 2));
    chart->setPlotAreaBackgroundVisible(false);

    // The series is handed back through the reference so that setBars can fill it later; the
    // series and both axes are children of the chart.
    series = new QHorizontalStackedBarSeries(chart);
    series->setObjectName(seriesName);
    series->setBarWidth(thickness);
    series->setLabelsVisible(false);
    chart->addSeries(series);

    auto* values = new QValueAxis(chart);
    values->setRange(0, maximum);
    // One label per step: maximum 1000 with step 100 gives 11 ticks 0, 100, …, 1000, and maximum
    // 100 with step 10 gives 11 ticks from 0 to 100.
    values->setTickCount(int(maximum / step) + 1);
    values->setMinorTickCount(0);
    values->setLabelFormat(QStringLiteral("%d"));
    values->setLabelsFont(sansSerif(labelPixels));
    values->setLabelsBrush(Qt::black);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);

    auto* categories = new QBarCategoryAxis(chart);
    categories->setGridLineVisible(false);
    categories->setMinorGridLineVisible(false);
    categories->setLabelsFont(sansSerif(labelPixels));
    categories->setLabelsBrush(Qt::black);
    categories->setTruncateLabels(false); // each label whole, on one line
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);

    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    // A chart is read, not worked: Tab goes from button to button.
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setFocusPolicy(Qt::NoFocus);
    return view;
}

// One bar set per bar, each holding its value in its own category only, so that each bar has
// its own colour and the bars keep the full thickness of their slot.
void setBars(QChartView* view, QHorizontalStackedBarSeries* series,
             const std::vector<report::Bar>& bars, const QString& unit) {
    // The old bar sets are cleared before the new ones are appended, so each call replaces the
    // bars rather than adding to them.
    series->clear();
    // The bars in words for screen readers, top to bottom as they stand.
    QStringList lines;
    // Walked in reverse because the first bar is drawn at the bottom; a section bar of 74.6 with
    // unit " %" reads "Label: 75 %".
    for (auto b = bars.rbegin(); b != bars.rend(); ++b)
        lines << QStringLiteral("%1: %2%3").arg(b->label.trimmed()).arg(qRound(b->value)).arg(unit);
    view->setAccessibleDescription(lines.join(u'\n'));
    QStringList labels;
    for (const report::Bar& b : bars)
        labels << b.label;
    // A horizontal bar series takes its categories on the vertical axis; if no such axis is
    // attached, the labels stay as they were and only the bars change.
    const auto axes = view->chart()->axes(Qt::Vertical, series);
    if (auto* categories = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes[0])) {
        categories->clear();
        categories->append(labels);
    }
    // For bars of 40 and 70 this builds set 0 as {40, 0} and set 1 as {0, 70}. Stacked, the zeros
    // add nothing, so each slot holds one full-width bar in its own set's colour.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto* set = new QBarSet(bars[i].label);
        set->setColor(bars[i].color);
        set->setBorderColor(Qt::black);
        for (std::size_t j = 0; j < bars.size(); ++j)
            set->append(j == i ? bars[i].value : 0.0);
        series->append(set);
    }
}

} // namespace

TScoreForm::TScoreForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ScoreForm"));
    setWindowTitle(QStringLiteral("Orvenda"));
    // Every child inherits this 11-pixel font unless it is given its own.
    setFont(sansSerif(11));
    setFixedSize(ClientWidth, ClientHeight);
    widgets::centreOnScreen(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The build calls create the panels that the layout adds below, so they must run first. The
    // scroll area gets the stretch and takes what the fixed panels leave: 444 - 33 - 184 - 40 =
    // 187 pixels.
    buildTop();
    buildTotal();
    buildSections();
    buildButtons();
    layout->addWidget(Panel1);
    layout->addWidget(Panel4);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(Panel14);
}

void TScoreForm::buildTop() {
    Panel1 = makePanel(this, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    // A navy strip, with the title drawn white over a one-pixel black shadow.
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    Panel1->setPalette(pal);
    auto* l = new QVBoxLayout(Panel1);
    l->setContentsMargins(0, 0, 0, 1);
    fcLabel1 = new widgets::OutlinedLabel(QStringLiteral("Examination Score Report"), Panel1);
    fcLabel1->setObjectName(QStringLiteral("fcLabel1"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(13);
    f.setBold(true);
    fcLabel1->setFont(f);
    fcLabel1->setTextColor(Qt::white);
    fcLabel1->setOutlineColor(QColor());
    fcLabel1->setShadowColor(Qt::black);
    fcLabel1->setShadowDepth(1);
    fcLabel1->setAlignment(Qt::AlignCenter);
    l->addWidget(fcLabel1);
}

void TScoreForm::buildTotal() {
    Panel4 = makePanel(this, QStringLiteral("Panel4"));
    // Of the 184 pixels, 10 go to the margins and 32 to the score line, leaving 142 for the total
    // chart, which takes the stretch.
    Panel4->setFixedHeight(184);
    auto* l = new QVBoxLayout(Panel4);
    l->setContentsMargins(5, 5, 5, 5);
    l->setSpacing(0);

    // The total runs on a 0 to 1000 axis with a label every 100.
    TotalChart = makeChart(Panel4, QStringLiteral("TotalChart"), Series1, QStringLiteral("Series1"),
                           1000, 100, 13, 0.9);
    // This name holds only until setTotalTitle replaces it.
    TotalChart->setAccessibleName(QStringLiteral("Examination Score Report"));
    QChart* chart = TotalChart->chart();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(QPen(Qt::black, 1));
    chart->setTitleFont(sansSerif(13));
    chart->setTitleBrush(QColor(0, 0, 128));
    TotalChart->setFrameShape(QFrame::Box);
    l->addWidget(TotalChart, 1);

    Panel2 = makePanel(Panel4, QStringLiteral("Panel2"));
    Panel2->setFixedHeight(32);
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(4, 4, 4, 4);
    TotalLabel = new QLabel(Panel2);
    TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
    // Plain text, so any markup characters in the score line show as typed.
    TotalLabel->setTextFormat(Qt::PlainText);
    TotalLabel->setAlignment(Qt::AlignCenter);
    TotalLabel->setFont(sansSerif(13, true));
    p2->addWidget(TotalLabel);
    l->addWidget(Panel2);
}

void TScoreForm::buildSections() {
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Resizable with both scroll bars off, the area stretches the chart to its viewport and never
    // scrolls; it also takes no focus.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    Chart1 = makeChart(ScrollBox1, QStringLiteral("Chart1"), HorizBarSeries1,
                       QStringLiteral("HorizBarSeries1"), 100, 10, 11, 0.8);
    Chart1->setAccessibleName(QStringLiteral("Sections"));
    QChart* chart = Chart1->chart();
    // The chart and its view take the window colour, so the section chart blends into the dialog
    // with no box around it.
    chart->setBackgroundBrush(palette().color(QPalette::Window));
    chart->setBackgroundPen(Qt::NoPen);
    // Room at the top for the title, which sits at the left rather than centred.
    chart->setMargins(QMargins(4, 22, 12, 2));
    Chart1->setBackgroundBrush(palette().color(QPalette::Window));
    Chart1->setMinimumSize(0, 0);
    ScrollBox1->setWidget(Chart1);

    // The title is a child label over the chart at (8, 3), inside the 22-pixel top margin set
    // above, in place of the chart's own centred title.
    Chart1Title = new QLabel(QStringLiteral(" Sections "), Chart1);
    Chart1Title->setObjectName(QStringLiteral("Chart1Title"));
    Chart1Title->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setItalic(true);
    Chart1Title->setFont(f);
    Chart1Title->setFrameShape(QFrame::Box);
    Chart1Title->setAutoFillBackground(true);
    QPalette pal = Chart1Title->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::blue);
    Chart1Title->setPalette(pal);
    Chart1Title->adjustSize();
    Chart1Title->move(8, 3);

    // Seen without pointing at the disabled button, and read with the window.
    RetakeNote = new QLabel(Chart1);
    RetakeNote->setObjectName(QStringLiteral("RetakeNote"));
    RetakeNote->setTextFormat(Qt::PlainText);
    RetakeNote->setFont(sansSerif(13));
    RetakeNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The note starts 16 pixels right of the title and ends 12 short of the window's right edge.
    // With a title whose right edge is at x = 80, it spans from 96 to 570.
    const int left = Chart1Title->geometry().right() + 16;
    RetakeNote->setGeometry(left, 3, ClientWidth - 12 - left, Chart1Title->height());
    // Stays hidden until setRetake reports that no retake is offered.
    RetakeNote->hide();
}

void TScoreForm::buildButtons() {
    Panel14 = makePanel(this, QStringLiteral("Panel14"));
    Panel14->setFixedHeight(40);
    Panel14->setFrameShape(QFrame::StyledPanel);
    // Every button has fixed geometry in the 40-pixel row: y of 5 and height of 30.
    const auto button = [this](const QString& name, const QString& text, int left, int width) {
        auto* b = new QPushButton(text, Panel14);
        b->setObjectName(name);
        b->setFont(sansSerif(13));
        b->setGeometry(left, 5, width, 30);
        return b;
    };
    // Left to right: View Answers 3–108, Print Report 111–215, Retake 218–360, Print Review
    // 363–471 and Exit Exam 474–578, each 3 pixels from the next.
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("&View Answers"), 3, 105);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("&Print Report"), 111, 104);
    BitBtn3 =
        button(QStringLiteral("BitBtn3"), QStringLiteral("E&xit Exam"), ClientWidth - 108, 104);
    // Between Print Report and Exit Exam: the retake and the printed review of every item.
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("Retake &Missed Items"), 218, 142);
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("Print &Review..."), 363, 108);
    // Tab order follows the left-to-right order on screen, not creation order, since Exit Exam is
    // created before the last two buttons.
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn4);
    setTabOrder(BitBtn4, BitBtn5);
    setTabOrder(BitBtn5, BitBtn3);
    // View Answers is the default button, so Enter in the window triggers it.
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn3Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn4Click(); }); });
    connect(BitBtn5, &QPushButton::clicked, this,
            [this] { app::guard([this] { BitBtn5Click(); }); });
}

void TScoreForm::setTotalBars(const std::vector<report::Bar>& bars) {
    // The total chart has no unit, so its bars read as bare numbers.
    setBars(TotalChart, Series1, bars, QString());
}

// Escaping and then swapping spaces for &nbsp; turns "Ann & Bo  Exam" into "Ann &amp;
// Bo&nbsp;&nbsp;Exam", which keeps the double space in markup; totalTitle turns it back.
void TScoreForm::setTotalTitle(const QString& title) {
    // Chart titles are markup: the candidate's name stays plain text and its spaces stay.
    TotalChart->chart()->setTitle(
        title.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    // The title line (who, which exam) is drawn in the chart only: it names the chart to
    // screen readers, whose bars its description reads.
    TotalChart->setAccessibleName(title);
}

QString TScoreForm::totalTitle() const {
    // The title markup is parsed back to plain text and each non-breaking space becomes an
    // ordinary space again.
    return QTextDocumentFragment::fromHtml(TotalChart->chart()->title())
        .toPlainText()
        .replace(QChar(0xa0), QLatin1Char(' '));
}

void TScoreForm::setSectionBars(const std::vector<report::Bar>& bars) {
    setBars(Chart1, HorizBarSeries1, bars, QStringLiteral(" %"));
}

void TScoreForm::setRetake(bool offered, const QString& reason) {
    // The tool tip and accessible description carry the reason either way. The visible note shows
    // it only when the retake is refused, and is emptied when the retake is offered.
    BitBtn4->setEnabled(offered);
    BitBtn4->setToolTip(reason);
    BitBtn4->setAccessibleDescription(reason);
    RetakeNote->setText(offered ? QString() : reason);
    RetakeNote->setVisible(!offered);
}

void TScoreForm::BitBtn1Click() {
    // Mode and controls change before the move to item 1, so the redraw that the move causes
    // already sees review mode.
    TestForm->ExamMode = palvexa::ReviewMode;
    TestForm->ReviewControls();
    TestForm->LearnButton->setEnabled(false);
    // The move redraws item 1 with its answer key.
    TestForm->dtCurrentSet.first();
    done(QDialog::Accepted);
}

void TScoreForm::BitBtn2Click() {
    // The printer lives only for this call. The preview renders ppReport1 each time it asks for
    // pages, so the report is drawn from the data the window holds at that moment.
    QPrinter printer(QPrinter::HighResolution);
    setUpScoreReportPrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("ScoreReportPreview"));
    preview.setWindowTitle(QStringLiteral("Score Report"));
    report::reachPreviewByKeyboard(preview);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { app::guard([&] { renderScoreReport(p, ppReport1); }); });
    app::execModal(&preview);
}

void TScoreForm::BitBtn3Click() {
    // Any answer other than Yes leaves the exam open and the window showing.
    if (app::ask(app::MsgKind::Confirm, QStringLiteral("Are you sure you wish to end this exam?"),
                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The exam is closed before the window, so it is already closed when the dialog returns to its
    // caller.
    TestForm->CloseCurrentExam();
    done(QDialog::Accepted);
}

void TScoreForm::BitBtn4Click() {
    // When RetakeMissedItems returns false, the window stays open and the other buttons remain
    // available.
    if (TestForm->RetakeMissedItems())
        done(QDialog::Accepted);
}

void TScoreForm::BitBtn5Click() {
    // Printing the review report is left to TestForm, with this window as the parent of whatever
    // it shows.
    TestForm->PrintReviewReport(this);
}

// The only way out is done(QDialog::Accepted), called by View Answers, Exit Exam and a retake that
// returns true; Print Report and Print Review leave the window open.
void TScoreForm::reject() {}
