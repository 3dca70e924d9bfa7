// The C++ API: one moment, and the batch helper over a century of daily moments on one thread
// and on every core (moments per second; the scaling is the ratio of the two rates).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <thread>
#include <vector>

#include "astrekon/astrekon.hpp"

namespace {

// 1900-01-01 0h TT to 2000-01-01 0h TT, daily: 36525 moments.
constexpr astrekon::Range kCentury{2415020.5, 2451544.5, 1.0};

void BM_Api_Compute(benchmark::State& state) {
  double jd = 2415020.5;
  for (auto _ : state) {
    const astrekon::Positions p = astrekon::compute(astrekon::Moment::from_julian_day(jd));
    benchmark::DoNotOptimize(p);
    jd += 2283.0;
    if (jd > 2451544.5) jd -= 36525.0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Api_Compute);

// Range 0: one thread; otherwise that many threads.
void BM_Api_Century(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  std::vector<astrekon::Positions> out;
  out.reserve(kCentury.count());
  for (auto _ : state) {
    astrekon::compute_range(kCentury, astrekon::Options{}, out, threads);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCentury.count()));
  state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_Api_Century)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
