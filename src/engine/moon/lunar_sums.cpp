#include "engine/moon/lunar_sums.hpp"

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "engine/core/elementary.hpp"
#include "engine/core/precision.hpp"
#include "engine/moon/lunar_refit_tables.hpp"
#include "engine/moon/lunar_tables.hpp"

namespace astrekon::detail {
namespace {

// Calls f(std::integral_constant<std::size_t, I>{}) for I = 0 .. N - 1, in that order, each
// call its own code: a row's multipliers and coefficients are constants inside f.
template <typename F, std::size_t... I>
void each_index(F& f, std::index_sequence<I...> /*indices*/) {
  (f(std::integral_constant<std::size_t, I>{}), ...);
}
template <std::size_t N, typename F>
void for_each_index(F f) {
  each_index(f, std::make_index_sequence<N>{});
}

// Adds the multiple k v to the argument x as series_argument adds it: the first product taken
// is x itself, each further one is added to it; a zero multiplier adds nothing.
template <int K>
void add_multiple(double v, double& x, bool& first) {
  if constexpr (K != 0) {
    const double product = static_cast<double>(K) * v;
    x = first ? product : x + product;
    first = false;
  }
}

// series_argument(D, M, MP, F, a).  Radians.
template <int D, int M, int MP, int F>
double argument(const LunarArguments& a) {
  double x = 0.0;
  bool first = true;
  add_multiple<D>(a.d, x, first);
  add_multiple<M>(a.m, x, first);
  add_multiple<MP>(a.m_prime, x, first);
  add_multiple<F>(a.f, x, first);
  return x;
}

// A term times E for a multiplier of M of 1 or -1, times E^2 for one of 2 or -2.
template <int M>
double with_eccentricity(double term, const LunarArguments& a) {
  if constexpr (M == 1 || M == -1) {
    return term * a.e;
  } else if constexpr (M == 2 || M == -2) {
    return term * a.e2;
  } else {
    return term;
  }
}

constexpr std::size_t kRows = std::size(kLongitudeDistanceTerms);

// True when row i (from 0) of the longitude and distance table has its distance term summed.
constexpr bool distance_summed(std::size_t i) {
  for (int n : kDistanceOrder) {
    if (static_cast<std::size_t>(n) == i + 1) return true;
  }
  return false;
}

// The longitude row whose argument is that of the multipliers (d, m, mp, f): 1 + its index;
// minus that for the row of the negated multipliers, whose argument is the exact negative
// (each product and each sum rounds alike for both signs); 0 for none.
template <typename Row>
constexpr int longitude_row_of(const Row& row) {
  for (std::size_t i = 0; i < kRows; ++i) {
    const LongitudeDistanceRow& l = kLongitudeDistanceTerms[i];
    const int index = static_cast<int>(i) + 1;
    if (l.d == row.d && l.m == row.m && l.mp == row.mp && l.f == row.f) return index;
    if (l.d == -row.d && l.m == -row.m && l.mp == -row.mp && l.f == -row.f) return -index;
  }
  return 0;
}

// The sine of a row of another table: the longitude row's, if one has its argument (negated for
// the negative argument), else its own call.  sines: those of the longitude rows.
template <const auto& Rows, std::size_t I>
double sine_of(const LunarArguments& a, const double (&sines)[kRows]) {
  constexpr auto row = Rows[I];
  constexpr int shared = longitude_row_of(row);
  if constexpr (shared > 0) {
    return sines[shared - 1];
  } else if constexpr (shared < 0) {
    return -sines[-shared - 1];
  } else {
    return elem::sin(argument<row.d, row.m, row.mp, row.f>(a));
  }
}

// The sum of a latitude table's terms in table order, as lunar_latitude_sum takes it.
template <const auto& Rows>
double latitude_sum(const LunarArguments& a, const double (&sines)[kRows]) {
  constexpr std::size_t n = std::size(Rows);
  double values[n];
  for_each_index<n>([&](auto i) { values[i] = sine_of<Rows, i>(a, sines); });
  double sum = 0.0;
  for_each_index<n>([&](auto i) {
    constexpr auto row = Rows[i];
    sum += with_eccentricity<row.m>(row.latitude * values[i], a);
  });
  return sum;
}

// The sum of a grouped table's terms as grouped_sum takes it: each group's rows in row order in
// double, each group's sum added to a single-precision total rounded after every group.
// term(i) gives the term of row i.
template <const auto& Rows, typename Term>
float grouped_sum(Term term) {
  constexpr std::size_t n = std::size(Rows);
  float total = 0.0F;
  double group_sum = 0.0;
  for_each_index<n>([&](auto i) {
    group_sum += term(i);
    if constexpr (i + 1 == n || Rows[i + 1].group != Rows[i].group) {
      total = to_single(static_cast<double>(total) + group_sum);
      group_sum = 0.0;
    }
  });
  return total;
}

}  // namespace

LunarSums lunar_sums(const LunarArguments& a, bool refitted) {
  // Every row's argument first, then the calls, none waiting on another's result.
  double x[kRows];
  for_each_index<kRows>([&](auto i) {
    constexpr LongitudeDistanceRow row = kLongitudeDistanceTerms[i];
    x[i] = argument<row.d, row.m, row.mp, row.f>(a);
  });
  double sines[kRows];
  double cosines[kRows];
  for_each_index<kRows>([&](auto i) {
    if constexpr (distance_summed(i)) {
      elem::sincos(x[i], sines[i], cosines[i]);
    } else {
      sines[i] = elem::sin(x[i]);
    }
  });

  LunarSums sums{};
  sums.longitude = grouped_sum<kLongitudeDistanceTerms>([&](auto i) {
    constexpr LongitudeDistanceRow row = kLongitudeDistanceTerms[i];
    return with_eccentricity<row.m>(row.longitude * sines[i], a);
  });
  for_each_index<std::size(kDistanceOrder)>([&](auto k) {
    constexpr std::size_t i = static_cast<std::size_t>(kDistanceOrder[k] - 1);
    constexpr LongitudeDistanceRow row = kLongitudeDistanceTerms[i];
    sums.distance += with_eccentricity<row.m>(row.distance * cosines[i], a);
  });
  sums.latitude = latitude_sum<kLatitudeTerms>(a, sines);
  if (refitted) sums.refitted_latitude = latitude_sum<kRefittedLatitudeTerms>(a, sines);
  sums.node = grouped_sum<kNodeTerms>(
      [&](auto i) { return kNodeTerms[i].coefficient * sine_of<kNodeTerms, i>(a, sines); });
  return sums;
}

}  // namespace astrekon::detail
