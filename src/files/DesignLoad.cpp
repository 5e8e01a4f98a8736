/*
 * Turns a file object that has already been read into the open design of a PatternDocument. Each
 * apply function first does everything that can fail: it allocates and paints the rasters, builds
 * the colour table, and picks the character set and symbol font. Only then does it call
 * replaceDesign and install the new parts, so an error leaves the old design untouched. Afterwards
 * it recounts colour usage, which can change the draw colour. It then marks the document opened,
 * through finishOpening or, for OXS, through its own steps. LoadQVX and ReadSTV pair each reader
 * with its apply function.
 */
#include "DesignLoad.h"

#include "DesignFile.h"
#include "core/LargeMemory.h"
#include "core/PatternDocument.h"
#include "core/QuillError.h"
#include "core/SymbolFont.h"
#include "core/TextCodec.h"

#include <QDir>

namespace {

// Any name accepted by isLegacySymbolFontName is replaced with this family before the font's
// availability is checked.
const QString kSymbolFont = QStringLiteral("KorvaldArtSymbols110");

// Both rasters of a w x h design, cleared to the background; allocated before anything of the
// open design changes, so that a design too large for memory leaves it as it was.
struct Rasters
{
    QImage cross;
    QImage quarters;
};

Rasters newRasters(int width, int height, TColor32 background, const QString& filename)
{
    // The quarter raster has two pixels per cell each way, so a 100 x 50 design gets a 100 x 50
    // cross raster and a 200 x 100 quarter raster.
    Rasters r{newLargeImage(width, height, QImage::Format_ARGB32),
              newLargeImage(2 * width, 2 * height, QImage::Format_ARGB32)};
    if (r.cross.isNull() || r.quarters.isNull())
        throw QuillError(
            QStringLiteral("Cannot open the design file \"%1\": not enough memory for "
                           "a design of %2 x %3 cells."),
            {QDir::toNativeSeparators(filename), QString::number(width), QString::number(height)});
    // The rasters are filled only after both allocations succeeded.
    r.cross.fill(background);
    r.quarters.fill(background);
    return r;
}

// Writes the thread pixel of every index that names a colour of `keys`; -1 and unknown
// indexes leave the (background) cell as it is.
void paintIndexes(QImage& raster, const QList<qint16>& indexes, const QList<TColor32>& pixels)
{
    const int w = raster.width();
    for (int y = 0; y < raster.height(); ++y) {
        TColor32* row = reinterpret_cast<TColor32*>(raster.scanLine(y));
        // The indexes must hold at least width x height entries in row order, where entry y * w +
        // x belongs to pixel (x, y).
        const qint16* idx = indexes.constData() + qsizetype(y) * w;
        for (int x = 0; x < w; ++x) {
            const int i = idx[x];
            // For example, with three pixels the indexes 3 and -1 both leave the cell unchanged.
            if (i >= 0 && i < pixels.size())
                row[x] = pixels[i];
        }
    }
}

// The character set a design gets when the one it names is not in the catalogue: the default
// set, or the set with the smallest name when even that is missing.
TCharacterInfo availableSet(const TStitch& st, const QString& name)
{
    // For example, a missing "Foo" with the default set present returns the default set, so a
    // design always gets a set even if the file names one not installed.
    if (const TCharacterInfo* set = st.characters.find(name))
        return *set;
    if (const TCharacterInfo* set = st.characters.find(st.defaultCharacters))
        return *set;
    // This is the last resort when neither the named set nor the default set is found.
    return st.characters.value(smallestName(st.characters));
}

// Drops the old design's table, glyphs, lists, title and comment and installs the new rasters.
void replaceDesign(PatternDocument& doc, Rasters&& rasters)
{
    TStitch& st = doc.stitch();
    // The glyph cache and colour table are emptied here; the apply functions then rebuild them
    // with chars.Create and by assigning Colors.
    st.chars.Destroy();
    st.Colors.clear();
    doc.ColorSymbolsList.clear();
    doc.DesignBackStitches.clear();
    doc.DesignFrenchKnots.clear();
    doc.DesignRhodes.clear();
    // The title falls back to DefaultTitle, so a file without a title does not keep the previous
    // design's title.
    st.Title = st.DefaultTitle;
    st.comment.clear();
    doc.CrossCells = std::move(rasters.cross);
    doc.QuarterCells = std::move(rasters.quarters);
}

void finishOpening(PatternDocument& doc, const QString& filename)
{
    TStitch& st = doc.stitch();
    st.fileMode = fmOpen;
    // The opened name carries the native extension rather than the extension of the file read.
    st.OpenFile(nativeDesignFileName(filename));
    emit doc.designReset(); // covers the stitch lists too
}

} // namespace

