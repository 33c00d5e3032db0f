#include "exam/progress_form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 231;
constexpr int ClientHeight = 15;

} // namespace

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Randomizing queastion set..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMinimum(0);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);
    setFixedSize(ClientWidth, ClientHeight);
}

void TProgressForm::show(int max) {
    ProgressBar1->setMaximum(max);
    ProgressBar1->setValue(0);
    QRect r(QPoint(), size());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        r.moveCenter(s->geometry().center());
    move(r.topLeft());
    QDialog::show();
    // The first paint waits until the build has run 50 ms: a build of a few hundred items is over
    // before anyone could see the window, and painting it would cost more than the build.
    sincePaint_.start();
}

// Input stays out: the build must not be interrupted by a click elsewhere.
void TProgressForm::paintNow() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    sincePaint_.start();
}

void TProgressForm::position(int k) {
    ProgressBar1->setValue(k);
    // About 20 paints a second show the count moving at no cost to the build.
    if (sincePaint_.elapsed() >= 50)
        paintNow();
}

void TProgressForm::close() {
    hide();
}
