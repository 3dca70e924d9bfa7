// ASTREKON: a moment as the engine takes it.
#ifndef ASTREKON_MOMENT_HPP
#define ASTREKON_MOMENT_HPP

#include "astrekon/astrekon.h"

namespace astrekon {

// A moment as the engine takes it: T and a Julian day with hours and seconds added to it.  The
// engine reads T for the element polynomials and the perturbations, and forms TJ2000 (Julian
// centuries since JD 2451545.0) from the Julian day, hours and seconds for the Sun's longitude
// series, the Moon and the nutation.  Both should describe the same moment in TT.
struct Moment {
  double t = 0.0;           // Julian centuries since JD 2415020.0
  double julian_day = 0.0;  // Julian day
  float hours = 0.0F;       // hours added to the Julian day
  float seconds = 0.0F;     // seconds added to the Julian day

  // The moment of a Julian day in TT: T from it, and the day itself with no hours or seconds.
  ASTREKON_API static Moment from_julian_day(double jd_tt);

  // TJ2000 exactly as the engine forms it from the Julian day, hours and seconds (the factors
  // for hours and seconds are the single-precision values of 1/24 and 1/86400).
  ASTREKON_API double tj2000() const;
};

}  // namespace astrekon

#endif
