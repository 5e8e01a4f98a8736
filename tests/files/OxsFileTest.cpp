// OXS exchange files: every section present and absent, part stitches and objects as
// quarters, both coordinate styles, the brand forms of thread numbers and blends, damaged and
// out-of-range elements, hostile XML, the report of what was mapped or left out, the writer's
// output and the round trips in both directions.
#include "FileTestSupport.h"

#include "core/QuillError.h"
#include "core/SafeSave.h"
#include "files/DesignFile.h"
#include "files/DesignLoad.h"
#include "palettes/ColorMatch.h"
#include "session/DesignSummary.h"
#include "support/CliRunner.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <optional>

using namespace filetest;

namespace {

// The red key's components are the hex colour C72B3B that the default Oxs palette gives item 2, so
// a cell read from that item compares equal to it. letter() recognises only these two keys.
const ColorKey kBlack = makeColorKey(0, 0, 0);
const ColorKey kRed = makeColorKey(199, 43, 59); // DMC 321

// Builds one palette_item element. blendcolor is always "nil", so a test that needs a blend edits
// that text afterwards. `extra` is pasted in as raw attributes. The two-step arg() fills %1 first
// and then %2 to %5 in one pass, so a '%' inside a name is never substituted again.
QString item(int index, const QString& number, const QString& name, const QString& colour,
             const QString& extra = QString())
{
    return QStringLiteral(
               R"(<palette_item index="%1" number="%2" name="%3" color="%4" blendcolor="nil" %5/>)")
        .arg(index)
        .arg(number, name, colour, extra);
}

// An OXS file written from its parts; a section that is nullopt is left out.
struct Oxs
{
    // The default chart is 4 by 3. The "&#10;" character reference puts a newline inside the
    // instructions, and the reader splits the text there into two comment lines. palettecount
    // disagrees with the three items given, yet ReadsEverySection still expects an empty report.
    std::optional<QString> properties = QStringLiteral(
        R"(<properties oxsversion="1.0" software="test" chartwidth="4" chartheight="3" charttitle="Rose" )"
        R"(author="Ann Smith" copyright="Ann 2026" instructions="Start in the middle.&#10;Two strands." palettecount="9"/>)");
    // Item 0 is the cloth: its colour becomes the design's background (#F0E0D0 in
    // ReadsEverySection), and a stitch naming it draws nothing. The thread numbers use the padded
    // brand form.
    std::optional<QStringList> palette = QStringList{item(0, "cloth", "cloth", "F0E0D0"),
                                                     item(1, "DMC    310", "Black", "000000"),
                                                     item(2, "DMC    321", "Red", "C72B3B")};
    // One stitch in each of two opposite corners of the 4 by 3 chart: black at (0, 0) and red at
    // (3, 2).
    std::optional<QStringList> full = QStringList{R"(<stitch x="0" y="0" palindex="1"/>)",
                                                  R"(<stitch x="3" y="2" palindex="2"/>)"};
    // Item 2 with item 0 (the cloth) and direction 3 gives a red half stitch on the top-right and
    // bottom-left quarters of cell (1, 0), read as ".RR.".
    std::optional<QStringList> part = QStringList{
        R"(<partstitch x="1" y="0" palindex1="2" palindex2="0" direction="3"/>)"};
    // Coordinates are in cells and land on the half-cell grid, doubled. "2.5" and "1.5" become 5
    // and 3; the second line uses a comma decimal separator, so "1,5" becomes 3 and "3" becomes 6.
    std::optional<QStringList> back = QStringList{
        R"(<backstitch x1="0" y1="0" x2="2.5" y2="1.5" palindex="1" objecttype="backstitch" sequence="0"/>)",
        R"(<backstitch x1="1,5" y1="0" x2="1,5" y2="3" palindex="2" objecttype="backstitch" sequence="1"/>)"};
    // A knot at (2, 1.5) in cells lands at (4, 3) on the half-cell grid.
    std::optional<QStringList> ornaments = QStringList{
        R"(<object x1="2" y1="1.5" palindex="1" objecttype="knot"/>)"};
    // An empty list still writes an empty commentboxes element. Only nullopt removes the section
    // entirely.
    std::optional<QStringList> comments = QStringList{};

    // The format element is always written. The sections follow in a fixed order; a reset optional
    // drops the whole element, while an empty list writes only its open and close tags.
    QByteArray bytes() const
    {
        QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart>\n"
                                   "<format comments01=\"made by hand\"/>\n");
        if (properties)
            s += *properties + QLatin1Char('\n');
        // Captures `s` by reference and appends one indented line per element between the
        // section's tags.
        const auto section = [&](const char* name, const std::optional<QStringList>& lines) {
            if (!lines)
                return;
            s += QStringLiteral("<%1>\n").arg(QLatin1String(name));
            for (const QString& l : *lines)
                s += QStringLiteral("  ") + l + QLatin1Char('\n');
            s += QStringLiteral("</%1>\n").arg(QLatin1String(name));
        };
        section("palette", palette);
        section("fullstitches", full);
        section("partstitches", part);
        section("backstitches", back);
        section("ornaments_inc_knots_and_beads", ornaments);
        section("commentboxes", comments);
        s += QStringLiteral("</chart>\n");
        // Encoded as UTF-8 to match the encoding the XML declaration states.
        return s.toUtf8();
    }
};

// The colour-key text the summary uses, so expected JSON arrays compare directly with the
// summary's arrays.
QString keyText(ColorKey k) { return colorKeyText(k); }

// Every open goes through the real file opener into the fixture's session, and the helpers read
// the result back from the document's cell images.
class OxsFileTest : public SessionFixture
{
protected:
    // Opens the bytes as an OXS file into the session's design.
    OxsReport open(const QByteArray& bytes, const QString& name = QStringLiteral("chart.oxs"))
    {
        // The report comes back through the out-parameter; nullptr means no ghost picture is
        // involved. The invariant check runs after every open, and an empty string means no broken
        // rule.
        OxsReport report;
        openDesignFile(doc(), writeFile(name, bytes), nullptr, &report);
        EXPECT_EQ(doc().checkInvariant(), QString());
        return report;
    }

