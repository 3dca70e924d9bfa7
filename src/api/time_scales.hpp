// Obliquity helpers shared by the C++ API's computation and its public time-scale functions.
#ifndef ASTREKON_API_TIME_SCALES_HPP
#define ASTREKON_API_TIME_SCALES_HPP

namespace astrekon::detail {

// The IAU 1980 mean obliquity of the ecliptic, degrees.
// Given: tj2000, Julian centuries (TT) since JD 2451545.0.
double mean_obliquity_tj2000(double tj2000);

// The true obliquity of date, degrees: the mean obliquity plus NUTATION's nutation in obliquity.
// Given: tj2000, Julian centuries (TT) since JD 2451545.0.
double true_obliquity_tj2000(double tj2000);

}  // namespace astrekon::detail

#endif
