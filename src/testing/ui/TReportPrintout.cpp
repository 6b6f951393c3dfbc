/*
 * Lays out a copy of the report's entries and each page's heading on one fixed-resolution image,
 * and divides the entries into page slices. The constructor clones the entries and blackens their
 * text. It then measures the long and short headings to find where entries start on the first and
 * later pages, and paginate walks down the laid-out lines, ending each page at the lowest height
 * that cuts no line. paintPage builds the page's heading again with its page number and the page
 * count, then shifts and clips the entries so only that page's slice appears below the heading.
 * WithWidthAttributes prepares the heading HTML and serves other callers.
 */
#include "testing/ui/TReportPrintout.h"

#include "base/Cp1251.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace quilmar {
namespace {

constexpr qreal kCentimetresPerInch = 2.54;
constexpr qreal kMetresPerInch = 0.0254;
// The heading starts this far below the paper's edge, in centimetres.
constexpr qreal kHeaderTop = 1;
// However small the paper, a page holds this much of the entries, in centimetres.
constexpr qreal kSmallestContent = 1;
// A line that only touches a page's slice belongs to the neighbouring page.
constexpr qreal kTouch = 0.5;

// For example the 2 cm margin is 2 / 2.54 × 96 ≈ 75.6 pixels.
qreal pixels(qreal centimetres) {
    return centimetres / kCentimetresPerInch * TReportPrintout::kPixelsPerInch;
}

QFont reportFont() { return QFont(QStringLiteral("Arial"), 10); }

std::unique_ptr<QImage> makeLayoutDevice() {
    auto device = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    // 96 / 0.0254 ≈ 3779.5, so 3780 dots per metre on both axes.
    const int dotsPerMetre = qRound(TReportPrintout::kPixelsPerInch / kMetresPerInch);
    device->setDotsPerMeterX(dotsPerMetre);
    device->setDotsPerMeterY(dotsPerMetre);
    return device;
}

// Merging a black foreground into every character overrides any colour the entries set for
// themselves.
void makeTextBlack(QTextDocument& document) {
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    cursor.mergeCharFormat(black);
}

// An invalid clip draws the whole document.
void drawBlack(QPainter& painter, const QTextDocument& document, const QRectF& clip) {
    QAbstractTextDocumentLayout::PaintContext context;
    // Text with no colour of its own takes this palette colour; the headings never pass through
    // makeTextBlack, so this is what blackens them.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = clip;
    document.documentLayout()->draw(&painter, context);
}

struct LineBox {
    qreal top;
    qreal bottom;
};

// Every line of text, table cells included, in document coordinates.
QList<LineBox> lineBoxes(const QTextDocument& document) {
    QList<LineBox> boxes;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        const qreal blockTop = layout->blockBoundingRect(block).top();
        for (int index = 0; index < text->lineCount(); ++index) {
            const QTextLine line = text->lineAt(index);
            // A line's y is relative to its block, so the block's top in the document is added.
            boxes.append({blockTop + line.y(), blockTop + line.y() + line.height()});
        }
    }
    return boxes;
}

// The lowest place between `start` and `limit` that cuts no line; lines in neighbouring
// table cells may overlap, so moving above one line can cut another. A line taller than
// the whole page is cut at `limit`.
qreal pageBreakAbove(const QList<LineBox>& lines, qreal start, qreal limit) {
    qreal cut = limit;
    bool moved = true;
    while (moved) {
        moved = false;
        for (const LineBox& line : lines) {
            if (line.top > start && line.top < cut && cut < line.bottom) {
                cut = line.top;
                moved = true;
            }
        }
    }
    return cut;
}

}  // namespace

QString WithWidthAttributes(const QString& html) {
    // Captures the width number, its unit and the rest of the style; only a width at the very
    // start of the style is moved.
    static const QRegularExpression widthStyle(
        QStringLiteral("style=\"\\s*width:\\s*(\\d+)(px|%)\\s*;?\\s*([^\"]*)\""));
    QString adapted;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : widthStyle.globalMatch(html)) {
        adapted += QStringView(html).mid(copied, match.capturedStart() - copied);
        // A bare number in the attribute means pixels, so "px" is dropped: style="width:25px"
        // becomes width="25", and style="width:100%; color:red" becomes width="100%"
        // style="color:red".
        const QString unit = match.captured(2) == u'%' ? QStringLiteral("%") : QString();
        adapted += QStringLiteral("width=\"") + match.captured(1) + unit + u'"';
        if (!match.captured(3).isEmpty()) {
            adapted += QStringLiteral(" style=\"") + match.captured(3) + u'"';
        }
        copied = match.capturedEnd();
    }
    // Copies whatever follows the last match, or the whole text when nothing matched.
    adapted += QStringView(html).mid(copied);
    return adapted;
}

