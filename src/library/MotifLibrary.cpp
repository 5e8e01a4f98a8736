/*
 * Reads, converts, saves and deletes motifs, which are native design files kept in a shipped and a
 * user library folder. readMotif turns a file's colour indices into thread pixels in three rasters
 * (cells, quarters, preview) and gathers the colours it meets. motifClipboard then maps those
 * rasters onto the open design's background and, when asked, onto its nearest colours. The adding
 * half builds a preview of a design area and saves it by putting the motif's title and description
 * into the design for the length of the write. Reading and deleting through DataFolders work on
 * the user's copy before a shipped one of the same name.
 */
#include "MotifLibrary.h"

#include "core/PatternDocument.h"
#include "core/QuillError.h"
#include "files/QvxFile.h"
#include "palettes/ColorMatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <algorithm>

namespace MotifLibrary {

bool isMotifFileName(const QString& name)
{
    // Case-sensitive, so ".QVX" is not accepted.
    return name.endsWith(QLatin1String(".qvx")) || name.endsWith(QLatin1String(".qvxp"));
}

QStringList listMotifs(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    // By name, as the folder listing of the system the library comes from returns them (this
    // system's listing has no order of its own).
    QStringList out;
    // Hidden and system files are listed too; QDir::Files leaves subfolders out.
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase))
        if (isMotifFileName(name))
            out << name;
    return out;
}

