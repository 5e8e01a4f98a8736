// The pages of the even-tile layout: the cover page (title, picture, sizes, palette and a map
// of the chart's pages), the key pages as lines of text a reader can map (symbol, palette,
// thread number, name, stitches, bags), and the tint over the cells a page repeats from its
// neighbours.
#include "KeyList.h"
#include "PagePainter.h"
#include "PagePainterState.h"
#include "core/PatternDocument.h"
#include "core/Product.h"
#include "core/TStitch.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// The colour of the cover title and of the key pages' section headings.
const QColor kHeadingBlue(0x36, 0x5F, 0x91);
// The wash over repeated cells: light enough that symbols stay readable.
const QColor kOverlapTint(0x30, 0x60, 0xC0, 0x40);

// The design's cells at one pixel each in their printed colours (the background white).
QImage designPicture(const PagePainter::State& st)
{
    const PatternDocument& doc = st.ctx.doc;
    const TStitch& stitch = st.ctx.stitch;
    // One pixel per cell, which drawCoverPage scales into its picture box.
    QImage image(doc.width(), doc.height(), QImage::Format_RGB32);
    // Cells equal to the stitch's background colour are skipped below and keep this white.
    image.fill(Qt::white);
    // Maps a cell colour to its printed RGB, so st.printed is asked once per distinct colour
    // rather than once per cell.
    QHash<TColor32, QRgb> printed;
    for (int y = 0; y < doc.height(); ++y) {
        const auto* row = reinterpret_cast<const TColor32*>(doc.CrossCells.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < doc.width(); ++x) {
            if (row[x] == stitch.BackGroundColor)
                continue;
            auto it = printed.constFind(row[x]);
            // The first time a colour is seen, its printed colour is computed and stored. insert
            // returns an iterator to the new entry, so the write below works in either case.
            if (it == printed.cend())
                it = printed.insert(row[x], st.printed(pixelToKey(row[x])).rgb());
            out[x] = *it;
        }
    }
    return image;
}

// One digit after the point. Example: 25.4 for 10 inches on the cover's size lines.
QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

// The chart pages of the first set (without back stitches when there are two sets), and the
// page that repeats each with the back stitches, by the cell range's corner.
struct MapPage
{
    // Points at an element of the preview's page map, so it is valid only while that map keeps its
    // pages.
    const TMyPage* page = nullptr;
    // The number of the back-stitch page at the same corner, or 0 when there is none.
    int withBack = 0;
};

// Works in two passes. The first takes every cross-stitch-only chart page. The second lets each
// psBoth chart page either give its number to a cross-only page with the same first cell, or join
// the list alone. Chart pages of any other kind are left out, and the order follows v.pages.
QList<MapPage> mapPages(const TPreview& v)
{
    QList<MapPage> list;
    for (const auto& [pos, p] : v.pages)
        if (isChartPage(p) && p.PrintStitches == psCrossStitchOnly)
            list.append({&p, 0});
    for (const auto& [pos, p] : v.pages) {
        if (!isChartPage(p) || p.PrintStitches != psBoth)
            continue;
        bool paired = false;
        // Every cross-only page at the same corner gets the number, not just the first one found.
        for (MapPage& m : list)
            if (m.page->cellXFirst == p.cellXFirst && m.page->cellYFirst == p.cellYFirst
                && m.page->PrintStitches == psCrossStitchOnly) {
                m.withBack = p.pageNum;
                paired = true;
            }
        // A psBoth page without a cross-only twin, as when there is only one set, goes on the map
        // by itself.
        if (!paired)
            list.append({&p, 0});
    }
    return list;
}

} // namespace

// Tints the cells a page repeats from its left and upper neighbours using two rectangles that do
// not overlap, so no cell is washed twice. The left strip covers overlapLeft columns over the full
// height; the top strip covers overlapTop rows to the right of it. Example: S = 50, gridWidthPx =
// 10 and overlapLeft = 2 give xs = 70, so the left strip covers x 50..69.
void drawOverlapTint(PagePainter::State& st)
{
    const TMyPage& pg = *st.page;
    // A page that repeats no columns or rows draws nothing.
    if (pg.overlapLeft <= 0 && pg.overlapTop <= 0)
        return;
    const TPreview& v = st.pv();
    QPainter& p = st.painter();
    // S and U are the chart's top-left corner in page pixels. right and bottom lie one pixel past
    // its last cell.
    const int right = st.S + Rnd(pg.cellsX * v.gridWidthPx);
    const int bottom = st.U + Rnd(pg.cellsY * v.gridHeightPx);
    const int xs = st.S + Rnd(pg.overlapLeft * v.gridWidthPx);
    const int ys = st.U + Rnd(pg.overlapTop * v.gridHeightPx);
    if (pg.overlapLeft > 0)
        p.fillRect(QRect(QPoint(st.S, st.U), QPoint(xs - 1, bottom - 1)), kOverlapTint);
    if (pg.overlapTop > 0)
        p.fillRect(QRect(QPoint(xs, st.U), QPoint(right - 1, ys - 1)), kOverlapTint);
}

