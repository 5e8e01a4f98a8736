// Opening an OXS file of 500 x 500 cells with a full stitch in every cell (60 threads in short
// random runs) should take under 0.3 s: reading the file, parsing the XML and making the design.
// Writing the same design, and parsing alone (with and without the scan of the full stitches),
// are measured beside it.
#include "BenchDesign.h"
#include "files/DesignFile.h"
#include "files/OxsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct OxsBenchData
{
    OxsBenchData()
    {
        const QList<ColorKey> keys = installBenchPalette(
            stitch, 60, [](int i) { return makeColorKey(i * 4, 255 - i * 4, (i * 37) & 0xFF); });
        stitch.defaultPalette = QStringLiteral("Bench");
        stitch.defaultCharacters = QStringLiteral("Bench");
        doc.CreateNewTemplate(500, 500, "Bench", "Bench");
        fillRandomRuns(doc, keys, 11);
        doc.CalcColorUsage();
        bytes = oxsBytes(doc);
        QFile f(file());
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QString file() const { return dir.filePath(QStringLiteral("full.oxs")); }

    QTemporaryDir dir;
    TStitch stitch;
    PatternDocument doc{stitch};
    QByteArray bytes;
};

OxsBenchData& data()
{
    static OxsBenchData d;
    return d;
}

void BM_OpenOxs500(benchmark::State& state)
{
    OxsBenchData& d = data();
    TStitch stitch;
    stitch.ColorPalettes = d.stitch.ColorPalettes;
    stitch.characters = d.stitch.characters;
    stitch.defaultPalette = d.stitch.defaultPalette;
    stitch.defaultCharacters = d.stitch.defaultCharacters;
    PatternDocument doc(stitch);
    doc.CreateNewTemplate(50, 50, "Bench", "Bench");
    for (auto _ : state)
        openDesignFile(doc, d.file());
    if (doc.width() != 500 || stitch.usedColors() != 60)
        state.SkipWithError("the file did not open as written");
    state.counters["fileMB"] = double(QFileInfo(d.file()).size()) / 1e6;
}
BENCHMARK(BM_OpenOxs500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Argument 0: the scan of the full stitches; 1: the XML reader alone.
void BM_ParseOxs500(benchmark::State& state)
{
    const QByteArray& bytes = data().bytes;
    const OxsParsing parsing = state.range(0) == 0 ? OxsParsing::Fast : OxsParsing::Plain;
    for (auto _ : state) {
        TOXSFile file;
        parseOXS(file, bytes, QStringLiteral("full.oxs"), parsing);
        benchmark::DoNotOptimize(file.fullstitches.size());
    }
}
BENCHMARK(BM_ParseOxs500)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_WriteOxs500(benchmark::State& state)
{
    const PatternDocument& doc = data().doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(oxsBytes(doc));
}
BENCHMARK(BM_WriteOxs500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
