// Numbers carried with their rate of change, for the default evaluation.
//
// The default ephemeris is one code written over an arithmetic type T: double for the positions
// alone, Dual for the positions with their speeds.  A Dual holds a value and its derivative with
// respect to time; every operation below carries the derivative by the rules of calculus, so
// the speeds come out of the same evaluation as the positions, to the rounding of double, with
// no difference of positions taken.  The elementary functions are those of elementary.hpp for
// both types, so the double and the Dual evaluation give the same value bits.
#ifndef ASTREKON_ENGINE_CORE_DUAL_HPP
#define ASTREKON_ENGINE_CORE_DUAL_HPP

#include <cmath>

#include "engine/core/elementary.hpp"

namespace astrekon::detail {

// A value and its derivative with respect to time (in the unit the caller seeds: Julian
// centuries for the engine).
struct Dual {
  double v = 0.0;
  double d = 0.0;
  constexpr Dual() = default;
  constexpr Dual(double value, double rate = 0.0) : v(value), d(rate) {}  // NOLINT: implicit
};

constexpr Dual operator+(Dual a, Dual b) {
  return {a.v + b.v, a.d + b.d};
}
constexpr Dual operator+(Dual a, double b) {
  return {a.v + b, a.d};
}
constexpr Dual operator+(double a, Dual b) {
  return {a + b.v, b.d};
}
constexpr Dual operator-(Dual a, Dual b) {
  return {a.v - b.v, a.d - b.d};
}
constexpr Dual operator-(Dual a, double b) {
  return {a.v - b, a.d};
}
constexpr Dual operator-(double a, Dual b) {
  return {a - b.v, -b.d};
}
constexpr Dual operator-(Dual a) {
  return {-a.v, -a.d};
}
constexpr Dual operator*(Dual a, Dual b) {
  return {a.v * b.v, a.d * b.v + a.v * b.d};
}
constexpr Dual operator*(Dual a, double b) {
  return {a.v * b, a.d * b};
}
constexpr Dual operator*(double a, Dual b) {
  return {a * b.v, a * b.d};
}
constexpr Dual operator/(Dual a, Dual b) {
  const double q = a.v / b.v;
  return {q, (a.d - q * b.d) / b.v};
}
constexpr Dual operator/(Dual a, double b) {
  return {a.v / b, a.d / b};
}
constexpr Dual operator/(double a, Dual b) {
  const double q = a / b.v;
  return {q, -q * b.d / b.v};
}
constexpr Dual& operator+=(Dual& a, Dual b) {
  a = a + b;
  return a;
}
constexpr Dual& operator-=(Dual& a, Dual b) {
  a = a - b;
  return a;
}

// The functions of the default evaluation, for double and for Dual alike.
namespace num {

constexpr double value(double x) {
  return x;
}
constexpr double value(Dual x) {
  return x.v;
}
constexpr double rate(double) {
  return 0.0;
}
constexpr double rate(Dual x) {
  return x.d;
}

// The independent variable: its value, with the rate 1 for a Dual.
template <typename T>
constexpr T variable(double x);
template <>
constexpr double variable<double>(double x) {
  return x;
}
template <>
constexpr Dual variable<Dual>(double x) {
  return {x, 1.0};
}

// x moved by a constant: whole revolutions taken off an angle leave its rate alone.
constexpr double shifted(double x, double by) {
  return x + by;
}
constexpr Dual shifted(Dual x, double by) {
  return {x.v + by, x.d};
}

// The unfinished part of a number of revolutions, in degrees (0 <= value < 360).
inline double revolution_degrees(double x) {
  return (x - std::floor(x)) * 360.0;
}
inline Dual revolution_degrees(Dual x) {
  return {(x.v - std::floor(x.v)) * 360.0, x.d * 360.0};
}

// An angle in degrees brought into 0 <= value < 360 (NaN stays NaN).
inline double circle_degrees(double x) {
  double r = std::fmod(x, 360.0);
  if (r < 0.0) r += 360.0;
  return r >= 360.0 ? 0.0 : r + 0.0;
}
inline Dual circle_degrees(Dual x) {
  return {circle_degrees(x.v), x.d};
}

inline void sincos(double x, double& s, double& c) {
  elem::sincos(x, s, c);
}
inline void sincos(Dual x, Dual& s, Dual& c) {
  double sv = 0.0;
  double cv = 0.0;
  elem::sincos(x.v, sv, cv);
  s = {sv, cv * x.d};
  c = {cv, -sv * x.d};
}
inline double sin(double x) {
  return elem::sin(x);
}
inline Dual sin(Dual x) {
  Dual s;
  Dual c;
  sincos(x, s, c);
  return s;
}
inline double cos(double x) {
  return elem::cos(x);
}
inline Dual cos(Dual x) {
  Dual s;
  Dual c;
  sincos(x, s, c);
  return c;
}
inline double sqrt(double x) {
  return elem::sqrt(x);
}
inline Dual sqrt(Dual x) {
  const double r = elem::sqrt(x.v);
  return {r, x.d / (2.0 * r)};
}
inline double asin(double x) {
  return elem::asin(x);
}
inline Dual asin(Dual x) {
  return {elem::asin(x.v), x.d / elem::sqrt(1.0 - x.v * x.v)};
}
inline double atan(double x) {
  return elem::atan(x);
}
inline Dual atan(Dual x) {
  return {elem::atan(x.v), x.d / (1.0 + x.v * x.v)};
}
// The angle of (x, y) from the x axis, -pi .. pi.
inline double atan2(double y, double x) {
  return elem::atan2(y, x);
}
inline Dual atan2(Dual y, Dual x) {
  const double r2 = x.v * x.v + y.v * y.v;
  return {elem::atan2(y.v, x.v), (x.v * y.d - y.v * x.d) / r2};
}
// x to a constant power.
inline double pow(double x, double p) {
  return elem::pow(x, p);
}
inline Dual pow(Dual x, double p) {
  const double y = elem::pow(x.v, p);
  return {y, p * y / x.v * x.d};
}

}  // namespace num
}  // namespace astrekon::detail

#endif
