/*
 * Derives each command's enabled state from a GuiContext. Cut, copy, paste, merge, rotate, mirror,
 * the quarter tool and the wizard follow the context flags, and the rest are enabled whenever a
 * design is open.
 */
#include "CommandStates.h"

namespace GuiStates {

CommandStates reset() { return {}; }

CommandStates update(const GuiContext& c)
{
    CommandStates s;
    s.patternSettings = true;
    s.save = true;
    s.print = true;
    s.cut = c.hasSelection;
    s.copy = c.hasSelection;
    // Rotate and mirror copy this value, so all three need a selection with a floating block over
    // it.
    s.merge = c.hasSelection && c.hasFloating;
    s.rotate = s.merge;
    s.mirror = s.merge;
    s.paste = c.hasCopied;
    s.zoom = true;
    s.tools = true;
    s.quarterTool = !c.knittingMode;
    s.view = true;
    s.colorRadios = true;
    s.colorGrid = true;
    s.chartImage = true;
    s.scrollBars = true;
    s.wizard = c.openedPicture;
    return s;
}

} // namespace GuiStates
