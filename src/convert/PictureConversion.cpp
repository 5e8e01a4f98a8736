/*
 * Turns a picture into a cross-stitch design: load, crop, brightness and contrast, resize, then
 * match to a palette with dithering, merging and cleanup, and finally rebuild the PatternDocument.
 * convertPicture works on an image already in memory. convertPictureFile streams rows through
 * CropFeeder into two StreamResamplers, one for the design and one for the ghost, and reloads the
 * picture whole if the band decoder fails. Both paths check the palette and character set before
 * any pixel work and share finishConversion. The document is only rebuilt once mapping has
 * finished without being cancelled.
 */
#include "PictureConversion.h"

#include "PictureRows.h"
#include "StitchCleanup.h"
#include "core/PatternDocument.h"
#include "imaging/Resampler.h"

#include "core/QuillError.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// ---------------------------------------------------------------------------------------------
// Loading

QImage loadPicture(const QString& path)
{
    // A JPEG straight into 32-bit pixels, with no 24-bit copy converted afterwards.
    QImage decoded = PictureRows::decodeWhole(path);
    // A null result from the band decoder sends the path to the Qt reader, which reports any
    // failure by throwing.
    if (!decoded.isNull())
        return decoded;
    return readPictureWithQt(path);
}

QImage readPictureWithQt(const QString& path)
{
    const QString shown = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // WMF and EMF are refused by suffix alone, before a reader is opened.
    if (suffix == QLatin1String("wmf") || suffix == QLatin1String("emf"))
        throw QuillError(QStringLiteral("The picture \"%1\" cannot be read: the format %2 is not supported."),
                         {shown, suffix.toUpper()});
    QImageReader reader(path);
    const QSize size = reader.size();
    // The header size is checked before decoding so an oversized picture fails early; the product
    // is taken in 64 bits so a size such as 60000 x 60000 cannot overflow int.
    if (size.isValid() && qint64(size.width()) * qint64(size.height()) > kMaxPicturePixels)
        throw QuillError(QStringLiteral("Out of Memory. Picture is very big!\n\"%1\" has %2 x %3 pixels; at "
                                        "most 50,000,000 pixels can be converted."),
                         {shown, QString::number(size.width()), QString::number(size.height())});
    // The size is checked above; a picture within it may need more than Qt's default limit
    // when it decodes to 64-bit pixels.
    if (size.isValid())
        reader.setAllocationLimit(1024);
    QImage image = reader.read();
    if (image.isNull())
        throw QuillError(QStringLiteral("The picture \"%1\" cannot be read: %2"),
                         {shown, QuillError::translatable(reader.errorString())});
    // Checked again on the decoded image, for readers whose header gave no valid size.
    if (qint64(image.width()) * qint64(image.height()) > kMaxPicturePixels)
        throw QuillError(QStringLiteral("Out of Memory. Picture is very big!\n\"%1\" has %2 x %3 pixels; at "
                                        "most 50,000,000 pixels can be converted."),
                         {shown, QString::number(image.width()), QString::number(image.height())});
    // Opaque 32-bit pixels already are ARGB32 pixels with alpha 255: no copy needed.
    if (image.format() == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_ARGB32);
    else if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // A null image after the format change is reported as the picture not fitting in memory.
    if (image.isNull())
        throw QuillError(
            QStringLiteral("Out of Memory. Picture is very big!\n\"%1\" could not be held in memory."),
            {shown});
    return image;
}

// ---------------------------------------------------------------------------------------------
// Crop, adjustment and size

QRect roundedSelection(const QRectF& s)
{
    // Each edge is rounded on its own, so the width is the difference of rounded edges. For
    // example, left 0.4 and right 10.6 give 0 and 11, a width of 11.
    const int left = Rnd(s.left()), top = Rnd(s.top());
    const int right = Rnd(s.right()), bottom = Rnd(s.bottom());
    return QRect(left, top, right - left, bottom - top);
}

QImage cropPicture(const QImage& source, const QRectF& selection)
{
    const QRect r = roundedSelection(selection).intersected(source.rect());
    // A selection covering the whole picture returns the source itself without a copy.
    if (r == source.rect())
        return source;
    return source.copy(r);
}

