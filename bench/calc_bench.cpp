// CALC in each of its modes, and NUTATION, through the exported C interface, cycling through
// the sixteen benchmark moments; and the floor of an all-bodies CALC: the same elementary-
// function calls, with the same arguments, and nothing else.  At the end the program prints
// the ratio of CALC's time to the floor's.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "astrekon/astrekon.h"
#include "math_call_arguments.hpp"
#include "moments.hpp"
#include "replay.hpp"

namespace {

using astrekon::bench::bench_moments;
using astrekon::bench::HostArrays;
using astrekon::bench::kMomentCount;

void run_calc(benchmark::State& state, int16_t mode, int16_t body, int16_t minor_only) {
  const auto moments = bench_moments();
  HostArrays arrays;
  std::size_t k = 0;
  for (auto _ : state) {
    astrekon::bench::calc(moments[k], mode, body, minor_only, arrays);
    benchmark::DoNotOptimize(arrays);
    benchmark::ClobberMemory();
    k = (k + 1) % kMomentCount;
  }
  state.SetItemsProcessed(state.iterations());
}

// Every body, Mercury to Vesta, with declinations.
void BM_Calc_AllBodies(benchmark::State& state) {
  run_calc(state, 0, 0, 0);
}
BENCHMARK(BM_Calc_AllBodies);

// The minor-only flag: the Sun, then Chiron and the four asteroids.
void BM_Calc_MinorOnly(benchmark::State& state) {
  run_calc(state, 0, 0, 1);
}
BENCHMARK(BM_Calc_MinorOnly);

// The single-body mode, body index 3 (Mercury) to 15 (Vesta).
void BM_Calc_SingleBody(benchmark::State& state) {
  run_calc(state, 1, static_cast<int16_t>(state.range(0)), 0);
}
BENCHMARK(BM_Calc_SingleBody)->DenseRange(3, 15);

// The Moon-declination mode: the Moon's latitude in slot 2 becomes its declination.
void BM_Calc_MoonDeclination(benchmark::State& state) {
  const auto moments = bench_moments();
  HostArrays arrays;
  std::size_t k = 0;
  for (auto _ : state) {
    arrays.longitudes[2] = 17.0F * static_cast<float>(k);
    arrays.declinations[2] = static_cast<int16_t>(-500 + 60 * static_cast<int>(k));
    astrekon::bench::calc(moments[k], 0, 2, 0, arrays);
    benchmark::DoNotOptimize(arrays);
    benchmark::ClobberMemory();
    k = (k + 1) % kMomentCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Calc_MoonDeclination);

void BM_Nutation(benchmark::State& state) {
  double tj2000 = -0.8;
  for (auto _ : state) {
    float dpsi = 0.0F;
    float deps = 0.0F;
    NUTATION(&tj2000, &dpsi, &deps);
    benchmark::DoNotOptimize(dpsi);
    benchmark::DoNotOptimize(deps);
    tj2000 += 0.0001;
    if (tj2000 > 0.2) tj2000 = -0.8;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Nutation);

// The floor: for benchmark moment k, every sin, cos, atan, asin, sqrt and pow that one
// all-bodies CALC makes at that moment, on the arguments it makes them with (recorded by
// count_math_calls), called one after another and summed.  Range 0 replays all six
// functions; ranges 1 to 6 replay one function each, to show where the floor's time goes.
void BM_Floor_AllBodies(benchmark::State& state) {
  astrekon::bench::run_floor(state, astrekon::bench::calls::kCalc);
}
BENCHMARK(BM_Floor_AllBodies)
    ->ArgName("function")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  astrekon::bench::RatioReporter reporter(
      {{"all-bodies CALC", "BM_Calc_AllBodies", "BM_Floor_AllBodies/function:0"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
