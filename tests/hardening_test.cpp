// Regressions found by the fuzz harnesses (fuzz/): each row is an input that once broke an
// invariant, with the invariant it guards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astrekon/astrekon.h"
#include "engine/core/angles.hpp"

namespace {

using astrekon::detail::FNU;
using astrekon::detail::FNUDOUBLE;

TEST(FuzzRegressions, ExactReductionsGivePlusZero) {
  // fmod of a whole number of negative revolutions is -0, which the reductions returned.
  EXPECT_EQ(std::signbit(FNUDOUBLE(-1e300)), false) << "FNUDOUBLE(-1e300)";
  EXPECT_EQ(std::signbit(FNU(-std::numeric_limits<float>::max())), false)
      << "FNU of the most negative single";
  EXPECT_EQ(FNUDOUBLE(-1e300), 0.0);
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
