#ifndef ASTREKON_ANGLES_SINCOS_HPP
#define ASTREKON_ANGLES_SINCOS_HPP

namespace astrekon::detail {

// The sine and the cosine of one angle, computed together.
// Given:   x  angle, radians (double)
// Returns: s  sin(x)
//          c  cos(x)
// The two come from the mathematics library's joint routine where it has one, which costs
// little more than one of them alone; its bits are those of std::sin and std::cos (a test
// checks this on the platform), so it may stand wherever the code needs both.
inline void sin_cos(double x, double& s, double& c) {
  __builtin_sincos(x, &s, &c);
}

}  // namespace astrekon::detail

#endif
