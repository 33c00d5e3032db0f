#pragma once

// What an import found, before anything is written: how many items are ready, each item the
// user question set cannot take with its line and reason, and the section for items whose
// format names none. "Import" takes the ready items, Cancel nothing.

#include "interchange/formats.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TImportReportForm : public QDialog {
    Q_OBJECT
public:
    // defaultSection (1..7) is offered for the items without a section.
    TImportReportForm(const interchange::ReadResult& result, const QString& fileName,
                      int defaultSection, QWidget* parent = nullptr);

    // The section chosen for items whose format named none (1..7).
    int defaultSection() const;

    QLabel* FileLabel = nullptr;
    QLabel* ReadyLabel = nullptr;
    QLabel* RejectedLabel = nullptr;
    QPlainTextEdit* RejectedList = nullptr;
    QLabel* SectionLabel = nullptr;
    QComboBox* SectionBox = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
