// The floor of a computation: the elementary-function calls it makes, with the arguments it makes
// them with (recorded by count_math_calls at each benchmark moment), replayed one after another
// on the library's functions and nothing else; and a reporter that prints a computation's time
// over its floor's, both taken in the same run.
#ifndef ASTREKON_BENCH_REPLAY_HPP
#define ASTREKON_BENCH_REPLAY_HPP

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "call_table.hpp"
#include "engine/core/elementary.hpp"

namespace astrekon::bench {

// The sum of f(x[i]) for i = from .. to - 1.
template <typename F>
double replay_each(const double* x, std::size_t from, std::size_t to, F f) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += f(x[i], i);
  return sum;
}

// Given:   calls  the recorded calls; k  a moment below calls.moments; which  0 for every
//          function, 1 + f for function f alone.
// Returns: the sum of the replayed calls' values (so that none can be left out).
// Never inlined, so that bench/floor_instructions.sh finds it under callgrind.
__attribute__((noinline)) inline double replay(const CallTable& calls, std::size_t k, int which) {
  namespace elem = astrekon::detail::elem;
  const auto wanted = [which](Function f) {
    return which == 0 || which == static_cast<int>(f) + 1;
  };
  const auto each = [&calls, k](Function f, auto call) {
    return replay_each(calls.arguments[f], calls.starts[f][k], calls.starts[f][k + 1], call);
  };
  double sum = 0.0;
  if (wanted(kSin)) sum += each(kSin, [](double x, std::size_t) { return elem::sin(x); });
  if (wanted(kCos)) sum += each(kCos, [](double x, std::size_t) { return elem::cos(x); });
  if (wanted(kAtan)) sum += each(kAtan, [](double x, std::size_t) { return elem::atan(x); });
  if (wanted(kAsin)) sum += each(kAsin, [](double x, std::size_t) { return elem::asin(x); });
  if (wanted(kSqrt)) sum += each(kSqrt, [](double x, std::size_t) { return elem::sqrt(x); });
  if (wanted(kPow)) {
    const double* exponents = calls.pow_exponents;
    sum += each(kPow, [exponents](double x, std::size_t i) { return elem::pow(x, exponents[i]); });
  }
  return sum;
}

// The floor benchmark: moment after moment, the calls of `calls` (all functions for range 0,
// function f alone for range 1 + f).
inline void run_floor(benchmark::State& state, CallTable calls) {
  const auto which = static_cast<int>(state.range(0));
  // Hide the tables from the optimiser, so that no call is evaluated at compile time.
  benchmark::DoNotOptimize(calls);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(replay(calls, k, which));
    k = (k + 1) % calls.moments;
  }
  state.SetItemsProcessed(state.iterations());
}

// Prints the usual table, keeping each benchmark's time (the median when the run repeats), and
// at the end each named computation's time over its floor's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Ratio {
    std::string what;
    std::string computation;  // benchmark names as reported
    std::string floor;
  };
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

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

  void print_ratios() const {
    for (const Ratio& r : ratios_) {
      const double computation = time_of(r.computation);
      const double floor = time_of(r.floor);
      if (computation > 0.0 && floor > 0.0) {
        std::printf("%s / floor of its elementary-function calls = %.3f\n", r.what.c_str(),
                    computation / floor);
      }
    }
  }

 private:
  double time_of(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    if (auto s = singles_.find(name); s != singles_.end()) return s->second;
    return 0.0;
  }
  std::vector<Ratio> ratios_;
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

}  // namespace astrekon::bench

#endif