std::array<std::uint8_t, 256> brightnessContrastTable(int brightness, int contrast)
{
    std::array<std::uint8_t, 256> t{};
    for (int x = 0; x < 256; ++x) {
        // With contrast 100 and brightness 0 each value maps to itself. With contrast 50, 200
        // becomes 100 + 50 = 150 and 0 becomes 50, so lower contrast squeezes values toward the
        // middle. The sum is clamped to 0..255.
        const int v = Rnd(x * double(contrast) / 100.0) + (100 - contrast) + brightness;
        t[size_t(x)] = std::uint8_t(std::clamp(v, 0, 255));
    }
    return t;
}

QImage adjustBrightnessContrast(const QImage& picture, int brightness, int contrast)
{
    // Working in ARGB32 lets each row be read as 32-bit words.
    QImage out = picture.format() == QImage::Format_ARGB32 ? picture
                                                           : picture.convertToFormat(QImage::Format_ARGB32);
    if (brightness == 0 && contrast == 100)
        return out; // the table is the identity
    const auto t = brightnessContrastTable(brightness, contrast);
    for (int y = 0; y < out.height(); ++y) {
        quint32* row = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const quint32 p = row[x];
            // The three colour bytes go through the table; the alpha byte is kept as it is.
            row[x] = (p & 0xFF000000u) | (quint32(t[(p >> 16) & 0xFF]) << 16)
                | (quint32(t[(p >> 8) & 0xFF]) << 8) | quint32(t[p & 0xFF]);
        }
    }
    return out;
}

QRect FitSize(const QRect& source, const QRect& box)
{
    const double w = source.width(), h = source.height();
    const double bw = box.width(), bh = box.height();
    // A box relatively wider than the source limits the height, otherwise the width does. For
    // example, source 400x200 in box 100x100: 1 > 2 is false, so the result is 100 x
    // Rnd(100*200/400) = 100x50.
    if (bw / bh > w / h)
        return QRect(0, 0, Rnd(bh * w / h), box.height());
    return QRect(0, 0, box.width(), Rnd(bw * h / w));
}

QSize fitSize(const QSize& picture, int maxSide)
{
    // A square box of maxSide makes the larger side of the picture maxSide.
    return FitSize(QRect(QPoint(0, 0), picture), QRect(0, 0, maxSide, maxSide)).size();
}

// ---------------------------------------------------------------------------------------------
// Colour work and the design

bool mapPictureColors(const KeyRaster& resized, const ColorTable& palette, int symbolCount,
                      const ConversionSettings& settings, int maxColors, QList<double>& deltas,
                      PictureColorMapper& mapper, KeyRaster& final, const DitherProgress& progress)
{
    clearUpperVectorState();
    // The mapper is filled step by step on the same object: used and palette colours, the level,
    // matching of used colours (which fills deltas), then the colour counts the dithering reduces
    // to.
    mapper.metric = settings.match;
    mapper.loadUsedColors(resized);
    mapper.loadPaletteColors(palette);
    mapper.setLevelPosition(settings.level);
    mapper.matchUsedColors(deltas);
    mapper.computeMaxAvailableColors(symbolCount);
    // A colours setting of 0 or less is requested as 1.
    const int n = mapper.computeColorsCount(std::max(settings.colors, 1), maxColors);
    // On cancel the refinement is skipped and final stays as the dithering left it.
    if (!mapper.Dithering(n, settings.dither, resized, final, progress))
        return false;
    refineConvertedCells(resized, settings, final, mapper.ReducedColors, &mapper.MergedColors,
                         &mapper.CleanedCells);
    return true;
}

