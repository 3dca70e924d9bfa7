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

}  // namespace

// The point's longitude sampled at its step and each crossing of the natal longitude bisected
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
      });
}

std::vector<AspectEvent> find_point_returns(double from_jd_tt, double to_jd_tt, ChartPoint point,
                                            double natal_longitude, const Options& options) {
  std::vector<AspectEvent> out;
  find_point_returns(from_jd_tt, to_jd_tt, point, natal_longitude, options,
                     [&out](const AspectEvent& e) { out.push_back(e); });
  return out;
}

}  // namespace astrekon
