#include "TPreview.h"

#include <algorithm>
#include <cmath>

// The layout's run: the page table for the page metrics set.

namespace {

// Floor of a / b for doubles; 0 when b is not positive (a page too small for anything).
qint32 floorDiv(double a, double b) { return b > 0 ? qint32(std::floor(a / b)) : 0; }

// Integer division of a non-negative count; negative dividends count as 0.
qint32 intDiv(qint32 a, qint32 b) { return b > 0 && a > 0 ? a / b : 0; }

qint32 ceilDiv(qint32 a, qint32 b) { return b > 0 && a > 0 ? (a + b - 1) / b : 0; }

// The fields of a page that place its cells along one side: the page starts the table on that
// side, its offset, its cell count and its first and last cell.
struct PageSide
{
    bool TMyPage::*starts;
    qint32 TMyPage::*offset;
    qint32 TMyPage::*cells;
    qint32 TMyPage::*cellFirst;
    qint32 TMyPage::*cellLast;
};
constexpr PageSide kAcross{&TMyPage::isLeft, &TMyPage::xOffcetPx, &TMyPage::cellsX, &TMyPage::cellXFirst,
                           &TMyPage::cellXLast};
constexpr PageSide kDown{&TMyPage::isTop, &TMyPage::yOffcetPx, &TMyPage::cellsY, &TMyPage::cellYFirst,
                         &TMyPage::cellYLast};

// One run of the layout over the sizes `TPreview::setCellSizes` computed: the chart pages and
// their key places, the key pages, the back-stitch copies and the extra pages, written into
// `t.pages` and the table extent.
class LayoutRun
{
public:
    LayoutRun(TPreview& t, const TPrintOptions& options, const TLayoutInput& input)
        : t(t), options(options), input(input), cellsAcross(input.width), cellsDown(input.height),
          keyEntries(input.keyCount), cellW(t.gridWidthPx), cellH(t.gridHeightPx), keyW(t.keyWidthPx),
          keyH(t.keyHeightPx), innerLeft(options.inlineBorder ? t.borderLeftPx() : 0),
          innerTop(options.inlineBorder ? t.borderTopPx() : 0),
          rulerMargin(t.gridNumbersFlag ? t.borderPX : 0), header(t.titleHeightPx + t.CommentHeightPX),
          keyPageTop((options.legend && !options.design) ? 4 * t.titleHeightPx : 2 * t.titleHeightPx),
          chartKind(options.backStitchesSeparate ? psCrossStitchOnly : psBoth)
    { }

    // Every chart page holds at least one cell. A page too small for one (the first page below
    // its title, or any later page) would print only blank pages: the layout is refused.
    bool pageTooSmall() const
    {
        return options.design && cellsAcross > 0 && cellsDown > 0
            && (floorDiv(t.pagewidth - t.borderPX, cellW) < 1
                || floorDiv(t.pageheight - header - t.borderPX, cellH) < 1
                || floorDiv(t.pagewidth - rulerMargin, cellW) < 1
                || floorDiv(t.pageheight - rulerMargin, cellH) < 1);
    }

    void placeFirstPage();
    // The chart pages with the key above them (`pTop`) or left of them (`pLeft`); false when
    // the key leaves the first page row or column no cell.
    bool layOutKeyAbove();
    bool layOutKeyLeft();
    // The chart pages of `pRight`, `pBottom` and `pSeparate`: the first page column, then the
    // columns beside it; then the key right of the chart, below it, or on pages of its own.
    void layOutChartColumns();
    void placeKeyRight();
    void placeKeyBelow();
    void addSeparateKeyPages();

    // Even tiles: the fewest page columns and rows that hold the chart, of even sizes, each
    // page after the first of its row or column repeating `overlap` cells of the one before;
    // then the key pages below them. False when a page cannot hold one cell.
    bool layOutTiles();
    void addTileKeyPages();

    void addBackStitchCopies();
    // The page table with the title page, the stitch list, the labels, the contents and the
    // info page around the chart and key pages; sets the table extent.
    PrintPages withExtraPages() const;

