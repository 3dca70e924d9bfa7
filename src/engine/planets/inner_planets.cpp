#include "engine/planets/inner_planets.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/planets/inner_planet_terms.hpp"

namespace astrekon::detail {

namespace {

using Anomalies = std::array<double, kAnomalyCount>;

// The mean anomalies of Mercury to Jupiter from their slots of the mean anomaly table, widened
// to double, and the Sun's as given.
Anomalies anomalies_of(const MeanAnomalyTable& table, double sun) {
  Anomalies a{};
  a[kMe] = table[3];
  a[kVe] = table[4];
  a[kMa] = table[5];
  a[kJu] = table[6];
  a[kSu] = sun;
  return a;
}

// Sum of amplitude times cos(argument) over a term list, in list order, in double.  Each
// argument is formed left to right as printed: the first multiple, plus the second (when
// there is one), plus the phase; the multiples are not rounded.
template <std::size_t N>
double cosine_sum(const std::array<CosineTerm, N>& terms, const Anomalies& a) {
  double sum = 0.0;
  for (const CosineTerm& term : terms) {
    double argument = term.multiplier1 * a[static_cast<std::size_t>(term.anomaly1)];
    if (term.anomaly2 != kNone) {
      argument = argument + term.multiplier2 * a[static_cast<std::size_t>(term.anomaly2)];
    }
    argument = argument + term.phase;
    sum = sum + term.amplitude * elem::cos(argument);
  }
  return sum;
}

}  // namespace

CorrectionRecord MERCURY(const MeanAnomalyTable& mean_anomaly) {
  const Anomalies a = anomalies_of(mean_anomaly, 0.0);
  CorrectionRecord c;
  c.longitude = to_single(cosine_sum(kMercuryLongitude, a));
  c.radius = to_single(cosine_sum(kMercuryRadius, a));
  return c;
}

CorrectionRecord VENUS(double t, const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly) {
  CorrectionRecord c;
  // Long-period term, degrees, moving the mean anomaly alone.
  const float x = to_single(0.00077 * elem::sin(2.6227 * t + 4.1406));
  c.mean_longitude = FNR(x);
  c.mean_anomaly = c.mean_longitude;

  const Anomalies a = anomalies_of(mean_anomaly, sun_mean_anomaly);
  c.longitude = to_single(cosine_sum(kVenusLongitude, a));
  c.radius = to_single(cosine_sum(kVenusRadius, a));
  return c;
}

CorrectionRecord MARS(const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly) {
  CorrectionRecord c;
  const Anomalies a = anomalies_of(mean_anomaly, sun_mean_anomaly);

  // Long-period term of argument 3 Ju - 8 Ma + 4 Su, degrees, moving the mean anomaly alone.
  const double f = 3.0 * a[kJu] - 8.0 * a[kMa] + 4.0 * a[kSu];
  const float x = to_single(-(0.01133 * elem::sin(f) + 0.00933 * elem::cos(f)));
  c.mean_longitude = FNR(x);
  c.mean_anomaly = c.mean_longitude;

  c.longitude = to_single(cosine_sum(kMarsLongitude, a));
  c.radius = to_single(cosine_sum(kMarsRadius, a));
  return c;
}

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// cosine_sum in the default evaluation.
template <typename T, std::size_t N>
T cosine_sum_of(const std::array<CosineTerm, N>& terms, const std::array<T, kAnomalyCount>& a) {
  T sum{};
  for (const CosineTerm& term : terms) {
    T argument = term.multiplier1 * a[static_cast<std::size_t>(term.anomaly1)];
    if (term.anomaly2 != kNone) {
      argument = argument + term.multiplier2 * a[static_cast<std::size_t>(term.anomaly2)];
    }
    sum = sum + term.amplitude * num::cos(argument + term.phase);
  }
  return sum;
}

}  // namespace

template <typename T>
Corrections<T> inner_planet_corrections(int body, T t, const std::array<T, kAnomalyCount>& a) {
  Corrections<T> c;
  if (body == 3) {
    c.longitude = cosine_sum_of(kMercuryLongitude, a);
    c.radius = cosine_sum_of(kMercuryRadius, a);
  } else if (body == 4) {
    c.mean_longitude = 0.00077 * num::sin(2.6227 * t + 4.1406) * kRadiansPerDegree;
    c.mean_anomaly = c.mean_longitude;
    c.longitude = cosine_sum_of(kVenusLongitude, a);
    c.radius = cosine_sum_of(kVenusRadius, a);
  } else if (body == 5) {
    const T f = 3.0 * a[kJu] - 8.0 * a[kMa] + 4.0 * a[kSu];
    T sin_f;
    T cos_f;
    num::sincos(f, sin_f, cos_f);
    c.mean_longitude = -(0.01133 * sin_f + 0.00933 * cos_f) * kRadiansPerDegree;
    c.mean_anomaly = c.mean_longitude;
    c.longitude = cosine_sum_of(kMarsLongitude, a);
    c.radius = cosine_sum_of(kMarsRadius, a);
  }
  return c;
}

template Corrections<double> inner_planet_corrections(int, double,
                                                      const std::array<double, kAnomalyCount>&);
template Corrections<Dual> inner_planet_corrections(int, Dual,
                                                    const std::array<Dual, kAnomalyCount>&);

}  // namespace astrekon::detail
