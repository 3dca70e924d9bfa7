// The host-side helpers of the C++ API: calendar conversions, T, the obliquity and Delta T.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "astrekon/astrekon.hpp"
#include "engine/core/nutation.hpp"

namespace {

using astrekon::DateTime;

struct KnownDay {
  const char* what;
  DateTime when;
  double jd;
};

// Julian days of dates on both sides of the calendar reform, in BC years and far out.
const KnownDay kKnownDays[] = {
    {"J2000.0", {2000, 1, 1, 12, 0, 0.0}, 2451545.0},
    {"1900 January 0.5, the epoch of T", {1899, 12, 31, 12, 0, 0.0}, 2415020.0},
    {"Unix epoch", {1970, 1, 1, 0, 0, 0.0}, 2440587.5},
    {"last Julian day, 1582-10-04", {1582, 10, 4, 0, 0, 0.0}, 2299159.5},
    {"first Gregorian day follows it", {1582, 10, 15, 0, 0, 0.0}, 2299160.5},
    {"Julian leap day in a century year", {1500, 2, 29, 0, 0, 0.0}, 2268991.5},
    {"Gregorian leap day of 2000", {2000, 2, 29, 0, 0, 0.0}, 2451603.5},
    {"day 0 of the Julian period", {-4712, 1, 1, 12, 0, 0.0}, 0.0},
    {"year 0 is a Julian leap year", {0, 2, 29, 0, 0, 0.0}, 1721116.5},
    {"1 BC to 1 AD", {1, 1, 1, 0, 0, 0.0}, 1721423.5},
    {"before the Julian period", {-4713, 12, 31, 12, 0, 0.0}, -1.0},
    {"a time of day in hours and minutes", {2000, 1, 1, 6, 45, 0.0}, 2451544.78125},
    {"far future, Gregorian 400-year cycles", {10000, 3, 1, 0, 0, 0.0}, 5373544.5},
};

TEST(Calendar, KnownJulianDays) {
  for (const KnownDay& k : kKnownDays) {
    const std::optional<double> jd = astrekon::julian_day(k.when);
    ASSERT_TRUE(jd.has_value()) << k.what;
    EXPECT_NEAR(*jd, k.jd, 1e-9) << k.what;
  }
}

TEST(Calendar, DatesRoundTripFromJulianDays) {
  for (const KnownDay& k : kKnownDays) {
    const std::optional<DateTime> d = astrekon::date_time(k.jd);
    ASSERT_TRUE(d.has_value()) << k.what;
    EXPECT_EQ(d->year, k.when.year) << k.what;
    EXPECT_EQ(d->month, k.when.month) << k.what;
    EXPECT_EQ(d->day, k.when.day) << k.what;
    EXPECT_EQ(d->hour, k.when.hour) << k.what;
    EXPECT_EQ(d->minute, k.when.minute) << k.what;
    EXPECT_NEAR(d->second, k.when.second, 1e-4) << k.what;
  }
}

// Every day number over a long stretch of both calendars maps to a date and back, and
// consecutive day numbers give consecutive dates: no day lost or doubled at a month, year,
// century or cycle boundary.
TEST(Calendar, DayNumbersRoundTripWithoutGaps) {
  std::optional<DateTime> previous;
  for (double jd = 1100000.5; jd < 2600000.5; jd += 1.0) {  // years -1701 to 2406
    const std::optional<DateTime> d = astrekon::date_time(jd);
    ASSERT_TRUE(d.has_value()) << jd;
    ASSERT_TRUE(astrekon::date_exists(d->year, d->month, d->day)) << jd;
    ASSERT_EQ(astrekon::julian_day(*d), jd) << d->year << "-" << d->month << "-" << d->day;
    if (previous && jd != 2299160.5) {
      const bool next_day = d->day == previous->day + 1 && d->month == previous->month;
      const bool next_month =
          d->day == 1 &&
          previous->day == astrekon::days_in_month(previous->year, previous->month) &&
          (d->month == previous->month + 1 ||
           (d->month == 1 && previous->month == 12 && d->year == previous->year + 1));
      ASSERT_TRUE(next_day || next_month) << d->year << "-" << d->month << "-" << d->day;
    }
    previous = d;
  }
}

TEST(Calendar, NonexistentDatesAndTimesAreRejected) {
  const struct {
    const char* what;
    DateTime when;
  } cases[] = {
      {"February 30", {2023, 2, 30, 0, 0, 0.0}},
      {"February 29 in a common year", {2023, 2, 29, 0, 0, 0.0}},
      {"Gregorian century year 1900 is common", {1900, 2, 29, 0, 0, 0.0}},
      {"Julian 1700 is after the reform, common", {1700, 2, 29, 0, 0, 0.0}},
      {"day dropped by the reform", {1582, 10, 10, 0, 0, 0.0}},
      {"first dropped day", {1582, 10, 5, 0, 0, 0.0}},
      {"last dropped day", {1582, 10, 14, 0, 0, 0.0}},
      {"month 13", {2000, 13, 1, 0, 0, 0.0}},
      {"month 0", {2000, 0, 1, 0, 0, 0.0}},
      {"day 0", {2000, 1, 0, 0, 0, 0.0}},
      {"hour 24", {2000, 1, 1, 24, 0, 0.0}},
      {"hour 25", {2000, 1, 1, 25, 0, 0.0}},
      {"minute 60", {2000, 1, 1, 0, 60, 0.0}},
      {"second 60 outside the day's last minute", {2000, 1, 1, 12, 0, 60.0}},
      {"negative second", {2000, 1, 1, 0, 0, -1.0}},
      {"NaN second", {2000, 1, 1, 0, 0, std::nan("")}},
      {"year beyond the supported span", {astrekon::kMaxYear + 1, 1, 1, 0, 0, 0.0}},
  };
  for (const auto& c : cases) EXPECT_FALSE(astrekon::julian_day(c.when).has_value()) << c.what;
  // A leap second closes the day.
  EXPECT_TRUE(astrekon::julian_day({2016, 12, 31, 23, 59, 60.5}).has_value());
}

TEST(Calendar, JulianDaysWithoutADate) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double jd : {std::nan(""), inf, -inf, 1e300, -1e12}) {
    EXPECT_FALSE(astrekon::date_time(jd).has_value()) << jd;
  }
}

