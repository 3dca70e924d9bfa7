#ifndef ASTREKON_ENGINE_DRIVER_BODY_ROUTINES_HPP
#define ASTREKON_ENGINE_DRIVER_BODY_ROUTINES_HPP

#include <cstdint>

#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// The body's own routine, chosen by body index, filling work.correction (which the caller has
// cleared).  A body without a routine keeps the cleared record and is placed from its mean
// elements.  With work.refitted set, a body whose refitted series cover t takes them in place
// of its written corrections or added to them (minor/refitted.hpp).
// Given:   work              the work area, with the element table and the mean anomaly table
//          body              body index 3..15
//          t                 Julian centuries since JD 2415020.0
//          sun_mean_anomaly  the Sun's mean anomaly, radians
// Returns: work.correction
void call_body_routine(WorkArea& work, int16_t body, double t, double sun_mean_anomaly);

// The declination correction of the body, degrees, subtracted from its declination in the
// all-bodies mode: PLUTOCORR for Pluto (body 10), 0 for every other body, and 0 for Pluto too
// where the refitted ephemeris (work.refitted) covers t.
// Given: work, the work area; body, body index 3..15; t, Julian centuries since JD 2415020.0.
float declination_correction(const WorkArea& work, int16_t body, double t);

}  // namespace astrekon::detail

#endif
