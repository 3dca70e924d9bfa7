// Host-side time scales of the C++ API: T and TJ2000 from a Julian day, the obliquity of the
// ecliptic, and Delta T = TT - UT.
//
// Delta T comes from a table of its value at the start of each year (data/delta_t.tsv: the
// observed values of the Astronomical Almanac and the IERS from 1955, the 2016 spline of
// Stephenson, Morrison and Hohenkerk through the historical record before), interpolated by
// cubic Hermite segments.  Before the table Delta T follows the long-term parabola of the same
// authors, moved to meet the first row; after it, it leaves the last row with the mean slope of
// the ten years before and bends by that parabola's curvature, 32.5 s per century squared.
// Both join the table without a jump in value or slope.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "api/delta_t_table.hpp"
#include "api/time_scales.hpp"
#include "astrekon/astrekon.hpp"
#include "engine/core/epochs.hpp"
#include "engine/core/nutation.hpp"

namespace astrekon {
namespace {

using detail::kDaysPerCentury;
using detail::kJulianDay1900;
using detail::kJulianDay2000;

constexpr double kJulianDayYear2000 = 2451544.5;  // 2000 January 1, 0h: the year 2000.0
constexpr double kDaysPerYear = 365.2425;         // the mean Gregorian year
constexpr double kSecondsPerDay = 86400.0;

// The long-term trend of Delta T, seconds, for a decimal year: the parabola
// -320 + 32.5 ((y - 1825) / 100)^2 of F. R. Stephenson, L. V. Morrison and C. Y. Hohenkerk,
// Proc. R. Soc. A 472, 20160404 (2016), the tidal braking of the Earth's rotation, and its
// slope in seconds per year.
double long_term(double year) {
  const double u = (year - 1825.0) / 100.0;
  return -320.0 + 32.5 * u * u;
}
double long_term_slope(double year) {
  return 2.0 * 32.5 * (year - 1825.0) / 10000.0;
}
constexpr double kLongTermCurvature = 32.5 / 10000.0;  // seconds per year squared

constexpr std::size_t kRows = detail::kDeltaTTable.size();

// Delta T at the start of row i's year, seconds.  The table holds whole tenths of a
// microsecond: the quotient is rounded once, to the double nearest the decimal of the data file.
constexpr double row(std::size_t i) {
  return static_cast<double>(detail::kDeltaTTable[i]) / detail::kDeltaTUnitsPerSecond;
}

constexpr double kFirstYear = detail::kDeltaTFirstYear;
constexpr double kLastYear = kFirstYear + static_cast<double>(kRows - 1);
// After the table Delta T leaves the last row with the mean slope of this many years before it.
constexpr std::size_t kLastYears = 10;
constexpr double kLastSlope =
    (row(kRows - 1) - row(kRows - 1 - kLastYears)) / static_cast<double>(kLastYears);

// The slope of the interpolation at row i, seconds per year: the central difference inside,
// and at the ends the slope of what carries the table on (so that they join smoothly).
double row_slope(std::size_t i) {
  if (i == 0) return long_term_slope(kFirstYear);
  if (i == kRows - 1) return kLastSlope;
  return (row(i + 1) - row(i - 1)) / 2.0;
}

}  // namespace

namespace detail {

double mean_obliquity_tj2000(double tj2000) {
  return mean_obliquity_of(tj2000);
}

double true_obliquity_tj2000(double tj2000) {
  float nutation_longitude = 0.0F;
  float nutation_obliquity = 0.0F;
  NUTATION(tj2000, nutation_longitude, nutation_obliquity);
  return mean_obliquity_tj2000(tj2000) + static_cast<double>(nutation_obliquity);
}

}  // namespace detail

double centuries_since_1900(double julian_day) {
  return (julian_day - kJulianDay1900) / kDaysPerCentury;
}

double centuries_since_2000(double julian_day) {
  return (julian_day - kJulianDay2000) / kDaysPerCentury;
}

double mean_obliquity(double jd_tt) {
  return detail::mean_obliquity_tj2000(centuries_since_2000(jd_tt));
}

double true_obliquity(double jd_tt) {
  return detail::true_obliquity_tj2000(centuries_since_2000(jd_tt));
}

double delta_t(double decimal_year) {
  const double y = decimal_year;
  if (std::isnan(y)) return y;
  if (y <= kFirstYear) {
    // The long-term parabola, moved to meet the first row.
    return row(0) + (long_term(y) - long_term(kFirstYear));
  }
  if (y >= kLastYear) {
    // From the last row on with its slope, bending by the long-term curvature.
    const double years = y - kLastYear;
    return row(kRows - 1) + years * (kLastSlope + kLongTermCurvature * years);
  }
  // A cubic Hermite segment between the rows either side (Catmull-Rom): continuous in value and
  // slope, through every row.
  const double x = y - kFirstYear;
  const auto i = std::min(static_cast<std::size_t>(x), kRows - 2);
  const double t = x - static_cast<double>(i);
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (2.0 * t3 - 3.0 * t2 + 1.0) * row(i) + (t3 - 2.0 * t2 + t) * row_slope(i) +
         (3.0 * t2 - 2.0 * t3) * row(i + 1) + (t3 - t2) * row_slope(i + 1);
}

double delta_t_at(double jd_ut) {
  if (!date_time(jd_ut)) return 0.0;
  return delta_t(2000.0 + (jd_ut - kJulianDayYear2000) / kDaysPerYear);
}

double tt_of_ut(double jd_ut, double delta_t) {
  return jd_ut + (std::isnan(delta_t) ? delta_t_at(jd_ut) : delta_t) / kSecondsPerDay;
}

double ut_of_tt(double jd_tt, double delta_t) {
  if (!std::isnan(delta_t)) return jd_tt - delta_t / kSecondsPerDay;
  const double first_guess = jd_tt - delta_t_at(jd_tt) / kSecondsPerDay;
  return jd_tt - delta_t_at(first_guess) / kSecondsPerDay;
}

}  // namespace astrekon
