// Palette change and colour reduction as undoable actions: what they change, that the counts
// stay exact, and that undo and redo give back the design exactly.

#include "convert/TChangePaletteAction.h"
#include "convert/TReduceColorsAction.h"
#include "palettes/ColorMatch.h"

#include "session/Session.h"
#include "support/ShippedSession.h"
#include "support/SmallDesign.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::snapshot;

// Each test starts a shipped session, creates a 12 × 6 DMC template (72 cells) and binds an undo
// history to the document.
class PaletteActions : public testing::Test
{
protected:
    void SetUp() override
    {
        session = testsupport::startShippedSession();
        doc().CreateNewTemplate(12, 6, st().defaultCharacters, QStringLiteral("DMC"));
        history = std::make_unique<TActions>(doc());
    }
    PatternDocument& doc() { return session->document(); }
    TStitch& st() { return session->stitch(); }
    // Colours are picked in steps of 37 through the current colour table, wrapping at its size.
    ColorKey dmc(int i) { return st().Colors.at(i * 37 % st().Colors.size()).first; }

    // Colour i of the chosen twelve fills i + 1 cells, so every count differs; colour 0 also
    // has quarters, colour 1 a back stitch, colour 5 a back stitch, a knot and a Rhodes stitch.
    void paintTwelveColours()
    {
        int cell = 0;
        // Colours 0..10 fill 66 cells in row-major order. The guard cell < 72 stops colour 11
        // after the 6 cells left, and the next line clears the last of them, leaving it 5.
        for (int i = 0; i < 12; ++i) {
            for (int k = 0; k <= i && cell < 72; ++k, ++cell)
                doc().updatePixel(cell % 12, cell / 12, dmc(i), false);
        }
        doc().updatePixel(11, 5, st().BackGroundColor, false);
        // Two quarter stitches of colour 0 add to its count.
        doc().updateQPixel(22, 10, dmc(0), false);
        doc().updateQPixel(23, 11, dmc(0), false);
        // A back stitch of length 2 in colour 1, then one of length 4 in colour 5.
        doc().backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(2, 0), dmc(1), 0}, false);
        doc().backStitchesAdd(TBackStitch{QPoint(0, 2), QPoint(4, 2), dmc(5), 0}, false);
        doc().frenchKnotAdd(TFrenchKnot{QPoint(3, 3), dmc(5), 0}, false);
        // The Rhodes stitch takes its colour from its own colour field, dmc(5). Its inner stitch
        // has colour 0.
        auto r = std::make_unique<TRhode>();
        r->width = 2;
        r->height = 2;
        r->color = dmc(5);
        r->stitches = {TBackStitch{QPoint(4, 4), QPoint(6, 6), 0, 0}};
        doc().RhodeAdd(std::move(r), false);
        // An empty invariant message means the counts and contents agree.
        ASSERT_EQ(doc().checkInvariant().toStdString(), "");
    }

    void expectUndoRedo(const QJsonObject& before) { testsupport::expectUndoRedo(*history, doc(), before); }

    std::unique_ptr<Session> session;
    std::unique_ptr<TActions> history;
};

} // namespace

TEST_F(PaletteActions, ChangePaletteMapsEveryStitchAndUndoes)
{
    paintTwelveColours();
    const QJsonObject before = snapshot(doc());
    const ColorKey oldFive = dmc(5);
    const ColorTable anchor = *st().ColorPalettes.find(QStringLiteral("Anchor"));
    // The old cell keys are kept in row-major order, so y * 12 + x finds each one later.
    QList<ColorKey> old;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            old.append(pixelToKey(doc().CrossCells.pixel(x, y)));

    ASSERT_TRUE(changePalette(doc(), *history, QStringLiteral("Anchor")));
    EXPECT_EQ(doc().checkInvariant().toStdString(), "");
    EXPECT_EQ(st().colorsname(), QStringLiteral("Anchor"));
    EXPECT_EQ(st().Colors.keys(), anchor.keys());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            const TColor32 raw = doc().CrossCells.pixel(x, y);
            // Background cells are not mapped, so they are skipped.
            if (raw == st().BackGroundColor)
                continue;
            // Each coloured cell must now hold the Anchor colour nearest to its old key.
            EXPECT_EQ(pixelToKey(raw), nearestColor(old[y * 12 + x], anchor));
        }
    }
    const ColorKey five = nearestColor(oldFive, anchor);
    // Back stitch 1, the knot and the Rhodes stitch were all colour 5, so all take the same mapped
    // colour.
    EXPECT_EQ(doc().DesignBackStitches[1].Color, five);
    EXPECT_EQ(doc().DesignFrenchKnots[0].Color, five);
    EXPECT_EQ(doc().DesignRhodes[0]->color, five);
    // The drawing colour is moved into the new palette too.
    EXPECT_TRUE(anchor.contains(st().drawcolor()));
    EXPECT_FALSE(st().fileSaved());
    expectUndoRedo(before);
    EXPECT_EQ(st().colorsname(), QStringLiteral("DMC"));

    // An unknown palette name returns false.
    EXPECT_FALSE(changePalette(doc(), *history, QStringLiteral("No such palette")));
}

