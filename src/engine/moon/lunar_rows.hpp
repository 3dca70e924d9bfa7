// The row shapes of the lunar coefficient tables (series/lunar_tables.hpp).
#ifndef ASTREKON_ENGINE_MOON_LUNAR_ROWS_HPP
#define ASTREKON_ENGINE_MOON_LUNAR_ROWS_HPP

#include <cstddef>

namespace astrekon::detail {

// Rows of the fundamental argument table.
enum Fundamental : std::size_t { kLPrime, kM, kMPrime, kD, kF, kOmega };

// Checks of the tables' shapes that the series' walkers rely on: rows numbered 1, 2, ... in
// order; multipliers of M within two (the eccentricity factor's powers); summation groups
// numbered 1, 2, ... consecutively.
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
// A fundamental argument in degrees: constant + rate term + (c2 + c3 T + c4 T^2) T^2.  A negative
// rate means that the positive product |rate| T is reduced to one revolution and subtracted.
struct FundamentalArgumentRow {
  double constant;
  double rate;  // degrees per century
  double c2;
  double c3;
  double c4;
};

// A periodic term of the longitude (sine) and the distance (cosine) of the Moon.
struct LongitudeDistanceRow {
  int n;             // row number: the order of the longitude sum
  int d, m, mp, f;   // multipliers of D, M, M', F
  double longitude;  // degrees
  int group;         // longitude summation group
  double distance;   // kilometres; 0: the row has no distance term
};

// A periodic term of the Moon's latitude (sine).
struct LatitudeRow {
  int n;
  int d, m, mp, f;
  double latitude;  // degrees
};

// A periodic term the refitted ephemeris adds to the Moon's longitude or latitude sum (sine).
struct PeriodicRow {
  int n;
  int d, m, mp, f;
  double coefficient;  // degrees
};

// A periodic term of the true node (sine), never multiplied by the eccentricity factor.
struct NodeRow {
  int n;
  int d, m, mp, f;
  double coefficient;  // arcseconds
  int group;
};

}  // namespace astrekon::detail

#endif
