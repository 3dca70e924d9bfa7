// The chart layer's internal routines, shared by its sources.
#ifndef ASTREKON_CHART_HOUSES_HPP
#define ASTREKON_CHART_HOUSES_HPP

#include <array>
#include <cstddef>
#include <string_view>

#include "astrekon/chart.hpp"

namespace astrekon::chart {

// The angles from the RAMC, the latitude and the obliquity (degrees), tropical.
// Returns: Ok, Pole at |latitude| = 90, InvalidArguments for a value not finite, a latitude
//          beyond 90 or an obliquity outside 20..30 degrees (the angles are then all 0).
ChartStatus angles_from_armc(double armc, double latitude, double eps, Angles& angles);

// houses_from_armc with the zodiac offset that Whole Sign houses need to find the signs of the
// zodiac in use; the angles and cusps it gives are still tropical (the offset not added).
ChartStatus houses_with_offset(double armc, double latitude, double eps, HouseSystem system,
                               double offset, Angles& angles, Cusps& cusps);

// The constructions the house systems share (houses.cpp); degrees throughout.

// The ecliptic degree on a great circle through the north and south points of the horizon, for
// a meridian of right ascension ramc and a pole height whose tangent is rise / run.
double ascendant_of(double ramc, double rise, double run, double eps);
// The ecliptic degree on the hour circle of a right ascension.
double degree_of_right_ascension(double ra, double eps);
// The ecliptic degree of a point of the equator along its circle of ecliptic latitude.
double degree_of_equator_point(double ra, double eps);
// The declination of an ecliptic degree.
double declination_of(double longitude, double eps);
// The ascensional difference of a declination at a latitude given by its tangent; NaN where
// the point never rises or never sets.
double ascensional_difference(double declination, double tan_phi);
// The ecliptic degree f of its diurnal semi-arc east of the meridian (upper) or f of its
// nocturnal semi-arc east of the lower meridian (not upper); NaN if there is none.
double placidus_cusp(double armc, double tan_phi, double eps, double f, bool upper);
// True when the cusps run forward through the zodiac once.
bool in_zodiacal_order(const Cusps& cusps);
// The twelve cusps from the angles and houses 11, 12, 2 and 3, the rest by opposition.
void fill_from_quadrant(const Angles& a, double c11, double c12, double c2, double c3,
                        Cusps& cusps);
// Every cusp 30 degrees after the one before, from the first.
void fill_equal(double first, Cusps& cusps);

// The cusps of the systems of houses_more.cpp (Topocentric to Carter), given the angles.
// Returns: Ok, or NoHouses where the construction has no answer.
ChartStatus more_house_cusps(double armc, double latitude, double eps, HouseSystem system,
                             const Angles& angles, Cusps& cusps);

inline constexpr double kJ2000 = 2451545.0;  // Julian day (TT) of J2000.0
inline constexpr double kDaysPerCentury = 36525.0;
inline constexpr double kArcsecondsPerDegree = 3600.0;

// Julian centuries (TT) since J2000 of a Julian day in TT.
inline double centuries_tt(double jd_tt) {
  return (jd_tt - kJ2000) / kDaysPerCentury;
}

// The sum c[0] + c[1] t + c[2] t^2 + ... by Horner's rule.
template <std::size_t N>
double polynomial(const std::array<double, N>& c, double t) {
  double sum = 0.0;
  for (auto k = c.rbegin(); k != c.rend(); ++k) sum = sum * t + *k;
  return sum;
}

// An ASCII letter in upper case; other characters as they are.
constexpr char upper_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when text names `name`: equal without regard to case, with '_' and ' ' in text taken as
// '-'.
constexpr bool same_name(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] == '_' || text[i] == ' ' ? '-' : text[i];
    if (upper_ascii(c) != upper_ascii(name[i])) return false;
  }
  return true;
}

}  // namespace astrekon::chart

#endif
