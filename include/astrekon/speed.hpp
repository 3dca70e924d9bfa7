// ASTREKON: a body's speed in longitude.
#ifndef ASTREKON_SPEED_HPP
#define ASTREKON_SPEED_HPP

#include <array>

#include "astrekon/astrekon.hpp"

namespace astrekon {

// The speed of a body's apparent geocentric longitude, degrees a day, negative while it moves
// retrograde.  It is taken from the longitudes themselves by the difference the station search
// uses, so that its sign changes where find_events puts a station: the five-point central
// difference (8 (L(jd + h) - L(jd - h)) - (L(jd + 2h) - L(jd - 2h))) / 12h, h the body's
// half-width of the station scan (half a day to two days; half a day for the Sun and Moon);
// near an edge of a segment of Pluto's or a minor body's corrections, where the longitude may
// step, the three-point difference on the moment's own side.  Reentrant; it computes the
// body's longitude at four moments (the segment edges are made once, at the first call of this
// or of the event search, and shared).
// Given:   body      the body
//          jd_tt     the moment, Julian day (TT)
//          options   as for compute (the offset does not change the speed)
// Returns: (result)  degrees a day
ASTREKON_API double longitude_speed(Body body, double jd_tt, const Options& options);

// longitude_speed of every body at once, bit for bit: the same differences, from the longitudes
// at no more than eight moments (jd +- 0.5, 1, 2 and 4 days), each of them computed once
// (compute_longitudes) for the bodies that need it, in place of four moments of each body.
// Given:   jd_tt     the moment, Julian day (TT)
//          options   as for compute: the speeds of the bodies of options.bodies
// Returned: out      degrees a day by body index; NaN for a body not in options.bodies (and in
//                    slot 0, which holds no body)
using Speeds = std::array<double, kBodySlots>;
ASTREKON_API void longitude_speeds(double jd_tt, const Options& options, Speeds& out);

}  // namespace astrekon

#endif
