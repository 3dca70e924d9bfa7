#ifndef ASTREKON_ENGINE_DRIVER_BODY_POSITION_HPP
#define ASTREKON_ENGINE_DRIVER_BODY_POSITION_HPP

#include <cstdint>

#include "engine/core/work_area.hpp"
#include "engine/driver/calc.hpp"

namespace astrekon::detail {

// The values of the moment that CALC has set up and every body position reads.
struct Moment {
  double t = 0.0;                        // Julian centuries since JD 2415020.0
  double sun_mean_anomaly = 0.0;         // radians, for the inner planets' perturbations
  float sun_distance = 0.0F;             // R, AU
  float sun_distance_root = 0.0F;        // R^0.5, single, the same for every body of the moment
  float sun_distance_cubed_root = 0.0F;  // R^1.5, single, likewise
  float earth_longitude = 0.0F;          // Earth's heliocentric longitude, radians
  float nutation_longitude = 0.0F;       // degrees
  double sin_obliquity = 0.0;
  double cos_obliquity = 0.0;
  float offset = 0.0F;  // degrees added to every longitude written
};

// The body position.  One body's apparent geocentric place from its mean elements and the
// corrections of its own routine.
// Given:   work              the element table, the mean anomaly table and the pi slots of this
//                            moment
//          moment            the Sun, nutation and obliquity of this moment
//          body              body index 3..15
//          with_declination  true in the all-bodies mode: the declination is formed too
// Returns: arrays            longitudes[body] (apparent longitude + offset, degrees, 0..360),
//                            motions[body] (motion indicator, negative while retrograde) and,
//                            with_declination, declinations[body] (hundredths of a degree)
//          (result)          the body's heliocentric distance with its radius correction, AU
float body_position(WorkArea& work, const Moment& moment, int16_t body, BodyArrays arrays,
                    bool with_declination);

}  // namespace astrekon::detail

#endif
