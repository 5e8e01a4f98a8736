// Reading a large damaged "cmyk.ini": a count of two thousand million and 3000 colour sections
// without a readable value. The reader stops describing problems after twenty, so the time
// grows with the file, not with the count it claims.
#include "palettes/CmykTable.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

void BM_ReadDamagedCmykTable(benchmark::State& state)
{
    QByteArray text = "[main]\ncount=2000000000\n";
    for (int i = 1; i <= state.range(0); ++i)
        text += "[color" + QByteArray::number(i) + "]\nrgb=x\n";
    for (auto _ : state) {
        QStringList warnings;
        benchmark::DoNotOptimize(parseCmykTable(text, QStringLiteral("cmyk.ini"), &warnings));
    }
}
BENCHMARK(BM_ReadDamagedCmykTable)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
