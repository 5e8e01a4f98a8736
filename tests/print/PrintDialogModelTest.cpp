// The print dialog's rules without its widgets: how one option change leads to others and
// what has to run after it, the grid and export fields, and the layout run per mode.
#include "print/PrintDialogModel.h"

#include "support/SmallDesign.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using testsupport::SmallDesign;

// One change of the table: which control, to what, and in which mode.
struct Change
{
    // The kind says which setter the change goes to and so which of the fields below it carries;
    // the helpers under this type fill only that field.
    enum Kind { Option, Position, Format, Mode } kind = Option;
    TPrintOption option = poTitle;
    bool on = false;
    TPosition position = pSeparate;
    TFormat format = fPortrait;
};

// The braced list fills the fields in declaration order (kind, option, on), so reordering the
// members of Change would change what this helper builds.
Change opt(TPrintOption o, bool on) { return {Change::Option, o, on}; }
Change pos(TPosition p)
{
    Change c;
    c.kind = Change::Position;
    c.position = p;
    return c;
}
Change fmt(TFormat f)
{
    Change c;
    c.kind = Change::Format;
    c.format = f;
    return c;
}
Change mode(bool exportMode)
{
    Change c;
    c.kind = Change::Mode;
    c.on = exportMode;
    return c;
}

// Returns the effect the model's setter reports, which is what each row compares against; the Mode
// kind reuses `on` to carry export mode.
PrintEffect apply(PrintDialogModel& m, const Change& c)
{
    switch (c.kind) {
    case Change::Option:
        return m.setOption(c.option, c.on);
    case Change::Position:
        return m.setKeyPosition(c.position);
    case Change::Format:
        return m.setFormat(c.format);
    case Change::Mode:
        return m.setExportMode(c.on);
    }
    // Reached only for a kind outside the enum, since each named kind returns inside the switch.
    return PrintEffect::None;
}

// The options a row can set up before its change and check after it.
struct State
{
    // These defaults match a freshly built model (see StartValuesAreTheDialogs), so a default
    // State describes the model before any change.
    bool design = true, legend = true, ruler = true, gridNumbers = false;
    bool circles = false, light = false;
    TPosition position = pSeparate;
};

// Writes the option fields directly rather than through the setters, so no rule runs and a row can
// start from any combination, even one the setters would correct.
void setUp(PrintDialogModel& m, const State& s, bool exportMode)
{
    m.options.exportMode = exportMode;
    m.options.design = s.design;
    m.options.legend = s.legend;
    m.options.printRuler = s.ruler;
    m.options.gridNumbers = s.gridNumbers;
    m.options.asCircles = s.circles;
    m.options.lightAroundCircles = s.light;
    m.preview.position = s.position;
}

// Braced in State's member order; the key position is read back through keyPosition(), while setUp
// wrote it into preview.position.
State stateOf(const PrintDialogModel& m)
{
    return {m.options.design,      m.options.legend,    m.options.printRuler,
            m.options.gridNumbers, m.options.asCircles, m.options.lightAroundCircles,
            m.keyPosition()};
}

