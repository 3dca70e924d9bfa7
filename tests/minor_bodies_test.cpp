// The five minor bodies: their segment tables as transcribed, the segment each series takes
// around the inner bounds and in the radius gaps, and zero corrections outside the fits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/core/angles.hpp"
#include "engine/minor/fitted_series.hpp"
#include "engine/minor/minor_bodies.hpp"
#include "engine/minor/minor_tables.hpp"

namespace {

namespace d = astrekon::detail;
using d::SegmentList;
using d::SeriesSegment;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using BodyRoutine = void (*)(double, float&, float&, float&);

// Each body ties the routine under test to the tables it should read. The order of series matches
// the order of the routine's three outputs, so one index picks the table, the output and the name
// in kSeriesNames together.
struct Body {
  const char* name;
  BodyRoutine routine;
  SegmentList series[3];  // longitude, latitude, radius
};

// The rows stand in the order of BodyName, whose values serve as indexes here. A body inserted in
// one place and not in the other would pair its expected numbers with another body's tables.
const Body kBodies[] = {
    {"Chiron",
     d::CHIRON,
     {d::kChironLongitudeSeries, d::kChironLatitudeSeries, d::kChironRadiusSeries}},
    {"Ceres", d::CERES, {d::kCeresLongitudeSeries, d::kCeresLatitudeSeries, d::kCeresRadiusSeries}},
    {"Pallas",
     d::PALLAS,
     {d::kPallasLongitudeSeries, d::kPallasLatitudeSeries, d::kPallasRadiusSeries}},
    {"Juno", d::JUNO, {d::kJunoLongitudeSeries, d::kJunoLatitudeSeries, d::kJunoRadiusSeries}},
    {"Vesta", d::VESTA, {d::kVestaLongitudeSeries, d::kVestaLatitudeSeries, d::kVestaRadiusSeries}},
};
enum BodyName { kChiron, kCeres, kPallas, kJuno, kVesta };
const char* const kSeriesNames[] = {"longitude", "latitude", "radius"};

// Row counts and checksums of every table, computed once from the source text apart from the
// generator: the sums of the from, to, t0, scale and divisor columns, the sum of all
// coefficients, the sum weighted by column position (c0 = 1 .. s6 = 12) and the sum weighted by
// segment number.  Juno's latitude scales are the fitted ones.
TEST(MinorTables, RowCountsAndChecksums) {
  // The three coefficient sums catch different slips: all finds a wrong value, by_column a swap
  // within a row, and by_row a swap between rows. The values 5 and 8 in columns 2 and 3 weigh 2*5
  // + 3*8 = 34, but 31 when exchanged, though their plain sum stays 13.
  struct Case {
    BodyName body;
    int series;
    std::size_t rows;
    double from, to, t0, scale, divisor;
    long all, by_column, by_row;
  } cases[] = {
      {kChiron, 0, 3, 0.9845, 1.9845, 0.96, 0.217286, 201000, 9502, -74049, -19863},
      {kChiron, 1, 3, 1.001, 2.001, 0.98, 0.240243, 30000, -22371, -37343, -53202},
      {kChiron, 2, 3, 1, 2, 0.98, 0.19774, 300000, -20847, -26210, -46476},
      {kCeres, 0, 17, 7.7648, 8.7648, 7.69, 0.310577, 1340000, 112641, 122390, 1131344},
      {kCeres, 1, 8, 3.5, 4.5, 3.47, 0.179033, 80000, -13972, -65543, -14604},
      {kCeres, 2, 5, 1.989, 2.989, 1.96, 0.1667815, 5000000, -611, 12437, -16928},
      {kPallas, 0, 23, 10.994, 11.994, 10.88, 0.289935, 222440, 49838, 104228, 1186083},
      {kPallas, 1, 8, 3.5, 4.5, 3.47, 0.087962, 80000, 36690, -21091, 106192},
      {kPallas, 2, 6, 2.545, 3.54, 2.51, 0.15305, 15000000, -33530, -336397, -202820},
      {kJuno, 0, 20, 9.9987, 10.9987, 9.92, 0.262206, 234200, -45761, -468151, 293543},
      {kJuno, 1, 8, 3.5, 4.5, 3.47, 0.114798, 80000, 15630, 74785, 80457},
      {kJuno, 2, 6, 2.927, 3.927, 2.92, 0.1685176, 15000000, 18807, 33593, 93839},
      {kVesta, 0, 32, 16.1323, 17.1323, 15.97, 0.238073, 2452010, -98805, -133635, -2676698},
      {kVesta, 1, 8, 3.495, 4.495, 3.47, 0.046277, 80000, 3998, 56695, 110389},
      {kVesta, 2, 5, 1.994, 2.943, 1.98, 0.125168, 23000000, -13622, 91863, -120295},
  };
  for (const auto& c : cases) {
    const SegmentList& list = kBodies[c.body].series[c.series];
    const std::string what = std::string(kBodies[c.body].name) + " " + kSeriesNames[c.series];
    // A wrong row count ends the whole test here, since the sums below would then differ as a mere
    // consequence. Cases after the failing one are not run.
    ASSERT_EQ(list.count, c.rows) << what;
    double from = 0, to = 0, t0 = 0, scale = 0, divisor = 0;
    long all = 0, by_column = 0, by_row = 0;
    for (std::size_t i = 0; i < list.count; ++i) {
      const SeriesSegment& s = list.segments[i];
      from += s.from;
      to += s.to;
      // The columns t0, scale and divisor are widened before they are added, so the running sum
      // gathers no single-precision rounding. What remains is the rounding of each stored value,
      // which the tolerances below allow for.
      t0 += static_cast<double>(s.t0);
      scale += static_cast<double>(s.scale);
      divisor += static_cast<double>(s.divisor);
      const auto& k = s.coefficients;
      // The columns follow the order of the weights 1 to 12: the constant first, then sine before
      // cosine for each multiple, ending with s6, which has no cosine partner. Another order would
      // change by_column and leave the other two sums as they are.
      const int row[] = {k.c0, k.s1, k.c1, k.s2, k.c2, k.s3, k.c3, k.s4, k.c4, k.s5, k.c5, k.s6};
      long row_sum = 0;
      for (int j = 0; j < 12; ++j) {
        row_sum += row[j];
        by_column += static_cast<long>(j + 1) * row[j];
      }
      all += row_sum;
      by_row += static_cast<long>(i + 1) * row_sum;
    }
    EXPECT_NEAR(from, c.from, 1e-9) << what;
    // The two bound sums also check each other. Without gaps the inner bounds cancel and to
    // exceeds from by exactly the span of 1, as in Chiron's 0.9845 and 1.9845. Vesta's radius
    // gives 2.943 - 1.994 = 0.949, which is 1 less its gaps of 0.031 and 0.02.
    EXPECT_NEAR(to, c.to, 1e-9) << what;
    EXPECT_NEAR(t0, c.t0, 1e-6) << what;
    EXPECT_NEAR(scale, c.scale, 1e-7) << what;
    // Exact comparison works here because powers of ten up to 10000000 and their sums are whole
    // numbers that the types hold without rounding. Chiron's longitude, for instance, has 100000 +
    // 100000 + 1000 = 201000.
    EXPECT_EQ(divisor, c.divisor) << what;
    EXPECT_EQ(all, c.all) << what;
    EXPECT_EQ(by_column, c.by_column) << what;
    EXPECT_EQ(by_row, c.by_row) << what;
  }
}

// Every series runs from 0 to 1 in ascending segments without overlap; the only gaps are the
// three known ones in the radius series of Pallas and Vesta.  Every divisor is a power of ten
// from 10 to 10000000.
TEST(MinorTables, SegmentsCoverTheCentury) {
  // A gap runs from the end of one segment to the start of the next. The bounds are compared
  // exactly below, so they must be written with the same digits as in the tables.
  struct Gap {
    BodyName body;
    double from, to;
  } gaps[] = {{kPallas, 0.16, 0.165}, {kVesta, 0.153, 0.184}, {kVesta, 0.79, 0.81}};
  int gaps_seen = 0;
  for (const Body& body : kBodies) {
    for (int s = 0; s < 3; ++s) {
      const SegmentList& list = body.series[s];
      const std::string what = std::string(body.name) + " " + kSeriesNames[s];
      EXPECT_EQ(list.segments[0].from, 0.0) << what;
      EXPECT_EQ(list.segments[list.count - 1].to, 1.0) << what;
      for (std::size_t i = 0; i < list.count; ++i) {
        const SeriesSegment& seg = list.segments[i];
        EXPECT_LT(seg.from, seg.to) << what << " segment " << i + 1;
        EXPECT_GT(seg.scale, 0.0F) << what << " segment " << i + 1;
        const double exponent = std::log10(static_cast<double>(seg.divisor));
        EXPECT_TRUE(exponent >= 1 && exponent <= 7 && exponent == std::round(exponent))
            << what << " segment " << i + 1 << " divisor " << seg.divisor;
        // The first segment has no predecessor, and a segment that starts exactly where the last
        // one ended needs no excuse. Both a gap and an overlap go on to the lookup, where an
        // overlap matches no listed entry and fails.
        if (i == 0 || seg.from == list.segments[i - 1].to) continue;
        bool known = false;
        for (const Gap& g : gaps) {
          known = known || (&body == &kBodies[g.body] && s == 2 &&
                            list.segments[i - 1].to == g.from && seg.from == g.to);
        }
        EXPECT_TRUE(known) << what << ": segment " << i + 1 << " does not follow segment " << i;
        if (known) ++gaps_seen;
      }
    }
  }
  // The count works the other way round from the lookup: a listed gap that has been closed in the
  // tables would raise no complaint above, but leaves fewer than three seen.
  EXPECT_EQ(gaps_seen, 3);
}

// The value of segment n (1-based) of a series at t, 0 for n = 0.
float segment_value(const SegmentList& list, std::size_t n, double t) {
  // The number 0 stands for no segment at all and has to be caught before n - 1 is formed, which
  // would wrap around in an unsigned type.
  if (n == 0) return 0.0F;
  const SeriesSegment& s = list.segments[n - 1];
  float value = 0.0F;
  d::SERIESTERM(t, s.t0, s.scale, s.divisor, value, s.coefficients);
  return value;
}

// The expected segment is named by hand and evaluated directly, so the routine's own search is
// what gets tested. A segment owns its lower bound but not its upper one: 0.3238 belongs to Ceres'
// longitude segment 7, the double just below it to 6. In a radius gap the chosen segment may be
// used before its own start, as for Pallas at 0.162, where segment 2 begins at 0.165.
TEST(MinorBodies, SegmentChoice) {
  struct Case {
    BodyName body;
    double t;
    std::size_t segment[3];  // longitude, latitude, radius; 0 for none
    const char* guards;
  } cases[] = {
      {kChiron, 0.0, {1, 1, 1}, "t = 0 takes every first segment"},
      {kChiron, 0.33, {2, 1, 1}, "each series has its own bounds (0.328, 0.334, 0.333)"},
      {kChiron, 0.6565, {3, 2, 2}, "the longitude's inner bound belongs to segment 3"},
      {kChiron, 0.999999, {3, 3, 3}, "just below 1 takes every last segment"},
      {kCeres, 0.165, {5, 2, 1}, "0.165 begins longitude segment 5"},
      {kCeres, std::nextafter(0.3238, 0.0), {6, 3, 2}, "just below 0.3238 is longitude 6"},
      {kCeres, 0.3238, {7, 3, 2}, "0.3238 begins longitude segment 7"},
      {kPallas, std::nextafter(0.16, 0.0), {4, 2, 1}, "just below 0.16 is radius segment 1"},
      {kPallas, 0.16, {4, 2, 2}, "the radius gap takes the latitude's segment 2"},
      {kPallas, 0.162, {4, 2, 2}, "inside the radius gap"},
      {kPallas, 0.165, {4, 2, 2}, "radius segment 2 proper"},
      {kJuno, 0.4, {7, 4, 3}, "0.4 is longitude 7 and radius 3"},
      {kJuno, 0.404, {8, 4, 3}, "0.404 begins longitude segment 8"},
      {kJuno, 0.448, {9, 4, 3}, "0.448 begins longitude segment 9"},
      {kJuno, 0.3, {6, 3, 2}, "Juno's latitude series is evaluated with its fitted scales"},
      {kVesta, 0.16, {6, 2, 2}, "the first radius gap takes the latitude's segment 2"},
      {kVesta, 0.153, {5, 2, 2}, "the first value of the first radius gap"},
      {kVesta, std::nextafter(0.153, 0.0), {5, 2, 1}, "just below the gap is radius 1"},
      {kVesta, std::nextafter(0.37, 0.0), {12, 3, 2}, "latitude segment 3 ends at 0.37"},
      {kVesta, 0.37, {12, 4, 2}, "0.37 begins latitude segment 4"},
      {kVesta, 0.79, {25, 7, 0}, "the second gap: the latitude's 7 is beyond the radius' 5"},
      {kVesta, 0.8, {25, 7, 0}, "inside the second gap the radius correction is 0"},
      {kVesta, 0.81, {25, 7, 5}, "0.81 begins radius segment 5"},
  };
  for (const auto& c : cases) {
    const Body& body = kBodies[c.body];
    // The outputs start at 99 so that one the routine fails to write cannot pass for a correction
    // of 0.
    float got[3] = {99.0F, 99.0F, 99.0F};
    body.routine(c.t, got[0], got[1], got[2]);
    for (int s = 0; s < 3; ++s) {
      const SegmentList& list = body.series[s];
      const std::size_t n = c.segment[s];
      const float value = segment_value(list, n, c.t);
      // The routine hands out the three values differently: the longitude with its sign reversed,
      // the latitude passed through FNR, the radius unchanged. The comparison is exact, so the
      // same single-precision steps must be taken here.
      const float want[3] = {-value, d::FNR(value), value};
      EXPECT_EQ(got[s], want[s]) << body.name << " " << kSeriesNames[s] << " at t = " << c.t << ": "
                                 << c.guards;
      // The expected segment's value differs from its neighbours' and from 0, so a wrong
      // choice cannot pass unseen.
      if (n == 0) continue;
      EXPECT_NE(value, 0.0F) << body.name << " " << kSeriesNames[s] << ": " << c.guards;
      if (n > 1) {
        EXPECT_NE(value, segment_value(list, n - 1, c.t)) << c.guards;
      }
      // The last segment has no later neighbour, and asking for n + 1 there would read past the
      // end of the table.
      if (n < list.count) {
        EXPECT_NE(value, segment_value(list, n + 1, c.t)) << c.guards;
      }
    }
  }
}

// The times include 1.0 because the last segment excludes its upper bound, and -0.000001 because
// the first starts at 0. The value 1e39 is finite as a double but beyond the range of a float, and
// NaN fails every ordered comparison, so a search must not take a failed test for a match.
TEST(MinorBodies, NoCorrectionOutsideTheFits) {
  const double times[] = {1.0, -0.000001, -0.5, 1.5, 25.0, -1e300, 1e39, kNaN, kInf, -kInf};
  for (const Body& body : kBodies) {
    for (const double t : times) {
      float longitude = 99.0F;
      float latitude = 99.0F;
      float radius = 99.0F;
      body.routine(t, longitude, latitude, radius);
      EXPECT_EQ(longitude, 0.0F) << body.name << " at t = " << t;
      // The latitude goes through FNR even when its correction is zero, so the expected value does
      // too. For the longitude a negated zero is no trouble, since -0.0 compares equal to 0.0.
      EXPECT_EQ(latitude, d::FNR(0.0F)) << body.name << " at t = " << t;
      EXPECT_EQ(radius, 0.0F) << body.name << " at t = " << t;
    }
  }
}

}  // namespace
