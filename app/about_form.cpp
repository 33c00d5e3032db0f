/*
 * Builds the About dialog in its constructor: a white, fixed-font window whose vertical layout
 * stacks the painted banner, three centred plain-text notices, a clickable address and an OK
 * button that accepts the dialog. The layout's fixed size constraint makes the window exactly as
 * large as its contents.
 */
#include "app/about_form.h"

#include "app/banner.h"
#include "palvexa_version.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a centred label owned by parent; plain text shows any angle brackets as typed rather than
// as markup. The caller adds it to the layout.
QLabel* noticeLine(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Orvenda"));
    // With CustomizeWindowHint and only the title and close hints, the window has no minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(4);

    Image1 = new app::Banner(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addSpacing(10);

    Label1 = noticeLine(this, QStringLiteral("Label1"),
                        QStringLiteral("Palvexa %1 \u2014 practice exams for 70-073")
                            .arg(QStringLiteral(PALVEXA_VERSION)));
    // A copy of f, so the heading keeps the 13-pixel size and the family and only turns bold.
    QFont bold = f;
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = noticeLine(this, QStringLiteral("Label2"),
                        QStringLiteral("Copyright \u00a9 Orvenda. All rights reserved."));
    Label3 = noticeLine(this, QStringLiteral("Label3"),
                        QStringLiteral("Windows NT is a trademark of Microsoft Corporation."));
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addSpacing(6);

    // Our own static markup; the address is fixed, nothing from outside reaches this label.
    LinkLabel1 = new QLabel(this);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setTextFormat(Qt::RichText);
    LinkLabel1->setText(QStringLiteral("<a href=\"https://www.orvenda.example/\" "
                                       "style=\"color:#0000ff\">www.orvenda.example</a>"));
    // A click opens the address through the desktop's URL handler; without this the label would
    // only emit linkActivated.
    LinkLabel1->setOpenExternalLinks(true);
    LinkLabel1->setTextInteractionFlags(Qt::TextBrowserInteraction);
    LinkLabel1->setAlignment(Qt::AlignHCenter);
    // Screen readers read the address rather than the markup.
    LinkLabel1->setAccessibleName(QStringLiteral("www.orvenda.example"));
    layout->addWidget(LinkLabel1);
    layout->addSpacing(10);

    bkOK = new QPushButton(QStringLiteral("OK"), this);
    bkOK->setObjectName(QStringLiteral("bkOK"));
    // Default button, so Enter accepts the dialog.
    bkOK->setDefault(true);
    bkOK->setFixedSize(75, 25);
    connect(bkOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(bkOK, 0, Qt::AlignHCenter);

    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
