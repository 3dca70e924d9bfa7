// Angle arithmetic in double precision for the front ends (the event search, the tool):
// differences of longitudes taken the short way round.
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

}  // namespace astrekon

#endif
