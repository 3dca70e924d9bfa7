// MOONVAL: reference values, the node modes, the offset, the nutation, the node's reduction,
// bad input, the exported entry, and the Moon's physical behaviour over a month.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "astrekon/astrekon.h"
#include "engine/core/angles.hpp"
#include "engine/core/nutation.hpp"
#include "engine/moon/lunar_series.hpp"
#include "engine/moon/moonval.hpp"

namespace {

using astrekon::detail::FNDDOUBLE;
using astrekon::detail::FNUDOUBLE;
using astrekon::detail::lunar_arguments;
using astrekon::detail::reduce_node;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Moon = astrekon::detail::MoonRecord;

// The defaults give no offset and the mean node, so a test names just what it varies. The internal
// function returns its results as a record, while the exported entry of the same name writes them
// through pointers.
Moon moonval(double tj2000, float offset = 0.0F, int16_t node_mode = 0) {
  return astrekon::detail::MOONVAL(offset, node_mode, tj2000);
}

// The mean node of the series in degrees, as MOONVAL forms it: through radians and back.
double mean_node_degrees(double tj2000) {
  // The detour through radians can change the last bits. Tests that compare the node exactly would
  // fail if the degrees were formed directly.
  return FNDDOUBLE(lunar_arguments(tj2000).omega);
}

// The difference a - b of two angles in degrees, brought into -180..180.
double angle_difference(double a, double b) {
  // The remainder keeps the sign of a - b and stays within 360 either way, so a single correction
  // is enough. For a = 1 and b = 359 it is -358, which becomes 2.
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

// Every output to the bit, from a separate evaluation of the same algorithm written
// independently of this library.
TEST(Moonval, ReferenceValuesToTheBit) {
  // The values of want stand in the order longitude, node, latitude, distance, the first in double
  // and the others in single precision. Hexadecimal literals carry the exact bits, with no decimal
  // rounding. The two 1992 rows differ in the node alone: about 274.40 degrees for the mean and
  // 273.54 for the true one.
  struct Case {
    const char* what;
    double t;
    float offset;
    int16_t node_mode;
    Moon want;
  } cases[] = {
      {"the epoch, mean node",
       0.0,
       0.0F,
       0,
       {0x1.bea12ff60a671p+7, 0x1.f42da0p+6F, 0x1.4b09a8p+2F, 0x1.890334p+18F}},
      {"one century on, true node",
       1.0,
       0.0F,
       -1,
       {0x1.48d37cef48b4cp+7, 0x1.5dd2c8p+8F, 0x1.eb0b72p-2F, 0x1.6a7e14p+18F}},
      {"1992 April 12, mean node",
       -0.077221081451,
       0.0F,
       0,
       {0x1.0a55da02bdf4ap+7, 0x1.126692p+8F, -0x1.9d8290p+1F, 0x1.67c66cp+18F}},
      {"1992 April 12, true node",
       -0.077221081451,
       0.0F,
       -1,
       {0x1.0a55da02bdf4ap+7, 0x1.118b52p+8F, -0x1.9d8290p+1F, 0x1.67c66cp+18F}},
      {"an offset that wraps the longitude",
       0.2547,
       12.5F,
       -1,
       {0x1.7b4aeea8212c8p+5, 0x1.2c3068p+2F, 0x1.b4b838p+1F, 0x1.64a876p+18F}},
      {"a negative offset, before the epoch",
       -1.3,
       -200.0F,
       0,
       {0x1.aef501e3640c4p+5, 0x1.176cd4p+8F, 0x1.d84260p+1F, 0x1.6c9ecap+18F}},
      {"far after the epoch",
       3.7,
       0.0F,
       -1,
       {0x1.5b26e1cd6ff4ap+8, 0x1.4f1e54p+7F, 0x1.f0f6c6p-6F, 0x1.6b5250p+18F}},
      {"far before the epoch",
       -7.25,
       0.0F,
       -1,
       {0x1.30d84a8aedcf8p+7, 0x1.ac164ap+6F, 0x1.e31fd2p+1F, 0x1.6865e6p+18F}},
  };
  for (const auto& c : cases) {
    const Moon got = moonval(c.t, c.offset, c.node_mode);
    // Nothing is tolerated here, so merely regrouping a sum in the series or moving a conversion
    // to single precision can break these checks, even when the result is just as accurate.
    EXPECT_EQ(got.longitude, c.want.longitude) << c.what;
    EXPECT_EQ(got.node, c.want.node) << c.what;
    EXPECT_EQ(got.latitude, c.want.latitude) << c.what;
    EXPECT_EQ(got.distance, c.want.distance) << c.what;
  }
}

// A published position of the Moon (1992 April 12, 0h dynamical time) from the full series,
// against which this truncated one agrees closely.
TEST(Moonval, AgreesWithAPublishedPosition) {
  // Time is counted in Julian centuries of 36525 days from 2451545.0. Here that is -2820.5 /
  // 36525, about -0.0772211, the moment of the 1992 rows in the reference test.
  const Moon m = moonval((2448724.5 - 2451545.0) / 36525.0);
  EXPECT_NEAR(m.longitude, 133.167265, 0.002);
  EXPECT_NEAR(m.latitude, -3.229126, 0.003);
  EXPECT_NEAR(m.distance, 368409.7, 1.0);
}

TEST(Moonval, NodeModeSelectsTheMeanOrTheTrueNode) {
  for (double t : {0.0, 0.4, -0.077221081451, -2.6}) {
    // The mean node of the series, reduced into 0..360 and rounded to single.
    const auto mean = static_cast<float>(FNUDOUBLE(mean_node_degrees(t)));
    // The value -1 alone selects the true node. The modes 1, -2 and 32767 make sure that neither a
    // test for nonzero nor one for a negative number takes its place.
    for (int16_t mode : {int16_t{0}, int16_t{1}, int16_t{-2}, int16_t{32767}}) {
      EXPECT_EQ(moonval(t, 0.0F, mode).node, mean) << "mode " << mode << " gives the mean node";
    }
    const auto a = lunar_arguments(t);
    const float true_node = moonval(t, 0.0F, -1).node;
    const double correction =
        (95.96 * std::sin(a.omega) + astrekon::detail::true_node_sum(a)) / 3600.0;
    // A correction too small to move the single-precision node would make the two modes look
    // alike, so the times must give a visible one.
    EXPECT_NE(true_node, mean) << "t = " << t;
    EXPECT_LT(std::fabs(correction), 2.0) << "t = " << t;
    // The correction is summed in arcseconds and divided by 3600 for degrees. Single-precision
    // values between 256 and 512 are about 3e-5 degree apart, which is why the node is held to
    // 1e-4 and no closer.
    EXPECT_NEAR(angle_difference(true_node, mean), correction, 1e-4) << "t = " << t;
  }
}

TEST(Moonval, OffsetMovesLongitudeAndBothNodesAlikeButNotLatitudeOrDistance) {
  for (double t : {0.0, 0.31, -1.7}) {
    for (int16_t mode : {int16_t{0}, int16_t{-1}}) {
      const Moon base = moonval(t, 0.0F, mode);
      for (float offset : {12.5F, -200.0F, 359.75F, -0.001F}) {
        const Moon moved = moonval(t, offset, mode);
        const char* node_kind = mode == -1 ? "true node" : "mean node";
        // The offset itself is brought into the same half-turn range as the measured shift: 359.75
        // is expected as -0.25 and -200 as 160. Without that, a correct result would appear to be
        // a whole revolution off.
        EXPECT_NEAR(angle_difference(moved.longitude, base.longitude), angle_difference(offset, 0),
                    1e-9)
            << "longitude, offset " << offset;
        EXPECT_NEAR(angle_difference(moved.node, base.node), angle_difference(offset, 0), 1e-4)
            << node_kind << ", offset " << offset;
        EXPECT_GE(moved.longitude, 0.0);
        EXPECT_LT(moved.longitude, 360.0);
        EXPECT_GE(moved.node, 0.0F);
        // The node may equal 360 while the longitude may not: a node just below a full turn can
        // round up to 360.0 when stored in single precision.
        EXPECT_LE(moved.node, 360.0F);
        EXPECT_EQ(moved.latitude, base.latitude) << "offset " << offset;
        EXPECT_EQ(moved.distance, base.distance) << "offset " << offset;
      }
    }
  }
}

// The nutation in longitude is the only difference between the apparent longitude and the
// geometric one formed from the same series; nothing else depends on it.
TEST(Moonval, NutationEntersTheLongitudeOnly) {
  for (double t : {0.0, 0.09, -0.5, 0.83}) {
    float nutation_longitude = 0.0F;
    float nutation_obliquity = 0.0F;
    astrekon::detail::NUTATION(t, nutation_longitude, nutation_obliquity);
    // A nutation near zero would let the test pass even if it were left out, so each moment must
    // show one far above the 1e-7 tolerance used below.
    ASSERT_GT(std::fabs(nutation_longitude), 1e-4F) << "choose moments with a visible nutation";

    const auto a = lunar_arguments(t);
    // The periodic sum is turned into radians before the mean longitude l_prime is added, then the
    // total goes back to degrees and into one revolution. Only the nutation is missing from this
    // path.
    const double geometric = FNUDOUBLE(FNDDOUBLE(
        astrekon::detail::FNRDOUBLE(astrekon::detail::lunar_longitude_sum(a)) + a.l_prime));
    const Moon m = moonval(t);
    EXPECT_NEAR(angle_difference(m.longitude, geometric), nutation_longitude, 1e-7) << "t = " << t;

    // Latitude, distance and node from the series alone, without the nutation.
    const double factor = (1.0 - 0.0000754) - 0.0004664 * std::cos(a.omega);
    // The product is rounded to single before FND converts it. Converting first and rounding
    // afterwards could differ in the last bit and fail the exact comparison.
    const float latitude = astrekon::detail::FND(astrekon::detail::to_single(
        astrekon::detail::FNRDOUBLE(astrekon::detail::lunar_latitude_sum(a)) * factor));
    EXPECT_EQ(m.latitude, latitude) << "t = " << t;
    // The constant is added in double precision and the total rounded once, since rounding the sum
    // beforehand could shift the last bit.
    EXPECT_EQ(m.distance, static_cast<float>(astrekon::detail::lunar_distance_sum(a) + 385000.56))
        << "t = " << t;
    EXPECT_EQ(m.node, static_cast<float>(FNUDOUBLE(mean_node_degrees(t)))) << "t = " << t;
  }
}

// A result of 360.0 is accepted rather than folded to 0. Near 360 neighbouring floats are about
// 3e-5 apart, so 360 - 1e-9 has 360.0 as its nearest value.
TEST(Moonval, NodeReductionIntoOneRevolution) {
  struct Case {
    const char* guards;
    double x;
    float want;
  } cases[] = {
      {"inside the revolution", 125.5, 125.5F},
      {"a negative sum is brought back", -74.5, 285.5F},
      {"beyond a revolution", 725.25, 5.25F},
      {"just below 360 rounds to 360.0 in single", 360.0 - 1e-9, 360.0F},
      {"a reduction that comes out below 0 gets 360 added", std::nextafter(1800.0, 0.0), 360.0F},
      {"the smallest negative sum", -std::numeric_limits<double>::denorm_min(), 360.0F},
  };
  for (const auto& c : cases) EXPECT_EQ(reduce_node(c.x), c.want) << c.guards;
  // The table row would still give 360.0 if FNUDOUBLE returned a value just below 360 instead of a
  // negative one. This check shows that the row keeps exercising the added 360.
  EXPECT_LT(FNUDOUBLE(std::nextafter(1800.0, 0.0)), 0.0) << "the case above reaches the branch";

  // Through MOONVAL: an offset one single-precision step beyond minus the mean node leaves a
  // sum just below 0, which reduces to just below 360 and rounds to 360.0.
  for (double t : {0.0, 0.52}) {
    const double omega = FNUDOUBLE(mean_node_degrees(t));
    // The cast may round the node down, so one step upward ensures that the negated offset
    // outweighs it. For a node near 125 the sum is at most 1.5 steps, about 1.1e-5 degree, below
    // 0, close enough to 360 after reduction to round there. Times with a node above 256 have
    // coarser steps and could miss it.
    const float offset = -std::nextafter(static_cast<float>(omega), 1000.0F);
    ASSERT_LT(static_cast<double>(offset) + omega, 0.0);
    EXPECT_EQ(moonval(t, offset, 0).node, 360.0F) << "t = " << t;
  }
}

// A time that cannot be used must turn all four outputs into NaN, so that none of them looks like
// a valid position beside the others. Both node modes are run because the true node adds terms of
// its own.
TEST(Moonval, BadTimeGivesDefinedResults) {
  struct Case {
    const char* what;
    double t;
    bool finite;  // finite results (meaningless so far from the epoch), otherwise all NaN
  } cases[] = {
      {"NaN", kNaN, false},     {"+infinity", kInf, false}, {"-infinity", -kInf, false},
      {"+1e300", 1e300, false}, {"-1e300", -1e300, false},  {"+1e6", 1e6, true},
      {"-1e6", -1e6, true},
  };
  for (const auto& c : cases) {
    for (int16_t mode : {int16_t{0}, int16_t{-1}}) {
      const Moon m = moonval(c.t, 10.0F, mode);
      // For finite results just the ranges are checked. At a million centuries the angles carry no
      // meaning, but they must still be reduced into one revolution.
      if (c.finite) {
        EXPECT_GE(m.longitude, 0.0) << c.what;
        EXPECT_LT(m.longitude, 360.0) << c.what;
        EXPECT_GE(m.node, 0.0F) << c.what;
        EXPECT_LE(m.node, 360.0F) << c.what;
        EXPECT_TRUE(std::isfinite(m.latitude)) << c.what;
        EXPECT_TRUE(std::isfinite(m.distance)) << c.what;
      } else {
        EXPECT_TRUE(std::isnan(m.longitude)) << c.what;
        EXPECT_TRUE(std::isnan(m.node)) << c.what;
        EXPECT_TRUE(std::isnan(m.latitude)) << c.what;
        EXPECT_TRUE(std::isnan(m.distance)) << c.what;
      }
    }
  }
}

// The exported entry must agree exactly with the internal function for the same arguments, which
// also shows that each pointer reaches its proper parameter. The offset is nonzero, so it cannot
// be dropped unnoticed.
TEST(Moonval, ExportedEntryReadsThroughTheReferences) {
  const double t = 0.2547;
  const float offset = 12.5F;
  for (int16_t mode : {int16_t{0}, int16_t{-1}}) {
    const Moon want = moonval(t, offset, mode);
    double longitude = 0.0;
    float node = 0.0F, latitude = 0.0F, distance = 0.0F;
    ::MOONVAL(nullptr, &longitude, &offset, &node, &latitude, &distance, &mode, &t);
    EXPECT_EQ(longitude, want.longitude) << "a null first argument is never touched";
    EXPECT_EQ(node, want.node);
    EXPECT_EQ(latitude, want.latitude);
    EXPECT_EQ(distance, want.distance);

    // The variable starts with a nonzero pattern, so that a stray write of zero would show as
    // well.
    long long reserved = 0x5a5a5a5a5a5a5a5a;
    ::MOONVAL(&reserved, &longitude, &offset, &node, &latitude, &distance, &mode, &t);
    EXPECT_EQ(reserved, 0x5a5a5a5a5a5a5a5a) << "the first argument is not written";
    EXPECT_EQ(node, want.node);
  }
}

// A month of hourly samples from 2023 February 25, 0h: the Moon behaves like the Moon.
TEST(Moonval, PhysicalSanityOverAMonth) {
  const double start = (2460000.5 - 2451545.0) / 36525.0;
  const int hours = 30 * 24;
  // Each minimum starts far above and each maximum far below what can occur, so the first sample
  // replaces both. Latitude and distance maxima can start at 0 because they collect values that
  // are not negative.
  double min_daily = 1e9, max_daily = -1e9, max_latitude = 0.0;
  double min_distance = 1e9, max_distance = 0.0, min_node_rate = 1e9, max_node_rate = -1e9;
  // The loop stops while h + 24 is still inside the 720 hours. The first sample of each pair
  // therefore spans 29 days, longer than the Moon's 27.55 days from perigee to perigee, so both
  // extremes of distance are met.
  for (int h = 0; h + 24 <= hours; ++h) {
    const double t0 = start + h / 24.0 / 36525.0;
    const double t1 = start + (h + 24) / 24.0 / 36525.0;
    const Moon a = moonval(t0);
    const Moon b = moonval(t1);
    // The signed difference carries the motion across 360: from 355 to 8 degrees is 13, not -347.
    // The node below needs the same care when it moves backward through 0.
    const double daily = angle_difference(b.longitude, a.longitude);
    min_daily = std::fmin(min_daily, daily);
    max_daily = std::fmax(max_daily, daily);
    max_latitude = std::fmax(max_latitude, std::fabs(a.latitude));
    min_distance = std::fmin(min_distance, a.distance);
    max_distance = std::fmax(max_distance, a.distance);
    const double node_rate = angle_difference(b.node, a.node);
    min_node_rate = std::fmin(min_node_rate, node_rate);
    max_node_rate = std::fmax(max_node_rate, node_rate);
  }
  EXPECT_GE(min_daily, 11.5);
  EXPECT_LE(max_daily, 15.5);
  EXPECT_LE(max_latitude, 5.35);
  EXPECT_GT(max_latitude, 4.5) << "the month reaches the latitude extremes";
  EXPECT_GE(min_distance, 356000.0);
  EXPECT_LE(max_distance, 407000.0);
  EXPECT_GT(max_distance - min_distance, 20000.0) << "perigee and apogee both fall in the month";
  // Minimum and maximum are held to the same rate because the default mode gives the mean node,
  // which moves almost evenly. The true node swings about it and would not stay within so narrow a
  // band.
  EXPECT_NEAR(min_node_rate, -0.053, 0.001) << "the mean node regresses";
  EXPECT_NEAR(max_node_rate, -0.053, 0.001);
}

}  // namespace