void refineConvertedCells(const KeyRaster& resized, const ConversionSettings& settings, KeyRaster& final,
                          ColorTable& reduced, int* mergedColors, int* cleanedCells)
{
    int merged = 0, cleaned = 0;
    // With level 0 and minStitches at most 1 nothing is refined, reduced is left as it is and both
    // counters report 0.
    const int level = std::clamp(settings.cleanup, 0, 4);
    if (level > 0 || settings.minStitches > 1) {
        merged += mergeRareColors(final, settings.minStitches, settings.match, &resized).merged;
        if (level > 0) {
            CleanupOptions options;
            options.level = level;
            options.maxPasses = kConversionCleanupPasses;
            // Which neighbour colour stays closest to the picture is a question of how the
            // colours look: it is judged in OKLab whatever space the colours were matched in.
            options.metric = ColorMetric::OkLab;
            options.target = &resized;
            // The copy lets the changed cells be counted one by one after the cleanup.
            const KeyRaster before = final;
            cleanUpIsolatedCells(final, options);
            for (size_t i = 0; i < final.pixels.size(); ++i)
                cleaned += final.pixels[i] != before.pixels[i];
            // The cleanup may have left a colour under the minimum again.
            merged += mergeRareColors(final, settings.minStitches, settings.match, &resized).merged;
        }
        // Keep only the colours the cells still use, in their order.
        QSet<ColorKey> used(final.pixels.begin(), final.pixels.end());
        ColorTable kept;
        for (const auto& [key, info] : reduced) {
            if (used.contains(key))
                kept.insert(key, info);
        }
        reduced = kept;
    }
    if (mergedColors)
        *mergedColors = merged;
    if (cleanedCells)
        *cleanedCells = cleaned;
}

void buildConvertedDesign(PatternDocument& doc, const QString& paletteName, const ColorTable& palette,
                          const QString& charactersName, const ColorTable& reduced, const KeyRaster& final,
                          bool empty, const QString& sourcePath)
{
    clearUpperVectorState();
    TStitch& st = doc.stitch();
    // A new empty design: stitches, title, comment, background and glyph cache start afresh.
    doc.CreateNewTemplate(final.width, final.height, charactersName, paletteName);

    ColorTable colors;
    // Each colour copied into the design starts with zeroed usage counts and matches itself.
    auto fresh = [](ColorKey key, TColorInfo info) {
        info.colorCount = 0;
        info.quarterStitchesCount = 0;
        info.backStitchesCount = 0;
        info.matchColor = key;
        return info;
    };
    // An empty design takes no reduced colours, only the palette.
    if (!empty) {
        for (const auto& [key, info] : reduced)
            colors.insert(key, fresh(key, info));
    }
    // Palette colours come after the reduced ones. A colour already present only takes the
    // palette's name and ID, so the table opens with the colours the cells use.
    for (const auto& [key, info] : palette) {
        if (TColorInfo* e = colors.find(key)) {
            e->colorName = info.colorName;
            e->colorID = info.colorID;
        } else {
            colors.insert(key, fresh(key, info));
        }
    }
    st.Colors = colors;
    // The drawing colour becomes the first entry, the first reduced colour unless the design is
    // empty.
    if (!st.Colors.isEmpty())
        st.setDrawcolor(st.Colors.at(0).first);

    const TColor32 bg = st.BackGroundColor;
    for (int y = 0; y < final.height; ++y) {
        TColor32* row = reinterpret_cast<TColor32*>(doc.CrossCells.scanLine(y));
        const ColorKey* in = final.row(y);
        for (int x = 0; x < final.width; ++x)
            row[x] = empty ? bg : keyToPixel(in[x]);
    }
    doc.QuarterCells.fill(bg);

    // Symbols are rebuilt for the new colour table before usage is counted from the cells.
    st.chars.Rebuild(st.Colors);
    doc.rebuildColorSymbols();
    doc.CalcColorUsage();

    if (!sourcePath.isEmpty()) {
        const QFileInfo fi(sourcePath);
        // The design file name keeps the folder and complete base name of the picture, so
        // /pics/rose.v2.jpg becomes /pics/rose.v2.qvxp.
        st.setFilename(fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".qvxp"));
    }
    st.fileMode = fmConvert;
    st.setFileSaved(false);
    st.setColorsname(paletteName);
    doc.refreshAll();
}

