// The returns of the Moon's points (its nodes and apogees) to a natal longitude.
#include <cmath>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
#include "astrekon/points.hpp"
#include "events/crossings.hpp"

namespace astrekon {
namespace {

// The sampling step of a point, days; 0 for a point that is not the Moon's.
double return_step(ChartPoint point) {
  switch (point) {
    case ChartPoint::MeanNode:
    case ChartPoint::MeanSouthNode:
      return kMeanNodeReturnStep;
    case ChartPoint::MeanApogee:
      return kMeanApogeeReturnStep;
    case ChartPoint::TrueNode:
    case ChartPoint::TrueSouthNode:
      return kTrueNodeReturnStep;
    case ChartPoint::OsculatingApogee:
      return kOsculatingApogeeReturnStep;
    default:
      return 0.0;
  }
}

// The bound on the point's acceleration (kTrueNodeReturnAcceleration and the other) by which
// the search shows both crossings of a swinging point that turns on the natal longitude within a
// step (detail::find_crossings); 0 for the mean points, which move one way only (nutation's
// swing is far slower than their own motion).  With the as-written tables the osculating apogee
// is formed from differences of single-precision places and jitters by about 0.1 degree from
// minute to minute, so no bound holds there and the step alone is taken, as for the mean points.
// Given:   point, options (their ephemeris)
// Returns: degrees a day^2
double return_acceleration(ChartPoint point, const Options& options) {
  switch (point) {
    case ChartPoint::TrueNode:
    case ChartPoint::TrueSouthNode:
      return kTrueNodeReturnAcceleration;
    case ChartPoint::OsculatingApogee:
      return options.ephemeris == Ephemeris::AsWritten ? 0.0 : kOsculatingApogeeReturnAcceleration;
    default:
      return 0.0;
  }
}

}  // namespace

// The point's longitude sampled at its step, each stretch in which it may turn on the natal
// longitude halved until each part holds at most one crossing, and each crossing bisected
// (detail::find_crossings), each return passed on as the scan finds it.
// Given:   from_jd_tt, to_jd_tt  Julian days, TT;  natal_longitude  degrees
// Returns: the returns, to the sink in order of time.
void find_point_returns(double from_jd_tt, double to_jd_tt, ChartPoint point,
                        double natal_longitude, const Options& options,
                        const AspectEventSink& sink) {
  const double step = return_step(point);
  if (step == 0.0 || !std::isfinite(natal_longitude)) return;
  const std::vector<detail::CrossingTarget> targets = {{natal_longitude, 0, 0}};
  detail::find_crossings(
      from_jd_tt, to_jd_tt, step, 1,
      [&](double jd, double* longitude) {
        *longitude = lunar_point_longitude(Moment::from_julian_day(jd), point, options);
      },
      targets,
      [&](const detail::Crossing& c) {
        AspectEvent e;
        e.jd_tt = c.jd;
        e.body = Body::Moon;
        e.moving = point;
        e.other = point;
        e.natal = true;
        e.aspect = Aspect::Conjunction;
        e.longitude = c.longitude;
        e.other_longitude = circle_degrees(natal_longitude);
        e.retrograde = c.backward;
        sink(e);
      },
      return_acceleration(point, options));
}

std::vector<AspectEvent> find_point_returns(double from_jd_tt, double to_jd_tt, ChartPoint point,
                                            double natal_longitude, const Options& options) {
  std::vector<AspectEvent> out;
  find_point_returns(from_jd_tt, to_jd_tt, point, natal_longitude, options,
                     [&out](const AspectEvent& e) { out.push_back(e); });
  return out;
}

}  // namespace astrekon
