// ASTREKON: the positions for one moment; the nutation and the obliquity of the ecliptic.
#ifndef ASTREKON_COMPUTE_HPP
#define ASTREKON_COMPUTE_HPP

#include "astrekon/astrekon.h"
#include "astrekon/bodies.hpp"
#include "astrekon/moment.hpp"
#include "astrekon/positions.hpp"

namespace astrekon {

// The positions for one moment: the Sun and bodies 3..15 (11..15 with minor_only) with
// longitude, motion indicator and declination, as the C function CALC gives them in its
// all-bodies mode; the Moon from MOONVAL, its declination through CALC's Moon-declination mode
// exactly as a host does it: MOONVAL's longitude (which includes the offset) goes into slot 2
// of the longitude array rounded to single precision, and its latitude into slot 2 of the
// declination array in hundredths of a degree, the latitude in degrees times 100 truncated
// toward zero (so 5.1234 degrees is 512 and -5.1234 is -512; a NaN latitude gives 0).
ASTREKON_API Positions compute(const Moment& moment, const Options& options = {});

// One body, 1 or 3..15, as CALC's single-body mode gives it: longitude and motion indicator,
// no declination (has_declination false).  The Sun comes from the same computation.  The Moon
// is computed as in compute, with its declination.
ASTREKON_API BodyPosition compute_body(Body body, const Moment& moment,
                                       const Options& options = {});

// The Moon alone, as MOONVAL gives it, with the options' offset and node choice.
ASTREKON_API Moon compute_moon(const Moment& moment, const Options& options = {});

// The nutation in longitude and in obliquity, degrees, as NUTATION gives it.
ASTREKON_API Nutation nutation(double tj2000);

// The mean obliquity of the ecliptic (IAU 1980), degrees, for a Julian day in TT.
ASTREKON_API double mean_obliquity(double jd_tt);

// The true obliquity of date, degrees: mean_obliquity plus the engine's nutation in obliquity.
ASTREKON_API double true_obliquity(double jd_tt);

}  // namespace astrekon

#endif
