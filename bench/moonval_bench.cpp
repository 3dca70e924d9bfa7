// The cost of one MOONVAL: the three lunar series, the node series and the nutation; with the
// refitted ephemeris's rows of the latitude as well (second argument 1), which are meant to
// add only a small part to it.  Beside it, in the same run, its floor: the elementary-function
// calls one exported MOONVAL makes at each benchmark moment (recorded by count_math_calls),
// replayed alone.  The program ends with the ratio of MOONVAL's time to its floor's.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "engine/moon/moonval.hpp"
#include "math_call_arguments.hpp"
#include "moments.hpp"
#include "replay.hpp"

namespace {

using astrekon::bench::kMomentCount;

// MOONVAL at the benchmark moments, one after another, through the exported C function
// (refitted rows off) or the library's own (on).
void BM_Moonval(benchmark::State& state) {
  const auto moments = astrekon::bench::bench_moments();
  const auto node_mode = static_cast<int16_t>(state.range(0));
  const bool refitted = state.range(1) != 0;
  std::size_t k = 0;
  for (auto _ : state) {
    if (refitted) {
      const double tj2000 = (moments[k].julian_day + 9.0 / 24.0 - 2451545.0) / 36525.0;
      auto moon = astrekon::detail::MOONVAL(0.0F, node_mode, tj2000, true);
      benchmark::DoNotOptimize(moon);
    } else {
      astrekon::bench::HostMoon moon;
      astrekon::bench::moonval(moments[k], node_mode, moon);
      benchmark::DoNotOptimize(moon);
    }
    k = (k + 1) % kMomentCount;
  }
  state.SetLabel(refitted ? "refitted" : "as written");
}
BENCHMARK(BM_Moonval)->Args({0, 0})->Args({-1, 0})->Args({0, 1});

// The floor of the exported MOONVAL (mean node): range 0 replays every function, 1 + f the
// function f alone (sin, cos, atan, asin, sqrt, pow).
void BM_Floor_Moonval(benchmark::State& state) {
  astrekon::bench::run_floor(state, astrekon::bench::calls::kMoonval);
}
BENCHMARK(BM_Floor_Moonval)->ArgName("function")->Arg(0)->Arg(1)->Arg(2)->Arg(6);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  astrekon::bench::RatioReporter reporter(
      {{"MOONVAL (mean node)", "BM_Moonval/0/0", "BM_Floor_Moonval/function:0"},
       {"MOONVAL (true node)", "BM_Moonval/-1/0", "BM_Floor_Moonval/function:0"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
