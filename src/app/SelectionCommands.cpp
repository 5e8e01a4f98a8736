/*
 * Mirrors the ToolController's selection frame and floating block onto a SelectionLayer that the
 * ChartView draws as its overlay. Each tools signal updates the layer, repaints only the dirty
 * rectangles the layer returns, and switches the cursor or the 20 ms dash timer. The main window's
 * UpdateGUI runs only when the cut, paste or merge states no longer match the tools. Menu and
 * button handlers pass straight on to the tools; paste and a new floating block also resync the
 * tool buttons.
 */
#include "SelectionCommands.h"

#include "ChartWidget.h"
#include "MainWindow.h"
#include "editing/ToolController.h"
#include "view/ChartView.h"
#include "view/SelectionLayer.h"

#include <QTimer>

namespace {

// The clipboard as the floating block shows it; the rasters are shared, not copied.
FloatingPicture pictureOf(const TClipboard& clip)
{
    FloatingPicture p;
    p.cells = clip.ClipCross;
    p.quarters = clip.ClipQuarter;
    p.empty = clip.background;
    p.backStitches = clip.ClipBackStitches;
    // Each rhode's stitches are copied with the rhode's colour set on them, giving one flat list;
    // for example, two rhodes of three stitches each give six entries.
    for (const auto& r : clip.ClipRhodes)
        for (TBackStitch s : r->stitches) {
            s.Color = r->color;
            p.rhodeStitches.append(s);
        }
    p.knots = clip.ClipFrenchKnots;
    return p;
}

Qt::CursorShape cursorFor(TDragState part)
{
    // Edges give one-axis resize cursors and corners give diagonal ones: top-left and bottom-right
    // share one diagonal, the other two corners the other; any other part gives the arrow.
    switch (part) {
    case dsMove:
        return Qt::SizeAllCursor;
    case dsLeft:
    case dsRight:
        return Qt::SizeHorCursor;
    case dsTop:
    case dsBottom:
        return Qt::SizeVerCursor;
    case dsTopLeft:
    case dsBottomRight:
        return Qt::SizeFDiagCursor;
    case dsTopRight:
    case dsBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

SelectionCommands::SelectionCommands(MainWindow& window, ToolController& tools, ChartView& view,
                                     ChartWidget& chart)
    : QObject(&window), m_window(window), m_tools(tools), m_view(view), m_chart(chart)
{
    // The layer is owned here and handed to the view before any signal is connected, so the first
    // update already finds an overlay.
    m_selectionLayer = std::make_unique<SelectionLayer>();
    m_view.setSelectionOverlay(m_selectionLayer.get());

    connect(&m_tools, &ToolController::selectionChanged, this, &SelectionCommands::selectionFrameChanged);
    connect(&m_tools, &ToolController::floatingBlockChanged, this, &SelectionCommands::floatingBlockChanged);
    connect(&m_tools, &ToolController::frameHoverChanged, this, [this](TDragState part) {
        // With no frame part under the mouse, the cursor goes back to the current tool's cursor.
        if (part == dsNone)
            m_chart.setToolCursor(m_tools.mode());
        else
            m_chart.viewport()->setCursor(cursorFor(part));
    });

    // The frame's dashes march while the selection tool is active.
    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setObjectName(QStringLiteral("TimerSelection"));
    m_selectionTimer->setInterval(20);
    connect(m_selectionTimer, &QTimer::timeout, this, [this] {
        // Each tick advances the dashes and repaints only the rectangles that advanceDashes
        // returns.
        for (const QRect& r : m_selectionLayer->advanceDashes(m_view.geometry()))
            m_view.repaintRect(r);
    });
}

// The view's overlay pointer is cleared before the owned layer is destroyed along with this
// object.
SelectionCommands::~SelectionCommands() { m_view.setSelectionOverlay(nullptr); }

void SelectionCommands::updateSelectionCommands()
{
    // The full update repaints the chart: it runs only when a clipboard command changes state,
    // not for every step of a drag.
    const bool selecting = m_tools.mode() == modSelection;
    const TFloatingBlock& block = m_tools.floatingBlock();
    const CommandStates& states = m_window.commandStates();
    // The three flags mirror the context that UpdateGUI builds; for example, in selection mode
    // with nothing floating, a stored merge of true differs, so UpdateGUI runs.
    if (states.cut != selecting || states.paste != block.hasClipboard()
        || states.merge != (selecting && block.floating()))
        m_window.UpdateGUI();
}

void SelectionCommands::selectionFrameChanged()
{
    const ChartGeometry g = m_view.geometry();
    const TSelection& s = m_tools.selection();
    // An inactive selection passes an empty rectangle, which removes the frame from the layer.
    QRect dirty = m_selectionLayer->setFrame(s.active() ? s.SelectionRect() : QRect(), g);
    const TFloatingBlock& block = m_tools.floatingBlock();
    // When the frame changes and the block's top-left has moved too, the block picture is moved as
    // well; both dirty areas are joined and repainted once.
    if (m_selectionLayer->hasBlock() && m_selectionLayer->blockTopLeft() != block.topLeft())
        dirty |= m_selectionLayer->moveBlock(block.topLeft(), g);
    if (!dirty.isEmpty())
        m_view.repaintRect(dirty);
    // The dash timer runs only while a selection is active.
    if (s.active())
        m_selectionTimer->start();
    else
        m_selectionTimer->stop();
    updateSelectionCommands();
}

void SelectionCommands::floatingBlockChanged()
{
    const ChartGeometry g = m_view.geometry();
    const TFloatingBlock& block = m_tools.floatingBlock();
    // A floating block is rebuilt from the clipboard at its top-left; otherwise the block is
    // cleared from the layer.
    const QRect dirty = block.floating()
        ? m_selectionLayer->setBlock(pictureOf(block.clipboard()), block.topLeft(), g)
        : m_selectionLayer->clearBlock(g);
    if (!dirty.isEmpty())
        m_view.repaintRect(dirty);
    updateSelectionCommands();
}

void SelectionCommands::MenuCopyClick() { m_tools.selectionCopy(); }

void SelectionCommands::MenuCutClick() { m_tools.selectionCut(); }

void SelectionCommands::MenuPasteClick()
{
    m_tools.selectionPaste();
    // syncToolButtons rereads the tool mode, so the cursor and the pen button follow whatever mode
    // the paste leaves.
    m_window.syncToolButtons();
}

void SelectionCommands::MenuMergeClick()
{
    // Merge does nothing while its command state is off, whatever called it.
    if (!m_window.commandStates().merge)
        return;
    m_tools.selectionMerge();
}

void SelectionCommands::ButtonRotateRightClick() { m_tools.rotateRight(); }

void SelectionCommands::ButtonRotateLeftClick() { m_tools.rotateLeft(); }

void SelectionCommands::ButtonMirrorHorzClick() { m_tools.mirrorHorizontal(); }

void SelectionCommands::ButtonMirrorVertClick() { m_tools.mirrorVertical(); }

void SelectionCommands::startFloatingBlock(TClipboard clip)
{
    m_tools.startFloatingBlock(std::move(clip));
    // The tool buttons are resynced for the same reason as after a paste.
    m_window.syncToolButtons();
}