namespace {

// The palette and character set a conversion uses, checked before anything is computed.
struct ConversionCatalogue
{
    QString paletteName;
    const ColorTable* palette = nullptr;
    QString setName;
    const TCharacterInfo* set = nullptr;
};

ConversionCatalogue conversionCatalogue(const TStitch& st, const ConversionSettings& settings)
{
    ConversionCatalogue c;
    // Empty palette or character-set settings fall back to the document's defaults; a missing or
    // empty entry throws before any picture work.
    c.paletteName = settings.palette.isEmpty() ? st.defaultPalette : settings.palette;
    c.palette = st.ColorPalettes.find(c.paletteName);
    if (!c.palette)
        throw QuillError(QStringLiteral("The palette \"%1\" is not in the catalogue."), {c.paletteName});
    if (c.palette->isEmpty())
        throw QuillError(QStringLiteral("The palette \"%1\" has no colours."), {c.paletteName});
    c.setName = settings.characters.isEmpty() ? st.defaultCharacters : settings.characters;
    c.set = st.characters.find(c.setName);
    if (!c.set)
        throw QuillError(QStringLiteral("The character set \"%1\" is not in the catalogue."), {c.setName});
    if (c.set->characters.isEmpty())
        throw QuillError(QStringLiteral("The character set \"%1\" has no symbols."), {c.setName});
    return c;
}

[[noreturn]] void throwEmptySelection()
{
    throw QuillError(QStringLiteral("The selected part of the picture is empty."));
}

// Step 3: the size field runs from 2 to the larger side of the crop (at most 32767).
QSize conversionDesignSize(QSize adjusted, int size)
{
    const int larger = std::min(std::max(adjusted.width(), adjusted.height()), 32767);
    // The requested size is clamped to [min(2, larger), larger]. For example, a 600x400 crop with
    // size 1000 gives 600, and a 1x1 crop can only give 1.
    const int n = std::clamp(size, std::min(2, larger), larger);
    return fitSize(adjusted, n).expandedTo(QSize(1, 1)); // a very thin crop keeps one cell across
}

// Step 4 on the resized picture and the design built from it.
bool finishConversion(const ConversionCatalogue& c, const ConversionSettings& settings, PatternDocument& doc,
                      ConversionResult& r, const DitherProgress& progress)
{
    // The resized picture becomes keys once here; r.final is written by the mapping even when it
    // is then cancelled.
    const KeyRaster resized = KeyRaster::fromImage(r.resized);
    PictureColorMapper mapper;
    QList<double> deltas;
    if (!mapPictureColors(resized, *c.palette, int(c.set->characters.size()), settings,
                          doc.stitch().maxColors, deltas, mapper, r.final, progress))
        return false;
    // The mapper's results are copied into the result before the document is rebuilt from them.
    r.reduced = mapper.ReducedColors;
    r.maxAvailableColors = mapper.MaxAvailableColors;
    r.colorsCount = mapper.ColorsCount;
    r.mergedColors = mapper.MergedColors;
    r.cleanedCells = mapper.CleanedCells;

    buildConvertedDesign(doc, c.paletteName, *c.palette, c.setName, r.reduced, r.final, settings.emptyDesign,
                         settings.sourcePath);
    return true;
}

} // namespace

bool convertPicture(const QImage& source, const ConversionSettings& settings, PatternDocument& doc,
                    ConversionResult* result, const DitherProgress& progress)
{
    // The catalogue is checked first, so a missing palette throws before the picture is cropped.
    const ConversionCatalogue c = conversionCatalogue(doc.stitch(), settings);

    // Steps 1 and 2: crop, brightness and contrast.
    const QRectF selection = settings.crop.isNull() ? QRectF(source.rect()) : settings.crop;
    const QImage crop = cropPicture(source, selection);
    if (crop.isNull() || crop.width() < 1 || crop.height() < 1)
        throwEmptySelection();
    ConversionResult r;
    // Brightness is clamped to -255..255 and contrast to 0..255, the same ranges CropFeeder uses.
    r.adjusted = adjustBrightnessContrast(crop, std::clamp(settings.brightness, -255, 255),
                                          std::clamp(settings.contrast, 0, 255));

    // Step 3.
    r.resized = resampled(r.adjusted, conversionDesignSize(r.adjusted.size(), settings.size));

    // Step 4.
    if (!finishConversion(c, settings, doc, r, progress))
        return false;
    // The result is only written on success; a cancelled run leaves *result and the document as
    // they were.
    if (result)
        *result = std::move(r);
    return true;
}

