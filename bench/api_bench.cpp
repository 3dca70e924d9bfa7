// The C++ API: one moment, and the batch helper over a century of daily moments on one thread
// and on every core (moments per second; the scaling is the ratio of the two rates).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "side_by_side.hpp"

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

// The bodies of CALC's all-bodies mode: the Sun and Mercury to Vesta, without the Moon.
astrekon::BodySet all_but_the_moon() {
  astrekon::BodySet bodies = astrekon::BodySet::none();
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    if (i != astrekon::index(astrekon::Body::Moon))
      bodies = bodies.with(static_cast<astrekon::Body>(i));
  }
  return bodies;
}

// One computation in each ephemeris at the same moment, the two alternating (each iteration
// swaps which goes first) and each timed alone, at moments spread over 1900-2000, where the
// written fits of Chiron and the asteroids apply too (outside them the written series are all
// zero and skip their sines and cosines).  Range 0: the bodies of CALC's all-bodies mode (the
// Sun and Mercury to Vesta); 1: every body, the Moon (MOONVAL and its declination) included.
// A load on the machine slows both alike, so the ratio holds where the times do not.  The
// counters: the mean time of each (microseconds) and the ratio of the refitted one to the
// as-written one, meant to be at most 1.15 for the all-bodies CALC.
void BM_Api_Compute_Ephemeris(benchmark::State& state) {
  astrekon::Options options[2];
  options[0].ephemeris = astrekon::Ephemeris::AsWritten;
  options[1].ephemeris = astrekon::Ephemeris::Refitted;
  if (state.range(0) == 0) options[0].bodies = options[1].bodies = all_but_the_moon();
  double jd = 2415020.5;
  astrekon::bench::time_side_by_side(state, options, "refitted_us", [&] {
    const double now = jd;
    jd += 2283.37;
    if (jd > 2451544.5) jd -= 36524.0;
    return now;
  });
  state.SetLabel(state.range(0) == 0 ? "all-bodies CALC" : "with the Moon");
}
BENCHMARK(BM_Api_Compute_Ephemeris)->Arg(0)->Arg(1);

// Every body's speed at one moment, as a row of the tool's tables carries it (the five-point
// difference of longitudes at up to eight moments about it); to set beside BM_Api_Compute.
void BM_Api_Speeds(benchmark::State& state) {
  double jd = 2415020.5;
  astrekon::Speeds speeds{};
  for (auto _ : state) {
    astrekon::longitude_speeds(jd, astrekon::Options{}, speeds);
    benchmark::DoNotOptimize(speeds);
    jd += 2283.0;
    if (jd > 2451544.5) jd -= 36525.0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Api_Speeds);

// A daily table's rows as the tool makes them, 64 at a time: each row's positions (compute)
// and, with Arg(1), the rows' speeds, which share the moments of their differences and take the
// rows' own positions for them (range_speeds); items are rows, so the two runs' ratio is what
// the speeds add to a row.
void BM_Api_DailyRows(benchmark::State& state) {
  constexpr std::size_t kRows = 64;
  std::vector<astrekon::Positions> rows(kRows);
  std::vector<astrekon::Speeds> speeds(kRows);
  double start = 2415020.5;
  for (auto _ : state) {
    const astrekon::Range range{start, start + static_cast<double>(kRows - 1), 1.0};
    for (std::size_t k = 0; k < kRows; ++k) {
      const double jd = range.at(k).julian_day();
      rows[k] = astrekon::compute(
          astrekon::Moment::from_julian_day(jd + astrekon::delta_t_at(jd) / 86400.0));
    }
    if (state.range(0) == 1) {
      astrekon::range_speeds(range, 0, kRows, true, std::nan(""), astrekon::Options{},
                             speeds.data(), rows.data());
    }
    benchmark::DoNotOptimize(rows.data());
    benchmark::DoNotOptimize(speeds.data());
    start += 2283.0;
    if (start > 2451544.5) start -= 36525.0;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
  state.SetLabel(state.range(0) == 0 ? "positions" : "positions and speeds");
}
BENCHMARK(BM_Api_DailyRows)->Arg(0)->Arg(1);

// Every body's longitude at one moment through compute_longitudes (the moment's common work
// once, each body as when computed alone), to set beside BM_Api_Compute.
void BM_Api_Longitudes(benchmark::State& state) {
  double jd = 2415020.5;
  astrekon::Longitudes out{};
  for (auto _ : state) {
    astrekon::compute_longitudes(astrekon::Moment::from_julian_day(jd), astrekon::Options{}, out);
    benchmark::DoNotOptimize(out);
    jd += 2283.0;
    if (jd > 2451544.5) jd -= 36525.0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Api_Longitudes);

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
