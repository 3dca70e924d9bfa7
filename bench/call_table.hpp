// The recorded elementary-function calls of a computation, as count_math_calls writes them and
// the floor benchmarks (replay.hpp) read them.
#ifndef ASTREKON_BENCH_CALL_TABLE_HPP
#define ASTREKON_BENCH_CALL_TABLE_HPP

#include <array>
#include <cstddef>

namespace astrekon::bench {

// The functions of the floor, in the order of the recorded tables.
enum Function : std::size_t { kSin, kCos, kAtan, kAsin, kSqrt, kPow, kFunctionCount };
inline constexpr std::array<const char*, kFunctionCount> kFunctionNames = {"sin",  "cos",  "atan",
                                                                           "asin", "sqrt", "pow"};

// The recorded calls of one computation: for each function its arguments, moment after
// moment, and where each moment's begin (starts[f][k] .. starts[f][k + 1]); the exponents of
// the pow calls beside their bases.
struct CallTable {
  std::array<const double*, kFunctionCount> arguments;
  std::array<const std::size_t*, kFunctionCount> starts;
  const double* pow_exponents;
  std::size_t moments;
};

}  // namespace astrekon::bench

#endif