    // Quadrants TL, TR, BL, BR of cell (x, y): 'K' black, 'R' red, '.' empty, '?' other.
    QString quadrants(int x, int y)
    {
        // QuarterCells has twice the cell resolution, so quadrant (qx, qy) of cell (x, y) is pixel
        // (2x + qx, 2y + qy). For example, the top-right quarter of cell (1, 0) is pixel (3, 0).
        QString out;
        for (const QPoint q : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            out += letter(doc().QuarterCells.pixel(2 * x + q.x(), 2 * y + q.y()));
        return out;
    }
    QChar cell(int x, int y) { return letter(doc().CrossCells.pixel(x, y)); }
    // The raw pixel is compared with the background first, before it is turned into a colour key,
    // so an empty cell never reads as a colour.
    QChar letter(QRgb raw)
    {
        if (raw == st().BackGroundColor)
            return QLatin1Char('.');
        const ColorKey k = pixelToKey(raw);
        return k == kBlack ? QLatin1Char('K') : k == kRed ? QLatin1Char('R') : QLatin1Char('?');
    }
    // The stitches of the design as the summary shows them.
    QJsonObject stitches()
    {
        // Keeps only the four stitch fields of the summary, with cells included, so round-trip
        // tests compare stitches and ignore the title, palette and background.
        const QJsonObject s = summary();
        return {{"cells", s["cells"]},
                {"quarters", s["quarters"]},
                {"backStitches", s["backStitches"]},
                {"frenchKnots", s["frenchKnots"]}};
    }
};

} // namespace

TEST_F(OxsFileTest, ReadsEverySection)
{
    // The default title is set even though the file has its own, to show that the file's
    // charttitle wins.
    st().DefaultTitle = QStringLiteral("Default");
    const OxsReport report = open(Oxs().bytes(), QStringLiteral("rose.oxs"));
    EXPECT_TRUE(report.isEmpty()) << report.text().toStdString();
    const QJsonObject s = summary();
    EXPECT_EQ(s["width"].toInt(), 4);
    EXPECT_EQ(s["height"].toInt(), 3);
    EXPECT_EQ(s["palette"].toString(), "DMC");
    EXPECT_EQ(s["background"].toString(), "#F0E0D0"); // the cloth
    EXPECT_EQ(s["title"].toString(), "Rose");
    EXPECT_EQ(
        s["comment"].toArray(),
        (QJsonArray{"Author: Ann Smith", "Copyright: Ann 2026", "Start in the middle.", "Two strands."}));
    EXPECT_EQ(cell(0, 0), 'K');
    EXPECT_EQ(cell(3, 2), 'R');
    EXPECT_EQ(quadrants(1, 0), ".RR.");
    // "2.5" and "1,5": both decimal separators, on the half-cell grid.
    EXPECT_EQ(s["backStitches"].toArray(),
              (QJsonArray{QJsonArray{0, 0, 5, 3, keyText(kBlack)}, QJsonArray{3, 0, 3, 6, keyText(kRed)}}));
    EXPECT_EQ(s["frenchKnots"].toArray(), (QJsonArray{QJsonArray{4, 3, keyText(kBlack)}}));
    // The threads are DMC's own entries, names and numbers included.
    EXPECT_EQ(st().Colors.find(kRed)->colorID, "321");
    // Only black and red are stitched. The cloth item is the background and is not counted as a
    // used colour.
    EXPECT_EQ(st().usedColors(), 2);
    // A new design: no file name of its own, so Save asks; the suggestion is the native name.
    EXPECT_FALSE(st().FileNameAssigned);
    // The design has just been opened and not changed, so it counts as saved even though it has no
    // file name of its own yet.
    EXPECT_TRUE(st().fileSaved());
    // The suggested name keeps the folder and base name of rose.oxs and takes the native
    // extension.
    EXPECT_EQ(st().filename(), path("rose.qvxp"));
    EXPECT_EQ(st().fileMode, fmOpen);
}

TEST_F(OxsFileTest, SectionsPresentAndAbsent)
{
    // One row per variant of the default file: how it changes the Oxs parts, the counts of cells,
    // filled quarters, back stitches and knots it should give, and the resulting title.
    struct Row
    {
        const char* name;
        std::function<void(Oxs&)> change;
        int cells, quarters, back, knots;
        const char* title; // the title the design gets
    };
    // The counts follow from the default Oxs: 2 full stitches, 2 quarters from its one half
    // stitch, 2 back stitches and 1 knot. Only the last row drops charttitle, so the title falls
    // back to DefaultTitle.
    const Row rows[] = {
        {"all", [](Oxs&) {}, 2, 2, 2, 1, "Rose"},
        {"no format, no comment boxes", [](Oxs& o) { o.comments.reset(); }, 2, 2, 2, 1, "Rose"},
        {"no full stitches", [](Oxs& o) { o.full.reset(); }, 0, 2, 2, 1, "Rose"},
        {"no part stitches", [](Oxs& o) { o.part.reset(); }, 2, 0, 2, 1, "Rose"},
        {"no back stitches", [](Oxs& o) { o.back.reset(); }, 2, 2, 0, 1, "Rose"},
        {"no ornaments", [](Oxs& o) { o.ornaments.reset(); }, 2, 2, 2, 0, "Rose"},
        {"empty sections", [](Oxs& o) { o.full = o.part = o.back = o.ornaments = QStringList(); }, 0, 0, 0, 0,
         "Rose"},
        {"no title or author",
         [](Oxs& o) { o.properties = QStringLiteral(R"(<properties chartwidth="4" chartheight="3"/>)"); }, 2,
         2, 2, 1, "Default"},
    };
    // Each row opens into the same session and replaces the previous design. DefaultTitle is set
    // again each time so the fallback can be checked row by row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Oxs o;
        r.change(o);
        st().DefaultTitle = QStringLiteral("Default");
        const OxsReport report = open(o.bytes());
        EXPECT_TRUE(report.isEmpty()) << report.text().toStdString();
        // Counts non-empty cells, and counts filled quarters as 4 minus the empty quadrants of
        // each cell.
        int cells = 0, quarters = 0;
        for (int y = 0; y < doc().height(); ++y)
            for (int x = 0; x < doc().width(); ++x)
                cells += cell(x, y) != '.';
        for (int y = 0; y < doc().height(); ++y)
            for (int x = 0; x < doc().width(); ++x)
                quarters += 4 - int(quadrants(x, y).count(QLatin1Char('.')));
        EXPECT_EQ(cells, r.cells);
        EXPECT_EQ(quarters, r.quarters);
        EXPECT_EQ(doc().DesignBackStitches.size(), r.back);
        EXPECT_EQ(doc().DesignFrenchKnots.size(), r.knots);
        EXPECT_EQ(st().Title, QString::fromLatin1(r.title));
    }

    // Without a palette every stitch names no palette item: all reported, nothing drawn.
    Oxs noPalette;
    // Every stitch element now names an item that does not exist. That gives 2 full, 1 part, 2
    // back and 1 knot skipped as noItem. The part stitch counts once even though it names two
    // items, because its second item is the cloth.
    noPalette.palette.reset();
    const OxsReport report = open(noPalette.bytes());
    EXPECT_EQ(report.skippedCount(OxsKind::noItem), 2 + 1 + 2 + 1);
    EXPECT_EQ(st().usedColors(), 0);
    // Without a cloth item the background falls back to white.
    EXPECT_EQ(summary()["background"].toString(), "#FFFFFF");
}

