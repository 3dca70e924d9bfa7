// The cost of one CALC in each mode: the element table, the Sun, the nutation and the bodies.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "driver/calc.hpp"
#include "interface/work_area.hpp"

namespace {

void BM_Calc(benchmark::State& state) {
  astrekon::detail::WorkArea work;
  astrekon::detail::CalcInput in;
  in.t = 1.0;
  in.julian_day = 2451545.0;
  in.obliquity = 0.4090928F;
  in.mode = static_cast<int16_t>(state.range(0));
  in.body = static_cast<int16_t>(state.range(1));
  in.minor_only = static_cast<int16_t>(state.range(2));
  float longitudes[16] = {};
  float motions[16] = {};
  int16_t declinations[16] = {};
  for (auto _ : state) {
    float sun = 0.0F;
    float radius = 0.0F;
    astrekon::detail::CALC(work, in, {longitudes, motions, declinations}, sun, radius);
    benchmark::DoNotOptimize(longitudes);
    benchmark::DoNotOptimize(sun);
    benchmark::DoNotOptimize(radius);
    in.t += 1e-7;
    in.julian_day += 0.003652;
  }
}
// All bodies; minor bodies only; one body (Saturn); the Moon's declination.
BENCHMARK(BM_Calc)->Args({0, 0, 0})->Args({0, 0, 1})->Args({1, 7, 0})->Args({0, 2, 0});

}  // namespace

BENCHMARK_MAIN();
