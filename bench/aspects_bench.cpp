// The aspect searches: a year of every pairwise exact aspect of the Sun to Pluto, a century of
// those of the Sun and Mercury to Pluto, and a century of transits of Jupiter to Pluto to a
// natal chart, on one thread and on every core; and the aspects of one chart.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"

namespace {

constexpr double kJd2024 = 2460310.5;

astrekon::Options bodies(int first, int last) {
  astrekon::Options o;
  o.bodies = astrekon::BodySet::none();
  for (int b = first; b <= last; ++b) o.bodies = o.bodies.with(static_cast<astrekon::Body>(b));
  return o;
}

// Range 0: the threads.
void BM_Aspects_YearOfPairsSunToPluto(benchmark::State& state) {
  const astrekon::Options planets = bodies(1, 10);
  const auto threads = static_cast<unsigned>(state.range(0));
  std::size_t events = 0;
  for (auto _ : state) {
    events = astrekon::find_aspect_events(kJd2024, kJd2024 + 365.25, planets,
                                          astrekon::AspectSet::major(), threads)
                 .size();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_Aspects_YearOfPairsSunToPluto)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A century (2000-2100) of every pairwise exact aspect of the Sun and Mercury to Pluto (the
// Moon's would take a dozen times the samples), on one thread and on every core: the threads
// take a line's stretches in parts, so they share the work however few the pairs.
void BM_Aspects_CenturyOfPairsSunMercuryToPluto(benchmark::State& state) {
  astrekon::Options planets = bodies(3, 10);
  planets.bodies = planets.bodies.with(astrekon::Body::Sun);
  const auto threads = static_cast<unsigned>(state.range(0));
  std::size_t events = 0;
  for (auto _ : state) {
    events = astrekon::find_aspect_events(2451544.5, 2451544.5 + 36525.0, planets,
                                          astrekon::AspectSet::major(), threads)
                 .size();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_Aspects_CenturyOfPairsSunMercuryToPluto)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The natal chart of 1990-01-01 0h TT, the Sun to Pluto; Jupiter to Pluto moving over 2000-2100,
// the major aspects.
void BM_Aspects_CenturyOfTransitsJupiterToPluto(benchmark::State& state) {
  std::vector<astrekon::PointMotion> chart(10);
  chart.resize(astrekon::body_motions(astrekon::Moment::from_julian_day(2447892.5), bodies(1, 10),
                                      chart.data(), chart.size()));
  std::vector<astrekon::NatalPoint> natal;
  for (const astrekon::PointMotion& p : chart) natal.push_back({p.point, p.longitude});
  const astrekon::Options outer = bodies(6, 10);
  const auto threads = static_cast<unsigned>(state.range(0));
  std::size_t events = 0;
  for (auto _ : state) {
    events = astrekon::find_transits(2451544.5, 2451544.5 + 36525.0, outer, natal,
                                     astrekon::AspectSet::major(), threads)
                 .size();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_Aspects_CenturyOfTransitsJupiterToPluto)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Every aspect among the fifteen bodies at one moment, the motions included.
void BM_Aspects_OneChart(benchmark::State& state) {
  astrekon::AspectOptions every;
  every.aspects = astrekon::AspectSet::all();
  double jd = 2415020.5;
  for (auto _ : state) {
    const astrekon::ChartAspects c =
        astrekon::chart_aspects(astrekon::Moment::from_julian_day(jd), {}, every);
    benchmark::DoNotOptimize(c.count);
    jd += 2283.0;
    if (jd > 2451544.5) jd -= 36525.0;
  }
}
BENCHMARK(BM_Aspects_OneChart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
