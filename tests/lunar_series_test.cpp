// The lunar series: the coefficient tables against checksums taken from their source text, the
// fundamental arguments at the epoch, one century after and one before, and the form of a
// term's argument.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/moon/lunar_series.hpp"
#include "engine/moon/lunar_tables.hpp"

namespace {

using astrekon::detail::FNRDOUBLE;
using astrekon::detail::kDistanceOrder;
using astrekon::detail::kFundamentalArguments;
using astrekon::detail::kLatitudeTerms;
using astrekon::detail::kLongitudeDistanceTerms;
using astrekon::detail::kNodeTerms;
using astrekon::detail::lunar_arguments;
using astrekon::detail::LunarArguments;
using astrekon::detail::series_argument;

// Sums of the multiplier columns D, M, M', F, plain and in magnitude.
struct ColumnSums {
  // The two kinds of sum catch different slips. A multiplier of -1 entered as 1 moves the plain
  // sum by 2 and leaves the magnitude sum alone; a 1 and a -1 entered as 2 and -2 leave the plain
  // sum alone and raise the magnitude sum by 2.
  int d, m, mp, f;
  int abs_d, abs_m, abs_mp, abs_f;
};

// Works for any row type with the members d, m, mp and f, which lets one function serve the
// longitude, latitude and node tables. N is deduced from the array, so a row added to a table
// enters the sums without a change here.
template <typename Row, std::size_t N>
ColumnSums multiplier_sums(const Row (&rows)[N]) {
  ColumnSums s{};
  for (const Row& r : rows) {
    s.d += r.d;
    s.m += r.m;
    s.mp += r.mp;
    s.f += r.f;
    s.abs_d += std::abs(r.d);
    s.abs_m += std::abs(r.m);
    s.abs_mp += std::abs(r.mp);
    s.abs_f += std::abs(r.f);
  }
  return s;
}

// Each column has its own non-fatal check, so one run names all the columns that differ, which
// narrows down where a table was altered.
void expect_sums(const ColumnSums& got, const ColumnSums& want, const char* table) {
  EXPECT_EQ(got.d, want.d) << table << ": D column";
  EXPECT_EQ(got.m, want.m) << table << ": M column";
  EXPECT_EQ(got.mp, want.mp) << table << ": M' column";
  EXPECT_EQ(got.f, want.f) << table << ": F column";
  EXPECT_EQ(got.abs_d, want.abs_d) << table << ": |D| column";
  EXPECT_EQ(got.abs_m, want.abs_m) << table << ": |M| column";
  EXPECT_EQ(got.abs_mp, want.abs_mp) << table << ": |M'| column";
  EXPECT_EQ(got.abs_f, want.abs_f) << table << ": |F| column";
}

// The expected counts and sums were taken once from the tables' text by a separate script.
TEST(LunarTables, RowCountsAndColumnSumsMatchTheSourceText) {
  EXPECT_EQ(std::size(kFundamentalArguments), 6U);
  EXPECT_EQ(std::size(kLongitudeDistanceTerms), 59U);
  EXPECT_EQ(std::size(kLatitudeTerms), 15U);
  EXPECT_EQ(std::size(kNodeTerms), 21U);
  // This must equal the number of longitude rows with a non-zero distance coefficient, counted
  // below as with_distance.
  EXPECT_EQ(std::size(kDistanceOrder), 46U);

  double constant = 0, rate = 0, c2 = 0, c3 = 0, c4 = 0;
  for (const auto& r : kFundamentalArguments) {
    constant += r.constant;
    rate += r.rate;
    c2 += r.c2;
    c3 += r.c3;
    c4 += r.c4;
  }
  // The tolerances follow the size of each column. Doubles near 1.9 million are about 2e-10 apart
  // and those near 1e-7 about 1e-23, so one common tolerance would be too strict for the rates or
  // meaningless for the small coefficients.
  EXPECT_NEAR(constant, 1226.9758382, 1e-9);
  EXPECT_NEAR(rate, 1921000.79212376, 1e-7);
  EXPECT_NEAR(c2, 0.0045599, 1e-15);
  EXPECT_NEAR(c3, 0.000019931850993, 1e-18);
  EXPECT_NEAR(c4, -1.0749398526e-7, 1e-20);
  // The sign matters to the rate sum above: the other five rates add up to 1922934.92830866, and
  // the node's -1934.1361849 brings that to 1921000.79212376.
  EXPECT_EQ(kFundamentalArguments[5].rate, -1934.1361849) << "the node's rate is negative";

  // The wanted values are listed as D, M, M', F and then their magnitudes. In this table D has 95
  // for both, so it holds no negative D; M has 8 and 34, so its positive multipliers add up to 21
  // and its negative ones to -13.
  expect_sums(multiplier_sums(kLongitudeDistanceTerms), {95, 8, -5, -4, 95, 34, 67, 24},
              "longitude and distance");
  expect_sums(multiplier_sums(kLatitudeTerms), {16, -3, 3, 1, 20, 3, 13, 15}, "latitude");
  expect_sums(multiplier_sums(kNodeTerms), {-13, 6, 13, 8, 29, 6, 13, 28}, "node");

  double longitude = 0, distance = 0, latitude = 0, node = 0;
  int longitude_groups = 0, node_groups = 0, with_distance = 0;
  for (const auto& r : kLongitudeDistanceTerms) {
    longitude += r.longitude;
    distance += r.distance;
    longitude_groups += r.group;
    if (r.distance != 0.0) ++with_distance;
  }
  for (const auto& r : kLatitudeTerms) latitude += r.latitude;
  for (const auto& r : kNodeTerms) {
    node += r.coefficient;
    node_groups += r.group;
  }
  EXPECT_NEAR(longitude, 8.279751, 1e-12);
  EXPECT_NEAR(distance, -28257.908, 1e-9);
  EXPECT_EQ(longitude_groups, 957);
  EXPECT_EQ(with_distance, 46);
  EXPECT_NEAR(latitude, 6.051886, 1e-12);
  EXPECT_NEAR(node, 4733.23, 1e-9);
  EXPECT_EQ(node_groups, 84);
  // A column sum does not depend on row order, so the leading term is also pinned to its place,
  // the third row.
  EXPECT_EQ(kLatitudeTerms[2].latitude, 5.128189) << "the leading latitude term";

  // The distance order: its sum, and a sum weighted by position, which catches a swap.
  int order_sum = 0, weighted = 0;
  for (std::size_t i = 0; i < std::size(kDistanceOrder); ++i) {
    order_sum += kDistanceOrder[i];
    // Positions count from 1 so that the first entry has weight too. Swapping neighbours 3 and 7
    // would leave order_sum as it is but move this sum by 4.
    weighted += static_cast<int>(i + 1) * kDistanceOrder[i];
  }
  EXPECT_EQ(order_sum, 1197);
  EXPECT_EQ(weighted, 37872);

  // The last row as the table writes it, with both coefficients.
  const auto& last = kLongitudeDistanceTerms[58];
  EXPECT_EQ(last.d, 2);
  EXPECT_EQ(last.m, 0);
  EXPECT_EQ(last.mp, -1);
  EXPECT_EQ(last.f, -2);
  EXPECT_EQ(last.longitude, 0.000294);
  EXPECT_EQ(last.distance, 8.752);
}

// The three additive terms of the mean longitude, evaluated in the test from their degrees.
double additive_terms(double a1, double a2, double omega) {
  // Returns degrees, at most about 0.0062 in size. The epoch test compares L' exactly, so both the
  // grouping (A2 and the node first, then A1) and the conversion factor's digits matter; the
  // factor differs from the double nearest to pi/180 in its last digits.
  return (0.000318 * std::sin(a2 * 0.017453292519943278) +
          0.001962 * std::sin(omega * 0.017453292519943278)) +
         0.003958 * std::sin(a1 * 0.017453292519943278);
}

TEST(LunarArguments, AtTheEpochOnlyTheConstantsRemain) {
  // At T = 0 every power of T vanishes and no rounding of a rate term gets in, which is why this
  // test can ask for exact equality where the later one needs a tolerance.
  const LunarArguments a = lunar_arguments(0.0);
  struct Case {
    const char* guards;
    double got;
    double want;
  } cases[] = {
      {"M is its constant", a.m_degrees, 357.5291092},
      {"M' is its constant", a.m_prime_degrees, 134.9634114},
      {"D is its constant", a.d_degrees, 297.8502042},
      {"F is its constant", a.f_degrees, 93.2720993},
      {"the node is its constant", a.omega_degrees, 125.044555},
      {"L' carries the additive terms at A1 = 119.75, A2 = 53.09", a.l_prime_degrees,
       218.3164591 + additive_terms(119.75, 53.09, 125.044555)},
      {"E is 1", a.e, 1.0},
      {"E squared is 1", a.e2, 1.0},
      {"radian values through FNRDOUBLE", a.m, FNRDOUBLE(357.5291092)},
      {"the node's radian value", a.omega, FNRDOUBLE(125.044555)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.guards;
}

// One century after and one before the epoch, with the whole revolutions of each rate term
// taken out by hand: only the rate term is reduced, never the argument as a whole.
TEST(LunarArguments, OnlyTheRateTermIsReduced) {
  // The pointer to member lets each row choose both its T and the field it checks. As an example,
  // M at T = 1 has the rate term 35999.0502909 - 35640 = 359.0502909 and comes to about 716.579;
  // reducing the whole argument would give 356.579. The node at T = -1 has the product -1934.136
  // brought to 225.864 and comes to about -100.819; negating before the reduction would give
  // 259.181.
  struct Case {
    const char* guards;
    double t;
    double LunarArguments::*field;
    double want;
  } cases[] = {
      {"M above 360 at T = 1", 1.0, &LunarArguments::m_degrees,
       357.5291092 + (35999.0502909 - 99 * 360.0) + (-0.0001536 + 4.0832993e-08)},
      {"M' at T = 1", 1.0, &LunarArguments::m_prime_degrees,
       134.9634114 + (477198.8676313 - 1325 * 360.0) + (0.008997 + 1.43474e-05 - 6.797172376e-08)},
      {"D at T = 1", 1.0, &LunarArguments::d_degrees,
       297.8502042 + (445267.1115168 - 1236 * 360.0) + (-0.00163 + 1.831945e-06 - 8.84447e-09)},
      {"F at T = 1", 1.0, &LunarArguments::f_degrees,
       93.2720993 + (483202.0175273 - 1342 * 360.0) + (-0.0034029 - 2.83607e-07 + 1.1583325e-09)},
      {"the node negative at T = 1: the positive product reduced, then subtracted", 1.0,
       &LunarArguments::omega_degrees,
       125.044555 - (1934.1361849 - 5 * 360.0) + (0.0020762 + 2.13945e-06 - 1.6497294e-08)},
      {"L' above 360 at T = 1, with its additive terms", 1.0, &LunarArguments::l_prime_degrees,
       218.3164591 + (481267.88134236 - 1336 * 360.0) + (-0.0013268 + 1.85583e-06 - 1.533883e-08) +
           additive_terms(119.75 + 131.849, 53.09 + (479264.29 - 1331 * 360.0),
                          125.044555 - (1934.1361849 - 5 * 360.0) +
                              (0.0020762 + 2.13945e-06 - 1.6497294e-08))},
      {"M at T = -1: the negative rate term brought into 0..360", -1.0, &LunarArguments::m_degrees,
       357.5291092 + (-35999.0502909 + 100 * 360.0) + (-0.0001536 - 4.0832993e-08)},
      {"the node at T = -1: minus the reduced negative product", -1.0,
       &LunarArguments::omega_degrees,
       125.044555 - (-1934.1361849 + 6 * 360.0) + (0.0020762 - 2.13945e-06 - 1.6497294e-08)},
      {"F at T = -1", -1.0, &LunarArguments::f_degrees,
       93.2720993 + (-483202.0175273 + 1343 * 360.0) + (-0.0034029 + 2.83607e-07 + 1.1583325e-09)},
      {"E below 1 at T = 1", 1.0, &LunarArguments::e, 1.0 - 0.002516 - 7.4e-06},
      {"E above 1 at T = -1", -1.0, &LunarArguments::e, 1.0 + 0.002516 - 7.4e-06},
  };
  for (const auto& c : cases) {
    const LunarArguments a = lunar_arguments(c.t);
    // The expected values lose their revolutions by hand, so they round differently from a product
    // near 483202, where doubles are about 6e-11 apart. The tolerance leaves room for that and
    // still exposes a missing revolution or additive term.
    EXPECT_NEAR(a.*c.field, c.want, 1e-8) << c.guards;
  }
  const LunarArguments a = lunar_arguments(1.0);
  // These relations hold bit for bit: e2 is the square of the stored e, and the radian fields are
  // converted from the final degree fields, so l_prime includes the additive terms.
  EXPECT_EQ(a.e2, a.e * a.e);
  EXPECT_EQ(a.l_prime, FNRDOUBLE(a.l_prime_degrees));
  EXPECT_EQ(a.f, FNRDOUBLE(a.f_degrees));
}

TEST(LunarArguments, TermArgumentSumsInTheOrderDMMPrimeF) {
  // The fields the sum does not use stay 0; the four set below are the only inputs.
  LunarArguments a{};
  a.d = 0.25;
  // Doubles near 1e17 are 16 apart, so adding 0.25 or 3.0 to this value changes nothing.
  a.m = 1e17;  // so large that the order of the sum shows in the result
  a.m_prime = 3.0;
  a.f = -1e17;
  // The wanted values spell out the order with parentheses. For multipliers 0, 1, 1, 1 the sum
  // (1e17 + 3.0) - 1e17 gives 0, while cancelling M against F first would leave 3.0. For 1, 1, 0,
  // -1 the 0.25 is absorbed and the result is 2e17.
  struct Case {
    const char* guards;
    int d, m, mp, f;
    double want;
  } cases[] = {
      {"zero multipliers left out", 2, 0, -1, 0, 2.0 * 0.25 - 3.0},
      {"a single multiplier", 0, 0, 0, 2, 2.0 * -1e17},
      {"D + M first, then M', then F", 1, 1, 0, -1, (0.25 + 1e17) + 1e17},
      {"M + M' before F: the small values are lost", 0, 1, 1, 1, (1e17 + 3.0) + -1e17},
      {"negative multipliers", -2, -1, 0, 1, (-0.5 + -1e17) + -1e17},
  };
  for (const auto& c : cases) {
    // Exact equality is needed here, since the order of the additions shows only in what rounding
    // drops.
    EXPECT_EQ(series_argument(c.d, c.m, c.mp, c.f, a), c.want) << c.guards;
  }
  // With the sum taken in another order the small values would survive.
  EXPECT_NE(series_argument(0, 1, 1, 1, a), 3.0);
}

}  // namespace
