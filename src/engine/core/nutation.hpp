#ifndef ASTREKON_ENGINE_CORE_NUTATION_HPP
#define ASTREKON_ENGINE_CORE_NUTATION_HPP

namespace astrekon::detail {

// NUTATION.  Nutation from the four largest terms of the 1980 IAU series, coefficients rounded
// to 0.01 arcsecond.
// Given:   tj2000              Julian centuries since JD 2451545.0
// Returns: nutation_longitude  nutation in longitude, degrees (single)
//          nutation_obliquity  nutation in obliquity, degrees (single)
void NUTATION(double tj2000, float& nutation_longitude, float& nutation_obliquity);

}  // namespace astrekon::detail

#endif
