// The project's elementary functions beside the C library's, on the same arguments: a sum over
// 4096 arguments in the ranges the engine uses, so the time is per call in a loop of
// independent calls.  Nothing is timed against a limit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/elementary.hpp"

namespace {

namespace elem = astrekon::detail::elem;

// 4096 pseudo-random arguments from lo to hi (xorshift, the same on every run).
std::vector<double> arguments(double lo, double hi) {
  std::vector<double> xs(4096);
  uint64_t state = 0x2545F4914F6CDD1DULL;
  for (double& x : xs) {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    x = lo + (hi - lo) * static_cast<double>(state >> 11U) * 0x1p-53;
  }
  return xs;
}

template <double (*F)(double)>
void unary(benchmark::State& state, double lo, double hi) {
  const std::vector<double> xs = arguments(lo, hi);
  for (auto _ : state) {
    double sum = 0.0;
    for (double x : xs) sum += F(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}

template <double (*F)(double, double)>
void binary(benchmark::State& state, double lo, double hi) {
  const std::vector<double> xs = arguments(lo, hi);
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) sum += F(xs[i], xs[i + 1]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size() - 1));
}

double std_sin(double x) {
  return std::sin(x);
}
double std_cos(double x) {
  return std::cos(x);
}
double std_tan(double x) {
  return std::tan(x);
}
double std_atan(double x) {
  return std::atan(x);
}
double std_asin(double x) {
  return std::asin(x);
}
double std_atan2(double y, double x) {
  return std::atan2(y, x);
}
double std_pow_half(double x) {
  return std::pow(x, 1.5);
}
double elem_pow_half(double x) {
  return elem::pow(x, 1.5);
}

// Each function of the C library beside the project's, on the same arguments.
const bool kRegistered = [] {
  benchmark::RegisterBenchmark("std_sin", unary<std_sin>, -10.0, 10.0);
  benchmark::RegisterBenchmark("elem_sin", unary<elem::sin>, -10.0, 10.0);
  benchmark::RegisterBenchmark("std_cos", unary<std_cos>, -10.0, 10.0);
  benchmark::RegisterBenchmark("elem_cos", unary<elem::cos>, -10.0, 10.0);
  benchmark::RegisterBenchmark("std_sin_large", unary<std_sin>, -1e5, 1e5);
  benchmark::RegisterBenchmark("elem_sin_large", unary<elem::sin>, -1e5, 1e5);
  benchmark::RegisterBenchmark("std_tan", unary<std_tan>, -1.5, 1.5);
  benchmark::RegisterBenchmark("elem_tan", unary<elem::tan>, -1.5, 1.5);
  benchmark::RegisterBenchmark("std_atan", unary<std_atan>, -20.0, 20.0);
  benchmark::RegisterBenchmark("elem_atan", unary<elem::atan>, -20.0, 20.0);
  benchmark::RegisterBenchmark("std_asin", unary<std_asin>, -1.0, 1.0);
  benchmark::RegisterBenchmark("elem_asin", unary<elem::asin>, -1.0, 1.0);
  benchmark::RegisterBenchmark("std_atan2", binary<std_atan2>, -2.0, 2.0);
  benchmark::RegisterBenchmark("elem_atan2", binary<elem::atan2>, -2.0, 2.0);
  benchmark::RegisterBenchmark("std_pow_3_2", unary<std_pow_half>, 0.5, 40.0);
  benchmark::RegisterBenchmark("elem_pow_3_2", unary<elem_pow_half>, 0.5, 40.0);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