    qint32 keyLines() const { return m_keyLines; }

private:
    // Key places on a page: as many as fit, at most the key's entries, and at least one while
    // there are entries, so that no layout leaves the key with no place at all.
    qint32 places(qint64 fit) const
    {
        return keyEntries > 0 ? qint32(std::clamp<qint64>(fit, 1, keyEntries)) : 0;
    }
    // Places in one key row of a page of `cellsX` columns (`pTop`, `pBottom`).
    qint32 rowPlaces(qint32 cellsX) const
    {
        return places(options.legendSize ? floorDiv(cellsX * cellW, keyW) : floorDiv(t.pagewidth, keyW));
    }
    // Places in one key column of a page of `cellsY` rows whose key starts `top` pixels below
    // the usable page's top (`pLeft`, `pRight`).
    qint32 columnPlaces(qint32 cellsY, qint32 top) const
    {
        return places(options.legendSize ? floorDiv(cellsY * cellH, keyH) : intDiv(t.pageheight - top, keyH));
    }
    // Cells of a page after the first row or column: at least one, so every run ends.
    static qint32 moreCells(qint32 fit, qint32 left) { return std::max(1, std::min(fit, left)); }
    // The page rows below the first (`kDown`) or the page columns right of the first (`kAcross`)
    // for the cells from `from` on. Each page is a copy of `cur` that takes the cells across
    // from its neighbour before it and as many new cells as fit beside the ruler margin.
    // Returns the number of page rows or columns in all.
    qint32 continuePages(const PageSide& along, qint32 from);
    // Key lines needed for the key's entries at `keyPlaces` places per line.
    qint32 keyLinesNeeded() const { return keyPlaces < 1 ? 0 : ceilDiv(keyEntries, keyPlaces); }
    // Chart page `p` at the table's edge holds `fit` of the key lines; the rest go onto key
    // pages of `perPage` lines each: copies of `p` without cells, from table place `at` on to
    // the right (`beside`) or downwards. Returns how many key pages were added.
    qint32 placeKeyLines(TMyPage& p, qint32 fit, qint32 perPage, bool beside, TPagePos at);

    TPreview& t;
    const TPrintOptions& options;
    const TLayoutInput& input;
    const qint32 cellsAcross, cellsDown, keyEntries;
    const double cellW, cellH;
    const qint32 keyW, keyH;
    const qint32 innerLeft, innerTop; // the inline border's left and top, when it is on
    const qint32 rulerMargin;         // the ruler margin of pages after the first (grid numbers)
    const qint32 header;              // the title line and the comment block
    const qint32 keyPageTop;          // height above the key on a key page
    const TPrintStitches chartKind;

