/*
 * Builds the shared benchmark design: installBenchPalette puts a numbered palette and a matching
 * symbol set into a TStitch, fillRandomRuns paints the full-stitch raster, and the BenchDesign
 * constructor adds quarters, back stitches and knots before counting colour usage. benchDesign
 * hands out one lazily built instance.
 */
#include "BenchDesign.h"
#include "BuildConfig.h"

#include "core/SymbolFont.h"

#include <QRandomGenerator>

QList<ColorKey> installBenchPalette(TStitch& stitch, int count, ColorKey (*colourOf)(int))
{
    const QString family = registerSymbolFontFile(
        QStringLiteral(QUILLMARK_SOURCE_DATA_DIR "/fonts/KorvaldArtSymbols110.ttf"));
    ColorTable palette;
    QString chars;
    for (int i = 0; i < count; ++i) {
        TColorInfo e;
        e.colorID = QString::number(i);
        e.colorName = e.colorID;
        e.charID = i;
        e.orderID = i;
        palette.insert(colourOf(i), e);
        // Symbol codes start at 160 and wrap after 441 characters, so colour 450 gets code 169,
        // the same as colour 9.
        chars += QChar(char16_t(160 + i % 441));
    }
    stitch.ColorPalettes.insert("Bench", palette);
    TCharacterInfo set;
    set.Name = "Bench";
    set.fontName = family;
    set.characters = chars;
    stitch.characters.insert(set.Name, set);
    // The palette and character set share the name "Bench", which CreateNewTemplate later selects.
    return palette.keys();
}

void fillRandomRuns(PatternDocument& doc, const QList<ColorKey>& keys, quint32 seed, int backgroundOneIn)
{
    QRandomGenerator rng(seed);
    const TColor32 background = doc.stitch().BackGroundColor;
    for (int y = 0; y < doc.height(); ++y) {
        auto* row = reinterpret_cast<TColor32*>(doc.CrossCells.scanLine(y));
        for (int x = 0; x < doc.width();) {
            // Runs are 1 to 6 cells; the x < width test below cuts the last run of a row short.
            const int run = 1 + int(rng.bounded(6));
            // A backgroundOneIn of 0 or less turns background off; 10 makes about one run in ten
            // background.
            const TColor32 v = backgroundOneIn > 0 && rng.bounded(backgroundOneIn) == 0
                ? background
                : keyToPixel(keys[int(rng.bounded(keys.size()))]);
            for (int k = 0; k < run && x < doc.width(); ++k, ++x)
                row[x] = v;
        }
    }
}

BenchDesign::BenchDesign()
{
    keys = installBenchPalette(stitch, 450, [](int i) {
               // The first two arguments together differ for each i below 450 (i = 0 gives 0 and
               // 3, i = 256 gives 0 and 43). Only the first 400 returned keys are kept.
               return makeColorKey(i & 0xFF, (i >> 8) * 40 + 3, (i * 37) & 0xFF);
           }).mid(0, 400);
    doc.CreateNewTemplate(2000, 2000, "Bench", "Bench");
    fillRandomRuns(doc, keys, 7, 10);
    // A second generator, so the quarters do not change the seeded cross-cell sequence.
    QRandomGenerator rng(8);
    for (int y = 0; y < doc.QuarterCells.height(); y += 4) {
        auto* row = reinterpret_cast<TColor32*>(doc.QuarterCells.scanLine(y));
        for (int x = 0; x < doc.QuarterCells.width(); ++x)
            row[x] = keyToPixel(keys[int(rng.bounded(400))]);
    }
    // Starts run from x 0 to 399 and y 0 to 499, each stitch spanning two cells each way.
    for (int i = 0; i < 2000; ++i)
        doc.DesignBackStitches.append(
            TBackStitch{QPoint(i % 400, i / 4), QPoint(i % 400 + 2, i / 4 + 2), keys[i % 400], i});
    for (int i = 0; i < 500; ++i)
        doc.DesignFrenchKnots.append(TFrenchKnot{QPoint(i % 480, (i * 7) % 270), keys[i % 400], i});
    doc.CalcColorUsage(); // renders the glyphs of the used colours once
}

BenchDesign& benchDesign()
{
    // Built on first call and shared by every later caller in the program.
    static BenchDesign d;
    return d;
}
