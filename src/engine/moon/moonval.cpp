#include "engine/moon/moonval.hpp"

#include <cmath>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/core/nutation.hpp"
#include "engine/moon/lunar_series.hpp"
#include "engine/moon/lunar_sums.hpp"

namespace astrekon::detail {

float reduce_node(double x) {
  const double y = FNUDOUBLE(x);
  float node = to_single(y);
  // The revolution count can round up for a sum just below a whole number of revolutions.
  if (y < 0.0) node = to_single(360.0 + static_cast<double>(node));
  return node;
}

MoonRecord MOONVAL(float offset, int16_t node_mode, double tj2000, bool refitted) {
  float nutation_longitude = 0.0F;
  float nutation_obliquity = 0.0F;

  const LunarArguments a = lunar_arguments(tj2000);
  const LunarSums sums = lunar_sums(a, refitted);
  NUTATION(tj2000, nutation_longitude, nutation_obliquity);

  // Apparent longitude: the periodic sum and the nutation in longitude added to the mean
  // longitude in radians, then back to degrees with the offset.
  const double p = FNRDOUBLE(sums.longitude);
  const double q = FNR(nutation_longitude);
  const double s = (p + q) + a.l_prime;
  const double moon_longitude = FNUDOUBLE(static_cast<double>(offset) + FNDDOUBLE(s));

  // Latitude: the periodic sum scaled by a factor that depends on the mean node.
  double sum_b = sums.latitude;
  if (refitted) sum_b = sum_b + sums.refitted_latitude;
  const double w1 = 0.0004664 * a.cos_omega;
  const double w2 = 0.0000754;
  const double factor = (1.0 - w2) - w1;
  const float latitude_radians = to_single(FNRDOUBLE(sum_b) * factor);
  const float moon_latitude = FND(latitude_radians);

  // Distance from the Earth's centre: the periodic sum about the mean distance.
  const float moon_distance = to_single(sums.distance + 385000.56);

  // The mean node in degrees, through radians and back, and the true node from it.
  const double omega_degrees = FNDDOUBLE(a.omega);
  const float true_node =
      to_single((95.96 * a.sin_omega + static_cast<double>(sums.node)) * 0.0002777777777777778 +
                omega_degrees);
  const double x = node_mode == -1 ? static_cast<double>(true_node) + static_cast<double>(offset)
                                   : static_cast<double>(offset) + omega_degrees;

  MoonRecord moon;
  moon.longitude = moon_longitude;
  moon.node = reduce_node(x);
  moon.latitude = moon_latitude;
  moon.distance = moon_distance;
  return moon;
}

}  // namespace astrekon::detail
