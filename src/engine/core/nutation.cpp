#include "engine/core/nutation.hpp"

#include <cmath>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"

namespace astrekon::detail {
namespace {

// The sines and cosines of the four terms' arguments (radians), each pair from one joint call.
template <typename T>
struct NutationSines {
  T sin_node, cos_node;    // the Moon's node
  T sin_2node, cos_2node;  // twice the node
  T sin_2sun, cos_2sun;    // twice the Sun's mean longitude
  T sin_2moon, cos_2moon;  // twice the Moon's
};
template <typename T>
NutationSines<T> nutation_sines(const T& node, const T& sun, const T& moon) {
  NutationSines<T> n{};
  num::sincos(node, n.sin_node, n.cos_node);
  num::sincos(2.0 * node, n.sin_2node, n.cos_2node);
  num::sincos(2.0 * sun, n.sin_2sun, n.cos_2sun);
  num::sincos(2.0 * moon, n.sin_2moon, n.cos_2moon);
  return n;
}

}  // namespace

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

  // Nutation in longitude and in obliquity, arcseconds, term by term in this order.
  const NutationSines<double> n = nutation_sines(node, sun, moon);
  double a = 0.21 * n.sin_2node;
  a = a - 0.23 * n.sin_2moon;
  a = a - 17.2 * n.sin_node;
  a = a + (-1.32) * n.sin_2sun;

  double b = 0.57 * n.cos_2sun;
  b = b - 0.09 * n.cos_2node;
  b = b + 0.1 * n.cos_2moon;
  b = b + 9.2 * n.cos_node;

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
  const NutationSines<T> n = nutation_sines(node, sun, moon);
  const T a = ((0.21 * n.sin_2node - 0.23 * n.sin_2moon) - 17.2 * n.sin_node) - 1.32 * n.sin_2sun;
  const T b = ((0.57 * n.cos_2sun - 0.09 * n.cos_2node) + 0.1 * n.cos_2moon) + 9.2 * n.cos_node;
  longitude = a / 3600.0;
  obliquity = b / 3600.0;
}

template void nutation_of(double, double&, double&);
template void nutation_of(Dual, Dual&, Dual&);

}  // namespace astrekon::detail