TEST(PaletteChange, SameColoursTakeTheNewNamesOnly)
{
    testsupport::SmallDesign d(3, 2);
    // This copy keeps every key of the palette and changes only the names, the IDs and the
    // characters (6 − charID).
    ColorTable renamed = *d.stitch.ColorPalettes.find(QStringLiteral("Small"));
    for (auto& [key, e] : renamed) {
        e.colorName += QStringLiteral(" (new)");
        e.colorID = QStringLiteral("N") + e.colorID;
        e.charID = 6 - e.charID;
    }
    d.stitch.ColorPalettes.insert(QStringLiteral("Renamed"), renamed);
    d.doc.updatePixel(0, 0, testsupport::kRed, false);
    d.doc.updatePixel(2, 1, testsupport::kBlue, false);
    const QJsonObject before = snapshot(d.doc);
    TActions history(d.doc);
    ASSERT_TRUE(changePalette(d.doc, history, QStringLiteral("Renamed")));
    const QJsonObject after = snapshot(d.doc);
    // The keys are equal, so no cell changes.
    EXPECT_EQ(after["cells"], before["cells"]);
    EXPECT_EQ(d.stitch.Colors.value(testsupport::kRed).colorName, QStringLiteral("Red (new)"));
    EXPECT_EQ(d.stitch.Colors.value(testsupport::kRed).charID, 6);
    EXPECT_EQ(d.doc.checkInvariant(), QString());
    // A single undo restores the whole snapshot, so the change is one action.
    history.Undo();
    EXPECT_EQ(snapshot(d.doc), before);
}

TEST_F(PaletteActions, ReduceTwelveToTen)
{
    paintTwelveColours();
    // Counts: colour i has i + 1 cells (colour 11 one fewer); colour 0 two quarters (+1), and
    // colour 1 a back stitch of length 2 (+2); colour 5 has 6 cells + 4 + 5 + 2. Least used:
    // colour 0 (1 + 1 = 2), then colour 1 (2 + 2 = 4) and colour 2 (3): 2, 3, 4 ... so the
    // two least used are colours 0 and 2.
    const ColorKey c0 = dmc(0), c1 = dmc(1), c2 = dmc(2);
    ASSERT_EQ(st().Colors.value(c0).colorCount, 2);
    ASSERT_EQ(st().Colors.value(c2).colorCount, 3);
    ASSERT_EQ(st().Colors.value(c1).colorCount, 4);
    const QJsonObject before = snapshot(doc());
    // The kept colours are those in use, less the two least used. Each dropped colour must map to
    // its nearest colour in this set.
    ColorTable kept;
    for (const auto& [key, e] : st().Colors) {
        if (e.colorCount > 0 && key != c0 && key != c2)
            kept.insert(key, e);
    }
    ASSERT_EQ(kept.size(), 10);

    ASSERT_TRUE(reduceColors(doc(), *history, 10));
    EXPECT_EQ(doc().checkInvariant().toStdString(), "");
    EXPECT_EQ(st().usedColors(), 10);
    // A reduced colour stays in the table with a count of zero.
    EXPECT_TRUE(st().Colors.contains(c0));
    EXPECT_EQ(st().Colors.value(c0).colorCount, 0);
    EXPECT_EQ(st().Colors.value(c2).colorCount, 0);
    // Cell (0, 0) was colour 0's only cell, and its quarter stitch maps to the same colour.
    EXPECT_EQ(pixelToKey(doc().CrossCells.pixel(0, 0)), nearestColor(c0, kept));
    EXPECT_EQ(pixelToKey(doc().QuarterCells.pixel(22, 10)), nearestColor(c0, kept));
    EXPECT_EQ(pixelToKey(doc().CrossCells.pixel(1, 0)), c1); // kept colours unchanged
    EXPECT_EQ(doc().DesignBackStitches[0].Color, c1);
    // The back stitch of colour 5 is left untouched.
    EXPECT_EQ(doc().DesignBackStitches[1].Color, dmc(5));
    expectUndoRedo(before);

    // Nothing to do: no action.
    const int actions = history->count();
    // A target of 12, no fewer than the colours in use, and a target of 0 both return false and
    // record nothing in the history.
    EXPECT_FALSE(reduceColors(doc(), *history, 12));
    EXPECT_FALSE(reduceColors(doc(), *history, 0));
    EXPECT_EQ(history->count(), actions);
}

TEST_F(PaletteActions, ReducedBackStitchMovesItsCountAtOnce)
{
    // A colour used only by a back stitch is replaced: its length moves to the kept colour.
    doc().updatePixel(0, 0, dmc(3), false);
    // Colour 3 has three cells and colour 4 only a back stitch of length 2, so reducing to one
    // colour keeps colour 3.
    doc().updatePixel(1, 0, dmc(3), false);
    doc().updatePixel(2, 0, dmc(3), false);
    doc().backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(0, 2), dmc(4), 0}, false);
    const QJsonObject before = snapshot(doc());
    ASSERT_TRUE(reduceColors(doc(), *history, 1));
    EXPECT_EQ(doc().DesignBackStitches[0].Color, dmc(3));
    // The stitch length moves to colour 3 within the same action.
    EXPECT_EQ(st().Colors.value(dmc(3)).backStitchesCount, 2);
    EXPECT_EQ(st().Colors.value(dmc(4)).backStitchesCount, 0);
    EXPECT_EQ(doc().checkInvariant().toStdString(), "");
    expectUndoRedo(before);
}

TEST_F(PaletteActions, ReductionTiesKeepTheEarlierTableColour)
{
    doc().updatePixel(0, 0, dmc(7), false);
    doc().updatePixel(1, 0, dmc(2), false);
    // Both colours have one cell. The tie goes to whichever comes first in the colour table, and
    // both cells take it.
    const ColorKey earlier = st().Colors.indexOf(dmc(7)) < st().Colors.indexOf(dmc(2)) ? dmc(7) : dmc(2);
    ASSERT_TRUE(reduceColors(doc(), *history, 1));
    EXPECT_EQ(pixelToKey(doc().CrossCells.pixel(0, 0)), earlier);
    EXPECT_EQ(pixelToKey(doc().CrossCells.pixel(1, 0)), earlier);
}
