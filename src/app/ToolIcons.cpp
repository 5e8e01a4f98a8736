/*
 * Builds every tool-bar icon of ToolIcons: four kinds come from the style's standard icons, and
 * every other kind is painted with QPainter onto a transparent 24 x 24 pixmap. drawn() offers the
 * kind to five painting functions in turn. Each is a switch over its own group of kinds that
 * returns false for the rest, so the first one that draws the kind ends the search; a kind no
 * function claims gives a blank icon. All the painters work in the same 24-pixel coordinates and
 * share the helpers for pages, cell grids, symbol crosses and the pencil, as well as the colour
 * constants. penIcon and viewIcon first map a pen size or a view mode to its kind.
 */
#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace {

// The shared colours: ink for outlines, paper for page and chart fills, accent for marks and
// arrows; kRed and kGreen below stand for stitched colours.
const QColor kInk(0x30, 0x30, 0x40);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kAccent(0x30, 0x60, 0xB0);

// A sheet of paper in `r`: the outline, then grey rules 3 pixels apart, inset 2 pixels from each
// side. For r = (5.5, 2.5, 13, 19) the rules fall at y = 5.5, 8.5, 11.5, 14.5 and 17.5; 20.5 fails
// y < bottom - 1 = 20.5, so the last rule keeps clear of the bottom edge.
void page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x90, 0x90, 0xA0), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 3)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A picture in `r`: a sun and a hill, `alpha` opaque.
void landscape(QPainter& p, const QRectF& r, int alpha)
{
    // With no pen both shapes are plain fills; the sun is painted after the hill, and `alpha` lets
    // what lies beneath show through.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x70, 0xB0, alpha));
    p.drawEllipse(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.65));
    p.setBrush(QColor(0xE0, 0xA0, 0x30, alpha));
    p.drawEllipse(QRectF(r.left() + r.width() * 0.1, r.top(), r.width() * 0.35, r.width() * 0.35));
}

// A small chart of cells: the pen, the view modes and the highlight draw on it.
void cells(QPainter& p, const QRectF& r, int n, bool grid)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    // Without `grid` only the frame and white fill remain, as the Highlight icon and the view
    // modes without a grid use it.
    if (!grid)
        return;
    p.setPen(QPen(QColor(0x90, 0x90, 0xA0), 1));
    // One step, taken from the width, spaces both the columns and the rows, and n - 1 inner lines
    // are drawn each way; with r 19 wide at x = 2.5 and n = 3, the lines fall at about 8.83 and
    // 15.17.
    const qreal step = r.width() / n;
    for (int i = 1; i < n; ++i) {
        p.drawLine(QPointF(r.left() + i * step, r.top()), QPointF(r.left() + i * step, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + i * step), QPointF(r.right(), r.top() + i * step));
    }
}

// A symbol mark in a cell: a small cross, as a chart draws a stitch's symbol.
void symbolMark(QPainter& p, QPointF c, qreal r)
{
    // `r` is half the arm length: with r = 2 the cross reaches 2 pixels from `c` in each diagonal
    // direction.
    p.setPen(QPen(kAccent, 1.5));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
}

void pencil(QPainter& p)
{
    // Fixed coordinates: the body runs diagonally from the upper right to the tip at the lower
    // left, whose dark dot sits near (3.8, 20.2), over whatever the caller painted in the
    // lower-left corner first.
    p.setPen(QPen(kInk, 1));
    QPolygonF body;
    body << QPointF(17, 3) << QPointF(21, 7) << QPointF(9, 19) << QPointF(5, 15);
    p.setBrush(QColor(0xE8, 0xB0, 0x30));
    p.drawPolygon(body);
    QPolygonF tip;
    tip << QPointF(5, 15) << QPointF(9, 19) << QPointF(3, 21);
    p.setBrush(QColor(0xF0, 0xD8, 0xB0));
    p.drawPolygon(tip);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(3.8, 20.2), 1, 1);
}

const QColor kRed(0xC8, 0x30, 0x30);
const QColor kGreen(0x30, 0x98, 0x48);

