#ifndef ASTREKON_ENGINE_PLANETS_KEPLER_HPP
#define ASTREKON_ENGINE_PLANETS_KEPLER_HPP

#include "engine/core/dual.hpp"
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

// Kepler's equation in the default evaluation: the eccentric anomaly E of M = E - e sin E by
// Newton's method in double to the rounding of double, its rate from the equation
// itself (dE = (dM + sin E de) / (1 - e cos E)), and the true anomaly from it as the angle of
// (cos E - e, sqrt(1 - e^2) sin E), whose quadrant the two-argument arctangent keeps.
// Given:   m  mean anomaly, radians (any value)
//          e  eccentricity, 0 <= e < 1
// Returns: the true anomaly, radians, -pi..pi
template <typename T>
T true_anomaly(T m, T e);

}  // namespace astrekon::detail

#endif
