// Degree arithmetic of the chart layer: trigonometry in degrees (through the project's own
// elementary functions, the same bits on every platform) and reduction to one turn.
#ifndef ASTREKON_CHART_DEGREES_HPP
#define ASTREKON_CHART_DEGREES_HPP

#include <cmath>

#include "engine/core/elementary.hpp"

namespace astrekon::chart {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRadians = kPi / 180.0;  // radians per degree

inline double sind(double x) {
  return detail::elem::sin(x * kRadians);
}
inline double cosd(double x) {
  return detail::elem::cos(x * kRadians);
}
inline double tand(double x) {
  return detail::elem::tan(x * kRadians);
}
inline double asind(double x) {
  return detail::elem::asin(x) / kRadians;
}
inline double atan2d(double y, double x) {
  return detail::elem::atan2(y, x) / kRadians;
}

// x reduced to 0 <= x < 360 degrees (a NaN stays NaN).
inline double revolution(double x) {
  double r = std::fmod(x, 360.0);
  if (r < 0.0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;  // -1e-17 + 360 rounds to 360
}

// The arc from a to b the shorter way, -180 < arc <= 180 degrees (positive forward).
inline double signed_arc(double a, double b) {
  const double r = revolution(b - a);
  return r > 180.0 ? r - 360.0 : r;
}

// The arc from a forward to b in the zodiac, 0 <= arc < 360 degrees.
inline double forward_arc(double a, double b) {
  return revolution(b - a);
}

}  // namespace astrekon::chart

#endif
