#include "engine/planets/inner_planets.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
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
    sum = sum + term.amplitude * std::cos(argument);
  }
  return sum;
}

}  // namespace

void MERCURY(const MeanAnomalyTable& mean_anomaly, float& longitude, float& radius) {
  const Anomalies a = anomalies_of(mean_anomaly, 0.0);
  longitude = to_single(cosine_sum(kMercuryLongitude, a));
  radius = to_single(cosine_sum(kMercuryRadius, a));
}

void VENUS(double t, const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly,
           float& longitude, float& radius, float& mean_longitude, float& mean_anomaly_corr) {
  // Long-period term, degrees, moving the mean anomaly alone.
  const float x = to_single(0.00077 * std::sin(2.6227 * t + 4.1406));
  mean_longitude = FNR(x);
  mean_anomaly_corr = mean_longitude;

  const Anomalies a = anomalies_of(mean_anomaly, sun_mean_anomaly);
  longitude = to_single(cosine_sum(kVenusLongitude, a));
  radius = to_single(cosine_sum(kVenusRadius, a));
}

void MARS(const MeanAnomalyTable& mean_anomaly, double sun_mean_anomaly, float& longitude,
          float& radius, float& mean_longitude, float& mean_anomaly_corr) {
  const Anomalies a = anomalies_of(mean_anomaly, sun_mean_anomaly);

  // Long-period term of argument 3 Ju - 8 Ma + 4 Su, degrees, moving the mean anomaly alone.
  const double f = 3.0 * a[kJu] - 8.0 * a[kMa] + 4.0 * a[kSu];
  const float x = to_single(-(0.01133 * std::sin(f) + 0.00933 * std::cos(f)));
  mean_longitude = FNR(x);
  mean_anomaly_corr = mean_longitude;

  longitude = to_single(cosine_sum(kMarsLongitude, a));
  radius = to_single(cosine_sum(kMarsRadius, a));
}

}  // namespace astrekon::detail
