/*
 * Paints each ShapeIcons::Kind as a 24 x 24 pixmap: a white chart of 5 x 5 cells, the figure's
 * cells filled in, then grid lines and a frame drawn over them. The helpers only paint cells, and
 * icon() chooses which cells each kind gets. Every kind ends with grid(), except the outline icon:
 * it draws its grid before its stitch line and returns early, so the line stays on top.
 */
#include "ShapeIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor kInk(0x30, 0x30, 0x40);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGridLine(0x90, 0x90, 0xA0);
const QColor kRed(0xC8, 0x30, 0x30);
const QColor kGreen(0x30, 0x98, 0x48);
const QColor kLightGreen(0xB8, 0xE0, 0xC0);
const QColor kBlue(0x30, 0x60, 0xB0);

// A chart of 5 x 5 cells of 4 pixels from (2, 2), with a frame round it.
constexpr int kCells = 5;
constexpr int kCell = 4;
constexpr int kOrigin = 2;

// Cell (x, y) covers 4 x 4 pixels from (2 + 4x, 2 + 4y). For example, (2, 3) starts at (10, 14),
// and the whole chart spans pixels 2 to 21.
QRectF cellRect(int x, int y) { return QRectF(kOrigin + x * kCell, kOrigin + y * kCell, kCell, kCell); }

void chart(QPainter& p) { p.fillRect(QRectF(kOrigin, kOrigin, kCells * kCell, kCells * kCell), kPaper); }

void fill(QPainter& p, std::initializer_list<QPoint> cells, const QColor& colour)
{
    for (const QPoint& c : cells)
        p.fillRect(cellRect(c.x(), c.y()), colour);
}

// QRect's right() and bottom() are left + width - 1 and top + height - 1, so the loops are
// inclusive: QRect(0, 1, 5, 4) fills columns 0 to 4 and rows 1 to 4.
void block(QPainter& p, const QRect& cells, const QColor& colour)
{
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x)
            p.fillRect(cellRect(x, y), colour);
}

// Grid lines between the cells and the frame, drawn over the cells.
void grid(QPainter& p)
{
    p.setPen(QPen(kGridLine, 1));
    for (int i = 1; i < kCells; ++i) {
        // The half pixel puts a 1-pixel pen on a single pixel column or row. For i = 1 the line
        // lies at 6.5, the first pixel of the second cell.
        const qreal o = kOrigin + i * kCell + 0.5;
        p.drawLine(QPointF(o, kOrigin), QPointF(o, kOrigin + kCells * kCell));
        p.drawLine(QPointF(kOrigin, o), QPointF(kOrigin + kCells * kCell, o));
    }
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    // The rectangle from 1.5 to 22.5 puts the frame on pixels 1 and 22, just outside the cells.
    p.drawRect(QRectF(kOrigin - 0.5, kOrigin - 0.5, kCells * kCell + 1, kCells * kCell + 1));
}

// The twelve edge cells of the chart, without its four corners. The filled circle adds the 3 x 3
// middle to these.
const std::initializer_list<QPoint> kCircleRim = {{2, 4}, {2, 0}, {4, 2}, {0, 2}, {3, 4}, {1, 4},
                                                  {3, 0}, {1, 0}, {4, 3}, {0, 3}, {4, 1}, {0, 1}};

} // namespace

QIcon ShapeIcons::icon(Kind kind)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    chart(p);
    switch (kind) {
    case Line:
        fill(p, {{0, 4}, {1, 3}, {2, 3}, {3, 2}, {4, 1}}, kRed);
        break;
    case Rectangle:
        fill(p,
             {{0, 1},
              {1, 1},
              {2, 1},
              {3, 1},
              {4, 1},
              {0, 2},
              {4, 2},
              {0, 3},
              {4, 3},
              {0, 4},
              {1, 4},
              {2, 4},
              {3, 4},
              {4, 4}},
             kRed);
        break;
    case FilledRectangle:
        block(p, QRect(0, 1, 5, 4), kRed);
        break;
    case Circle:
        fill(p, kCircleRim, kRed);
        break;
    case FilledCircle:
        fill(p, kCircleRim, kRed);
        block(p, QRect(1, 1, 3, 3), kRed);
        break;
    case InlineBorder:
        // A green region whose own edge cells are painted.
        block(p, QRect(0, 0, 5, 5), kGreen);
        block(p, QRect(0, 0, 5, 1), kRed);
        block(p, QRect(0, 4, 5, 1), kRed);
        block(p, QRect(0, 0, 1, 5), kRed);
        block(p, QRect(4, 0, 1, 5), kRed);
        break;
    case OutlineBorder:
        // A ring round a green region.
        block(p, QRect(1, 1, 3, 3), kGreen);
        fill(p,
             {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {4, 1}, {0, 2}, {4, 2}, {0, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}},
             kRed);
        break;
    case CornerRound:
    case CornerSharp:
        block(p, QRect(2, 2, 3, 3), kGreen);
        // An L of red cells along the top and left of the green block. Only the sharp corner also
        // fills (1, 1), where the two arms meet.
        fill(p, {{1, 2}, {1, 3}, {1, 4}, {2, 1}, {3, 1}, {4, 1}}, kRed);
        if (kind == CornerSharp)
            fill(p, {{1, 1}}, kRed);
        break;
    case Outline: {
        // Back stitches along the edges of an L-shaped region.
        fill(p, {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {3, 3}}, kLightGreen);
        grid(p);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        auto at = [](int x, int y) { return QPointF(kOrigin + x * kCell, kOrigin + y * kCell); };
        // The points are cell corners tracing the border of the light-green L, so at(1, 1) is
        // pixel (6, 6) and at(4, 4) is (18, 18).
        const QPointF edge[] = {at(1, 1), at(3, 1), at(3, 3), at(4, 3), at(4, 4), at(1, 4), at(1, 1)};
        p.drawPolyline(edge, 7);
        return QIcon(pm);
    }
    case FillModeOff:
        block(p, QRect(0, 0, 5, 5), QColor(0xE4, 0xE4, 0xE8));
        block(p, QRect(1, 1, 3, 3), QColor(0xB0, 0xB0, 0xB8));
        break;
    }
    grid(p);
    return QIcon(pm);
}
