// The default chart's cost against the as-written one at every epoch the tool takes: one
// compute of every body (the Moon included, the default options) in each ephemeris at the same
// moment, the two alternating, over moments spread across one 500-year bin of the years
// 0-4000 (the argument: the bin, 0 for 0-500 to 7 for 3500-4000).  Inside 0-3000 the default
// adds the planets' refitted series to the written ones; beyond it hands over to the written
// tables; over 1800-2400 Chiron and the asteroids are refitted too, outside it they have no
// default place.  Reported: the mean time of each (microseconds) and the ratio of the default
// to the as-written one, which a load on the machine leaves alone where the times do not (the
// aim: at most 1.15 in every bin); with Arg 1 of the second argument, the positions alone
// (Options::speeds false, the default's rates not carried).
#include <benchmark/benchmark.h>

#include "astrekon/astrekon.hpp"
#include "side_by_side.hpp"

namespace {

void BM_Epoch_Chart(benchmark::State& state) {
  constexpr double kYear = 365.2425;
  constexpr double kYear0 = 1721059.5;  // 0000-01-01 0h TT (proleptic Gregorian)
  const double from = kYear0 + 500.0 * kYear * static_cast<double>(state.range(0));
  const double span = 500.0 * kYear - 1.0;
  astrekon::Options options[2];
  options[0].ephemeris = astrekon::Ephemeris::AsWritten;
  options[1].ephemeris = astrekon::Ephemeris::Refitted;
  options[0].speeds = options[1].speeds = state.range(1) == 0;
  // A step of 2283.37 days moves the moment through the bin and through the day.
  double offset = 0.0;
  astrekon::bench::time_side_by_side(state, options, "default_us", [&] {
    const double now = from + offset;
    offset += 2283.37;
    if (offset > span) offset -= span;
    return now;
  });
}
BENCHMARK(BM_Epoch_Chart)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