    TMyPage first;        // the first chart page
    TMyPage cur;          // the record the next page starts from
    qint32 keyPlaces = 0; // the running count of key places on the pages laid out so far
    qint32 tableCols = 1, tableRows = 1;
    qint32 m_keyLines = 0;
};

void LayoutRun::placeFirstPage()
{
    first.PrintStitches = chartKind;
    first.isLeft = first.isTop = true;
    const qint32 keyLeft = t.position == pLeft ? keyW + t.LegendDistance : 0;
    const qint32 keyTop = t.position == pTop ? keyH + t.LegendDistance : 0;
    first.xOffcetPx = keyLeft;
    first.yOffcetPx = header + keyTop;
    first.cellsX = std::min(moreCells(floorDiv(t.pagewidth - keyLeft - t.borderPX, cellW), cellsAcross),
                            cellsAcross);
    first.cellsY = std::min(
        moreCells(floorDiv(t.pageheight - first.yOffcetPx - t.borderPX, cellH), cellsDown), cellsDown);
    first.xOffcetPx += innerLeft;
    first.yOffcetPx += innerTop;
    first.cellXFirst = first.cellYFirst = 0;
    first.cellXLast = first.cellsX - 1;
    first.cellYLast = first.cellsY - 1;
    first.keyFirst = 0;
    first.keycols = 1;
    switch (t.position) {
    case pTop:
    case pBottom:
        first.keycount = rowPlaces(first.cellsX);
        break;
    case pLeft:
    case pRight:
        first.keycount = columnPlaces(first.cellsY, header);
        break;
    case pSeparate:
        first.keycount = places(floorDiv(t.pageheight - keyPageTop, keyH));
        break;
    }
    keyPlaces = first.keycount;
    t.pages[{0, 0}] = first;
    cur = first;
}

bool LayoutRun::layOutKeyAbove()
{
    qint32 k = 1;
    for (qint32 x0 = first.cellsX; x0 < cellsAcross; ++k) {
        cur.isLeft = false;
        cur.isTop = true;
        cur.xOffcetPx = innerLeft;
        cur.yOffcetPx = first.yOffcetPx;
        cur.cellsX = moreCells(floorDiv(t.pagewidth - rulerMargin, cellW), cellsAcross - x0);
        cur.cellXFirst = x0;
        cur.cellXLast = x0 + cur.cellsX - 1;
        cur.keycount = rowPlaces(cur.cellsX);
        cur.keyFirst = keyPlaces;
        keyPlaces += cur.keycount;
        t.pages[{k, 0}] = cur;
        x0 += cur.cellsX;
    }
    tableCols = k;
    m_keyLines = keyLinesNeeded();
    // The first row makes room for the key rows. Its pages keep the ruler margin above the
    // chart, so the margin is taken off whether or not grid numbers are on.
    const qint32 top = header + m_keyLines * keyH + t.LegendDistance;
    // A key that leaves the first row no cell goes onto pages of its own.
    const qint32 cellsY = std::min(floorDiv(t.pageheight - top - t.borderPX, cellH), cellsDown);
    if (cellsY < std::min(1, cellsDown))
        return false;
    for (qint32 c = 0; c < tableCols; ++c) {
        TMyPage& p = t.pages[{c, 0}];
        p.yOffcetPx = top + innerTop;
        p.cellsY = cellsY;
        p.cellYFirst = 0;
        p.cellYLast = cellsY - 1;
        p.keycount = rowPlaces(p.cellsX);
        p.keycols = m_keyLines;
        p.KeyRestart = keyPlaces;
        cur = p;
    }
    tableRows = continuePages(kDown, cellsY);
    return true;
}

bool LayoutRun::layOutKeyLeft()
{
    qint32 k = 1;
    for (qint32 y0 = first.cellsY; y0 < cellsDown; ++k) {
        cur.isLeft = true;
        cur.isTop = false;
        cur.xOffcetPx = keyW + innerLeft;
        cur.yOffcetPx = innerTop;
        cur.cellsX = first.cellsX;
        cur.cellsY = moreCells(floorDiv(t.pageheight - rulerMargin, cellH), cellsDown - y0);
        cur.cellXFirst = 0;
        cur.cellYFirst = y0;
        cur.cellXLast = first.cellXLast;
        cur.cellYLast = y0 + cur.cellsY - 1;
        cur.keycount = columnPlaces(cur.cellsY, 0);
        cur.keycols = 1;
        cur.keyFirst = keyPlaces;
        keyPlaces += cur.keycount;
        t.pages[{0, k}] = cur;
        y0 += cur.cellsY;
    }
    tableRows = k;
    m_keyLines = keyLinesNeeded();
    // The first column makes room for the key columns; its pages keep the ruler margin left
    // of the chart.
    const qint32 cellsX = std::min(floorDiv(t.pagewidth - m_keyLines * keyW - t.borderPX, cellW),
                                   cellsAcross);
    if (cellsX < std::min(1, cellsAcross))
        return false;
    for (qint32 r = 0; r < tableRows; ++r) {
        TMyPage& p = t.pages[{0, r}];
        p.xOffcetPx = m_keyLines * keyW + innerLeft;
        p.cellsX = cellsX;
        p.cellXLast = cellsX - 1;
        // Counted as before, from the page's own offset without the inline border (which
        // pageheight already leaves out), so the running count of key places stays the sum
        // of the counts and no entry falls between two pages.
        p.keycount = columnPlaces(p.cellsY, r == 0 ? header : 0);
        p.keycols = m_keyLines;
        p.KeyRestart = keyPlaces;
        cur = p;
    }
    tableCols = continuePages(kAcross, cellsX);
    return true;
}

void LayoutRun::layOutChartColumns()
{
    const TPosition position = t.position;
    qint32 k = 1;
    for (qint32 y0 = first.cellsY; y0 < cellsDown; ++k) {
        cur.isLeft = true;
        cur.isTop = false;
        cur.xOffcetPx = innerLeft;
        cur.yOffcetPx = innerTop;
        cur.cellsX = first.cellsX;
        cur.cellsY = moreCells(floorDiv(t.pageheight - rulerMargin, cellH), cellsDown - y0);
        cur.cellYFirst = y0;
        cur.cellYLast = y0 + cur.cellsY - 1;
        cur.keycols = 1;
        if (position == pRight)
            cur.keycount = columnPlaces(cur.cellsY, header);
        else if (position == pBottom)
            cur.keycount = rowPlaces(cur.cellsX);
        else
            cur.keycount = first.keycount;
        if (position == pRight) {
            cur.keyFirst = keyPlaces;
            keyPlaces += cur.keycount;
        }
        t.pages[{0, k}] = cur;
        y0 += cur.cellsY;
    }
    tableRows = k;
    tableCols = continuePages(kAcross, first.cellsX);
    // The key places of the columns right of the first. Right of the chart, a page row's pages
    // share the places of its first page; below the chart, every column has a key row of its
    // own, numbered on from the columns before it when the key's size follows the chart's.
    for (qint32 c = 1; c < tableCols; ++c) {
        const qint32 count = rowPlaces(t.pages[{c, 0}].cellsX);
        for (qint32 r = 0; r < tableRows; ++r) {
            TMyPage& p = t.pages[{c, r}];
            if (position == pRight) {
                p.keycount = t.pages[{0, r}].keycount;
                p.keyFirst = t.pages[{0, r}].keyFirst;
            } else if (position == pBottom) {
                p.keycount = count;
                if (options.legendSize)
                    p.keyFirst = keyPlaces;
            }
        }
        if (position == pBottom)
            keyPlaces += count;
    }
    m_keyLines = keyLinesNeeded();
}

qint32 LayoutRun::continuePages(const PageSide& along, qint32 from)
{
    const bool down = &along == &kDown;
    const PageSide& across = down ? kAcross : kDown;
    const qint32 total = down ? cellsDown : cellsAcross;
    const qint32 fit = floorDiv((down ? t.pageheight : t.pagewidth) - rulerMargin, down ? cellH : cellW);
    const qint32 inner = down ? innerTop : innerLeft;
    const qint32 pagesAcross = down ? tableCols : tableRows;
    qint32 n = 1;
    for (qint32 start = from; start < total; ++n) {
        const qint32 count = moreCells(fit, total - start);
        for (qint32 i = 0; i < pagesAcross; ++i) {
            const TMyPage& before = t.pages[down ? TPagePos{i, n - 1} : TPagePos{n - 1, i}];
            cur.*across.starts = before.*across.starts;
            cur.*across.offset = before.*across.offset;
            cur.*across.cells = before.*across.cells;
            cur.*across.cellFirst = before.*across.cellFirst;
            cur.*across.cellLast = before.*across.cellLast;
            cur.*along.starts = false;
            cur.*along.offset = inner;
            cur.*along.cells = count;
            cur.*along.cellFirst = start;
            cur.*along.cellLast = start + count - 1;
            t.pages[down ? TPagePos{i, n} : TPagePos{n, i}] = cur;
        }
        start += count;
    }
    return n;
}

qint32 LayoutRun::placeKeyLines(TMyPage& p, qint32 fit, qint32 perPage, bool beside, TPagePos at)
{
    if (fit >= m_keyLines) {
        p.keycols = m_keyLines;
        p.hasKeys = m_keyLines > 0;
        return 0;
    }
    p.keycols = std::max(fit, 0);
    p.hasKeys = p.keycols > 0;
    const qint32 more = ceilDiv(m_keyLines - p.keycols, perPage);
    qint32 toPlace = m_keyLines - p.keycols;
    TMyPage prev = p;
    for (qint32 v = 0; v < more; ++v) {
        TMyPage q = prev;
        q.hasKeys = true;
        (beside ? q.isLeft : q.isTop) = false;
        q.cellsX = q.cellsY = 0;
        q.keyOffset = beside ? innerLeft : innerTop;
        q.xOffcetPx = innerLeft;
        q.yOffcetPx = innerTop;
        q.keyFirst = prev.keyFirst + prev.keycols * prev.KeyRestart;
        q.keycols = std::min(perPage, toPlace);
        toPlace -= q.keycols;
        t.pages[beside ? TPagePos{at.col + v, at.row} : TPagePos{at.col, at.row + v}] = q;
        prev = q;
    }
    return more;
}

void LayoutRun::placeKeyRight()
{
    // The key goes right of the last page column; what does not fit there goes onto key pages
    // further right in the same page row.
    const qint32 margin = Rnd(10 * t.mmPx);
    qint32 added = 0;
    for (qint32 r = 0; r < tableRows; ++r) {
        TMyPage& p = t.pages[{tableCols - 1, r}];
        const double chartEnd = margin + p.xOffcetPx + p.cellsX * cellW + (p.isLeft ? t.borderPX : 0);
        p.keyOffset = Rnd(chartEnd) + t.LegendDistance;
        p.KeyRestart = keyPlaces;
        const qint32 fit = floorDiv(t.pagewidth - p.keyOffset, keyW);
        added = std::max(added, placeKeyLines(p, fit, t.keyColsPerPage, true, {tableCols, r}));
    }
    tableCols += added;
}

void LayoutRun::placeKeyBelow()
{
    // The key goes below the last page row; what does not fit goes onto key pages further
    // down in the same page column.
    qint32 added = 0;
    for (qint32 c = 0; c < tableCols; ++c) {
        TMyPage& p = t.pages[{c, tableRows - 1}];
        const double chartEnd = Rnd(10 * t.mmPx) + p.yOffcetPx + p.cellsY * cellH
            + ((p.isTop || t.gridNumbersFlag) ? t.borderPX : 0);
        p.keyOffset = Rnd(chartEnd) + t.LegendDistance;
        if (options.legendSize) {
            p.KeyRestart = keyPlaces;
        } else {
            p.keyFirst = c * p.keycount;
            p.KeyRestart = p.keycount * tableCols;
        }
        const qint32 fit = floorDiv(t.pageheight - p.keyOffset, keyH);
        added = std::max(added, placeKeyLines(p, fit, t.keyRowsPerPage, false, {c, tableRows}));
    }
    tableRows += added;
}

void LayoutRun::addSeparateKeyPages()
{
    if (m_keyLines <= 0)
        return;
    // Key pages in the column right of the chart.
    const qint32 perPage = t.keyColsPerPage;
    const qint32 count = ceilDiv(m_keyLines, perPage);
    for (qint32 g = 0; g < count; ++g) {
        TMyPage q;
        q.PrintStitches = chartKind;
        q.keysOnly = true;
        q.xOffcetPx = innerLeft;
        q.yOffcetPx = keyPageTop + innerTop;
        q.keycount = places(intDiv(t.pageheight - keyPageTop, keyH));
        q.keycols = std::min(perPage, m_keyLines - g * perPage);
        q.keyFirst = g * perPage * q.keycount;
        q.KeyRestart = keyPlaces;
        t.pages[{tableCols, g}] = q;
    }
    tableRows = std::max(tableRows, count);
}

namespace {

// Even cuts of `cells` into the fewest pages of at most `fit` cells each, every page after the
// first repeating the last `overlap` cells of the one before: the first cell and the number of
// cells (overlap included) of each page. The pages' sizes differ by one at most.
QList<std::pair<qint32, qint32>> evenCuts(qint32 cells, qint32 fit, qint32 overlap)
{
    QList<std::pair<qint32, qint32>> cuts;
    if (cells <= 0 || fit <= overlap)
        return cuts;
    const qint32 pages = cells <= fit ? 1 : ceilDiv(cells - overlap, fit - overlap);
    const qint32 total = cells + (pages - 1) * overlap;
    qint32 first = 0;
    for (qint32 i = 0; i < pages; ++i) {
        const qint32 size = total / pages + (i < total % pages ? 1 : 0);
        cuts.append({first, size});
        first += size - overlap;
    }
    return cuts;
}

} // namespace

bool LayoutRun::layOutTiles()
{
    // Every tile has its ruler margin left of and above the chart, and no title block: the
    // cover page holds the title.
    const qint32 fitX = floorDiv(t.pagewidth - t.borderPX, cellW);
    const qint32 fitY = floorDiv(t.pageheight - t.borderPX, cellH);
    if (options.design && cellsAcross > 0 && cellsDown > 0 && (fitX < 1 || fitY < 1))
        return false;
    const qint32 overlap = std::clamp(options.overlap, 0,
                                      std::min({TPrintOptions::kMaxOverlap, fitX - 1, fitY - 1}));
    t.overlap = overlap;
    const auto across = evenCuts(cellsAcross, fitX, overlap);
    const auto down = evenCuts(cellsDown, fitY, overlap);
    const bool separate = input.hasBackOrRhodes || input.hasFrenchKnots || options.backStitchesSeparate;
    for (qint32 r = 0; r < down.size(); ++r)
        for (qint32 c = 0; c < across.size(); ++c) {
            TMyPage p;
            p.PrintStitches = separate ? psCrossStitchOnly : psBoth;
            p.isLeft = c == 0;
            p.isTop = r == 0;
            p.xOffcetPx = innerLeft;
            p.yOffcetPx = innerTop;
            p.cellXFirst = across[c].first;
            p.cellsX = across[c].second;
            p.cellXLast = p.cellXFirst + p.cellsX - 1;
            p.cellYFirst = down[r].first;
            p.cellsY = down[r].second;
            p.cellYLast = p.cellYFirst + p.cellsY - 1;
            p.overlapLeft = c > 0 ? overlap : 0;
            p.overlapTop = r > 0 ? overlap : 0;
            t.pages[{c, r}] = p;
        }
    tableCols = std::max<qint32>(1, qint32(across.size()));
    tableRows = qint32(down.size());
    return true;
}

void LayoutRun::addTileKeyPages()
{
    // One line per key entry under a heading per stitch kind, as many lines a page as fit
    // below the page's heading line.
    const qint32 lines = TPreview::tileKeyLineCount(keyEntries - input.backKeyCount, input.backKeyCount);
    const qint32 perPage = std::max(1, intDiv(t.pageheight - 2 * t.titleHeightPx, keyH));
    t.tileKeyLinesPerPage = perPage;
    m_keyLines = lines;
    const qint32 first = tableRows;
    for (qint32 g = 0; g * perPage < lines; ++g) {
        TMyPage q;
        q.PrintStitches = psCrossStitchOnly;
        q.keysOnly = true;
        q.xOffcetPx = innerLeft;
        q.yOffcetPx = 2 * t.titleHeightPx + innerTop;
        q.keyFirst = g * perPage;
        q.keycount = std::min(perPage, lines - g * perPage);
        q.keycols = 1;
        t.pages[{0, first + g}] = q;
        tableRows = first + g + 1;
    }
}

void LayoutRun::addBackStitchCopies()
{
    // Even tiles: the chart pages again with the back stitches, French knots and Rhodes
    // stitches over the cells, after the pages without them. Classic: with "Print backstitches
    // separate", the back stitches alone (French knots alone do not ask for them).
    const bool tiles = options.evenTiles;
    if (tiles ? !(input.hasBackOrRhodes || input.hasFrenchKnots || options.backStitchesSeparate)
              : (!options.backStitchesSeparate || !input.hasBackOrRhodes))
        return;
    PrintPages copies;
    qint32 chartRows = 0;
    for (const auto& [pos, p] : t.pages)
        if (isChartPage(p))
            chartRows = std::max(chartRows, pos.row + 1);
    for (const auto& [pos, p] : t.pages) {
        if (tiles) {
            if (isChartPage(p)) {
                TMyPage q = p;
                q.PrintStitches = psBoth;
                copies[{pos.col, pos.row + chartRows}] = q;
            } else {
                // The key pages move below the copies.
                copies[{pos.col, pos.row + chartRows}] = p;
            }
        } else if (pos.col < tableCols && pos.row < tableRows) {
            TMyPage q = p;
            q.PrintStitches = psBackStitchOnly;
            copies[{pos.col, pos.row + tableRows}] = q;
        }
    }
    if (tiles) {
        for (auto it = t.pages.begin(); it != t.pages.end();)
            it = isChartPage(it->second) ? std::next(it) : t.pages.erase(it);
        t.pages.insert(copies.begin(), copies.end());
        tableRows += chartRows;
        return;
    }
    t.pages.insert(copies.begin(), copies.end());
    tableRows *= 2;
}

PrintPages LayoutRun::withExtraPages() const
{
    t.hpages = tableCols + ((!t.tiles && t.position == pSeparate && m_keyLines > 0) ? 1 : 0);
    t.vpages = tableRows;
    PrintPages table;
    qint32 shift = 0;
    if (options.title) {
        TMyPage title;
        title.PrintStitches = psBookHeader;
        table[{0, 0}] = title;
        shift = 1;
        t.vpages += 1;
    }
    for (const auto& [pos, p] : t.pages)
        table[{pos.col, pos.row + shift}] = p;
    if (options.stitchList) {
        const qint32 across = intDiv(t.pagewidth, keyW);
        const qint32 down = intDiv(t.pageheight - t.titleHeightPx, keyH);
        const qint32 count = ceilDiv(cellsDown + input.stitchListLength + 1, std::max(1, across * down));
        for (qint32 g = 0; g < count; ++g) {
            TMyPage list;
            list.PrintStitches = psStitchList;
            table[{g % t.hpages, g / t.hpages + t.vpages}] = list;
        }
        t.vpages += ceilDiv(count, t.hpages);
    }
    if (options.labels && keyEntries > 0) {
        const qint32 perSheet = std::max(1, input.labelGridHor * input.labelGridVert);
        for (qint32 i = 0, count = ceilDiv(keyEntries, perSheet); i < count; ++i) {
            TMyPage labels;
            labels.PrintStitches = psLabels;
            table[{0, t.vpages}] = labels;
            t.vpages += 1;
        }
    }
    if (options.contents) {
        TMyPage contents;
        contents.PrintStitches = psContents;
        table[{0, t.vpages}] = contents;
        t.vpages += 1;
    }
    if (options.info) {
        TMyPage info;
        info.PrintStitches = psBookFooter;
        table[{0, t.vpages}] = info;
        t.vpages += 1;
    }
    return table;
}

// Drops the kinds of page that are not chosen. Chart pages are told by their kind, so that
// they go also when they hold no key place (a design without colours).
void dropUnchosenPages(PrintPages& table, const TPrintOptions& options)
{
    for (auto it = table.begin(); it != table.end();) {
        const TMyPage& p = it->second;
        bool drop = false;
        switch (p.PrintStitches) {
        case psBookHeader:
            drop = !options.title;
            break;
        case psLabels:
            drop = !options.labels;
            break;
        case psBookFooter:
            drop = !options.info;
            break;
        case psContents:
            drop = !options.contents;
            break;
        case psStitchList:
            drop = !options.stitchList;
            break;
        default:
            drop = p.keysOnly ? !options.legend : !options.design;
            break;
        }
        it = drop ? table.erase(it) : std::next(it);
    }
}

// Numbers the pages row by row and left to right within a row; returns the last number.
qint32 numberPages(PrintPages& table)
{
    qint32 number = 0;
    for (auto& [pos, p] : table)
        p.pageNum = ++number;
    return number;
}

} // namespace

