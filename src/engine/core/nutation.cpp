#include "engine/core/nutation.hpp"

#include <cmath>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"

namespace astrekon::detail {

void NUTATION(double tj2000, float& nutation_longitude, float& nutation_obliquity) {
  // Longitude of the Moon's ascending node, degrees, held in single.
  const double t3 = elem::pow(tj2000, 3.0);
  const double t2 = tj2000 * tj2000;
  const float node_degrees =
      to_single((t3 * 2.222222222222222e-06 + t2 * 0.0020708) - 1934.136261 * tj2000 + 125.04452);
  const double node = FNR(node_degrees);
  // Mean longitudes of the Sun and the Moon, radians.
  const double sun = FNRDOUBLE(36000.7698 * tj2000 + 280.4665);
  const double moon = FNRDOUBLE(481267.8813 * tj2000 + 218.3165);

  // Nutation in longitude and in obliquity, arcseconds, term by term in this order; the sine
  // and the cosine of each argument from one joint call.
  double sin_node;
  double cos_node;
  elem::sincos(node, sin_node, cos_node);
  double sin_2node;
  double cos_2node;
  elem::sincos(2.0 * node, sin_2node, cos_2node);
  double sin_2sun;
  double cos_2sun;
  elem::sincos(2.0 * sun, sin_2sun, cos_2sun);
  double sin_2moon;
  double cos_2moon;
  elem::sincos(2.0 * moon, sin_2moon, cos_2moon);
  double a = 0.21 * sin_2node;
  a = a - 0.23 * sin_2moon;
  a = a - 17.2 * sin_node;
  a = a + (-1.32) * sin_2sun;

  double b = 0.57 * cos_2sun;
  b = b - 0.09 * cos_2node;
  b = b + 0.1 * cos_2moon;
  b = b + 9.2 * cos_node;

  const double arcseconds_per_degree = 3600.0;  // 60^2, which pow gives exactly
  nutation_longitude = to_single(a / arcseconds_per_degree);
  nutation_obliquity = to_single(b / arcseconds_per_degree);
}

template <typename T>
void nutation_of(T tj2000, T& longitude, T& obliquity) {
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const T& t = tj2000;
  const T node = (((t * 2.222222222222222e-06 + 0.0020708) * t - 1934.136261) * t + 125.04452) *
                 kRadiansPerDegree;
  const T sun = (36000.7698 * t + 280.4665) * kRadiansPerDegree;
  const T moon = (481267.8813 * t + 218.3165) * kRadiansPerDegree;
  T sin_node;
  T cos_node;
  num::sincos(node, sin_node, cos_node);
  T sin_2node;
  T cos_2node;
  num::sincos(2.0 * node, sin_2node, cos_2node);
  T sin_2sun;
  T cos_2sun;
  num::sincos(2.0 * sun, sin_2sun, cos_2sun);
  T sin_2moon;
  T cos_2moon;
  num::sincos(2.0 * moon, sin_2moon, cos_2moon);
  const T a = ((0.21 * sin_2node - 0.23 * sin_2moon) - 17.2 * sin_node) - 1.32 * sin_2sun;
  const T b = ((0.57 * cos_2sun - 0.09 * cos_2node) + 0.1 * cos_2moon) + 9.2 * cos_node;
  longitude = a / 3600.0;
  obliquity = b / 3600.0;
}

template void nutation_of(double, double&, double&);
template void nutation_of(Dual, Dual&, Dual&);

}  // namespace astrekon::detail