TEST(PrintDialogModelTest, OptionChangesSetOtherOptionsAndSayWhatRuns)
{
    using E = PrintEffect;
    const State start;
    // Takes the State by value, edits the copy and returns it, so each named state below differs
    // from `start` only in the fields its lambda sets.
    auto with = [](State s, auto f) {
        f(s);
        return s;
    };
    const State designOnly = with(start, [](State& s) { s.legend = false; });
    const State legendOnly = with(start, [](State& s) { s.design = false; });
    const State rulerOff = with(start, [](State& s) { s.ruler = false; });
    const State numbersOn = with(start, [](State& s) { s.gridNumbers = true; });
    const State topKey = with(start, [](State& s) { s.position = pTop; });
    const State circles = with(start, [](State& s) { s.circles = true; });
    const State light = with(start, [](State& s) { s.light = true; });

    // A row sets up `before` in the given mode, applies `change`, then expects the whole state to
    // equal `after` and the setter to return `effect`.
    const struct Row
    {
        const char* what;
        State before;
        bool exportMode;
        Change change;
        State after;
        PrintEffect effect;
    } rows[] = {
        // A key beside the chart is printed: the legend comes on.
        {"key above", designOnly, false, pos(pTop), with(start, [](State& s) { s.position = pTop; }),
         E::Layout},
        {"key below", designOnly, true, pos(pBottom), with(start, [](State& s) { s.position = pBottom; }),
         E::Layout},
        {"key right", start, false, pos(pRight), with(start, [](State& s) { s.position = pRight; }),
         E::Layout},
        // Without the chart there is nothing to put the key beside.
        {"key above without chart", legendOnly, false, pos(pTop), legendOnly, E::Layout},
        {"key left", start, false, pos(pLeft), with(start, [](State& s) { s.position = pLeft; }), E::Layout},
        {"separate", topKey, false, pos(pSeparate), start, E::Layout},
        // Exactly one of design and legend: the key goes on its own pages.
        {"legend off", topKey, false, opt(poLegend, false),
         with(designOnly, [](State& s) { s.position = pSeparate; }), E::Layout},
        {"design off", topKey, false, opt(poDesign, false), legendOnly, E::Layout},
        {"design back on", with(legendOnly, [](State& s) { s.position = pSeparate; }), false,
         opt(poDesign, true), start, E::Layout},
        {"both off keeps position", with(designOnly, [](State& s) { s.position = pRight; }), false,
         opt(poDesign, false),
         with(start,
              [](State& s) {
                  s.design = false;
                  s.legend = false;
                  s.position = pRight;
              }),
         E::Layout},
        {"both on again keeps position", with(designOnly, [](State& s) { s.position = pRight; }), false,
         opt(poLegend, true), with(start, [](State& s) { s.position = pRight; }), E::Layout},
        // Ruler and grid numbers.
        {"ruler off, numbers on", numbersOn, false, opt(poRuler, false), rulerOff, E::ApplyPrinter},
        {"ruler off, numbers on, export", numbersOn, true, opt(poRuler, false), rulerOff, E::Layout},
        {"ruler off, numbers off", start, false, opt(poRuler, false), rulerOff, E::None},
        {"ruler on", rulerOff, false, opt(poRuler, true), start, E::None},
        {"numbers on without ruler", rulerOff, false, opt(poGridNumbers, true), rulerOff, E::None},
        {"numbers on", start, false, opt(poGridNumbers, true), numbersOn, E::ApplyPrinter},
        {"numbers on, export", start, true, opt(poGridNumbers, true), numbersOn, E::Layout},
        {"numbers off", numbersOn, false, opt(poGridNumbers, false), start, E::ApplyPrinter},
        // The two circle options exclude each other.
        {"circles on", light, false, opt(poCircles, true), circles, E::None},
        {"light on", circles, false, opt(poLight, true), light, E::None},
        {"circles off", circles, false, opt(poCircles, false), start, E::None},
        {"light off leaves circles", with(circles, [](State& s) { s.light = true; }), false,
         opt(poLight, false), circles, E::None},
        // Orientation and mode.
        {"portrait", start, false, fmt(fPortrait), start, E::ApplyPrinter},
        {"landscape", start, true, fmt(fLandscape), start, E::ApplyPrinter},
        {"auto", start, false, fmt(fAuto), start, E::None},
        {"to printer", start, true, mode(false), start, E::ApplyPrinter},
        {"to files", start, false, mode(true), start, E::Layout},
    };
    // Each row gets a fresh model, so no row depends on another; SCOPED_TRACE adds the row's name
    // to any failure inside the loop.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PrintDialogModel m;
        setUp(m, r.before, r.exportMode);
        // The effect is checked before the state because the setter's return is the only record of
        // what the dialog must run next.
        EXPECT_EQ(apply(m, r.change), r.effect);
        const State got = stateOf(m);
        EXPECT_EQ(got.design, r.after.design);
        EXPECT_EQ(got.legend, r.after.legend);
        EXPECT_EQ(got.ruler, r.after.ruler);
        EXPECT_EQ(got.gridNumbers, r.after.gridNumbers);
        EXPECT_EQ(got.circles, r.after.circles);
        EXPECT_EQ(got.light, r.after.light);
        EXPECT_EQ(got.position, r.after.position);
    }
}

