// The chart PDFs read back from their text as a pattern-keeping app reads them: poppler's
// `pdftotext -bbox` gives each word with its box; every word in a chart page's grid is the
// symbol of the cell (or quarter) under it, and the key's swatch word names a thread by the
// number written after it on its line. For a table of designs and both page layouts, every
// stitched cell's symbol leads through the key to the design's thread, no cell is missing, no
// symbol stands where nothing is stitched, and no two threads share a character.
#include "support/TestSupport.h"

#include "core/PatternDocument.h"
#include "core/TStitch.h"
#include "print/KeyList.h"
#include "print/PaperDevice.h"
#include "print/PrintJob.h"
#include "session/Session.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <functional>
#include <gtest/gtest.h>

namespace {

// pdftotext reports word boxes in points (1/72 inch); readWords scales them by kDpi / 72 so they
// land in the same pixel space that layOut computes at this dpi.
constexpr int kDpi = 300;

struct Word
{
    QString text;
    // Pixel coordinates on the page; for example, a point coordinate of 72 becomes 300.
    QRectF box; // page pixels at kDpi
};
using PageWords = QList<Word>;

// The words of every page of `pdf`, in page pixels.
QList<PageWords> readWords(const QString& pdf, QString& error)
{
    QProcess p;
    // The trailing "-" sends the bounding-box HTML to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Waits at most two minutes. A timeout or a nonzero exit returns no pages and sets error,
    // which the caller asserts is empty.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        error = QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<PageWords> pages;
    // Matches either a page opening tag or a whole word element with its four coordinates and
    // text. The lazy text group stops at the first closing tag, so adjacent words stay apart.
    static const QRegularExpression token(
        QStringLiteral("<page [^>]*>|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">(.*?)</word>"));
    const double k = kDpi / 72.0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Each page tag opens a new list, so list index i holds the words of PDF page i + 1.
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.append(PageWords());
            continue;
        }
        // Words found before any page tag have no page to go to and are dropped.
        if (pages.isEmpty())
            continue;
        const QRectF box(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                         QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k));
        // pdftotext escapes word text as HTML. Converting the fragment to plain text turns
        // entities back into the characters that were printed.
        pages.last().append({QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(), box});
    }
    return pages;
}

// Keeps together the options, the computed preview and the sorted key list. The export and the
// read-back both use this same value, so their page geometry and key order agree.
struct Laid
{
    TPrintOptions options;
    TPreview preview;
    QList<TMyColor> keys;
};

// The design laid out on A4 portrait pages at 300 dpi, as the command line's export does.
Laid layOut(const PatternDocument& doc, bool tiles)
{
    Laid l;
    // Even tiles come with an overlap of two and a title. The classic layout has neither.
    l.options.evenTiles = tiles;
    l.options.overlap = tiles ? 2 : 0;
    l.options.title = tiles;
    l.keys = buildKeyList(doc);
    // The key is sorted by the document's own sort mode. The same list goes to the PrintJob, so
    // key rows are printed in this order.
    sortKeyList(l.keys, doc.stitch().Colors, doc.colorSortMode());
    const TLayoutInput input = layoutInputFor(doc, l.keys, {});
    l.preview.position = pSeparate;
    // Paper metrics for A4 portrait at kDpi must be set before calc lays out the pages.
    l.preview.setPrinterMetrics(paperDevice(QPageSize::A4, fPortrait, kDpi), l.options, input);
    l.preview.calc(l.options, input);
    return l;
}

// Where the painters put a page's cell (0, 0) and the key swatches of a key page.
QPointF cellOrigin(const TPreview& v, const TMyPage& pg)
{
    // With grid numbers or tiles, every page reserves the border. Otherwise only the leftmost and
    // topmost pages do, so an inner page's grid starts right at its offset.
    const bool margins = v.gridNumbersFlag || v.tiles;
    return QPointF(pg.xOffcetPx + (pg.isLeft || margins ? v.borderPX : 0),
                   pg.yOffcetPx + (pg.isTop || margins ? v.borderPX : 0));
}