TReportPrintout::TReportPrintout(const QTextDocument& entries, const ReportInputs& inputs,
                                 QSizeF paperSize)
    : inputs_(inputs),
      paperSize_(paperSize),
      textWidth_(std::max(paperSize.width() - 2 * pixels(kMargin), pixels(kSmallestContent))),
      layoutDevice_(makeLayoutDevice()),
      entries_(entries.clone(entries.parent())) {
    entries_->documentLayout()->setPaintDevice(layoutDevice_.get());
    // With no document margin, document coordinates start at the first line, matching the slices,
    // which begin at 0.
    entries_->setDocumentMargin(0);
    entries_->setTextWidth(textWidth_);
    makeTextBlack(*entries_);
    const qreal headerTop = pixels(kHeaderTop);
    const auto headerBottom = [this, headerTop](PageHeaderMode mode) {
        // The headings are measured as page 1 of 1 because the page count is not known until after
        // pagination.
        return headerTop + headerDocument(mode, 1, 1)->size().height();
    };
    // A heading longer than its margin pushes the entries down rather than covering them.
    firstContentTop_ = std::max(pixels(kFirstPageTopMargin), headerBottom(PageHeaderMode::Long));
    laterContentTop_ = std::max(pixels(kMargin), headerBottom(PageHeaderMode::Short));
    paginate();
}

TReportPrintout::~TReportPrintout() = default;

std::unique_ptr<QTextDocument> TReportPrintout::headerDocument(PageHeaderMode mode, int page,
                                                               int pageCount) const {
    auto header = std::make_unique<QTextDocument>();
    header->documentLayout()->setPaintDevice(layoutDevice_.get());
    header->setDefaultFont(reportFont());
    header->setDocumentMargin(0);
    header->setTextWidth(textWidth_);
    header->setHtml(
        WithWidthAttributes(FromCp1251(PrintPageHeader(inputs_, mode, page, pageCount))));
    return header;
}

qreal TReportPrintout::contentTop(int page) const {
    return page == 1 ? firstContentTop_ : laterContentTop_;
}

void TReportPrintout::paginate() {
    const QList<LineBox> lines = lineBoxes(*entries_);
    const qreal end = entries_->documentLayout()->documentSize().height();
    const qreal contentBottom = paperSize_.height() - pixels(kMargin);
    qreal top = 0;
    // A do-while, so even an empty document yields one page, which still gets its heading.
    do {
        const int page = pageCount() + 1;
        // For A4, 29.7 cm ≈ 1122.5 pixels, so the content bottom is ≈ 1046.9, and page 1, starting
        // at least 5 cm ≈ 189 pixels down, holds ≈ 858 pixels of entries.
        const qreal height = std::max(contentBottom - contentTop(page), pixels(kSmallestContent));
        const qreal limit = top + height;
        // The last page ends exactly at the document's end rather than at a cut.
        const qreal bottom = limit >= end ? end : pageBreakAbove(lines, top, limit);
        pages_.append({top, bottom});
        top = bottom;
    } while (top < end);
}

void TReportPrintout::paintPage(QPainter& painter, int page) const {
    const qreal left = pixels(kMargin);
    const PageHeaderMode mode = page == 1 ? PageHeaderMode::Long : PageHeaderMode::Short;
    painter.save();
    painter.translate(left, pixels(kHeaderTop));
    // An invalid clip draws the whole heading.
    drawBlack(painter, *headerDocument(mode, page, pageCount()), QRectF());
    painter.restore();

    const Slice& slice = pages_.at(page - 1);
    const qreal height = slice.bottom - slice.top;
    // A slice of 1 pixel or less prints only its heading, since its shrunk clip below would be
    // empty or negative.
    if (height <= 2 * kTouch) {
        return;
    }
    painter.save();
    // Shifts the document so that its height slice.top lands at the page's content top.
    painter.translate(left, contentTop(page) - slice.top);
    painter.setClipRect(QRectF(0, slice.top, textWidth_, height));
    // The painter's clip stops the neighbouring pages' lines and backgrounds showing, while the
    // draw clip, half a pixel narrower at each end, leaves lines that merely touch the slice to
    // the page they belong to.
    drawBlack(painter, *entries_, QRectF(0, slice.top + kTouch, textWidth_, height - 2 * kTouch));
    painter.restore();
}

}  // namespace quilmar
