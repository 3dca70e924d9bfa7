// Pluto's two corrections: the segment chosen at and around every bound (lower bound
// included, upper excluded), each segment's polynomial as printed, and defined results for
// bad T.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/planets/pluto.hpp"

namespace {

using astrekon::detail::PLUTO;
using astrekon::detail::PLUTOCORR;
using std::pow;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Narrows an expected value to the precision of the outputs, so that the tests can demand exact
// equality instead of a tolerance.
float single(double x) {
  return static_cast<float>(x);
}

// The output comes back through the first argument. It starts at 777, a value none of the tests
// expects, so a call that left it unwritten would fail the comparison.
float pluto(double t) {
  float v = 777.0F;
  PLUTO(v, t);
  return v;
}

// Starting from 777 matters most in the zero segments: an output left unwritten would come back as
// 777 and not pass for a stored 0.
float plutocorr(double t) {
  float v = 777.0F;
  PLUTOCORR(v, t);
  return v;
}

// The printed polynomials, segment by segment, in written order.
double longitude_segment(int segment, double t) {
  // Segments are numbered from 0 in rising T, and the caller names the one it expects. The bounds
  // are not tested here, so a wrong choice by PLUTO shows up as a different value.
  switch (segment) {
    case 0:
      return -1.1658868 * t - 40;
    case 1:
      return -0.4907 * pow(t, 4.0) - 32.2253 * pow(t, 3.0) - 791.598 * pow(t, 2.0) - 8619.59 * t -
             35107.8;
    case 2:
      // Keep the terms and their order. At T = -14 they reach about 451000 in size yet cancel to
      // about -9, so regrouping them, for instance into nested form, can change the last bits that
      // the exact comparison relies on.
      return 0.13761 * pow(t, 5.0) + 7.55177 * pow(t, 4.0) + 164.426 * pow(t, 3.0) +
             1774.94 * pow(t, 2.0) + 9496.05 * t + 20133.5;
    case 3:
      return -0.01086 * pow(t, 5.0) - 0.23542 * pow(t, 4.0) - 1.87697 * pow(t, 3.0) -
             6.68974 * pow(t, 2.0) - 9.84864 * t - 5.12;
    case 4:
      return -0.09174 * pow(t, 5.0) + 0.20089 * pow(t, 4.0) + 0.32474 * pow(t, 3.0) -
             0.248 * pow(t, 2.0) + 0.03398 * t + 0.00418;
    case 5:
      return -0.18645 * pow(t, 2.0) + 0.73479 * t - 0.34307;
    default:
      return 0.4206429 * t - 0.4945757;
  }
}

// Only the segments with a polynomial have a case; 0, 6 and 8 fall through to the default.
double declination_segment(int segment, double t) {
  switch (segment) {
    case 1:
      return -0.35884 * pow(t, 4.0) - 31.2377 * pow(t, 3.0) - 1016.24 * pow(t, 2.0) - 14643.7 * t -
             78864.2;
    case 2:
      return -40.7736 * pow(t, 3.0) - 2253.71 * pow(t, 2.0) - 41512.4 * t - 254814;
    case 3:
      return -0.01087 * pow(t, 2.0) - 0.11189 * t - 0.29985;
    case 4:
      return 5.13798 * pow(t, 3.0) + 172.17 * pow(t, 2.0) + 1915.69 * t + 7078.49;
    case 5:
      return -0.00501 * pow(t, 5.0) - 0.1325 * pow(t, 4.0) - 1.27107 * pow(t, 3.0) -
             5.35044 * pow(t, 2.0) - 9.41553 * t - 5.29346;
    case 7:
      return -14.2184 * pow(t, 5.0) + 108.294 * pow(t, 4.0) - 327.038 * pow(t, 3.0) +
             489.139 * pow(t, 2.0) - 361.795 * t + 105.683;
    default:  // below -25, -1 to 1, 2 and above
      return 0.0;
  }
}

// The largest double less than the bound, which is the last T that still belongs to the segment
// before it.
double below(double bound) {
  return std::nextafter(bound, -kInf);
}

// Each bound is tried twice: at the bound itself, which must give the segment it opens, and one
// double lower, which must give the segment before.
TEST(Pluto, LongitudeSegmentAtAndAroundEachBound) {
  struct Case {
    const char* guards;
    double t;
    int segment;
  } cases[] = {
      {"far past", -40.0, 0},
      {"just below -19", below(-19.0), 0},
      {"-19 opens the quartic", -19.0, 1},
      {"inside -19..-14", -16.5, 1},
      {"just below -14", below(-14.0), 1},
      {"-14 opens the first quintic", -14.0, 2},
      {"just below -8", below(-8.0), 2},
      {"-8 opens the second quintic", -8.0, 3},
      {"just below -1", below(-1.0), 3},
      {"-1 opens the central quintic", -1.0, 4},
      {"T = 0", 0.0, 4},
      {"just below 1", below(1.0), 4},
      {"1 opens the quadratic", 1.0, 5},
      {"just below 2", below(2.0), 5},
      {"2 opens the last line", 2.0, 6},
      {"far future", 30.0, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pluto(c.t), single(longitude_segment(c.segment, c.t))) << c.guards;
  }
  EXPECT_EQ(pluto(0.0), 0.00418F) << "the constant of the central segment";
  EXPECT_EQ(pluto(-30.0), single(-1.1658868 * -30.0 - 40)) << "the linear past";
  // At 1 the central quintic gives about 0.22405 and the quadratic 0.20527. Without such a jump, a
  // bound put on the wrong side would go unnoticed.
  EXPECT_NE(pluto(1.0), pluto(below(1.0))) << "the polynomials jump at 1";
}

TEST(Pluto, DeclinationSegmentAtAndAroundEachBound) {
  struct Case {
    const char* guards;
    double t;
    int segment;
  } cases[] = {
      {"far past is 0", -60.0, 0},
      {"just below -25 is 0", below(-25.0), 0},
      {"-25 opens the quartic", -25.0, 1},
      {"just below -19", below(-19.0), 1},
      {"-19 opens the cubic", -19.0, 2},
      {"just below -18", below(-18.0), 2},
      {"-18 opens the quadratic", -18.0, 3},
      {"just below -12.5", below(-12.5), 3},
      {"-12.5 opens the second cubic", -12.5, 4},
      {"just below -10", below(-10.0), 4},
      {"-10 opens the quintic", -10.0, 5},
      {"just below -1", below(-1.0), 5},
      {"-1 opens a zero segment", -1.0, 6},
      {"T = 0", 0.0, 6},
      {"just below 1", below(1.0), 6},
      {"1 opens the last quintic", 1.0, 7},
      {"just below 2", below(2.0), 7},
      {"2 opens the last zero segment", 2.0, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plutocorr(c.t), single(declination_segment(c.segment, c.t))) << c.guards;
  }
  // Compared with a literal 0, so this check does not depend on declination_segment.
  for (double t : {-26.0, -0.5, 0.0, below(1.0), 2.0, 50.0}) {
    EXPECT_EQ(plutocorr(t), 0.0F) << "zero segment, T = " << t;
  }
  // Just below -1 the quintic gives about -0.0848, while the segment opening at -1 gives 0.
  EXPECT_NE(plutocorr(-1.0), plutocorr(below(-1.0))) << "the polynomials jump at -1";
}

// Both outer longitude lines rise to plus infinity: the past one has a negative slope times a
// negative T, the future one a positive slope. At 1e300 the product still fits a double but not a
// float. NaN is kept out of the table because it never compares equal, even to itself.
TEST(Pluto, BadTimeGivesDefinedOutputs) {
  struct Case {
    const char* guards;
    double t;
    float longitude;
    float declination;
  } cases[] = {
      {"minus infinity: the linear past and a zero declination", -kInf, single(kInf), 0.0F},
      {"plus infinity: the linear future and a zero declination", kInf, single(kInf), 0.0F},
      {"huge past overflows single", -1e300, single(kInf), 0.0F},
      {"huge future overflows single", 1e300, single(kInf), 0.0F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pluto(c.t), c.longitude) << c.guards;
    EXPECT_EQ(plutocorr(c.t), c.declination) << c.guards;
  }
  // Not a number lies in no segment: both corrections say so rather than pick one.
  EXPECT_TRUE(std::isnan(pluto(kNaN)));
  EXPECT_TRUE(std::isnan(plutocorr(kNaN)));
}

}  // namespace