QStringList listMotifs(const DataFolders& folders)
{
    // A user file named like a shipped one is listed once, and the final case-insensitive sort
    // hides which folder each name came from.
    QStringList out = listMotifs(folders.shippedFolder(DataKind::Library));
    for (const QString& name : listMotifs(folders.userFolder(DataKind::Library)))
        if (!out.contains(name))
            out << name;
    std::sort(out.begin(), out.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QString motifPath(const QString& folder, const QString& fileName)
{
    // A folder that already ends in a separator gets no second one: "lib/" and "lib" both give
    // "lib/x.qvxp".
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

namespace {

// The thread pixel of a file colour index, when the index is in the colour list.
struct IndexColours
{
    // keys[i] holds the matchColor of file colour i, so a pixel's index looks its colour up
    // directly.
    explicit IndexColours(const TQVXFile& f)
    {
        keys.reserve(f.Colors.size());
        for (const TColorInfo& e : f.Colors)
            keys.append(e.matchColor);
    }
    // Negative indices, including -1 for an empty cell, and indices past the list are unknown.
    bool known(qint16 i) const { return i >= 0 && i < keys.size(); }
    QList<ColorKey> keys;
};

// The hash only answers membership; the list keeps the order in which keys are first met.
void noteColour(QList<ColorKey>& colours, QHash<ColorKey, bool>& seen, ColorKey k)
{
    if (!seen.contains(k)) {
        seen.insert(k, true);
        colours.append(k);
    }
}

} // namespace

TMotif readMotif(const QString& folder, const QString& fileName)
{
    TMotif m;
    m.fileName = fileName;
    m.path = motifPath(folder, fileName);
    TQVXFile f;
    ReadQVX(f, m.path);
    // The cell loop reads index y * w + x for every cell, so Pixels is expected to hold w x h
    // entries.
    const int w = int(f.width), h = int(f.height);
    m.width = w;
    m.height = h;
    m.paletteName = f.colorsname;
    // The title and description given when the motif was added are in the title block; the
    // head's fields are shown when a file has them.
    const QString description = f.commentLines.join(QLatin1Char('\n')).trimmed();
    // The name falls back from the title block's Title to the head's title to the file name; the
    // description from Description to the joined comment lines to the full path.
    m.name = !f.Title.isEmpty() ? f.Title : (!f.title.isEmpty() ? f.title : fileName);
    m.description = !f.Description.isEmpty()
        ? f.Description
        : (!description.isEmpty() ? description : QDir::toNativeSeparators(m.path));
    m.backGroundColor = keyToBackground(f.bg);

    const IndexColours colours(f);
    QHash<ColorKey, bool> seen;
    // The preview starts fully transparent so unpainted points stay clear, while both stitch
    // rasters start in the motif's background value, the value motifClipboard later replaces.
    m.preview = QImage(2 * w, 2 * h, QImage::Format_ARGB32);
    m.preview.fill(0);
    m.selectedbitmap = QImage(w, h, QImage::Format_ARGB32);
    m.selectedbitmap.fill(m.backGroundColor);
    m.selectedQBitmap = QImage(2 * w, 2 * h, QImage::Format_ARGB32);
    m.selectedQBitmap.fill(m.backGroundColor);
    // An index of -1 is painted in the opaque background colour in the preview only;
    // selectedbitmap keeps its background fill there.
    const TColor32 bgShown = keyToOpaquePixel(f.bg);
    for (int y = 0; y < h; ++y) {
        auto* cells = reinterpret_cast<TColor32*>(m.selectedbitmap.scanLine(y));
        auto* top = reinterpret_cast<TColor32*>(m.preview.scanLine(2 * y));
        auto* bottom = reinterpret_cast<TColor32*>(m.preview.scanLine(2 * y + 1));
        for (int x = 0; x < w; ++x) {
            // A known index fills the cell and a 2x2 preview block: cell (3,1) fills preview
            // pixels (6,2), (7,2), (6,3) and (7,3).
            const qint16 i = f.Pixels.at(qsizetype(y) * w + x);
            TColor32 shown = 0;
            if (i == -1) {
                shown = bgShown;
            } else if (colours.known(i)) {
                const ColorKey k = colours.keys.at(i);
                noteColour(m.colors, seen, k);
                shown = keyToOpaquePixel(k);
                cells[x] = keyToPixel(k);
            } else {
                // Skipping the preview write leaves that 2x2 block transparent and the cell at
                // background.
                continue; // an index outside the colour list paints nothing
            }
            top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = shown;
        }
    }
    // Quarters are read only when there are exactly 4 x w x h of them (a 2w x 2h grid); otherwise
    // the quarter raster stays all background.
    if (f.QuarterStitchesPixels.size() == qsizetype(4) * w * h) {
        for (int y = 0; y < 2 * h; ++y) {
            auto* quarters = reinterpret_cast<TColor32*>(m.selectedQBitmap.scanLine(y));
            // Quarter pixels overwrite the preview one for one after the cells, so a quarter shows
            // over its cell's colour.
            auto* shown = reinterpret_cast<TColor32*>(m.preview.scanLine(y));
            for (int x = 0; x < 2 * w; ++x) {
                const qint16 i = f.QuarterStitchesPixels.at(qsizetype(y) * 2 * w + x);
                // Unlike the cells, -1 gets no background here: it and any other unknown index
                // leave both rasters untouched.
                if (!colours.known(i))
                    continue;
                const ColorKey k = colours.keys.at(i);
                noteColour(m.colors, seen, k);
                quarters[x] = keyToPixel(k);
                shown[x] = keyToOpaquePixel(k);
            }
        }
    }
    m.selectedBackStitches = f.BackStitches;
    if (!f.BackStitches.isEmpty()) {
        // Back stitches are drawn last, above cells and quarters, with a width-0 pen and no
        // antialiasing, so each is one pixel wide on the preview.
        QPainter p(&m.preview);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const TBackStitch& b : f.BackStitches) {
            noteColour(m.colors, seen, b.Color);
            p.setPen(QPen(QColor::fromRgba(keyToOpaquePixel(b.Color)), 0));
            p.drawLine(b.FromPoint, b.ToPoint);
        }
    }
    return m;
}

bool needsConversion(const TMotif& motif, const TStitch& stitch)
{
    // A plain string comparison: names that differ only in case count as different palettes.
    return motif.paletteName != stitch.colorsname();
}

TClipboard motifClipboard(const TMotif& motif, const TStitch& stitch, bool convert)
{
    TClipboard clip;
    // A motif with no cells gives an empty clipboard rather than empty rasters.
    if (motif.width <= 0 || motif.height <= 0)
        return clip;
    // Each motif colour's match in the design's whole table, used or not.
    QHash<ColorKey, ColorKey> match;
    // One match per motif colour instead of one per pixel; motif.colors holds every key the
    // rasters and back stitches contain.
    if (convert)
        for (ColorKey k : motif.colors)
            match.insert(k, nearestColor(k, stitch.Colors));
    const TColor32 bg = stitch.BackGroundColor;
    auto mapRaster = [&](const QImage& source) {
        QImage out = source.copy();
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<TColor32*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                // The motif's background is replaced before any conversion, so it is never
                // colour-matched; a pixel missing from match keeps its own colour.
                if (row[x] == motif.backGroundColor)
                    row[x] = bg;
                else if (convert)
                    row[x] = keyToPixel(match.value(pixelToKey(row[x]), pixelToKey(row[x])));
            }
        }
        return out;
    };
    // The quarter raster goes through the same mapping, so its empty points also take the design's
    // background.
    clip.ClipCross = mapRaster(motif.selectedbitmap);
    clip.ClipQuarter = mapRaster(motif.selectedQBitmap);
    clip.background = bg;
    clip.ClipBackStitches = motif.selectedBackStitches;
    // The back stitches take the design's colours too: a stitch in a colour the design's
    // table does not hold would be merged without counts.
    if (convert)
        for (TBackStitch& b : clip.ClipBackStitches)
            b.Color = match.value(b.Color, b.Color);
    return clip;
}

