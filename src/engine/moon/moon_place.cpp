// The Moon of the default evaluation (moon_place): the written lunar series in double, with the
// refitted corrections of its arguments and its further rows, every term by angle addition.
#include "engine/moon/lunar_series.hpp"

#include <cstddef>

#include "engine/core/dual.hpp"
#include "engine/core/elementary.hpp"
#include "engine/moon/lunar_series_refit_tables.hpp"
#include "engine/moon/lunar_tables.hpp"

namespace astrekon::detail {
namespace {

// The default evaluation's terms.  A unit phasor cos x + i sin x.
struct Phasor {
  double c;
  double s;
};
constexpr Phasor times(Phasor a, Phasor b) {
  return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}

// The highest multiple of D, M, M' or F in any table.
constexpr int kMaxMultiple = 4;
template <typename Row, std::size_t N>
constexpr bool multiples_within(const Row (&rows)[N]) {
  for (const Row& row : rows) {
    const int k[4] = {row.d, row.m, row.mp, row.f};
    for (int a = 0; a < 4; ++a) {
      if (k[a] < -kMaxMultiple || k[a] > kMaxMultiple) return false;
    }
  }
  return true;
}
static_assert(multiples_within(kLongitudeDistanceTerms) && multiples_within(kLatitudeTerms) &&
              multiples_within(kNodeTerms) && multiples_within(kSeriesLongitudeTerms) &&
              multiples_within(kSeriesLatitudeTerms));
static_assert(numbered_in_order(kSeriesLongitudeTerms) && numbered_in_order(kSeriesLatitudeTerms) &&
              sun_multipliers_within_two(kSeriesLongitudeTerms) &&
              sun_multipliers_within_two(kSeriesLatitudeTerms));

// The powers e^(i k x), k = -kMaxMultiple .. kMaxMultiple, of the four arguments, and their
// rates (radians per century).
class LunarPhasors {
 public:
  LunarPhasors(const double (&angle)[4], const double (&rate)[4]) {
    for (int a = 0; a < 4; ++a) {
      rate_[a] = rate[a];
      Phasor one{};
      elem::sincos(angle[a], one.s, one.c);
      Phasor* p = power_[a] + kMaxMultiple;
      p[0] = {1.0, 0.0};
      for (int k = 1; k <= kMaxMultiple; ++k) {
        p[k] = times(p[k - 1], one);
        p[-k] = {p[k].c, -p[k].s};
      }
    }
  }

  // The phasor of d D + m M + mp M' + f F, and the rate of its argument.
  template <typename Row>
  Phasor of(const Row& row, double& rate) const {
    const int k[4] = {row.d, row.m, row.mp, row.f};
    Phasor z{1.0, 0.0};
    rate = 0.0;
    for (int a = 0; a < 4; ++a) {
      if (k[a] == 0) continue;
      z = times(z, power_[a][k[a] + kMaxMultiple]);
      rate += k[a] * rate_[a];
    }
    return z;
  }

