// ASTREKON: the C++ API.
//
// Positions of the Sun, the Moon, Mercury to Pluto, Chiron, Ceres, Pallas, Juno and Vesta for
// one moment, as value types.  Every call owns its work area on the stack, so the API is
// reentrant and may be used from many threads at once; no call allocates on the heap (the
// batch helpers only size the caller's vector and start the threads asked for).  In the
// as-written ephemeris (Options::ephemeris, ephemeris.hpp) every result is bit-identical to what
// the C interface (astrekon.h) returns for the same inputs, but for a longitude the C functions
// give a hair outside 0 .. 360 (the Sun's just after an equinox), which every longitude here is
// reduced to (circle_degrees, angles.hpp); the default, refitted ephemeris
// mends the written tables where they stray from a JPL-based ephemeris.  On Windows
// the DLL exports the C interface only: use the C++ API from the static library there.
//
// Units: longitudes, latitudes, declinations and offsets in degrees unless a name says
// otherwise; distances in AU, the Moon's in kilometres; times as Julian days (JD) in
// Terrestrial Time unless a name says UT.
//
// This header only gathers the others; include it, or the few a file needs.
//
// A short example, Mars at 2024-03-20 12:00 UT:
//
//   const double jd_ut = *astrekon::julian_day({2024, 3, 20, 12, 0, 0.0});
//   const double jd_tt = astrekon::tt_of_ut(jd_ut);  // Delta T from the library's table
//   const astrekon::Positions p = astrekon::compute(astrekon::Moment::from_julian_day(jd_tt));
//   const double mars = p[astrekon::Body::Mars].longitude;  // degrees
#ifndef ASTREKON_ASTREKON_HPP
#define ASTREKON_ASTREKON_HPP

#include "astrekon/angles.hpp"       // IWYU pragma: export
#include "astrekon/aspects.hpp"      // IWYU pragma: export
#include "astrekon/astrekon.h"       // IWYU pragma: export
#include "astrekon/bodies.hpp"       // IWYU pragma: export
#include "astrekon/calendar.hpp"     // IWYU pragma: export
#include "astrekon/chart.hpp"        // IWYU pragma: export
#include "astrekon/compute.hpp"      // IWYU pragma: export
#include "astrekon/ephemeris.hpp"    // IWYU pragma: export
#include "astrekon/events.hpp"       // IWYU pragma: export
#include "astrekon/longitudes.hpp"   // IWYU pragma: export
#include "astrekon/member_set.hpp"   // IWYU pragma: export
#include "astrekon/moment.hpp"       // IWYU pragma: export
#include "astrekon/moment_text.hpp"  // IWYU pragma: export
#include "astrekon/points.hpp"       // IWYU pragma: export
#include "astrekon/positions.hpp"    // IWYU pragma: export
#include "astrekon/range.hpp"        // IWYU pragma: export
#include "astrekon/speed.hpp"        // IWYU pragma: export
#include "astrekon/techniques.hpp"   // IWYU pragma: export
#include "astrekon/time_scales.hpp"  // IWYU pragma: export
#include "astrekon/version.hpp"      // IWYU pragma: export
#include "astrekon/zodiac.hpp"       // IWYU pragma: export

#endif
