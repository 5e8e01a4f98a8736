// Printing in real mode and the title page's picture: the design drawn with thread textures.
#include "RealMode.h"

#include "core/PatternDocument.h"
#include "palettes/CmykTable.h"

#include <QPainter>
#include <atomic>

namespace {

std::atomic<int> g_textureSets{0};

} // namespace

// Builds the fabric, French-knot and per-colour cross and quarter textures at the cell size once,
// so drawing a page only copies finished images.
RealModeTextures::RealModeTextures(const PatternDocument& doc, const TStitch& stitch, QSize cell, bool cmyk,
                                   const StitchTextures& textures)
    : m_doc(doc), m_stitch(stitch), m_textures(textures), m_cell(cell), m_cmyk(cmyk), m_strips(textures, cell)
{
    // Counted before the empty-cell check, so every construction counts, including those that
    // build nothing.
    ++g_textureSets;
    // An empty cell leaves `m_fabric` and `m_knot` null; `fillCells` and `drawFrenchKnot` then
    // draw nothing.
    if (cell.isEmpty())
        return;
    // The fabric in the background colour, full size for the colour textures and at the cell.
    const QImage fabricFull = tintedWith(textures.picture(txbackQMK),
                                         printedColor(pixelToKey(stitch.BackGroundColor)));
    m_fabric = scaledTexture(fabricFull, cell).convertToFormat(QImage::Format_RGB32);
    m_knot = scaledTexture(textures.picture(txFrenchKnot), cell);

    const int w = cell.width(), h = cell.height();
    const QList<qint32>& used = stitch.chars.CharsUsed;
    // Colours whose charID is outside CharsUsed or unused get no textures; `cross` and `quarters`
    // return null for them, so their cells show only fabric.
    for (const auto& [color, info] : stitch.Colors) {
        if (info.charID < 0 || info.charID >= used.size() || used[info.charID] < 1)
            continue;
        const ColorKey tint = printedColor(color);
        ColorTextures t;
        // Thread and fabric are combined at full size and scaled once, not scaled separately and
        // combined afterwards.
        QImage cross = fabricFull;
        drawTransparent(cross, tintedWith(textures.picture(txPixel), tint), QPoint(0, 0));
        t.cross = scaledTexture(cross, cell);
        // Quarters: the quarter picture two by two over the fabric, cut into the four corners.
        QImage tiled = fabricFull;
        const QImage q = tintedWith(textures.picture(txQuarter), tint);
        // The four copies are offset by half the fabric width, both across and down.
        const int half = fabricFull.width() / 2;
        for (QPoint at : {QPoint(0, 0), QPoint(half, 0), QPoint(0, half), QPoint(half, half)})
            drawTransparent(tiled, q, at);
        const QImage scaled = scaledTexture(tiled, cell);
        // Odd sizes give the extra pixel to the right and bottom pieces (w = 7: 3 and 4). The
        // order, top-left, top-right, bottom-left, bottom-right, is the q index that `fillCells`
        // decodes with q & 1 and q >> 1.
        t.quarters = {scaled.copy(0, 0, w / 2, h / 2), scaled.copy(w / 2, 0, w - w / 2, h / 2),
                      scaled.copy(0, h / 2, w / 2, h - h / 2),
                      scaled.copy(w / 2, h / 2, w - w / 2, h - h / 2)};
        m_colors.insert(color, t);
    }
}

int RealModeTextures::textureSetsBuilt() { return g_textureSets.load(); }

ColorKey RealModeTextures::printedColor(ColorKey c) const { return printColor(m_stitch, c, m_cmyk); }

const QImage* RealModeTextures::cross(ColorKey c) const
{
    const auto it = m_colors.constFind(c);
    return it == m_colors.constEnd() ? nullptr : &it->cross;
}

const std::array<QImage, 4>* RealModeTextures::quarters(ColorKey c) const
{
    const auto it = m_colors.constFind(c);
    return it == m_colors.constEnd() ? nullptr : &it->quarters;
}

QImage RealModeTextures::pageBitmap(const TMyPage& page, double gridWidthPx, double gridHeightPx) const
{
    // A zero-sized or unallocatable picture comes back null and unfilled.
    QImage bitmap(Rnd(page.cellsX * gridWidthPx), Rnd(page.cellsY * gridHeightPx), QImage::Format_RGB32);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::white);
    // Back-stitch-only pages get plain fabric, so the back stitches drawn later are not hidden by
    // crosses.
    fillCells(bitmap, QPoint(0, 0), QRect(page.cellXFirst, page.cellYFirst, page.cellsX, page.cellsY),
              gridWidthPx, gridHeightPx, page.PrintStitches == psBackStitchOnly);
    return bitmap;
}

