/*
 * Builds the modal summary shown before an import writes anything, from a ReadResult and the
 * file's path. The dialog stacks the file name in bold, a ready count and, only when items were
 * rejected, a read-only list of their lines and reasons. A section picker follows only when some
 * ready item has section 0, then Import and Cancel, which accept and reject the dialog. The caller
 * reads defaultSection() after acceptance. Pointer members of parts not built stay null, and both
 * defaultSection and the final sizing test that.
 */
#include "authoring/import_report_form.h"

#include "grading/grading.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Plain text keeps file names and rejection reasons from being read as rich text; wrapping keeps
// long ones inside the dialog.
QLabel* plainLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Picks the singular only for exactly one: 1 gives "1 item", 0 gives "0 items", 12 gives "12
// items".
QString items(qsizetype n) {
    return n == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(n);
}

} // namespace

TImportReportForm::TImportReportForm(const interchange::ReadResult& result, const QString& fileName,
                                     int defaultSection, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ImportReportForm"));
    setWindowTitle(QStringLiteral("Import questions"));
    // The Test Sampler's face.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(12);
    setFont(f);

    auto* column = new QVBoxLayout(this);
    FileLabel = plainLabel(QStringLiteral("FileLabel"), QFileInfo(fileName).fileName(), this);
    QFont bold = f;
    bold.setBold(true);
    FileLabel->setFont(bold);
    column->addWidget(FileLabel);

    // With nothing ready the label says so and the Import button further down is disabled.
    const qsizetype ready = result.items.size();
    ReadyLabel = plainLabel(QStringLiteral("ReadyLabel"),
                            ready == 0 ? QStringLiteral("No item can be imported.")
                                       : QStringLiteral("%1 ready to import.").arg(items(ready)),
                            this);
    column->addWidget(ReadyLabel);

    if (result.rejectedItems > 0) {
        RejectedLabel = plainLabel(
            QStringLiteral("RejectedLabel"),
            QStringLiteral("%1 cannot be imported:").arg(items(result.rejectedItems)), this);
        RejectedList = new QPlainTextEdit(this);
        RejectedList->setObjectName(QStringLiteral("RejectedList"));
        RejectedList->setReadOnly(true);
        RejectedList->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The list takes its heading's text as accessible name, so a screen reader names it like
        // the label above it.
        RejectedList->setAccessibleName(RejectedLabel->text());
        QStringList lines;
        for (const interchange::Rejection& r : result.rejections)
            lines << QStringLiteral("Line %1: %2").arg(r.line).arg(r.reason);
        RejectedList->setPlainText(lines.join(u'\n'));
        RejectedLabel->setBuddy(RejectedList);
        column->addWidget(RejectedLabel);
        column->addWidget(RejectedList, 1);
    }

    // Only when some ready item has no section of its own.
    if (std::any_of(result.items.begin(), result.items.end(),
                    [](const bank::Question& q) { return q.section == 0; })) {
        auto* row = new QHBoxLayout;
        SectionLabel = plainLabel(QStringLiteral("SectionLabel"),
                                  QStringLiteral("&Section for items without one:"), this);
        // AutoText turns "&S" into an underlined mnemonic; with the buddy set, Alt+S moves focus
        // to the section box.
        SectionLabel->setTextFormat(Qt::AutoText); // shows the mnemonic
        SectionLabel->setWordWrap(false);
        SectionBox = new QComboBox(this);
        SectionBox->setObjectName(QStringLiteral("SectionBox"));
        SectionBox->addItems(palvexa::SectionNames());
        // Out-of-range defaults are clamped to 1..7 and then made 0-based: 0 selects index 0, 9
        // selects index 6, 3 selects index 2.
        SectionBox->setCurrentIndex(std::clamp(defaultSection, 1, 7) - 1);
        SectionLabel->setBuddy(SectionBox);
        row->addWidget(SectionLabel);
        row->addWidget(SectionBox, 1);
        column->addLayout(row);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ImportButton = new QPushButton(QStringLiteral("&Import"), this);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    // With no ready item, Import is neither enabled nor the default button, so Enter cannot pick
    // it.
    ImportButton->setEnabled(ready > 0);
    ImportButton->setDefault(ready > 0);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {ImportButton, CancelButton}) {
        b->setMinimumSize(82, 27);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(ImportButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog opens larger when it carries the rejection list.
    resize(RejectedList ? QSize(520, 360) : QSize(420, 150));
}

// Gives the chosen index plus one. Without a section box it gives 1, but then no ready item has
// section 0, so the Sampler's import never applies the value.
int TImportReportForm::defaultSection() const {
    return SectionBox ? SectionBox->currentIndex() + 1 : 1;
}
