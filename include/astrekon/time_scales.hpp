// ASTREKON: the time scales: Delta T, and UT to TT and back.
#ifndef ASTREKON_TIME_SCALES_HPP
#define ASTREKON_TIME_SCALES_HPP

#include <limits>

#include "astrekon/astrekon.h"

namespace astrekon {

// Delta T = TT - UT in seconds for a decimal year y, the moment JD 2451544.5 + (y - 2000) *
// 365.2425 (y.0 is January 1, 0h, in the modern era): observed values from 1955 to the last
// year of the table, the 2016 spline of Stephenson, Morrison and Hohenkerk from -700 to 1955,
// interpolated smoothly; their long-term parabola before, and after the table a curve that
// leaves the last value with its slope of the last ten years (see docs/delta-t.md).  NaN for NaN.
ASTREKON_API double delta_t(double decimal_year);

// Delta T in seconds for a Julian day in UT: delta_t of its decimal year; 0 when the day has no
// calendar date (see date_time).
ASTREKON_API double delta_t_at(double jd_ut);

// A Delta T left to the library: tt_of_ut and ut_of_tt then take delta_t_at.
inline constexpr double kDeltaTFromTable = std::numeric_limits<double>::quiet_NaN();

// The Julian day in TT of a Julian day in UT: jd_ut + Delta T / 86400, Delta T being delta_t
// seconds or, when NaN, delta_t_at(jd_ut).  The tool, the Python module and the speeds of a
// moment in UT all take a UT moment to TT by it.
ASTREKON_API double tt_of_ut(double jd_ut, double delta_t = kDeltaTFromTable);

// The Julian day in UT of a Julian day in TT: jd_tt - delta_t / 86400 for a given Delta T;
// when delta_t is NaN, Delta T is taken at the UT moment, which one correction of the first
// guess (delta_t_at(jd_tt)) finds well within a millisecond.
ASTREKON_API double ut_of_tt(double jd_tt, double delta_t = kDeltaTFromTable);

}  // namespace astrekon

#endif