bool isLegacySymbolFontName(const QString& fontName)
{
    // The match ignores case, so "korvaldartsymbols" is a legacy name too.
    for (const char* name : {"KorvaldStitchSymbols", "KorvaldArtSymbols110", "KorvaldArtSymbols"}) {
        if (fontName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool symbolFontAvailable(const QString& fontName)
{
    if (fontName.isEmpty())
        return false;
    const QRawFont font = symbolRawFont(fontName, 12);
    // A raw font whose family differs from the requested name, such as a substitute, counts as
    // unavailable.
    return font.isValid() && font.familyName().compare(fontName, Qt::CaseInsensitive) == 0;
}

void applyQVX(PatternDocument& doc, const TQVXFile& f, const QString& filename)
{
    TStitch& st = doc.stitch();
    const TColor32 background = keyToBackground(f.bg);
    // The rasters are allocated before any document state is touched; a design too large for
    // memory throws here.
    Rasters rasters = newRasters(int(f.width), int(f.height), background, filename);

    QList<TColor32> pixels;
    // The pixels follow the order of f.Colors, so a cell index i paints the matchColor of
    // f.Colors[i].
    pixels.reserve(f.Colors.size());
    for (const TColorInfo& e : f.Colors)
        pixels.append(keyToPixel(e.matchColor));
    paintIndexes(rasters.cross, f.Pixels, pixels);
    // Quarter indexes are painted only when there is exactly one per quarter pixel, 400 for a 10 x
    // 10 design; otherwise the quarter raster stays background.
    if (f.QuarterStitchesPixels.size() == qsizetype(rasters.quarters.width()) * rasters.quarters.height())
        paintIndexes(rasters.quarters, f.QuarterStitchesPixels, pixels);

    // The colour table: the first entry of a colour wins, unless it has no symbol and a later
    // one has.
    ColorTable table;
    // This value stays the draw colour only when f.Colors is empty; otherwise the first listed
    // colour is used.
    ColorKey draw = 0x00FFFFFFu;
    bool drawSet = false;
    for (const TColorInfo& e : f.Colors) {
        const ColorKey c = e.matchColor;
        // For example, entries A with charID -1 and then A with charID 5 keep the second; A with 5
        // and then A with -1 keep the first.
        if (TColorInfo* old = table.find(c)) {
            if (e.charID != -1 && old->charID == -1)
                *old = e;
            continue;
        }
        table.insert(c, e);
        if (!drawSet) {
            draw = c;
            drawSet = true;
        }
    }
    // The palette's other colours join the table; a palette that is not installed is made
    // from the design's colours for the rest of the run.
    const ColorTable* palette = st.ColorPalettes.find(f.colorsname);
    const bool newPalette = palette == nullptr;
    // The copy is taken before the palette's colours are merged, so a newly installed palette
    // holds only the design's own colours.
    const ColorTable paletteCopy = table;
    if (palette) {
        for (const auto& [key, info] : *palette) {
            if (!table.contains(key))
                table.insert(key, info);
        }
    }

    QString setName = f.CharsName;
    // Both generic set names mean the default set.
    if (setName.compare(QLatin1String("Standard Art Symbole"), Qt::CaseInsensitive) == 0
        || setName.compare(QLatin1String("Standard Symbole"), Qt::CaseInsensitive) == 0)
        setName = st.defaultCharacters;
    const TCharacterInfo set = availableSet(st, setName);

    QString font = isLegacySymbolFontName(f.fontname) ? kSymbolFont : f.fontname;
    // Font choice order: a legacy name becomes kSymbolFont, and if that font is unavailable the
    // set's own font is used.
    if (!symbolFontAvailable(font))
        font = set.fontName;

    // From here on nothing can fail: the old design is replaced.
    replaceDesign(doc, std::move(rasters));
    doc.DesignBackStitches = f.BackStitches;
    doc.DesignFrenchKnots = f.frenchKnots;
    for (const TRhode& r : f.Rhodes)
        doc.DesignRhodes.push_back(r.Clone());
    st.BackGroundColor = background;
    st.Colors = table;
    st.setDrawcolor(draw);
    if (newPalette)
        st.ColorPalettes.insert(f.colorsname, paletteCopy);
    st.chars.Create(set.characters);
    st.setColorsname(f.colorsname);
    doc.setSymbolFont(font);
    // These lengths are reset for every QVX design, whatever the previous design had.
    st.len = 0.01;
    st.backlen = 0.01;
    st.baseLen = 0;
    // CharsName keeps the name the file gives even when another set's characters were loaded;
    // applySTV stores set.Name instead.
    st.chars.CharsName = f.CharsName;
    st.chars.ffontcharset = quint8(f.fontCharset);
    // Without a title, Title stays DefaultTitle and comment stays empty from replaceDesign.
    if (f.hasTitle) {
        st.Title = f.title;
        st.comment = f.commentLines;
    }
    // CalcColorUsage fills ColorSymbolsList, and its first entry then replaces the draw colour
    // chosen above.
    doc.CalcColorUsage();
    if (!doc.ColorSymbolsList.isEmpty())
        st.setDrawcolor(doc.ColorSymbolsList.first().Color);
    finishOpening(doc, filename);
}

void applySTV(PatternDocument& doc, const TSTVFile& f, const QString& filename)
{
    TStitch& st = doc.stitch();
    const TColor32 background = keyToBackground(f.backcolor);
    Rasters rasters = newRasters(f.imagewidth, f.imageheight, background, filename);
    if (!f.Pixels.isEmpty()) {
        // This is a 256-entry lookup by cell byte; colour keys of 256 or more are ignored, and
        // bytes without a colour leave the background.
        QList<TColor32> pixels(256, background);
        QList<bool> known(256, false);
        for (auto it = f.Colors.cbegin(); it != f.Colors.cend(); ++it) {
            if (it.key() < 256) {
                pixels[it.key()] = keyToPixel(it->aRgbColor);
                known[it.key()] = true;
            }
        }
        // Pixels supply one byte per cell, row by row, for imagewidth x imageheight cells.
        const uchar* idx = reinterpret_cast<const uchar*>(f.Pixels.constData());
        for (int y = 0; y < f.imageheight; ++y) {
            TColor32* row = reinterpret_cast<TColor32*>(rasters.cross.scanLine(y));
            for (int x = 0; x < f.imagewidth; ++x, ++idx) {
                if (known[*idx])
                    row[x] = pixels[*idx];
            }
        }
    }

    ColorTable table;
    // The draw colour is 0 when the file lists no colours.
    ColorKey draw = 0;
    bool first = true;
    for (const TPixelInfo& p : f.Colors) {
        if (first) {
            draw = p.aRgbColor;
            first = false;
        }
        if (table.contains(p.aRgbColor))
            continue;
        TColorInfo e;
        e.matchColor = p.aRgbColor;
        // charID is the 1-based position of the colour's character in f.characters, so with "ABC",
        // 'B' gives 2 and a character not found gives 0.
        e.charID = qint32(f.characters.indexOf(cp1252Char(p.aChar)) + 1);
        // orderID counts only distinct colours, since skipped duplicates do not grow the table: 0,
        // 1, 2 and so on.
        e.orderID = qint32(table.size());
        table.insert(p.aRgbColor, e);
    }
    // STV designs always use the default set, or a fallback when it is missing.
    const TCharacterInfo set = availableSet(st, st.defaultCharacters);
    QString font = isLegacySymbolFontName(f.fontname) ? kSymbolFont : f.fontname;
    if (!symbolFontAvailable(font))
        font = set.fontName;

    replaceDesign(doc, std::move(rasters));
    st.BackGroundColor = background;
    st.setColorsname(f.colortablename);
    st.Colors = table;
    st.setDrawcolor(draw);
    // An installed palette of that name is kept as it is and is not overwritten.
    if (!st.ColorPalettes.contains(f.colortablename))
        st.ColorPalettes.insert(f.colortablename, table);
    st.chars.Create(set.characters);
    st.chars.CharsName = set.Name;
    st.chars.ffontcharset = quint8(set.fontCharset);
    doc.setSymbolFont(font);
    doc.CalcColorUsage();
    finishOpening(doc, filename);
}

OxsReport applyOXS(PatternDocument& doc, const TOXSFile& file, const QString& filename)
{
    TStitch& st = doc.stitch();
    // buildOxsDesign does all the work that can fail, including the rasters, before replaceDesign
    // runs.
    OxsDesign d = buildOxsDesign(file, st, filename);
    const TCharacterInfo set = availableSet(st, st.defaultCharacters);

    replaceDesign(doc, Rasters{std::move(d.cross), std::move(d.quarters)});
    doc.DesignBackStitches = d.backStitches;
    doc.DesignFrenchKnots = d.knots;
    st.BackGroundColor = d.background;
    st.setColorsname(d.palette);
    st.Colors = d.colors;
    // This is the key of the first colour, or 0 when there is none; it is replaced at 274 once
    // usage is counted.
    st.setDrawcolor(d.colors.isEmpty() ? 0 : d.colors.at(0).first);
    st.chars.Create(set.characters);
    st.chars.CharsName = set.Name;
    st.chars.ffontcharset = quint8(set.fontCharset);
    // Unlike QVX and STV, the file's font is not consulted; the set's font is always used.
    doc.setSymbolFont(set.fontName);
    if (!d.title.isEmpty())
        st.Title = d.title;
    st.comment = d.comment;
    doc.CalcColorUsage();
    if (!doc.ColorSymbolsList.isEmpty())
        st.setDrawcolor(doc.ColorSymbolsList.first().Color);
    st.fileMode = fmOpen;
    // setFilename is used instead of OpenFile, and the document is marked saved.
    st.setFilename(nativeDesignFileName(filename));
    st.FileNameAssigned = false;
    st.setFileSaved(true);
    emit doc.designReset();
    return d.report;
}

void LoadQVX(PatternDocument& doc, const QString& filename)
{
    TQVXFile file;
    ReadQVX(file, filename);
    applyQVX(doc, file, filename);
}

void ReadSTV(PatternDocument& doc, const QString& filename)
{
    TSTVFile file;
    readSTVFile(file, filename);
    applySTV(doc, file, filename);
}
