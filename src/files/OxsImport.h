#pragma once
// What an OXS file means for a design: its threads in a palette of the catalogue, its cells,
// quarters, back stitches and knots, and a report of what became something else (threads of
// another brand or unknown numbers, blends) and of what was left out (what the design cannot
// hold, and damaged or misplaced elements).
//
// Threads. An item whose number begins with the brand of a palette of the catalogue ("DMC
// 310", "Anchor 403": the palette's name, without its " vVERSION") and names a thread of it is
// that thread; a number without a brand ("  310") is looked up in the default palette. When
// every branded item is of one palette, the design takes that palette, otherwise the default
// one. An item of another palette or brand, an unknown number, and a blend become the nearest
// thread of the design's palette to the item's colour (the one nearest-colour search), and each
// such item is reported with the thread chosen and the colour distance; items that map to one
// thread are one colour of the design.
//
// Part stitches and objects become quarters as follows (quadrants TL, TR, BL, BR of the cell;
// a quarter is the stitch from its corner to the cell's centre):
//   - direction 3 ("/" half stitch): BL and TR; direction 4 ("\"): TL and BR;
//   - direction 1 (split along "\": palindex1 the bottom-left triangle, palindex2 the
//     top-right one) and direction 2 (split along "/": palindex1 top-left, palindex2
//     bottom-right): a triangle is a three-quarter stitch, the quarter in its right-angled
//     corner plus the half stitch along the split, that is its corner quadrant and the two
//     quadrants the split runs through. With both triangles stitched the half stitch goes to
//     palindex1 and palindex2 keeps its corner quadrant;
//   - "quarter" object: the quadrant in which (x1, y1) lies (x1 = 2.5 and 2.75 are both the
//     right half of cell 2);
//   - "tent" object (direction 1 "\", 2 "/"): over a whole cell the two quadrants of that
//     diagonal; a petite one (petit="true") covers one quadrant, where only a "/" in BL or TR
//     and a "\" in TL or BR run along the cell's diagonal and are that quarter: the others
//     cover no whole quarter and are left out;
//   - "fullcross" object: a cell, or a quadrant when petite.
// Back stitches and knots lie on the half-cell grid: coordinates are rounded to the nearest
// half cell.

#include "OxsFile.h"
#include "core/StitchTypes.h"

#include <QImage>
#include <QStringList>

class TStitch;

struct OxsReport
{
    // An item that became the nearest thread: "DMC 158 [+] Blue" -> "DMC 3839 Lavender".
    struct Mapping
    {
        int index = 0;
        QString item;
        QString thread;
        double distance = 0;
    };
    // A kind (a translation key, with "%1" for `argument` when it has one) and how often.
    struct Count
    {
        QString kind;
        QString argument;
        int count = 0;
    };

    QString fileName;
    QString palette; // the design's palette
    QList<Mapping> mapped;
    QList<Count> leftOut; // what the design cannot hold
    QList<Count> skipped; // damaged, outside the chart, or naming no palette item

    bool isEmpty() const { return mapped.isEmpty() && leftOut.isEmpty() && skipped.isEmpty(); }
    int leftOutCount(const QString& kind) const;
    int skippedCount(const QString& kind) const;
    // The report as one text of lines, in the language of `st` (English without it).
    QString text(TStitch* st = nullptr) const;
};

// The kinds of the report (their English texts are the translation keys).
namespace OxsKind {
inline const QString beads = QStringLiteral("beads");
inline const QString buttons = QStringLiteral("buttons");
inline const QString sequins = QStringLiteral("sequins");
inline const QString daisy = QStringLiteral("daisy stitches");
inline const QString bugle = QStringLiteral("bugle stitches");
inline const QString curved = QStringLiteral("curved stitches");
inline const QString commentBoxes = QStringLiteral("comment boxes");
inline const QString halfStitches = QStringLiteral("half stitches that cover no whole quarter");
inline const QString otherObjects = QStringLiteral("objects of the type \"%1\"");
inline const QString unknownElements = QStringLiteral("unknown elements %1");
inline const QString outside = QStringLiteral("stitches outside the chart");
inline const QString noItem = QStringLiteral("stitches whose palette index names no usable palette item");
inline const QString direction = QStringLiteral("part stitches with an unknown direction");
inline const QString pointStitch = QStringLiteral("back stitches that begin and end at one point");
inline const QString badItemIndex = QStringLiteral("palette items without a valid index");
inline const QString duplicateItem = QStringLiteral("palette items whose index was given before");
inline const QString badAttribute = QStringLiteral("stitches or objects with a missing or invalid attribute");
} // namespace OxsKind

// The design an OXS file gives, made with the catalogues of `st`, not yet the open design.
struct OxsDesign
{
    int width = 0, height = 0;
    TColor32 background = 0xFFFFFFFFu;
    QString palette;
    ColorTable colors;
    QImage cross;    // width x height, cleared to the background
    QImage quarters; // 2 width x 2 height
    QList<TBackStitch> backStitches;
    QList<TFrenchKnot> knots;
    QString title; // empty: the file has none
    QStringList comment;
    OxsReport report;
};

// Builds the design. Throws QuillError when the catalogue holds no palette or the rasters do
// not fit in memory.
OxsDesign buildOxsDesign(const TOXSFile& file, const TStitch& st, const QString& fileName);
