/*
 * Decides whether a design of a requested size can exist. The per-side limit is checked first.
 * Then, when the free memory is known, both rasters plus any extra bytes must fit into it.
 */
#include "DesignLimits.h"

#include "core/LargeMemory.h"
#include "core/TStitch.h"
#include "files/QvxFile.h"

#include <QFile>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace DesignLimits {

qint64 rasterBytes(qint64 width, qint64 height)
{
    // 20 bytes per cell, so 1000 x 1000 cells need 20,000,000 bytes. A negative side counts as
    // zero.
    return 20 * qMax<qint64>(0, width) * qMax<qint64>(0, height);
}

qint64 availableMemory() { return availableMemoryBytes(); }

QString sizeProblem(TStitch& stitch, qint64 width, qint64 height, qint64 extraBytes, qint64 available)
{
    const qint64 side = qint64(kMaxDesignSide);
    if (width < 1 || height < 1 || width > side || height > side)
        return stitch
            .translate(QStringLiteral("A design must have from 1 to %1 cells each way; "
                                      "%2 x %3 cells is not possible."))
            .arg(side)
            .arg(width)
            .arg(height);
    // A negative extraBytes adds nothing, and an unknown amount of free memory (-1) skips this
    // test.
    if (available >= 0 && rasterBytes(width, height) + qMax<qint64>(0, extraBytes) > available)
        return stitch
            .translate(QStringLiteral("There is not enough memory for a design of "
                                      "%1 x %2 cells."))
            .arg(width)
            .arg(height);
    return {};
}

} // namespace DesignLimits
