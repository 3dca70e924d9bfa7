#include "engine/moon/lunar_series.hpp"

#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/moon/lunar_refit_tables.hpp"
#include "engine/moon/lunar_tables.hpp"

namespace astrekon::detail {
namespace {

// Rows of the fundamental argument table.
enum Fundamental : std::size_t { kLPrime, kM, kMPrime, kD, kF, kOmega };

// The tables' shapes that the walkers below rely on.
template <typename Row, std::size_t N>
constexpr bool numbered_in_order(const Row (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].n != static_cast<int>(i) + 1) return false;
  }
  return true;
}
template <typename Row, std::size_t N>
constexpr bool sun_multipliers_within_two(const Row (&rows)[N]) {
  for (const Row& row : rows) {
    if (row.m < -2 || row.m > 2) return false;
  }
  return true;
}
template <typename Row, std::size_t N>
constexpr bool groups_consecutive(const Row (&rows)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (rows[i].group != rows[i - 1].group && rows[i].group != rows[i - 1].group + 1) return false;
  }
  return rows[0].group == 1;
}
constexpr bool distance_order_valid() {
  for (int n : kDistanceOrder) {
    if (n < 1 || n > 59 || kLongitudeDistanceTerms[n - 1].distance == 0.0) return false;
  }
  return true;
}
static_assert(numbered_in_order(kLongitudeDistanceTerms) && numbered_in_order(kLatitudeTerms) &&
              numbered_in_order(kNodeTerms) && numbered_in_order(kRefittedLatitudeTerms));
static_assert(sun_multipliers_within_two(kLongitudeDistanceTerms) &&
              sun_multipliers_within_two(kLatitudeTerms) &&
              sun_multipliers_within_two(kRefittedLatitudeTerms));
static_assert(groups_consecutive(kLongitudeDistanceTerms) && groups_consecutive(kNodeTerms));
static_assert(distance_order_valid());

// One fundamental argument, degrees: the constant, plus the rate term reduced to one revolution
// (for a negative rate the positive product is reduced and subtracted), plus the polynomial part.
double fundamental_argument(const FundamentalArgumentRow& row, double t, double t2) {
  const double rate_term = row.rate >= 0.0 ? FNUDOUBLE(row.rate * t) : -FNUDOUBLE(-row.rate * t);
  const double polynomial = ((row.c2 + row.c3 * t) + row.c4 * t2) * t2;
  return (row.constant + rate_term) + polynomial;
}

// A periodic term: coefficient times the sine (or cosine) of its argument, then times E for a
// multiplier of M of 1 or -1 and times E^2 for one of 2 or -2.
double with_eccentricity(double term, int m, const LunarArguments& a) {
  if (m == 1 || m == -1) return term * a.e;
  if (m == 2 || m == -2) return term * a.e2;
  return term;
}

template <typename Row>
double sine_term(const Row& row, double coefficient, const LunarArguments& a) {
  const double x = series_argument(row.d, row.m, row.mp, row.f, a);
  return with_eccentricity(coefficient * elem::sin(x), row.m, a);
}

// Sums the terms of a grouped table: each group's rows in row order in double, each group's sum
// added to a single-precision total that is stored rounded after every group.
template <typename Row, std::size_t N, typename Term>
float grouped_sum(const Row (&rows)[N], Term term) {
  float total = 0.0F;
  double group_sum = 0.0;
  for (std::size_t i = 0; i < N; ++i) {
    group_sum += term(rows[i]);
    if (i + 1 == N || rows[i + 1].group != rows[i].group) {
      total = to_single(static_cast<double>(total) + group_sum);
      group_sum = 0.0;
    }
  }
  return total;
}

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
              multiples_within(kNodeTerms) && multiples_within(kRefittedLatitudeTerms));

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

}  // namespace