TEST(TimeScales, CenturiesFromTheTwoEpochs) {
  EXPECT_EQ(astrekon::centuries_since_1900(2415020.0), 0.0);
  EXPECT_EQ(astrekon::centuries_since_1900(2451545.0), 1.0);  // J2000 is one century on
  EXPECT_EQ(astrekon::centuries_since_2000(2451545.0), 0.0);
  EXPECT_EQ(astrekon::centuries_since_2000(2414820.5 + 0.0), (2414820.5 - 2451545.0) / 36525.0);
}

TEST(TimeScales, MomentFromJulianDayMatchesTheEngineTimeScales) {
  const astrekon::Moment m = astrekon::Moment::from_julian_day(2460000.25);
  EXPECT_EQ(m.julian_day, 2460000.25);
  EXPECT_EQ(m.hours, 0.0F);
  EXPECT_EQ(m.seconds, 0.0F);
  EXPECT_EQ(m.t, (2460000.25 - 2415020.0) / 36525.0);
  EXPECT_NEAR(m.tj2000(), (2460000.25 - 2451545.0) / 36525.0, 1e-15);
  // Twelve hours count as the single-precision 1/24 times 12 days, as the engine counts them.
  const astrekon::Moment noon{1.0, 2451544.5, 12.0F, 0.0F};
  EXPECT_EQ(noon.tj2000(), (0.0416666679084301 * 12.0 - 0.5) * 2.7378507871321012e-05);
}

TEST(Obliquity, MeanAndTrueAtJ2000) {
  // 23 deg 26' 21.448"
  const double expected = 23.0 + 26.0 / 60.0 + 21.448 / 3600.0;
  EXPECT_NEAR(astrekon::mean_obliquity(2451545.0), expected, 1e-13);
  float dpsi = 0.0F;
  float deps = 0.0F;
  astrekon::detail::NUTATION(0.0, dpsi, deps);
  EXPECT_NE(deps, 0.0F);
  EXPECT_EQ(astrekon::true_obliquity(2451545.0),
            astrekon::mean_obliquity(2451545.0) + static_cast<double>(deps));
}

TEST(Obliquity, MeanObliquityPolynomialAwayFromJ2000) {
  // One century on: 84381.448 - 46.815 - 0.00059 + 0.001813 arcseconds; the sign of each term
  // shows over ten centuries.
  EXPECT_NEAR(astrekon::mean_obliquity(2451545.0 + 36525.0),
              (84381.448 - 46.815 - 0.00059 + 0.001813) / 3600.0, 1e-12);
  EXPECT_NEAR(astrekon::mean_obliquity(2451545.0 - 10 * 36525.0),
              (84381.448 + 468.15 - 0.059 - 1.813) / 3600.0, 1e-11);
}

