#ifndef ASTREKON_ENGINE_CORE_SINCOS_HPP
#define ASTREKON_ENGINE_CORE_SINCOS_HPP

#include <cmath>

namespace astrekon::detail {

// The sine and the cosine of one angle, computed together.
// Given:   x  angle, radians (double)
// Returns: s  sin(x)
//          c  cos(x)
// With the GNU C library the two come from its joint routine, which costs little more than one
// of them alone; its bits are those of std::sin and std::cos (a test checks this on the
// platform), so it may stand wherever the code needs both.  Elsewhere they are taken one by one.
inline void sin_cos(double x, double& s, double& c) {
#if defined(__GLIBC__)
  ::sincos(x, &s, &c);
#else
  s = std::sin(x);
  c = std::cos(x);
#endif
}

}  // namespace astrekon::detail

#endif