// Page options run the layout in export mode but reapply the printer otherwise; the last two rows
// run the layout in both modes.
TEST(PrintDialogModelTest, PageOptionsLayOutForExportAndReadThePrinterOtherwise)
{
    const struct
    {
        TPrintOption option;
        bool pageOption;
    } rows[] = {
        {poTitle, true},       {poInfo, true},        {poLabels, true},     {poInlineBorder, true},
        {poContents, true},    {poPageNumbers, true}, {poStitchList, true}, {poBackStitchesSeparate, false},
        {poLegendSize, false},
    };
    for (const auto& r : rows)
        for (bool exportMode : {false, true})
            for (bool on : {true, false}) {
                SCOPED_TRACE(testing::Message() << r.option << " export " << exportMode << " on " << on);
                PrintDialogModel m;
                m.options.exportMode = exportMode;
                // The result of this first call is ignored: it only puts the option at the
                // opposite value, so the checked call below really changes it.
                m.setOption(r.option, !on);
                // For example, poTitle with the printer gives ApplyPrinter, poTitle in export
                // gives Layout, and poLegendSize gives Layout in both modes.
                const PrintEffect expected = r.pageOption && !exportMode ? PrintEffect::ApplyPrinter
                                                                         : PrintEffect::Layout;
                EXPECT_EQ(m.setOption(r.option, on), expected);
                EXPECT_EQ(m.option(r.option), on);
            }
    // Drawing options change no page.
    for (TPrintOption o :
         {poUseColors, poCMYK, poReal, poBackStitches, poRhodes, poBackSymbol, poGrid, poSymbols}) {
        // One model serves both values: false is set first, then true, so an option that starts on
        // is switched off and then back on.
        PrintDialogModel m;
        for (bool on : {false, true}) {
            EXPECT_EQ(m.setOption(o, on), PrintEffect::None) << o;
            EXPECT_EQ(m.option(o), on) << o;
        }
    }
}

TEST(PrintDialogModelTest, StartValuesAreTheDialogs)
{
    PrintDialogModel m;
    EXPECT_EQ(m.keyPosition(), pSeparate);
    EXPECT_EQ(m.format(), fPortrait);
    EXPECT_FALSE(m.exportMode());
    EXPECT_EQ(m.imageType(), etJPEG);
    EXPECT_EQ(m.options.gridX, 300);
    EXPECT_EQ(m.options.gridY, 300);
    // Export fields start at a 900 x 800 page with a grid of 20; the JPEG quality field starts at
    // 70.
    EXPECT_EQ(m.exportWidth(), 900);
    EXPECT_EQ(m.exportHeight(), 800);
    EXPECT_EQ(m.exportGrid(), 20);
    EXPECT_EQ(m.qualityField(), 70);
    const struct
    {
        TPrintOption o;
        bool on;
    } starts[] = {{poTitle, false},
                  {poDesign, true},
                  {poLegend, true},
                  {poLabels, false},
                  {poInfo, false},
                  {poContents, false},
                  {poStitchList, false},
                  {poInlineBorder, true},
                  {poPageNumbers, false},
                  {poGridNumbers, false},
                  {poBackStitchesSeparate, false},
                  {poLegendSize, true},
                  {poUseColors, true},
                  {poCMYK, false},
                  {poReal, false},
                  {poCircles, false},
                  {poLight, false},
                  {poBackStitches, true},
                  {poRhodes, true},
                  {poBackSymbol, true},
                  {poGrid, true},
                  {poSymbols, true},
                  {poRuler, true}};
    for (const auto& s : starts)
        EXPECT_EQ(m.option(s.o), s.on) << s.o;
}

