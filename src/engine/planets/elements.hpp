#ifndef ASTREKON_ENGINE_PLANETS_ELEMENTS_HPP
#define ASTREKON_ENGINE_PLANETS_ELEMENTS_HPP

#include "engine/core/default_records.hpp"
#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// ELEMENTS.  The mean orbital elements of bodies 3 to 15 for one moment, from the polynomial
// table (planets/element_table.hpp).
// Given:   t      Julian centuries since JD 2415020.0
// Returns: work.elements rows 3..15, elements 1..7: mean longitude (degrees, 0..360), daily
//          motion (degrees per day), longitudes of perihelion and of the ascending node
//          (degrees, not reduced), eccentricity, inclination (degrees), semi-major axis (AU).
//          Nothing else in the work area is touched.
void ELEMENTS(WorkArea& work, double t);

// The mean orbital elements of one body in the default evaluation: the same polynomials in
// double throughout (T double or Dual, dual.hpp), the mean longitude from the unfinished
// revolution of its linear term as in ELEMENTS.
// Given:   body  body index 3..15
//          t     Julian centuries since JD 2415020.0
// Returns: the elements (degrees, pure number, AU; see OrbitElements)
template <typename T>
OrbitElements<T> mean_elements(int body, T t);

}  // namespace astrekon::detail

#endif
