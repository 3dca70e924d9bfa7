// The event search: every default event (all bodies) of 1900-2000 on one thread and on every
// core, events per second; the speed-up is the ratio of the two rates (the target: at least 8
// on 15 cores, against the 4.3 s one thread took before the search was shared out).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <thread>

#include "astrekon/astrekon.hpp"

namespace {

constexpr double kFrom = 2415020.5;  // 1900-01-01 0h TT
constexpr double kTo = 2451544.5;    // 2000-01-01 0h TT

// Range 0: the threads.
void BM_Events_Century(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  std::size_t events = 0;
  for (auto _ : state) {
    std::size_t n = 0;
    astrekon::find_events(
        kFrom, kTo, astrekon::Options{}, [&n](const astrekon::Event&) { ++n; }, threads);
    events += n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(events));
  state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_Events_Century)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