// The file and clipboard commands: a page, a printer, scissors.
bool paintDocumentIcon(QPainter& p, ToolIcons::Kind kind)
{
    // Each painter returns true when it drew `kind` and false to hand the kind on to the next
    // painter in drawn().
    switch (kind) {
    case ToolIcons::New:
        // Coordinates ending in .5 with 1-pixel pens put lines on pixel centres, so antialiased
        // outlines stay sharp; the page sits left of centre so the accent plus sign at (16, 18)
        // overlaps its lower right corner.
        page(p, QRectF(5.5, 2.5, 13, 19));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(16, 14), QPointF(16, 22));
        p.drawLine(QPointF(12, 18), QPointF(20, 18));
        return true;
    case ToolIcons::Print:
        // A short page sticks out of the top of the printer body, then a paper slot is drawn over
        // the body's lower part.
        page(p, QRectF(7.5, 2.5, 9, 8));
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xC8, 0xC8, 0xD0));
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 15.5, 11, 6));
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(18, 12), 1, 1);
        return true;
    case ToolIcons::Cut: {
        // Two handle rings at the bottom, then two crossing blades up to the top.
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 18), 3, 3);
        p.drawEllipse(QPointF(17, 18), 3, 3);
        p.setPen(QPen(QColor(0x70, 0x70, 0x80), 1.6));
        p.drawLine(QPointF(9, 15.5), QPointF(17, 3));
        p.drawLine(QPointF(15, 15.5), QPointF(7, 3));
        return true;
    }
    case ToolIcons::Copy:
        page(p, QRectF(3.5, 2.5, 11, 14));
        // The second page is drawn after the first, so it covers the first page's lower right.
        page(p, QRectF(9.5, 7.5, 11, 14));
        return true;
    case ToolIcons::Paste:
        // A clipboard with a grey clip over its top edge and a page over its lower right.
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xC0, 0x90, 0x50));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
        p.setBrush(QColor(0xA0, 0xA0, 0xA8));
        p.drawRect(QRectF(7.5, 2.5, 6, 4));
        page(p, QRectF(10.5, 9.5, 10, 12));
        return true;
    default:
        return false;
    }
}

// The view commands: the grid, the previews, the ghost picture, the zoom, the view modes.
bool paintViewIcon(QPainter& p, ToolIcons::Kind kind)
{
    switch (kind) {
    case ToolIcons::View:
        // A 4 x 4 grid of 4.75-pixel cells (19 / 4) with one symbol cross in the second cell of
        // the second row.
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(QColor(0x90, 0x90, 0xA0), 1));
        for (int i = 1; i < 4; ++i) {
            p.drawLine(QPointF(2.5 + i * 4.75, 2.5), QPointF(2.5 + i * 4.75, 21.5));
            p.drawLine(QPointF(2.5, 2.5 + i * 4.75), QPointF(21.5, 2.5 + i * 4.75));
        }
        p.setPen(QPen(kAccent, 1.5));
        p.drawLine(QPointF(8, 8), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 8), QPointF(8, 11.5));
        return true;
    case ToolIcons::RealPreview:
        // A flat ellipse with an accent pupil in its middle.
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 12), 9.5, 6);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        return true;
    case ToolIcons::ShadowOverlay:
        // A faint picture lying over a grid of cells.
        cells(p, QRectF(2.5, 2.5, 19, 19), 3, true);
        landscape(p, QRectF(4.5, 5, 15, 14), 120);
        return true;
    case ToolIcons::ShadowWindow:
        // The picture in a window of its own.
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 3.5, 19, 17));
        // A strip across the top of the window frame, with the picture below it.
        p.fillRect(QRectF(3, 4, 18, 3), QColor(0x60, 0x80, 0xB0));
        landscape(p, QRectF(5.5, 8.5, 13, 10), 170);
        return true;
    case ToolIcons::ZoomIn:
    case ToolIcons::ZoomOut:
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(10, 10), 7, 7);
        // The round cap rounds the handle's end; the minus bar is common to both zoom kinds.
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        if (kind == ToolIcons::ZoomIn)
            p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
        return true;
    case ToolIcons::ViewNone:
    case ToolIcons::ViewSymbols:
    case ToolIcons::ViewGrid:
    case ToolIcons::ViewBoth: {
        // The four view modes share one picture with two filled cells in every mode; the mode
        // decides only the grid lines (`grid`) and the symbol crosses on those two cells
        // (`symbols`).
        const bool grid = kind == ToolIcons::ViewGrid || kind == ToolIcons::ViewBoth;
        const bool symbols = kind == ToolIcons::ViewSymbols || kind == ToolIcons::ViewBoth;
        cells(p, QRectF(2.5, 2.5, 19, 19), 3, grid);
        p.fillRect(QRectF(9, 9, 6, 6), QColor(0xF0, 0xC0, 0xC0));
        p.fillRect(QRectF(3, 15.3, 6, 6), QColor(0xC0, 0xE0, 0xC0));
        if (symbols) {
            symbolMark(p, QPointF(12, 12), 2);
            symbolMark(p, QPointF(5.8, 18.2), 2);
        }
        return true;
    }
    default:
        return false;
    }
}

