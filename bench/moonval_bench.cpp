// The cost of one MOONVAL: the three lunar series, the node series and the nutation; with the
// refitted ephemeris's rows of the latitude as well (second argument 1), which are meant to
// add only a small part to it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/moon/moonval.hpp"

namespace {

void BM_Moonval(benchmark::State& state) {
  double t = 0.2;
  const auto node_mode = static_cast<int16_t>(state.range(0));
  const bool refitted = state.range(1) != 0;
  for (auto _ : state) {
    auto moon = astrekon::detail::MOONVAL(0.0F, node_mode, t, refitted);
    benchmark::DoNotOptimize(moon);
    t += 1e-7;
  }
  state.SetLabel(refitted ? "refitted" : "as written");
}
BENCHMARK(BM_Moonval)->Args({0, 0})->Args({-1, 0})->Args({0, 1});

}  // namespace

BENCHMARK_MAIN();
