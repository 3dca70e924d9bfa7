#ifndef ASTREKON_ENGINE_SUN_SUNLONG_HPP
#define ASTREKON_ENGINE_SUN_SUNLONG_HPP

#include "engine/core/dual.hpp"
#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// SUNLONG.  The Sun's geometric geocentric ecliptic longitude, mean equinox and ecliptic of
// date, from the abridged series of the Earth's heliocentric longitude plus pi.
// Given:   tj2000  Julian centuries since JD 2451545.0
// Returns: the longitude, radians, 0..two pi (single)
// pi and two pi are the literals kPiSlot and kTwoPiSlot.  The reduction into one revolution is
// made by whole steps of kTwoPiSlot; beyond a million revolutions by a remainder.  NaN or
// infinite tj2000 gives NaN.
float SUNLONG(double tj2000);

// SUNLONG in the default evaluation: the same series in double (T double or Dual), not reduced.
// Given:   tj2000  Julian centuries since JD 2451545.0
// Returns: the Sun's geometric longitude, radians (the Earth's heliocentric one plus pi)
template <typename T>
T sun_series_longitude(T tj2000);

}  // namespace astrekon::detail

#endif
