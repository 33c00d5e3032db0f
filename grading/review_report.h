#pragma once

// The printed review of a graded exam: a header with the candidate, the exam, the date, the
// score and the section table, then every item (or only the incorrect ones) with its question,
// its choices marked with the candidate's answer and the key, the verdict, the explanation and
// the note. Many pages, each numbered "Page k of n"; an item is not split across a page break
// unless it is longer than a page. Preview, print and PDF all render through renderReviewReport.

#include "grading/grading.h"
#include "grading/review_items.h"
#include "report/document.h"

#include <QDate>
#include <QString>
#include <vector>

class QPrinter;

struct ReviewReportData {
    QString candidateName;
    QString examTitle;
    QDate date; // today when not set
    palvexa::TotalScore total;
    std::array<palvexa::SectionTally, palvexa::SectionCount> sections{};
    std::vector<palvexa::ReviewedItem> items;
    bool incorrectOnly = false;
};

// "Page 2 of 9"
QString pageNumberText(int page, int pages);

// The report's document name, paper and margins.
void setUpReviewReportPrinter(QPrinter& printer);

report::Document reviewReportDocument(const ReviewReportData& data);
void renderReviewReport(QPrinter* printer, const ReviewReportData& data);