// Both grid fields accept 90 through 2010 inclusive; a rejected value makes the setter return
// false and leaves the field at its start of 300.
TEST(PrintDialogModelTest, GridFieldsAcceptOnlyTheirRange)
{
    const struct
    {
        int value;
        bool accepted;
    } rows[] = {{89, false},  {90, true},    {91, true}, {300, true},
                {2010, true}, {2011, false}, {0, false}, {-300, false}};
    for (const auto& r : rows) {
        PrintDialogModel m;
        EXPECT_EQ(m.setGridX(r.value), r.accepted) << r.value;
        EXPECT_EQ(m.options.gridX, r.accepted ? r.value : 300) << r.value;
        EXPECT_EQ(m.setGridY(r.value), r.accepted) << r.value;
        EXPECT_EQ(m.options.gridY, r.accepted ? r.value : 300) << r.value;
    }
}

// One model is reused across the rows, so each image type is set starting from the previous one.
TEST(PrintDialogModelTest, ImageTypeEnablesQualityOnlyForJpeg)
{
    const struct
    {
        TExportType type;
        bool quality;
    } rows[] = {{etJPEG, true}, {etBMP, false}, {etPNG, false}, {etPDF, false}};
    PrintDialogModel m;
    for (const auto& r : rows) {
        m.setImageType(r.type);
        EXPECT_EQ(m.qualityEnabled(), r.quality) << r.type;
    }
    const struct
    {
        int in, shown;
    } quality[] = {{70, 70}, {10, 10}, {5, 10}, {0, 10}, {100, 100}, {130, 100}, {64, 60}, {66, 70}};
    for (const auto& q : quality) {
        m.setQualityField(q.in);
        EXPECT_EQ(m.qualityField(), q.shown) << q.in;
    }
    const struct
    {
        int in, kept;
    } sizes[] = {{0, 0}, {5000, 5000}, {5001, 5000}, {-1, 0}, {640, 640}};
    for (const auto& s : sizes) {
        m.setExportWidth(s.in);
        m.setExportHeight(s.in);
        m.setExportGrid(s.in);
        EXPECT_EQ(m.exportWidth(), s.kept);
        EXPECT_EQ(m.exportHeight(), s.kept);
        EXPECT_EQ(m.exportGrid(), s.kept);
    }
}

// A design of the small catalogue with `colors` of its colours used.
void paint(SmallDesign& d, int colors)
{
    // Colour i goes to cell (i, 0), so `colors` can be at most four, the length of this array.
    const ColorKey keys[] = {testsupport::kRed, testsupport::kGreen, testsupport::kWhite, testsupport::kBlue};
    for (int i = 0; i < colors; ++i)
        d.doc.updatePixel(i, 0, keys[i], true);
}

// open() switches the inline border and colours on even when they were off, takes the used colours
// as keys and the design's size as layout input, and fills the export width and quality from the
// design's print settings.
TEST(PrintDialogModelTest, OpeningTakesTheDesignAndSwitchesBorderAndColoursOn)
{
    SmallDesign d(10, 10);
    paint(d, 2);
    d.stitch.print.JPEGWidth = 640;
    d.stitch.print.JPEGQuality = 90;
    PrintDialogModel m;
    m.options.inlineBorder = false;
    m.options.useColors = false;
    m.open(d.doc);
    EXPECT_TRUE(m.options.inlineBorder);
    EXPECT_TRUE(m.options.useColors);
    EXPECT_EQ(m.keys().size(), 2);
    EXPECT_EQ(m.layoutInput().width, 10);
    EXPECT_EQ(m.layoutInput().height, 10);
    EXPECT_EQ(m.exportWidth(), 640);
    EXPECT_EQ(m.qualityField(), 90);
    // The export page keeps what was set in the dialog when it is shown again.
    m.setExportWidth(700);
    // The second open keeps the 700 set in the dialog rather than reading the design's 640 again.
    m.open(d.doc);
    EXPECT_EQ(m.exportWidth(), 700);
}

