// Angle primitives: the constants and offsets that enter every result, and defined results for
// arguments outside the 32-bit revolution count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "astrekon/angles.hpp"
#include "astrekon/astrekon.h"
#include "engine/core/angles.hpp"

namespace {

// The internal routines; the exported ones are called as ::FNR and so on.
using astrekon::detail::FND;
using astrekon::detail::FNDDOUBLE;
using astrekon::detail::FNFRAC;
using astrekon::detail::FNINT;
using astrekon::detail::FNR;
using astrekon::detail::FNRDOUBLE;
using astrekon::detail::FNU;
using astrekon::detail::FNUDOUBLE;
using astrekon::detail::FNUNEG;
using astrekon::detail::FNX;

// Pins the angle routines to exact values: conversion between degrees and radians, the greatest
// integer, reduction to one revolution, and the arcsine. Most tests walk a table of inputs and
// wanted results, compared with plain equality so that a change in the last digit fails. The
// exported C functions are called with a leading :: and must agree with the internal ones of the
// same name. Arguments that are huge, infinite or NaN have wanted results too.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kNaNF = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfF = std::numeric_limits<float>::infinity();

// Rounds a wanted value worked out in double to single precision, as the routine's own result is,
// so that the two can be compared exactly.
float single(double x) {
  return static_cast<float>(x);
}

// The offset shows only at 0: 1e-11 times the factor is about 1.7e-13 for FNR, tiny but not zero
// in single precision, while at 180 it is lost in rounding.
TEST(AnglePrimitives, ConversionsCarryTheirOffsetAndFactor) {
  struct Case {
    const char* guards;
    float got;
    float want;
  } cases[] = {
      {"FNR(0) is the offset times the factor, not 0", FNR(0.0F),
       single(1e-11 * 0.017453292519943278)},
      {"FND(0) is the offset times its own factor", FND(0.0F), single(1e-11 * 57.29577951307855)},
      {"FND uses the single routine's factor", FND(single(3.141592653589793)), 180.0F},
      {"FNR(180) is pi in single", FNR(180.0F), 3.1415927F},
      {"exported FNR is the internal one", ::FNR(33.3F), FNR(33.3F)},
      {"exported FND is the internal one", ::FND(0.7F), FND(0.7F)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.guards;
  // States outright that zero does not map to zero, whatever the wanted values in the table are
  // computed to.
  EXPECT_NE(FNR(0.0F), 0.0F);
  EXPECT_NE(FND(0.0F), 0.0F);
  // The two radian-to-degree factors differ, so FND and FNDDOUBLE disagree in the last digits.
  EXPECT_EQ(FNDDOUBLE(1.0), (1.0 + 1e-22) * 57.29577951308238);
  // An offset of 1e-22, as in the line above, could not show here: doubles near 180 are about
  // 3e-14 apart.
  EXPECT_EQ(FNRDOUBLE(180.0), 180.0 * 0.017453292519943278);
  EXPECT_EQ(::FNDDOUBLE(2.0), FNDDOUBLE(2.0));
  EXPECT_EQ(::FNRDOUBLE(2.0), FNRDOUBLE(2.0));
}

// Rounds down, not toward zero: -2.5 gives -3, and even -1e-300 gives -1. Past the 32-bit limits
// the result stays at the nearer limit, and NaN gives 0.
TEST(AnglePrimitives, GreatestIntegerNotAbove) {
  struct Case {
    double x;
    int32_t want;
  } cases[] = {
      {-2.5, -3},
      {-2.0, -2},
      {2.7, 2},
      {0.0, 0},
      {-0.0, 0},
      {-1e-300, -1},
      {2147483647.5, 2147483647},
      {-2147483648.0, std::numeric_limits<int32_t>::min()},
      // Outside the 32-bit range: defined, saturated results.
      {1e300, std::numeric_limits<int32_t>::max()},
      {-1e300, std::numeric_limits<int32_t>::min()},
      {kInf, std::numeric_limits<int32_t>::max()},
      {kNaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FNINT(c.x), c.want) << "x = " << c.x;
}

// FNU may return 360 itself: floats just below 360 are about 3e-5 apart, so 360 - 0.000001 rounds
// to 360. Code that needs a result below 360 cannot rely on it.
TEST(AnglePrimitives, ReductionToOneRevolution) {
  struct Case {
    const char* guards;
    float got;
    float want;
  } single_cases[] = {
      {"FNU(360) is 0", FNU(360.0F), 0.0F},
      {"FNU(-90) is 270", FNU(-90.0F), 270.0F},
      {"FNU(725) is 5", FNU(725.0F), 5.0F},
      {"FNU(-0.000001) rounds up to 360 exactly", FNU(-0.000001F), 360.0F},
      {"FNU of a huge finite value is reduced exactly", FNU(3.6e12F),
       single(std::fmod(static_cast<double>(3.6e12F), 360.0))},
      {"FNU of a huge negative value is reduced exactly", FNU(-1e20F),
       single(std::fmod(static_cast<double>(-1e20F), 360.0) + 360.0)},
      {"exported FNU is the internal one", ::FNU(-725.5F), FNU(-725.5F)},
  };
  for (const auto& c : single_cases) EXPECT_EQ(c.got, c.want) << c.guards;

  // FNFRAC takes revolutions and returns degrees: 2.25 leaves a quarter turn, 90. The sum 1e10 +
  // 0.5 is exact in double, so its half turn survives as 180. FNUNEG works in radians, and its
  // wanted values are rounded to single first.
  struct DoubleCase {
    const char* guards;
    double got;
    double want;
  } double_cases[] = {
      {"FNUDOUBLE(-30) is 330", FNUDOUBLE(-30.0), 330.0},
      {"FNUDOUBLE(360) is 0", FNUDOUBLE(360.0), 0.0},
      {"FNUDOUBLE of 1e300 stays in range", FNUDOUBLE(1e300), std::fmod(1e300, 360.0)},
      {"FNFRAC(2.25) is 90 degrees", FNFRAC(2.25), 90.0},
      {"FNFRAC(-0.25) is 270 degrees", FNFRAC(-0.25), 270.0},
      {"FNFRAC beyond the 32-bit range keeps the fraction", FNFRAC(1e10 + 0.5), 180.0},
      {"FNUNEG(-1) is two pi minus 1", FNUNEG(-1.0F), single(-6.28318530717958 * -1 + -1.0)},
      {"FNUNEG(7) is 7 minus two pi", FNUNEG(7.0F), single(-6.28318530717958 + 7.0)},
      {"exported FNUDOUBLE is the internal one", ::FNUDOUBLE(1234.5), FNUDOUBLE(1234.5)},
  };
  for (const auto& c : double_cases) EXPECT_EQ(c.got, c.want) << c.guards;

  // The literal revolution count holds right up to the 32-bit limit of -360 k.
  EXPECT_EQ(FNUDOUBLE(2147483000.5), 2147483000.5 - 360.0 * 5965230);
  // Only the range is checked for so large an argument: from 0 up to, but not including, two pi.
  const double huge = FNUNEG(1e30F);
  EXPECT_GE(huge, 0.0);
  EXPECT_LT(huge, 6.28318530717958);
}

TEST(AnglePrimitives, NonFiniteArgumentsGiveNaN) {
  // An infinite angle has no remainder, so the reductions return NaN for it instead of a number
  // that looks valid.
  for (double x : {kNaN, kInf, -kInf}) {
    EXPECT_TRUE(std::isnan(FNUDOUBLE(x))) << x;
    EXPECT_TRUE(std::isnan(FNFRAC(x))) << x;
    EXPECT_TRUE(std::isnan(FNU(single(x)))) << x;
    EXPECT_TRUE(std::isnan(FNUNEG(single(x)))) << x;
  }
  EXPECT_TRUE(std::isnan(FNR(kNaNF)));
  // FNR only scales and does not reduce, so infinity passes through it.
  EXPECT_EQ(FNR(kInfF), kInfF);
}

// The reduction of every longitude the C++ API gives: 0 included, 360 excluded, also where
// x + 360 rounds up to exactly 360 (a hair below 0), and -0 comes out as +0 (hand values).
TEST(AnglePrimitives, LongitudesReducedToZeroIncluded360Excluded) {
  struct Case {
    double x;
    double reduced;
  };
  // Doubles just below 360 are about 5.7e-14 apart, so -1e-14 + 360 rounds to 360 and must become
  // 0, while -0.000335813354 stays below. For 1e6 + 0.5, taking off 2777 turns (999720) leaves
  // 280.5.
  for (const Case c : {Case{-0.000335813354, 360.0 - 0.000335813354}, Case{-1e-14, 0.0},
                       Case{-0.0, 0.0}, Case{360.0, 0.0}, Case{720.0, 0.0}, Case{-360.0, 0.0},
                       Case{359.5, 359.5}, Case{-719.75, 0.25}, Case{1e6 + 0.5, 280.5}}) {
    const double r = astrekon::circle_degrees(c.x);
    EXPECT_EQ(r, c.reduced) << c.x;
    // Needed beside the equality check, because -0.0 compares equal to 0.0.
    EXPECT_FALSE(std::signbit(r)) << c.x;
    EXPECT_LT(r, 360.0) << c.x;
  }
  // NaN is unequal even to itself, so these cases cannot stand in the table above.
  EXPECT_TRUE(std::isnan(astrekon::circle_degrees(std::nan(""))));
  EXPECT_TRUE(std::isnan(astrekon::circle_degrees(HUGE_VAL)));
}

// Results are in radians: 0.5 gives pi / 6. The ends 1 and -1 must give a finite quarter turn, but
// arguments beyond them are not clamped and give NaN, so callers have to keep within -1 to 1.
TEST(AnglePrimitives, Arcsine) {
  const double half_pi = 3.141592653589793 / 2;
  EXPECT_EQ(FNX(1.0F), single(half_pi)) << "the offset keeps the division finite at 1";
  EXPECT_EQ(FNX(-1.0F), single(-half_pi));
  EXPECT_EQ(FNX(0.5F), single(3.141592653589793 / 6));
  EXPECT_EQ(::FNX(0.25F), FNX(0.25F));
  EXPECT_TRUE(std::isnan(FNX(1.5F))) << "beyond 1 the square root is of a negative number";
  EXPECT_TRUE(std::isnan(FNX(kNaNF)));
}

TEST(LibraryEntries, ExitAndStub) {
  // The return value is 1 whatever the argument; 0 and -7 stand for the two kinds tried.
  EXPECT_EQ(WEP(0), 1);
  EXPECT_EQ(WEP(-7), 1);
  EXPECT_EQ(astrekon_exported_stub(), 0);
}

}  // namespace
