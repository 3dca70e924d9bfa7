// The chart of one moment and place in each house system (sidereal time, angles, cusps), and
// the house of the fifteen bodies in it.  The aim: a chart under 10 microseconds, so that
// transits and returns may compute one per sample.
#include <benchmark/benchmark.h>

#include <string>

#include "astrekon/chart.hpp"

namespace {

constexpr double kJd1987 = 2446961.0208333;  // 1987-06-14 12:30 UT
constexpr astrekon::Place kBerlin{52.52, 13.405};

// Range 0: the house system (astrekon::HouseSystem).
void BM_Chart(benchmark::State& state) {
  astrekon::ChartOptions options;
  options.system = static_cast<astrekon::HouseSystem>(state.range(0));
  double jd = kJd1987;
  for (auto _ : state) {
    const astrekon::Chart c = astrekon::compute_chart(jd, jd, kBerlin, options);
    benchmark::DoNotOptimize(c.cusps);
    jd += 0.001;  // a new moment each time: nothing to carry over
  }
  state.SetLabel(std::string(astrekon::name(options.system)));
}
BENCHMARK(BM_Chart)->DenseRange(0, astrekon::kHouseSystems - 1);

void BM_HouseOfFifteenBodies(benchmark::State& state) {
  const astrekon::Chart c = astrekon::compute_chart(kJd1987, kJd1987, kBerlin);
  double longitude = 0.0;
  for (auto _ : state) {
    int sum = 0;
    for (int b = 0; b < 15; ++b) sum += astrekon::house_of(c, longitude + 24.0 * b).house;
    benchmark::DoNotOptimize(sum);
    longitude += 0.1;
  }
}
BENCHMARK(BM_HouseOfFifteenBodies);

}  // namespace

BENCHMARK_MAIN();
