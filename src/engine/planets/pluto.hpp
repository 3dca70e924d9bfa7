#ifndef ASTREKON_ENGINE_PLANETS_PLUTO_HPP
#define ASTREKON_ENGINE_PLANETS_PLUTO_HPP

#include "engine/core/dual.hpp"

namespace astrekon::detail {

// PLUTO.  Given: t, Julian centuries since JD 2415020.0.
// Returns: longitude, Pluto's heliocentric longitude correction, degrees.
void PLUTO(float& longitude, double t);

// PLUTOCORR.  Given: t.  Returns: declination, Pluto's declination correction, degrees.
void PLUTOCORR(float& declination, double t);

// PLUTO and PLUTOCORR in the default evaluation: the segment polynomials in double (T double or
// Dual), summed by Horner's rule.  Given: t.  Returns: degrees.
template <typename T>
T pluto_longitude_correction(T t);
template <typename T>
T pluto_declination_correction(T t);

}  // namespace astrekon::detail

#endif
