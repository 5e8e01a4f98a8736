/*
 * Computes the ghost size a conversion leaves from the adjusted picture's size.
 */
#include "GhostPicture.h"

#include <algorithm>
#include <cmath>

QSize conversionGhostSize(QSize adjusted)
{
    const int w = adjusted.width(), h = adjusted.height();
    if (w <= kMaxGhostSide && h <= kMaxGhostSide)
        return adjusted;
    const double m = std::max(w, h);
    // For example, 3000 x 1500 gives 1000 x 500, and 5000 x 2 gives 1000 x 1 because of the
    // minimum of 1.
    return QSize(std::max(1, int(std::floor(w / m * kMaxGhostSide))),
                 std::max(1, int(std::floor(h / m * kMaxGhostSide))));
}
