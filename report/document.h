#pragma once

// A report of many pages: blocks of bands flowed down the pages above a footer that every page
// has. A block that does not fit in what is left of a page starts the next page, so it is never
// split; only a block taller than a whole page is broken, between its bands. The footer is made
// for each page knowing its number and the number of pages ("Page k of n").

#include "report/page.h"

#include <QSizeF>
#include <deque>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace report {

class Document {
public:
    // Starts a block: the bands added next stay together on one page when they fit on one.
    void beginBlock();
    // The next band of the current block (a block is started when there is none).
    Band& band(double height);
    // The footer of page `page` (1-based) of `pages`, filled into a band of `height`.
    using FooterMaker = std::function<void(Band& footer, int page, int pages)>;
    void setFooter(double height, FooterMaker make);

    struct Placement {
        const Band* band = nullptr;
        int page = 0;     // 0-based
        double top = 0.0; // millimetres from the top of the printable area
    };
    // Where every band goes on pages whose printable area is `size` millimetres, measured on the
    // painter's device. Returns the number of pages (at least 1).
    int layOut(QPainter& painter, const QSizeF& size, std::vector<Placement>& placements) const;

    // Paints every page; `newPage` is called between two pages and returns false to stop.
    void paint(QPainter& painter, const QSizeF& size, const std::function<bool()>& newPage) const;
    // Paints the document on the printer, one printer page per page.
    void print(QPrinter* printer) const;

private:
    std::deque<std::deque<Band>> blocks_; // deques: handed-out references stay valid
    double footerHeight_ = 0.0;
    FooterMaker footer_;
};

} // namespace report