void TPreview::setCellSizes(const TPrintOptions& options, const TLayoutInput& input)
{
    const double heightFactor = input.knittingMode ? 0.7 : 1.0;
    if (options.exportMode) {
        gridX = gridY = input.jpegGrid;
        mmPx = mmPy = 3.0;
        gridWidthPx = input.jpegGrid;
        gridHeightPx = input.knittingMode ? std::trunc(0.7 * input.jpegGrid) : input.jpegGrid;
    } else {
        gridX = options.gridX / 100.0;
        gridY = options.gridY / 100.0;
        mmPx = pagewidthmm > 0 ? double(pagewidth) / pagewidthmm : 0;
        if (!options.realSize)
            mmPx = std::trunc(mmPx);
        mmPy = pageheightmm > 0 ? double(pageheight) / pageheightmm : 0;
        gridWidthPx = gridX * mmPx;
        gridHeightPx = gridY * mmPy * heightFactor;
    }

    // Derived sizes: a key entry is 60 x 6 mm, the title line 10 mm, the comment block 15 mm
    // and the ruler margin 10 mm at every paper size.
    LegendDistance = Rnd(input.legendDistance * mmPx);
    titleHeightPx = Rnd(10 * mmPx);
    CommentHeightPX = Rnd(15 * mmPx);
    keyWidthPx = Rnd(60 * mmPx);
    keyHeightPx = Rnd(6 * mmPx);
    borderPX = Rnd(10 * mmPx);
    ThickLinesPx = input.thickLines / 100.0 * mmPx;
    MediumLinesPx = input.mediumLines / 100.0 * mmPx;
    ThinLinesPx = input.thinLines / 100.0 * mmPx;
    BackStitchLinesPx = qint32(std::trunc(mmPx * input.backstitchLines / 100.0));
    SymbolSizePX = Rnd((gridHeightPx - 4) * input.symbolSize / 100.0);
    // At least one key column and row per page, so a page narrower than a key entry still
    // takes the key (drawn past its edge) instead of dividing by nothing.
    keyColsPerPage = std::max(1, floorDiv(pagewidth, keyWidthPx));
    keyRowsPerPage = std::max(1, floorDiv(pageheight, keyHeightPx));
}

