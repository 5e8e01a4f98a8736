/*
 * Implements the shared drawing state of a print job and the table-page entry point of
 * PagePainter. State keeps the context, the page target, the chosen key position, the printed
 * symbols in key order, and caches of symbol fonts and prepared glyphs. Its text and symbol
 * helpers mark the target's current page as used, which is how freshPageIfUsed decides whether a
 * new page is needed. PagePainter creates the state, beginJob rebuilds per-job real-mode textures,
 * and drawTablePage sets the page origin, picks key page, tile key page or chart with keys, and
 * finishes with the footer.
 */
#include "PagePainter.h"

#include "KeyList.h"
#include "PagePainterState.h"
#include "PrintFonts.h"
#include "RealMode.h"
#include "core/PatternDocument.h"
#include "core/SymbolFont.h"
#include "core/TStitch.h"
#include "palettes/CmykTable.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

PagePainter::State::State(const PrintContext& context, PageTarget& pageTarget)
    : ctx(context), target(pageTarget)
{
    // Key-only jobs and tiled previews always put the keys on separate pages, whatever position
    // the preview chose.
    position = keyOnlyJob() || ctx.preview.tiles ? pSeparate : ctx.preview.position;
    // Symbols are assigned following the key order, so the sorted list decides which colour gets
    // which printed symbol.
    QList<ColorKey> order;
    for (const TMyColor& k : ctx.keys)
        order.append(k.Color);
    symbols = PrintedSymbols(ctx.stitch, order);
}

PagePainter::State::~State() = default;

QString PagePainter::State::tr(const QString& text) const
{
    // The job reads the one state object; looking a text up may remember it as untranslated.
    return const_cast<TStitch&>(ctx.stitch).translate(text);
}

void PagePainter::State::beginPage()
{
    // The new page is marked fresh right after it begins, so it counts as unused until something
    // is drawn on it.
    target.beginPage();
    target.markFresh();
}

void PagePainter::State::freshPageIfUsed()
{
    // Starting a page only when the current one holds something avoids a blank page between
    // sections.
    if (target.pageUsed())
        beginPage();
}

QColor PagePainter::State::printed(ColorKey c) const
{
    // With "Use CMYK Colors", the CMYK table's substitute when it has one.
    return keyToQColor(printColor(ctx.stitch, c, ctx.options.cmyk));
}

