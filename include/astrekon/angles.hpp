// Angle arithmetic in double precision for the front ends (the event search, the tool):
// longitudes reduced to one turn, differences of longitudes taken the short way round.
#ifndef ASTREKON_ANGLES_HPP
#define ASTREKON_ANGLES_HPP

#include <cmath>

namespace astrekon {

// Given: degrees, an angle in degrees.  Returns: the angle reduced to -180 (excluded) .. 180
// degrees, the signed difference of two longitudes taken the short way; NaN and infinities
// give NaN.
inline double signed_angle(double degrees) {
  double x = std::fmod(degrees, 360.0);
  if (x > 180.0) x -= 360.0;
  if (x <= -180.0) x += 360.0;
  return x;
}

// Given: degrees, an angle in degrees.  Returns: the angle reduced to 0 (included) .. 360
// (excluded) degrees, as every longitude the library gives is: an angle a hair below a whole
// turn, whose sum with 360 rounds up to exactly 360, gives 0; -0 gives +0; NaN and infinities
// give NaN.
inline double circle_degrees(double degrees) {
  double x = std::fmod(degrees, 360.0);
  if (x < 0.0) x += 360.0;
  if (x >= 360.0) return 0.0;
  return x + 0.0;
}

}  // namespace astrekon

#endif
