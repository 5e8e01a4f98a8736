/*
 * Allocates large images and byte arrays and, on Linux, advises the kernel to back them with 2 MiB
 * huge pages. It also estimates how much memory can still be allocated. That estimate comes from
 * /proc/meminfo, then from free physical pages, and is capped by the address-space limit; it is -1
 * when nothing is known.
 */
#include "LargeMemory.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <QFile>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
}

void adviseHugePages(void* data, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The range is rounded inward to whole huge pages. For example, begin 0x1000 with 5 MiB gives
    // first 0x200000 and last 0x400000, which is one 2 MiB page. A block smaller than a page
    // spanning no boundary gives last <= first and is skipped.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (data == nullptr || last <= first)
        return;
    // Only advice: a kernel without transparent huge pages refuses it and nothing changes.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

QImage newLargeImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (!image.isNull())
        adviseHugePages(image.bits(), std::size_t(image.sizeInBytes()));
    return image;
}

QByteArray newLargeByteArray(qsizetype size)
{
    try {
        // The contents are uninitialized. When the allocation fails by throwing std::bad_alloc, an
        // empty array is returned, so callers test for emptiness.
        QByteArray bytes(size, Qt::Uninitialized);
        adviseHugePages(bytes.data(), std::size_t(size));
        return bytes;
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}

qint64 availableMemoryBytes()
{
    qint64 available = -1;
#if defined(Q_OS_LINUX)
    // MemAvailable counts the page cache the kernel gives up on demand; free pages alone would
    // refuse sizes that fit easily.
    QFile info(QStringLiteral("/proc/meminfo"));
    if (info.open(QIODevice::ReadOnly)) {
        while (!info.atEnd() && available < 0) {
            const QByteArray line = info.readLine();
            if (line.startsWith("MemAvailable:")) {
                bool ok = false;
                // mid(13) skips "MemAvailable:". The first token after it is the amount in KiB,
                // which is multiplied by 1024.
                const qint64 kib = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
                if (ok)
                    available = kib * 1024;
            }
        }
    }
#endif
#if defined(Q_OS_UNIX) && defined(_SC_AVPHYS_PAGES)
    if (available < 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            available = qint64(pages) * pageSize;
    }
#endif
#if defined(Q_OS_UNIX)
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // rlim_t is unsigned, so it is clamped before the conversion to qint64. The limit also
        // stands in for an unknown amount.
        const qint64 cap = qint64(std::min<rlim_t>(limit.rlim_cur, rlim_t(INT64_MAX)));
        available = available < 0 ? cap : std::min(available, cap);
    }
#endif
    return available;
}
