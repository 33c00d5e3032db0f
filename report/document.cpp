/*
 * Lays out blocks of bands down as many pages as they need and paints them with a footer on each
 * page. band() appends to the last block begun. layOut measures each band on the painter's device
 * and gives it a page and a top. paint walks those placements page by page and rebuilds the footer
 * band for each page, so it can show that page's number and the page count.
 */
#include "report/document.h"

#include "report/printer.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace report {

void Document::beginBlock() {
    blocks_.emplace_back();
}

Band& Document::band(double height) {
    if (blocks_.empty())
        beginBlock();
    return blocks_.back().emplace_back(Band(height));
}

void Document::setFooter(double height, FooterMaker make) {
    footerHeight_ = height;
    footer_ = std::move(make);
}

int Document::layOut(QPainter& painter, const QSizeF& size,
                     std::vector<Placement>& placements) const {
    placements.clear();
    // The body is kept at least 1 mm tall, so a footer as tall as the page still lets layout
    // advance, at worst one band per page.
    const double body = std::max(1.0, size.height() - footerHeight_);
    int page = 0;
    double y = 0.0;
    std::vector<double> heights;
    for (const std::deque<Band>& block : blocks_) {
        heights.clear();
        double total = 0.0;
        for (const Band& b : block) {
            heights.push_back(bandHeight(painter, b));
            total += heights.back();
        }
        // A block that fits on a page but not in what is left of this one starts the next.
        if (y > 0.0 && total > body - y) {
            ++page;
            y = 0.0;
        }
        for (std::size_t i = 0; i < block.size(); ++i) {
            // Only a block taller than a page gets here with a band that does not fit.
            if (y > 0.0 && heights[i] > body - y) {
                ++page;
                y = 0.0;
            }
            placements.push_back({&block[i], page, y});
            y += heights[i];
        }
    }
    // Pages are counted from 0, so an empty document still reports one page.
    return page + 1;
}

void Document::paint(QPainter& painter, const QSizeF& size,
                     const std::function<bool()>& newPage) const {
    std::vector<Placement> placements;
    const int pages = layOut(painter, size, placements);
    const double footerTop = std::max(0.0, size.height() - footerHeight_);
    const double mmX = painter.device()->logicalDpiX() / 25.4;
    const double mmY = painter.device()->logicalDpiY() / 25.4;
    std::size_t next = 0;
    for (int page = 0; page < pages; ++page) {
        // newPage is asked before every page but the first; with no callback, every page is
        // painted onto the same surface.
        if (page > 0 && newPage && !newPage())
            return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setClipRect(QRectF(0, 0, size.width() * mmX, footerTop * mmY));
        // Placements were pushed in page order, so next only moves forward across the pages.
        for (; next < placements.size() && placements[next].page == page; ++next)
            paintBand(painter, *placements[next].band, placements[next].top, footerTop);
        if (footer_) {
            Band footer(footerHeight_);
            footer_(footer, page + 1, pages);
            painter.setClipRect(
                QRectF(0, footerTop * mmY, size.width() * mmX, (size.height() - footerTop) * mmY));
            paintBand(painter, footer, footerTop, size.height());
        }
        painter.restore();
    }
}

void Document::print(QPrinter* printer) const {
    QPainter painter;
    beginPrinting(painter, printer);
    paint(painter, printer->pageLayout().paintRect(QPageLayout::Millimeter).size(),
          [printer] { return printer->newPage(); });
    painter.end();
}

} // namespace report
