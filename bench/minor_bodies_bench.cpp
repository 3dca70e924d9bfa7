// The fitted corrections of the five minor bodies: three series of eleven sines and cosines
// each per call, no allocation.
#include <benchmark/benchmark.h>

#include "engine/minor/minor_bodies.hpp"

namespace {

using BodyRoutine = void (*)(double, float&, float&, float&);

// The loop shared by the five benchmarks below, which differ only in the routine passed in. The
// three outputs start at zero on each pass, so no call sees what the one before it left.
void run(benchmark::State& state, BodyRoutine routine) {
  double t = 0.0;
  for (auto _ : state) {
    float longitude = 0.0F;
    float latitude = 0.0F;
    float radius = 0.0F;
    routine(t, longitude, latitude, radius);
    benchmark::DoNotOptimize(longitude);
    benchmark::DoNotOptimize(latitude);
    benchmark::DoNotOptimize(radius);
    // Keeps t in [0, 1): 1368 steps reach 1.000008, which wraps to 0.000008, so the next round
    // takes slightly different moments.
    t += 0.000731;
    if (t >= 1.0) t -= 1.0;
  }
}

void BM_Chiron(benchmark::State& state) {
  run(state, astrekon::detail::CHIRON);
}
void BM_Ceres(benchmark::State& state) {
  run(state, astrekon::detail::CERES);
}
void BM_Pallas(benchmark::State& state) {
  run(state, astrekon::detail::PALLAS);
}
void BM_Juno(benchmark::State& state) {
  run(state, astrekon::detail::JUNO);
}
void BM_Vesta(benchmark::State& state) {
  run(state, astrekon::detail::VESTA);
}

}  // namespace

BENCHMARK(BM_Chiron);
BENCHMARK(BM_Ceres);
BENCHMARK(BM_Pallas);
BENCHMARK(BM_Juno);
BENCHMARK(BM_Vesta);
BENCHMARK_MAIN();
