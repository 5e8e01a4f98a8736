/*
 * Keeps the ghost button's state and, while the ghost is shown, owns the GhostOverlay that the
 * view draws. In Overlay mode the button toggles that layer. In Window mode it shows or hides the
 * picture in a separate window through signals. The GhostPicture is held by reference, so callers
 * must call ghostPictureReplaced() after changing it. The view only holds a pointer to the layer,
 * so the layer is removed from the view before it is destroyed.
 */
#include "GhostState.h"

#include "ChartView.h"
#include "core/PatternDocument.h"

GhostState::GhostState(ChartView& view, PatternDocument& document, GhostPicture& picture, QObject* parent)
    : QObject(parent), m_view(&view), m_doc(document), m_picture(picture)
{
    // A new background changes which ghost pixels leave the chart visible.
    connect(&m_doc, &PatternDocument::designReset, this, [this] {
        if (m_layer && m_layer->background() != m_doc.stitch().BackGroundColor) {
            updateBackground();
            m_view->repaintAll();
        }
    });
}

GhostState::~GhostState()
{
    // The view does not own the layer, which dies with this object, so the view must forget it
    // first.
    if (m_view)
        m_view->setGhostOverlay(nullptr);
}

void GhostState::ghostPictureReplaced()
{
    if (!m_picture.isLoaded()) {
        dropGhost();
        return;
    }
    // A layer already shown takes the new picture in place. Otherwise a new layer is created,
    // which also repaints.
    if (m_layer) {
        m_layer->setPicture(m_picture);
        m_view->repaintAll();
    } else {
        setShowGhostLayer(true);
    }
    setGhostLoaded(true);
    emit buttonPressed(true);
}

void GhostState::dropGhost()
{
    setShowGhostLayer(false);
    m_picture.drop();
    setGhostLoaded(false);
}

void GhostState::reinitialise()
{
    setShowGhostLayer(false);
    emit hideWindow();
    // The picture itself stays loaded; only the display state returns to its start.
    m_opacity = GhostOverlay::kStartOpacity;
    setButtonMode(ButtonMode::Overlay);
    emit buttonPressed(false);
}

void GhostState::setShowGhostLayer(bool on)
{
    if (on == showGhostLayer())
        return;
    if (!on) {
        // The overlay is detached before reset() so the view never keeps a pointer to a freed
        // layer.
        m_view->setGhostOverlay(nullptr);
        m_layer.reset();
        return;
    }
    if (!m_picture.isLoaded())
        return; // nothing to show
    m_layer = std::make_unique<GhostOverlay>();
    // Picture, opacity and background are set before the layer is handed to the view, because that
    // call repaints.
    m_layer->setPicture(m_picture);
    m_layer->setOpacity(m_opacity);
    updateBackground();
    m_view->setGhostOverlay(m_layer.get()); // repaints the chart
}

void GhostState::choosePercent(int percent)
{
    setButtonMode(ButtonMode::Overlay);
    emit buttonPressed(true);
    // Example: 50 % gives 50 x 255 / 100 = 127. It is stored before any layer is made, so a new
    // layer starts with it.
    m_opacity = GhostOverlay::opacityForPercent(percent);
    if (!m_layer) {
        setShowGhostLayer(true);
        return;
    }
    m_layer->setOpacity(m_opacity);
    m_view->repaintAll();
}

void GhostState::chooseShadowImage()
{
    setButtonMode(ButtonMode::Window);
    emit buttonPressed(true);
    // QImage is shared on copy: the window's picture stays as it is if this one changes.
    emit showWindow(m_picture.ghostPicture);
}

// Returns whether the button should now appear pressed.
bool GhostState::clickButton(bool windowVisible)
{
    if (m_mode == ButtonMode::Overlay) {
        setShowGhostLayer(!showGhostLayer());
        return showGhostLayer();
    }
    if (windowVisible) {
        emit hideWindow();
        return false;
    }
    emit showWindow(m_picture.ghostPicture);
    return true;
}

void GhostState::windowClosedWhileActive()
{
    if (m_mode == ButtonMode::Window)
        emit buttonPressed(false);
}

void GhostState::setGhostLoaded(bool on)
{
    // Signals fire only on a real change, as in setButtonMode().
    if (on == m_loaded)
        return;
    m_loaded = on;
    emit loadedChanged(on);
}

void GhostState::setButtonMode(ButtonMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit buttonModeChanged(mode);
}

void GhostState::updateBackground()
{
    if (m_layer)
        m_layer->setBackground(m_doc.stitch().BackGroundColor);
}