void RealModeTextures::fillCells(QImage& bitmap, QPoint origin, const QRect& designCells, double gridWidthPx,
                                 double gridHeightPx, bool fabricOnly) const
{
    if (m_fabric.isNull())
        return;
    const QImage& cells = m_doc.CrossCells;
    const QImage& quarterCells = m_doc.QuarterCells;
    const TColor32 empty = m_stitch.BackGroundColor;
    // Cells outside the CrossCells image are skipped, but each position is still measured from
    // designCells' top-left.
    const QRect inside = designCells.intersected(cells.rect());
    const int w = m_cell.width(), h = m_cell.height();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const int j = y - designCells.top();
        // Each offset is rounded from the cell index times the grid size, not accumulated, so
        // rounding does not drift; neighbouring textures of `m_cell` size may overlap or leave a
        // one-pixel gap.
        const int top = origin.y() + Rnd(j * gridHeightPx);
        const auto* row = reinterpret_cast<const TColor32*>(cells.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int i = x - designCells.left();
            const QPoint at(origin.x() + Rnd(i * gridWidthPx), top);
            drawTransparent(bitmap, m_fabric, at);
            if (fabricOnly)
                continue;
            // A full cross takes the whole cell; quarters are looked at only when the cross cell
            // holds the background colour.
            if (row[x] != empty) {
                if (const QImage* c = cross(pixelToKey(row[x])))
                    drawTransparent(bitmap, *c, at);
                continue;
            }
            for (int q = 0; q < 4; ++q) {
                // QuarterCells has twice the cross grid's resolution: cell (3, 1), quarter 2
                // (bottom-left) reads pixel (6, 3).
                const int qx = 2 * x + (q & 1), qy = 2 * y + (q >> 1);
                if (qx >= quarterCells.width() || qy >= quarterCells.height())
                    continue;
                const TColor32 v = reinterpret_cast<const TColor32*>(quarterCells.constScanLine(qy))[qx];
                if (v == empty)
                    continue;
                if (const auto* t = quarters(pixelToKey(v)))
                    drawTransparent(bitmap, (*t)[q], at + QPoint((q & 1) * (w / 2), (q >> 1) * (h / 2)));
            }
        }
    }
}

void RealModeTextures::drawBackStitch(QImage& bitmap, QPoint from, QPoint to, ColorKey color)
{
    const ThreadLine line = threadLineFromPixels(from, to, m_cell.width());
    m_strips.draw(bitmap, line, printedColor(color), line.from);
}

void RealModeTextures::drawBackStitches(QImage& bitmap, const QList<Segment>& segments,
                                        const std::function<void(int, int)>& progress)
{
    const int total = int(segments.size());
    // Progress is reported after each segment as (done, total); an empty list reports nothing.
    for (int i = 0; i < total; ++i) {
        drawBackStitch(bitmap, segments[i].from, segments[i].to, segments[i].color);
        if (progress)
            progress(i + 1, total);
    }
}

void RealModeTextures::drawFrenchKnot(QPainter& page, QPoint centre, ColorKey color) const
{
    if (m_knot.isNull())
        return;
    const ColorKey tint = printedColor(color);
    // Tinted knots are cached by printed colour, so each colour is tinted and passed through
    // magentaToAlpha only once per texture set.
    auto it = m_knotsTinted.find(tint);
    if (it == m_knotsTinted.end())
        it = m_knotsTinted.insert(tint, magentaToAlpha(tintedWith(m_knot, tint)));
    // The knot is centred on `centre` by moving back half a cell.
    page.drawImage(centre - QPoint(m_cell.width() / 2, m_cell.height() / 2), *it);
}

QImage titlePagePicture(const PatternDocument& doc, const TStitch& stitch, int k, bool cmyk)
{
    const int W = doc.width(), H = doc.height();
    if (k < 1 || W < 1 || H < 1)
        return QImage();
    // In knitting mode cells are 0.7 as tall: k = 10 gives 10 x 7 px cells and a picture of 10W x
    // 7H pixels.
    const double fw = 1.0, fh = doc.KnittingMode ? 0.7 : 1.0;
    const double cw = fw * k, ch = fh * k;
    const QSize cell(Rnd(cw), Rnd(ch));
    if (cell.isEmpty())
        return QImage();
    QImage picture(Rnd(cw * W), Rnd(ch * H), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    // A new texture set is built for every call at this cell size.
    RealModeTextures textures(doc, stitch, cell, cmyk);
    textures.fillCells(picture, QPoint(0, 0), QRect(0, 0, W, H), cw, ch, false);
    for (const TBackStitch& b : doc.DesignBackStitches) {
        // Back-stitch points are in half cells: FromPoint (3, 4) with cw = 10, ch = 7 gives (30 /
        // 2, 28 / 2) = (15, 14).
        const QPoint from(Rnd(b.FromPoint.x() * cw) / 2, Rnd(b.FromPoint.y() * ch) / 2);
        const QPoint to(Rnd(b.ToPoint.x() * cw) / 2, Rnd(b.ToPoint.y() * ch) / 2);
        textures.drawBackStitch(picture, from, to, b.Color);
    }
    return picture;
}
