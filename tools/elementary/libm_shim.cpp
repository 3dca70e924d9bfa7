// The C library's names for the trigonometric functions and pow, answered by the project's own
// elementary functions.  Linked into a program ahead of the system's libm (by
// tools/elementary/c_functions_compare.sh), it makes the library's calls to std::sin etc. use
// them, to measure what the C functions would give with them.  Measurement only: the library
// never contains it.
#include "engine/core/elementary.hpp"

namespace elem = astrekon::detail::elem;

extern "C" {
double sin(double x) {
  return elem::sin(x);
}
double cos(double x) {
  return elem::cos(x);
}
void sincos(double x, double* s, double* c) {
  elem::sincos(x, *s, *c);
}
double tan(double x) {
  return elem::tan(x);
}
double asin(double x) {
  return elem::asin(x);
}
double acos(double x) {
  return elem::acos(x);
}
double atan(double x) {
  return elem::atan(x);
}
double atan2(double y, double x) {
  return elem::atan2(y, x);
}
double pow(double x, double y) {
  return elem::pow(x, y);
}
}
