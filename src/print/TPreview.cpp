/*
 * Sets the page metrics the layout works in and draws the layout's thumbnail map.
 * `setPrinterMetrics` (from the device) or `setExportMetrics` (from the export size) fill the page
 * fields; `calc` calls the export one itself, while the printer one must come before `calc`. Both
 * take the page-number strip and the inline border off the usable page and keep the full page in
 * the *Real fields. `drawThumbnails` fits one cell per page to the page's aspect and has
 * `drawPageThumbnail` draw each page as coloured blocks by kind. It uses `showsKeys` to find the
 * key.
 */
#include "TPreview.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Page metrics

void TPreview::setPrinterMetrics(const TPageDevice& device, const TPrintOptions& options,
                                 const TLayoutInput& input)
{
    // Millimetres are rounded; the *Real copies keep the full page before any reduction, and the
    // thumbnail map takes its aspect from them.
    pagewidthmm = Rnd(device.widthMM);
    pageheightmm = Rnd(device.heightMM);
    pixelsPerInch = device.pixelsPerInch;
    pagewidthmmReal = pagewidthmm;
    pageheightmmReal = pageheightmm;
    pagewidth = pagewidthReal = device.widthPx;
    pageheight = pageheightReal = device.heightPx;

    // Pixels per millimetre come from the rounded size; a zero size gives 0, so the reductions
    // below become 0.
    const double px = pagewidthmm > 0 ? double(pagewidth) / pagewidthmm : 0;
    const double py = pageheightmm > 0 ? double(pageheight) / pageheightmm : 0;
    // A 297 mm page of 3508 px has about 11.81 px per mm, so the strip takes 118 px and leaves 287
    // mm.
    if (options.pageNumbers) {
        // A 10 mm strip at the bottom stays free for the page number.
        pageheightmm -= 10;
        pageheight -= Rnd(py * 10);
    }
    if (options.inlineBorder) {
        // The QRect only holds four numbers: left, top, right and bottom widths, not a rectangle
        // on the page.
        inlineBorderPX = QRect(Rnd(input.borderLeft * px), Rnd(input.borderTop * py),
                               Rnd(input.borderRight * px), Rnd(input.borderBottom * py));
        pageheightmm -= input.borderTop + input.borderBottom;
        pageheight -= Rnd((input.borderTop + input.borderBottom) * py);
        pagewidthmm -= input.borderLeft + input.borderRight;
        pagewidth -= Rnd((input.borderLeft + input.borderRight) * px);
    }
}

void TPreview::setExportMetrics(const TPrintOptions& options, const TLayoutInput& input)
{
    // The picture counts as one millimetre per pixel, so the border settings count as pixels.
    pagewidthmm = pagewidthmmReal = pagewidth = pagewidthReal = input.jpegWidth;
    pageheightmm = pageheightmmReal = pageheight = pageheightReal = input.jpegHeight;
    pixelsPerInch = 72;
    // Width and millimetres are equal here, so k is 1 (also when the width is 0): the strip takes
    // 10 px and the border values count as pixels.
    const qint32 k = pagewidthmm > 0 ? Rnd(double(pagewidth) / pagewidthmm) : 1;
    if (options.pageNumbers) {
        pageheightmm -= 10;
        pageheight -= 10 * k;
    }
    if (options.inlineBorder) {
        inlineBorderPX = QRect(input.borderLeft * k, input.borderTop * k, input.borderRight * k,
                               input.borderBottom * k);
        pageheightmm -= input.borderTop + input.borderBottom;
        pageheight -= (input.borderTop + input.borderBottom) * k;
        pagewidthmm -= input.borderLeft + input.borderRight;
        pagewidth -= (input.borderLeft + input.borderRight) * k;
    }
}

qint32 TPreview::tableColumns() const { return hpages + (position == pSeparate ? 1 : 0); }

// `pRight` and `pBottom` follow the `hasKeys` flag set by the layout; `pLeft` and `pTop` follow
// the page's place in the first column or row.
bool TPreview::showsKeys(const TMyPage& page) const
{
    switch (position) {
    case pLeft:
        return isChartPage(page) && page.isLeft;
    case pTop:
        return isChartPage(page) && page.isTop;
    case pRight:
    case pBottom:
        return page.hasKeys;
    case pSeparate:
        return page.keysOnly;
    }
    // Reached only by a value outside the enumeration.
    return false;
}

// ---------------------------------------------------------------------------------------------
// Thumbnail map

void TPreview::drawThumbnails(QPainter& painter, const QSize& size, const TPrintOptions& options) const
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // Without pages or a page height there is nothing to scale, and the scale `s` below would
    // divide by zero.
    if (hpages < 1 || vpages < 1 || pageheightReal < 1) {
        painter.restore();
        return;
    }
    qint32 w = size.width() / hpages;
    qint32 h = size.height() / vpages;
    const double lo = std::min(pagewidthmmReal, pageheightmmReal);
    const double hi = std::max(pagewidthmmReal, pageheightmmReal);
    if (lo > 0 && w > 0 && h > 0) {
        // q is page width over height. A 400 x 300 map of 2 x 1 A4 portrait pages starts at 200 x
        // 300; 0.667 < 0.707, so h becomes Rnd(200 / 0.707) = 283.
        const double q = fformat == fLandscape ? hi / lo : lo / hi;
        if (double(w) / h > q)
            w = Rnd(h * q);
        else
            h = Rnd(w / q);
    }
    // One scale for both axes, from the full page height, so pages keep their proportions.
    const double s = double(h) / pageheightReal;
    for (const auto& [pos, page] : pages)
        drawPageThumbnail(painter, page, QRect(pos.col * w, pos.row * h, w, h), s, s, options);
    painter.restore();
}

