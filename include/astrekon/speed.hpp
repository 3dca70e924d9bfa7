// ASTREKON: a body's speed in longitude.
#ifndef ASTREKON_SPEED_HPP
#define ASTREKON_SPEED_HPP

#include <array>
#include <cstddef>

#include "astrekon/astrekon.h"
#include "astrekon/bodies.hpp"
#include "astrekon/positions.hpp"
#include "astrekon/range.hpp"

namespace astrekon {

// The speed of a body's apparent geocentric longitude, degrees a day, negative while it moves
// retrograde.  In the default (refitted) ephemeris it is the derivative carried through the
// evaluation of the longitude itself (BodyPosition::longitude_speed of compute_body).  As
// written it is taken from the longitudes by the difference the station search uses: the
// five-point central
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

// longitude_speed of every body at once, bit for bit: in the default ephemeris one computation
// with speeds; as written the same differences, from the longitudes
// at no more than eight moments (jd +- 0.5, 1, 2 and 4 days), each of them computed once
// (compute_longitudes) for the bodies that need it, in place of four moments of each body.
// Given:   jd_tt     the moment, Julian day (TT)
//          options   as for compute: the speeds of the bodies of options.bodies
// Returned: out      degrees a day by body index; NaN for a body not in options.bodies (and in
//                    slot 0, which holds no body)
using Speeds = std::array<double, kBodySlots>;
ASTREKON_API void longitude_speeds(double jd_tt, const Options& options, Speeds& out);

// longitude_speeds at a moment given in UT, as the tool and the Python module give the speeds
// of a moment in UT: in the default ephemeris the speeds at its TT (tt_of_ut), per day of TT;
// as written the same differences over moments spaced in UT, jd_ut +- h and +- 2h,
// each taken to TT with its own Delta T (so that moments of a table a day apart share them),
// and divided by their span in TT; a body whose five points would cross a segment's edge takes
// its longitude_speed at jd_ut + delta_t.  The speeds differ from longitude_speeds at the
// moment's TT only by what the single-precision longitudes leave (a few 1e-5 degrees a day).
// Given:   jd_ut     the moment, Julian day (UT)
//          delta_t   TT - UT, seconds; NaN: delta_t_at of each moment taken
//          options   as for longitude_speeds
// Returned: out      as for longitude_speeds
ASTREKON_API void longitude_speeds_ut(double jd_ut, double delta_t, const Options& options,
                                      Speeds& out);

// The speeds at the moments first .. first + count - 1 of a range (Range::at's Julian days, in
// UT when `ut`, with delta_t as for longitude_speeds_ut, else in TT), into out[0 .. count - 1]:
// bit for bit longitude_speeds_ut (or longitude_speeds) of each moment.  In the default
// ephemeris each moment is one computation with speeds, or none where `known` (below) carries
// the speeds already.  As written, moments a whole number
// of half days apart share the longitudes their differences have in common, so that a daily
// table takes about two computations of the bodies a moment for its speeds, not eight.
// `known`, when given, holds compute of each of the count moments with the same options (in TT,
// the moment's own TT as the speeds take it): their longitudes then stand for those moments'
// own, the same bits, and a daily table's speeds take about a third of a computation a moment.
// Reentrant, allocation-free.
ASTREKON_API void range_speeds(const Range& range, std::size_t first, std::size_t count, bool ut,
                               double delta_t, const Options& options, Speeds* out,
                               const Positions* known = nullptr);

}  // namespace astrekon

#endif
