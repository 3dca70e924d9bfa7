#ifndef ASTREKON_ENGINE_PLANETS_INNER_PLANETS_HPP
#define ASTREKON_ENGINE_PLANETS_INNER_PLANETS_HPP

#include <array>

#include "engine/core/work_area.hpp"

namespace astrekon::detail {

using MeanAnomalyTable = std::array<float, kBodySlots>;

// MERCURY.  Perturbations of Mercury by Venus and Jupiter.
// Given:   mean_anomaly  the mean anomaly table, radians (slots 3..15)
// Returns: longitude     longitude correction, degrees
//          radius        radius correction, AU
void MERCURY(const MeanAnomalyTable& mean_anomaly, float& longitude, float& radius);

// VENUS.  Perturbations of Venus by the Earth and Jupiter, and its long-period term.
// Given:   t                  Julian centuries since JD 2415020.0
//          mean_anomaly       the mean anomaly table, radians
//          sun_mean_anomaly   the Sun's mean anomaly, radians
// Returns: longitude          longitude correction, degrees
//          radius             radius correction, AU
//          mean_longitude     mean-longitude correction, radians (the long-period term)
//          mean_anomaly_corr  mean-anomaly correction, radians (the same value)
void VENUS(double t, const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly,
           float& longitude, float& radius, float& mean_longitude, float& mean_anomaly_corr);

// MARS.  Perturbations of Mars by the Earth, Venus and Jupiter, and its long-period term.
// Given and returned as for VENUS, without t.
void MARS(const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly, float& longitude,
          float& radius, float& mean_longitude, float& mean_anomaly_corr);

}  // namespace astrekon::detail

#endif
