#include "engine/sun/sunlong.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/elementary.hpp"
#include "engine/core/precision.hpp"
#include "engine/core/reduction.hpp"
#include "engine/sun/earth_longitude_series.hpp"

namespace astrekon::detail {

float SUNLONG(double tj2000) {
  const double tau = tj2000 * 0.1;  // Julian millennia

  // Each group summed in table order; the argument goes to the cosine unreduced.
  std::array<double, kEarthLongitudeGroups> sum{};
  for (const EarthLongitudeTerm& term : kEarthLongitudeSeries) {
    auto& total = sum[static_cast<std::size_t>(term.group)];
    total = term.a * elem::cos(term.b + term.k * tau) + total;
  }

  double s = sum[1] * tau;
  s = elem::pow(tau, 5.0) * sum[5] + s;
  s = elem::pow(tau, 4.0) * sum[4] + s;
  s = elem::pow(tau, 3.0) * sum[3] + s;
  s = tau * tau * sum[2] + s;
  s = s + sum[0];

  // From 1e-8 radian to radians, and from the Earth's heliocentric longitude to the Sun's
  // geocentric one.
  const double lambda = s / elem::pow(10.0, 8.0) + kPiSlot;
  return to_single(reduce_by_steps(lambda, kTwoPiSlot));
}

template <typename T>
T sun_series_longitude(T tj2000) {
  const T tau = tj2000 * 0.1;
  std::array<T, kEarthLongitudeGroups> sum{};
  for (const EarthLongitudeTerm& term : kEarthLongitudeSeries) {
    auto& total = sum[static_cast<std::size_t>(term.group)];
    total = term.a * num::cos(term.b + term.k * tau) + total;
  }
  // Horner's rule over the powers of tau.
  T s = sum[5];
  for (int g = 4; g >= 0; --g) s = s * tau + sum[static_cast<std::size_t>(g)];
  return s * 1e-8 + 3.14159265358979323846;
}

template double sun_series_longitude(double);
template Dual sun_series_longitude(Dual);

}  // namespace astrekon::detail
