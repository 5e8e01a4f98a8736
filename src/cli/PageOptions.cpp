/*
 * Turns page options from the command line into a PageOptions value and turns that into a page
 * layout. parsePageOptions sets the TPrintOptions flags through a table of member pointers, stores
 * the position and paper choices, and checks the valued options only after the whole list is read,
 * because their rules depend on --export and --tiles wherever they appear. Words it does not know
 * go back to the caller in rest. layoutPages then copies export sizes into the document's print
 * settings, builds and sorts the key list, and lets TPreview compute the pages.
 */
#include "PageOptions.h"

#include "core/PatternDocument.h"
#include "print/PaperDevice.h"

namespace {

// field points at the TPrintOptions member to set, and value is what the flag sets it to, false
// for the "--no-" flags.
struct Flag
{
    const char* name;
    bool TPrintOptions::*field;
    bool value;
};

// Matched exactly; a flag repeated just sets the same value again.
const Flag kFlags[] = {
    {"--export", &TPrintOptions::exportMode, true},
    {"--no-inline-border", &TPrintOptions::inlineBorder, false},
    {"--page-numbers", &TPrintOptions::pageNumbers, true},
    {"--grid-numbers", &TPrintOptions::gridNumbers, true},
    {"--backstitches-separate", &TPrintOptions::backStitchesSeparate, true},
    {"--no-legend-size", &TPrintOptions::legendSize, false},
    {"--title-page", &TPrintOptions::title, true},
    {"--no-design", &TPrintOptions::design, false},
    {"--no-legend", &TPrintOptions::legend, false},
    {"--labels", &TPrintOptions::labels, true},
    {"--info", &TPrintOptions::info, true},
    {"--contents", &TPrintOptions::contents, true},
    {"--stitch-steps", &TPrintOptions::stitchList, true},
    {"--tiles", &TPrintOptions::evenTiles, true},
};

// Columns and rows a tile repeats from its neighbours when --overlap is not given.
constexpr int kDefaultTileOverlap = 2;

// --key names, matched exactly.
const std::pair<const char*, TPosition> kPositions[] = {
    {"left", pLeft}, {"top", pTop}, {"right", pRight}, {"bottom", pBottom}, {"separate", pSeparate}};

// --paper names, matched without regard to case, so "A4" works too.
const std::pair<const char*, QPageSize::PageSizeId> kPapers[] = {
    {"a4", QPageSize::A4}, {"a3", QPageSize::A3}, {"letter", QPageSize::Letter}};

// value is written only on success; the error names the option and its range.
bool number(const QString& name, const QString& text, int lo, int hi, std::optional<int>& value,
            QString& error)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) {
        error = QStringLiteral("%1 needs a whole number from %2 to %3").arg(name).arg(lo).arg(hi);
        return false;
    }
    value = v;
    return true;
}

} // namespace

// Shown after "Page options:" in both the full help and the help of layout and export.
QString pageOptionsUsage()
{
    return QStringLiteral(
        "          [--export] [--width N] [--height N] [--grid N]\n"
        "          [--key left|top|right|bottom|separate] [--no-inline-border] [--page-numbers]\n"
        "          [--grid-numbers] [--backstitches-separate] [--no-legend-size] [--title-page]\n"
        "          [--no-design] [--no-legend] [--labels] [--info] [--contents] [--stitch-steps]\n"
        "          [--paper a4|a3|letter] [--landscape] [--tiles [--overlap N]]\n");
}