QColor PagePainter::State::inkOn(ColorKey c) const
{
    if (!ctx.preview.useColors)
        return Qt::black;
    const QColor p = printed(c);
    // Without colours symbols are always black; with colours the ink is white or black, depending
    // on the printed colour.
    return symbolInkIsWhite(qColorToKey(p)) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor PagePainter::State::grey(ColorKey c)
{
    // A plain average: red 200, green 100, blue 30 give grey 110.
    const int g = int((kRedOf(c) + kGreenOf(c) + kBlueOf(c)) / 3);
    return QColor(g, g, g);
}

QColor PagePainter::State::light(ColorKey c)
{
    // Each channel moves halfway towards 255: a channel of 100 becomes 100 + Rnd(77.5).
    auto half = [](quint32 v) { return int(v) + Rnd((255 - int(v)) * 50 / 100.0); };
    return QColor(half(kRedOf(c)), half(kGreenOf(c)), half(kBlueOf(c)));
}

const TColorInfo* PagePainter::State::colorInfo(ColorKey c) const { return ctx.stitch.Colors.find(c); }

QString PagePainter::State::usedSymbol(ColorKey c) const
{
    const TColorInfo* info = colorInfo(c);
    if (!info)
        return {};
    const TCharacters& chars = ctx.stitch.chars;
    // A symbol is drawn only when the colour's charID is inside CharsUsed and marked used there;
    // otherwise the result is empty and the caller skips the symbol.
    if (info->charID < 0 || info->charID >= chars.CharsUsed.size() || chars.CharsUsed[info->charID] == 0)
        return {};
    return symbols.of(c);
}

QFont PagePainter::State::sans(double points, bool bold) const
{
    return printFont(kPrintSansFamily, points, ctx.preview.pixelsPerInch, bold);
}

QFont PagePainter::State::titleFont(double points, bool bold, bool italic) const
{
    return printFont(kPrintTitleFamily, points, ctx.preview.pixelsPerInch, bold, italic);
}

QSize PagePainter::State::textExtent(const QString& text)
{
    // Metrics are taken for the painter's device so that widths match its resolution, not the
    // screen's.
    const QFontMetrics fm(painter().font(), painter().device());
    return QSize(fm.horizontalAdvance(text), fm.height());
}

int PagePainter::State::textOut(int x, int y, const QString& text, const QColor& ink, bool opaque)
{
    QPainter& p = painter();
    const QFontMetrics fm(p.font(), p.device());
    const int cx = fm.horizontalAdvance(text);
    // With opaque set, a white box of the text's advance width and font height blanks out whatever
    // lies under the text.
    if (opaque)
        p.fillRect(QRect(x, y, cx, fm.height()), Qt::white);
    p.setPen(ink);
    p.drawText(QPoint(x, y + fm.ascent()), text);
    target.markUsed();
    // The width is returned so that callers can place the next text after it.
    return cx;
}

QRawFont PagePainter::State::symbolFont(int heightPx)
{
    // Heights below 1 are clamped, so a tiny key or cell still gets a font and a cache entry.
    heightPx = std::max(1, heightPx);
    auto it = m_symbolFonts.constFind(heightPx);
    if (it != m_symbolFonts.cend())
        return *it;
    QRawFont f = symbolRawFont(ctx.stitch.chars.fontname(), heightPx);
    if (f.isValid()) {
        // A font's height is its ascent and descent; the pixel size is the em square.
        const qreal h = f.ascent() + f.descent();
        if (h > 0)
            f.setPixelSize(heightPx * heightPx / h);
    }
    m_symbolFonts.insert(heightPx, f);
    return f;
}

const PreparedSymbol& PagePainter::State::prepared(const QRawFont& font, const QString& symbol)
{
    // A single UTF-16 unit is used as is; otherwise the first code point of the string is used, or
    // 0 when it has none.
    const char32_t code = symbol.size() == 1 ? char32_t(symbol.at(0).unicode()) : symbol.toUcs4().value(0);
    // The pixel size is scaled by 1024 before rounding, so that fractional sizes such as 16.5 and
    // 16.75 get separate entries (16896 and 17152).
    const std::pair<qint64, char32_t> key(qRound64(font.pixelSize() * 1024), code);
    auto it = m_prepared.constFind(key);
    if (it == m_prepared.cend())
        it = m_prepared.insert(key, prepareSymbol(font, code));
    return *it;
}

QSize PagePainter::State::symbolExtent(const QRawFont& font, const QString& symbol)
{
    if (symbol.isEmpty() || !font.isValid())
        return {};
    const QSizeF e = prepared(font, symbol).extent;
    return QSize(Rnd(e.width()), Rnd(e.height()));
}

void PagePainter::State::drawSymbolAt(const QRawFont& font, const QString& symbol, QPoint topLeft,
                                      const QColor& ink, bool asText)
{
    if (symbol.isEmpty() || !font.isValid())
        return;
    drawPreparedSymbol(painter(), prepared(font, symbol), topLeft, ink, asText);
    // Marks the page used only once a symbol has really been drawn; the early return leaves the
    // page untouched.
    target.markUsed();
}

void PagePainter::State::drawHeader()
{
    const TPreview& p = pv();
    // Without inline borders the header starts at the page's very corner.
    const int l0 = opt().inlineBorder ? p.borderLeftPx() : 0;
    const int t0 = opt().inlineBorder ? p.borderTopPx() : 0;
    painter().setFont(sans(14));
    QString title = ctx.stitch.Title;
    if (title.isEmpty())
        title = QFileInfo(ctx.stitch.filename()).fileName();
    textOut(l0, t0, title, Qt::black, true);
    QString comment = ctx.stitch.comment.join(QLatin1Char(' '));
    // With no comment lines, the name of the colour set takes the second line.
    if (ctx.stitch.comment.isEmpty())
        comment = ctx.stitch.colorsname();
    textOut(l0, t0 + p.titleHeightPx, comment, Qt::black, true);
}

void PagePainter::State::drawFooter(int pageNum)
{
    if (!opt().pageNumbers)
        return;
    const TPreview& p = pv();
    painter().setFont(sans(12));
    // For example "Page: 3/7": the translated word, this page's number and the total pageNumber
    // from the preview.
    const QString text = tr(QStringLiteral("Page")) + QStringLiteral(": ") + QString::number(pageNum)
        + QLatin1Char('/') + QString::number(p.pageNumber);
    const int cx = textExtent(text).width();
    // Half-way down the strip the layout left free, which lies above the bottom border only
    // while the border is on. Picture pages count their strip in pixels, narrower than 5 mm
    // of their page; the footer then starts right below the usable page and the lower half
    // of a thick grid line on its edge, so that it never covers the chart's frame.
    const bool border = opt().inlineBorder;
    const int bottom = border ? p.borderBottomPx() : 0;
    const int lineWidth = std::max(1, int(p.ThickLinesPx));
    // Example: a top border of 50, a page height of 1000 and a 3 px thick line give 50 + 1000 + 3
    // - 1 = 1052, the first row below the chart's frame.
    const int clear = (border ? p.borderTopPx() : 0) + p.pageheight + lineWidth - lineWidth / 2;
    // The higher of the two positions wins, so the footer sits 5 mm above the bottom border unless
    // that would overlap the chart.
    const int top = std::max(p.pageheightReal - Rnd(5 * p.mmPx) - bottom, clear);
    textOut((p.pagewidthReal - cx) / 2, top, text, Qt::black, true);
}

void PagePainter::State::drawKeyEntry(const TMyColor& entry, const QRect& rect)
{
    QPainter& p = painter();
    const TPreview& v = pv();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(v.useColors ? printed(entry.Color) : QColor(Qt::white));
    // One pixel narrower and shorter, so that the 1 px pen stays inside rect.
    const QRect box(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
    // Cross entries get a square swatch and back-stitch entries an ellipse.
    if (entry.ColorType == ctCross)
        p.drawRect(box);
    else
        p.drawEllipse(box);
    p.restore();

    const QString symbol = printedSymbol(entry.Symbol, entry.Color);
    if (!symbol.isEmpty()) {
        // Centred on the swatch by the symbol's measured box.
        const QRawFont f = symbolFont(Rnd(v.keyHeightPx - 2 * v.mmPx));
        const QSize e = symbolExtent(f, symbol);
        drawSymbolAt(f, symbol,
                     QPoint(rect.left() + (rect.width() - e.width()) / 2,
                            rect.top() + (rect.height() - e.height()) / 2),
                     v.useColors ? inkOn(entry.Color) : QColor(Qt::black));
    }

    p.setFont(sans(8));
    const TColorInfo* info = colorInfo(entry.Color);
    // The colour number comes from the colour table when the colour is known, otherwise the
    // entry's name; the name gets a second line only when it differs from that number.
    const QString id = info ? info->colorID : entry.Name;
    // Text columns: the number 4 mm right of the swatch, the amount at 30 mm and the bags at 45 mm
    // from the entry's left edge.
    const int tx = Rnd(4 * v.mmPx) + rect.left() + v.keyHeightPx;
    textOut(tx, rect.top(), id, Qt::black, true);
    if (id != entry.Name)
        textOut(tx, rect.top() + v.keyHeightPx / 2, entry.Name, Qt::black, true);
    const qint64 amount = threadAmount(entry, ctx.stitch);
    const qint64 bags = bagsFor(amount, ctx.stitch.BagSize);
    textOut(Rnd(30 * v.mmPx) + rect.left(), rect.top(), QString::number(amount), Qt::black, true);
    textOut(Rnd(45 * v.mmPx) + rect.left(), rect.top(),
            QString::number(bags) + QLatin1Char(' ') + tr(QStringLiteral("Bag(s)")), Qt::black, true);
    target.markUsed();
}

PagePainter::PagePainter(const PrintContext& context, PageTarget& target)
    : m_ctx(context), m_target(target), m_state(std::make_unique<State>(context, target))
{
    // The state keeps a pointer to the member itself, so a callback assigned after construction is
    // still seen.
    m_state->backStitchProgress = &backStitchProgress;
}

PagePainter::~PagePainter() = default;

void PagePainter::beginJob()
{
    // Recomputed for every job in the same way as in State's constructor.
    m_state->position = m_state->keyOnlyJob() || m_ctx.preview.tiles ? pSeparate : m_ctx.preview.position;
    // Old textures are always dropped; new ones are built only in real mode, sized to one grid
    // cell rounded to whole pixels.
    m_state->real.reset();
    if (m_ctx.options.realMode)
        m_state->real = std::make_unique<RealModeTextures>(
            m_ctx.doc, m_ctx.stitch, QSize(Rnd(m_ctx.preview.gridWidthPx), Rnd(m_ctx.preview.gridHeightPx)),
            m_ctx.options.cmyk);
}

void PagePainter::drawTablePage(const TMyPage& page)
{
    State& st = *m_state;
    const TPreview& v = m_ctx.preview;
    st.page = &page;
    const bool margins = st.gridNumbers();
    // The chart origin gains the border width on left and top pages, or on every page when grid
    // numbers are printed on all pages.
    st.S = page.xOffcetPx + (page.isLeft || margins ? v.borderPX : 0);
    st.U = page.yOffcetPx + (page.isTop || margins ? v.borderPX : 0);
    // Resetting the chain tracking makes the first back stitch of the page get a start marker.
    st.lastEnd = QPoint(-1, -1);
    st.lastColor = -1;

    // The header goes on the top-left page, or on every page of a key-only job, and never on
    // tiles.
    if (!v.tiles && ((page.isLeft && page.isTop) || st.keyOnlyJob()))
        st.drawHeader();
    if (page.keysOnly && v.tiles) {
        drawTileKeyPage(st);
    } else if (page.keysOnly) {
        drawKeyPage(st);
    } else {
        drawKeysBesideChart(st);
        drawChartPage(st);
    }
    st.drawFooter(page.pageNum);
    m_target.markUsed();
    // The page pointer is valid only while this call runs.
    st.page = nullptr;
}
