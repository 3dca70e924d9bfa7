// The host-side helpers of the C++ API: calendar conversions, T, the obliquity and Delta T.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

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
  EXPECT_EQ(m.julian_day(), 2460000.25);
  EXPECT_EQ(m.hours(), 0.0F);
  EXPECT_EQ(m.seconds(), 0.0F);
  EXPECT_EQ(m.t(), (2460000.25 - 2415020.0) / 36525.0);
  EXPECT_EQ(m.jd_tt(), 2460000.25);
  EXPECT_NEAR(m.tj2000(), (2460000.25 - 2451545.0) / 36525.0, 1e-15);
  // Twelve hours count as the single-precision 1/24 times 12 days, as the engine counts them.
  const std::optional<astrekon::Moment> noon =
      astrekon::Moment::from_parts(1.0, 2451544.5, 12.0F, 0.0F);
  ASSERT_TRUE(noon);
  EXPECT_EQ(noon->tj2000(), (0.0416666679084301 * 12.0 - 0.5) * 2.7378507871321012e-05);
  EXPECT_EQ(noon->jd_tt(), 2451545.0);
  // The default moment is the epoch of T, its two forms of the time at one moment.
  const astrekon::Moment epoch;
  EXPECT_EQ(epoch.t(), 0.0);
  EXPECT_EQ(epoch.jd_tt(), 2415020.0);
}

// A moment of CALC's four time arguments keeps them as given when T and the day with its hours
// and seconds name one moment, within a second of time, and is refused otherwise.  T here is
// formed from the parts by hand: (day + hours/24 + seconds/86400 - 2415020) / 36525.
TEST(TimeScales, MomentFromPartsTakesOnlyPartsThatAgree) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const double t_noon = (2451544.5 + 12.0 / 24.0 + 30.0 / 86400.0 - 2415020.0) / 36525.0;
  const double second = 1.0 / 86400.0 / 36525.0;  // one second of time in centuries
  const struct {
    double t;
    double day;
    float hours;
    float seconds;
    bool taken;
  } cases[] = {
      {t_noon, 2451544.5, 12.0F, 30.0F, true},                 // T formed from the parts
      {t_noon + 0.9 * second, 2451544.5, 12.0F, 30.0F, true},  // within a second
      {t_noon + 1.1 * second, 2451544.5, 12.0F, 30.0F, false},
      {t_noon - 1.1 * second, 2451544.5, 12.0F, 30.0F, false},
      {t_noon, 2451544.5, 0.0F, 30.0F, false},  // the hours forgotten: half a day apart
      {t_noon, 2451545.0, 0.0F, 30.0F, true},   // the same moment with the hours in the day
      {(2451545.0 - 2415020.0) / 36525.0, 2451545.0, 0.0F, 0.0F, true},
      {1e6, 2415020.0 + 1e6 * 36525.0, 0.0F, 0.0F, true},  // far, to its own rounding
      {nan, 2451545.0, 0.0F, 0.0F, false},
      {1.0, nan, 0.0F, 0.0F, false},
      {1.0, 2451545.0, static_cast<float>(nan), 0.0F, false},
      {inf, inf, 0.0F, 0.0F, false},
  };
  for (const auto& c : cases) {
    const std::optional<astrekon::Moment> m =
        astrekon::Moment::from_parts(c.t, c.day, c.hours, c.seconds);
    ASSERT_EQ(m.has_value(), c.taken) << c.t << " " << c.day << " " << c.hours << " " << c.seconds;
    if (!m) continue;
    EXPECT_EQ(m->t(), c.t);
    EXPECT_EQ(m->julian_day(), c.day);
    EXPECT_EQ(m->hours(), c.hours);
    EXPECT_EQ(m->seconds(), c.seconds);
  }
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

// Published Delta T at the start of a year.  From 1955 the observed values (IERS; tabulated in
// the Astronomical Almanac, section K, to 0.01 s; 2023.0 from TAI - UTC = 37 s and IERS
// Bulletin A's UT1 - UTC of about -0.02 s: 32.184 + 37 + 0.02).  Before, the telescopic
// series of F. R. Stephenson and L. V. Morrison (Phil. Trans. R. Soc. A 313, 47, 1984) in the
// same table; the table here follows the later 2016 spline of Stephenson, Morrison and
// Hohenkerk there, which lies above the 1984 series by about 5 s about 1700-1800 and under a
// second from 1900 (the tolerances; a table shifted by a year or in the wrong unit falls
// outside them).
TEST(DeltaT, PublishedValues) {
  const struct {
    double year;
    double seconds;
    double tolerance;
  } cases[] = {
      {1700.0, 9.0, 6.0},    {1800.0, 13.7, 5.5},   {1900.0, -2.72, 1.0},  {1950.0, 29.15, 0.3},
      {1960.0, 33.15, 0.02}, {1970.0, 40.18, 0.02}, {1980.0, 50.54, 0.02}, {1990.0, 56.86, 0.02},
      {2000.0, 63.83, 0.02}, {2010.0, 66.07, 0.02}, {2020.0, 69.36, 0.02}, {2023.0, 69.20, 0.03},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(astrekon::delta_t(c.year), c.seconds, c.tolerance) << c.year;
    const double jd = 2451544.5 + (c.year - 2000.0) * 365.2425;
    EXPECT_NEAR(astrekon::delta_t_at(jd), astrekon::delta_t(c.year), 1e-9) << c.year;
  }
}

