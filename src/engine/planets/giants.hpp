#ifndef ASTREKON_ENGINE_PLANETS_GIANTS_HPP
#define ASTREKON_ENGINE_PLANETS_GIANTS_HPP

#include <cstdint>

namespace astrekon::detail {

// GIANTS.  Perturbations of Jupiter, Saturn, Uranus and Neptune (bodies 6 to 9).
// Given:   t             Julian centuries since JD 2415020.0
//          body          body index; any index outside 6..9 sets all six outputs to 0
//          eccentricity  element 5 of the body's row of the element table, for this t
// Returns: longitude, radius, mean_longitude, eccentricity_corr, mean_anomaly, latitude:
//          the six corrections (degrees, AU, radians, pure number, radians, radians),
//          every one written on every call
void GIANTS(double t, int16_t body, double eccentricity, float& longitude, float& radius,
            float& mean_longitude, float& eccentricity_corr, float& mean_anomaly, float& latitude);

}  // namespace astrekon::detail

#endif
