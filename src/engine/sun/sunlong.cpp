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

namespace {

constexpr std::size_t kTerms = kEarthLongitudeSeries.size();

// The series' frequencies, each once (terms of several groups share them), which term takes
// which, and the cosine and sine of every term's phase, so that each term's cosine comes from
// its frequency's by angle addition: cos(B + K tau) = cos B cos K tau - sin B sin K tau.
struct EarthSeriesPlan {
  std::array<double, kTerms> frequencies{};
  std::size_t count = 0;
  std::array<std::size_t, kTerms> frequency_of{};
  std::array<double, kTerms> cos_phase{};
  std::array<double, kTerms> sin_phase{};
};

EarthSeriesPlan make_plan() {
  EarthSeriesPlan p;
  for (std::size_t i = 0; i < kTerms; ++i) {
    const EarthLongitudeTerm& term = kEarthLongitudeSeries[i];
    std::size_t j = 0;
    while (j < p.count && p.frequencies[j] != term.k) ++j;
    if (j == p.count) p.frequencies[p.count++] = term.k;
    p.frequency_of[i] = j;
    elem::sincos(term.b, p.sin_phase[i], p.cos_phase[i]);
  }
  return p;
}

// Made once, at the first call (the initialisation of a local static is safe across threads).
const EarthSeriesPlan& plan() {
  static const EarthSeriesPlan p = make_plan();
  return p;
}

}  // namespace

template <typename T>
T sun_series_longitude(T tj2000) {
  const T tau = tj2000 * 0.1;
  const EarthSeriesPlan& p = plan();
  std::array<T, kTerms> sines{};
  std::array<T, kTerms> cosines{};
  for (std::size_t j = 0; j < p.count; ++j)
    num::sincos(p.frequencies[j] * tau, sines[j], cosines[j]);
  std::array<T, kEarthLongitudeGroups> sum{};
  for (std::size_t i = 0; i < kTerms; ++i) {
    const EarthLongitudeTerm& term = kEarthLongitudeSeries[i];
    const std::size_t j = p.frequency_of[i];
    auto& total = sum[static_cast<std::size_t>(term.group)];
    total = term.a * (p.cos_phase[i] * cosines[j] - p.sin_phase[i] * sines[j]) + total;
  }
  // Horner's rule over the powers of tau.
  T s = sum[5];
  for (int g = 4; g >= 0; --g) s = s * tau + sum[static_cast<std::size_t>(g)];
  return s * 1e-8 + 3.14159265358979323846;
}

template double sun_series_longitude(double);
template Dual sun_series_longitude(Dual);

}  // namespace astrekon::detail
