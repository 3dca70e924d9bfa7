// Rounding to single precision.
//
// Every value that the algorithms store as single precision passes through to_single, so that
// each rounding point is visible and can be counted against the algorithm's steps.  All other
// arithmetic is carried in double.  The platform's float is IEEE 754 single precision, where a
// double beyond the float range rounds to an infinity of its sign and NaN stays NaN.
#ifndef ASTREKON_ENGINE_CORE_PRECISION_HPP
#define ASTREKON_ENGINE_CORE_PRECISION_HPP

#include <limits>

namespace astrekon::detail {

static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 single precision");
static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE 754 double precision");

// Given: x, a double.  Returns: x rounded to the nearest single-precision value.
inline float to_single(double x) {
  return static_cast<float>(x);
}

}  // namespace astrekon::detail

#endif