// ---------------------------------------------------------------------------------------------

QRect addRectangle(const PatternDocument& doc, const QRect* selection)
{
    // normalized() makes a selection dragged up or to the left valid before clipping; a selection
    // wholly outside the design gives an empty rectangle.
    const QRect design(0, 0, doc.width(), doc.height());
    if (!selection)
        return design;
    return selection->normalized() & design;
}

QImage selectionPreview(const PatternDocument& doc, const QRect& rectangle)
{
    // Clipping again keeps every raster read inside the design's cell and quarter images.
    const QRect r = rectangle & QRect(0, 0, doc.width(), doc.height());
    const TStitch& st = doc.stitch();
    const TColor32 bg = st.BackGroundColor;
    // An empty rectangle gives a null image, which is returned unpainted.
    QImage out(qMax(0, 2 * r.width()), qMax(0, 2 * r.height()), QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    // The alpha byte is set to full so the background shows opaque in the preview.
    out.fill(bg | 0xFF000000u);
    for (int y = 0; y < r.height(); ++y) {
        const auto* cells = reinterpret_cast<const TColor32*>(doc.CrossCells.constScanLine(r.top() + y));
        auto* top = reinterpret_cast<TColor32*>(out.scanLine(2 * y));
        auto* bottom = reinterpret_cast<TColor32*>(out.scanLine(2 * y + 1));
        for (int x = 0; x < r.width(); ++x) {
            const TColor32 v = cells[r.left() + x];
            // Cells holding the background value keep the fill; others become an opaque 2x2 block,
            // as in readMotif's preview.
            if (v == bg)
                continue;
            const TColor32 shown = keyToOpaquePixel(pixelToKey(v));
            top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = shown;
        }
    }
    for (int y = 0; y < 2 * r.height(); ++y) {
        const auto* quarters = reinterpret_cast<const TColor32*>(
            doc.QuarterCells.constScanLine(2 * r.top() + y));
        auto* row = reinterpret_cast<TColor32*>(out.scanLine(y));
        for (int x = 0; x < 2 * r.width(); ++x) {
            // The quarter image is twice the cell size, so the area's quarters start at column 2 x
            // left and row 2 x top.
            const TColor32 v = quarters[2 * r.left() + x];
            if (v != bg)
                row[x] = keyToOpaquePixel(pixelToKey(v));
        }
    }
    // The grid spans the area's points including its far edges: for r at (1,1) of size 2x2 it runs
    // from (2,2) to (6,6).
    const QRect grid(QPoint(2 * r.left(), 2 * r.top()), QPoint(2 * r.right() + 2, 2 * r.bottom() + 2));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint origin(2 * r.left(), 2 * r.top());
    for (const TBackStitch& b : doc.DesignBackStitches) {
        // A back stitch with either end outside the area is skipped, not clipped.
        if (!grid.contains(b.FromPoint) || !grid.contains(b.ToPoint))
            continue;
        p.setPen(QPen(QColor::fromRgba(keyToOpaquePixel(b.Color)), 0));
        // Shifting by origin puts the area's top-left point at (0,0) of the preview.
        p.drawLine(b.FromPoint - origin, b.ToPoint - origin);
    }
    return out;
}

QString fileNamePart(const QString& field)
{
    // Both separators count: "a\b/c" gives "c". With neither, lastIndexOf gives -1 and mid(0)
    // returns the whole field.
    const qsizetype slash = qMax(field.lastIndexOf(QLatin1Char('/')), field.lastIndexOf(QLatin1Char('\\')));
    return field.mid(slash + 1);
}

bool fileNameAllowed(const QString& field)
{
    const QString name = fileNamePart(field);
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (QStringLiteral("\"*/:<>?\\|").contains(c))
            return false;
    return true;
}

QString motifFileName(const QString& field)
{
    const QString name = fileNamePart(field);
    // "roses" becomes "roses.qvxp", and "roses.qvx" becomes "roses.qvx.qvxp".
    return name.endsWith(QLatin1String(".qvxp")) ? name : name + QStringLiteral(".qvxp");
}

QString saveMotif(PatternDocument& doc, const QString& folder, const QString& field, const QRect& rectangle,
                  const QString& title, const QStringList& description)
{
    if (!fileNameAllowed(field))
        throw QuillError(QStringLiteral("The file name %1 cannot be used."), {fileNamePart(field)});
    if (folder.isEmpty())
        throw QuillError(QStringLiteral("No library folder is set in the options."));
    // mkpath also makes missing parent folders.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        throw QuillError(QStringLiteral("The library folder %1 could not be created."),
                         {QDir::toNativeSeparators(folder)});
    const QString path = motifPath(folder, motifFileName(field));
    TStitch& st = doc.stitch();
    // The motif's title and description go in through the design's own fields; those are put back
    // whether SaveQVX succeeds or throws, and the exception is then rethrown.
    const QString keptTitle = st.Title;
    const QStringList keptComment = st.comment;
    st.Title = title;
    st.comment = description;
    try {
        SaveQVX(doc, path, rectangle);
    } catch (...) {
        st.Title = keptTitle;
        st.comment = keptComment;
        throw;
    }
    st.Title = keptTitle;
    st.comment = keptComment;
    return path;
}