// Draws one key page: the palette line, then rows pg.keyFirst to keyFirst + keycount - 1 of a list
// rebuilt on each call. The list holds cross-stitch entries under their heading first, then the
// other entries under theirs. Headings take rows of their own, so the page's row ranges must count
// them in this same order.
void drawTileKeyPage(PagePainter::State& st)
{
    const TMyPage& pg = *st.page;
    const TPreview& v = st.pv();
    const TStitch& stitch = st.ctx.stitch;
    QPainter& p = st.painter();
    // With the inline border the text starts inside the border; otherwise it starts at the page
    // edge.
    const int x0 = st.opt().inlineBorder ? v.borderLeftPx() : 0;
    const int y0 = st.opt().inlineBorder ? v.borderTopPx() : 0;
    const int width = v.pagewidth;
    const int kh = v.keyHeightPx;

    p.setFont(st.sans(14, true));
    st.textOut(x0, y0, st.tr(QStringLiteral("Palette")) + QStringLiteral(": ") + stitch.colorsname());

    // The lines: a heading, then the entries of each kind in the key's order.
    QList<const TMyColor*> cross, back;
    for (const TMyColor& k : st.ctx.keys)
        (k.ColorType == ctCross ? cross : back).append(&k);
    struct Line
    {
        QString heading;
        const TMyColor* entry = nullptr;
    };
    // Example: 3 cross entries and 2 back entries give 7 rows: heading, 3 entries, heading, 2
    // entries.
    QList<Line> lines;
    if (!cross.isEmpty()) {
        lines.append({st.tr(QStringLiteral("Threads used for cross stitches")), nullptr});
        for (const TMyColor* k : cross)
            lines.append({QString(), k});
    }
    if (!back.isEmpty()) {
        lines.append({st.tr(QStringLiteral("Threads used for back stitches")), nullptr});
        for (const TMyColor* k : back)
            lines.append({QString(), k});
    }

    // Columns: swatch, palette, number, name, stitches (right-aligned), bags.
    const int xBrand = x0 + kh + Rnd(3 * v.mmPx);
    const int xNumber = x0 + width * 22 / 100;
    const int xName = x0 + width * 36 / 100;
    const int xCount = x0 + width * 80 / 100;
    const int xBags = x0 + width * 84 / 100;
    // The swatch side is the row height less 2 mm, which leaves a gap between rows.
    const int side = kh - Rnd(2 * v.mmPx);
    const QString brand = stitch.colorsname();
    const QString bagsWord = st.tr(QStringLiteral("Bag(s)"));
    const QRawFont symbolFont = st.symbolFont(Rnd(kh - 2 * v.mmPx));
    for (int i = 0; i < pg.keycount; ++i) {
        const int index = pg.keyFirst + i;
        // Stops when the page asks for more rows than the list holds.
        if (index < 0 || index >= lines.size())
            break;
        const Line& line = lines.at(index);
        // Rows are kh apart, starting at the page's yOffcetPx.
        const int y = pg.yOffcetPx + i * kh;
        if (!line.entry) {
            p.setFont(st.sans(11, true));
            st.textOut(x0, y + Rnd(v.mmPx), line.heading, kHeadingBlue);
            continue;
        }
        const TMyColor& e = *line.entry;
        p.save();
        // The swatch frame is drawn without antialiasing so the 1-pixel outline stays sharp. save
        // and restore keep this pen, brush and hint away from the text drawn afterwards.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        // Without colours the swatch is white and its symbol black.
        p.setBrush(v.useColors ? st.printed(e.Color) : QColor(Qt::white));
        const QRect box(x0, y, side - 1, side - 1);
        // A square swatch marks cross stitches; every other kind gets a round one.
        if (e.ColorType == ctCross)
            p.drawRect(box);
        else
            p.drawEllipse(box);
        p.restore();
        const QString symbol = st.printedSymbol(e.Symbol, e.Color);
        // An empty symbol leaves the swatch without a glyph.
        if (!symbol.isEmpty()) {
            const QSize ext = st.symbolExtent(symbolFont, symbol);
            // The measured extent of the glyph centres it inside the swatch.
            st.drawSymbolAt(symbolFont, symbol,
                            QPoint(x0 + (side - ext.width()) / 2, y + (side - ext.height()) / 2),
                            v.useColors ? st.inkOn(e.Color) : QColor(Qt::black));
        }
        p.setFont(st.sans(9));
        const QFontMetrics fm(p.font(), p.device());
        // Text is centred vertically against the swatch, not against the whole row.
        const int ty = y + (side - fm.height()) / 2;
        const TColorInfo* info = st.colorInfo(e.Color);
        // Each text column is cut with an ellipsis so it ends 2 mm before the next column starts.
        st.textOut(xBrand, ty, fm.elidedText(brand, Qt::ElideRight, xNumber - xBrand - Rnd(2 * v.mmPx)));
        // A colour without thread information leaves the number column empty.
        if (info)
            st.textOut(xNumber, ty,
                       fm.elidedText(info->colorID, Qt::ElideRight, xName - xNumber - Rnd(2 * v.mmPx)));
        // The name stops 14 mm short of xCount, leaving room for the right-aligned count.
        st.textOut(xName, ty, fm.elidedText(e.Name, Qt::ElideRight, xCount - xName - Rnd(14 * v.mmPx)));
        const QString count = QString::number(e.Count);
        // Counts are right-aligned, so every count ends at xCount.
        st.textOut(xCount - fm.horizontalAdvance(count), ty, count);
        const qint64 bags = bagsFor(threadAmount(e, stitch), stitch.BagSize);
        st.textOut(xBags, ty, QString::number(bags) + QLatin1Char(' ') + bagsWord);
    }
    st.target.markUsed();
}

