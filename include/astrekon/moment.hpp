// ASTREKON: a moment as the engine takes it.
#ifndef ASTREKON_MOMENT_HPP
#define ASTREKON_MOMENT_HPP

#include <optional>

#include "astrekon/astrekon.h"

namespace astrekon {

// A moment in TT as the engine takes it.  The engine reads T (Julian centuries since JD
// 2415020.0) for the element polynomials and the perturbations, and forms TJ2000 (Julian
// centuries since JD 2451545.0) from a Julian day with hours and seconds added to it for the
// Sun's longitude series, the Moon and the nutation; the C function CALC takes all four.  A
// Moment holds them together so that they name one moment: it is made from one Julian day
// (from_julian_day, the usual way), or from the four values a host passes to CALC when they
// agree (from_parts, for results bit for bit those of such a call); its values are read, never
// set one by one.
class Moment {
 public:
  // The epoch of T: JD 2415020.0 TT, T = 0.
  Moment() = default;

  // The moment of a Julian day in TT: T from it (centuries_since_1900), and the day itself with
  // no hours or seconds.  Any value is taken; one that is not finite gives positions that are
  // not numbers.
  ASTREKON_API static Moment from_julian_day(double jd_tt);

  // The moment of CALC's four time arguments: T, a Julian day, and hours and seconds added to
  // it, kept as given, so that the positions are those CALC gives for them.  No moment (nullopt)
  // when a value is not finite or T and the day with its hours and seconds are more than one
  // second of time apart (a host's T formed from the same day differs from it by rounding only,
  // a few microseconds at most).
  ASTREKON_API static std::optional<Moment> from_parts(double t, double julian_day, float hours,
                                                       float seconds);

  // Julian centuries since JD 2415020.0 (T).
  double t() const { return t_; }
  // The Julian day, and the hours and the seconds added to it.
  double julian_day() const { return julian_day_; }
  float hours() const { return hours_; }
  float seconds() const { return seconds_; }

  // The moment as one Julian day in TT: the day plus its hours and seconds, in double.
  ASTREKON_API double jd_tt() const;

  // TJ2000 exactly as the engine forms it from the Julian day, hours and seconds (the factors
  // for hours and seconds are the single-precision values of 1/24 and 1/86400).
  ASTREKON_API double tj2000() const;

 private:
  double t_ = 0.0;                 // Julian centuries since JD 2415020.0
  double julian_day_ = 2415020.0;  // Julian day
  float hours_ = 0.0F;             // hours added to the Julian day
  float seconds_ = 0.0F;           // seconds added to the Julian day
};

}  // namespace astrekon

#endif