// The tools that lay or take colour: pencil, eraser, pipette, bucket, colour swap.
bool paintDrawingToolIcon(QPainter& p, ToolIcons::Kind kind)
{
    switch (kind) {
    case ToolIcons::Draw:
        // The red cell is painted before the pencil, so the pencil tip lies over it.
        p.fillRect(QRectF(2, 14, 8, 8), kRed);
        pencil(p);
        return true;
    case ToolIcons::DrawQuarter:
        // Only a 4 x 4 corner of the 9-pixel outlined cell is red.
        p.fillRect(QRectF(2, 18, 4, 4), kRed);
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 13.5, 9, 9));
        pencil(p);
        return true;
    case ToolIcons::Erase: {
        p.setPen(QPen(kInk, 1));
        QPolygonF band;
        // A blue sleeve and a pink rubber end meet along the edge from (6, 10) to (14, 18), with a
        // rubbed line along the bottom.
        band << QPointF(13, 3) << QPointF(21, 11) << QPointF(14, 18) << QPointF(6, 10);
        p.setBrush(QColor(0x50, 0x80, 0xD0));
        p.drawPolygon(band);
        QPolygonF rubber;
        rubber << QPointF(6, 10) << QPointF(14, 18) << QPointF(10, 22) << QPointF(2, 14);
        p.setBrush(QColor(0xF0, 0xA0, 0xB0));
        p.drawPolygon(rubber);
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(12, 22), QPointF(22, 22));
        return true;
    }
    case ToolIcons::Pipette: {
        p.setPen(QPen(kInk, 1));
        // A dark bulb at the upper right and a pale tube down to the lower left, with a red stroke
        // inside its tip.
        p.setBrush(QColor(0x50, 0x50, 0x60));
        p.drawEllipse(QPointF(18, 6), 3.5, 3.5);
        p.setBrush(QColor(0xD8, 0xE8, 0xF8));
        QPolygonF tube;
        tube << QPointF(14, 7) << QPointF(17, 10) << QPointF(6, 21) << QPointF(3, 18);
        p.drawPolygon(tube);
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(5, 19), QPointF(9, 15));
        return true;
    }
    case ToolIcons::Fill: {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xC0, 0xC8, 0xD8));
        QPolygonF bucket;
        // A tilted bucket, a red paint polygon that shares the bucket's left and right corners,
        // and a handle line.
        bucket << QPointF(4, 10) << QPointF(11, 3) << QPointF(19, 11) << QPointF(12, 18);
        p.drawPolygon(bucket);
        p.setBrush(kRed);
        QPolygonF paint;
        paint << QPointF(4, 10) << QPointF(19, 11) << QPointF(21, 16) << QPointF(20, 20) << QPointF(18, 16);
        p.drawPolygon(paint);
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(11, 3), QPointF(11, 11));
        return true;
    }
    case ToolIcons::ReplaceColor:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kRed);
        p.drawRect(QRectF(2.5, 2.5, 9, 9));
        p.setBrush(kGreen);
        p.drawRect(QRectF(12.5, 12.5, 9, 9));
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree, counted anticlockwise from three o'clock. The
        // first arc goes from (20, 7) up to (15, 2), with its head made of the two strokes at (20,
        // 7). The second arc starts at the left point (4, 17) and goes down to (9, 22), with its
        // head at (4, 17).
        p.drawArc(QRectF(10, 2, 10, 10), 0 * 16, 90 * 16);
        p.drawLine(QPointF(20, 7), QPointF(18, 5));
        p.drawLine(QPointF(20, 7), QPointF(22, 5));
        p.drawArc(QRectF(4, 12, 10, 10), 180 * 16, 90 * 16);
        p.drawLine(QPointF(4, 17), QPointF(2, 19));
        p.drawLine(QPointF(4, 17), QPointF(6, 19));
        return true;
    default:
        return false;
    }
}

