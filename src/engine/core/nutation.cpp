#include "engine/core/nutation.hpp"

#include <cmath>

#include "engine/core/angles.hpp"

namespace astrekon::detail {

void NUTATION(double tj2000, float& nutation_longitude, float& nutation_obliquity) {
  // Longitude of the Moon's ascending node, degrees, held in single.
  const double t3 = std::pow(tj2000, 3.0);
  const double t2 = tj2000 * tj2000;
  const float node_degrees =
      to_single((t3 * 2.222222222222222e-06 + t2 * 0.0020708) - 1934.136261 * tj2000 + 125.04452);
  const double node = FNR(node_degrees);
  // Mean longitudes of the Sun and the Moon, radians.
  const double sun = FNRDOUBLE(36000.7698 * tj2000 + 280.4665);
  const double moon = FNRDOUBLE(481267.8813 * tj2000 + 218.3165);

  // Nutation in longitude and in obliquity, arcseconds, term by term in this order.
  double a = 0.21 * std::sin(2.0 * node);
  a = a - 0.23 * std::sin(2.0 * moon);
  a = a - 17.2 * std::sin(node);
  a = a + (-1.32) * std::sin(2.0 * sun);

  double b = 0.57 * std::cos(2.0 * sun);
  b = b - 0.09 * std::cos(2.0 * node);
  b = b + 0.1 * std::cos(2.0 * moon);
  b = b + 9.2 * std::cos(node);

  const double arcseconds_per_degree = std::pow(60.0, 2.0);
  nutation_longitude = to_single(a / arcseconds_per_degree);
  nutation_obliquity = to_single(b / arcseconds_per_degree);
}

}  // namespace astrekon::detail
