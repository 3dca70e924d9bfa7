// The refitted ephemeris against the written one: where it applies, where it does not, and
// that its segments meet without a visible step.  Its accuracy against the JPL-based peer is
// checked in accuracy_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "astrekon/astrekon.hpp"
#include "engine/core/hand_over.hpp"
#include "engine/minor/refitted.hpp"
#include "engine/moon/lunar_refit_tables.hpp"
#include "engine/moon/lunar_series.hpp"
#include "engine/moon/lunar_series_refit_tables.hpp"
#include "events/events.hpp"

namespace {

using astrekon::Body;
using astrekon::Ephemeris;
using astrekon::Moment;
using astrekon::Options;

Options in(Ephemeris ephemeris) {
  Options o;
  o.ephemeris = ephemeris;
  return o;
}

// A moment at exactly t, with the Julian day that goes with it.
Moment at(double t) {
  // T not finite: the moment of a Julian day that is not finite either.
  return Moment::from_parts(t, 2415020.0 + t * 36525.0, 0.0F, 0.0F)
      .value_or(Moment::from_julian_day(2415020.0 + t * 36525.0));
}

bool refitted(Body body) {
  return astrekon::detail::refitted_series(static_cast<int16_t>(astrekon::index(body))) != nullptr;
}

// The Moon takes its refitted series over the years 0 to 3999, and hands over to the written
// one over the year beyond either end.
bool refitted_moon_at(double t) {
  namespace d = astrekon::detail;
  return d::kLunarSeriesFrom - d::kHandOverCenturies < t &&
         t < d::kLunarSeriesTo + d::kHandOverCenturies;
}

// The default (refitted) ephemeris is the written engine's series in double, with the refitted
// corrections inside their spans.  Outside every span (beyond the year over which it hands over
// to the written tables) it is the written tables in double: each
// longitude within 2.1e-4 degrees of the as-written one (ten single-precision roundings of a
// longitude near 360, as default_ephemeris_test bounds them), the declination within its
// truncation to hundredths (the Moon's within twice that); NaN and infinities give NaN in both.
// The Moon is refitted over the years 0 to 3999 and as written beyond them.
// Chiron and the asteroids it gives no position there (every value NaN: the written tables
// would place them degrees off); so at the end of the spans of Ceres, Pallas and Vesta, which
// the span excludes.
TEST(RefittedEphemeris, OutsideItsSpansIsAsWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double t;
  } cases[] = {
      {"the year -100", -20.0},
      {"a year and a day before 0000-01-01 0h TT", (1721059.5 - 366.25 - 2415020.0) / 36525.0},
      {"a year and a day after 3000-01-01 0h TT", (2816787.5 + 366.25 - 2415020.0) / 36525.0},
      {"3100", 12.0},
      {"a year and a day before 0-01-01 0h TT",
       astrekon::detail::kLunarSeriesFrom - 366.25 / 36525.0},
      {"a year and a day after 4000-01-01 0h TT",
       astrekon::detail::kLunarSeriesTo + 366.25 / 36525.0},
      {"NaN", nan},
      {"+inf", inf},
      {"-inf", -inf}};
  for (const auto& c : cases) {
    const astrekon::Positions a = astrekon::compute(at(c.t), in(Ephemeris::AsWritten));
    const astrekon::Positions b = astrekon::compute(at(c.t), in(Ephemeris::Refitted));
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      const astrekon::BodyPosition& w = a.slots[slot];
      const astrekon::BodyPosition& d = b.slots[slot];
      if (astrekon::has_fitted_range(static_cast<Body>(i))) {
        EXPECT_TRUE(std::isnan(d.longitude)) << c.what << " " << i;
        EXPECT_TRUE(std::isnan(d.latitude)) << c.what << " " << i;
        EXPECT_TRUE(std::isnan(d.longitude_speed)) << c.what << " " << i;
        EXPECT_FALSE(d.in_fitted_range) << c.what << " " << i;
        continue;
      }
      if (!std::isfinite(c.t)) {
        EXPECT_TRUE(std::isnan(d.longitude)) << c.what << " " << i;
        continue;
      }
      if (i == astrekon::index(Body::Moon) && refitted_moon_at(c.t)) continue;
      EXPECT_LT(std::fabs(std::remainder(d.longitude - w.longitude, 360.0)), 2.1e-4)
          << c.what << " " << i;
      // As written the Moon's declination is formed from its latitude in hundredths as well.
      EXPECT_NEAR(d.declination, w.declination, i == 2 ? 0.0202 : 0.0102) << c.what << " " << i;
      EXPECT_EQ(w.in_fitted_range, d.in_fitted_range) << c.what << " " << i;
    }
    if (std::isfinite(c.t) && !refitted_moon_at(c.t)) {
      EXPECT_NEAR(a.moon.latitude, b.moon.latitude, 1e-4) << c.what;
    }
  }
  for (const Body body : {Body::Ceres, Body::Pallas, Body::Vesta}) {
    const double end = astrekon::fitted_span(body, Ephemeris::Refitted).to;
    const Moment m = at(end);
    EXPECT_FALSE(std::isnan(astrekon::compute_body(body, m, in(Ephemeris::AsWritten)).longitude));
    EXPECT_TRUE(std::isnan(astrekon::compute_body(body, m, in(Ephemeris::Refitted)).longitude))
        << astrekon::name(body);
  }
}

