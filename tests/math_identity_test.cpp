// An identity of the platform's elementary functions that the code relies on for speed without
// changing a result bit: the joint sine and cosine gives the very bits of sin and cos.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/sincos.hpp"

namespace {

uint64_t bits(double x) {
  uint64_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Arguments of every size the code meets and more: many random doubles in each binade from
// 2^-30 to 2^30 of both signs, multiples of pi/4 and their neighbours (where the argument
// reduction is hardest), small integers, zeros of both signs, subnormals and huge values.
std::vector<double> arguments() {
  std::vector<double> xs;
  uint64_t state = 0x243F6A8885A308D3ULL;
  auto next = [&state] {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    return state;
  };
  for (int e = -30; e <= 30; ++e) {
    for (int i = 0; i < 20000; ++i) {
      const double m = 1.0 + static_cast<double>(next() >> 12U) * 0x1.0p-52;
      const double x = std::ldexp(m, e);
      xs.push_back((next() & 1U) != 0 ? x : -x);
    }
  }
  for (int k = -4000; k <= 4000; ++k) {
    const double x = k * 0.7853981633974483;
    xs.push_back(x);
    xs.push_back(std::nextafter(x, 1e300));
    xs.push_back(std::nextafter(x, -1e300));
    xs.push_back(static_cast<double>(k));
  }
  for (double x : {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1e22, 1e300, -1e300,
                   std::numeric_limits<double>::max()}) {
    xs.push_back(x);
  }
  return xs;
}

// The NaN a sine or cosine returns is checked for being NaN, not for its payload.
bool same(double a, double b) {
  return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b));
}

TEST(MathIdentity, JointSineAndCosineGiveTheBitsOfSinAndCos) {
  std::vector<double> xs = arguments();
  xs.push_back(std::numeric_limits<double>::infinity());
  xs.push_back(std::numeric_limits<double>::quiet_NaN());
  int differing = 0;
  for (double x : xs) {
    double s = 0.0;
    double c = 0.0;
    astrekon::detail::sin_cos(x, s, c);
    // Through volatile, so that the compiler cannot fuse these two into a joint call itself.
    volatile double vx = x;
    const double sx = std::sin(vx);
    const double cx = std::cos(vx);
    if (!same(s, sx) || !same(c, cx)) {
      if (++differing <= 10) ADD_FAILURE() << "x = " << std::hexfloat << x;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << xs.size() << " arguments";
}

}  // namespace
