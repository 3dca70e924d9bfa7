// Host-side time scales of the C++ API: T and TJ2000 from a Julian day, the obliquity of the
// ecliptic, and Delta T = TT - UT.
#include <array>
#include <cmath>
#include <optional>

#include "api/time_scales.hpp"
#include "astrekon/astrekon.hpp"
#include "engine/core/epochs.hpp"
#include "engine/core/nutation.hpp"

namespace astrekon {
namespace {

using detail::kDaysPerCentury;
using detail::kJulianDay1900;
using detail::kJulianDay2000;
constexpr double kArcsecondsPerDegree = 3600.0;

// One span of the Delta T expressions: for from_year <= y < to_year, with
// u = (y - origin) / scale, Delta T = c[0] + c[1] u + ... + c[7] u^7 seconds.
struct DeltaTSpan {
  double from_year;
  double to_year;
  double origin;
  double scale;
  std::array<double, 8> c;
};

// Delta T from the polynomial expressions of F. Espenak and J. Meeus, "Five Millennium Canon of
// Solar Eclipses: -1999 to +3000", NASA/TP-2006-214141 (2006), section 2.6, in the order they
// are given there.  Terms written there as t^n / k appear as the coefficient 1.0 / k.  The span
// 2050..2150 (-20 + 32 u^2 - 0.5628 (2150 - y) with u = (y - 1820) / 100) and the parabola
// outside -500..2150 (-20 + 32 u^2, same u) are evaluated in delta_t itself.
// clang-format off
constexpr std::array<DeltaTSpan, 12> kDeltaT = {{
  {-500.0,  500.0,    0.0, 100.0, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521, 0.0}},
  { 500.0, 1600.0, 1000.0, 100.0, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073, 0.0}},
  {1600.0, 1700.0, 1600.0,   1.0, {120.0, -0.9808, -0.01532, 1.0 / 7129.0, 0.0, 0.0, 0.0, 0.0}},
  {1700.0, 1800.0, 1700.0,   1.0, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0, 0.0, 0.0, 0.0}},
  {1800.0, 1860.0, 1800.0,   1.0, {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875}},
  {1860.0, 1900.0, 1860.0,   1.0, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0, 0.0, 0.0}},
  {1900.0, 1920.0, 1900.0,   1.0, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197, 0.0, 0.0, 0.0}},
  {1920.0, 1941.0, 1920.0,   1.0, {21.20, 0.84493, -0.076100, 0.0020936, 0.0, 0.0, 0.0, 0.0}},
  {1941.0, 1961.0, 1950.0,   1.0, {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0, 0.0, 0.0, 0.0, 0.0}},
  {1961.0, 1986.0, 1975.0,   1.0, {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0, 0.0, 0.0, 0.0, 0.0}},
  {1986.0, 2005.0, 2000.0,   1.0, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599, 0.0, 0.0}},
  {2005.0, 2050.0, 2000.0,   1.0, {62.92, 0.32217, 0.005589, 0.0, 0.0, 0.0, 0.0, 0.0}},
}};
// clang-format on

// The long-term parabola of the same source, u = (y - 1820) / 100.
double delta_t_parabola(double year) {
  const double u = (year - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

}  // namespace

namespace detail {

double mean_obliquity_tj2000(double tj2000) {
  // The IAU 1980 mean obliquity (J. H. Lieske et al., Astron. Astrophys. 58, 1 (1977); as in
  // J. Meeus, Astronomical Algorithms, 2nd ed. (1998), eq. 22.2), in arcseconds:
  // 84381.448 - 46.8150 T - 0.00059 T^2 + 0.001813 T^3, T in Julian centuries from J2000.
  const double t = tj2000;
  const double arcseconds = 84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813));
  return arcseconds / kArcsecondsPerDegree;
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
  if (!(y >= kDeltaT.front().from_year && y < 2150.0)) return delta_t_parabola(y);  // NaN too
  if (y >= 2050.0) return delta_t_parabola(y) - 0.5628 * (2150.0 - y);
  for (const DeltaTSpan& span : kDeltaT) {
    if (y < span.to_year) {
      const double u = (y - span.origin) / span.scale;
      double sum = 0.0;
      for (auto c = span.c.rbegin(); c != span.c.rend(); ++c) sum = sum * u + *c;
      return sum;
    }
  }
  return delta_t_parabola(y);  // not reached: the spans cover -500..2050
}

double delta_t_at(double jd_ut) {
  const std::optional<DateTime> date = date_time(jd_ut);
  if (!date) return 0.0;
  return delta_t(static_cast<double>(date->year) + (date->month - 0.5) / 12.0);
}

}  // namespace astrekon