bool TPreview::calc(const TPrintOptions& options, const TLayoutInput& input)
{
    pages.clear();
    pageTooSmall = false;
    if (options.exportMode)
        setExportMetrics(options, input);
    else
        gridNumbersFlag = options.gridNumbers;
    imagewidth = input.width;
    imageheight = input.height;
    useColors = options.useColors;
    setCellSizes(options, input);

    tiles = options.evenTiles;
    overlap = 0;
    tileKeyLinesPerPage = 0;
    LayoutRun run(*this, options, input);
    if (tiles) {
        pageTooSmall = !run.layOutTiles();
        if (pageTooSmall) {
            pages.clear();
            hpages = vpages = pageNumber = keyLines = 0;
            return true;
        }
        run.addTileKeyPages();
        keyLines = run.keyLines();
        run.addBackStitchCopies();
        PrintPages table = run.withExtraPages();
        dropUnchosenPages(table, options);
        pageNumber = numberPages(table);
        pages = std::move(table);
        return true;
    }
    pageTooSmall = run.pageTooSmall();
    if (pageTooSmall) {
        pages.clear();
        hpages = vpages = pageNumber = keyLines = 0;
        return true;
    }
    run.placeFirstPage();
    switch (position) {
    case pTop:
        if (!run.layOutKeyAbove())
            return fallBackToSeparate(options, input);
        break;
    case pLeft:
        if (!run.layOutKeyLeft())
            return fallBackToSeparate(options, input);
        break;
    case pRight:
        run.layOutChartColumns();
        run.placeKeyRight();
        break;
    case pBottom:
        run.layOutChartColumns();
        run.placeKeyBelow();
        break;
    case pSeparate:
        run.layOutChartColumns();
        run.addSeparateKeyPages();
        break;
    }
    keyLines = run.keyLines();
    run.addBackStitchCopies();
    PrintPages table = run.withExtraPages();
    dropUnchosenPages(table, options);
    pageNumber = numberPages(table);
    pages = std::move(table);
    return true;
}

bool TPreview::fallBackToSeparate(const TPrintOptions& options, const TLayoutInput& input)
{
    position = pSeparate;
    calc(options, input);
    return false;
}
