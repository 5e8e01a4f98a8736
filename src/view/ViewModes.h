#pragma once
// The view modes of the "Grid and symbols" menu: which entry shows the grid, the symbols or
// both, and the icon of each.

#include <QString>
#include <array>

struct ViewModeEntry
{
    const char* menuName; // the menu entry's object name
    const char* caption;  // shown text (translated by the window)
    bool grid;
    bool symbols;
};

namespace ViewModes {
// The four entries of the menu, in menu order.
inline constexpr std::array<ViewModeEntry, 4> kEntries{{
    {"MenuNone", "None", false, false},
    {"MenuGrid", "Grid", true, false},
    {"MenuSymbols", "Symbols", false, true},
    {"MenuGridSymbols", "Grid and symbols", true, true},
}};
// The icon of the menu entry "Grid and symbols" and the view tool button for a mode:
// 9 for neither, 42 for symbols only, 43 for grid only, 10 for both.
int iconFor(bool grid, bool symbols);
// Menu position of the entry for a mode.
int entryFor(bool grid, bool symbols);
} // namespace ViewModes