// The other chart tools: the hand, the highlight, back stitches, the pen sizes, text.
bool paintChartToolIcon(QPainter& p, ToolIcons::Kind kind)
{
    switch (kind) {
    case ToolIcons::Hand: {
        p.setPen(QPen(kInk, 1.6));
        const QPointF c(12, 12);
        // There is one arm per direction d, and n swaps d's coordinates to get the perpendicular.
        // For d = (1, 0) the shaft runs from (14, 12) to (21, 12), and the barbs go from (21, 12)
        // back to (18, 15) and (18, 9).
        for (const QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
            p.drawLine(c + d * 2, c + d * 9);
            const QPointF n(d.y(), d.x());
            p.drawLine(c + d * 9, c + d * 6 + n * 3);
            p.drawLine(c + d * 9, c + d * 6 - n * 3);
        }
        return true;
    }
    case ToolIcons::Highlight:
        cells(p, QRectF(2.5, 2.5, 19, 19), 3, false);
        // Nine cells in reading order at 6.33-pixel steps, with i % 3 the column and i / 3 the
        // row; cells 2, 4 and 6 make the red diagonal from the upper right to the lower left, and
        // the rest are grey.
        for (int i = 0; i < 9; ++i) {
            const QRectF cell(3 + (i % 3) * 6.33, 3 + (i / 3) * 6.33, 6, 6);
            p.fillRect(cell, i == 4 || i == 2 || i == 6 ? kRed : QColor(0xDC, 0xDC, 0xDC));
        }
        return true;
    case ToolIcons::BackStitch:
        cells(p, QRectF(2.5, 2.5, 19, 19), 3, true);
        // Two back-stitch segments meet at the grid's centre: one from the lower left, then one
        // straight to the right.
        p.setPen(QPen(kGreen, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 19), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(19, 12));
        return true;
    case ToolIcons::Pen1:
    case ToolIcons::Pen2:
    case ToolIcons::Pen3:
    case ToolIcons::Pen4: {
        // The footprint of the pen on a 4 x 4 grid of 5-pixel cells.
        const int size = kind - ToolIcons::Pen1 + 1;
        cells(p, QRectF(1.5, 1.5, 20, 20), 4, true);
        // With h = (size - 1) / 2, the footprint spans offsets -h to -h + size - 1, shifted by one
        // into the 4 x 4 grid. Size 1 fills cell (1, 1); size 2 fills a 2 x 2 block from (1, 1);
        // size 3 fills a 3 x 3 block from (0, 0) less its corners, five cells; size 4 fills the
        // whole grid less its corners, twelve cells.
        const int h = (size - 1) / 2;
        for (int dy = -h; dy <= -h + size - 1; ++dy)
            for (int dx = -h; dx <= -h + size - 1; ++dx) {
                const bool corner = (dx == -h || dx == -h + size - 1) && (dy == -h || dy == -h + size - 1);
                if (size >= 3 && corner)
                    continue;
                // Cells lie 5 pixels apart from x = 2 and are filled 4.5 wide, which leaves a gap
                // along each grid line.
                p.fillRect(QRectF(2 + (dx + 1) * 5, 2 + (dy + 1) * 5, 4.5, 4.5), kInk);
            }
        return true;
    }
    case ToolIcons::Text: {
        // A letter T of stitched cells on a small chart.
        cells(p, QRectF(1.5, 1.5, 20, 20), 5, true);
        // Cells lie 4 pixels apart from (2, 2) and are filled 3.5 wide; row 0 makes the bar of the
        // T and column 2 its stem.
        auto stitched = [&](int x, int y) { p.fillRect(QRectF(2 + x * 4, 2 + y * 4, 3.5, 3.5), kRed); };
        for (int x = 0; x < 5; ++x)
            stitched(x, 0);
        for (int y = 1; y < 5; ++y)
            stitched(2, y);
        return true;
    }
    default:
        return false;
    }
}

