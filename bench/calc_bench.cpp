// CALC in each of its modes, and NUTATION, through the exported C interface, cycling through
// the sixteen benchmark moments; and the floor of an all-bodies CALC: the same elementary-
// function calls, with the same arguments, and nothing else.  At the end the program prints
// the ratio of CALC's time to the floor's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "astrekon/astrekon.h"
#include "engine/core/elementary.hpp"
#include "math_call_arguments.hpp"
#include "moments.hpp"

namespace {

using astrekon::bench::bench_moments;
using astrekon::bench::HostArrays;
using astrekon::bench::kMomentCount;

void run_calc(benchmark::State& state, int16_t mode, int16_t body, int16_t minor_only) {
  const auto moments = bench_moments();
  HostArrays arrays;
  std::size_t k = 0;
  for (auto _ : state) {
    astrekon::bench::calc(moments[k], mode, body, minor_only, arrays);
    benchmark::DoNotOptimize(arrays);
    benchmark::ClobberMemory();
    k = (k + 1) % kMomentCount;
  }
  state.SetItemsProcessed(state.iterations());
}

// Every body, Mercury to Vesta, with declinations.
void BM_Calc_AllBodies(benchmark::State& state) {
  run_calc(state, 0, 0, 0);
}
BENCHMARK(BM_Calc_AllBodies);

// The minor-only flag: the Sun, then Chiron and the four asteroids.
void BM_Calc_MinorOnly(benchmark::State& state) {
  run_calc(state, 0, 0, 1);
}
BENCHMARK(BM_Calc_MinorOnly);

// The single-body mode, body index 3 (Mercury) to 15 (Vesta).
void BM_Calc_SingleBody(benchmark::State& state) {
  run_calc(state, 1, static_cast<int16_t>(state.range(0)), 0);
}
BENCHMARK(BM_Calc_SingleBody)->DenseRange(3, 15);

// The Moon-declination mode: the Moon's latitude in slot 2 becomes its declination.
void BM_Calc_MoonDeclination(benchmark::State& state) {
  const auto moments = bench_moments();
  HostArrays arrays;
  std::size_t k = 0;
  for (auto _ : state) {
    arrays.longitudes[2] = 17.0F * static_cast<float>(k);
    arrays.declinations[2] = static_cast<int16_t>(-500 + 60 * static_cast<int>(k));
    astrekon::bench::calc(moments[k], 0, 2, 0, arrays);
    benchmark::DoNotOptimize(arrays);
    benchmark::ClobberMemory();
    k = (k + 1) % kMomentCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Calc_MoonDeclination);

void BM_Nutation(benchmark::State& state) {
  double tj2000 = -0.8;
  for (auto _ : state) {
    float dpsi = 0.0F;
    float deps = 0.0F;
    NUTATION(&tj2000, &dpsi, &deps);
    benchmark::DoNotOptimize(dpsi);
    benchmark::DoNotOptimize(deps);
    tj2000 += 0.0001;
    if (tj2000 > 0.2) tj2000 = -0.8;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Nutation);

// The floor: for benchmark moment k, every sin, cos, atan, asin, sqrt and pow that one
// all-bodies CALC makes at that moment, on the arguments it makes them with (recorded by
// count_math_calls), called one after another and summed.  Range 0 replays all six
// functions; ranges 1 to 6 replay one function each, to show where the floor's time goes.
namespace calls = astrekon::bench::calls;
namespace elem = astrekon::detail::elem;

template <typename F>
double replay(const double* arguments, const std::size_t* starts, std::size_t k, F f) {
  double sum = 0.0;
  for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) sum += f(arguments[i]);
  return sum;
}

double replay_pow(const double* bases, const double* exponents, std::size_t k) {
  double sum = 0.0;
  for (std::size_t i = calls::k_pow_start[k]; i < calls::k_pow_start[k + 1]; ++i) {
    sum += elem::pow(bases[i], exponents[i]);
  }
  return sum;
}

void BM_Floor_AllBodies(benchmark::State& state) {
  const auto which = state.range(0);
  // Hide the tables from the optimiser, so that no call is evaluated at compile time.
  const double* sin_args = calls::k_sin;
  const double* cos_args = calls::k_cos;
  const double* atan_args = calls::k_atan;
  const double* asin_args = calls::k_asin;
  const double* sqrt_args = calls::k_sqrt;
  const double* pow_bases = calls::k_pow;
  const double* pow_exponents = calls::k_pow_exponent;
  benchmark::DoNotOptimize(sin_args);
  benchmark::DoNotOptimize(cos_args);
  benchmark::DoNotOptimize(atan_args);
  benchmark::DoNotOptimize(asin_args);
  benchmark::DoNotOptimize(sqrt_args);
  benchmark::DoNotOptimize(pow_bases);
  benchmark::DoNotOptimize(pow_exponents);
  std::size_t k = 0;
  for (auto _ : state) {
    double sum = 0.0;
    if (which == 0 || which == 1) {
      sum += replay(sin_args, calls::k_sin_start, k, [](double x) { return elem::sin(x); });
    }
    if (which == 0 || which == 2) {
      sum += replay(cos_args, calls::k_cos_start, k, [](double x) { return elem::cos(x); });
    }
    if (which == 0 || which == 3) {
      sum += replay(atan_args, calls::k_atan_start, k, [](double x) { return elem::atan(x); });
    }
    if (which == 0 || which == 4) {
      sum += replay(asin_args, calls::k_asin_start, k, [](double x) { return elem::asin(x); });
    }
    if (which == 0 || which == 5) {
      sum += replay(sqrt_args, calls::k_sqrt_start, k, [](double x) { return elem::sqrt(x); });
    }
    if (which == 0 || which == 6) sum += replay_pow(pow_bases, pow_exponents, k);
    benchmark::DoNotOptimize(sum);
    k = (k + 1) % calls::kMoments;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Floor_AllBodies)
    ->ArgName("function")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6);

// Prints the usual table, keeping each benchmark's time (the median when the run repeats).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
      } else {
        singles_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratio() const {
    const double calc = time_of("BM_Calc_AllBodies");
    const double floor = time_of("BM_Floor_AllBodies/function:0");
    if (calc > 0.0 && floor > 0.0) {
      std::printf("all-bodies CALC / floor of its elementary-function calls = %.3f\n",
                  calc / floor);
    }
  }

 private:
  double time_of(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    if (auto s = singles_.find(name); s != singles_.end()) return s->second;
    return 0.0;
  }
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio();
  benchmark::Shutdown();
  return 0;
}