TEST_F(OxsFileTest, PartStitchesAndObjectsBecomeQuarters)
{
    // One element on a 1 x 1 chart (item 1 black, 2 red); the quadrants TL TR BL BR and the
    // cell it gives, and what is reported.
    struct Row
    {
        QString element;
        const char* quadrants;
        char cell;
        QString leftOut; // a kind left out once, or empty
        QString skipped;
    };
    // palindex 0 is the cloth: that half of the part stitch is left unstitched.
    const auto part = [](int p1, int p2, int d) {
        return QStringLiteral(R"(<partstitch x="0" y="0" palindex1="%1" palindex2="%2" direction="%3"/>)")
            .arg(p1)
            .arg(p2)
            .arg(d);
    };
    // For triangles, direction 1 gives item 1 the lower-left side (TL, BL, BR) and item 2 the
    // upper-right side (TL, TR, BR). When both are present, the first keeps the two shared split
    // quarters and the second keeps only its corner, which gives "KRKK". Direction 7 is no known
    // direction and is skipped.
    const Row rows[] = {
        // Half stitches: the two quarters along their diagonal.
        {part(1, 0, 3), ".KK.", '.', {}, {}},
        {part(1, 0, 4), "K..K", '.', {}, {}},
        {part(0, 2, 3), ".RR.", '.', {}, {}},
        // Triangles split along "\" (1) and "/" (2): a triangle is its corner quarter and the
        // two quarters of the split; with two, the first keeps the split.
        {part(1, 0, 1), "K.KK", '.', {}, {}},
        {part(0, 2, 1), "RR.R", '.', {}, {}},
        {part(1, 2, 1), "KRKK", '.', {}, {}},
        {part(1, 0, 2), "KKK.", '.', {}, {}},
        {part(0, 2, 2), ".RRR", '.', {}, {}},
        {part(1, 2, 2), "KKKR", '.', {}, {}},
        {part(0, 0, 2), "....", '.', {}, {}},
        {part(1, 2, 7), "....", '.', {}, OxsKind::direction},
        // Quarter objects: the quadrant the point lies in, corner or centre style.
        {QStringLiteral(R"(<object x1="0.5" y1="0" palindex="1" objecttype="quarter"/>)"),
         ".K..",
         '.',
         {},
         {}},
        {QStringLiteral(R"(<object x1="0.25" y1="0.75" palindex="1" objecttype="quarter"/>)"),
         "..K.",
         '.',
         {},
         {}},
        {QStringLiteral(R"(<object x1="0,5" y1="0,5" palindex="2" objecttype="quarter" petit="true"/>)"),
         "...R",
         '.',
         {},
         {}},
        // Tents over the cell (1 "\", 2 "/"), and petite ones.
        {QStringLiteral(R"(<object x1="0" y1="0" palindex="1" objecttype="tent" direction="1"/>)"),
         "K..K",
         '.',
         {},
         {}},
        {QStringLiteral(R"(<object x1="0" y1="0" palindex="1" objecttype="tent" direction="2"/>)"),
         ".KK.",
         '.',
         {},
         {}},
        {QStringLiteral(
             R"(<object x1="0.5" y1="0" palindex="1" objecttype="tent" direction="2" petit="TRUE"/>)"),
         ".K..",
         '.',
         {},
         {}},
        {QStringLiteral(
             R"(<object x1="0.5" y1="0.5" palindex="1" objecttype="tent" direction="1" petit="True"/>)"),
         "...K",
         '.',
         {},
         {}},
        {QStringLiteral(
             R"(<object x1="0.5" y1="0" palindex="1" objecttype="tent" direction="1" petit="TRUE"/>)"),
         "....",
         '.',
         OxsKind::halfStitches,
         {}},
        {QStringLiteral(R"(<object x1="0" y1="0" palindex="1" objecttype="tent" direction="2" petit="1"/>)"),
         "....",
         '.',
         OxsKind::halfStitches,
         {}},
        // Crosses: a cell, or a quadrant when petite.
        {QStringLiteral(R"(<object x1="0" y1="0" palindex="2" objecttype="fullcross"/>)"),
         "....",
         'R',
         {},
         {}},
        {QStringLiteral(R"(<object x1="0.5" y1="0.5" palindex="2" objecttype="fullcross" petit="true"/>)"),
         "...R",
         '.',
         {},
         {}},
        // Outside the chart: left out whole.
        {QStringLiteral(R"(<object x1="1" y1="0" palindex="1" objecttype="quarter"/>)"),
         "....",
         '.',
         {},
         OxsKind::outside},
        {QStringLiteral(R"(<object x1="1" y1="0" palindex="1" objecttype="tent" direction="2"/>)"),
         "....",
         '.',
         {},
         OxsKind::outside},
    };
    // Every row uses a 1 by 1 chart with no full or back stitches, and puts its element in the
    // part or ornament section according to its tag.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.element.toStdString());
        Oxs o;
        o.properties = QStringLiteral(R"(<properties chartwidth="1" chartheight="1"/>)");
        o.full = o.back = QStringList();
        const QString& element = r.element;
        o.part = element.startsWith(QLatin1String("<partstitch")) ? QStringList{element} : QStringList();
        o.ornaments = element.startsWith(QLatin1String("<object")) ? QStringList{element} : QStringList();
        const OxsReport report = open(o.bytes());
        EXPECT_EQ(quadrants(0, 0), QString::fromLatin1(r.quadrants));
        EXPECT_EQ(cell(0, 0), QLatin1Char(r.cell));
        // Exactly one report entry of the expected kind, or none at all.
        EXPECT_EQ(report.leftOut.size(), r.leftOut.isEmpty() ? 0 : 1);
        EXPECT_EQ(report.skipped.size(), r.skipped.isEmpty() ? 0 : 1);
        if (!r.leftOut.isEmpty()) {
            EXPECT_EQ(report.leftOutCount(r.leftOut), 1);
        }
        if (!r.skipped.isEmpty()) {
            EXPECT_EQ(report.skippedCount(r.skipped), 1);
        }
    }
}