template <typename T>
LunarPlace<T> moon_place(T tj2000, T nutation_longitude, T refitted) {
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const T t = tj2000;
  T l_prime = fundamental(kFundamentalArguments[kLPrime], t);
  const T omega = fundamental(kFundamentalArguments[kOmega], t);
  const T args[4] = {
      fundamental(kFundamentalArguments[kD], t), fundamental(kFundamentalArguments[kM], t),
      fundamental(kFundamentalArguments[kMPrime], t), fundamental(kFundamentalArguments[kF], t)};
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
  if (num::value(refitted) == 1.0) {
    for (const LatitudeRow& row : kRefittedLatitudeTerms) add_latitude(row);
  } else if (num::value(refitted) != 0.0) {
    // Handing over to the written series just outside the rows' span: their sum weighed.
    const T written = sum_b;
    sum_b = T{};
    for (const LatitudeRow& row : kRefittedLatitudeTerms) add_latitude(row);
    sum_b = written + sum_b * refitted;
  }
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

LunarArguments lunar_arguments(double tj2000) {
  const double t = tj2000;
  const double t2 = t * t;

  LunarArguments a{};
  a.l_prime_degrees = fundamental_argument(kFundamentalArguments[kLPrime], t, t2);
  a.m_degrees = fundamental_argument(kFundamentalArguments[kM], t, t2);
  a.m_prime_degrees = fundamental_argument(kFundamentalArguments[kMPrime], t, t2);
  a.d_degrees = fundamental_argument(kFundamentalArguments[kD], t, t2);
  a.f_degrees = fundamental_argument(kFundamentalArguments[kF], t, t2);
  a.omega_degrees = fundamental_argument(kFundamentalArguments[kOmega], t, t2);

  // Additive terms of the mean longitude, from Venus (A1), Jupiter (A2) and the mean node.
  const double a1 = 119.75 + 131.849 * t;
  const double a2 = 53.09 + FNUDOUBLE(479264.29 * t);
  elem::sincos(FNRDOUBLE(a.omega_degrees), a.sin_omega, a.cos_omega);
  a.l_prime_degrees =
      a.l_prime_degrees + ((0.000318 * elem::sin(FNRDOUBLE(a2)) + 0.001962 * a.sin_omega) +
                           0.003958 * elem::sin(FNRDOUBLE(a1)));

  // Eccentricity factor of the Earth's orbit.
  a.e = 1.0 - (0.002516 + 7.4e-06 * t) * t;
  a.e2 = a.e * a.e;

  a.l_prime = FNRDOUBLE(a.l_prime_degrees);
  a.m = FNRDOUBLE(a.m_degrees);
  a.omega = FNRDOUBLE(a.omega_degrees);
  a.d = FNRDOUBLE(a.d_degrees);
  a.f = FNRDOUBLE(a.f_degrees);
  a.m_prime = FNRDOUBLE(a.m_prime_degrees);
  return a;
}

double series_argument(int d, int m, int mp, int f, const LunarArguments& a) {
  const int multipliers[4] = {d, m, mp, f};
  const double values[4] = {a.d, a.m, a.m_prime, a.f};
  double x = 0.0;
  bool first = true;
  for (int i = 0; i < 4; ++i) {
    if (multipliers[i] == 0) continue;
    const double product = static_cast<double>(multipliers[i]) * values[i];
    x = first ? product : x + product;
    first = false;
  }
  return x;
}

float lunar_longitude_sum(const LunarArguments& a) {
  return grouped_sum(kLongitudeDistanceTerms, [&a](const LongitudeDistanceRow& row) {
    return sine_term(row, row.longitude, a);
  });
}

double lunar_latitude_sum(const LunarArguments& a) {
  double sum = 0.0;
  for (const LatitudeRow& row : kLatitudeTerms) sum += sine_term(row, row.latitude, a);
  return sum;
}

double refitted_latitude_sum(const LunarArguments& a) {
  double sum = 0.0;
  for (const LatitudeRow& row : kRefittedLatitudeTerms) sum += sine_term(row, row.latitude, a);
  return sum;
}

bool inside_refitted_lunar_span(double t) {
  return kRefittedLunarFrom <= t && t < kRefittedLunarTo;
}

double lunar_distance_sum(const LunarArguments& a) {
  double sum = 0.0;
  for (int n : kDistanceOrder) {
    const LongitudeDistanceRow& row = kLongitudeDistanceTerms[n - 1];
    const double x = series_argument(row.d, row.m, row.mp, row.f, a);
    sum += with_eccentricity(row.distance * elem::cos(x), row.m, a);
  }
  return sum;
}

float true_node_sum(const LunarArguments& a) {
  return grouped_sum(kNodeTerms, [&a](const NodeRow& row) {
    return row.coefficient * elem::sin(series_argument(row.d, row.m, row.mp, row.f, a));
  });
}

}  // namespace astrekon::detail
