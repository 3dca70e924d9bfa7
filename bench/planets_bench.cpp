// The perturbations of Mercury to Neptune and Pluto's two corrections, one call each: fixed
// lists of sines and cosines, no allocation.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/planets/giants.hpp"
#include "engine/planets/inner_planets.hpp"
#include "engine/planets/pluto.hpp"

namespace {

using namespace astrekon::detail;

// Fills entries 3 to 6 only, each a constant plus a rate times t, worked out in double and then
// narrowed to float. The angles are not reduced: at t = 0.88 entry 3 is 1.5 + 2295.656 = 2297.156.
MeanAnomalyTable anomalies(double t) {
  MeanAnomalyTable m{};
  m[3] = static_cast<float>(1.5 + 2608.7 * t);
  m[4] = static_cast<float>(3.7 + 1021.3 * t);
  m[5] = static_cast<float>(5.6 + 334.1 * t);
  m[6] = static_cast<float>(3.9 + 52.97 * t);
  return m;
}

// The table is built once before the loop, so each pass repeats the same arguments and building it
// is not timed.
void BM_Mercury(benchmark::State& state) {
  const MeanAnomalyTable m = anomalies(0.88);
  for (auto _ : state) {
    auto c = MERCURY(m);
    benchmark::DoNotOptimize(c);
  }
}

void BM_Mars(benchmark::State& state) {
  const MeanAnomalyTable m = anomalies(0.88);
  for (auto _ : state) {
    auto c = MARS(m, 551.2);
    benchmark::DoNotOptimize(c);
  }
}

// Unlike Mercury and Mars, t moves on each pass and stays in [0, 1); the body and the third
// argument stay fixed.
void run_giant(benchmark::State& state, int16_t body) {
  double t = 0.0;
  for (auto _ : state) {
    auto out = GIANTS(t, body, 0.048);
    benchmark::DoNotOptimize(out);
    t += 0.000731;
    if (t >= 1.0) t -= 1.0;
  }
}

void BM_Jupiter(benchmark::State& state) {
  run_giant(state, 6);
}
void BM_Saturn(benchmark::State& state) {
  run_giant(state, 7);
}
void BM_Uranus(benchmark::State& state) {
  run_giant(state, 8);
}
void BM_Neptune(benchmark::State& state) {
  run_giant(state, 9);
}

// Times both corrections together, one call of each per pass at the same t.
void BM_PlutoCorrections(benchmark::State& state) {
  double t = -20.0;
  for (auto _ : state) {
    float longitude = 0.0F, declination = 0.0F;
    PLUTO(longitude, t);
    PLUTOCORR(declination, t);
    benchmark::DoNotOptimize(longitude);
    benchmark::DoNotOptimize(declination);
    t += 0.0731;
    // From -20, 342 steps reach 5.0002, which wraps to -19.9998.
    if (t >= 5.0) t -= 25.0;
  }
}

}  // namespace

BENCHMARK(BM_Mercury);
BENCHMARK(BM_Mars);
BENCHMARK(BM_Jupiter);
BENCHMARK(BM_Saturn);
BENCHMARK(BM_Uranus);
BENCHMARK(BM_Neptune);
BENCHMARK(BM_PlutoCorrections);
BENCHMARK_MAIN();