TEST_F(OxsFileTest, ThreadsByBrandAndNumber)
{
    // The expected thread when an item is matched by colour: the default palette's entry nearest
    // to the item's colour.
    const ColorTable& dmc = *st().ColorPalettes.find("DMC");
    const auto nearestDmc = [&](ColorKey c) { return dmc.find(nearestColor(c, dmc))->colorID; };
    struct Row
    {
        const char* name;
        QStringList items; // items 1, 2 ... (item 0 is the cloth)
        QString palette;
        QStringList threads; // the thread number each item became
        QList<int> mapped;   // the items reported as matched by colour
    };
    // mapped lists the items reported as matched by colour. A file whose threads all come from one
    // other brand, or whose bare number only that brand has, takes that brand's palette. Mixed
    // brands keep the default palette and map the stranger by colour. An unknown number falls back
    // to the item's colour, which here is exactly that of 321. Blends always go by the item's own
    // colour, whether or not blendcolor is set.
    const Row rows[] = {
        {"the originator's form", {item(1, "DMC    310", "Black", "000000")}, "DMC", {"310"}, {}},
        {"a bare number: the default palette", {item(1, "  310", "Black", "000000")}, "DMC", {"310"}, {}},
        {"brand in another case", {item(1, "dmc 321", "Red", "C72B3B")}, "DMC", {"321"}, {}},
        {"all of one other brand",
         {item(1, "Anchor 403", "Black", "000000"), item(2, "Anchor 1", "White", "FDFBFF")},
         "Anchor",
         {"403", "1"},
         {}},
        {"a bare number the default palette lacks, in the brand's palette",
         {item(1, "Anchor 1", "White", "FDFBFF"), item(2, "  403", "Black", "000000")},
         "Anchor",
         {"1", "403"},
         {}},
        {"a name of several words", {item(1, "Madeira Black", "Black", "000000")}, "Madeira", {"Black"}, {}},
        {"two brands: the default palette, the other brand matched",
         {item(1, "Anchor 1", "White", "FDFBFF"), item(2, "DMC    321", "Red", "C72B3B")},
         "DMC",
         {nearestDmc(makeColorKey(0xFD, 0xFB, 0xFF)), "321"},
         {1}},
        {"a brand no palette has",
         {item(1, "Cosmo 123", "Green", "00FF00")},
         "DMC",
         {nearestDmc(makeColorKey(0, 255, 0))},
         {1}},
        {"an unknown number", {item(1, "DMC    99999", "Red", "C72B3B")}, "DMC", {"321"}, {1}},
        {"a blend",
         {item(1, "DMC 321 [+]", "Red and black", "800000")
              .replace("blendcolor=\"nil\"", "blendcolor=\"000000\"")},
         "DMC",
         {nearestDmc(makeColorKey(0x80, 0, 0))},
         {1}},
        {"a blend by its number alone",
         {item(1, "DMC 321 [+]", "Red and black", "640000")},
         "DMC",
         {nearestDmc(makeColorKey(0x64, 0, 0))},
         {1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Oxs o;
        // Each row rebuilds the palette on a white cloth and gives item i + 1 one full stitch at
        // (i, 0), so its thread can be read from row 0.
        o.palette = QStringList{item(0, "cloth", "cloth", "FFFFFF")} + r.items;
        o.full = QStringList();
        for (int i = 0; i < r.items.size(); ++i)
            o.full->append(QStringLiteral(R"(<stitch x="%1" y="0" palindex="%2"/>)").arg(i).arg(i + 1));
        o.part = o.back = o.ornaments = QStringList();
        const OxsReport report = open(o.bytes());
        EXPECT_EQ(st().colorsname(), r.palette);
        for (int i = 0; i < r.threads.size(); ++i) {
            // The cell's colour is looked up among the session's colours. The ASSERT ends the row
            // if the item did not become a design colour.
            const TColorInfo* e = st().Colors.find(pixelToKey(doc().CrossCells.pixel(i, 0)));
            ASSERT_TRUE(e);
            EXPECT_EQ(e->colorID, r.threads[i]) << "item " << i + 1;
        }
        QList<int> mapped;
        for (const OxsReport::Mapping& m : report.mapped)
            mapped << m.index;
        EXPECT_EQ(mapped, r.mapped);
        EXPECT_TRUE(report.leftOut.isEmpty() && report.skipped.isEmpty());
    }
}

TEST_F(OxsFileTest, MappingReportNamesItemThreadAndDistanceAndMergesThreads)
{
    // Item 1 is found by its number and is not reported. Item 2 is matched at distance 0 to the
    // same thread, so the two merge. Item 3 goes to the thread nearest to pure red.
    Oxs o;
    // Anchor 403 is black, as DMC 310 is: the two items become one colour of the design.
    o.palette = QStringList{item(0, "cloth", "cloth", "FFFFFF"), item(1, "DMC    310", "Black", "000000"),
                            item(2, "Anchor 403", "Black", "000000"),
                            item(3, "Cosmo 99", "Bright red", "FF0000")};
    o.full = QStringList{R"(<stitch x="0" y="0" palindex="1"/>)", R"(<stitch x="1" y="0" palindex="2"/>)",
                         R"(<stitch x="2" y="0" palindex="3"/>)"};
    const OxsReport report = open(o.bytes(), QStringLiteral("mixed.oxs"));
    EXPECT_EQ(cell(0, 0), 'K');
    EXPECT_EQ(cell(1, 0), 'K');
    EXPECT_EQ(st().usedColors(), 2); // black (items 1 and 2 alike) and the thread nearest to bright red
    ASSERT_EQ(report.mapped.size(), 2);
    const ColorTable& dmc = *st().ColorPalettes.find("DMC");
    const ColorKey red = nearestColor(makeColorKey(255, 0, 0), dmc);
    // Item and thread are named as number then name. The thread text puts the palette name, the
    // single-spaced number and the thread's name together.
    EXPECT_EQ(report.mapped[0].item, "Anchor 403 Black");
    EXPECT_EQ(report.mapped[0].thread, "DMC 310 Black");
    EXPECT_EQ(report.mapped[0].distance, 0.0);
    EXPECT_EQ(report.mapped[1].item, "Cosmo 99 Bright red");
    EXPECT_EQ(report.mapped[1].thread,
              QStringLiteral("DMC %1 %2").arg(dmc.find(red)->colorID, dmc.find(red)->colorName));
    // The reported distance is matchingDistance between the item's colour and the chosen thread,
    // and the text prints it with one decimal.
    EXPECT_DOUBLE_EQ(report.mapped[1].distance, matchingDistance(makeColorKey(255, 0, 0), red));
    const QString text = report.text();
    EXPECT_TRUE(text.contains(QStringLiteral("nearest thread of the palette DMC"))) << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("item 3 \"Cosmo 99 Bright red\" became DMC %1").arg(dmc.find(red)->colorID)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("(colour distance %1)").arg(QString::number(report.mapped[1].distance, 'f', 1))));
    // In the user's language.
    st().Language.insert(QStringLiteral("item %1 \"%2\" became %3 (colour distance %4)"),
                         QStringLiteral("Farbe %1 „%2“ wurde zu %3 (Farbabstand %4)"));
    EXPECT_TRUE(
        report.text(&st()).contains(QStringLiteral("Farbe 2 „Anchor 403 Black“ wurde zu DMC 310 Black")));
}

