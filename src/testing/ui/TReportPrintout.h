#pragma once

#include "testing/ReportDocument.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>

class QImage;
class QPainter;
class QTextDocument;

namespace quilmar {

// Qt's rich text takes the widths of tables and cells only from the width attribute, while the
// report gives them as a style ("width:100%", "width:25px"), which Qt ignores. The style's
// leading width moves into the attribute, so that the viewer and the printout lay the report
// out as a browser does; the files written keep the report's own markup.
QString WithWidthAttributes(const QString& html);

// The report's entries on paper, paged by us rather than by the document, as the first page
// has a taller heading than the others: page 1 leaves the top margin of kFirstPageTopMargin
// for the long heading, later pages that of kMargin for the page line alone.
//
// Margins are in centimetres. Everything else keeps the viewer's scale: one pixel of the
// viewer is 1/96 inch on paper, and the painter handed to paintPage counts in those pixels
// from the paper's top-left corner. Text is printed black whatever its colour on screen;
// cell backgrounds and pictures print as they are.
class TReportPrintout {
public:
    static constexpr qreal kPixelsPerInch = 96;
    static constexpr qreal kMargin = 2;
    static constexpr qreal kFirstPageTopMargin = 5;

    // `entries` is the viewer's document; its parent loads the pictures of the copy printed,
    // so the printout must not outlive the viewer. `paperSize` is in pixels at 96 per inch.
    TReportPrintout(const QTextDocument& entries, const ReportInputs& inputs, QSizeF paperSize);
    ~TReportPrintout();

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Pages count from 1.
    void paintPage(QPainter& painter, int page) const;

private:
    // A stretch of the laid-out entries, top included, bottom excluded.
    struct Slice {
        qreal top;
        qreal bottom;
    };

    std::unique_ptr<QTextDocument> headerDocument(PageHeaderMode mode, int page,
                                                  int pageCount) const;
    qreal contentTop(int page) const;
    void paginate();

    ReportInputs inputs_;
    QSizeF paperSize_;
    qreal textWidth_ = 0;
    // Every document is laid out for this device, so that the layout is the same on every
    // screen.
    std::unique_ptr<QImage> layoutDevice_;
    std::unique_ptr<QTextDocument> entries_;
    qreal firstContentTop_ = 0;
    qreal laterContentTop_ = 0;
    QList<Slice> pages_;
};

}  // namespace quilmar
