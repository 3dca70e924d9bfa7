// Reduction of an angle into one revolution by repeated whole steps, as the orbit routines do
// it, bounded for every argument.
#ifndef ASTREKON_ENGINE_CORE_REDUCTION_HPP
#define ASTREKON_ENGINE_CORE_REDUCTION_HPP

#include <cmath>
#include <limits>

namespace astrekon::detail {

// Beyond this many revolutions out of range the steps are replaced by a remainder.  Ordinary
// moments need far fewer: within 100 centuries of 1900 the largest angle reduced is the Sun's
// longitude, about 10,100 revolutions of the two-pi slot (the orbits' mean longitudes need at
// most about 4,900 of 360 degrees), so every result there comes from the steps, and no
// reduction takes more than 20,000 steps (CALC stays within about ten times its ordinary time
// at any moment).  By 360 degrees each step is exact below 2^56, so there the remainder gives
// the steps' result bit for bit as well; by the two-pi slot the steps round.
inline constexpr double kMaxReductionSteps = 2.0e4;

// reduce_by_steps.  Given: x, an angle; period, one revolution in the same unit (360 or the
// two-pi slot).  Returns: x with whole periods added while it is below 0, then subtracted while
// it is above period, each step rounded to double; the result lies in 0..period, both
// included.  Where that would take more than kMaxReductionSteps steps, the remainder of x by
// period is taken instead and brought into the same range (a positive multiple of the period
// gives period, as the steps do).  NaN and infinities give NaN at once.
inline double reduce_by_steps(double x, double period) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) > kMaxReductionSteps * period) {
    double r = std::fmod(x, period);
    if (r < 0.0) r += period;
    if (r == 0.0) r = x > 0.0 ? period : 0.0;  // as the steps end: no negative zero
    return r;
  }
  while (x < 0.0) x += period;
  while (x > period) x -= period;
  return x;
}

}  // namespace astrekon::detail

#endif