TEST_F(OxsFileTest, WhatADesignCannotHoldIsReportedByKind)
{
    Oxs o;
    // objecttype decides the kind. Two curved stitches count as 2 under one kind, and the straight
    // stitch is kept as a back stitch.
    o.back->append({R"(<backstitch x1="0" y1="0" x2="1" y2="1" palindex="1" objecttype="daisy"/>)",
                    R"(<backstitch x1="0" y1="0" x2="1" y2="1" palindex="1" objecttype="bugle"/>)",
                    R"(<backstitch x1="0" y1="0" x2="1" y2="1" palindex="1" objecttype="curvedstitch"/>)",
                    R"(<backstitch x1="0" y1="0" x2="1" y2="1" palindex="1" objecttype="curvedstitch"/>)",
                    R"(<backstitch x1="0" y1="0" x2="1" y2="2" palindex="1" objecttype="straightstitch"/>)"});
    // Both bead types count under beads. A type the reader does not know, "heart", falls under
    // otherObjects, and the text names the type. The knot in the default ornaments stays.
    o.ornaments->append({R"(<object x1="1.5" y1="1.5" palindex="2" objecttype="bead"/>)",
                         R"(<object x1="11.6875" y1="1.5" palindex="2" objecttype="bead2mm"/>)",
                         R"(<object x1="1" y1="1" palindex="2" objecttype="button"/>)",
                         R"(<object x1="1" y1="1" palindex="2" objecttype="sequin"/>)",
                         R"(<object x1="1" y1="1" palindex="2" objecttype="heart"/>)"});
    o.comments = QStringList{R"(<commentbox x="1" y="1" text="here"/>)",
                             R"(<commentbox x="2" y="1" text="there"/>)"};
    const OxsReport report = open(o.bytes());
    const std::pair<QString, int> expected[] = {
        {OxsKind::daisy, 1},   {OxsKind::bugle, 1},   {OxsKind::curved, 2},       {OxsKind::beads, 2},
        {OxsKind::buttons, 1}, {OxsKind::sequins, 1}, {OxsKind::otherObjects, 1}, {OxsKind::commentBoxes, 2}};
    for (const auto& [kind, n] : expected)
        EXPECT_EQ(report.leftOutCount(kind), n) << kind.toStdString();
    // One leftOut entry per kind, whatever its count: 8 entries for these 12 elements. Nothing is
    // skipped as damaged.
    EXPECT_EQ(report.leftOut.size(), std::size(expected));
    EXPECT_TRUE(report.skipped.isEmpty());
    // The straight stitch is a back stitch; everything the design can hold is there.
    EXPECT_EQ(doc().DesignBackStitches.size(), 3);
    EXPECT_EQ(doc().DesignFrenchKnots.size(), 1);
    const QString text = report.text();
    for (const char* line :
         {"  beads: 2", "  comment boxes: 2", "  objects of the type \"heart\": 1", "  curved stitches: 2"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << text.toStdString();
}

TEST_F(OxsFileTest, DamagedAndMisplacedElementsAreSkippedAndReported)
{
    Oxs o;
    // Index 2 repeats an earlier item (duplicateItem). "x" and a missing index are both
    // badItemIndex. Item 5 has no usable colour, so the stitch naming it counts as noItem,
    // together with the stitch naming item 9.
    o.palette->append({R"(<palette_item index="2" number="DMC    310" color="000000"/>)", // index again
                       R"(<palette_item index="x" number="DMC    310" color="000000"/>)",
                       R"(<palette_item number="DMC    310" color="000000"/>)",
                       item(5, "Cosmo 7", "No colour", "zzzzzz")});
    // x = 4 equals the width and y = -1 is negative, so both are outside. palindex 0 draws nothing
    // and is not reported. "2.0" is accepted as a whole number, which is why cell (2, 1) reads
    // red.
    o.full->append({R"(<stitch x="4" y="0" palindex="1"/>)", // x = width
                    R"(<stitch x="0" y="-1" palindex="1"/>)",
                    R"(<stitch x="1" y="1" palindex="9"/>)", // no item 9
                    R"(<stitch x="1" y="1" palindex="5"/>)", // an item without colour or thread
                    R"(<stitch x="1" y="one" palindex="1"/>)",
                    R"(<stitch x="2" y="1" palindex="0"/>)",     // the cloth: nothing stitched
                    R"(<stitch x="2.0" y="1" palindex="2"/>)"}); // a whole number all the same
    o.part->append({R"(<partstitch x="9" y="0" palindex1="1" palindex2="2" direction="1"/>)",
                    R"(<partstitch x="0" y="0" palindex1="1" direction="9"/>)"});
    // The second line runs from (1, 1) to (1.1, 1.1); both ends land on the same half-cell point
    // (2, 2), so it is skipped as a point stitch. "nan" is not a usable number.
    o.back->append({R"(<backstitch x1="0" y1="0" x2="4.5" y2="1" palindex="1"/>)",
                    R"(<backstitch x1="1" y1="1" x2="1.1" y2="1.1" palindex="1"/>)",
                    R"(<backstitch x1="1" y1="1" x2="2" y2="nan" palindex="1"/>)",
                    R"(<backstitch x1="1" y1="1" x2="2" y2="1e300" palindex="1"/>)"});
    o.ornaments->append({R"(<object x1="-0.5" y1="0" palindex="1" objecttype="knot"/>)",
                         R"(<object palindex="1" objecttype="knot"/>)"});
    const OxsReport report = open(o.bytes());
    const std::pair<QString, int> expected[] = {{OxsKind::duplicateItem, 1}, {OxsKind::badItemIndex, 2},
                                                {OxsKind::outside, 5},       {OxsKind::noItem, 2},
                                                {OxsKind::badAttribute, 4},  {OxsKind::direction, 1},
                                                {OxsKind::pointStitch, 1}};
    for (const auto& [kind, n] : expected)
        EXPECT_EQ(report.skippedCount(kind), n) << kind.toStdString();
    // One skipped entry per kind, 7 in all, across the 16 damaged elements.
    EXPECT_EQ(report.skipped.size(), std::size(expected));
    // The good elements are all there.
    EXPECT_EQ(cell(0, 0), 'K');
    EXPECT_EQ(cell(2, 1), 'R');
    // Every stitch at (1, 1) names a bad item or has a bad coordinate, so the cell stays empty.
    EXPECT_EQ(cell(1, 1), '.');
    EXPECT_EQ(doc().DesignBackStitches.size(), 2);
    EXPECT_EQ(doc().DesignFrenchKnots.size(), 1);
}

TEST_F(OxsFileTest, HostileOrBrokenFilesAreRefusedAndTheDesignStays)
{
    const QByteArray good = Oxs().bytes();
    // 40 nested elements inside an otherwise valid chart. The reader refuses it as nested too
    // deep.
    QByteArray deep = "<chart><properties chartwidth=\"1\" chartheight=\"1\"/><x>";
    for (int i = 0; i < 40; ++i)
        deep += "<a>";
    for (int i = 0; i < 40; ++i)
        deep += "</a>";
    deep += "</x></chart>";
    // Each row is a file the reader must refuse with a QuillError. They cover DTD entities
    // (internal, external, undeclared), truncated, empty and foreign documents, missing, zero,
    // oversized or non-numeric sizes, deep nesting, and a second root element after the chart.
    const std::pair<const char*, QByteArray> rows[] = {
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE chart [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<chart><properties chartwidth=\"1\" chartheight=\"1\" charttitle=\"&b;\"/></chart>"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE chart SYSTEM \"file:///etc/passwd\">"
         "<chart><properties chartwidth=\"1\" chartheight=\"1\"/></chart>"},
        {"undeclared entity",
         "<chart><properties chartwidth=\"1\" chartheight=\"1\" charttitle=\"&x;\"/></chart>"},
        {"not well-formed", good.left(good.size() - 12)},
        {"empty", ""},
        {"another document", "<rhodes><rhode/></rhodes>"},
        {"no properties", "<chart><fullstitches/></chart>"},
        {"no size", "<chart><properties charttitle=\"x\"/></chart>"},
        {"size 0", "<chart><properties chartwidth=\"0\" chartheight=\"5\"/></chart>"},
        {"size too large", "<chart><properties chartwidth=\"32768\" chartheight=\"5\"/></chart>"},
        {"size not a number", "<chart><properties chartwidth=\"ten\" chartheight=\"5\"/></chart>"},
        {"nested too deep", deep},
        {"content after the chart", good + "<chart/>"},
    };
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        // The design before the attempt. A refusal must leave the whole summary unchanged.
        const QJsonObject before = summary();
        const QString file = writeFile(QStringLiteral("bad.oxs"), bytes);
        try {
            openDesignFile(doc(), file);
            ADD_FAILURE() << "opened";
        } catch (const QuillError& e) {
            // The message names the file type, and each part of it must be shown translated in the
            // shipped languages.
            EXPECT_TRUE(e.message().contains(QStringLiteral("OXS file"))) << e.message().toStdString();
            expectShownTranslated(e);
        }
        EXPECT_EQ(summary(), before);
    }
}

TEST_F(OxsFileTest, WriterOutput)
{
    // Builds a 3 by 2 design directly. updateQPixel works on the quarter grid, so (3, 1) is the
    // bottom-right quarter of cell (1, 0), and the writer emits it as a quarter object at x1 =
    // 1.5. Back stitch and knot points are on the half-cell grid, so (5, 3) becomes 2.5, 1.5.
    doc().CreateNewTemplate(3, 2, st().defaultCharacters, "DMC");
    doc().changeBackgroundColor(makeColorKey(0xF0, 0xE0, 0xD0));
    doc().updatePixel(0, 0, kRed, false);
    doc().updateQPixel(3, 1, kBlack, false);
    doc().backStitchesAdd({QPoint(0, 0), QPoint(5, 3), kBlack, 0}, false);
    doc().frenchKnotAdd({QPoint(3, 1), kRed, 0}, false);
    // Texts with characters XML cannot hold (a control character) and some it can.
    st().Title = QStringLiteral("Rosé \u273F\x01 <&>");
    // The "Author: " line goes to the author attribute. The remaining lines are joined with a
    // newline into instructions, and the tab is kept.
    st().comment = {"Author: Ann", "First\tline", "Second line"};
    const QByteArray bytes = oxsBytes(doc());

    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << bytes.left(60).toStdString();
    QXmlStreamReader xml(bytes);
    // Records the attributes of the first element of each name and counts every element by name.
    QHash<QString, QXmlStreamAttributes> first; // the first element of each name
    QHash<QString, int> count;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QString n = xml.name().toString();
            if (!count[n]++)
                first.insert(n, xml.attributes());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const QXmlStreamAttributes props = first.value("properties");
    EXPECT_EQ(props.value("chartwidth"), QLatin1String("3"));
    EXPECT_EQ(props.value("chartheight"), QLatin1String("2"));
    EXPECT_EQ(props.value("charttitle"), QStringLiteral("Rosé \u273F <&>"));
    EXPECT_EQ(props.value("author"), QLatin1String("Ann"));
    EXPECT_EQ(props.value("instructions"), QStringLiteral("First\tline\nSecond line"));
    EXPECT_EQ(props.value("software"), QLatin1String("Quillmark"));
    EXPECT_FALSE(props.value("software_version").isEmpty());
    // Only the colours in use are counted, not the cloth.
    EXPECT_EQ(props.value("palettecount"), QLatin1String("2"));
    // Item 0 is the cloth; then the colours in use in palette order (310 before 321).
    EXPECT_EQ(count.value("palette_item"), 3);
    EXPECT_EQ(first.value("palette_item").value("color"), QLatin1String("F0E0D0"));
    // A second pass collects the number and symbol attributes of every palette item in document
    // order.
    QXmlStreamReader items(bytes);
    QStringList numbers, symbols;
    while (!items.atEnd())
        if (items.readNext() == QXmlStreamReader::StartElement
            && items.name() == QLatin1String("palette_item")) {
            numbers << items.attributes().value("number").toString();
            symbols << items.attributes().value("symbol").toString();
        }
    EXPECT_EQ(numbers, QStringList({"cloth", "DMC    310", "DMC    321"}));
    const QString chars = st().chars.fcharacters;
    // The symbol is the decimal Unicode code of the character the red colour uses in the character
    // set.
    EXPECT_EQ(symbols[2], QString::number(chars.at(st().Colors.find(kRed)->charID).unicode()));
    EXPECT_EQ(count.value("stitch"), 1);
    EXPECT_EQ(count.value("partstitch"), 0);
    EXPECT_EQ(count.value("backstitch"), 1);
    EXPECT_EQ(count.value("object"), 2); // the quarter and the knot
    // The comment boxes section is written even though it has no children.
    EXPECT_EQ(count.value("commentboxes"), 1);
    const QXmlStreamAttributes line = first.value("backstitch");
    EXPECT_EQ(line.value("x2"), QLatin1String("2.5"));
    EXPECT_EQ(line.value("y2"), QLatin1String("1.5"));
    EXPECT_EQ(line.value("sequence"), QLatin1String("0"));
    EXPECT_EQ(first.value("object").value("objecttype"), QLatin1String("quarter"));
    EXPECT_EQ(first.value("object").value("x1"), QLatin1String("1.5"));

    // Written through the safe save: a failing write leaves the old file whole.
    const QString target = path(QStringLiteral("out.oxs"));
    // Gives the target some old content, then makes the safe save of that file fail, so the throw
    // must leave "old" in place.
    writeFile(QStringLiteral("out.oxs"), "old");
    SafeSaveFaults::failAt(QStringLiteral("out.oxs"), 2);
    EXPECT_THROW(saveOxsFile(doc(), target), QuillError);
    // Clears the injected fault so the next save can succeed.
    SafeSaveFaults::clear();
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();
    const QString name = st().filename();
    // Marks the design changed before the export, so the check below can show that the export does
    // not count as a save.
    st().Change();
    saveOxsFile(doc(), target);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file written equals what oxsBytes produced before, byte for byte.
    EXPECT_EQ(saved.readAll(), bytes);
    // An export: the design keeps its name and stays unsaved.
    EXPECT_EQ(st().filename(), name);
    EXPECT_FALSE(st().fileSaved());
}

TEST_F(OxsFileTest, DesignWrittenAndReadBackKeepsItsStitches)
{
    doc().CreateNewTemplate(6, 5, st().defaultCharacters, "DMC");
    const QList<ColorKey> keys = st().Colors.keys();
    // Cells, every arrangement of quarters in a cell, quarters over a cross, back stitches on
    // every kind of grid point, knots, and a Rhodes stitch.
    doc().updatePixel(0, 0, keys[10], false);
    doc().updatePixel(5, 4, keys[20], false);
    for (int q = 0; q < 16; ++q)
        for (int bit = 0; bit < 4; ++bit)
            if (q & (1 << bit))
                doc().updateQPixel(2 * (q % 6) + (bit & 1), 2 * (q / 6) + (bit >> 1), keys[30 + bit], false);
    // Pixel (1, 1) is the bottom-right quarter of cell (0, 0), on top of its cross.
    doc().updateQPixel(1, 1, keys[40], false); // over the cross of cell (0, 0)
    // (12, 10) is the far corner of the chart on the half-cell grid. The odd coordinates of the
    // second line and the knot at (1, 1) are points inside cells.
    doc().backStitchesAdd({QPoint(0, 0), QPoint(12, 10), keys[50], 0}, false);
    doc().backStitchesAdd({QPoint(1, 3), QPoint(2, 3), keys[10], 1}, false);
    doc().frenchKnotAdd({QPoint(1, 1), keys[60], 0}, false);
    doc().frenchKnotAdd({QPoint(12, 10), keys[60], 1}, false);
    st().Title = QStringLiteral("Round trip");
    st().comment = {"Author: Ann", "Copyright: Ann 2026", "Line one", "Line two"};
    doc().CalcColorUsage();
    // Taken before the Rhodes stitch is added, so it holds only the stitches the format can carry
    // as such.
    const QJsonObject before = stitches();

    // Rhodes stitches have no place in the format: they go as back stitches.
    auto rhode = std::make_unique<TRhode>();
    rhode->color = keys[70];
    // The two lines of the Rhodes stitch come back as two extra back stitches after the others.
    // back[2] is the first of them, and both are removed before the comparison.
    rhode->stitches = {{QPoint(4, 4), QPoint(6, 6), 0, 0}, {QPoint(6, 4), QPoint(4, 6), 0, 0}};
    doc().RhodeAdd(std::move(rhode), false);

    const OxsReport report = open(oxsBytes(doc()), QStringLiteral("trip.oxs"));
    EXPECT_TRUE(report.isEmpty()) << report.text().toStdString();
    QJsonObject after = stitches();
    QJsonArray back = after["backStitches"].toArray();
    ASSERT_EQ(back.size(), 4);
    EXPECT_EQ(back[2].toArray(), (QJsonArray{4, 4, 6, 6, keyText(keys[70])}));
    back.removeLast();
    back.removeLast();
    after["backStitches"] = back;
    EXPECT_EQ(after, before);
    EXPECT_EQ(st().Title, "Round trip");
    EXPECT_EQ(st().comment, QStringList({"Author: Ann", "Copyright: Ann 2026", "Line one", "Line two"}));
}

TEST_F(OxsFileTest, FileReadWrittenAndReadAgainKeepsEveryStitchItCouldHold)
{
    Oxs o;
    // Adds a two-item triangle and a triangle with the cloth, a quarter, a tent, a knot off the
    // half-cell grid, and a bead the design cannot hold.
    o.part->append({R"(<partstitch x="2" y="1" palindex1="1" palindex2="2" direction="1"/>)",
                    R"(<partstitch x="3" y="1" palindex1="2" palindex2="0" direction="2"/>)"});
    o.ornaments->append({R"(<object x1="0.5" y1="2.5" palindex="2" objecttype="quarter"/>)",
                         R"(<object x1="1" y1="2" palindex="2" objecttype="tent" direction="1"/>)",
                         R"(<object x1="1" y1="1" palindex="1" objecttype="bead"/>)",
                         R"(<object x1="3.6875" y1="1.5" palindex="1" objecttype="knot"/>)"});
    o.properties = o.properties->replace("chartwidth=\"4\"", "chartwidth=\"7\"");
    const OxsReport first = open(o.bytes());
    // The bead is the only loss on the first read. The second read of the written file must report
    // nothing and give the same stitches, title, comment and background.
    EXPECT_EQ(first.leftOutCount(OxsKind::beads), 1);
    const QJsonObject once = stitches();
    const QString title = st().Title;
    const QStringList comment = st().comment;
    const QString background = summary()["background"].toString();

    const OxsReport second = open(oxsBytes(doc()), QStringLiteral("again.oxs"));
    EXPECT_TRUE(second.isEmpty()) << second.text().toStdString();
    EXPECT_EQ(stitches(), once);
    EXPECT_EQ(st().Title, title);
    EXPECT_EQ(st().comment, comment);
    EXPECT_EQ(summary()["background"].toString(), background);
}

TEST_F(OxsFileTest, OpensWithoutTheGhostBesideIt)
{
    // A picture beside the file with the same base name. Opening the OXS file must still leave the
    // ghost picture empty.
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path(QStringLiteral("chart.png"))));
    GhostPicture ghost;
    ghost.ghostPicture = picture;
    openDesignFile(doc(), writeFile(QStringLiteral("chart.oxs"), Oxs().bytes()), &ghost);
    EXPECT_TRUE(ghost.ghostPicture.isNull());
}

