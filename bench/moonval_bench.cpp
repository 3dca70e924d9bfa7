// The cost of one MOONVAL: the three lunar series, the node series and the nutation.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/moon/moonval.hpp"

namespace {

void BM_Moonval(benchmark::State& state) {
  double t = 0.2;
  const auto node_mode = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    auto moon = astrekon::detail::MOONVAL(0.0F, node_mode, t);
    benchmark::DoNotOptimize(moon);
    t += 1e-7;
  }
}
BENCHMARK(BM_Moonval)->Arg(0)->Arg(-1);

}  // namespace

BENCHMARK_MAIN();
