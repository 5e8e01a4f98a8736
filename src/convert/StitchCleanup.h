#pragma once
// Making a chart easier to stitch: isolated single stitches ("confetti") take a colour of
// their neighbours, and colours used for only a few cells are merged into the nearest
// remaining ones. Both work on a raster of cells, change no colour into one the raster does
// not already use, and give the same result for the same input on every run.
//
// A cell raster holds colour keys, kEmptyCell for an empty cell. Empty cells are never changed
// and never given to another cell; they count as neighbours that do not share the colour.

#include "KeyRaster.h"
#include "palettes/ColorMatch.h"

#include <QRect>
#include <vector>

inline constexpr ColorKey kEmptyCell = kNoColor;

class PatternDocument;

// The full-cross cells of a design as such a raster.
KeyRaster designCells(const PatternDocument& doc);

// A stitched cell is isolated at `level` (1..4) when fewer than `level` of its 8 neighbours
// hold its colour. A cell on the border, with n < 8 neighbours inside the raster, needs the
// same share of them: level x n / 8, rounded up (a corner at level 3 needs 2 of its 3).
bool isIsolatedCell(const KeyRaster& cells, int x, int y, int level);
// The stitched cells isolated at `level`.
int isolatedCellCount(const KeyRaster& cells, int level = 1);

struct CleanupOptions
{
    int level = 1;      // 1..4; 0 does nothing
    int maxPasses = 16; // passes over the raster at most
    ColorMetric metric = ColorMetric::Rgb;
    // Cells that may change (all when empty); cells outside still count as neighbours.
    QRect area;
    // Optional, one byte per cell: a non-zero cell is kept as it is.
    const std::vector<unsigned char>* keep = nullptr;
    // Optional picture at the raster's size, one colour per cell: the colour the cell stands for.
    const KeyRaster* target = nullptr;
};

struct CleanupResult
{
    int changed = 0;    // cells changed (a cell changed twice counts twice)
    int passes = 0;     // passes that changed something
    bool stable = true; // false when the pass limit stopped it
};

// Gives every isolated cell one of the other colours of its neighbours, pass after pass, until
// a pass changes nothing or the pass limit is reached.
//
// Which colour: with a target picture, the neighbour colour closest to the cell's picture
// colour; without, the neighbour colour closest to the cell's own colour. Ties go to the colour
// more neighbours hold, then to the first met clockwise from the cell above. Within a pass the
// cells are changed cheapest first (with a picture: the least loss of fidelity; without: the
// smallest colour change), each checked again against its neighbours as they are then, so that
// a cell that has stopped being isolated is left alone.
CleanupResult cleanUpIsolatedCells(KeyRaster& cells, const CleanupOptions& options);

struct MergeResult
{
    int merged = 0;  // colours that disappeared
    int changed = 0; // cells changed
};

// While some colour covers fewer than `minStitches` cells and more than one colour is left,
// the least used one (of equal counts the one met first, row by row) disappears: each of its
// cells takes the nearest remaining colour, nearest to the cell's picture colour when `target`
// is given, else to the disappearing colour.
MergeResult mergeRareColors(KeyRaster& cells, int minStitches, ColorMetric metric,
                            const KeyRaster* target = nullptr);