 private:
  Phasor power_[4][2 * kMaxMultiple + 1]{};
  double rate_[4]{};
};

double with_rate(double, double value, double) {
  return value;
}
Dual with_rate(Dual, double value, double rate) {
  return {value, rate};
}

// A term amplitude times x times E^|m|, x having the rate x_rate.
template <typename T>
T eccentric_term(double amplitude, double x, double x_rate, int m, const T& e, const T& e2) {
  const T term = with_rate(e, amplitude * x, amplitude * x_rate);
  if (m == 1 || m == -1) return term * e;
  if (m == 2 || m == -2) return term * e2;
  return term;
}

template <typename T>
T fundamental(const FundamentalArgumentRow& row, T t) {
  const T t2 = t * t;
  return (row.constant + num::revolution_degrees(t * (row.rate / 360.0))) +
         ((row.c2 + row.c3 * t) + row.c4 * t2) * t2;
}

// A correction of a fundamental argument, degrees: constant + rate T + (c2 + c3 T + c4 T^2) T^2,
// its rate term small enough to need no reduction.
template <typename T>
T argument_correction(const FundamentalArgumentRow& row, T t) {
  const T t2 = t * t;
  return (row.constant + row.rate * t) + ((row.c2 + row.c3 * t) + row.c4 * t2) * t2;
}

// A fundamental argument of the default evaluation, degrees: the written one with its
// correction, which weighs in with the refitted weight w.
template <typename T>
T corrected(Fundamental which, T t, const T& w) {
  const T written = fundamental(kFundamentalArguments[which], t);
  if (num::value(w) == 0.0) return written;
  const T correction = argument_correction(kArgumentCorrections[which], t);
  return written + (num::value(w) == 1.0 ? correction : correction * w);
}

}  // namespace

template <typename T>
LunarPlace<T> moon_place(T tj2000, T nutation_longitude, T refitted) {
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const T t = tj2000;
  T l_prime = corrected(kLPrime, t, refitted);
  const T omega = fundamental(kFundamentalArguments[kOmega], t);
  const T args[4] = {corrected(kD, t, refitted), corrected(kM, t, refitted),
                     corrected(kMPrime, t, refitted), corrected(kF, t, refitted)};
  const T a1 = 119.75 + 131.849 * t;
  const T a2 = 53.09 + num::revolution_degrees(t * (479264.29 / 360.0));
  l_prime = l_prime + ((0.000318 * num::sin(a2 * kRadiansPerDegree) +
                        0.001962 * num::sin(omega * kRadiansPerDegree)) +
                       0.003958 * num::sin(a1 * kRadiansPerDegree));
  const T e = 1.0 - (0.002516 + 7.4e-06 * t) * t;
  const T e2 = e * e;

  double angle[4];
  double rate[4];
  for (int a = 0; a < 4; ++a) {
    angle[a] = num::value(args[a]) * kRadiansPerDegree;
    rate[a] = num::rate(args[a]) * kRadiansPerDegree;
  }
  const LunarPhasors phasors(angle, rate);

  // Longitude and distance share their rows' arguments.
  T sum_l{};
  Phasor rows[59];
  double rates[59];
  for (std::size_t i = 0; i < 59; ++i) {
    const LongitudeDistanceRow& row = kLongitudeDistanceTerms[i];
    rows[i] = phasors.of(row, rates[i]);
    sum_l += eccentric_term(row.longitude, rows[i].s, rows[i].c * rates[i], row.m, e, e2);
  }
  // The refitted rows of a sum, weighed by the refitted weight.
  const auto add_rows = [&](const auto& refit_rows, T& sum) {
    if (num::value(refitted) == 0.0) return;
    T added{};
    for (const PeriodicRow& row : refit_rows) {
      double r = 0.0;
      const Phasor z = phasors.of(row, r);
      added += eccentric_term(row.coefficient, z.s, z.c * r, row.m, e, e2);
    }
    sum += num::value(refitted) == 1.0 ? added : added * refitted;
  };
  add_rows(kSeriesLongitudeTerms, sum_l);
  T sum_r{};
  for (int n : kDistanceOrder) {
    const auto i = static_cast<std::size_t>(n - 1);
    const LongitudeDistanceRow& row = kLongitudeDistanceTerms[i];
    sum_r += eccentric_term(row.distance, rows[i].c, -rows[i].s * rates[i], row.m, e, e2);
  }
  T sum_b{};
  const auto add_latitude = [&](const LatitudeRow& row) {
    double r = 0.0;
    const Phasor z = phasors.of(row, r);
    sum_b += eccentric_term(row.latitude, z.s, z.c * r, row.m, e, e2);
  };
  for (const LatitudeRow& row : kLatitudeTerms) add_latitude(row);
  add_rows(kSeriesLatitudeTerms, sum_b);
  T node_sum{};
  for (const NodeRow& row : kNodeTerms) {
    double r = 0.0;
    const Phasor z = phasors.of(row, r);
    node_sum += with_rate(e, row.coefficient * z.s, row.coefficient * z.c * r);
  }

  LunarPlace<T> moon;
  moon.longitude = (l_prime + sum_l) + nutation_longitude;
  T sin_omega;
  T cos_omega;
  num::sincos(omega * kRadiansPerDegree, sin_omega, cos_omega);
  moon.latitude = sum_b * ((1.0 - 0.0000754) - 0.0004664 * cos_omega);
  moon.distance = sum_r + 385000.56;
  moon.mean_node = omega;
  moon.true_node = omega + (95.96 * sin_omega + node_sum) * (1.0 / 3600.0);
  return moon;
}

template LunarPlace<double> moon_place(double, double, double);
template LunarPlace<Dual> moon_place(Dual, Dual, Dual);

bool inside_lunar_series_span(double t) {
  return kLunarSeriesFrom <= t && t < kLunarSeriesTo;
}

}  // namespace astrekon::detail