TEST(DeltaT, ValuesAtTheOriginsOfTheSpans) {
  // At its origin each polynomial is its constant term; these pick the right span and origin.
  const struct {
    double year;
    double seconds;
  } cases[] = {
      {0.0, 10583.6},
      {1000.0, 1574.2},
      {1600.0, 120.0},
      {1700.0, 8.83},
      {1800.0, 13.72},
      {1860.0, 7.62},
      {1900.0, -2.79},
      {1920.0, 21.20},
      {1950.0, 29.07},
      {1975.0, 45.45},
      {2000.0, 63.86},
      {-1180.0, -20.0 + 32.0 * 30.0 * 30.0},               // long-term parabola, before
      {2250.0, -20.0 + 32.0 * 4.3 * 4.3},                  // long-term parabola, after
      {2100.0, -20.0 + 32.0 * 2.8 * 2.8 - 0.5628 * 50.0},  // the 2050..2150 bridge
  };
  for (const auto& c : cases) EXPECT_NEAR(astrekon::delta_t(c.year), c.seconds, 1e-9) << c.year;
  // 1820: t = 20 in the 1800..1860 polynomial.
  const double t = 20.0;
  const double p = 13.72 - 0.332447 * t + 0.0068612 * t * t + 0.0041116 * t * t * t -
                   0.00037436 * std::pow(t, 4) + 0.0000121272 * std::pow(t, 5) -
                   0.0000001699 * std::pow(t, 6) + 0.000000000875 * std::pow(t, 7);
  EXPECT_NEAR(astrekon::delta_t(1820.0), p, 1e-9);
}

TEST(DeltaT, SpansMeetAtTheirBoundaries) {
  // The published polynomials join within a few tenths of a second; a mistyped coefficient or
  // an off-by-one span breaks that by seconds to hours.
  for (const double year : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0,
                            1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
    const double below = astrekon::delta_t(year - 1e-9);
    const double above = astrekon::delta_t(year);
    EXPECT_NEAR(below, above, 0.6) << year;
  }
}

TEST(DeltaT, FromAJulianDayTakesTheMiddleOfItsMonth) {
  const double jd = *astrekon::julian_day({2000, 1, 20, 6, 0, 0.0});
  EXPECT_EQ(astrekon::delta_t_at(jd), astrekon::delta_t(2000.0 + 0.5 / 12.0));
  EXPECT_NEAR(astrekon::delta_t_at(jd), 63.87, 0.01);
  EXPECT_EQ(astrekon::delta_t_at(std::nan("")), 0.0);
}

TEST(Bodies, NamesAndIndices) {
  EXPECT_EQ(astrekon::index(astrekon::Body::Sun), 1);
  EXPECT_EQ(astrekon::index(astrekon::Body::Vesta), 15);
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const auto body = static_cast<astrekon::Body>(i);
    EXPECT_EQ(astrekon::body_named(astrekon::name(body)), body) << i;
    EXPECT_EQ(astrekon::has_fitted_range(body), i >= 11) << i;
  }
  EXPECT_EQ(astrekon::body_named("mArS"), astrekon::Body::Mars);
  EXPECT_FALSE(astrekon::body_named("Marz").has_value());
  EXPECT_FALSE(astrekon::body_named("").has_value());
}

TEST(Ranges, CountAndMoments) {
  const struct {
    const char* what;
    astrekon::Range range;
    std::size_t count;
  } cases[] = {
      {"a single moment", {2451545.0, 2451545.0, 1.0}, 1},
      {"end included", {2451545.0, 2451555.0, 1.0}, 11},
      {"end not on a step", {2451545.0, 2451555.5, 1.0}, 11},
      {"half-hour steps of an hour whose Julian days round",
       {2460390.5, 2460390.5 + 1.0 / 24.0, 1.0 / 48.0},
       3},
      {"end before start", {2451545.0, 2451544.0, 1.0}, 0},
      {"zero step", {2451545.0, 2451546.0, 0.0}, 0},
      {"negative step", {2451545.0, 2451546.0, -1.0}, 0},
      {"NaN end", {2451545.0, std::nan(""), 1.0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.range.count(), c.count) << c.what;
  const astrekon::Range r{2451545.0, 2451545.0 + 1000.0, 0.1};
  EXPECT_EQ(r.at(7000).julian_day, 2451545.0 + 7000 * 0.1);  // from start, not accumulated
}

}  // namespace
