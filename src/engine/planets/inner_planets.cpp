#include "engine/planets/inner_planets.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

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

// The highest multiple of a mean anomaly in any term.
constexpr int kMaxMultiple = 5;
template <std::size_t N>
constexpr bool multiples_within(const std::array<CosineTerm, N>& terms) {
  for (const CosineTerm& term : terms) {
    if (term.multiplier1 < -kMaxMultiple || term.multiplier1 > kMaxMultiple) return false;
    if (term.multiplier2 < -kMaxMultiple || term.multiplier2 > kMaxMultiple) return false;
  }
  return true;
}
static_assert(multiples_within(kMercuryLongitude) && multiples_within(kMercuryRadius) &&
              multiples_within(kVenusLongitude) && multiples_within(kVenusRadius) &&
              multiples_within(kMarsLongitude) && multiples_within(kMarsRadius));

// The slot of the multiple 0 in the powers below (the multiple m has the slot kZero + m).
constexpr auto kZero = static_cast<std::size_t>(kMaxMultiple);

// The cosines and sines of the multiples -5 .. 5 of each mean anomaly, from its one pair by
// angle addition: every term's argument is a whole-number combination of them.
template <typename T>
struct AnomalyPowers {
  std::array<std::array<T, 2 * kMaxMultiple + 1>, kAnomalyCount> c{};
  std::array<std::array<T, 2 * kMaxMultiple + 1>, kAnomalyCount> s{};

  // Only the multiples up to highest[k] of anomaly k are formed; only those are read.
  AnomalyPowers(const std::array<T, kAnomalyCount>& a,
                const std::array<int, kAnomalyCount>& highest) {
    for (std::size_t k = 0; k < kAnomalyCount; ++k) {
      if (highest[k] == 0) continue;
      auto& ck = c[k];
      auto& sk = s[k];
      constexpr std::size_t zero = kZero;
      const auto top = static_cast<std::size_t>(highest[k]);
      ck[zero] = T(1.0);
      num::sincos(a[k], sk[zero + 1], ck[zero + 1]);
      for (std::size_t m = 2; m <= top; ++m) {
        ck[zero + m] = ck[zero + m - 1] * ck[zero + 1] - sk[zero + m - 1] * sk[zero + 1];
        sk[zero + m] = sk[zero + m - 1] * ck[zero + 1] + ck[zero + m - 1] * sk[zero + 1];
      }
      for (std::size_t m = 1; m <= top; ++m) {
        ck[zero - m] = ck[zero + m];
        sk[zero - m] = -sk[zero + m];
      }
    }
  }
};

// The highest multiple of each anomaly in a body's tables (and, for Mars, its long-period
// term's 3 Ju, 5 Ma + 3 Ma and 4 Su).
template <std::size_t N>
constexpr void raise(std::array<int, kAnomalyCount>& highest,
                     const std::array<CosineTerm, N>& terms) {
  for (const CosineTerm& term : terms) {
    const int m1 = term.multiplier1 < 0 ? -term.multiplier1 : term.multiplier1;
    auto& h1 = highest[static_cast<std::size_t>(term.anomaly1)];
    if (m1 > h1) h1 = m1;
    if (term.anomaly2 == kNone) continue;
    const int m2 = term.multiplier2 < 0 ? -term.multiplier2 : term.multiplier2;
    auto& h2 = highest[static_cast<std::size_t>(term.anomaly2)];
    if (m2 > h2) h2 = m2;
  }
}
template <std::size_t N, std::size_t M>
constexpr std::array<int, kAnomalyCount> highest_of(const std::array<CosineTerm, N>& a,
                                                    const std::array<CosineTerm, M>& b) {
  std::array<int, kAnomalyCount> highest{};
  raise(highest, a);
  raise(highest, b);
  return highest;
}
constexpr auto kMercuryHighest = highest_of(kMercuryLongitude, kMercuryRadius);
constexpr auto kVenusHighest = highest_of(kVenusLongitude, kVenusRadius);
constexpr std::array<int, kAnomalyCount> kMarsHighest = [] {
  auto h = highest_of(kMarsLongitude, kMarsRadius);
  for (const auto& [anomaly, multiple] :
       {std::pair{kJu, 3}, std::pair{kMa, 5}, std::pair{kSu, 4}}) {
    auto& x = h[static_cast<std::size_t>(anomaly)];
    if (multiple > x) x = multiple;
  }
  return h;
}();