// Inside the spans it moves the bodies it mends and leaves every other body alone but for the
// written engine's rounding (the bound above); of the Moon it mends the longitude and the
// latitude.
TEST(RefittedEphemeris, MovesOnlyTheBodiesItMends) {
  for (const double t : {-0.5, 0.5, 1.24, 3.0}) {
    const astrekon::Positions a = astrekon::compute(at(t), in(Ephemeris::AsWritten));
    const astrekon::Positions b = astrekon::compute(at(t), in(Ephemeris::Refitted));
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const auto body = static_cast<Body>(i);
      const auto slot = static_cast<std::size_t>(i);
      const double gap =
          std::fabs(std::remainder(a.slots[slot].longitude - b.slots[slot].longitude, 360.0));
      if (!refitted(body) && body != Body::Moon) {
        EXPECT_LT(gap, 2.1e-4) << "T " << t << " " << astrekon::name(body);
      }
    }
    EXPECT_GT(std::fabs(a.moon.latitude - b.moon.latitude), 1e-4) << "T " << t;
  }
}

// The index of a series finds the segment that contains t (from <= t < to), the segment the
// bisection it replaced found: at each segment's first double, the double before it (in the
// segment before), its middle and its last double, where the start of a cell can round to
// either side of a join.  The expected segment is the one whose bounds hold t by construction.
TEST(RefittedEphemeris, IndexFindsTheSegmentThatHoldsT) {
  namespace d = astrekon::detail;
  const double down = -std::numeric_limits<double>::infinity();
  for (int i = astrekon::index(Body::Mercury); i <= astrekon::kLastBody; ++i) {
    const auto* series = d::refitted_series(static_cast<int16_t>(i));
    if (series == nullptr) continue;
    const struct {
      const char* name;
      const d::SegmentList& list;
      const d::SegmentCells& cells;
    } lists[] = {{"longitude", series->longitude, series->longitude_cells},
                 {"latitude", series->latitude, series->latitude_cells},
                 {"radius", series->radius, series->radius_cells}};
    for (const auto& s : lists) {
      for (std::size_t n = 0; n < s.list.count; ++n) {
        const d::SeriesSegment& row = s.list.segments[n];
        const std::string where = std::string(astrekon::name(static_cast<Body>(i))) + " " + s.name +
                                  " segment " + std::to_string(n);
        EXPECT_EQ(d::segment_at(s.list, s.cells, row.from), n) << where << ", its start";
        EXPECT_EQ(d::segment_at(s.list, s.cells, 0.5 * (row.from + row.to)), n) << where;
        EXPECT_EQ(d::segment_at(s.list, s.cells, std::nextafter(row.to, down)), n)
            << where << ", its last double";
        if (n > 0) {
          EXPECT_EQ(d::segment_at(s.list, s.cells, std::nextafter(row.from, down)), n - 1)
              << where << ", the double before it";
        }
      }
    }
  }
}

