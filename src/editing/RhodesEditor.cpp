/*
 * Edits a catalogue of Rhodes stitch definitions held by reference: selecting an entry, adding,
 * editing and deleting one, and drawing or erasing its back stitches on a grid of half-cell nodes.
 * m_edited points either into the catalogue or, while adding, at the definition m_new owns, and
 * every drawing call works through it. Editing begins with actAdd or actEdit and ends with actOK
 * or actCancel; select is ignored while a mode is active. Each change repaints the grid and
 * stitches into m_surface, while m_overlay holds only the preview of a stitch in progress.
 */
#include "RhodesEditor.h"

#include "PointerMapping.h"
#include "core/ColorTypes.h"

#include <QPainter>
#include <algorithm>

RhodesEditor::RhodesEditor(TRhodeList& catalogue) : m_catalogue(catalogue)
{
    resize();
    redraw();
}

RhodesEditor::~RhodesEditor() = default;

QList<int> RhodesEditor::listOrder() const
{
    QList<int> order;
    for (int i = 0; i < int(m_catalogue.size()); ++i)
        order.append(i);
    // A stable sort, so entries with equal names keep their catalogue order: names B, A, B give
    // the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return QString::localeAwareCompare(m_catalogue[size_t(a)]->name, m_catalogue[size_t(b)]->name) < 0;
    });
    return order;
}

bool RhodesEditor::canEdit() const
{
    return fMode == modNone && m_selected >= 0 && m_selected < int(m_catalogue.size())
        && !m_catalogue[size_t(m_selected)]->original;
}

void RhodesEditor::select(int position)
{
    if (fMode != modNone)
        return;
    m_pending = false;
    // Any position out of range, such as -1, clears the selection and leaves an empty grid.
    if (position < 0 || position >= int(m_catalogue.size())) {
        m_selected = -1;
        m_edited = nullptr;
        m_name.clear();
        redraw();
        return;
    }
    m_selected = position;
    m_edited = m_catalogue[size_t(position)].get();
    // The grid takes the size of the selected definition.
    fcellsX = m_edited->width;
    fCellsY = m_edited->height;
    m_name = m_edited->name;
    resize();
    redraw();
}

void RhodesEditor::setMode(TMode m)
{
    fMode = m;
    m_tool = toolDraw;
    m_pending = false;
}

void RhodesEditor::actAdd()
{
    if (!canNew())
        return;
    // m_new owns the new definition until actOK moves it into the catalogue.
    m_new = std::make_unique<TRhode>();
    m_new->width = fcellsX;
    m_new->height = fCellsY;
    m_edited = m_new.get();
    m_name.clear();
    setMode(modAdd);
    redraw();
}

void RhodesEditor::actEdit()
{
    if (!canEdit())
        return;
    m_edited = m_catalogue[size_t(m_selected)].get();
    // Saved so that actCancel can restore the stitches if all of them were erased.
    m_stitchesBefore = m_edited->stitches;
    setMode(modEdit);
    redraw();
}

int RhodesEditor::actDelete()
{
    if (!canDelete())
        return -1;
    const int position = m_selected;
    // The erased entry is destroyed, so m_edited, which may point at it, is cleared.
    m_catalogue.erase(m_catalogue.begin() + position);
    m_selected = -1;
    m_edited = nullptr;
    m_name.clear();
    redraw();
    return position;
}

QString RhodesEditor::okProblem() const
{
    if (editing() && m_edited && m_edited->stitches.isEmpty())
        return QStringLiteral("Draw at least one stitch of the Rhodes stitch first.");
    return {};
}

int RhodesEditor::actOK()
{
    if (!editing() || !m_edited || !okProblem().isEmpty())
        return -1;
    m_edited->name = m_name;
    m_edited->width = fcellsX;
    m_edited->height = fCellsY;
    int position = m_selected;
    // When editing, the entry was changed in place and keeps its position; a new one goes to the
    // end.
    if (fMode == modAdd) {
        m_catalogue.push_back(std::move(m_new));
        position = int(m_catalogue.size()) - 1;
    }
    setMode(modNone);
    m_selected = position;
    m_edited = m_catalogue[size_t(position)].get();
    redraw();
    return position;
}

void RhodesEditor::actCancel()
{
    if (!editing())
        return;
    // A new definition is dropped; changes to an existing one stay (it is changed in place),
    // and so does its size, which the stitches drawn may need.
    const bool adding = fMode == modAdd;
    if (!adding && m_edited) {
        if (m_edited->stitches.isEmpty())
            m_edited->stitches = m_stitchesBefore;
        // The kept stitches may reach beyond the stored size, so it grows to fit them.
        m_edited->width = std::max(m_edited->width, stitchExtent().width());
        m_edited->height = std::max(m_edited->height, stitchExtent().height());
    }
    m_new.reset();
    setMode(modNone);
    // select reads the size and name back from the definition.
    select(adding ? -1 : m_selected);
}

void RhodesEditor::setTool(Tool tool)
{
    if (!editing())
        return;
    m_tool = tool;
    m_pending = false;
    m_overlay.fill(0);
}