// With the default export page of 900 x 800, a 10 x 10 design needs one chart page and the
// separate key adds a second one beside it, giving two pages across and one down.
TEST(PrintDialogModelTest, LayoutRunsForTheModesPage)
{
    SmallDesign d(10, 10);
    paint(d, 1);
    PrintDialogModel m;
    m.open(d.doc);
    // Export: a 10 x 10 design fits one page; the separate key takes a second one.
    m.setExportMode(true);
    EXPECT_TRUE(m.runLayout());
    EXPECT_EQ(m.preview.pagewidthReal, 900);
    EXPECT_EQ(m.preview.pageheightReal, 800);
    EXPECT_EQ(m.preview.hpages, 2);
    EXPECT_EQ(m.preview.vpages, 1);
    EXPECT_EQ(m.preview.pageNumber, 2);
    // Switching the legend off while the design stays on drops the key page.
    EXPECT_EQ(m.setOption(poLegend, false), PrintEffect::Layout);
    EXPECT_TRUE(m.runLayout());
    EXPECT_EQ(m.preview.pageNumber, 1);
    // With the key page gone, the one page left holds both cross and back stitches.
    EXPECT_EQ(m.preview.pages.begin()->second.PrintStitches, psBoth);

    // A printer page: an A4 sheet at 300 dpi.
    m.setOption(poLegend, true);
    m.setExportMode(false);
    // The layout takes its page width of 2480 and its 300 pixels per inch from this device; with
    // the legend back on, the key again takes its own page.
    const TPageDevice a4{210, 297, 2480, 3508, 300};
    EXPECT_TRUE(m.applyPrinterPage(a4));
    EXPECT_EQ(m.preview.pagewidthReal, 2480);
    EXPECT_EQ(m.preview.pixelsPerInch, 300);
    EXPECT_EQ(m.preview.pageNumber, 2);
    // A zero export grid lays out nothing instead of dividing by it.
    m.setExportMode(true);
    // A grid of 0 is accepted by the clamp, so the layout must guard against it itself; it still
    // returns true but leaves no pages.
    m.setExportGrid(0);
    EXPECT_TRUE(m.runLayout());
    EXPECT_EQ(m.preview.pageNumber, 0);
    EXPECT_TRUE(m.preview.pages.empty());
}

// Overlap accepts 0..5; a rejected value returns false and keeps the last accepted one.
TEST(PrintDialogModelTest, PageLayoutChoiceAndOverlap)
{
    SmallDesign d(10, 10);
    paint(d, 1);
    PrintDialogModel m;
    m.open(d.doc);
    // Classic by default, no overlap on paper.
    EXPECT_FALSE(m.options.evenTiles);
    EXPECT_EQ(m.options.overlap, 0);
    const struct
    {
        int value;
        bool accepted;
    } rows[] = {{-1, false}, {0, true}, {3, true}, {5, true}, {6, false}};
    for (const auto& r : rows) {
        EXPECT_EQ(m.setOverlap(r.value), r.accepted) << r.value;
        if (r.accepted) {
            EXPECT_EQ(m.options.overlap, r.value);
        }
    }
    // After the rows the overlap is 5, the last accepted value, since the 6 that follows it was
    // rejected.
    EXPECT_EQ(m.options.overlap, 5);
    // Even tiles with the title page: the cover, one tile and the key lines.
    m.setOption(poTitle, true);
    // Turning even tiles on asks for a layout; applyPrinterPage then runs it on an A4 page at 300
    // dpi.
    EXPECT_EQ(m.setEvenTiles(true), PrintEffect::Layout);
    const TPageDevice a4{210, 297, 2480, 3508, 300};
    EXPECT_TRUE(m.applyPrinterPage(a4));
    EXPECT_TRUE(m.preview.tiles);
    std::vector<TPrintStitches> kinds;
    // The pages map is walked in key order, so the list below is the page order: the title cover,
    // the single chart tile with both stitch kinds, and then the key lines as a cross-stitch-only
    // page.
    for (const auto& [pos, page] : m.preview.pages)
        kinds.push_back(page.PrintStitches);
    EXPECT_EQ(kinds, (std::vector<TPrintStitches>{psBookHeader, psBoth, psCrossStitchOnly}));
    // Switching even tiles off also returns Layout, and after runLayout the preview is no longer
    // tiled.
    EXPECT_EQ(m.setEvenTiles(false), PrintEffect::Layout);
    EXPECT_TRUE(m.runLayout());
    EXPECT_FALSE(m.preview.tiles);
}

} // namespace