// Where two segments of a series meet, the apparent longitude steps by no more than 0.05'
// (the bound the fit aims at): the body is computed at each join and at the double just
// before it, in the segment before, over a time too short for the body to move.
TEST(RefittedEphemeris, NoStepWhereSegmentsMeet) {
  for (int i = astrekon::index(Body::Mercury); i <= astrekon::kLastBody; ++i) {
    const auto body = static_cast<Body>(i);
    const auto* series = astrekon::detail::refitted_series(static_cast<int16_t>(i));
    if (series == nullptr) continue;
    double worst = 0.0;
    double worst_t = 0.0;
    for (const astrekon::detail::SegmentList& list :
         {series->longitude, series->latitude, series->radius}) {
      for (std::size_t n = 1; n < list.count; ++n) {
        const double join = list.segments[n].from;
        const double before = std::nextafter(join, -std::numeric_limits<double>::infinity());
        const double a = astrekon::compute_body(body, at(before)).longitude;
        const double b = astrekon::compute_body(body, at(join)).longitude;
        const double step = std::fabs(std::remainder(b - a, 360.0)) * 60.0;
        if (step > worst) {
          worst = step;
          worst_t = join;
        }
      }
    }
    EXPECT_LE(worst, 0.05) << astrekon::name(body) << ", arcminutes, at T " << worst_t;
  }
}

// No default place jumps: at every join of every body's segments (the refitted ones, and
// Pluto's written ones outside the refitted span, which step by up to 130'), at both ends of
// every refitted span (Mars to Pluto and the Moon's latitude once stepped there by 0.12 to
// 0.93', Chiron by 38 and 54 degrees), the longitude, latitude, declination and right
// ascension a microday either side differ by no more than their motion over those two
// microdays (their speeds) plus 0.05'.  A minor body without a position on one side (beyond its
// span) appears or goes there, which is no jump.
TEST(RefittedEphemeris, NoDefaultPlaceJumps) {
  std::vector<double> ends = {2415020.0 + astrekon::detail::kLunarSeriesFrom * 36525.0,
                              2415020.0 + astrekon::detail::kLunarSeriesTo * 36525.0};
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::FittedSpan span =
        astrekon::fitted_span(static_cast<Body>(i), Ephemeris::Refitted);
    const auto* series = astrekon::detail::refitted_series(static_cast<int16_t>(i));
    if (series == nullptr) continue;
    for (const double t : {series->span.from, series->span.to, span.from, span.to}) {
      ends.push_back(2415020.0 + t * 36525.0);
    }
  }
  constexpr double h = 1e-6;              // days
  constexpr double kBound = 0.05 / 60.0;  // degrees
  std::size_t joins = 0;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const auto body = static_cast<Body>(i);
    std::vector<double> edges = astrekon::detail::correction_edges(body, Ephemeris::Refitted);
    edges.insert(edges.end(), ends.begin(), ends.end());
    Options o;
    o.bodies = astrekon::BodySet::none().with(body);
    double worst = 0.0;
    double worst_at = 0.0;
    for (const double e : edges) {
      const astrekon::BodyPosition a = astrekon::compute(Moment::from_julian_day(e - h), o)[body];
      const astrekon::BodyPosition b = astrekon::compute(Moment::from_julian_day(e + h), o)[body];
      if (std::isnan(a.longitude) || std::isnan(b.longitude)) continue;
      ++joins;
      const double steps[] = {
          std::remainder(b.longitude - a.longitude, 360.0) - a.longitude_speed * 2.0 * h,
          b.latitude - a.latitude - a.latitude_speed * 2.0 * h,
          b.declination - a.declination - a.declination_speed * 2.0 * h,
          std::remainder(b.right_ascension - a.right_ascension, 360.0) -
              a.right_ascension_speed * 2.0 * h};
      for (const double step : steps) {
        if (!(std::fabs(step) <= worst)) {
          worst = std::fabs(step);
          worst_at = e;
        }
      }
    }
    EXPECT_LE(worst, kBound) << astrekon::name(body) << ": " << worst * 60.0 << "' at JD "
                             << worst_at;
  }
  EXPECT_GT(joins, 4000U);
}

}  // namespace
