// The row shapes of the lunar coefficient tables (series/lunar_tables.hpp).
#ifndef ASTREKON_ENGINE_MOON_LUNAR_ROWS_HPP
#define ASTREKON_ENGINE_MOON_LUNAR_ROWS_HPP

namespace astrekon::detail {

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

// A periodic term of the true node (sine), never multiplied by the eccentricity factor.
struct NodeRow {
  int n;
  int d, m, mp, f;
  double coefficient;  // arcseconds
  int group;
};

}  // namespace astrekon::detail

#endif