void TPreview::drawPageThumbnail(QPainter& painter, const TMyPage& page, const QRect& cell, double scaleX,
                                 double scaleY, const TPrintOptions& options) const
{
    painter.save();
    painter.setClipRect(cell);
    const auto sx = [&](double v) { return Rnd(v * scaleX); };
    const auto sy = [&](double v) { return Rnd(v * scaleY); };
    // A page-relative rectangle in pixels, scaled into the cell.
    const auto area = [&](double x, double y, double wd, double ht) {
        return QRect(cell.left() + sx(x), cell.top() + sy(y), sx(wd), sy(ht));
    };

    // Shrunk by one pixel so the outline stays inside the clip.
    const QRect paper = cell.adjusted(0, 0, -1, -1);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(paper);
    painter.setPen(Qt::NoPen);
    QRect inner = paper.adjusted(1, 1, 0, 0);
    if (options.inlineBorder)
        inner = inner.adjusted(sx(borderLeftPx()), sy(borderTopPx()), -sx(borderRightPx()),
                               -sy(borderBottomPx()));
    // These offsets stay in page pixels because `area` scales them.
    const qint32 il = options.inlineBorder ? borderLeftPx() : 0;
    const qint32 it = options.inlineBorder ? borderTopPx() : 0;

    // Each page kind gets its own fill: grey for the book pages and contents, light grey for the
    // stitch list, orange for labels; chart and key pages are handled in the default case.
    switch (page.PrintStitches) {
    case psBookHeader:
    case psBookFooter:
    case psContents:
        painter.fillRect(inner, QColor(0x99, 0x99, 0x99));
        break;
    case psStitchList:
        painter.fillRect(inner, QColor(0xE5, 0xE5, 0xE5));
        break;
    case psLabels:
        painter.fillRect(inner, QColor(0xFF, 0x82, 0x00));
        break;
    default: {
        const QColor keyColour(0xFF, 0xDE, 0x24);
        if (page.keysOnly) {
            painter.fillRect(inner, keyColour);
            break;
        }
        // Only the first chart page gets the title and comment blocks: fixed fractions of the cell
        // width, scaled heights.
        if (page.isLeft && page.isTop) {
            painter.fillRect(QRect(inner.left(), inner.top(), cell.width() / 3, sy(titleHeightPx)),
                             QColor(0xFF, 0x75, 0xB4));
            painter.fillRect(
                QRect(inner.left(), inner.top() + sy(titleHeightPx), cell.width() / 2, sy(CommentHeightPX)),
                QColor(0x11, 0x88, 0xFF));
        }
        if (showsKeys(page)) {
            QRect key;
            switch (position) {
            case pLeft:
                // Beside the chart (`pLeft`, `pRight`) the key is keycols entries wide and
                // keycount tall; above or below it (`pTop`, `pBottom`) the two are swapped.
                key = area(il, page.yOffcetPx, double(page.keycols) * keyWidthPx,
                           double(page.keycount) * keyHeightPx);
                break;
            case pTop:
                key = area(il, it + titleHeightPx + CommentHeightPX, double(page.keycount) * keyWidthPx,
                           double(page.keycols) * keyHeightPx);
                break;
            case pRight:
                // Right of the chart the key starts at the page's keyOffset, below the header on
                // the first page row only.
                key = area(page.keyOffset, (page.isTop ? titleHeightPx + CommentHeightPX : 0) + it,
                           double(page.keycols) * keyWidthPx, double(page.keycount) * keyHeightPx);
                break;
            case pBottom:
                key = area(il, page.keyOffset, double(page.keycount) * keyWidthPx,
                           double(page.keycols) * keyHeightPx);
                break;
            case pSeparate:
                break;
            }
            painter.fillRect(key.intersected(inner), keyColour);
        }
        if (page.cellsX > 0 && page.cellsY > 0) {
            // Back-stitch-only copies get a duller green than the cross-stitch pages.
            const QColor chart = page.PrintStitches == psBackStitchOnly ? QColor(0x8B, 0xAC, 0x2D)
                                                                        : QColor(0x13, 0xB6, 0x01);
            painter.fillRect(
                area(page.xOffcetPx, page.yOffcetPx, page.cellsX * gridWidthPx, page.cellsY * gridHeightPx)
                    .intersected(inner),
                chart);
        }
        break;
    }
    }

    // The number is a third of the cell high; cells under two pixels high get no number.
    const qint32 fontHeight = Rnd(cell.height() / 3.0);
    if (fontHeight > 0) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(fontHeight);
        painter.setFont(font);
        painter.setPen(Qt::blue);
        painter.drawText(cell, Qt::AlignCenter, QString::number(page.pageNum));
    }
    painter.restore();
}