QList<QRectF> swatches(const TPreview& v, const TMyPage& pg)
{
    QList<QRectF> out;
    // One square per key slot, side equal to the key row height less Rnd(2 * mmPx). Slots run
    // column by column; in tiles mode every column shares the left edge.
    const int side = v.keyHeightPx - Rnd(2 * v.mmPx);
    const int left = v.borderLeftPx();
    for (int c = 0; c < pg.keycols; ++c)
        for (int r = 0; r < pg.keycount; ++r)
            out.append(QRectF(left + (v.tiles ? 0 : c * v.keyWidthPx), pg.yOffcetPx + r * v.keyHeightPx, side,
                              side));
    return out;
}

struct ReadBack
{
    // Filled from key pages only. It is keyed by the exact word pdftotext gives for the swatch
    // symbol.
    QHash<QString, QString> numberOf; // symbol -> thread number, from the key
    // Coordinates are absolute design cells, not page-relative.
    QHash<QPoint, QString> cells;     // cell -> symbol
    // Quarter coordinates are on a grid twice as fine in each direction as cells.
    QHash<QPoint, QString> quarters;  // quarter -> symbol
    // Problems are collected as text and reported later as test failures, so one bad page does not
    // hide the others.
    QStringList faults;
};

ReadBack readBack(const QList<PageWords>& words, const Laid& l, const QString& brand)
{
    ReadBack rb;
    const TPreview& v = l.preview;
    for (const auto& [pos, pg] : v.pages) {
        // pageNum is 1-based; a page the preview lists but the PDF lacks is recorded as a fault.
        if (pg.pageNum < 1 || pg.pageNum > words.size()) {
            rb.faults << QStringLiteral("page %1 is not in the PDF").arg(pg.pageNum);
            continue;
        }
        const PageWords& page = words.at(pg.pageNum - 1);
        // On key pages, any word whose centre falls inside a swatch square is taken as that key
        // row's symbol.
        if (pg.keysOnly) {
            for (const QRectF& swatch : swatches(v, pg)) {
                for (const Word& w : page) {
                    if (!swatch.contains(w.box.center()))
                        continue;
                    // The words right of the swatch on its line: the palette's name, then the
                    // thread number.
                    QList<Word> line;
                    // Gathers words to the right of the symbol whose vertical centre lies within
                    // the swatch's top and bottom, that is, on the same key line.
                    for (const Word& o : page)
                        if (o.box.left() > w.box.right() && o.box.center().y() > swatch.top()
                            && o.box.center().y() < swatch.bottom())
                            line.append(o);
                    std::sort(line.begin(), line.end(),
                              [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
                    // Skips leading words equal to the palette name's words one by one; the first
                    // word after them is the thread number. For example, brand "DMC" and line "DMC
                    // 310" give i = 1 and number "310". A line with nothing after the name gives
                    // an empty number.
                    const QStringList brandWords = brand.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    qsizetype i = 0;
                    while (i < line.size() && i < brandWords.size() && line[i].text == brandWords[i])
                        ++i;
                    const QString number = i < line.size() ? line[i].text : QString();
                    // The same symbol on two key rows with different numbers is a fault; the later
                    // number stays in the map.
                    const QString known = rb.numberOf.value(w.text);
                    if (!known.isEmpty() && known != number)
                        rb.faults
                            << QStringLiteral("symbol %1 names threads %2 and %3").arg(w.text, known, number);
                    rb.numberOf.insert(w.text, number);
                }
            }
            continue;
        }
        // Key pages were handled above. Other non-chart pages and empty grids carry no cell
        // symbols.
        if (!isChartPage(pg) || pg.cellsX <= 0 || pg.cellsY <= 0)
            continue;
        const QPointF o = cellOrigin(v, pg);
        const QRectF grid(o, QSizeF(pg.cellsX * v.gridWidthPx, pg.cellsY * v.gridHeightPx));
        // Quarter symbols are printed smaller than cell symbols. Taking the tallest word on the
        // grid as reference, a word under 70% of it counts as a quarter. For example, with tallest
        // 40 px, a 25 px word is below 28 and is read as a quarter.
        double tallest = 0;
        for (const Word& w : page)
            if (grid.contains(w.box.center()))
                tallest = std::max(tallest, w.box.height());
        for (const Word& w : page) {
            const QPointF c = w.box.center();
            if (!grid.contains(c))
                continue;
            // Counts code points, so a symbol outside the basic plane still counts as one. More
            // than one means pdftotext merged neighbouring symbols into a single word.
            if (w.text.toUcs4().size() != 1) {
                rb.faults << QStringLiteral("page %1: symbols run together into \"%2\"")
                                 .arg(pg.pageNum)
                                 .arg(w.text);
                continue;
            }
            const bool quarter = w.box.height() < 0.7 * tallest;
            QHash<QPoint, QString>& into = quarter ? rb.quarters : rb.cells;
            const double step = quarter ? 2.0 : 1.0;
            // Quarters use half-cell steps and a doubled first-cell offset. For example, with
            // gridWidthPx 30, cellXFirst 10 and a centre 50 px right of the origin, a cell reads x
            // = 1 + 10 = 11 and a quarter reads x = 3 + 20 = 23.
            const QPoint at(int((c.x() - o.x()) / (v.gridWidthPx / step)) + int(step) * pg.cellXFirst,
                            int((c.y() - o.y()) / (v.gridHeightPx / step)) + int(step) * pg.cellYFirst);
            // Overlapping tiles print some cells on two pages. A repeat with the same symbol is
            // fine; a different one is a fault.
            const QString before = into.value(at);
            if (!before.isEmpty() && before != w.text)
                rb.faults << QStringLiteral("cell %1,%2 reads %3 on one page and %4 on another")
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(before, w.text);
            into.insert(at, w.text);
        }
    }
    return rb;
}

// What the test expects of a design read back.
void expectChartReadsBack(const PatternDocument& doc, const ReadBack& rb, const QString& what)
{
    const TStitch& st = doc.stitch();
    for (const QString& f : rb.faults)
        ADD_FAILURE() << what.toStdString() << ": " << f.toStdString();
    // No two threads share a character.
    QHash<QString, QString> symbolOfNumber;
    for (auto it = rb.numberOf.cbegin(); it != rb.numberOf.cend(); ++it) {
        const QString other = symbolOfNumber.value(it.value());
        EXPECT_TRUE(other.isEmpty()) << what.toStdString() << ": thread " << it.value().toStdString()
                                     << " has two symbols";
        symbolOfNumber.insert(it.value(), it.key());
    }
    // The raster holds one pixel per cell or quarter, matching readBack's coordinates. Every
    // stitched pixel needs a symbol whose key number equals its colour's colorID. Background
    // pixels must carry none.
    auto check = [&](const QImage& raster, const QHash<QPoint, QString>& found, const char* kind) {
        int missing = 0, wrong = 0, stray = 0;
        for (int y = 0; y < raster.height(); ++y) {
            // Rows are read as TColor32 values, so the raster must be 32 bits per pixel.
            const auto* row = reinterpret_cast<const TColor32*>(raster.constScanLine(y));
            for (int x = 0; x < raster.width(); ++x) {
                const QString symbol = found.value(QPoint(x, y));
                if (row[x] == st.BackGroundColor) {
                    stray += symbol.isEmpty() ? 0 : 1;
                    continue;
                }
                // A colour missing from the palette counts as wrong even when a symbol was read.
                const TColorInfo* info = st.Colors.find(pixelToKey(row[x]));
                if (symbol.isEmpty())
                    ++missing;
                else if (!info || rb.numberOf.value(symbol) != info->colorID)
                    ++wrong;
            }
        }
        EXPECT_EQ(missing, 0) << what.toStdString() << ": " << kind << " without a symbol";
        EXPECT_EQ(wrong, 0) << what.toStdString() << ": " << kind << " whose symbol names another thread";
        EXPECT_EQ(stray, 0) << what.toStdString() << ": symbols on empty " << kind;
    };
    check(doc.CrossCells, rb.cells, "cells");
    check(doc.QuarterCells, rb.quarters, "quarters");
}

class PdfReadBackTest : public ::testing::Test
{
protected:
    // Without pdftotext there is nothing to read the PDF with, so the whole fixture is skipped
    // rather than failed.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(m_dir.isValid());
        // Settings go to the temporary directory, so each test starts from a fresh settings file
        // and the shipped data.
        m_session = std::make_unique<Session>(
            Session::Options{m_dir.filePath(QStringLiteral("settings.ini")), testsupport::shippedDataDir()});
        m_session->initialise();
    }

    PatternDocument& doc() { return m_session->document(); }

    // A new design of the character set `set` and the DMC palette.
    void newDesign(int w, int h, const QString& set)
    {
        doc().CreateNewTemplate(w, h, set, QStringLiteral("DMC"));
        ASSERT_EQ(doc().width(), w);
    }
    // Palette keys, which the test cases index by position to pick colours.
    QList<ColorKey> paletteColors() { return doc().stitch().Colors.keys(); }

    // Exports the design in both layouts and reads each PDF back.
    void exportAndReadBack(const QString& name)
    {
        // Every design is checked in both the classic and the even-tiles layout.
        for (const bool tiles : {false, true}) {
            const QString what = name
                + (tiles ? QStringLiteral(" (even tiles)") : QStringLiteral(" (classic)"));
            Laid l = layOut(doc(), tiles);
            ASSERT_FALSE(l.preview.pageTooSmall);
            TStitch& st = doc().stitch();
            // Gets the same preview, options and keys that readBack later uses to find grids and
            // swatches.
            PrintJob job({doc(), st, l.preview, l.options, l.keys, {}});
            TExportRequest request;
            request.type = etPDF;
            // Both layouts write the same path; overwrite lets the second export replace the
            // first.
            request.path = m_dir.filePath(QStringLiteral("chart.pdf"));
            request.overwrite = true;
            request.title = name;
            ASSERT_EQ(exportPages(job, request).size(), 1) << what.toStdString();
            QString error;
            const QList<PageWords> words = readWords(request.path, error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            // One list of words per PDF page, which must match the preview's page count for
            // pageNum lookups.
            ASSERT_EQ(words.size(), l.preview.pageNumber) << what.toStdString();
            // The palette name is passed so that its words can be skipped before the thread number
            // on key lines.
            expectChartReadsBack(doc(), readBack(words, l, st.colorsname()), what);
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Session> m_session;
};

TEST_F(PdfReadBackTest, EveryCellMapsThroughTheKeyToItsThread)
{
    using Paint = std::function<void(PatternDocument&, const QList<ColorKey>&)>;
    const struct
    {
        const char* name;
        int w, h;
        Paint paint;
    } cases[] = {
        {"one colour", 12, 8,
         [](PatternDocument& d, const QList<ColorKey>& c) {
             // The whole grid in a single colour gives a one-row key.
             for (int y = 0; y < d.height(); ++y)
                 for (int x = 0; x < d.width(); ++x)
                     d.updatePixel(x, y, c[5], false);
         }},
        {"two colours with empty cells", 12, 8,
         [](PatternDocument& d, const QList<ColorKey>& c) {
             // Every third diagonal stays empty, so stray symbols on background cells are caught.
             // The filled cells alternate between colours 10 and 200.
             for (int y = 0; y < d.height(); ++y)
                 for (int x = 0; x < d.width(); ++x)
                     if ((x + y) % 3 != 0)
                         d.updatePixel(x, y, c[(x + y) % 2 == 0 ? 10 : 200], false);
         }},
        {"quarters beside crosses", 8, 6,
         [](PatternDocument& d, const QList<ColorKey>& c) {
             // The top row holds full crosses. Quarter rows 4 to 11 across 16 quarters cover cell
             // rows 2 to 5 at quarter resolution in four colours.
             for (int x = 0; x < d.width(); ++x)
                 d.updatePixel(x, 0, c[1], false);
             for (int qy = 4; qy < 12; ++qy)
                 for (int qx = 0; qx < 16; ++qx)
                     if ((qx + qy) % 3 != 0)
                         d.updateQPixel(qx, qy, c[2 + (qx + qy) % 4], false);
         }},
        {"back stitches, knots and Rhodes over the cells", 20, 20,
         [](PatternDocument& d, const QList<ColorKey>& c) {
             for (int y = 0; y < d.height(); ++y)
                 for (int x = 0; x < d.width(); ++x)
                     d.updatePixel(x, y, c[3 + (x / 5 + y / 5) % 3], false);
             // Lines and a knot are drawn over filled cells. The grid must still read back as only
             // the cell symbols.
             for (int i = 0; i < 19; ++i)
                 d.backStitchesAdd({QPoint(2 * i + 1, 2 * i + 1), QPoint(2 * i + 3, 2 * i + 3), c[40], 0},
                                   false);
             d.backStitchesAdd({QPoint(1, 39), QPoint(39, 1), c[4], 0}, false);
             d.frenchKnotAdd({QPoint(11, 11), c[41], 0}, false);
         }},
        {"a design wider than three pages", 220, 30,
         [](PatternDocument& d, const QList<ColorKey>& c) {
             // Seven-column stripes of two colours across 220 columns, which spans several pages.
             for (int y = 0; y < d.height(); ++y)
                 for (int x = 0; x < d.width(); ++x)
                     d.updatePixel(x, y, c[(x / 7) % 2 == 0 ? 20 : 21], false);
         }},
    };
    for (const auto& c : cases) {
        newDesign(c.w, c.h, QStringLiteral("Quillmark Symbols"));
        c.paint(doc(), paletteColors());
        // Colour usage is recounted after painting, before layOut builds the key list.
        doc().CalcColorUsage();
        exportAndReadBack(QString::fromLatin1(c.name));
    }
}

TEST_F(PdfReadBackTest, EverySymbolOfEachShippedSetReadsBack)
{
    // Each colour gets one position of the set, up to 200 colours a design, so that every
    // symbol (the no-break space and the soft hyphen among them) is printed once.
    const TStitch& st = doc().stitch();
    ASSERT_FALSE(st.characters.isEmpty());
    for (const auto& [setName, info] : st.characters) {
        const int symbols = int(info.characters.size());
        // Each set is printed in chunks of at most 200 symbols. For example, 450 symbols give
        // chunks 0-199, 200-399 and 400-449.
        for (int first = 0; first < symbols; first += 200) {
            const int count = std::min(200, symbols - first);
            // Twenty cells a row, with rows rounded up; a chunk of 50 gives 3 rows.
            newDesign(20, (count + 19) / 20, setName);
            QList<ColorKey> colors = paletteColors();
            ASSERT_GE(colors.size(), count);
            int k = 0;
            // The first count palette colours, in iteration order, take consecutive positions of
            // the set starting at first.
            for (auto& [key, color] : doc().stitch().Colors) {
                if (k < count)
                    color.charID = first + k;
                ++k;
            }
            // Colour i goes to cell (i % 20, i / 20), so every assigned symbol is stitched once.
            for (int i = 0; i < count; ++i)
                doc().updatePixel(i % 20, i / 20, colors[i], false);
            doc().CalcColorUsage();
            exportAndReadBack(
                QStringLiteral("%1, symbols %2 to %3").arg(setName).arg(first).arg(first + count - 1));
        }
    }
}

TEST_F(PdfReadBackTest, ColoursSharingASymbolGetTwoCharacters)
{
    // Three colours are given position 0. The read-back must still find a distinct character for
    // each thread and no thread with two.
    newDesign(10, 4, QStringLiteral("Quillmark Symbols"));
    const QList<ColorKey> colors = paletteColors();
    // Three colours on one position, one of them the no-break space's.
    for (int i : {30, 31, 32})
        doc().stitch().Colors.find(colors[i])->charID = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y)
            doc().updatePixel(x, y, colors[30 + (x + y) % 3], false);
    doc().CalcColorUsage();
    exportAndReadBack(QStringLiteral("three colours on one symbol"));
}

} // namespace
