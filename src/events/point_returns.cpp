// The returns of the Moon's points (its nodes and apogees) to a natal longitude.
#include <cmath>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
#include "astrekon/points.hpp"

namespace astrekon {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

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

// Samples the point's longitude less the natal one (signed, -180..180) at the step from
// from_jd_tt, and bisects each stretch over which it changes sign without wrapping round (both
// ends within a quarter turn of the natal longitude) to a second.
// Given:   from_jd_tt, to_jd_tt  Julian days, TT;  natal_longitude  degrees
// Returns: the returns in order of time.
std::vector<AspectEvent> find_point_returns(double from_jd_tt, double to_jd_tt, ChartPoint point,
                                            double natal_longitude, const Options& options) {
  std::vector<AspectEvent> out;
  const double step = return_step(point);
  if (step == 0.0 || !std::isfinite(from_jd_tt) || !std::isfinite(to_jd_tt) ||
      !(from_jd_tt <= to_jd_tt) || !std::isfinite(natal_longitude)) {
    return out;
  }
  const auto longitude = [&](double jd) {
    return lunar_points(Moment::from_julian_day(jd), options).longitude(point);
  };
  const auto past = [&](double jd) { return signed_angle(longitude(jd) - natal_longitude); };
  double a = from_jd_tt;
  double d_a = past(a);
  for (double k = 1.0; a < to_jd_tt; k += 1.0) {
    // At least one representable day further, where the step is below the days' resolution.
    const double b =
        std::fmin(std::fmax(from_jd_tt + k * step, std::nextafter(a, HUGE_VAL)), to_jd_tt);
    const double d_b = past(b);
    const bool forward = d_a < 0.0 && d_b >= 0.0;
    const bool backward = d_a >= 0.0 && d_b < 0.0;
    if ((forward || backward) && std::fabs(d_a) < 90.0 && std::fabs(d_b) < 90.0) {
      // The crossing: where the difference reaches the sign it has at b.
      double lo = a;
      double hi = b;
      while (hi - lo > kSecond) {
        const double mid = lo + (hi - lo) / 2.0;
        if (!(mid > lo && mid < hi)) break;
        if ((past(mid) >= 0.0) == forward) {
          hi = mid;
        } else {
          lo = mid;
        }
      }
      AspectEvent e;
      e.jd_tt = lo + (hi - lo) / 2.0;
      e.body = Body::Moon;
      e.moving = point;
      e.other = point;
      e.natal = true;
      e.aspect = Aspect::Conjunction;
      e.longitude = circle_degrees(longitude(e.jd_tt));
      e.other_longitude = circle_degrees(natal_longitude);
      e.retrograde = backward;
      out.push_back(e);
    }
    a = b;
    d_a = d_b;
  }
  return out;
}

}  // namespace astrekon
