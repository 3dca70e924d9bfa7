#ifndef ASTREKON_ENGINE_SUN_SUNLONG_HPP
#define ASTREKON_ENGINE_SUN_SUNLONG_HPP

#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// SUNLONG.  The Sun's geometric geocentric ecliptic longitude, mean equinox and ecliptic of
// date, from the abridged series of the Earth's heliocentric longitude plus pi.
// Given:   work.pi, work.two_pi  the pi and two-pi slots (set by the caller)
//          tj2000                Julian centuries since JD 2451545.0
// Returns: longitude             radians, 0..two pi (single)
// The reduction into one revolution is made by whole steps of the two-pi slot; beyond a
// million revolutions by a remainder.  NaN or infinite tj2000 gives NaN.
void SUNLONG(const WorkArea& work, float& longitude, double tj2000);

}  // namespace astrekon::detail

#endif
