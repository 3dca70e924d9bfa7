// The transcribed coefficient tables of the planets: row counts and column checksums, the
// expected values worked out separately from the printed tables.  A wrong digit, a dropped
// sign or a shifted column changes one of these sums.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/planets/giant_terms.hpp"
#include "engine/planets/inner_planet_terms.hpp"
#include "engine/planets/pluto_segments.hpp"

namespace {

using namespace astrekon::detail;

// Relative tolerance for a checksum: far below the size of a one-digit change in any literal.
void expect_sum(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, 1e-12 * std::fmax(1.0, std::fabs(want))) << what;
}

struct InnerSums {
  std::size_t rows;
  double amplitudes;
  double phases;
  int multipliers;
};

template <std::size_t N>
InnerSums inner_sums(const std::array<CosineTerm, N>& table) {
  InnerSums s{N, 0.0, 0.0, 0};
  for (const CosineTerm& t : table) {
    s.amplitudes += t.amplitude;
    s.phases += t.phase;
    s.multipliers += t.multiplier1 + t.multiplier2;
  }
  return s;
}

TEST(PlanetTables, InnerPlanetTermLists) {
  struct Case {
    const char* table;
    InnerSums got;
    InnerSums want;
  } cases[] = {
      {"Mercury longitude", inner_sums(kMercuryLongitude), {4, 0.00476, -3.06022, 7}},
      {"Mercury radius", inner_sums(kMercuryRadius), {4, 2.3353e-05, -6.210619, 7}},
      {"Venus longitude", inner_sums(kVenusLongitude), {5, 0.00825, -10.624932, 1}},
      {"Venus radius", inner_sums(kVenusRadius), {7, 6.3582e-05, -3.642381, 1}},
      {"Mars longitude", inner_sums(kMarsLongitude), {9, 0.03004, -1.76032, 0}},
      {"Mars radius", inner_sums(kMarsRadius), {13, 2.22361e-04, 0.197401, -4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.rows, c.want.rows) << c.table;
    expect_sum(c.got.amplitudes, c.want.amplitudes, c.table);
    expect_sum(c.got.phases, c.want.phases, c.table);
    EXPECT_EQ(c.got.multipliers, c.want.multipliers) << c.table;
  }
  // The only one-anomaly argument is Mars's Ju + 0.30749; the rows keep the printed order.
  EXPECT_EQ(kMarsLongitude[8].anomaly2, kNone);
  EXPECT_EQ(kMarsLongitude[6].anomaly1, kMa);
  EXPECT_EQ(kMarsLongitude[6].anomaly2, kVe);
}

struct GiantSums {
  std::size_t rows;
  int sines;                                     // sine functions among the factors
  int multiples;                                 // sum of the multiples of every sine and cosine
  std::array<std::array<double, 3>, 4> columns;  // per sum: c0, c1, c2 summed over the rows
};

template <std::size_t Sums, std::size_t N>
GiantSums giant_sums(const std::array<GiantTerm<Sums>, N>& table) {
  GiantSums s{N, 0, 0, {}};
  for (const GiantTerm<Sums>& row : table) {
    for (const Trig& f : {row.f1, row.f2}) {
      if (f.function == kSin) ++s.sines;
      if (f.function != kUnity) s.multiples += f.multiple;
    }
    for (std::size_t k = 0; k < Sums; ++k) {
      s.columns[k][0] += row.entries[k].c0;
      s.columns[k][1] += row.entries[k].c1;
      s.columns[k][2] += row.entries[k].c2;
    }
  }
  return s;
}

TEST(PlanetTables, GiantPlanetTermTables) {
  struct Case {
    const char* table;
    GiantSums got;
    GiantSums want;
  } cases[] = {
      {"Jupiter",
       giant_sums(kJupiterTerms),
       {36,
        31,
        110,
        {{{0.29995, -0.07741701, -0.002128},
          {0.073551, -0.00315, 0.000197},
          {6560.0, -124.0, -43.0},
          {0.0, 0.0, 0.0}}}}},
      {"Saturn",
       giant_sums(kSaturnTerms),
       {55,
        51,
        201,
        {{{-0.82528, 0.184367, -0.020814},
          {-0.18711999, -0.00841, -0.002069},
          {15983.0, 831.0, -162.0},
          {0.004346, 0.0, 0.0}}}}},
      {"Uranus A, B, q",
       giant_sums(kUranusElements),
       {5,
        3,
        7,
        {{{0.987661, -0.008416, 0.0}, {0.145972, -0.000947, 0.0}, {18943.0, 163.0, 0.0}}}}},
      {"Uranus longitude",
       giant_sums(kUranusLongitude),
       {10, 7, 13, {{{0.008211, 5e-06, -0.001042}}}}},
      {"Uranus latitude", giant_sums(kUranusLatitude), {8, 8, 26, {{{-0.001612, 0.0, 0.0}}}}},
      {"Uranus radius", giant_sums(kUranusRadius), {13, 6, 23, {{{-3476.0, 0.0, 0.0}}}}},
      {"Neptune A, B, q",
       giant_sums(kNeptuneElements),
       {4, 2, 6, {{{-0.670213, 0.005747, 0.0}, {-0.00105, 0.0, 0.0}, {10869.0, 0.0, 0.0}}}}},
      {"Neptune longitude", giant_sums(kNeptuneLongitude), {5, 5, 10, {{{-0.017967, 0.0, 0.0}}}}},
      {"Neptune latitude", giant_sums(kNeptuneLatitude), {2, 2, 6, {{{0.0007, 0.0, 0.0}}}}},
      {"Neptune radius", giant_sums(kNeptuneRadius), {5, 0, 5, {{{-29765.0, 0.0, 0.0}}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.rows, c.want.rows) << c.table;
    EXPECT_EQ(c.got.sines, c.want.sines) << c.table;
    EXPECT_EQ(c.got.multiples, c.want.multiples) << c.table;
    for (std::size_t k = 0; k < 4; ++k) {
      for (std::size_t p = 0; p < 3; ++p) {
        expect_sum(c.got.columns[k][p], c.want.columns[k][p], c.table);
      }
    }
  }
}

TEST(PlanetTables, EmptyEntriesAreMarked) {
  // An empty cell must add nothing, not a zero polynomial that turns inf into NaN; a printed
  // entry must be present even when its constant is 0.
  struct Case {
    const char* guards;
    bool got;
    bool want;
  } cases[] = {
      {"Jupiter sin Q has no A entry", kJupiterTerms[9].entries[0].present, false},
      {"Jupiter sin Q has a B entry", kJupiterTerms[9].entries[1].present, true},
      {"Jupiter cos 5zeta cos Q has only q", kJupiterTerms[22].entries[1].present, false},
      {"Saturn cos zeta sin Q has a latitude entry", kSaturnTerms[13].entries[3].present, true},
      {"Saturn sin V has no latitude entry", kSaturnTerms[0].entries[3].present, false},
      {"Neptune cos 2H has no A entry", kNeptuneElements[3].entries[0].present, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.guards;
  // Jupiter's sin zeta cos Q: q = 1590 + nu, a coefficient of exactly 1 for nu.
  EXPECT_EQ(kJupiterTerms[16].entries[2].c1, 1.0);
}

struct PlutoSums {
  std::size_t segments;
  double coefficients;
  int degrees;
  double finite_bounds;
};

template <std::size_t N>
PlutoSums pluto_sums(const std::array<PlutoSegment, N>& table) {
  PlutoSums s{N, 0.0, 0, 0.0};
  for (const PlutoSegment& seg : table) {
    for (double c : seg.coefficients) s.coefficients += c;
    s.degrees += seg.degree;
    if (std::isfinite(seg.lower)) s.finite_bounds += seg.lower;
  }
  return s;
}

TEST(PlanetTables, PlutoSegments) {
  struct Case {
    const char* table;
    PlutoSums got;
    PlutoSums want;
  } cases[] = {
      {"longitude", pluto_sums(kPlutoLongitude), {7, -13039.6907496, 23, -39.0}},
      {"declination", pluto_sums(kPlutoDeclination), {9, -384026.95818, 22, -82.5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.segments, c.want.segments) << c.table;
    expect_sum(c.got.coefficients, c.want.coefficients, c.table);
    EXPECT_EQ(c.got.degrees, c.want.degrees) << c.table;
    EXPECT_EQ(c.got.finite_bounds, c.want.finite_bounds) << c.table;
  }
  // Segments in rising order from minus infinity, so that the search finds exactly one.
  for (std::size_t i = 1; i < kPlutoLongitude.size(); ++i) {
    EXPECT_LT(kPlutoLongitude[i - 1].lower, kPlutoLongitude[i].lower);
  }
  for (std::size_t i = 1; i < kPlutoDeclination.size(); ++i) {
    EXPECT_LT(kPlutoDeclination[i - 1].lower, kPlutoDeclination[i].lower);
  }
  EXPECT_EQ(kPlutoLongitude[0].lower, kMinusInfinity);
  EXPECT_EQ(kPlutoDeclination[0].lower, kMinusInfinity);
}

}  // namespace
