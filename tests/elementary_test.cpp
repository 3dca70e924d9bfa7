// The project's elementary functions: within one unit in the last place of the correctly
// rounded value on the reference table, the C library's values at zeros, infinities and NaNs,
// and the identities the callers rely on (odd and even symmetry, sincos = sin and cos).
#include "engine/core/elementary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "bits.h"

namespace elem = astrekon::detail::elem;

namespace {

// Doubles in order as integers, so that neighbours differ by one.
int64_t ordinal(double x) {
  const auto b = static_cast<int64_t>(bits(x));
  return b < 0 ? std::numeric_limits<int64_t>::min() - b : b;
}

double call(const std::string& name, double a, double b) {
  double s = 0.0;
  double c = 0.0;
  if (name == "sin") return elem::sin(a);
  if (name == "cos") return elem::cos(a);
  if (name == "sincos_sin") return elem::sincos(a, s, c), s;
  if (name == "sincos_cos") return elem::sincos(a, s, c), c;
  if (name == "tan") return elem::tan(a);
  if (name == "atan") return elem::atan(a);
  if (name == "atan2") return elem::atan2(a, b);
  if (name == "asin") return elem::asin(a);
  if (name == "acos") return elem::acos(a);
  if (name == "pow") return elem::pow(a, b);
  if (name == "sqrt") return elem::sqrt(a);
  if (name == "hypot") return elem::hypot(a, b);
  ADD_FAILURE() << "unknown function " << name;
  return 0.0;
}

// Each row of tests/data/elementary_reference.tsv (tools/elementary_accuracy.py: arguments over
// the ranges the engine uses, each with the exact value from mpmath rounded to the nearest
// double) within one unit in the last place; and most correctly rounded, as measured there
// (atan, atan2, acos, pow, sqrt and hypot, carried as pairs to the end, 99.99 % or more of a
// million; sin, cos, tan and asin, which end in a polynomial's rounding, 97 % or more).
TEST(Elementary, WithinOneUlpOfTheCorrectlyRoundedValue) {
  std::ifstream in(ASTREKON_SOURCE_DIR "/tests/data/elementary_reference.tsv");
  ASSERT_TRUE(in) << "missing tests/data/elementary_reference.tsv";
  std::map<std::string, std::pair<int, int>> counts;  // rows, correctly rounded
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, a, b, want;
    fields >> name >> a >> b >> want;
    const double x = std::strtod(a.c_str(), nullptr);
    const double y = std::strtod(b.c_str(), nullptr);
    const double expected = std::strtod(want.c_str(), nullptr);
    const double got = call(name, x, y);
    EXPECT_LE(std::llabs(ordinal(got) - ordinal(expected)), 1)
        << name << "(" << a << ", " << b << ") = " << std::hexfloat << got << ", not " << want;
    auto& [rows, right] = counts[name];
    ++rows;
    right += bits(got) == bits(expected) ? 1 : 0;
  }
  ASSERT_EQ(counts.size(), 12U);
  for (const auto& [name, count] : counts) {
    const bool paired = name != "sin" && name != "cos" && name != "tan" && name != "asin" &&
                        name.rfind("sincos", 0) != 0;
    const double share = static_cast<double>(count.second) / count.first;
    EXPECT_GE(share, paired ? 0.999 : 0.95)
        << name << ": " << count.second << " of " << count.first << " correctly rounded";
  }
}