namespace {

// Rows of the crop, adjusted, handed to the resamplers of the design and of the ghost.
class CropFeeder
{
public:
    CropFeeder(const QRect& crop, const ConversionSettings& settings, StreamResampler& design,
               StreamResampler& ghost)
        : m_crop(crop), m_design(design), m_ghost(ghost)
    {
        // The clamping matches convertPicture; the identity case later skips the table lookup.
        const int b = std::clamp(settings.brightness, -255, 255);
        const int c = std::clamp(settings.contrast, 0, 255);
        m_identity = b == 0 && c == 100;
        m_table = brightnessContrastTable(b, c);
    }
    const QRect& crop() const { return m_crop; }

    // Source row y (the whole width of the picture); rows outside the crop are passed over.
    // `scratch` holds crop().width() pixels for the adjusted row.
    void feed(int y, const quint32* row, quint32* scratch) const
    {
        // feedDecoded passes every row from the top of the picture, so rows above or below the
        // crop are dropped here.
        if (y < m_crop.top() || y > m_crop.bottom())
            return;
        // Only crop().width() pixels from the crop's left edge are read.
        const quint32* p = row + m_crop.left();
        if (!m_identity) {
            const auto& t = m_table;
            for (int x = 0; x < m_crop.width(); ++x) {
                const quint32 v = p[x];
                scratch[x] = (v & 0xFF000000u) | (quint32(t[(v >> 16) & 0xFF]) << 16)
                    | (quint32(t[(v >> 8) & 0xFF]) << 8) | quint32(t[v & 0xFF]);
            }
            // Both resamplers then read the adjusted row from scratch instead of the source.
            p = scratch;
        }
        // Rows are numbered from the crop's top, the resamplers' source origin.
        m_design.addRow(y - m_crop.top(), p);
        m_ghost.addRow(y - m_crop.top(), p);
    }

private:
    QRect m_crop;
    StreamResampler& m_design;
    StreamResampler& m_ghost;
    bool m_identity = true;
    std::array<std::uint8_t, 256> m_table{};
};

// The rows of a picture in memory, split over the CPU cores.
void feedWhole(const QImage& picture, const CropFeeder& feeder)
{
    const QRect& crop = feeder.crop();
    // Each range of crop rows gets its own scratch buffer, since feed writes the adjusted row
    // there while other ranges run.
    parallelRanges(crop.height(), 64, [&](int begin, int end) {
        clearUpperVectorState();
        std::vector<quint32> scratch(size_t(crop.width()));
        for (int y = crop.top() + begin; y < crop.top() + end; ++y)
            feeder.feed(y, reinterpret_cast<const quint32*>(picture.constScanLine(y)), scratch.data());
    });
}

// The rows of a picture decoded band by band: this thread decodes, a second one resamples the
// band decoded before. Throws PictureRows::Failed when the decoder fails.
void feedDecoded(PictureRows& rows, const CropFeeder& feeder)
{
    constexpr int kBand = 16;
    constexpr int kBuffers = 4;
    const int width = rows.size().width();
    const int lastRow = feeder.crop().bottom();
    struct Band
    {
        std::unique_ptr<quint32[]> pixels; // written by the decoder before it is read
        int y = 0, count = 0;
    };
    // Four buffers of 16 rows circulate as indices between the empty and full queues under one
    // mutex: this thread fills empty ones, the worker feeds full ones and hands them back.
    std::vector<Band> bands(kBuffers);
    for (Band& b : bands)
        b.pixels.reset(new quint32[size_t(width) * kBand]);
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> full, empty{0, 1, 2, 3};
    bool done = false;

    std::thread worker([&] {
        clearUpperVectorState();
        std::vector<quint32> scratch(size_t(feeder.crop().width()));
        for (;;) {
            int i;
            {
                std::unique_lock lock(mutex);
                // The worker stops only when done is set and no full band is left, so bands queued
                // before stop are still fed.
                changed.wait(lock, [&] { return !full.empty() || done; });
                if (full.empty())
                    return;
                i = full.front();
                full.pop_front();
            }
            const Band& b = bands[size_t(i)];
            for (int k = 0; k < b.count; ++k)
                feeder.feed(b.y + k, b.pixels.get() + size_t(k) * size_t(width), scratch.data());
            {
                std::lock_guard lock(mutex);
                empty.push_back(i);
            }
            changed.notify_all();
        }
    });
    // Setting done under the lock and joining makes sure the worker has finished before the bands,
    // queues and mutex on this stack go away.
    auto stop = [&] {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
        worker.join();
    };

    try {
        clearUpperVectorState();
        int y = 0;
        // Decoding ends at the crop's last row. For example, a crop bottom of 39 is read in bands
        // of 16, 16 and 8.
        while (y <= lastRow) {
            int i;
            {
                std::unique_lock lock(mutex);
                // With all four bands in use the decoder waits here until the worker returns one.
                changed.wait(lock, [&] { return !empty.empty(); });
                i = empty.front();
                empty.pop_front();
            }
            Band& b = bands[size_t(i)];
            b.y = y;
            b.count = rows.readRows(b.pixels.get(), std::min(kBand, lastRow + 1 - y));
            // readRows returning no rows ends decoding early.
            if (b.count == 0)
                break;
            y += b.count;
            {
                std::lock_guard lock(mutex);
                full.push_back(i);
            }
            changed.notify_all();
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}

} // namespace

bool convertPictureFile(const QString& path, const ConversionSettings& settings, PatternDocument& doc,
                        GhostPicture& ghost, const std::function<void(const GhostPicture&)>& ghostReady,
                        const DitherProgress& progress, ConversionResult* result)
{
    std::optional<PictureRows> rows;
    rows.emplace(path);
    const ConversionCatalogue c = conversionCatalogue(doc.stitch(), settings);

    // The crop is taken from the picture size alone, before any pixels are decoded.
    const QRect whole(QPoint(0, 0), rows->size());
    const QRect crop =
        roundedSelection(settings.crop.isNull() ? QRectF(whole) : settings.crop).intersected(whole);
    if (crop.width() < 1 || crop.height() < 1)
        throwEmptySelection();

    const QSize ghostSize = conversionGhostSize(crop.size());
    ConversionResult r;
    GhostPicture made;
    // A normal pass runs once. A PictureRows::Failed rebuilds rows from the picture loaded whole
    // and repeats the pass with new resamplers, so rows from the failed pass are dropped.
    for (bool again = true; again;) {
        again = false;
        // Decoded rows arrive from the top on one thread: each output row is then made as soon
        // as its source rows are in, and only a band of rows is kept.
        const bool inOrder = rows->whole().isNull();
        StreamResampler design(crop.size(), conversionDesignSize(crop.size(), settings.size), inOrder);
        StreamResampler ghostPass(crop.size(), ghostSize, inOrder);
        const CropFeeder feeder(crop, settings, design, ghostPass);
        try {
            if (rows->whole().isNull())
                feedDecoded(*rows, feeder);
            else
                feedWhole(rows->whole(), feeder);
        } catch (const PictureRows::Failed&) {
            // Read the picture whole instead: that reader reports what is wrong with it, or
            // reads what the band decoder could not.
            const QImage picture = loadPicture(path);
            // The decoder is released before rows is rebuilt from the whole picture.
            rows.reset();
            rows.emplace(picture);
            again = true;
            continue;
        }
        r.resized = design.finish();
        made.ghostPicture = ghostPass.finish();
    }
    // The decoded picture is released before the colour work.
    rows.reset();
    // A whole copy of the adjusted crop is stretched with the resampler, a reduced one pixel
    // by pixel, as the wizard's result leaves it.
    made.resample = ghostSize == crop.size();
    // The ghost is handed over before colour mapping, so it is reported even if the conversion is
    // then cancelled; the ghost parameter itself is only set on success.
    if (ghostReady)
        ghostReady(made);

    if (!finishConversion(c, settings, doc, r, progress))
        return false;
    ghost = std::move(made);
    if (result)
        *result = std::move(r);
    return true;
}
