// The elementary functions of the default evaluation.
//
// The default ephemeris, the houses and the rest of the C++ API call sin, cos, tan, the inverse
// functions, sqrt and pow through these names only, so that one place decides which code gives
// their bits.  The as-written evaluation keeps the platform's functions (std::), whose results
// the C functions' single-precision values were measured with.
//
// Every function takes and returns radians (or plain numbers) in double.
#ifndef ASTREKON_ENGINE_CORE_ELEMENTARY_HPP
#define ASTREKON_ENGINE_CORE_ELEMENTARY_HPP

#include <cmath>

#include "engine/core/sincos.hpp"

namespace astrekon::detail::elem {

inline double sin(double x) {
  return std::sin(x);
}
inline double cos(double x) {
  return std::cos(x);
}
// The sine and the cosine of one angle together.
inline void sincos(double x, double& s, double& c) {
  sin_cos(x, s, c);
}
inline double tan(double x) {
  return std::tan(x);
}
inline double asin(double x) {
  return std::asin(x);
}
inline double acos(double x) {
  return std::acos(x);
}
inline double atan(double x) {
  return std::atan(x);
}
// The angle of the point (x, y) from the x axis, -pi .. pi.
inline double atan2(double y, double x) {
  return std::atan2(y, x);
}
inline double sqrt(double x) {
  return std::sqrt(x);
}
inline double pow(double x, double y) {
  return std::pow(x, y);
}

}  // namespace astrekon::detail::elem

#endif
