// The figure generators of the shape tools as tables of small cases with their exact cell
// lists and orders: lines in every octant, rectangles with pens 1 to 4, circles (clipped by the
// design's edge, filled), the region borders with round and sharp corners and the outline's
// back stitches. The set kept beside each list is checked against the plain list search on
// random cases.
#include "editing/Borders.h"
#include "editing/Figures.h"
#include "editing/Outline.h"
#include "support/SmallDesign.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace testsupport;
using Cells = QList<QPoint>;

namespace {

// Lists are compared as text rather than as QList, so a failing expectation prints every cell in
// order, and the order itself is part of what each test checks.
std::string show(const Cells& cells)
{
    std::string s;
    for (const QPoint& p : cells)
        s += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
    return s;
}

// A raster of cells: '#' red, 'w' white thread, '.' empty (the background), one row per string.
QImage raster(const QStringList& rows, TColor32 bg = 0xFFFFFFFFu)
{
    // The width comes from the first row, so every row has to be at least that long; the height is
    // the number of rows.
    QImage img(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QChar c = rows[y][x];
            // Any character other than '#' and 'w' becomes the background, so '.' is only a
            // convention for empty.
            img.setPixel(x, y, c == '#' ? keyToPixel(kRed) : c == 'w' ? keyToPixel(kWhite) : bg);
        }
    }
    return img;
}

// The algorithms as the plain list search would run them, for comparing with the fast ones.
void plainAppend(Cells& list, QPoint p)
{
    // A linear search per append, which makes the reference quadratic; it keeps each cell at its
    // first appearance, and the generators' lists must match that exact order.
    if (!list.contains(p))
        list.append(p);
}

// The reference rectangle walks rows top to bottom and columns left to right, stamping the square
// footprint on each cell it keeps. For (3,3)-(1,1) with pen 1 unfilled, this gives
// (1,1),(2,1),(3,1),(1,2),(3,2),(1,3),(2,3),(3,3), as in the table below.
Cells plainRectangle(QPoint a, QPoint b, bool filled, int pen)
{
    Cells out;
    const QList<QPoint> foot = Figures::penFootprint(pen, true);
    // Normalising the corners makes a drag in either direction give the same cells.
    const int x0 = qMin(a.x(), b.x()), x1 = qMax(a.x(), b.x());
    const int y0 = qMin(a.y(), b.y()), y1 = qMax(a.y(), b.y());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (filled || x == x0 || x == x1 || y == y0 || y == y1)
                for (const QPoint& d : foot)
                    plainAppend(out, QPoint(x, y) + d);
    return out;
}

// The reference circle is a midpoint circle stamped with the round footprint, clipped to the
// design, and then optionally flood filled from the centre.
Cells plainCircle(QPoint c, QPoint rim, bool filled, int pen, QSize design)
{
    const QList<QPoint> foot = Figures::penFootprint(pen);
    Cells out;
    auto stamp = [&](int x, int y) {
        for (const QPoint& d : foot)
            plainAppend(out, QPoint(x, y) + d);
    };
    const int m = c.x(), n = c.y();
    const int dx = rim.x() - m, dy = rim.y() - n;
    // The radius is the floor of the distance: a rim at (6,7) from centre (5,5) gives sqrt(5),
    // about 2.24, so the radius is 2.
    const int r = int(std::floor(std::sqrt(double(dx * dx + dy * dy))));
    // The four axis points are stamped first, so they lead every circle's list.
    stamp(m, n + r);
    stamp(m, n - r);
    stamp(m + r, n);
    stamp(m - r, n);
    // For r = 2, f starts at -1. The first pass keeps y = 2 and moves x to 1. The second sees f =
    // 2, steps y to 1 and x to 2, and stamps only repeats. That makes 4 axis cells plus 8, the
    // twelve cells of rim2.
    int f = 1 - r, ddx = 1, ddy = -2 * r, x = 0, y = r;
    while (x < y) {
        if (f >= 0) {
            ddy += 2;
            f += ddy;
            --y;
        }
        ddx += 2;
        f += ddx;
        ++x;
        stamp(m + x, n + y), stamp(m - x, n + y), stamp(m + x, n - y), stamp(m - x, n - y);
        stamp(m + y, n + x), stamp(m - y, n + x), stamp(m + y, n - x), stamp(m - y, n - x);
    }
    // Clipping happens after stamping, so footprint cells past the edge are dropped too; removeIf
    // keeps the order of the cells that remain.
    const QRect inside(QPoint(0, 0), design);
    out.removeIf([&](QPoint p) { return !inside.contains(p); });
    // There is no fill when the centre is already on the ring; for radius 0 the centre is the
    // ring, so filling adds nothing.
    if (filled && !out.contains(c)) {
        // This is a depth-first fill. Neighbours are pushed left, right, up, down, so the lower
        // one is popped first: from (5,5) the next cell is (5,6), as in inside2. A centre outside
        // the design is skipped at once, so nothing is filled.
        Cells stack{c};
        while (!stack.isEmpty()) {
            const QPoint p = stack.takeLast();
            if (!inside.contains(p) || out.contains(p))
                continue;
            out.append(p);
            stack << QPoint(p.x() - 1, p.y()) << QPoint(p.x() + 1, p.y()) << QPoint(p.x(), p.y() - 1)
                  << QPoint(p.x(), p.y() + 1);
        }
    }
    return out;
}

