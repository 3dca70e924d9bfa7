/*
 * Turns an ecliptic position into declination, rounded to single at each step, and right
 * ascension, kept in double; the two functions share no state.
 */
#include "engine/driver/declin.hpp"

#include <cmath>

#include "engine/core/elementary.hpp"
#include "engine/core/precision.hpp"

namespace astrekon::detail {

void DECLIN(double cos_obliquity, double sin_obliquity, float latitude, double longitude,
            float& declination) {
  float c = to_single(elem::cos(static_cast<double>(latitude)));
  const float s = to_single(elem::sin(static_cast<double>(latitude)));
  // A vanishing cosine is replaced by the single-precision value of 1e-11.
  if (std::fabs(static_cast<double>(c)) < 1e-11) c = 9.999999960041972e-12F;
  const float l = to_single(elem::sin(longitude));
  // The products and sum run in double on factors already rounded to single, then round once.
  const float x = to_single(cos_obliquity * static_cast<double>(s) +
                            (sin_obliquity * static_cast<double>(l)) * static_cast<double>(c));
  declination = to_single(elem::asin(static_cast<double>(x)));
}

double right_ascension(double cos_obliquity, double sin_obliquity, double latitude,
                       double longitude) {
  // Both atan2 arguments are divided by cos(latitude), positive short of the poles, so the
  // quadrant holds.
  const double y = elem::sin(longitude) * cos_obliquity - elem::tan(latitude) * sin_obliquity;
  double degrees = elem::atan2(y, elem::cos(longitude)) * (180.0 / 3.14159265358979323846);
  if (degrees < 0.0) degrees += 360.0;
  // A tiny negative angle such as -1e-15 plus 360 rounds to exactly 360, hence the 0.
  return degrees < 360.0 ? degrees : 0.0;
}

}  // namespace astrekon::detail
