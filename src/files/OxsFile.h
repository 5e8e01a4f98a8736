#pragma once
// OXS, the open cross-stitch exchange format: one XML document with a <chart> element holding
// <properties> (size, title, author ...), <palette> (item 0 the cloth, then the threads),
// <fullstitches>, <partstitches>, <backstitches>, <ornaments_inc_knots_and_beads> and
// <commentboxes>. Reading fills a TOXSFile with what the file says, checked for form only
// (numbers, limits); what it means for a design (threads, quarters, what is left out) is
// OxsImport.h. Writing builds the whole document from the design (OxsWrite.cpp).

#include "core/ColorTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

class PatternDocument;

struct TOXSFile
{
    struct PaletteItem
    {
        int index = 0;
        QString number; // brand and thread number, "DMC    310", or a bare number
        QString name;
        ColorKey color = 0;
        bool hasColor = false;
        bool blend = false; // a blendcolor other than "nil", or "[+]" in the number
        bool operator==(const PaletteItem&) const = default;
    };
    struct FullStitch
    {
        int x = 0, y = 0, palindex = 0;
        bool operator==(const FullStitch&) const = default;
    };
    struct PartStitch
    {
        int x = 0, y = 0, palindex1 = 0, palindex2 = 0, direction = 0;
        bool operator==(const PartStitch&) const = default;
    };
    // A line of <backstitches>: coordinates in cells on the grid-line lattice.
    struct Line
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int palindex = 0;
        QString objecttype;
        bool operator==(const Line&) const = default;
    };
    // An object of <ornaments_inc_knots_and_beads>.
    struct Object
    {
        double x1 = 0, y1 = 0;
        int palindex = 0;
        QString objecttype;
        int direction = 0;
        bool petit = false;
        bool placed = true; // false: the position or palette index is missing or invalid
        bool operator==(const Object&) const = default;
    };

    int chartwidth = 0, chartheight = 0;
    QString charttitle, author, copyright, instructions;
    QString software, softwareVersion;
    QList<PaletteItem> palette; // in file order; indexes unique
    QList<FullStitch> fullstitches;
    QList<PartStitch> partstitches;
    QList<Line> backstitches;
    QList<Object> objects;
    int commentBoxes = 0;
    // Elements read but not usable, by kind (a report key of OxsImport.h), in order of first
    // appearance: an attribute missing or not a number, a palette index given twice.
    QList<std::pair<QString, int>> damaged;
    // Sections of <chart> this reader does not know, by element name.
    QList<std::pair<QString, int>> unknownSections;

    bool operator==(const TOXSFile&) const = default;
};

// Limits of the reader: a file beyond them is refused as a whole.
inline constexpr qint64 kOxsMaxBytes = 512ll * 1024 * 1024;
inline constexpr qint64 kOxsMaxElements = 20'000'000;
inline constexpr int kOxsMaxDepth = 32;

// How parseOXS reads the bulk of the full stitches: recognised straight from the bytes when they
// have the plain form programs write (the result is always that of the plain reading), or
// with the XML reader alone.
enum class OxsParsing { Fast, Plain };

// Parses the bytes of an OXS file into `file`. Throws QuillError naming `fileName` when the
// XML is not well-formed, holds a document type declaration (no DTD, no entities), exceeds the
// limits above, its outermost element is not <chart>, or the chart size is missing or not from
// 1 to 32767 cells each way. Single damaged elements are not errors: they are counted in
// `file.damaged` and left out.
void parseOXS(TOXSFile& file, const QByteArray& bytes, const QString& fileName,
              OxsParsing parsing = OxsParsing::Fast);
// Reads the file `filename` into `file` (as parseOXS; also fails when it cannot be opened or
// is larger than kOxsMaxBytes).
void readOXSFile(TOXSFile& file, const QString& filename);

// The design as an OXS document (UTF-8): the chart's size, title, author, copyright and
// instructions (from the comment), the program and its version; item 0 the cloth (the
// background colour) and one item per colour in use, in palette order; the cells as
// <fullstitches>; every quarter as one "quarter" object; back stitches and the stitches of
// placed Rhodes stitches as <backstitches>; French knots as "knot" objects.
QByteArray oxsBytes(const PatternDocument& doc);
// Writes oxsBytes through a safe save. The design's name and saved state do not change.
void saveOxsFile(const PatternDocument& doc, const QString& path);