// The reference region search finds every cell of the start's colour reachable through all eight
// neighbours, then keeps those next to a different colour or to the image's edge.
Cells plainRegionBorder(const QImage& img, QPoint s, bool four)
{
    // A start outside the image has no colour to match, so the result is empty.
    if (!img.rect().contains(s))
        return {};
    const QRgb k = img.pixel(s);
    // Anything outside the image counts as a different colour, so region cells on the image's edge
    // are always border cells.
    auto other = [&](QPoint p) { return !img.rect().contains(p) || img.pixel(p) != k; };
    Cells queue{s}, region;
    const QPoint around[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The loop runs by index because the queue grows while it runs. Cells of another colour are
    // queued but skipped when reached.
    for (int i = 0; i < queue.size(); ++i) {
        const QPoint c = queue[i];
        if (other(c))
            continue;
        region.append(c);
        for (const QPoint& d : around)
            plainAppend(queue, c + d);
    }
    Cells out;
    for (const QPoint& c : region) {
        bool border = false;
        // The first four offsets in around are the edge neighbours, so four checks only those and
        // the eight-way test adds the diagonals.
        for (int i = 0; i < (four ? 4 : 8); ++i)
            border = border || other(c + around[i]);
        if (border)
            out.append(c);
    }
    return out;
}

} // namespace