TEST_F(OxsFileTest, CommandLineReadsAndWritesOxsFiles)
{
    Oxs o;
    o.ornaments->append(R"(<object x1="1" y1="1" palindex="1" objecttype="bead"/>)");
    const QString input = writeFile(QStringLiteral("cli.oxs"), o.bytes());
    // Runs the command-line program with its settings file in the test's temporary folder.
    const auto cli = [&](const QStringList& args) {
        return testsupport::runCli(QStringLiteral(QUILLMARK_CLI), path(QStringLiteral("settings.ini")), args);
    };
    // Reduces the program's JSON output to the cells plus the counts of filled quarters, back
    // stitches and knots, so the same design can be compared after it is written in either format.
    const auto stitchesOf = [](const testsupport::CliRun& r) {
        QJsonObject s = QJsonDocument::fromJson(r.out).object();
        int quarters = 0;
        for (const QJsonValue& row : s["quarters"].toArray())
            for (const QJsonValue& q : row.toArray())
                quarters += !q.isNull();
        return QJsonObject{{"cells", s["cells"]},
                           {"quarters", quarters},
                           {"backStitches", s["backStitches"].toArray().size()},
                           {"frenchKnots", s["frenchKnots"].toArray().size()}};
    };
    // --cells puts the cells in the JSON on stdout. The report of what was left out goes to
    // stderr.
    const testsupport::CliRun info = cli({"info", input, "--cells"});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QJsonObject expected = stitchesOf(info);
    EXPECT_EQ(expected["quarters"].toInt(), 2);
    EXPECT_EQ(expected["backStitches"].toInt(), 2);
    EXPECT_EQ(expected["frenchKnots"].toInt(), 1);
    // What was left out is on stderr, not in the JSON.
    EXPECT_TRUE(info.err.contains("beads: 1")) << info.err.toStdString();

    // Saves to the native format and to OXS. The bead is reported during the save, and reading
    // each output back gives the same stitches with nothing more left out.
    for (const char* name : {"out.qvxp", "out.oxs"}) {
        SCOPED_TRACE(name);
        const QString output = path(QString::fromLatin1(name));
        const testsupport::CliRun save = cli({"save-as", input, "-o", output});
        ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
        EXPECT_TRUE(save.err.contains("beads: 1"));
        const testsupport::CliRun again = cli({"info", output, "--cells"});
        ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
        EXPECT_EQ(stitchesOf(again), expected);
        EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
    }
    QFile written(path(QStringLiteral("out.oxs")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("<?xml"));
}

namespace {

// Parses `bytes` both ways: both refuse the file, or both read the same.
void expectSameReading(const QByteArray& bytes)
{
    // Both parses run on the same bytes with the Fast and Plain modes. Each keeps its error
    // message or an empty string.
    TOXSFile fast, plain;
    QString fastError, plainError;
    try {
        parseOXS(fast, bytes, QStringLiteral("x.oxs"), OxsParsing::Fast);
    } catch (const QuillError& e) {
        fastError = e.message();
    }
    try {
        parseOXS(plain, bytes, QStringLiteral("x.oxs"), OxsParsing::Plain);
    } catch (const QuillError& e) {
        plainError = e.message();
    }
    // Either both refuse with the same message or both succeed. In the second case the two parsed
    // files must compare equal.
    EXPECT_EQ(fastError, plainError);
    if (plainError.isEmpty()) {
        EXPECT_TRUE(fast == plain) << "full stitches " << fast.fullstitches.size() << " / "
                                   << plain.fullstitches.size();
    }
}

QByteArray chartWith(const QByteArray& body)
{
    // Wraps a body in a 9 by 9 chart with only properties, so each row can test just its own
    // sections.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart>\n"
           "<properties chartwidth=\"9\" chartheight=\"9\"/>\n"
        + body + "\n</chart>\n";
}

} // namespace

TEST(OxsParsing, ScannedFullStitchesReadAsTheXmlReaderReadsThem)
{
    // Rows in valid forms, forms left to the XML reader (comments, character references, entities,
    // closing tags, text, other elements), files that are not well-formed, a false first
    // "<fullstitches" inside a comment, CDATA or a processing instruction, two sections, and a
    // nested one. Each must read the same both ways.
    const QByteArray rows[] = {
        "<fullstitches>\n <stitch x=\"1\" y=\"2\" palindex=\"3\"/>\n <stitch x=\"4\" y=\"5\" "
        "palindex=\"6\"/>\n</fullstitches>",
        "<fullstitches ><stitch palindex='3' y = '2' x='1' extra=\"z\"/><stitch\tx=\"0\"\ny=\"0\" "
        "palindex=\"1\" /></fullstitches>",
        // Values the attribute reading takes or refuses.
        "<fullstitches><stitch x=\" 5\" y=\"6.0\" palindex=\"1,0\"/><stitch x=\"a\" y=\"1\" palindex=\"1\"/>"
        "<stitch x=\"1\" y=\"1\"/><stitch/><stitch x=\"-3\" y=\"1234567890\" "
        "palindex=\"+2\"/></fullstitches>",
        // Forms the scan leaves to the XML reader.
        "<fullstitches><!-- a comment --><stitch x=\"1\" y=\"1\" palindex=\"1\"/></fullstitches>",
        "<fullstitches><stitch x=\"&#52;\" y=\"1\" palindex=\"1\"/></fullstitches>",
        "<fullstitches><stitch x=\"1&amp;\" y=\"1\" palindex=\"1\"/></fullstitches>",
        "<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"1\"></stitch></fullstitches>",
        "<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"1\"/><other/></fullstitches>",
        "<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"\xc3\xa9\"/></fullstitches>",
        "<fullstitches>text<stitch x=\"1\" y=\"1\" palindex=\"1\"/></fullstitches>",
        "<fullstitches a=\"b\"><stitch x=\"1\" y=\"1\" palindex=\"1\"/></fullstitches>",
        "<fullstitches/>",
        // Not well-formed: both refuse.
        "<fullstitches><stitch x=\"1\" x=\"2\" y=\"1\" palindex=\"1\"/></fullstitches>",
        "<fullstitches><stitch x=\"1\"y=\"1\" palindex=\"1\"/></fullstitches>",
        "<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"1\"/>",
        "<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"1\"/></fullstitches></fullstitches>",
        // The first "<fullstitches" of the bytes is no element; a later one is.
        "<!-- <fullstitches> <stitch x=\"1\" y=\"1\" palindex=\"1\"/> --><fullstitches><stitch x=\"2\" "
        "y=\"2\" palindex=\"2\"/></fullstitches>",
        "<![CDATA[<fullstitches>]]><fullstitches><stitch x=\"2\" y=\"2\" palindex=\"2\"/></fullstitches>",
        "<?note <fullstitches> <stitch x=\"1\" y=\"1\" palindex=\"1\"/></fullstitches> "
        "?><fullstitches><?quillmark-scanned-section 0?></fullstitches>",
        // Two sections: both are read.
        "<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"1\"/></fullstitches><fullstitches><stitch x=\"2\" "
        "y=\"2\" palindex=\"2\"/></fullstitches>",
        // Inside another section the element is another's.
        "<palette><fullstitches><stitch x=\"1\" y=\"1\" palindex=\"1\"/></fullstitches></palette>",
    };
    for (const QByteArray& body : rows) {
        SCOPED_TRACE(body.toStdString());
        expectSameReading(chartWith(body));
    }

    // Random sections from pieces of both kinds, some cut short.
    const QByteArray pieces[] = {"<stitch x=\"%1\" y=\"%2\" palindex=\"%3\"/>",
                                 " ",
                                 "\n  ",
                                 "\t",
                                 "<stitch y='%2' x='%1' palindex='%3' />",
                                 "<stitch x=\"%1\" y=\"%2\"/>",
                                 "<stitch x=\"%1.5\" y=\"%2\" palindex=\"%3\"/>",
                                 "<!--c-->",
                                 "<stitch x=\"%1\" x=\"%2\"/>",
                                 "<b/>",
                                 "&#32;",
                                 "<stitch x=\"%1\" y=\"%2\" palindex=\"%3\" petit=\"TRUE\"/>"};
    // A fixed seed makes every run produce the same 300 bodies, so a failure can be repeated.
    QRandomGenerator rng(20261213);
    for (int round = 0; round < 300; ++round) {
        QByteArray body = "<fullstitches>";
        // Up to 11 pieces, drawn from both the well-formed pieces and the odd ones.
        const int count = rng.bounded(12);
        for (int k = 0; k < count; ++k) {
            QString piece = QString::fromLatin1(pieces[rng.bounded(int(std::size(pieces)))]);
            // x runs from -2 to 11, so some stitches fall before or beyond the 9-wide chart. y and
            // palindex stay at 0 or above.
            body += piece.replace("%1", QString::number(rng.bounded(-2, 12)))
                        .replace("%2", QString::number(rng.bounded(12)))
                        .replace("%3", QString::number(rng.bounded(4)))
                        .toLatin1();
        }
        body += "</fullstitches>";
        QByteArray bytes = chartWith(body);
        // About one file in eight is cut at a random length, which is usually not well-formed, so
        // both parsers must refuse it with the same message.
        if (rng.bounded(8) == 0)
            bytes.truncate(rng.bounded(int(bytes.size())));
        SCOPED_TRACE(bytes.toStdString());
        expectSameReading(bytes);
    }
}