// The selection and what is done with a floating block.
bool paintBlockIcon(QPainter& p, ToolIcons::Kind kind)
{
    switch (kind) {
    case ToolIcons::Selection: {
        // A dashed frame over a chart with a red handle at each corner.
        cells(p, QRectF(2.5, 2.5, 19, 19), 3, true);
        // The frame spans 6.5 to 17.5 each way, and each red handle is a 3-pixel square centred on
        // a corner.
        p.setPen(QPen(kInk, 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6.5, 6.5, 11, 11));
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(kRed);
        for (const QPointF c :
             {QPointF(6.5, 6.5), QPointF(17.5, 6.5), QPointF(6.5, 17.5), QPointF(17.5, 17.5)})
            p.drawRect(QRectF(c - QPointF(1.5, 1.5), QSizeF(3, 3)));
        return true;
    }
    case ToolIcons::Merge:
        // A red block with an arrow laying it into the chart below.
        cells(p, QRectF(2.5, 12.5, 19, 9), 2, true);
        p.fillRect(QRectF(8, 2, 8, 6), kRed);
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 8), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(9.5, 12.5));
        p.drawLine(QPointF(12, 15), QPointF(14.5, 12.5));
        p.fillRect(QRectF(8.2, 16.2, 7.6, 5), kRed);
        return true;
    case ToolIcons::RotateRight:
    case ToolIcons::RotateLeft: {
        // A block and three quarters of a turn round it with the arrow's head at the end.
        const bool right = kind == ToolIcons::RotateRight;
        p.fillRect(QRectF(9, 9, 6, 6), kRed);
        p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc starts at the top (90 degrees) and turns 270 degrees: clockwise for RotateRight
        // (negative span) and anticlockwise for RotateLeft. It therefore ends at (3.5, 12) or
        // (20.5, 12), where the head is drawn.
        p.drawArc(QRectF(3.5, 3.5, 17, 17), 90 * 16, (right ? -270 : 270) * 16);
        const QPointF tip(right ? 3.5 : 20.5, 12);
        p.drawLine(tip, tip + QPointF(-3, -3.5));
        p.drawLine(tip, tip + QPointF(3, -3.5));
        return true;
    }
    case ToolIcons::MirrorHorz:
    case ToolIcons::MirrorVert: {
        // A shape and its mirror image across a dashed axis.
        const bool horz = kind == ToolIcons::MirrorHorz;
        // MirrorVert draws the same picture a quarter turned: rotate(90) after translate(24, 0)
        // maps (x, y) to (24 - y, x). The dashed axis from (12, 2) to (12, 22) thus becomes the
        // horizontal line from (22, 12) to (2, 12). The transform stays on this icon's own
        // painter.
        QTransform t;
        if (!horz)
            t.translate(24, 0).rotate(90);
        p.setTransform(t);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kRed);
        // A solid red triangle left of the axis, then its paler reflection at x to 24 - x on the
        // right.
        p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(10, 19), QPointF(3, 19)}));
        p.setBrush(QColor(0xF0, 0xC0, 0xC0));
        p.drawPolygon(QPolygonF({QPointF(14, 5), QPointF(14, 19), QPointF(21, 19)}));
        p.setPen(QPen(kAccent, 1.2, Qt::DashLine));
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        return true;
    }
    default:
        return false;
    }
}

QIcon drawn(ToolIcons::Kind kind)
{
    // Every drawn icon starts as a transparent 24 x 24 pixmap with antialiasing on, which is the
    // size all the painters' coordinates assume.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The first painter that returns true ends the loop; no kind is claimed by two painters, so
    // their order does not change the result.
    for (auto paint :
         {paintDocumentIcon, paintViewIcon, paintDrawingToolIcon, paintChartToolIcon, paintBlockIcon})
        if (paint(p, kind))
            break;
    return QIcon(pm);
}

} // namespace

QIcon ToolIcons::icon(Kind kind, const QStyle* style)
{
    // Open, Save, Undo and Redo take the style's own icons, so `style` is used only for these four
    // kinds; every other kind is drawn.
    switch (kind) {
    case Open:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case Save:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case Undo:
        return style->standardIcon(QStyle::SP_ArrowBack);
    case Redo:
        return style->standardIcon(QStyle::SP_ArrowForward);
    default:
        return drawn(kind);
    }
}

// qBound clamps the size into 1 to 4, so 0 gives the Pen1 icon and 7 the Pen4 icon; size 3 gives
// Pen1 + 2, which is Pen3.
QIcon ToolIcons::penIcon(int size) { return drawn(Kind(Pen1 + qBound(1, size, 4) - 1)); }

QIcon ToolIcons::viewIcon(bool grid, bool symbols)
{
    if (grid && symbols)
        return drawn(ViewBoth);
    if (grid)
        return drawn(ViewGrid);
    return drawn(symbols ? ViewSymbols : ViewNone);
}
