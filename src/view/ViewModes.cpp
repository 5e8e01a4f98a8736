/*
 * Maps a grid and symbols mode to its icon number and to its entry in kEntries.
 */
#include "ViewModes.h"

namespace ViewModes {

int iconFor(bool grid, bool symbols)
{
    if (grid && symbols)
        return 10;
    if (grid)
        return 43;
    if (symbols)
        return 42;
    return 9;
}

int entryFor(bool grid, bool symbols)
{
    for (int i = 0; i < int(kEntries.size()); ++i) {
        if (kEntries[i].grid == grid && kEntries[i].symbols == symbols)
            return i;
    }
    // Every combination is listed, so this fallback to "None" is not reached.
    return 0;
}

} // namespace ViewModes
