// ASTREKON: the time-keys of a natal chart: secondary progressions (a day after birth for each
// year of life) and solar-arc directions (every point moved by the progressed Sun's arc).
//
// Every call is reentrant and allocation-free.  Times are Julian days in TT; longitudes in
// degrees, apparent, with the options' offset.
#ifndef ASTREKON_TECHNIQUES_HPP
#define ASTREKON_TECHNIQUES_HPP

#include <cstddef>
#include <cstdint>

#include "astrekon/aspects.hpp"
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

// The time-keys: what moves a natal chart's points through a life.
enum class TimeKey : std::uint8_t {
  Progressed,  // secondary progressions: the sky a day after birth for each year of life
  Directed,    // solar-arc directions: every natal point moved forward by the solar arc
};

// How a time-key moves the points.
struct TimeKeyOptions {
  TimeKey key = TimeKey::Progressed;
  // The arc of the angles (progressed) or of every point (directed) by Naibod's rate rather than
  // the Sun's: meridian_arc's, or for directions (jd - natal) / year x kNaibodDegreesPerYear.
  bool naibod = false;
};

// The arc a direction moves every natal point by at a moment of life, degrees: the solar arc
// (solar_arc), or Naibod's.
ASTREKON_API double direction_arc(double natal_jd_tt, double jd_tt, bool naibod,
                                  const Options& options = {});

// The progressed angles of a natal chart with angles at a moment of life: those of the natal
// meridian (RAMC) moved by meridian_arc, at the natal latitude, on the obliquity of the
// progressed moment, with the chart's offset.  Returns the status of houses_from_armc (angles
// valid unless Pole or InvalidArguments; InvalidArguments for a chart without angles).
ASTREKON_API ChartStatus progressed_angles(const Chart& natal, double natal_jd_tt, double jd_tt,
                                           bool naibod, const Options& options, Angles& angles);

// The moments of life from from_jd_tt to to_jd_tt (Julian days, TT) at which a point moved by a
// time-key forms an exact aspect of `aspects` with one of the `count` natal points, every pass,
// to a second of life, in order of time (by the moving point for equal times).
// The moving points:
//  - progressed: the bodies of options.bodies at the progressed moments (found as find_transits
//    finds them over the span of progressed time, each moment taken back to the moment of
//    life), and with natal_chart (a chart with angles) its Ascendant and Midheaven moved as
//    progressed_angles moves them;
//  - directed: every one of the natal points, moved forward by direction_arc.
// The angles and the directed points are sampled every kTimeKeySampleDays of life and each
// crossing bisected; the events carry the moving point in `moving` and as `body` that body, or
// for an angle or another point the Sun (whose arc moves them), the natal point in `other`
// (natal true).  The events go to the sink on the
// calling thread; `threads` as in find_transits.  Nothing happens for bounds that are not
// finite or to_jd_tt before from_jd_tt.
ASTREKON_API void find_time_key_aspects(const TimeKeyOptions& key, double natal_jd_tt,
                                        const Chart* natal_chart, double from_jd_tt,
                                        double to_jd_tt, const Options& options,
                                        const NatalPoint* natal, std::size_t count,
                                        AspectSet aspects, const AspectEventSink& sink,
                                        unsigned threads = 1);

// The time-keys' sampling step of the moving angles and directed points, days of life: the MC
// moves about a degree a year, the ascendant at most a few away from the polar circles, the
// directed points a degree a year.
inline constexpr double kTimeKeySampleDays = 10.0;

}  // namespace astrekon

#endif
