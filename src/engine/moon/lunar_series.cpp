#include "engine/moon/lunar_series.hpp"

#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/moon/lunar_refit_tables.hpp"
#include "engine/moon/lunar_tables.hpp"

namespace astrekon::detail {
namespace {

constexpr bool distance_order_valid() {
  for (int n : kDistanceOrder) {
    if (n < 1 || n > 59 || kLongitudeDistanceTerms[n - 1].distance == 0.0) return false;
  }
  return true;
}
// The tables' shapes that the walkers below rely on.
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

}  // namespace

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
