#ifndef ASTREKON_ENGINE_DRIVER_SUNPOS_HPP
#define ASTREKON_ENGINE_DRIVER_SUNPOS_HPP

#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// SUNPOS.  The Sun for one moment: TJ2000, the Earth's eccentricity and the Sun's mean
// anomaly, the eccentric anomaly, the radius vector with five perturbation terms and the
// geometric longitude.
// Given:   offset                degrees added to the longitude written to slot 1
//          julian_day            Julian day
//          hours, seconds        added to the Julian day
//          t                     Julian centuries since JD 2415020.0
// Returns: longitudes[1]         the Sun's geometric longitude + offset, degrees, 0..360
//          work.sun              geometric longitude (radians), radius vector (AU), mean anomaly
//                                (radians), TJ2000, and a copy of longitudes[1]
//          work.eccentricity     the Earth's orbital eccentricity
void SUNPOS(WorkArea& work, float offset, float* longitudes, double julian_day, float hours,
            float seconds, double t);

}  // namespace astrekon::detail

#endif
