// ASTREKON: the time-keys of a natal chart: secondary progressions (a day after birth for each
// year of life) and solar-arc directions (every point moved by the progressed Sun's arc).
//
// Every call is reentrant and allocation-free.  Times are Julian days in TT; longitudes in
// degrees, apparent, with the options' offset.
#ifndef ASTREKON_TECHNIQUES_HPP
#define ASTREKON_TECHNIQUES_HPP

#include "astrekon/astrekon.h"
#include "astrekon/chart.hpp"
#include "astrekon/positions.hpp"

namespace astrekon {

// The mean tropical year, days (J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 27: the
// mean tropical year of J2000, 365.242190 days): the year of life a day of progression stands
// for.
inline constexpr double kTropicalYearDays = 365.242190;

// Naibod's arc: the Sun's mean motion in right ascension, 0.98564733 degrees (59'08.33") a day,
// taken as the arc of a year of life.
inline constexpr double kNaibodDegreesPerYear = 0.98564733;

// The progressed moment of a moment of life: the natal moment plus a day for each tropical year
// since it.  Given: natal_jd_tt, jd_tt.  Returns: Julian day, TT.
ASTREKON_API double progressed_jd(double natal_jd_tt, double jd_tt);

// The moment of life whose progressed moment is progressed_jd_tt (the inverse of the above).
ASTREKON_API double life_jd(double natal_jd_tt, double progressed_jd_tt);

// The solar arc of a moment of life: the progressed Sun's apparent longitude less the natal
// Sun's, degrees (positive, under a turn for any life), NaN where the Sun cannot be computed.
ASTREKON_API double solar_arc(double natal_jd_tt, double jd_tt, const Options& options = {});

// The arc in right ascension that moves the natal meridian (the RAMC) to the progressed one:
// the progressed Sun's apparent right ascension less the natal Sun's (naibod false), or
// Naibod's arc for the years since birth (naibod true), degrees.
ASTREKON_API double meridian_arc(double natal_jd_tt, double jd_tt, bool naibod,
                                 const Options& options = {});

// The midpoint of two longitudes on the shorter arc between them, degrees 0..360 (of two
// opposite points, the one a quarter turn after the first).
ASTREKON_API double midpoint(double a, double b);

// The houses of a midpoint composite of two charts with angles: the composite MC is the
// midpoint of the two MCs; the composite meridian (RAMC) is that degree's right ascension on
// the mean of the two obliquities; the houses are those of that meridian at the mean of the two
// latitudes (the midpoint place's).  Returns the status of houses_from_armc; angles and cusps
// carry the charts' offset (that of a).
ASTREKON_API ChartStatus composite_houses(const Chart& a, const Chart& b, HouseSystem system,
                                          Angles& angles, Cusps& cusps);

}  // namespace astrekon

#endif