void RhodesEditor::setName(const QString& text) { m_name = text.toUpper(); }

QSize RhodesEditor::stitchExtent() const
{
    // Grid points count half cells, so (p + 1) / 2 is the number of cells a point needs: x = 3
    // needs 2 cells. The result is never below 1 x 1.
    int x = 1, y = 1;
    if (m_edited) {
        for (const TBackStitch& s : m_edited->stitches) {
            x = std::max({x, (s.FromPoint.x() + 1) / 2, (s.ToPoint.x() + 1) / 2});
            y = std::max({y, (s.FromPoint.y() + 1) / 2, (s.ToPoint.y() + 1) / 2});
        }
    }
    return {x, y};
}

int RhodesEditor::setCellsX(int n)
{
    // The width cannot drop below what the stitches need or rise above kMaxCells; the value kept
    // is returned.
    fcellsX = std::clamp(n, stitchExtent().width(), kMaxCells);
    resize();
    redraw();
    return fcellsX;
}

int RhodesEditor::setCellsY(int n)
{
    fCellsY = std::clamp(n, stitchExtent().height(), kMaxCells);
    resize();
    redraw();
    return fCellsY;
}

void RhodesEditor::setZoom(int z)
{
    fZoom = std::max(1, z);
    resize();
    redraw();
}

// One extra pixel so that the last grid line, at fZoom times the cell count, lies inside the
// image.
QSize RhodesEditor::surfaceSize() const { return {fZoom * fcellsX + 1, fZoom * fCellsY + 1}; }

void RhodesEditor::resize()
{
    // Both images are recreated blank; callers redraw afterwards.
    m_surface = QImage(surfaceSize(), QImage::Format_ARGB32);
    m_surface.fill(0xFFFFFFFFu);
    m_overlay = QImage(surfaceSize(), QImage::Format_ARGB32);
    m_overlay.fill(0);
}

void RhodesEditor::redraw()
{
    m_surface.fill(0xFFFFFFFFu);
    m_overlay.fill(0);
    QPainter p(&m_surface);
    p.setPen(QPen(QColor::fromRgba(kGridColor), 1));
    for (int y = 0; y <= fCellsY; ++y)
        p.drawLine(0, y * fZoom, fcellsX * fZoom, y * fZoom);
    for (int x = 0; x <= fcellsX; ++x)
        p.drawLine(x * fZoom, 0, x * fZoom, fCellsY * fZoom);
    if (!m_edited)
        return;
    p.setPen(QPen(QColor::fromRgba(kStitchColor), kStitchPen, Qt::SolidLine, Qt::RoundCap));
    for (const TBackStitch& s : m_edited->stitches)
        p.drawLine(pixelOf(s.FromPoint), pixelOf(s.ToPoint));
}

QPoint RhodesEditor::gridPointAt(QPoint px) const
{
    // Pixels are scaled to half cells and passed through Rnd: at fZoom 10, pixel 14 gives 2.8. The
    // result is then clamped to the grid.
    const int x = Rnd(double(px.x()) / fZoom * 2);
    const int y = Rnd(double(px.y()) / fZoom * 2);
    return {std::clamp(x, 0, 2 * fcellsX), std::clamp(y, 0, 2 * fCellsY)};
}

// Integer division: at an odd zoom, half-cell nodes fall on the truncated pixel.
QPoint RhodesEditor::pixelOf(QPoint g) const { return {fZoom * g.x() / 2, fZoom * g.y() / 2}; }

void RhodesEditor::mousePress(QPoint px)
{
    if (!editing() || !m_edited)
        return;
    if (m_tool == toolDraw) {
        const QPoint g = gridPointAt(px);
        // A stitch takes two presses: the first stores its start and the second appends it.
        if (!m_pending) {
            m_start = g;
            m_pending = true;
            return;
        }
        m_edited->stitches.append(TBackStitch{m_start, g, 0, 0});
        m_pending = false;
        redraw();
        return;
    }
    // Erase: the newest stitch meeting the 5 x 5 pixel square round the pointer.
    m_pending = false;
    const QPointF lo(px.x() - 2, px.y() - 2), hi(px.x() + 2, px.y() + 2);
    // Stitches are searched from the newest back, and only the first one found is removed.
    for (int i = int(m_edited->stitches.size()) - 1; i >= 0; --i) {
        const TBackStitch& s = m_edited->stitches.at(i);
        if (segmentMeetsRect(pixelOf(s.FromPoint), pixelOf(s.ToPoint), lo, hi)) {
            m_edited->stitches.removeAt(i);
            break;
        }
    }
    redraw();
}

void RhodesEditor::mouseMove(QPoint px)
{
    // The overlay is cleared on every move, so only the current preview line shows, and only while
    // a start is pending with the draw tool.
    m_overlay.fill(0);
    if (!editing() || !m_pending || m_tool != toolDraw)
        return;
    QPainter p(&m_overlay);
    p.setPen(QPen(QColor::fromRgba(kPreviewColor), kStitchPen, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pixelOf(m_start), pixelOf(gridPointAt(px)));
}
