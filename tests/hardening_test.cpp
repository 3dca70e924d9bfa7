// Regressions found by the fuzz harnesses (fuzz/): each row is an input that once broke an
// invariant, with the invariant it guards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "angles/angles.hpp"
#include "astrekon/astrekon.h"

namespace {

using astrekon::detail::FNU;
using astrekon::detail::FNUDOUBLE;

TEST(FuzzRegressions, ReductionsStayWithinOneRevolution) {
  struct Case {
    const char* guards;
    double x;
    double want;
  } cases[] = {
      // x / 360 rounded up to the whole 5 revolutions, so x + m came out as -2.3e-13.
      {"FNUDOUBLE one unit below 5 revolutions is not negative", 1799.9999999999998,
       359.99999999999977},
      // x / 360 underflowed to 0, so x itself came back, below 0.
      {"FNUDOUBLE of the smallest negative subnormal is not negative",
       -std::numeric_limits<double>::denorm_min(), 360.0},
      {"FNUDOUBLE of a tiny negative value gives 360, as its neighbours do", -1e-321, 360.0},
      {"FNUDOUBLE just below a large multiple of 360", std::nextafter(360.0 * 1234567, 0.0),
       std::fmod(std::nextafter(360.0 * 1234567, 0.0), 360.0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FNUDOUBLE(c.x), c.want) << c.guards;
    EXPECT_EQ(::FNUDOUBLE(c.x), c.want) << c.guards << " (exported)";
  }
}

TEST(FuzzRegressions, SingleReductionOfHugeAnglesStaysWithinOneRevolution) {
  // From about 5e8 degrees on, the single-precision 1/360 miscounts the revolutions by one and
  // x + m fell up to 26 degrees outside 0..360; these arguments are now reduced exactly.
  struct Case {
    const char* guards;
    float x;
    float want;
  } cases[] = {
      {"FNU of a huge negative angle gave 384", -1079999616.0F, 24.0F},
      {"FNU of a huge positive angle gave -8", 500000032.0F, 352.0F},
      {"FNU of another huge positive angle gave -8", 605003392.0F, 352.0F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FNU(c.x), c.want) << c.guards;
    EXPECT_EQ(::FNU(c.x), c.want) << c.guards << " (exported)";
  }
}

}  // namespace
