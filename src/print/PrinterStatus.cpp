/*
 * Turns what the print system reports about a printer into the status word of PrinterStatus.h and
 * that word into a short text. `word` combines the queue state with CUPS state reasons, and
 * `parseReasons` splits a raw "printer-state-reasons" value into those reasons. `systemReasons`
 * loads the CUPS library at run time, looks the printer up, reads that option and frees the lookup
 * before returning.
 */
#include "PrinterStatus.h"

#include <QHash>
#include <QLibrary>
#include <bit>

namespace PrinterStatus {

QString text(quint32 status)
{
    // Indexed by bit position, so the order must match the enum in PrinterStatus.h: entry 0 is bit
    // 0 (Paused), entry 22 is bit 22 (DoorOpen).
    static const char* const names[] = {
        "PAUSED",        "ERROR",     "PENDING_DELETION",  "PAPER_JAM",     "PAPER_OUT",  "MANUAL_FEED",
        "PAPER_PROBLEM", "OFFLINE",   "IO_ACTIVE",         "BUSY",          "PRINTING",   "OUTPUT_BIN_FULL",
        "NOT_AVAILABLE", "WAITING",   "PROCESSING",        "INITIALIZING",  "WARMING_UP", "TONER_LOW",
        "NO_TONER",      "PAGE_PUNT", "USER_INTERVENTION", "OUT_OF_MEMORY", "DOOR_OPEN"};
    // Only a word with exactly one bit set gets a name: 0x10 is bit 4, "PAPER_OUT", while 0x18 has
    // two bits and falls through to "Ready".
    if (std::popcount(status) == 1) {
        const int bit = std::countr_zero(status);
        // Bits 23 to 31 have no entry and also give "Ready".
        if (bit < int(std::size(names)))
            return QString::fromLatin1(names[bit]);
    }
    return QStringLiteral("Ready");
}

quint32 word(int queueState, const QStringList& reasons)
{
    // Keys are the base reasons left after the ending is stripped below; several reasons may map
    // to the same bit.
    static const QHash<QString, quint32> byReason = {
        {QStringLiteral("paused"), Paused},
        {QStringLiteral("moving-to-paused"), Paused},
        {QStringLiteral("media-jam"), PaperJam},
        {QStringLiteral("media-empty"), PaperOut},
        {QStringLiteral("media-needed"), PaperOut},
        {QStringLiteral("input-tray-missing"), PaperProblem},
        {QStringLiteral("offline"), Offline},
        {QStringLiteral("shutdown"), Offline},
        {QStringLiteral("timed-out"), NotAvailable},
        {QStringLiteral("connecting-to-device"), Initializing},
        {QStringLiteral("output-area-full"), OutputBinFull},
        {QStringLiteral("toner-low"), TonerLow},
        {QStringLiteral("marker-supply-low"), TonerLow},
        {QStringLiteral("toner-empty"), NoToner},
        {QStringLiteral("marker-supply-empty"), NoToner},
        {QStringLiteral("door-open"), DoorOpen},
        {QStringLiteral("cover-open"), DoorOpen},
        {QStringLiteral("spool-area-full"), OutOfMemory},
    };
    quint32 bits = 0;
    // Taken by value, so chopping the ending does not change the caller's list.
    for (QString reason : reasons) {
        // At most one ending is removed: "media-empty-error" becomes "media-empty" and gives
        // PaperOut, "toner-low-warning" gives TonerLow.
        for (const char* suffix : {"-error", "-warning", "-report"})
            if (reason.endsWith(QLatin1String(suffix))) {
                reason.chop(int(qstrlen(suffix)));
                break;
            }
        // An unknown reason looks up the default 0 and adds no bit.
        bits |= byReason.value(reason, 0);
    }
    switch (queueState) {
    case 1: // printing
        bits |= Printing;
        break;
    case 2: // the last job was aborted
    case 3: // stopped: the reasons say why when they are known
        // Error is only a fallback: a stopped queue with "media-jam" gives PaperJam alone, and one
        // with no known reason gives Error.
        if (bits == 0)
            bits = Error;
        break;
    default:
        break;
    }
    return bits;
}

QStringList parseReasons(const QString& value)
{
    QStringList reasons;
    // Empty pieces are skipped and each piece trimmed, so " media-jam-error , paused" gives two
    // reasons and "none" gives an empty list.
    for (const QString& part : value.split(u',', Qt::SkipEmptyParts)) {
        const QString reason = part.trimmed();
        if (!reason.isEmpty() && reason != QLatin1String("none"))
            reasons << reason;
    }
    return reasons;
}

namespace {

// The parts of the CUPS library's interface that the reasons need (its stable C interface,
// declared here so that the build needs no CUPS headers and the program runs without CUPS).
struct CupsOption
{
    char* name;
    char* value;
};
struct CupsDest
{
    char* name;
    char* instance;
    int isDefault;
    int numOptions;
    CupsOption* options;
};
using GetNamedDest = CupsDest* (*)(void* http, const char* name, const char* instance);
using GetOption = const char* (*)(const char* name, int numOptions, CupsOption* options);
using FreeDests = void (*)(int numDests, CupsDest* dests);

} // namespace

QStringList systemReasons(const QString& printer)
{
    if (printer.isEmpty())
        return {};
    // Function-local statics: the library (major version 2) is loaded and its symbols resolved on
    // the first call only; later calls reuse the result.
    static QLibrary cups(QStringLiteral("cups"), 2);
    static const bool loaded = cups.load();
    if (!loaded)
        return {};
    static const auto getNamedDest = reinterpret_cast<GetNamedDest>(cups.resolve("cupsGetNamedDest"));
    static const auto getOption = reinterpret_cast<GetOption>(cups.resolve("cupsGetOption"));
    static const auto freeDests = reinterpret_cast<FreeDests>(cups.resolve("cupsFreeDests"));
    // If any of the three functions is missing, no reasons are read.
    if (!getNamedDest || !getOption || !freeDests)
        return {};
    const QByteArray name = printer.toUtf8();
    CupsDest* dest = getNamedDest(nullptr, name.constData(), nullptr);
    if (!dest)
        return {};
    // The returned text belongs to `dest`, which is freed two lines below, so it is copied into
    // QStrings first.
    const char* value = getOption("printer-state-reasons", dest->numOptions, dest->options);
    const QStringList reasons = value ? parseReasons(QString::fromUtf8(value)) : QStringList();
    freeDests(1, dest);
    return reasons;
}

} // namespace PrinterStatus
