#ifndef ASTREKON_ENGINE_PLANETS_INNER_PLANETS_HPP
#define ASTREKON_ENGINE_PLANETS_INNER_PLANETS_HPP

#include <array>

#include "engine/core/default_records.hpp"
#include "engine/core/work_area.hpp"
#include "engine/planets/inner_planet_term.hpp"

namespace astrekon::detail {

using MeanAnomalyTable = std::array<float, kBodySlots>;

// MERCURY.  Perturbations of Mercury by Venus and Jupiter.
// Given:   mean_anomaly  the mean anomaly table, radians (slots 3..15)
// Returns: the corrections: longitude (degrees) and radius (AU); the other fields 0
CorrectionRecord MERCURY(const MeanAnomalyTable& mean_anomaly);

// VENUS.  Perturbations of Venus by the Earth and Jupiter, and its long-period term.
// Given:   t                  Julian centuries since JD 2415020.0
//          mean_anomaly       the mean anomaly table, radians
//          sun_mean_anomaly   the Sun's mean anomaly, radians
// Returns: the corrections: longitude (degrees), radius (AU), mean_longitude (radians, the
//          long-period term) and mean_anomaly (radians, the same value); the other fields 0
CorrectionRecord VENUS(double t, const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly);

// MARS.  Perturbations of Mars by the Earth, Venus and Jupiter, and its long-period term.
// Given and returned as for VENUS, without t.
CorrectionRecord MARS(const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly);

// The corrections of Mercury, Venus or Mars in the default evaluation: the same terms as MERCURY,
// VENUS and MARS, in double throughout (T double or Dual).
// Given:   body       3, 4 or 5
//          t          Julian centuries since JD 2415020.0
//          anomalies  the mean anomalies of Mercury, Venus, Mars, Jupiter and the Sun, radians,
//                     by Anomaly (kMe .. kSu)
// Returns: longitude (degrees) and radius (AU); for Venus and Mars also the mean longitude and
//          mean anomaly (radians) of the long-period term
template <typename T>
Corrections<T> inner_planet_corrections(int body, T t,
                                        const std::array<T, kAnomalyCount>& anomalies);

}  // namespace astrekon::detail

#endif
