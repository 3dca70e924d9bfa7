#ifndef ASTREKON_ENGINE_PLANETS_GIANTS_HPP
#define ASTREKON_ENGINE_PLANETS_GIANTS_HPP

#include <cstdint>

#include "engine/core/default_records.hpp"
#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// GIANTS.  Perturbations of Jupiter, Saturn, Uranus and Neptune (bodies 6 to 9).
// Given:   t             Julian centuries since JD 2415020.0
//          body          body index; any index outside 6..9 gives a record of zeros
//          eccentricity  element 5 of the body's row of the element table, for this t
// Returns: the body's corrections: longitude (degrees), radius (AU), mean_longitude
//          (radians), eccentricity (pure number), mean_anomaly (radians), latitude (radians);
//          a field the body has no term for is 0
CorrectionRecord GIANTS(double t, int16_t body, double eccentricity);

// The corrections of Jupiter to Neptune in the default evaluation: GIANTS's tables and sums in
// double throughout (T double or Dual), the auxiliary angles not rounded to single.
// Given:   body          6..9 (any other gives no corrections)
//          t             Julian centuries since JD 2415020.0
//          eccentricity  the body's mean eccentricity
// Returns: the corrections (CorrectionRecord's units)
template <typename T>
Corrections<T> giant_corrections(int body, T t, T eccentricity);

}  // namespace astrekon::detail

#endif
