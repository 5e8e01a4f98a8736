// The floating block's work on a 1000 x 1000 block of the 2000 x 2000 benchmark design: copy,
// the quarter turns and mirrors, merge and its undo, cut and its undo. Every iteration that
// changes the design leaves it as it found it.
#include "BenchDesign.h"
#include "BenchUndo.h"
#include "core/PatternDocument.h"
#include "editing/Clipboard.h"
#include "editing/CutAction.h"
#include "editing/MergeAction.h"
#include "editing/TActions.h"

#include <benchmark/benchmark.h>

namespace {

// The block starts at cell (500, 500), so it sits in the middle of the design with 500 cells of
// margin on every side.
const QRect kBlock(500, 500, 1000, 1000);

TClipboard& block()
{
    // Copied once, on the first call, and then shared. The transform benchmarks turn and mirror
    // this one copy in place, so nothing resets it between iterations or between benchmarks.
    static TClipboard clip = Clipboard::copy(benchDesign().doc, kBlock, true);
    return clip;
}

void BM_Copy(benchmark::State& state)
{
    const PatternDocument& doc = benchDesign().doc;
    for (auto _ : state) {
        TClipboard clip = Clipboard::copy(doc, kBlock, true);
        // Using the copied pixels keeps the compiler from dropping the copy as unused.
        benchmark::DoNotOptimize(clip.ClipCross.constBits());
    }
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transform is a template argument, so each registration below is its own benchmark with the
// call fixed at compile time.
template <void (*transform)(TClipboard&)>
void BM_Transform(benchmark::State& state)
{
    TClipboard& clip = block();
    for (auto _ : state) {
        // Each iteration transforms the result of the one before. No fresh copy is made, so only
        // the transform itself is timed.
        transform(clip);
        benchmark::DoNotOptimize(clip.ClipCross.constBits());
    }
}
BENCHMARK_TEMPLATE(BM_Transform, Clipboard::rotateRight)
    ->Name("BM_RotateRight")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Transform, Clipboard::rotateLeft)
    ->Name("BM_RotateLeft")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Transform, Clipboard::mirrorHorizontal)
    ->Name("BM_MirrorHorizontal")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Transform, Clipboard::mirrorVertical)
    ->Name("BM_MirrorVertical")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Merge(benchmark::State& state)
{
    const TClipboard& clip = block();
    // The argument registered below as "undo" becomes the flag: 0 times the merge and 1 times its
    // undo. The block is placed at (300, 700), not at its own origin (500, 500).
    timeChangeOrUndo(
        state, benchDesign().doc, state.range(0) != 0,
        [&clip](PatternDocument& doc, TActions& h) { actionFix(doc, h, clip, QPoint(300, 700)); });
}
BENCHMARK(BM_Merge)->ArgName("undo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cut(benchmark::State& state)
{
    timeChangeOrUndo(state, benchDesign().doc, state.range(0) != 0, [](PatternDocument& doc, TActions& h) {
        // The cut cells come back as a clipboard, and using its pixels keeps the call from being
        // optimised away.
        TClipboard clip = cutSelection(doc, h, kBlock, true);
        benchmark::DoNotOptimize(clip.ClipCross.constBits());
    });
}
BENCHMARK(BM_Cut)->ArgName("undo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
