#ifndef ASTREKON_ENGINE_PLANETS_PLUTO_HPP
#define ASTREKON_ENGINE_PLANETS_PLUTO_HPP

namespace astrekon::detail {

// PLUTO.  Given: t, Julian centuries since JD 2415020.0.
// Returns: longitude, Pluto's heliocentric longitude correction, degrees.
void PLUTO(float& longitude, double t);

// PLUTOCORR.  Given: t.  Returns: declination, Pluto's declination correction, degrees.
void PLUTOCORR(float& declination, double t);

}  // namespace astrekon::detail

#endif