// Even pens reach one cell further right and down than left and up, so their stamp is not centred
// on the clicked cell. Round pen 4 is the 4 x 4 square without its four corners: 12 cells against
// 16.
TEST(Figures, PenFootprints)
{
    struct Row
    {
        int pen;
        bool square;
        Cells cells;
    };
    const Row rows[] = {
        {1, false, {{0, 0}}},
        {2, false, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {3, false, {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}},
        {3, true, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
        {4,
         false,
         {{0, -1},
          {1, -1},
          {-1, 0},
          {0, 0},
          {1, 0},
          {2, 0},
          {-1, 1},
          {0, 1},
          {1, 1},
          {2, 1},
          {0, 2},
          {1, 2}}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Figures::penFootprint(r.pen, r.square), r.cells)
            << "pen " << r.pen << " square " << r.square;
    EXPECT_EQ(Figures::penFootprint(4, true).size(), 16);
}

// With pen 1, each list starts at from, ends at to, and takes one cell per step along the longer
// axis. With wider pens, each point's footprint adds only cells not already listed.
TEST(Figures, LinesInEveryOctant)
{
    struct Row
    {
        QPoint from, to;
        int pen;
        Cells cells;
    };
    const Row rows[] = {
        // flat, right and down
        {{0, 0}, {5, 2}, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        // flat, left and up
        {{5, 2}, {0, 0}, 1, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        // flat, left and up from the middle
        {{5, 5}, {0, 3}, 1, {{5, 5}, {4, 5}, {3, 4}, {2, 4}, {1, 3}, {0, 3}}},
        // flat, right and up
        {{0, 5}, {5, 3}, 1, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 3}}},
        // steep, down and right
        {{0, 0}, {2, 5}, 1, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        // steep, up and left
        {{2, 5}, {0, 0}, 1, {{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        // steep, down and left (into negative columns: the generator does not clip)
        {{0, 0}, {-2, 5}, 1, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
        // steep, up and right; and back down and left
        {{3, 5}, {5, 0}, 1, {{3, 5}, {3, 4}, {4, 3}, {4, 2}, {5, 1}, {5, 0}}},
        {{5, 0}, {3, 5}, 1, {{5, 0}, {5, 1}, {4, 2}, {4, 3}, {3, 4}, {3, 5}}},
        // diagonal, horizontal, vertical, one point
        {{0, 0}, {3, 3}, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{1, 1}, {4, 1}, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{2, 3}, {2, 0}, 1, {{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
        {{3, 3}, {3, 3}, 1, {{3, 3}}},
        // the pen stamped at every point, each cell once
        {{0, 0}, {2, 0}, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}},
        // a line's end with pen 3 is round
        {{2, 2}, {2, 2}, 3, {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}},
    };
    // The failure message names the endpoints and pen, because several rows share the same
    // expected shape.
    for (const Row& r : rows)
        EXPECT_EQ(show(Figures::line(r.from, r.to, r.pen)), show(r.cells))
            << "from " << r.from.x() << "," << r.from.y() << " to " << r.to.x() << "," << r.to.y() << " pen "
            << r.pen;
}

// The rectangle always stamps the square footprint. For (1,1)-(4,1) with pen 3, the 3 x 3 stamp at
// (1,1) gives nine cells, and each later column adds only its new right-hand column of three, 18
// cells in all.
TEST(Figures, RectanglesWithEveryPen)
{
    struct Row
    {
        QPoint from, to;
        bool filled;
        int pen;
        Cells cells;
    };
    const Row rows[] = {
        {{3, 3}, {1, 1}, false, 1, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {{1, 1}, {2, 2}, true, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {{1, 3}, {3, 1}, true, 1, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {{0, 0}, {1, 1}, false, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {{0, 0}, {1, 0}, true, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}}},
        // one cell clicked twice: one footprint, square even for pens 3 and 4
        {{2, 2}, {2, 2}, false, 3, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {{2, 2},
         {2, 2},
         false,
         4,
         {{1, 1},
          {2, 1},
          {3, 1},
          {4, 1},
          {1, 2},
          {2, 2},
          {3, 2},
          {4, 2},
          {1, 3},
          {2, 3},
          {3, 3},
          {4, 3},
          {1, 4},
          {2, 4},
          {3, 4},
          {4, 4}}},
        {{1, 1},
         {4, 1},
         false,
         3,
         {{0, 0},
          {1, 0},
          {2, 0},
          {0, 1},
          {1, 1},
          {2, 1},
          {0, 2},
          {1, 2},
          {2, 2},
          {3, 0},
          {3, 1},
          {3, 2},
          {4, 0},
          {4, 1},
          {4, 2},
          {5, 0},
          {5, 1},
          {5, 2}}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(show(Figures::rectangle(r.from, r.to, r.filled, r.pen)), show(r.cells))
            << "filled " << r.filled << " pen " << r.pen;
}

// The design size only limits clipping and filling; the ring itself is generated around any
// centre.
TEST(Figures, CirclesClippedAndFilled)
{
    const Cells rim2 = {{5, 7}, {5, 3}, {7, 5}, {3, 5}, {6, 7}, {4, 7},
                        {6, 3}, {4, 3}, {7, 6}, {3, 6}, {7, 4}, {3, 4}};
    const Cells inside2 = {{5, 5}, {5, 6}, {6, 6}, {6, 5}, {6, 4}, {5, 4}, {4, 4}, {4, 5}, {4, 6}};
    struct Row
    {
        const char* what;
        QPoint centre, rim;
        bool filled;
        int pen;
        QSize design;
        Cells cells;
    };
    // For the left-edge row, centre (0,2) with radius 2 loses every cell with negative x, seven
    // cells remain. Centre (6,2) lies one column past a 6 x 6 design, so only rim cells in columns
    // 4 and 5 survive and nothing is filled.
    const Row rows[] = {
        {"radius 0", {3, 3}, {3, 3}, false, 1, {8, 8}, {{3, 3}}},
        {"radius 0 filled adds nothing", {3, 3}, {3, 3}, true, 1, {8, 8}, {{3, 3}}},
        {"radius 0 pen 3", {3, 3}, {3, 3}, true, 3, {8, 8}, {{3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}}},
        {"radius 1", {3, 3}, {4, 3}, false, 1, {8, 8}, {{3, 4}, {3, 2}, {4, 3}, {2, 3}}},
        {"radius 1 filled", {3, 3}, {3, 4}, true, 1, {8, 8}, {{3, 4}, {3, 2}, {4, 3}, {2, 3}, {3, 3}}},
        // the radius is the whole part of the distance: sqrt(5) gives 2
        {"radius 2", {5, 5}, {6, 7}, false, 1, {10, 10}, rim2},
        {"radius 2 filled", {5, 5}, {7, 5}, true, 1, {10, 10}, rim2 + inside2},
        {"clipped by the left edge",
         {0, 2},
         {2, 2},
         false,
         1,
         {6, 6},
         {{0, 4}, {0, 0}, {2, 2}, {1, 4}, {1, 0}, {2, 3}, {2, 1}}},
        {"clipped and filled up to the edge",
         {0, 2},
         {2, 2},
         true,
         1,
         {6, 6},
         {{0, 4},
          {0, 0},
          {2, 2},
          {1, 4},
          {1, 0},
          {2, 3},
          {2, 1},
          {0, 2},
          {0, 3},
          {1, 3},
          {1, 2},
          {1, 1},
          {0, 1}}},
        {"centre beyond the design: nothing to fill from",
         {6, 2},
         {8, 2},
         true,
         1,
         {6, 6},
         {{4, 2}, {5, 4}, {5, 0}, {4, 3}, {4, 1}}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(show(Figures::circle(r.centre, r.rim, r.filled, r.pen, r.design)), show(r.cells)) << r.what;
}

// The fixed seed makes the random cases the same on every run. ASSERT stops at the first mismatch,
// so only one failing case is printed.
TEST(Figures, FastListsMatchThePlainSearch)
{
    QRandomGenerator rng(11);
    for (int i = 0; i < 200; ++i) {
        const QPoint a(rng.bounded(-3, 14), rng.bounded(-3, 14)), b(rng.bounded(-3, 14), rng.bounded(-3, 14));
        const bool filled = rng.bounded(2) == 1;
        const int pen = rng.bounded(1, 5);
        ASSERT_EQ(show(Figures::rectangle(a, b, filled, pen)), show(plainRectangle(a, b, filled, pen)));
        const QSize design(rng.bounded(1, 12), rng.bounded(1, 12));
        // The upper bound of bounded is exclusive, so the centre can land one cell past the right
        // or bottom edge, where the fill must find nothing to start from.
        const QPoint c(rng.bounded(0, design.width() + 1), rng.bounded(0, design.height() + 1));
        ASSERT_EQ(show(Figures::circle(c, a, filled, pen, design)),
                  show(plainCircle(c, a, filled, pen, design)))
            << "centre " << c.x() << "," << c.y() << " rim " << a.x() << "," << a.y();
    }
    // Larger filled circles, often clipped, where the fill's walk turns many times.
    for (int i = 0; i < 40; ++i) {
        // Centres up to five cells outside and radii up to about 56 produce heavily clipped rings
        // and long fills.
        const QSize design(rng.bounded(20, 70), rng.bounded(20, 70));
        const QPoint c(rng.bounded(-5, design.width() + 5), rng.bounded(-5, design.height() + 5));
        const QPoint a(c.x() + rng.bounded(-40, 41), c.y() + rng.bounded(-40, 41));
        const int pen = rng.bounded(1, 5);
        ASSERT_EQ(show(Figures::circle(c, a, true, pen, design)), show(plainCircle(c, a, true, pen, design)))
            << "centre " << c.x() << "," << c.y() << " rim " << a.x() << "," << a.y();
    }
}

TEST(Figures, ClippedKeepsTheOrderOfTheInsideCells)
{
    // Design {3, 2} keeps x from 0 to 2 and y from 0 to 1; (3,0) and (1,2) fall just outside and
    // are dropped, and the two survivors keep their order.
    EXPECT_EQ(show(Figures::clipped({{-1, 0}, {2, 1}, {3, 0}, {0, 0}, {1, 2}, {0, -1}}, {3, 2})),
              show({{2, 1}, {0, 0}}));
}

TEST(Borders, RegionsInTheOrderTheWalkReachesThem)
{
    // (2,2) joins the red region only through its corner with (1,1), so region8 includes it and
    // region4 does not.
    const QImage img = raster({"##.", ".#.", "..#"});
    EXPECT_EQ(show(Borders::region8(img, {0, 0})), show({{0, 0}, {1, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(show(Borders::region4(img, {0, 0})), show({{0, 0}, {1, 0}, {1, 1}}));
    // The empty cells: every other cell, 8-connected round the diagonal.
    EXPECT_EQ(show(Borders::region8(img, {2, 0})), show({{2, 0}, {2, 1}, {1, 2}, {0, 2}, {0, 1}}));
    EXPECT_TRUE(Borders::region4(img, {-1, 0}).isEmpty());
}

// Round corners test only edge neighbours, so the notch's middle cell, which meets the empty cell
// only at a corner, is left out; sharp corners also test diagonals.
TEST(Borders, InlineBorderRoundAndSharpCorners)
{
    // The middle cell touches the empty cell only at its corner.
    const QImage notch = raster({"##.", "###", "###"});
    // A ring of white thread round empty cells: a white thread is not the empty background.
    const QImage white = raster({"www", "w.w", "www"});
    struct Row
    {
        const char* what;
        QImage img;
        QPoint start;
        bool sharp;
        Cells cells;
    };
    const Row rows[] = {
        {"round leaves the inner corner out",
         notch,
         {0, 0},
         false,
         {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"sharp paints it",
         notch,
         {0, 0},
         true,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"a one-cell region", notch, {2, 0}, false, {{2, 0}}},
        {"outside the design", notch, {3, 0}, false, {}},
        {"the empty cell inside white threads is a region of its own", white, {1, 1}, true, {{1, 1}}},
        // 8-connected: the diagonal neighbour belongs to the region
        {"diagonal cells join", raster({"#..", ".#.", "..."}), {0, 0}, false, {{0, 0}, {1, 1}}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(show(Borders::inlineBorder(r.img, r.start, r.sharp)), show(r.cells)) << r.what;
}

TEST(Borders, OutlineBorderRoundAndSharpCorners)
{
    // The 2 x 2 block sits one cell from the top and left edges, so its surrounding ring lies
    // fully inside the image on those sides.
    const QImage block = raster({".....", ".##..", ".##..", ".....", "....."});
    struct Row
    {
        const char* what;
        QImage img;
        QPoint start;
        bool sharp;
        Cells cells;
    };
    // The round ring lists only cells sharing an edge with the block. The sharp ring adds the four
    // diagonal corner cells, giving 12 instead of 8.
    const Row rows[] = {
        {"round: the sides only",
         block,
         {1, 1},
         false,
         {{0, 1}, {1, 0}, {3, 1}, {2, 0}, {0, 2}, {1, 3}, {3, 2}, {2, 3}}},
        {"sharp: the corners too",
         block,
         {1, 1},
         true,
         {{0, 1}, {1, 0}, {0, 0}, {2, 0}, {0, 2}, {3, 1}, {3, 0}, {3, 2}, {1, 3}, {0, 3}, {2, 3}, {3, 3}}},
        {"ring clipped by the design's edge", raster({"#.", ".."}), {0, 0}, true, {{1, 0}, {0, 1}, {1, 1}}},
        {"no outside cell inside the design", raster({"##", "##"}), {1, 1}, true, {}},
        {"outside the design", block, {5, 5}, false, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(show(Borders::outlineBorder(r.img, r.start, r.sharp)), show(r.cells)) << r.what;
}

// Seed 17 gives 100 rasters of up to 9 x 9 cells mixing red, white and empty, each checked in both
// neighbour modes against the reference.
TEST(Borders, FastRegionMatchesThePlainSearch)
{
    QRandomGenerator rng(17);
    for (int i = 0; i < 100; ++i) {
        QStringList rows;
        // bounded(1, 10) is at most 9, so each raster is between 1 x 1 and 9 x 9.
        const int w = rng.bounded(1, 10), h = rng.bounded(1, 10);
        for (int y = 0; y < h; ++y) {
            QString row;
            for (int x = 0; x < w; ++x)
                row += QLatin1Char("#.w"[rng.bounded(3)]);
            rows << row;
        }
        const QImage img = raster(rows);
        const QPoint s(rng.bounded(w), rng.bounded(h));
        for (bool four : {false, true})
            ASSERT_EQ(show(Borders::regionBorder(img, s, four)), show(plainRegionBorder(img, s, four)))
                << rows.join('/').toStdString();
    }
}

// Stitch ends are in grid points, two per cell, so cell (2,2) becomes the square (4,4)-(6,6). Each
// ring starts at the top-left corner and runs down, right, up and back left.
TEST(Outline, BackStitchesRoundARegion)
{
    using Stitches = QList<std::pair<QPoint, QPoint>>;
    struct Row
    {
        const char* what;
        QImage img;
        QPoint start;
        Stitches stitches;
    };
    const Row rows[] = {
        {"an isolated cell: a closed square of four stitches of length 2",
         raster({".....", ".....", "..#..", ".....", "....."}),
         {2, 2},
         {{{4, 4}, {4, 6}}, {{4, 6}, {6, 6}}, {{6, 6}, {6, 4}}, {{6, 4}, {4, 4}}}},
        {"a 3 x 1 bar: two stitches of length 6 and two of length 2",
         raster({".....", ".....", ".###.", ".....", "....."}),
         {1, 2},
         {{{2, 4}, {2, 6}}, {{2, 6}, {8, 6}}, {{8, 6}, {8, 4}}, {{8, 4}, {2, 4}}}},
        {"an empty region along the design's edge",
         raster({"...", "..."}),
         {0, 0},
         {{{0, 0}, {0, 4}}, {{0, 4}, {6, 4}}, {{6, 4}, {6, 0}}, {{6, 0}, {0, 0}}}},
        {"white threads and empty cells are different contents",
         raster({"w."}),
         {0, 0},
         {{{0, 0}, {0, 2}}, {{0, 2}, {2, 2}}, {{2, 2}, {2, 0}}, {{2, 0}, {0, 0}}}},
        {"4-connected: a diagonal neighbour is another region",
         raster({"#.", ".#"}),
         {0, 0},
         {{{0, 0}, {0, 2}}, {{0, 2}, {2, 2}}, {{2, 2}, {2, 0}}, {{2, 0}, {0, 0}}}},
        {"outside the design", raster({"#"}), {1, 0}, {}},
    };
    for (const Row& r : rows) {
        // Every generated stitch carries the colour passed in, checked per stitch below.
        const QList<TBackStitch> got = Outline::stitches(r.img, r.start, kBlue);
        Stitches ends;
        for (const TBackStitch& b : got) {
            ends.append({b.FromPoint, b.ToPoint});
            EXPECT_EQ(b.Color, kBlue);
        }
        EXPECT_EQ(ends, r.stitches) << r.what;
    }
}

TEST(Outline, ChainingAndJoining)
{
    // Only the endpoints are set; the colour and other fields stay at their defaults, so list
    // equality compares shape and order.
    auto st = [](int x0, int y0, int x1, int y1) {
        TBackStitch b;
        b.FromPoint = {x0, y0};
        b.ToPoint = {x1, y1};
        return b;
    };
    // The first later stitch that starts at the end moves up; a stitch without a follower
    // leaves the next one where it is.
    const QList<TBackStitch> sides = {st(0, 0, 2, 0), st(5, 5, 6, 6), st(2, 0, 4, 0), st(2, 0, 2, 2),
                                      st(4, 0, 4, 2)};
    // (2,0,4,0) is the first later stitch starting at (2,0), so it moves up ahead of (2,0,2,2).
    // (4,0,4,2) follows it. (4,2) has no follower, so (5,5,6,6) keeps the next place, and
    // (2,0,2,2) comes last.
    const QList<TBackStitch> chain = {st(0, 0, 2, 0), st(2, 0, 4, 0), st(4, 0, 4, 2), st(5, 5, 6, 6),
                                      st(2, 0, 2, 2)};
    EXPECT_EQ(Outline::chained(sides), chain);
    // Collinear stitches that meet become one; a turn stays.
    EXPECT_EQ(Outline::joined(chain),
              (QList<TBackStitch>{st(0, 0, 4, 0), st(4, 0, 4, 2), st(5, 5, 6, 6), st(2, 0, 2, 2)}));
}
