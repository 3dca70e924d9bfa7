// The lunar series: the Moon's fundamental arguments for one moment, the eccentricity factor,
// and the periodic sums of its longitude, latitude and distance, and of its true node.
#ifndef ASTREKON_ENGINE_MOON_LUNAR_SERIES_HPP
#define ASTREKON_ENGINE_MOON_LUNAR_SERIES_HPP

#include "engine/core/dual.hpp"

namespace astrekon::detail {

// The fundamental arguments of one moment.  The degree values are constant + rate term reduced
// to one revolution + polynomial part, not reduced as a whole, so they can lie outside 0..360.
struct LunarArguments {
  // Degrees: L' (the Moon's mean longitude with its three additive terms), D (mean elongation),
  // M (the Sun's mean anomaly), M' (the Moon's mean anomaly), F (argument of latitude), and
  // Omega (longitude of the mean ascending node).
  double l_prime_degrees;
  double d_degrees;
  double m_degrees;
  double m_prime_degrees;
  double f_degrees;
  double omega_degrees;
  // The same, converted to radians with FNRDOUBLE.
  double l_prime;
  double d;
  double m;
  double m_prime;
  double f;
  double omega;
  // Eccentricity factor E of the Earth's orbit and its square.
  double e;
  double e2;
  // The sine and the cosine of omega (radians), from one joint call.
  double sin_omega;
  double cos_omega;
};

// Given:   tj2000  Julian centuries since JD 2451545.0
// Returns: the fundamental arguments, E and E^2, and the sine and cosine of the node.
LunarArguments lunar_arguments(double tj2000);

// Argument of a periodic term: the multipliers of D, M, M', F times the radian values, summed in
// that order, terms with a zero multiplier left out.  Radians.
double series_argument(int d, int m, int mp, int f, const LunarArguments& a);

// Given: a, the fundamental arguments.  Returns: the sum of the 59 longitude terms, degrees,
// summed group by group into a single-precision total.
float lunar_longitude_sum(const LunarArguments& a);

// Given: a.  Returns: the sum of the 15 latitude terms in table order, degrees.
double lunar_latitude_sum(const LunarArguments& a);

// Given: a.  Returns: the sum of the refitted ephemeris's latitude rows (lunar_refit_tables.hpp)
// in table order, degrees: added to the sum of the 15, it gives the latitude sum of that
// ephemeris.
double refitted_latitude_sum(const LunarArguments& a);

// True when t, Julian centuries since JD 2415020.0, lies in the span the refitted latitude rows
// were fitted over, 1800-01-01 0h TT (included) to 2400-01-01 0h TT (excluded); never for NaN.
bool inside_refitted_lunar_span(double t);

// True when t, Julian centuries since JD 2415020.0, lies in the span the default ephemeris
// takes the refitted lunar series over (kLunarSeriesFrom .. kLunarSeriesTo, the years 0 to
// 3999); never for NaN.
bool inside_lunar_series_span(double t);

// Given: a.  Returns: the sum of the 46 distance terms in their summation order, kilometres.
double lunar_distance_sum(const LunarArguments& a);

// Given: a.  Returns: the node sum, arcseconds: the 21 node terms summed group by group (three
// terms each) into a single-precision total.  No term carries the eccentricity factor.
float true_node_sum(const LunarArguments& a);

// The Moon in the default evaluation (T double or Dual): the same arguments, series, factor and
// node as MOONVAL, in double throughout, with the refit of lunar_series_refit_tables.hpp: the
// corrections of L', M, M', D and F and the rows added to the longitude and latitude sums.
// Every periodic term's argument is a whole-number combination of D, M, M' and F, so its sine
// and cosine come from theirs by angle addition (products of their powers), and its rate is the
// same combination of their rates.
template <typename T>
struct LunarPlace {
  T longitude;  // apparent geocentric ecliptic longitude (with the nutation), degrees
  T latitude;   // geocentric ecliptic latitude, degrees
  T distance;   // from the Earth's centre, kilometres
  T mean_node;  // longitude of the mean ascending node, degrees (not reduced)
  T true_node;  // of the true node, degrees (not reduced)
};

// Given:   tj2000              Julian centuries since JD 2451545.0
//          nutation_longitude  the nutation in longitude, degrees
//          refitted            the weight of the refit (the argument corrections and the
//                              rows): 1 inside its span (kLunarSeriesFrom .. kLunarSeriesTo),
//                              0 far outside, between as it hands over to the written series
//                              just outside it (hand_over_weight)
// Returns: the Moon (LunarPlace)
template <typename T>
LunarPlace<T> moon_place(T tj2000, T nutation_longitude, T refitted);

}  // namespace astrekon::detail

#endif
