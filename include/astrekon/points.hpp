// ASTREKON: the points of a chart beside the bodies and the angles: the Moon's nodes, its
// apogee (Black Moon Lilith), and the lots of Fortune and of Spirit (ChartPoint, aspects.hpp).
//
// Every call is a pure function of its arguments: reentrant and allocation-free.  Longitudes
// are apparent (from the true equinox of date, as the bodies' are) with the options' offset
// added, degrees 0 <= x < 360.
//
//   const astrekon::LunarPoints lp = astrekon::lunar_points(moment);
//   double lilith = lp.longitude(astrekon::ChartPoint::MeanApogee);
#ifndef ASTREKON_POINTS_HPP
#define ASTREKON_POINTS_HPP

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.h"
#include "astrekon/chart.hpp"
#include "astrekon/moment.hpp"
#include "astrekon/positions.hpp"

namespace astrekon {

// The Moon's points, MeanNode .. OsculatingApogee, in that order.
inline constexpr ChartPoint kLunarPoints[] = {
    ChartPoint::MeanNode,      ChartPoint::TrueNode,   ChartPoint::MeanSouthNode,
    ChartPoint::TrueSouthNode, ChartPoint::MeanApogee, ChartPoint::OsculatingApogee};
inline constexpr std::size_t kLunarPointCount = 6;

// The lower-case key of a point, for field names and the command line: "sun" .. "vesta",
// "ascendant", "midheaven", "mean_node", "true_node", "mean_south_node", "true_south_node",
// "mean_lilith", "true_lilith", "fortune", "spirit".
ASTREKON_API std::string_view key(ChartPoint point);

// The point of a key (those above, without regard to case, '-' or ' ' as '_'; also "node" for
// the mean node, "lilith" and "mean_apogee" for the mean apogee, "osculating_apogee",
// "part_of_fortune", "part_of_spirit"); nullopt otherwise.
ASTREKON_API std::optional<ChartPoint> chart_point_named(std::string_view name);

// True for the points whose motion is the sky's daily turn (the angles and the lots, which
// follow the ascendant): their speeds in a chart are taken as 0.
ASTREKON_API bool turns_with_the_sky(ChartPoint point);

// The Moon's nodes and apogees at a moment.
struct LunarPoints {
  // In the order of kLunarPoints: degrees 0..360 with the offset, and degrees a day; NaN where
  // the Moon could not be computed.
  std::array<double, kLunarPointCount> longitudes{};
  std::array<double, kLunarPointCount> speeds{};
  // The osculating apogee's ecliptic latitude, degrees (the nodes lie on the ecliptic, the mean
  // apogee on the mean orbit).
  double osculating_apogee_latitude = 0.0;