TMotif readMotif(const DataFolders& folders, const QString& fileName)
{
    // The motif is read from the folder of the path readPath returns.
    const QString path = folders.readPath(DataKind::Library, fileName);
    if (path.isEmpty())
        return readMotif(folders.userFolder(DataKind::Library), fileName); // the reader names it
    return readMotif(QFileInfo(path).path(), fileName);
}

void deleteMotif(const DataFolders& folders, const QString& fileName)
{
    // A name is refused only when it is in the shipped folder and not in the user's; a user file
    // that shadows a shipped one is deleted.
    if (!folders.isUserFile(DataKind::Library, fileName)
        && folders.isShippedFile(DataKind::Library, fileName))
        throw QuillError(QStringLiteral("The motif %1 comes with the program and cannot be deleted."),
                         {fileName});
    deleteMotif(folders.userFolder(DataKind::Library), fileName);
}

void deleteMotif(const QString& folder, const QString& fileName)
{
    const QString path = motifPath(folder, fileName);
    QFile file(path);
    // remove() also fails when the file is missing, and QFile's error text is passed on for
    // translation.
    if (!file.remove())
        throw QuillError(QStringLiteral("The motif %1 could not be deleted: %2"),
                         {QDir::toNativeSeparators(path), QuillError::translatable(file.errorString())});
}

} // namespace MotifLibrary