// The values of C's Annex F (IEC 60559) at zeros, infinities, NaNs and the ends of the
// domains; pi, pi/2 and pi/4 as the nearest doubles (0x1.921fb54442d18p+1 and its halves).
TEST(Elementary, SpecialValuesAsTheCLibraryGivesThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double pi = 0x1.921fb54442d18p+1;
  struct Case {
    const char* name;
    double a, b, expected;
  };
  const Case cases[] = {
      {"sin", 0.0, 0, 0.0},
      {"sin", -0.0, 0, -0.0},
      {"sin", inf, 0, nan},
      {"sin", nan, 0, nan},
      {"cos", 0.0, 0, 1.0},
      {"cos", -inf, 0, nan},
      {"tan", -0.0, 0, -0.0},
      {"tan", inf, 0, nan},
      {"atan", -0.0, 0, -0.0},
      {"atan", inf, 0, pi / 2},
      {"atan", -inf, 0, -pi / 2},
      {"atan", nan, 0, nan},
      {"asin", 1.0, 0, pi / 2},
      {"asin", -1.0, 0, -pi / 2},
      {"asin", -0.0, 0, -0.0},
      {"asin", 0x1.0000000000001p0, 0, nan},
      {"acos", 1.0, 0, 0.0},
      {"acos", -1.0, 0, pi},
      {"acos", 0.0, 0, pi / 2},
      {"acos", -2.0, 0, nan},
      {"atan2", 0.0, 0.0, 0.0},
      {"atan2", -0.0, 0.0, -0.0},
      {"atan2", 0.0, -0.0, pi},
      {"atan2", -0.0, -0.0, -pi},
      {"atan2", 0.0, -3.0, pi},
      {"atan2", -0.0, -3.0, -pi},
      {"atan2", 0.0, 3.0, 0.0},
      {"atan2", -0.0, 3.0, -0.0},
      {"atan2", 2.0, 0.0, pi / 2},
      {"atan2", -2.0, -0.0, -pi / 2},
      {"atan2", 1.0, -inf, pi},
      {"atan2", -1.0, -inf, -pi},
      {"atan2", 1.0, inf, 0.0},
      {"atan2", -1.0, inf, -0.0},
      {"atan2", inf, 5.0, pi / 2},
      {"atan2", -inf, -5.0, -pi / 2},
      {"atan2", inf, inf, pi / 4},
      {"atan2", -inf, inf, -pi / 4},
      {"atan2", inf, -inf, 3 * pi / 4},
      {"atan2", -inf, -inf, -3 * pi / 4},
      {"atan2", nan, 1.0, nan},
      {"atan2", 1.0, nan, nan},
      {"atan2", 1e-300, 1e300, 0.0},  // 1e-600 underflows
      {"atan2", 1e300, 1e-300, pi / 2},
      {"atan2", 1e-300, -1e300, pi},
      {"atan2", 0x1p-1074, 0x1p-1074, pi / 4},
      {"pow", 7.0, 0.0, 1.0},
      {"pow", 4.0, 0.5, 2.0},
      {"pow", 4.0, 1.5, 8.0},
      {"pow", 2.0, -1.0, 0.5},
      {"pow", -2.0, 3.0, -8.0},
      {"pow", 0.0, 2.0, 0.0},
      {"pow", -4.0, 0.5, nan},
      {"pow", 3.0, 0.25, nan},
      {"pow", -0.0, -1.0, -inf},
      {"pow", -0.0, 3.0, -0.0},
      {"pow", -inf, 3.0, -inf},
      {"pow", inf, -0.5, 0.0},
      {"pow", 0x1p600, 2.0, inf},
      {"pow", 0x1p-1074, 3.0, 0.0},
      {"pow", 0x1p-537, 2.0, 0x1p-1074},
      {"pow", 0x1p-1074, -0.5, 0x1p537},
      {"sqrt", 0.0, 0, 0.0},
      {"sqrt", -0.0, 0, -0.0},
      {"sqrt", -1.0, 0, nan},
      {"hypot", 3.0, -4.0, 5.0},
      {"hypot", -inf, nan, inf},
      {"hypot", nan, 2.0, nan},
      {"hypot", 0x1p1000, 0x1p1000, 0x1.6a09e667f3bcdp+1000},
  };
  for (const Case& c : cases) {
    const double got = call(c.name, c.a, c.b);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.name << "(" << c.a << ", " << c.b << ") = " << got;
    } else {
      EXPECT_EQ(bits(got), bits(c.expected))
          << c.name << "(" << c.a << ", " << c.b << ") = " << std::hexfloat << got << ", not "
          << c.expected;
    }
  }
}

// The length of a vector of three: exact where the answer is a double, without overflow for
// large components (sqrt(3) 1e300 from mpmath at 200 bits) or loss for subnormal ones, and an
// infinity beside a NaN as C's hypot gives it.
TEST(Elementary, HypotOfThree) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(elem::hypot(2.0, -3.0, 6.0), 7.0);
  EXPECT_EQ(elem::hypot(-3.0, 0.0, -4.0), 5.0);
  EXPECT_EQ(elem::hypot(1e300, 1e300, 1e300), 0x1.4b0d0eea55018p+997);
  EXPECT_EQ(elem::hypot(0x3p-1074, 0x4p-1074, 0.0), 0x5p-1074);
  EXPECT_EQ(elem::hypot(inf, nan, 1.0), inf);
  EXPECT_TRUE(std::isnan(elem::hypot(nan, 1.0, 1.0)));
}

// sincos gives the very bits of sin and cos (the callers use either), sin, tan, atan and asin
// are odd and cos even, bit for bit, over arguments of every size the code meets.
TEST(Elementary, SincosAndTheSymmetries) {
  uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&state] {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    return state;
  };
  for (int e = -30; e <= 40; ++e) {
    for (int i = 0; i < 2000; ++i) {
      const double x = std::ldexp(1.0 + static_cast<double>(next() >> 12U) * 0x1p-52, e);
      double s = 0.0;
      double c = 0.0;
      elem::sincos(x, s, c);
      ASSERT_EQ(bits(s), bits(elem::sin(x))) << std::hexfloat << x;
      ASSERT_EQ(bits(c), bits(elem::cos(x))) << std::hexfloat << x;
      ASSERT_EQ(bits(elem::sin(-x)), bits(-s)) << std::hexfloat << x;
      ASSERT_EQ(bits(elem::cos(-x)), bits(c)) << std::hexfloat << x;
      ASSERT_EQ(bits(elem::tan(-x)), bits(-elem::tan(x))) << std::hexfloat << x;
      ASSERT_EQ(bits(elem::atan(-x)), bits(-elem::atan(x))) << std::hexfloat << x;
      const double u = std::ldexp(x, -e - 1);  // in [0.5, 1)
      ASSERT_EQ(bits(elem::asin(-u)), bits(-elem::asin(u))) << std::hexfloat << u;
    }
  }
}

}  // namespace
