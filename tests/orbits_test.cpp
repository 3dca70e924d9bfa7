// The mean elements of bodies 3 to 15, their reduction by whole revolutions, and Kepler's
// equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/reduction.hpp"
#include "engine/core/work_area.hpp"
#include "engine/planets/element_table.hpp"
#include "engine/planets/elements.hpp"
#include "engine/planets/kepler.hpp"

namespace {

using astrekon::detail::ElementPolynomial;
using astrekon::detail::ELEMENTS;
using astrekon::detail::kElementTable;
using astrekon::detail::KEPLER;
using astrekon::detail::reduce_by_steps;
using astrekon::detail::WorkArea;
namespace el = astrekon::detail;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwoPiSlot = 6.28318530717958;
constexpr double kPiSlot = 3.14159265358979;

TEST(ElementTable, CountsAndColumnSums) {
  // Sums of each column over the 13 bodies, computed once from the published table with a
  // separate tool.
  struct Column {
    const char* name;
    ElementPolynomial el::ElementRow::*group;
    double sums[4];
  } columns[] = {
      {"mean longitude",
       &el::ElementRow::mean_longitude,
       {2810.4277395, 266710.259959, -2.6525794204, 0.9701965601}},
      {"perihelion",
       &el::ElementRow::perihelion,
       {1850.73386891, 27.10349701, -2.86373782323, -1.019601222}},
      {"node", &el::ElementRow::node, {1437.5957469, 3.275978748, 1.0522501861, -0.1992238644}},
      {"eccentricity",
       &el::ElementRow::eccentricity,
       {1.74898511, 0.007000214, 4.48634e-05, 0.00035499904}},
      {"inclination",
       &el::ElementRow::inclination,
       {108.565683909, 0.97122715668, -0.2447337439, 0.304100044}},
  };
  ASSERT_EQ(kElementTable.size(), 13U);
  for (const auto& c : columns) {
    double s[4] = {};
    for (const auto& row : kElementTable) {
      const ElementPolynomial& p = row.*c.group;
      s[0] += p.c0;
      s[1] += p.c1;
      s[2] += p.c2;
      s[3] += p.c3;
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(s[i], c.sums[i], 1e-9 * (1.0 + std::fabs(c.sums[i])))
          << c.name << " column " << i;
  }
  double axes = 0.0;
  for (const auto& row : kElementTable) axes += row.semi_major_axis;
  EXPECT_NEAR(axes, 130.502321, 1e-9);
  // Rows in body order: Mercury first, Vesta last.
  EXPECT_EQ(kElementTable.front().mean_longitude.c0, 178.179078);
  EXPECT_EQ(kElementTable.back().semi_major_axis, 2.362);
}

TEST(Elements, AtTheEpochEveryElementIsItsConstantTerm) {
  WorkArea work;
  ELEMENTS(work, 0.0);
  for (std::size_t i = 0; i < kElementTable.size(); ++i) {
    const auto& row = kElementTable[i];
    const auto& e = work.elements[i + 3];
    SCOPED_TRACE(i + 3);
    EXPECT_EQ(e[el::kMeanLongitude], row.mean_longitude.c0);
    EXPECT_EQ(e[el::kPerihelion], row.perihelion.c0);
    EXPECT_EQ(e[el::kNode], row.node.c0);
    EXPECT_EQ(e[el::kEccentricity], row.eccentricity.c0);
    EXPECT_EQ(e[el::kInclination], row.inclination.c0);
    EXPECT_EQ(e[el::kSemiMajorAxis], row.semi_major_axis);
  }
  // Mercury, as published.
  EXPECT_EQ(work.elements[3][el::kMeanLongitude], 178.179078);
  EXPECT_EQ(work.elements[3][el::kEccentricity], 0.20561421);
  // Rows 0..2 and element 0 are never written.
  for (std::size_t b = 0; b < 3; ++b) {
    for (double v : work.elements[b]) EXPECT_EQ(v, 0.0);
  }
  for (std::size_t b = 3; b < 16; ++b) EXPECT_EQ(work.elements[b][0], 0.0);
}

TEST(Elements, AtMinusHalfACentury) {
  WorkArea work;
  ELEMENTS(work, -0.5);
  // Mercury's mean longitude: 149474.0708 / 360 * -0.5 = -207.6028761... revolutions, whose
  // unfinished part is 0.3971238... of a revolution (142.9646 degrees), plus 0.25 * 0.0003011
  // plus 178.179078: 321.1437 degrees, already inside 0..360.
  EXPECT_NEAR(work.elements[3][el::kMeanLongitude], 321.14375, 1e-4);
  // The other elements follow their polynomials without reduction.
  EXPECT_NEAR(work.elements[3][el::kPerihelion], 75.899697 - 0.5 * 1.5554889 + 0.25 * 0.0002947,
              1e-12);
  EXPECT_NEAR(work.elements[5][el::kNode],
              48.786442 - 0.5 * 0.7709917 + 0.25 * -0.0000014 - 0.125 * -0.00000533, 1e-12);
  for (std::size_t b = 3; b < 16; ++b) {
    EXPECT_GE(work.elements[b][el::kMeanLongitude], 0.0) << b;
    EXPECT_LE(work.elements[b][el::kMeanLongitude], 360.0) << b;
  }
}

TEST(Elements, DailyMotionDoesNotDependOnTime) {
  WorkArea a;
  WorkArea b;
  ELEMENTS(a, 0.0);
  ELEMENTS(b, 7.25);
  for (std::size_t i = 0; i < kElementTable.size(); ++i) {
    const ElementPolynomial& l = kElementTable[i].mean_longitude;
    const double want = (l.c3 + l.c2) / 36525.0 + l.c1 / 360.0 * 0.009856263;
    EXPECT_NEAR(a.elements[i + 3][el::kDailyMotion], want, 1e-15) << i + 3;
    EXPECT_EQ(a.elements[i + 3][el::kDailyMotion], b.elements[i + 3][el::kDailyMotion]) << i + 3;
  }
  // Mercury moves about 4.09 degrees a day.
  EXPECT_NEAR(a.elements[3][el::kDailyMotion], 4.0923, 1e-3);
}

TEST(Elements, PolynomialsAreNotLimited) {
  // Far from the epoch the fitted eccentricities of the minor bodies turn negative; they are
  // written unchanged (the body position bounds them).
  WorkArea work;
  ELEMENTS(work, 10.0);
  EXPECT_LT(work.elements[11][el::kEccentricity], 0.0) << "Chiron at T = 10";
  ELEMENTS(work, -10.0);
  EXPECT_LT(work.elements[13][el::kEccentricity], 0.0) << "Pallas at T = -10";
}

TEST(Elements, EveryTimeGivesDefinedElementsInBoundedTime) {
  struct Case {
    const char* guards;
    double t;
    bool finite;
  } cases[] = {
      {"a million centuries: the reduction switches to a remainder", 1e6, true},
      {"minus a million centuries", -1e6, true},
      {"1e300: the polynomials overflow to infinity", 1e300, false},
      {"-1e300", -1e300, false},
      {"infinity", kInf, false},
      {"minus infinity", -kInf, false},
      {"NaN", kNaN, false},
  };
  for (const auto& c : cases) {
    WorkArea work;
    ELEMENTS(work, c.t);
    for (std::size_t b = 3; b < 16; ++b) {
      const double l = work.elements[b][el::kMeanLongitude];
      if (c.finite) {
        EXPECT_GE(l, 0.0) << c.guards << " body " << b;
        EXPECT_LE(l, 360.0) << c.guards << " body " << b;
      } else {
        EXPECT_TRUE(std::isnan(l)) << c.guards << " body " << b;
      }
      EXPECT_EQ(work.elements[b][el::kSemiMajorAxis], kElementTable[b - 3].semi_major_axis);
    }
  }
}

// The reduction as the orbit routines write it: whole steps, without a bound.
double literal_steps(double x, double period) {
  while (x < 0.0) x += period;
  while (x > period) x -= period;
  return x;
}

TEST(Reduction, WholeStepsForOrdinaryAngles) {
  struct Case {
    const char* guards;
    double x, period, want;
  } cases[] = {
      {"exactly one revolution is not changed", 360.0, 360.0, 360.0},
      {"just above one revolution", 360.0000001, 360.0, 360.0000001 - 360.0},
      {"0 stays 0", 0.0, 360.0, 0.0},
      {"a negative angle is raised", -30.0, 360.0, 330.0},
      {"several revolutions down", 1090.5, 360.0, 10.5},
      {"the two-pi slot, not two pi", 7.0, kTwoPiSlot, 7.0 - kTwoPiSlot},
  };
  for (const auto& c : cases) EXPECT_EQ(reduce_by_steps(c.x, c.period), c.want) << c.guards;

  // By the two-pi slot the repeated steps round at every step; a remainder would give other
  // bits for some of these values, and the steps are what the results depend on.
  int differs_from_remainder = 0;
  for (int i = 0; i < 2000; ++i) {
    const double x = -700.0 + 0.7123456789 * i;
    const double steps = literal_steps(x, kTwoPiSlot);
    EXPECT_EQ(reduce_by_steps(x, kTwoPiSlot), steps) << x;
    double r = std::fmod(x, kTwoPiSlot);
    if (r < 0.0) r += kTwoPiSlot;
    if (r != steps) ++differs_from_remainder;
  }
  EXPECT_GT(differs_from_remainder, 0) << "the sample must tell the steps from a remainder";
}

// The remainder beyond the bound must not change a result the steps give by 360 degrees (each
// step is exact there), and the steps must still run by the two-pi slot up to the bound, the
// largest angle that moments within 100 centuries of 1900 reach being about half of it.
TEST(Reduction, RemainderAgreesWithTheStepsBy360) {
  using astrekon::detail::kMaxReductionSteps;
  for (const double revolutions : {1.0001, 1.37, 2.0, 3.999999}) {
    for (const double sign : {1.0, -1.0}) {
      const double x = sign * (revolutions * kMaxReductionSteps * 360.0 + 0.123456789);
      EXPECT_EQ(reduce_by_steps(x, 360.0), literal_steps(x, 360.0)) << x;
      const double y = sign * 0.999 * kMaxReductionSteps * kTwoPiSlot / revolutions;
      EXPECT_EQ(reduce_by_steps(y, kTwoPiSlot), literal_steps(y, kTwoPiSlot)) << y;
    }
  }
}

TEST(Reduction, BoundedForEveryArgument) {
  struct Case {
    const char* guards;
    double x, period;
  } cases[] = {
      {"just below the bound still takes the steps", 359.9 * 2.0e4, 360.0},
      {"just above the bound takes the remainder", 360.1 * 2.0e4, 360.0},
      {"1e20 degrees", 1e20, 360.0},
      {"-1e20 degrees", -1e20, 360.0},
      {"1e300 radians", 1e300, kTwoPiSlot},
      {"-1e300 radians", -1e300, kTwoPiSlot},
      {"the largest double", std::numeric_limits<double>::max(), kTwoPiSlot},
  };
  for (const auto& c : cases) {
    const double r = reduce_by_steps(c.x, c.period);
    EXPECT_GE(r, 0.0) << c.guards;
    EXPECT_LE(r, c.period) << c.guards;
  }
  // A multiple of 360 beyond the bound gives 360, as the steps would.
  EXPECT_EQ(reduce_by_steps(360.0 * 4e6, 360.0), 360.0);
  EXPECT_EQ(reduce_by_steps(-360.0 * 4e6, 360.0), 0.0);
  EXPECT_FALSE(std::signbit(reduce_by_steps(-360.0 * 4e6, 360.0))) << "the steps end on +0";
  EXPECT_TRUE(std::isnan(reduce_by_steps(kNaN, 360.0)));
  EXPECT_TRUE(std::isnan(reduce_by_steps(kInf, 360.0)));
  EXPECT_TRUE(std::isnan(reduce_by_steps(-kInf, kTwoPiSlot)));
}

struct KeplerResult {
  float v;
  double e_anomaly;
  int steps;
};

KeplerResult solve(double m, double e) {
  WorkArea work;
  work.eccentricity = e;
  KeplerResult r{};
  KEPLER(work, r.v, r.e_anomaly, m, &r.steps);
  return r;
}

TEST(Kepler, StatedIterationCountsAndAnomalies) {
  struct Case {
    const char* guards;
    double m, e;
    int steps;
    double e_anomaly;  // NaN: not checked here
    float v;           // NaN: not checked here
  } cases[] = {
      {"M = 1, e = 0.2 takes four steps", 1.0, 0.2, 4, kNaN, std::nanf("")},
      {"M at the pi slot: the first step is below the tolerance", kPiSlot, 0.3, 1, kPiSlot,
       3.1415927F},
      {"e = 0: E is the reduced M and v is mapped into -pi..pi", 5.0, 0.0, 1, 5.0,
       static_cast<float>(5.0 - kTwoPiSlot)},
      {"M = 7 is reduced by the two-pi slot first", 7.0, 0.0, 1, 7.0 - kTwoPiSlot,
       static_cast<float>(7.0 - kTwoPiSlot)},
      {"M = -6.3, e = 0.5 takes three steps", -6.3, 0.5, 3, kNaN, std::nanf("")},
  };
  for (const auto& c : cases) {
    const KeplerResult r = solve(c.m, c.e);
    EXPECT_EQ(r.steps, c.steps) << c.guards;
    if (!std::isnan(c.e_anomaly)) {
      EXPECT_EQ(r.e_anomaly, c.e_anomaly) << c.guards;
    }
    if (!std::isnan(c.v)) {
      EXPECT_EQ(r.v, c.v) << c.guards;
    }
  }
  // M = -6.3 ends with a small negative true anomaly.
  const KeplerResult small = solve(-6.3, 0.5);
  EXPECT_LT(small.v, 0.0F);
  EXPECT_GT(small.v, -0.1F);
  // M = -1 is reduced to two pi minus 1 and mirrors M = 1.
  const KeplerResult plus = solve(1.0, 0.2);
  const KeplerResult minus = solve(-1.0, 0.2);
  EXPECT_NEAR(minus.v, -plus.v, 1e-6);
  EXPECT_NEAR(minus.e_anomaly, kTwoPiSlot - plus.e_anomaly, 1e-9);
}

TEST(Kepler, SolvesTheEquationWithinItsStepBound) {
  // Over a grid of mean anomalies: at most six steps for |e| <= 0.8 and four for |e| <= 0.26,
  // E solves Kepler's equation, and v agrees with the two-argument form of the true anomaly.
  const double eccentricities[] = {-0.8, -0.5, -0.26, -0.1, 0.0, 0.0167, 0.1, 0.26, 0.5, 0.8};
  for (double e : eccentricities) {
    int most = 0;
    for (int i = -200; i <= 200; ++i) {
      const double m = 0.05 * i + 0.013;
      const KeplerResult r = solve(m, e);
      most = std::max(most, r.steps);
      const double mr = m - std::floor(m / kTwoPiSlot) * kTwoPiSlot;
      EXPECT_NEAR(r.e_anomaly - e * std::sin(r.e_anomaly), mr, 2e-9) << m << " e " << e;
      const double v =
          std::atan2(std::sqrt(1.0 - e * e) * std::sin(r.e_anomaly), std::cos(r.e_anomaly) - e);
      EXPECT_NEAR(r.v, v, 2e-6) << m << " e " << e;
      EXPECT_GT(r.v, -3.1415927F);
      EXPECT_LE(r.v, 3.1415927F);
    }
    EXPECT_LE(most, std::fabs(e) <= 0.26 ? 4 : 6) << "e " << e;
  }
}

// The engine's two pi is the literal 6.28318530717958, not the nearest double to 2 pi: a mean
// anomaly of exactly one literal revolution reduces to
// 0 and Newton stays there; with the nearest double to 2 pi it would reduce to about -6e-15.
// Guards against the constant drifting to the nearest double.
TEST(Kepler, ReducesByTheEnginesTwoPiLiteral) {
  WorkArea work;
  work.eccentricity = 0.1;
  float v = 1.0F;
  double ea = 1.0;
  KEPLER(work, v, ea, 6.28318530717958, nullptr);
  EXPECT_EQ(ea, 0.0);
  EXPECT_EQ(v, 0.0F);
}

TEST(Kepler, EveryInputEndsInBoundedTime) {
  struct Case {
    const char* guards;
    double m, e;
    bool nan_anomaly;  // the eccentric anomaly is NaN and v the pi slot's value
  } cases[] = {
      {"NaN mean anomaly ends after its first step", kNaN, 0.2, true},
      {"infinite mean anomaly", kInf, 0.2, true},
      {"minus infinity", -kInf, 0.2, true},
      {"a mean anomaly beyond the 32-bit revolution count", 1e300, 0.2, false},
      {"-1e15 radians", -1e15, 0.5, false},
      {"e = 1.5, outside the contract: the iteration is capped", 2.0, 1.5, false},
      {"e = -1 (the Earth's eccentricity near 2700 centuries)", 1.0, -1.0, false},
      {"e = -40", 1.0, -40.0, false},
      {"e = 1e300", 1.0, 1e300, false},
      {"NaN eccentricity", 1.0, kNaN, false},
  };
  for (const auto& c : cases) {
    const KeplerResult r = solve(c.m, c.e);
    EXPECT_GE(r.steps, 1) << c.guards;
    EXPECT_LE(r.steps, astrekon::detail::kKeplerMaxSteps) << c.guards;
    if (c.nan_anomaly) {
      EXPECT_TRUE(std::isnan(r.e_anomaly)) << c.guards;
      EXPECT_EQ(r.v, static_cast<float>(kPiSlot)) << c.guards;
      EXPECT_EQ(r.steps, 1) << c.guards;
    }
  }
  // Newton's method wanders without converging for this orbit; the cap ends it.
  EXPECT_EQ(solve(1.8637999999999992, -3.0).steps, astrekon::detail::kKeplerMaxSteps);
  // A NaN eccentricity ends the iteration at once with E = M and a NaN true anomaly.
  const KeplerResult nan_e = solve(1.0, kNaN);
  EXPECT_EQ(nan_e.steps, 1);
  EXPECT_EQ(nan_e.e_anomaly, 1.0);
  EXPECT_TRUE(std::isnan(nan_e.v));
  // A huge finite mean anomaly is reduced into one revolution exactly.
  const KeplerResult huge = solve(1e300, 0.0);
  EXPECT_GE(huge.e_anomaly, 0.0);
  EXPECT_LT(huge.e_anomaly, kTwoPiSlot);
  EXPECT_EQ(huge.steps, 1);
}

}  // namespace
