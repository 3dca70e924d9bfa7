#ifndef ASTREKON_ENGINE_CORE_NUTATION_HPP
#define ASTREKON_ENGINE_CORE_NUTATION_HPP

#include "engine/core/dual.hpp"

namespace astrekon::detail {

// NUTATION.  Nutation from the four largest terms of the 1980 IAU series, coefficients rounded
// to 0.01 arcsecond.
// Given:   tj2000              Julian centuries since JD 2451545.0
// Returns: nutation_longitude  nutation in longitude, degrees (single)
//          nutation_obliquity  nutation in obliquity, degrees (single)
void NUTATION(double tj2000, float& nutation_longitude, float& nutation_obliquity);

// NUTATION in the default evaluation: the same four terms in double (T double or Dual).
// Given:   tj2000  Julian centuries since JD 2451545.0
// Returns: longitude, obliquity  nutation in longitude and in obliquity, degrees
template <typename T>
void nutation_of(T tj2000, T& longitude, T& obliquity);

// The IAU 1980 mean obliquity of the ecliptic (J. H. Lieske et al., Astron. Astrophys. 58, 1
// (1977); as in J. Meeus, Astronomical Algorithms, 2nd ed. (1998), eq. 22.2), in arcseconds
// 84381.448 - 46.8150 T - 0.00059 T^2 + 0.001813 T^3, T in Julian centuries from J2000.
// Given: tj2000.  Returns: degrees.
template <typename T>
T mean_obliquity_of(T tj2000) {
  const T& t = tj2000;
  const T arcseconds = 84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813));
  return arcseconds / 3600.0;
}

}  // namespace astrekon::detail

#endif
