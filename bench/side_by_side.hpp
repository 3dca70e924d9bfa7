// Two ephemerides timed side by side at the same moments: one compute in each, the two
// alternating (each iteration swaps which goes first) and each timed alone, so that a load on
// the machine slows both alike and the ratio of their times holds where the times do not.
#ifndef ASTREKON_BENCH_SIDE_BY_SIDE_HPP
#define ASTREKON_BENCH_SIDE_BY_SIDE_HPP

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

#include "astrekon/astrekon.hpp"

namespace astrekon::bench {

// Runs the benchmark's loop: at each iteration the moment `next_jd_tt()` gives (a Julian day in
// TT), computed with options[0] (as written) and options[1] (the default).  Sets the counters
// "as_written_us" and `second_name` (the mean time of each, microseconds) and "ratio" (the
// second over the first), and the items processed (one moment an iteration).
template <typename NextJd>
void time_side_by_side(benchmark::State& state, const Options (&options)[2],
                       const char* second_name, NextJd next_jd_tt) {
  using Clock = std::chrono::steady_clock;
  Clock::duration spent[2] = {};
  std::size_t first = 0;
  for (auto _ : state) {
    const Moment moment = Moment::from_julian_day(next_jd_tt());
    for (const std::size_t mode : {first, 1 - first}) {
      const Clock::time_point start = Clock::now();
      const Positions p = compute(moment, options[mode]);
      benchmark::DoNotOptimize(p);
      spent[mode] += Clock::now() - start;
    }
    first = 1 - first;
  }
  const auto microseconds = [&](std::size_t mode) {
    return std::chrono::duration<double, std::micro>(spent[mode]).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["as_written_us"] = microseconds(0);
  state.counters[second_name] = microseconds(1);
  state.counters["ratio"] = microseconds(1) / microseconds(0);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace astrekon::bench

#endif