// Between the table's rows and before the table, against the peer's Delta T at the same
// moments (tests/data/peer_delta_t.tsv, made by tools/peer_delta_t.py): the interpolation
// follows its spline to a few milliseconds; before the table both follow the same long-term
// parabola, moved by each to meet its spline, within 0.5 percent.
TEST(DeltaT, FollowsThePeerBetweenTheRowsAndBeforeThem) {
  std::ifstream in(ASTREKON_SOURCE_DIR "/tests/data/peer_delta_t.tsv");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'j') continue;
    std::istringstream fields(line);
    double jd = 0.0;
    double seconds = 0.0;
    std::string where;
    fields >> jd >> seconds >> where;
    const double tolerance = where == "table" ? 0.005 : 0.005 * seconds;
    EXPECT_NEAR(astrekon::delta_t_at(jd), seconds, tolerance) << "JD " << jd;
    ++rows;
  }
  EXPECT_GT(rows, 100) << "the reference set is missing or short";
}

// The table, the curves beyond it and the moments between the rows join without a step: the
// value changes by no more than its slope allows over a second, on either side of the table's
// ends and of a row (it used to step once a month), and the slope itself does not jump.
TEST(DeltaT, NoStepsAnywhere) {
  const double second = 1.0 / 86400.0 / 365.2425;  // a second, in years
  for (const double year : {-700.0, 1620.0, 1955.0, 2000.0, 2000.0 + 1.0 / 12.0, 2023.0}) {
    const double before = astrekon::delta_t(year - second);
    const double at = astrekon::delta_t(year);
    const double after = astrekon::delta_t(year + second);
    // Delta T moves at most about 20 s a year here, 1e-6 s a second.
    EXPECT_NEAR(before, at, 1e-6) << year;
    EXPECT_NEAR(after, at, 1e-6) << year;
    const double day = 1.0 / 365.2425;
    const double slope_before = (at - astrekon::delta_t(year - day)) / day;
    const double slope_after = (astrekon::delta_t(year + day) - at) / day;
    EXPECT_NEAR(slope_before, slope_after, 0.05) << year;  // s/yr; curvature moves it 0.01
  }
  // Far out Delta T stays finite and grows both ways.
  EXPECT_GT(astrekon::delta_t(-20000.0), astrekon::delta_t(-3000.0));
  EXPECT_GT(astrekon::delta_t(1.0e6), astrekon::delta_t(3000.0));
  EXPECT_TRUE(std::isfinite(astrekon::delta_t(1.0e6)));
  EXPECT_TRUE(std::isnan(astrekon::delta_t(std::nan(""))));
  EXPECT_EQ(astrekon::delta_t_at(std::nan("")), 0.0);  // no calendar date
}

// ut_of_tt undoes tt_of_ut: exactly enough with a fixed Delta T, and with the model's, whose
// Delta T is taken at the UT moment, within 1e-9 day (86 us), where taking it at the TT moment
// instead would be off by Delta T's rate over Delta T itself (9.4e-8 day in -500, measured).
TEST(TimeScales, UtOfTtUndoesTtOfUt) {
  for (const double jd_ut : {2378496.5, 2415020.5, 2451545.0, 2460676.5, 1538432.5, 2597641.5}) {
    for (const double delta_t : {std::nan(""), 69.2, -3000.0}) {
      const double jd_tt = astrekon::tt_of_ut(jd_ut, delta_t);
      const double seconds = std::isnan(delta_t) ? astrekon::delta_t_at(jd_ut) : delta_t;
      EXPECT_NEAR((jd_tt - jd_ut) * 86400.0, seconds, 1e-4) << jd_ut;
      EXPECT_NEAR(astrekon::ut_of_tt(jd_tt, delta_t), jd_ut, 1e-9) << jd_ut << " " << delta_t;
    }
  }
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
  EXPECT_EQ(r.at(7000).julian_day(), 2451545.0 + 7000 * 0.1);  // from start, not accumulated
}

}  // namespace