  double longitude(ChartPoint point) const;  // NaN for a point that is not the Moon's
  double speed(ChartPoint point) const;
};

// The nodes and apogees for a moment.
//  - The nodes are the engine's (mean, and the mean with its periodic terms as the true one:
//    Options::true_node), with the nutation in longitude added.
//  - The mean apogee is the point of the mean orbit 180 degrees past the mean perigee (the mean
//    longitude less the mean anomaly of ELP 2000-82B, M. Chapront-Touze and J. Chapront, as
//    J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 47 gives them), projected from the
//    mean orbit (inclination 5.1453964 degrees, the mean node) onto the ecliptic, with the
//    nutation.
//  - The osculating apogee is the apogee of the Keplerian orbit of the Moon's apparent place and
//    motion (the positions' speeds; as written, differences of places half an hour apart), GM
//    of the Earth and the Moon 403503.2419 km^3/s^2 (IERS Conventions (2010), table 1.1, and
//    the JPL DE430 lunar GM).
//  - The speeds are central differences of the longitudes six hours either side.
// The options' ephemeris, offset and amend_ceres apply; its bodies and true_node do not.
ASTREKON_API LunarPoints lunar_points(const Moment& moment, const Options& options = {});

// The longitude alone of one of the Moon's points (kLunarPoints) at a moment, as lunar_points
// gives it, at a third of its cost (no speeds); NaN for another point or where the Moon could
// not be computed.
ASTREKON_API double lunar_point_longitude(const Moment& moment, ChartPoint point,
                                          const Options& options = {});

// True when the Sun is above the horizon of a chart: on the half of the ecliptic that runs
// from the descendant forward through the MC to the ascendant.
// Given:   ascendant, sun  ecliptic longitudes in one zodiac, degrees
ASTREKON_API bool is_day_chart(double ascendant, double sun);

// The lots, degrees 0..360, reversed by the sect of the chart as the Hellenistic authors
// (Vettius Valens, Anthology II) reckon them: Fortune is the ascendant plus the Moon less the
// Sun by day, plus the Sun less the Moon by night; Spirit the other way round.
// Given:   ascendant, sun, moon  ecliptic longitudes in one zodiac, degrees
ASTREKON_API double part_of_fortune(double ascendant, double sun, double moon);
ASTREKON_API double part_of_spirit(double ascendant, double sun, double moon);

// The places and motions of chart points at a moment, in the order given: the Moon's
// (lunar_points) and, with a chart whose angles are known (in the zodiac of the options'
// offset), the lots, from its ascendant and the Sun's and the Moon's longitudes, speed 0 (they
// turn with the sky).  A point that cannot be had (a lot without a chart, or any where the
// Moon cannot be computed) is left out; a body or an angle is not one of these and is left out
// too.  Writes at most `capacity` points and returns the number written.  Reentrant, allocates
// nothing.
ASTREKON_API std::size_t point_motions(const Moment& moment, const Options& options,
                                       const Chart* chart, const ChartPoint* points,
                                       std::size_t count, PointMotion* out, std::size_t capacity);

// The returns of one of the Moon's points (kLunarPoints) from from_jd_tt to to_jd_tt (Julian
// days, TT, both included): every moment its longitude comes back to natal_longitude (degrees,
// in the zodiac of the options' offset), to a second, as conjunctions with the natal point
// (moving and other the point, body the Moon, natal true), in order of time.  The mean points
// move steadily backwards (the nodes, once in 18.6 years) or forwards (the mean apogee, once in
// 8.85 years); the true node and the osculating apogee swing to and fro, and each of their
// passes is listed, those made moving backwards marked retrograde.  The longitudes are sampled
// at kPointReturnSteps and each crossing bisected; where a swinging point may turn on the natal
// longitude within a step, the step is halved (by kTrueNodeReturnAcceleration or
// kOsculatingApogeeReturnAcceleration) until each part holds one crossing, so that both passes
// are listed however close, but for a turn back within a minute that reaches less than 0.0000002
// degrees past the natal longitude (with the as-written tables the osculating apogee jitters too
// much for the bound, and two of its passes closer together than a step cancel).  Empty for
// any other point (the lots turn with the sky, coming back every day), for bounds that are not
// finite or to_jd_tt before from_jd_tt, or a natal longitude that is not finite.  The options'
// ephemeris, offset and amend_ceres apply, as in lunar_points.
ASTREKON_API std::vector<AspectEvent> find_point_returns(double from_jd_tt, double to_jd_tt,
                                                         ChartPoint point, double natal_longitude,
                                                         const Options& options = {});

// The same returns to a sink, each as soon as the scan has found it (in order of time), so that
// a long span's first returns need not wait for its end.
ASTREKON_API void find_point_returns(double from_jd_tt, double to_jd_tt, ChartPoint point,
                                     double natal_longitude, const Options& options,
                                     const AspectEventSink& sink);

// The sampling steps of find_point_returns, days: the mean points move under half a degree
// between samples; the true node (which turns within days) and the osculating apogee (which
// moves up to several degrees a day) are sampled finely.
inline constexpr double kMeanNodeReturnStep = 8.0;
inline constexpr double kMeanApogeeReturnStep = 4.0;
inline constexpr double kTrueNodeReturnStep = 0.5;
inline constexpr double kOsculatingApogeeReturnStep = 0.25;

// The bounds on |d^2 longitude / dt^2| by which find_point_returns halves its step where a
// swinging point may turn on the natal longitude, degrees a day^2 (the mean points move one way
// only and need none).  The largest second differences over 0.02 day at 200,000 random moments
// of the years 0-4000 and 400,000 of 1900-2100 were 0.0543 (true node) and 2.13 (osculating
// apogee), in the default ephemeris; the bounds keep a margin of a half and of a third.
inline constexpr double kTrueNodeReturnAcceleration = 0.08;
inline constexpr double kOsculatingApogeeReturnAcceleration = 3.0;

}  // namespace astrekon

#endif
