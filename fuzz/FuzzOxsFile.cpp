// libFuzzer entry for the OXS reader: the bytes are parsed as an OXS file, with the scan of the
// full stitches and with the XML reader alone, which must agree; a file that parses
// (and whose chart is small enough for the fuzzer's memory) becomes a design, whose use counts
// must be right; that design written as OXS and read again must give the same cells, quarters,
// back stitches and knots, with nothing to report. A QuillError is the expected answer to
// damaged data; anything else is a finding.

#include "FuzzStitch.h"
#include "FuzzSupport.h"

#include "core/PatternDocument.h"
#include "core/QuillError.h"
#include "files/DesignLoad.h"
#include "files/OxsFile.h"

#include <cstdint>

namespace {

// Charts larger than this are only parsed: their rasters would take the fuzzer's memory.
constexpr qint64 kMaxFuzzCells = 1 << 16;

void checkCounts(const PatternDocument& doc, const char* when)
{
    const QString problem = doc.checkInvariant();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "use counts wrong %s: %s\n", when, qPrintable(problem));
        fuzzsupport::fail("use counts");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TStitch& st = fuzzsupport::fixtureStitch();
    TOXSFile file, plain;
    QString error, plainError;
    try {
        parseOXS(file, bytes, QStringLiteral("fuzz.oxs"), OxsParsing::Fast);
    } catch (const QuillError& e) {
        error = e.message();
    }
    try {
        parseOXS(plain, bytes, QStringLiteral("fuzz.oxs"), OxsParsing::Plain);
    } catch (const QuillError& e) {
        plainError = e.message();
    }
    if (error != plainError || (error.isEmpty() && !(file == plain)))
        fuzzsupport::fail("the scanned full stitches read as the XML reader reads them");
    if (!error.isEmpty())
        return 0;
    if (qint64(file.chartwidth) * file.chartheight > kMaxFuzzCells)
        return 0;

    // Both designs share the state object: the second read replaces the colour table and the
    // background with the same ones, and the rasters are compared value by value.
    PatternDocument doc(st);
    doc.CreateNewTemplate(3, 2, st.defaultCharacters, st.defaultPalette);
    try {
        applyOXS(doc, file, QStringLiteral("fuzz.oxs"));
    } catch (const QuillError&) {
        return 0;
    }
    checkCounts(doc, "after opening");

    // What was read is written and read again unchanged.
    TOXSFile again;
    try {
        parseOXS(again, oxsBytes(doc), QStringLiteral("again.oxs"));
    } catch (const QuillError& e) {
        std::fprintf(stderr, "the written file does not read: %s\n", qPrintable(e.message()));
        fuzzsupport::fail("written file readable");
    }
    PatternDocument second(st);
    const OxsReport report = applyOXS(second, again, QStringLiteral("again.oxs"));
    checkCounts(second, "after reading the written file");
    if (!report.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(report.text()));
        fuzzsupport::fail("the written file reads without changes");
    }
    if (second.CrossCells != doc.CrossCells || second.QuarterCells != doc.QuarterCells
        || second.DesignBackStitches != doc.DesignBackStitches
        || second.DesignFrenchKnots != doc.DesignFrenchKnots)
        fuzzsupport::fail("the written file reads as the same stitches");
    return 0;
}
