// MOONVAL's sums in one pass (lunar_sums) against the term-by-term sums of lunar_series.hpp,
// which call sin and cos once per term in the written order: the same bits at every moment,
// ordinary and extreme, with and without the refitted latitude rows; and the node's sine and
// cosine of the arguments, from one joint call, against the separate calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "bits.h"
#include "engine/core/elementary.hpp"
#include "engine/moon/lunar_series.hpp"
#include "engine/moon/lunar_sums.hpp"

namespace {

namespace elem = astrekon::detail::elem;
using astrekon::detail::lunar_arguments;
using astrekon::detail::LunarArguments;
using astrekon::detail::LunarSums;

// The moments: pseudo-random ones within 50 centuries of J2000 (xorshift, the same on every
// run), and extreme ones, where the arguments pass 2^20 radians (the large reduction) or are
// infinite or NaN.
std::vector<double> moments() {
  std::vector<double> ts = {0.0,
                            -0.0,
                            std::numeric_limits<double>::denorm_min(),
                            1e3,
                            -1e3,
                            2.5e4,
                            1e6,
                            -3.7e7,
                            1e15,
                            -1e150,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  uint64_t state = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    ts.push_back(-50.0 + 100.0 * static_cast<double>(state >> 11U) * 0x1p-53);
  }
  return ts;
}

TEST(LunarSums, TheBitsOfTheTermByTermSums) {
  for (double t : moments()) {
    const LunarArguments a = lunar_arguments(t);
    ASSERT_EQ(bits(a.sin_omega), bits(elem::sin(a.omega))) << "t = " << t;
    ASSERT_EQ(bits(a.cos_omega), bits(elem::cos(a.omega))) << "t = " << t;
    for (bool refitted : {false, true}) {
      const LunarSums sums = astrekon::detail::lunar_sums(a, refitted);
      ASSERT_EQ(bits(sums.longitude), bits(astrekon::detail::lunar_longitude_sum(a)))
          << "t = " << t;
      ASSERT_EQ(bits(sums.latitude), bits(astrekon::detail::lunar_latitude_sum(a))) << "t = " << t;
      ASSERT_EQ(bits(sums.distance), bits(astrekon::detail::lunar_distance_sum(a))) << "t = " << t;
      ASSERT_EQ(bits(sums.node), bits(astrekon::detail::true_node_sum(a))) << "t = " << t;
      const double refitted_sum = refitted ? astrekon::detail::refitted_latitude_sum(a) : 0.0;
      ASSERT_EQ(bits(sums.refitted_latitude), bits(refitted_sum))
          << "t = " << t << ", refitted " << refitted;
    }
  }
}

}  // namespace