// Lays out the cover from the top down with one running y: title, author and comment lines, the
// design picture, the size and palette lines, then the page map in whatever height is left. Each
// block moves y past itself, so later blocks shrink as earlier ones grow.
void drawCoverPage(PagePainter::State& st)
{
    const TPreview& v = st.pv();
    const TStitch& s = st.ctx.stitch;
    const PatternDocument& doc = st.ctx.doc;
    QPainter& p = st.painter();
    const int x0 = st.opt().inlineBorder ? v.borderLeftPx() : 0;
    const int top = st.opt().inlineBorder ? v.borderTopPx() : 0;
    const int width = v.pagewidth;
    int y = top;

    // Writes one line cut to the page width, then moves y below it with 1 mm of space.
    auto line = [&](const QFont& font, const QString& text) {
        p.setFont(font);
        const QFontMetrics fm(font, p.device());
        st.textOut(x0, y, fm.elidedText(text, Qt::ElideRight, width));
        y += fm.height() + Rnd(v.mmPx);
    };
    QString title = s.Title;
    // An untitled design takes its file name, without the path and the last extension.
    if (title.isEmpty())
        title = QFileInfo(s.filename()).completeBaseName();
    p.setFont(st.titleFont(22, true));
    st.textOut(x0, y, QFontMetrics(p.font(), p.device()).elidedText(title, Qt::ElideRight, width),
               kHeadingBlue);
    y += QFontMetrics(p.font(), p.device()).height() + Rnd(2 * v.mmPx);
    const QString author = pdfAuthor(s);
    if (!author.isEmpty())
        line(st.titleFont(12, false, true), author);
    for (const QString& c : s.comment)
        if (!c.trimmed().isEmpty())
            line(st.sans(10), c);
    y += Rnd(3 * v.mmPx);

    // The picture of the whole design, as large as the upper half of the page allows.
    const int w = doc.width(), h = doc.height();
    // Every design height below is multiplied by fh. Example: in knitting mode a 100-row design
    // counts as 70 cells tall.
    const double fh = doc.KnittingMode ? 0.7 : 1.0;
    // The picture box is 42% of the page height less half the height the text above used, and at
    // least 1 pixel. Example: a page height of 1000 with 100 pixels of text gives 420 - 50 = 370.
    const int boxH = std::max(1, v.pageheight * 42 / 100 - (y - top) / 2);
    if (w > 0 && h > 0) {
        // A single scale for both axes keeps the design's shape. The smaller of the width fit and
        // the height fit wins, and the picture is centred across the page.
        const double scale = std::min(double(width) / w, boxH / (fh * h));
        const QRect pic(x0 + Rnd((width - scale * w) / 2), y, std::max(1, Rnd(scale * w)),
                        std::max(1, Rnd(scale * fh * h)));
        p.drawImage(pic, designPicture(st));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(pic.adjusted(0, 0, -1, -1));
        // The lines below start 4 mm under the picture.
        y = pic.bottom() + 1 + Rnd(4 * v.mmPx);
    }

    // Size, finished sizes, colours and palette.
    const QFont info = st.sans(10);
    line(st.sans(11, true), QStringLiteral("%1 × %2 ").arg(w).arg(h) + st.tr(QStringLiteral("stitches")));
    for (int count : {14, 16, 18}) {
        // Inches are cells divided by the fabric count. Example: 140 stitches at 14 count make 10
        // in, shown as 25.4 cm.
        const double wi = double(w) / count, hi = fh * h / count;
        line(info,
             st.tr(QStringLiteral("Finished size on %1 count fabric")).arg(count) + QStringLiteral(": ")
                 + oneDecimal(wi * 2.54) + QStringLiteral(" × ") + oneDecimal(hi * 2.54)
                 + QStringLiteral(" cm, ") + oneDecimal(wi) + QStringLiteral(" × ") + oneDecimal(hi)
                 + QStringLiteral(" in"));
    }
    // Only cross-stitch key entries are counted as colours.
    qint32 crossColors = 0;
    for (const TMyColor& k : st.ctx.keys)
        if (k.ColorType == ctCross)
            ++crossColors;
    line(info, st.tr(QStringLiteral("Colors")) + QStringLiteral(": ") + QString::number(crossColors));
    line(info, st.tr(QStringLiteral("Palette")) + QStringLiteral(": ") + s.colorsname());
    y += Rnd(3 * v.mmPx);

    // The page map: the chart cut into its pages, each block with its page number (and the
    // number of its copy with back stitches).
    const QList<MapPage> map = mapPages(v);
    // With no chart pages, or a design of zero size, the cover ends after the info lines.
    if (map.isEmpty() || w <= 0 || h <= 0) {
        st.target.markUsed();
        return;
    }
    line(st.sans(11, true), st.tr(QStringLiteral("Page map")));
    // The map takes all the height left on the page, and at least 1 pixel.
    const int mapH = std::max(1, top + v.pageheight - y);
    const double scale = std::min(double(width) / w, mapH / (fh * h));
    const int mx = x0 + Rnd((width - scale * w) / 2);
    p.setFont(st.sans(9));
    const QFontMetrics fm(p.font(), p.device());
    for (const MapPage& m : map) {
        const TMyPage& pg = *m.page;
        // Blocks start after the page's repeated cells, so neighbouring blocks meet without
        // covering each other; each repeated cell stays in the block of the page that holds it
        // first.
        const int cx0 = pg.cellXFirst + pg.overlapLeft, cy0 = pg.cellYFirst + pg.overlapTop;
        const QRect block(
            QPoint(mx + Rnd(cx0 * scale), y + Rnd(cy0 * fh * scale)),
            QPoint(mx + Rnd((pg.cellXLast + 1) * scale) - 1, y + Rnd((pg.cellYLast + 1) * fh * scale) - 1));
        p.setPen(QPen(Qt::black, std::max(1, Rnd(v.mmPx / 3))));
        p.setBrush(QColor(0xF2, 0xF2, 0xF2));
        p.drawRect(block);
        QString label = QString::number(pg.pageNum);
        // Gives a label such as "3 / 7": the page, then its copy with back stitches.
        if (m.withBack > 0)
            label += QStringLiteral(" / ") + QString::number(m.withBack);
        // Cell ranges are shown counted from 1. Example: cells 0..39 read as 1–40.
        const QString range = QStringLiteral("%1–%2, %3–%4")
                                  .arg(cx0 + 1)
                                  .arg(pg.cellXLast + 1)
                                  .arg(cy0 + 1)
                                  .arg(pg.cellYLast + 1);
        const int lh = fm.height();
        st.textOut(block.center().x() - fm.horizontalAdvance(label) / 2, block.center().y() - lh, label);
        // The range is written only if it fits inside the block's width; the page number is always
        // written, just above the block's centre.
        if (fm.horizontalAdvance(range) < block.width())
            st.textOut(block.center().x() - fm.horizontalAdvance(range) / 2, block.center().y(), range);
    }
    st.target.markUsed();
}

QString pdfAuthor(const TStitch& stitch)
{
    // The design holds no author: the line the user sets under the title ("SubTitle" of the
    // options) names them, unless it is the program's own default line.
    const QString line = stitch.SubTitle.trimmed();
    // The subtitle is trimmed before the comparison, so the default line padded with spaces still
    // gives no author.
    return line == Product::kDefaultSubtitle ? QString() : line;
}
