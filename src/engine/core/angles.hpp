// Angle primitives: conversions between degrees and radians, reduction to one revolution, the
// greatest integer not above a value, and an arcsine.  Their constants and the small offsets
// they add before scaling enter every result of the library, so each is held exactly as given.
#ifndef ASTREKON_ENGINE_CORE_ANGLES_HPP
#define ASTREKON_ENGINE_CORE_ANGLES_HPP

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/elementary.hpp"
#include "engine/core/precision.hpp"

namespace astrekon::detail {

// Degree-to-radian factor, 3.14159265358979 / 180 (not the nearest double to pi / 180).
inline constexpr double kDegToRad = 0.017453292519943278;
// Radian-to-degree factor of the single-precision routine: a third, slightly smaller value.
inline constexpr double kRadToDegSingle = 57.29577951307855;
// Radian-to-degree factor of the double-precision routine, 180 / 3.14159265358979.
inline constexpr double kRadToDegDouble = 57.29577951308238;
// Offsets added before scaling, so that a conversion of 0 never gives exactly 0.
inline constexpr double kSingleOffset = 1e-11;
inline constexpr double kDoubleOffset = 1e-22;
// One revolution in degrees: 1/360 rounded to single for FNU, the nearest double for FNUDOUBLE.
inline constexpr double kRevolutionSingle = 0.0027777778450399637;
inline constexpr double kRevolutionDouble = 0.002777777777777778;
inline constexpr double kRevolutionsPerRadian = 0.1591549430918955;
inline constexpr double kMinusTwoPi = -6.28318530717958;
inline constexpr double kDegreesPerRevolution = 360.0;

// Largest whole number of revolutions for which -360 k still fits a signed 32-bit integer.
inline constexpr double kMaxRevolutions = 5965232.0;

// True when the greatest integer not above x fits a signed 32-bit integer (false for NaN).
inline bool floor_fits_int32(double x) {
  return x >= -2147483648.0 && x < 2147483648.0;
}

// FNINT.  Given: x.  Returns: the greatest integer not above x, for every x where that integer
// fits a signed 32-bit integer.  Outside that range the result is defined but meaningless
// (0 for NaN, the nearer 32-bit limit otherwise); callers that can meet such x test
// floor_fits_int32 first.
inline int32_t FNINT(double x) {
  if (!floor_fits_int32(x)) {
    if (std::isnan(x)) return 0;
    return x > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  }
  auto i = static_cast<int32_t>(x);  // truncation toward zero
  if (static_cast<double>(i) > x) i -= 1;
  return i;
}

// Exact reduction of a finite x to 0 <= r < period (period 360 or two pi), for arguments too
// large for the 32-bit revolution count.  NaN and infinities give NaN.  A whole number of
// negative periods gives +0, as the revolution-count formula does, not fmod's -0.  Only for a
// negative x smaller than half the period's last place would the sum round up to the period
// itself; the as-written routines, its only callers, reduce by it only beyond the 32-bit
// revolution count, where the remainder is a multiple of the period's last place and the sum is
// exact.  (The C++ API reduces its longitudes with circle_degrees, which gives 0 there.)
inline double reduce_exactly(double x, double period) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  double r = std::fmod(x, period);
  if (r < 0.0) r += period;
  return r + 0.0;
}

// FNR.  Given: x, degrees (single).  Returns: radians (single).
inline float FNR(float x) {
  return to_single((static_cast<double>(x) + kSingleOffset) * kDegToRad);
}

// FND.  Given: x, radians (single).  Returns: degrees (single).
inline float FND(float x) {
  return to_single((static_cast<double>(x) + kSingleOffset) * kRadToDegSingle);
}

// FNRDOUBLE.  Given: x, degrees.  Returns: radians.
inline double FNRDOUBLE(double x) {
  return (x + kDoubleOffset) * kDegToRad;
}

// FNDDOUBLE.  Given: x, radians.  Returns: degrees.
inline double FNDDOUBLE(double x) {
  return (x + kDoubleOffset) * kRadToDegDouble;
}

// FNU.  Given: x, degrees (single).  Returns: x reduced to one revolution, degrees 0..360
// (single; 360 itself occurs when the sum rounds up).  The revolution count is taken with the
// single-precision value of 1/360; beyond 5965232 revolutions, where -360 k would not fit the
// 32-bit integer, x is reduced exactly instead.  NaN and infinities give NaN.
// That value of 1/360 is 2.4e-8 of itself too large, so from about 5e8 degrees on the count can
// be one off and x + m leave 0..360 by up to 26 degrees; such an x is reduced exactly as well.
inline float FNU(float x) {
  const double xd = x;
  const double revolutions = xd * kRevolutionSingle;  // exact in double
  if (!(std::fabs(revolutions) < kMaxRevolutions)) return to_single(reduce_exactly(xd, 360.0));
  const int32_t m = -360 * FNINT(revolutions);
  const double reduced = xd + m;
  if (reduced < 0.0 || reduced > 360.0) return to_single(reduce_exactly(xd, 360.0));
  return to_single(reduced);
}

// FNUDOUBLE.  Given: x, degrees.  Returns: x reduced to one revolution, degrees 0..360.
// Beyond 5965232 revolutions x is reduced exactly; NaN and infinities give NaN.
// Just below a multiple of 360 the product x / 360 can round up to the whole number, and for a
// tiny negative x it underflows to 0: the result then lies a hair below 0 (by at most 5e-16
// of |x|), as the algorithm has it; MOONVAL's node allows for that.
inline double FNUDOUBLE(double x) {
  const double revolutions = x * kRevolutionDouble;
  if (!(std::fabs(revolutions) < kMaxRevolutions)) return reduce_exactly(x, 360.0);
  const int32_t m = -360 * FNINT(revolutions);
  return x + m;
}

// FNFRAC.  Given: x, a number of revolutions.  Returns: the unfinished revolution in degrees,
// 0..360.  Beyond the 32-bit range the whole revolutions are removed by an exact floor, which
// gives the same formula's value; NaN and infinities give NaN.
inline double FNFRAC(double x) {
  if (floor_fits_int32(x)) return (x - FNINT(x)) * kDegreesPerRevolution;
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  return (x - std::floor(x)) * kDegreesPerRevolution;
}

// FNUNEG.  Given: x, radians (single).  Returns: x reduced to 0..two pi, radians (single).
// Beyond the 32-bit revolution count x is reduced exactly; NaN and infinities give NaN.
inline float FNUNEG(float x) {
  const double y = x;
  const double revolutions = y * kRevolutionsPerRadian;
  if (!floor_fits_int32(revolutions)) return to_single(reduce_exactly(y, -kMinusTwoPi));
  return to_single(FNINT(revolutions) * kMinusTwoPi + y);
}

// FNX.  Given: x, a sine (single), -1..1.  Returns: its angle in radians, -pi/2..pi/2 (single).
// The offset keeps the division finite at x = 1 and -1; beyond them the result is NaN.
inline float FNX(float x) {
  const double xd = x;
  const double d = elem::sqrt(1.0 - xd * xd);
  return to_single(elem::atan(xd / (d + kSingleOffset)));
}

}  // namespace astrekon::detail

#endif
