// The atlas's lookups, the atlas file's loading included, and the zone reader: what --at Berlin
// adds to a chart.  The atlas file is the one the build packed (ASTREKON_ATLAS_FILE).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "astrekon/atlas.hpp"
#include "astrekon/time_zone.hpp"

#ifndef ASTREKON_ATLAS_FILE
#define ASTREKON_ATLAS_FILE "share/astrekon/places.bin"
#endif

namespace {

using astrekon::atlas::Atlas;

// Opening the file (mapping it, reading its header) and finding one place, as a run of the tool
// does once.
void BM_OpenAndFindBerlin(benchmark::State& state) {
  for (auto _ : state) {
    const auto atlas = Atlas::open(ASTREKON_ATLAS_FILE);
    benchmark::DoNotOptimize(astrekon::atlas::find_place(*atlas, "Berlin"));
  }
}
BENCHMARK(BM_OpenAndFindBerlin)->Unit(benchmark::kMicrosecond);

void BM_FindInAnOpenAtlas(benchmark::State& state) {
  const auto atlas = Atlas::open(ASTREKON_ATLAS_FILE);
  const char* names[] = {"Berlin", "zurich", "Springfield, US-IL", "Springfield", "New York"};
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astrekon::atlas::find_place(*atlas, names[k++ % 5]));
  }
}
BENCHMARK(BM_FindInAnOpenAtlas)->Unit(benchmark::kMicrosecond);

// A misspelt name: every name of the atlas against it, for "did you mean".
void BM_DidYouMean(benchmark::State& state) {
  const auto atlas = Atlas::open(ASTREKON_ATLAS_FILE);
  for (auto _ : state) benchmark::DoNotOptimize(astrekon::atlas::find_place(*atlas, "Berln"));
}
BENCHMARK(BM_DidYouMean)->Unit(benchmark::kMillisecond);

// A zone file read and one wall-clock time resolved in it.
void BM_ZoneLoadAndResolve(benchmark::State& state) {
  const std::int64_t local = 551017800;  // 1987-06-14T14:30 as if UT
  for (auto _ : state) {
    const auto zone = astrekon::TimeZone::load("Europe/Berlin");
    if (!zone) {
      state.SkipWithError("no zone files");
      break;
    }
    benchmark::DoNotOptimize(zone->at_local(local));
  }
}
BENCHMARK(BM_ZoneLoadAndResolve)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
