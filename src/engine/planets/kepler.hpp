#ifndef ASTREKON_ENGINE_PLANETS_KEPLER_HPP
#define ASTREKON_ENGINE_PLANETS_KEPLER_HPP

#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// Newton's iteration of KEPLER ends after this many evaluations of its step even when it has
// not met its tolerance: far above the six it needs for an eccentricity of magnitude up to 0.8,
// it only bounds the time for eccentricities outside that range.
inline constexpr int kKeplerMaxSteps = 100;

// KEPLER.  Kepler's equation E - e sin E = M by Newton's method to 1e-9 radian, and the true
// anomaly from the half-angle tangent formula.
// Given:   work.eccentricity   e, the orbit's eccentricity (|e| <= 0.8 for convergence)
//          m                   mean anomaly, radians, any magnitude
// Returns: true_anomaly        radians, -pi < v <= pi (single)
//          eccentric_anomaly   radians, 0..two pi up to rounding
//          steps               when given: the number of evaluations of the Newton step
// A mean anomaly that is NaN or infinite gives a NaN eccentric anomaly and kPiSlot as the true
// anomaly.
void KEPLER(const WorkArea& work, float& true_anomaly, double& eccentric_anomaly, double m,
            int* steps = nullptr);

}  // namespace astrekon::detail

#endif
