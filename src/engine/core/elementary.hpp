// The elementary functions of the default evaluation.
//
// The default ephemeris, the houses and the rest of the C++ API call sin, cos, tan, the inverse
// functions, sqrt and pow through these names only, so that one place decides which code gives
// their bits.  They are the project's own (elementary.cpp), in plain IEEE double arithmetic, so
// that every platform with IEEE doubles and round-to-nearest gives the same bits; each is
// within one unit in the last place of the correctly rounded value.  The as-written evaluation
// keeps the platform's functions (std::), whose results the C functions' single-precision
// values were measured with.
//
// Every function takes and returns radians (or plain numbers) in double.
#ifndef ASTREKON_ENGINE_CORE_ELEMENTARY_HPP
#define ASTREKON_ENGINE_CORE_ELEMENTARY_HPP

namespace astrekon::detail::elem {

double sin(double x);
double cos(double x);
// The sine and the cosine of one angle together, with the bits of sin(x) and cos(x).
void sincos(double x, double& s, double& c);
double tan(double x);
// -pi/2 .. pi/2; a NaN outside -1 .. 1.
double asin(double x);
// 0 .. pi; a NaN outside -1 .. 1.
double acos(double x);
// -pi/2 .. pi/2.
double atan(double x);
// The angle of the point (x, y) from the x axis, -pi .. pi, with the C library's values at
// zeros and infinities.
double atan2(double y, double x);
// x^y for exponents that are whole or half-whole numbers with |y| <= 64 and results between
// 2^-900 and 2^900 in magnitude; a NaN otherwise.
double pow(double x, double y);

// The square root, the correctly rounded IEEE operation (an instruction on every platform
// built for).
inline double sqrt(double x) {
  return __builtin_sqrt(x);
}

}  // namespace astrekon::detail::elem

#endif