bool parsePageOptions(const QStringList& args, PageOptions& page, QStringList& rest, QString& error)
{
    QString widthText, heightText, gridText, overlapText;
    bool paperGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool done = false;
        // The whole table is scanned, so every entry matching this word is applied.
        for (const Flag& f : kFlags) {
            if (a == QLatin1String(f.name)) {
                page.options.*f.field = f.value;
                done = true;
            }
        }
        // Counts as a paper choice, so it conflicts with --export like --paper does.
        if (a == QLatin1String("--landscape")) {
            page.format = fLandscape;
            paperGiven = true;
            done = true;
        }
        if (done)
            continue;
        const bool valued = a == QLatin1String("--width") || a == QLatin1String("--height")
            || a == QLatin1String("--grid") || a == QLatin1String("--key") || a == QLatin1String("--paper")
            || a == QLatin1String("--overlap");
        if (!valued) {
            rest << a;
            continue;
        }
        // A valued option as the last word has nothing to take.
        if (i + 1 >= args.size()) {
            error = QStringLiteral("option %1 needs a value").arg(a);
            return false;
        }
        const QString v = args[++i];
        if (a == QLatin1String("--width"))
            widthText = v;
        else if (a == QLatin1String("--height"))
            heightText = v;
        else if (a == QLatin1String("--grid"))
            gridText = v;
        else if (a == QLatin1String("--overlap"))
            overlapText = v;
        else if (a == QLatin1String("--key")) {
            bool known = false;
            for (const auto& [name, pos] : kPositions)
                if (v == QLatin1String(name)) {
                    page.position = pos;
                    known = true;
                }
            if (!known) {
                error = QStringLiteral("--key needs one of left, top, right, bottom, separate");
                return false;
            }
        } else {
            bool known = false;
            for (const auto& [name, id] : kPapers)
                if (v.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                    page.paper = id;
                    known = true;
                }
            if (!known) {
                error = QStringLiteral("--paper needs one of a4, a3, letter");
                return false;
            }
            paperGiven = true;
        }
    }

    // From here on, the checks depend on the full list, so the order of the options does not
    // matter.
    const bool ex = page.options.exportMode;
    if (!ex && (!widthText.isEmpty() || !heightText.isEmpty())) {
        error = QStringLiteral("--width and --height set the size of exported pages: add --export");
        return false;
    }
    if (ex && paperGiven) {
        error = QStringLiteral("--paper and --landscape choose printer pages: leave out --export");
        return false;
    }
    if (!widthText.isEmpty() && !number("--width", widthText, 1, 32767, page.width, error))
        return false;
    if (!heightText.isEmpty() && !number("--height", heightText, 1, 32767, page.height, error))
        return false;
    // The allowed grid depends on the page kind: "--grid 5 --export" passes the 1 to 1000 export
    // range, while "--grid 5" alone fails the 90 to 2010 printer range.
    if (!gridText.isEmpty()
        && !(ex ? number("--grid", gridText, 1, 1000, page.grid, error)
                : number("--grid", gridText, 90, 2010, page.grid, error)))
        return false;
    // On printer pages the grid goes into the print options; on export pages layoutPages writes it
    // to the export settings instead.
    if (!ex && page.grid)
        page.options.gridX = page.options.gridY = *page.grid;
    if (!overlapText.isEmpty() && !page.options.evenTiles) {
        error = QStringLiteral("--overlap sets the overlap of even tiles: add --tiles");
        return false;
    }
    if (page.options.evenTiles) {
        // Default overlap used when --tiles comes without --overlap.
        std::optional<int> overlap = kDefaultTileOverlap;
        if (!overlapText.isEmpty()
            && !number("--overlap", overlapText, 0, TPrintOptions::kMaxOverlap, overlap, error))
            return false;
        page.options.overlap = *overlap;
        // The tiles' document opens with its cover page.
        page.options.title = true;
    }
    // As in the print dialog: the chart alone or the key alone is printed with the key on
    // pages of its own.
    if (page.options.design != page.options.legend)
        page.position = pSeparate;
    return true;
}

// Changes the document's export settings as a side effect, so later work on the same document sees
// the given width, height and grid.
PageLayout layoutPages(const PageOptions& page, PatternDocument& doc)
{
    TStitch& st = doc.stitch();
    if (page.width)
        st.print.JPEGWidth = *page.width;
    if (page.height)
        st.print.JPEGHeight = *page.height;
    if (page.options.exportMode && page.grid)
        st.print.JPEGGrid = *page.grid;

    PageLayout l;
    // The keys are built and sorted before layoutInputFor because the layout input is made from
    // them.
    l.keys = buildKeyList(doc);
    sortKeyList(l.keys, st.Colors, doc.colorSortMode());
    // Stitch steps are built only when --stitch-steps asked for them; otherwise l.steps stays
    // empty.
    if (page.options.stitchList)
        l.steps = buildStitchSteps(doc);
    const TLayoutInput input = layoutInputFor(doc, l.keys, l.steps);
    l.preview.fformat = page.format;
    l.preview.position = page.position;
    l.preview.imagewidth = doc.width();
    l.preview.imageheight = doc.height();
    // Printer pages take their metrics from the paper device; export pages rely on the export
    // settings set above.
    if (!page.options.exportMode)
        l.preview.setPrinterMetrics(paperDevice(page.paper, page.format, page.dpi), page.options, input);
    // calc's result tells the caller whether everything fitted; layout commands warn when it did
    // not.
    l.fitted = l.preview.calc(page.options, input);
    return l;
}