// The cosine and sine of each term's phase, made once for each table at its first use (the
// initialisation of a local static is safe across threads).
template <const auto& Terms>
const auto& phases_of() {
  static const auto phases = [] {
    std::array<std::array<double, 2>, std::tuple_size_v<std::decay_t<decltype(Terms)>>> p{};
    for (std::size_t i = 0; i < p.size(); ++i) elem::sincos(Terms[i].phase, p[i][1], p[i][0]);
    return p;
  }();
  return phases;
}

// cosine_sum in the default evaluation: each term's cosine from the anomalies' powers.
template <const auto& Terms, typename T>
T cosine_sum_of(const AnomalyPowers<T>& z) {
  const auto& phases = phases_of<Terms>();
  T sum{};
  for (std::size_t i = 0; i < Terms.size(); ++i) {
    const CosineTerm& term = Terms[i];
    const auto a1 = static_cast<std::size_t>(term.anomaly1);
    const std::size_t m1 = static_cast<std::size_t>(term.multiplier1) + kZero;
    T c = z.c[a1][m1];
    T s = z.s[a1][m1];
    if (term.anomaly2 != kNone) {
      const auto a2 = static_cast<std::size_t>(term.anomaly2);
      const std::size_t m2 = static_cast<std::size_t>(term.multiplier2) + kZero;
      const T c2 = c * z.c[a2][m2] - s * z.s[a2][m2];
      s = s * z.c[a2][m2] + c * z.s[a2][m2];
      c = c2;
    }
    sum = sum + term.amplitude * (c * phases[i][0] - s * phases[i][1]);
  }
  return sum;
}

}  // namespace

template <typename T>
Corrections<T> inner_planet_corrections(int body, T t, const std::array<T, kAnomalyCount>& a) {
  Corrections<T> c;
  const AnomalyPowers<T> z(a, body == 3   ? kMercuryHighest
                              : body == 4 ? kVenusHighest
                                          : kMarsHighest);
  if (body == 3) {
    c.longitude = cosine_sum_of<kMercuryLongitude>(z);
    c.radius = cosine_sum_of<kMercuryRadius>(z);
  } else if (body == 4) {
    c.mean_longitude = 0.00077 * num::sin(2.6227 * t + 4.1406) * kRadiansPerDegree;
    c.mean_anomaly = c.mean_longitude;
    c.longitude = cosine_sum_of<kVenusLongitude>(z);
    c.radius = cosine_sum_of<kVenusRadius>(z);
  } else if (body == 5) {
    // The long-period term's argument 3 Ju - 8 Ma + 4 Su: its cosine and sine from the powers
    // as well (8 Ma as 5 Ma + 3 Ma).
    constexpr auto ju = static_cast<std::size_t>(kJu);
    T cos_f = z.c[ju][kZero + 3];
    T sin_f = z.s[ju][kZero + 3];
    constexpr std::pair<std::size_t, std::size_t> kFactors[] = {
        {static_cast<std::size_t>(kMa), kZero - 5},
        {static_cast<std::size_t>(kMa), kZero - 3},
        {static_cast<std::size_t>(kSu), kZero + 4}};
    for (const auto& [anomaly, k] : kFactors) {
      const T next = cos_f * z.c[anomaly][k] - sin_f * z.s[anomaly][k];
      sin_f = sin_f * z.c[anomaly][k] + cos_f * z.s[anomaly][k];
      cos_f = next;
    }
    c.mean_longitude = -(0.01133 * sin_f + 0.00933 * cos_f) * kRadiansPerDegree;
    c.mean_anomaly = c.mean_longitude;
    c.longitude = cosine_sum_of<kMarsLongitude>(z);
    c.radius = cosine_sum_of<kMarsRadius>(z);
  }
  return c;
}

template Corrections<double> inner_planet_corrections(int, double,
                                                      const std::array<double, kAnomalyCount>&);
template Corrections<Dual> inner_planet_corrections(int, Dual,
                                                    const std::array<Dual, kAnomalyCount>&);

}  // namespace astrekon::detail
