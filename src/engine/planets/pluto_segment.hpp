// The shape of a time segment of Pluto's empirical corrections.
#ifndef ASTREKON_ENGINE_PLANETS_PLUTO_SEGMENT_HPP
#define ASTREKON_ENGINE_PLANETS_PLUTO_SEGMENT_HPP

#include <array>
#include <limits>

namespace astrekon::detail {

inline constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// A segment from its lower bound (included) to the next segment's (excluded): a polynomial in
// T of the given degree, coefficients of T^degree down to T^0.  Unused coefficients are 0.
struct PlutoSegment {
  double lower;
  int degree;
  std::array<double, 6> coefficients;
};

}  // namespace astrekon::detail

#endif
