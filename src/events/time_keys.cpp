// The exact aspects of progressed and directed points to a natal chart over a span of life.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/techniques.hpp"
#include "events/crossings.hpp"

namespace astrekon {
namespace {

// The targets of the moving points: for mover m (its index among the movers) every value at
// which it stands in an aspect of the set to a natal point; tag: the natal point's index times
// kAspectCount plus the aspect's.
std::vector<detail::CrossingTarget> aspect_targets(std::size_t movers, const NatalPoint* natal,
                                                   std::size_t count, AspectSet aspects) {
  std::vector<detail::CrossingTarget> targets;
  for (std::size_t m = 0; m < movers; ++m) {
    for (std::size_t j = 0; j < count; ++j) {
      if (!std::isfinite(natal[j].longitude)) continue;
      for (int a = 0; a < kAspectCount; ++a) {
        const auto aspect = static_cast<Aspect>(a);
        if (!aspects.contains(aspect)) continue;
        const double angle = definition(aspect).angle;
        const std::size_t tag = j * kAspectCount + static_cast<std::size_t>(a);
        targets.push_back({circle_degrees(natal[j].longitude + angle), m, tag});
        if (angle != 0.0 && angle != 180.0) {
          targets.push_back({circle_degrees(natal[j].longitude - angle), m, tag});
        }
      }
    }
  }
  return targets;
}

bool earlier(const AspectEvent& x, const AspectEvent& y) {
  return std::make_tuple(x.jd_tt, static_cast<int>(x.moving), static_cast<int>(x.other),
                         index(x.aspect)) < std::make_tuple(y.jd_tt, static_cast<int>(y.moving),
                                                            static_cast<int>(y.other),
                                                            index(y.aspect));
}

}  // namespace

// Given:   key, natal_jd_tt, natal_chart (or null), the span of life from_jd_tt .. to_jd_tt
//          (Julian days, TT), the options of the bodies, the natal points and the aspects
// Returns: the events, to the sink in order of time.
void find_time_key_aspects(const TimeKeyOptions& key, double natal_jd_tt, const Chart* natal_chart,
                           double from_jd_tt, double to_jd_tt, const Options& options,
                           const NatalPoint* natal, std::size_t count, AspectSet aspects,
                           const AspectEventSink& sink, unsigned threads) {
  if (!std::isfinite(from_jd_tt) || !std::isfinite(to_jd_tt) || !(from_jd_tt <= to_jd_tt) ||
      !std::isfinite(natal_jd_tt) || count == 0 || aspects.empty()) {
    return;
  }
  std::vector<AspectEvent> found;
  // The sampled movers: the progressed angles, or every directed natal point.
  std::vector<ChartPoint> movers;
  detail::Sampler sampler;
  if (key.key == TimeKey::Progressed) {
    // The progressed bodies: transits over the progressed span, taken back to life.
    find_transits(
        progressed_jd(natal_jd_tt, from_jd_tt), progressed_jd(natal_jd_tt, to_jd_tt), options,
        natal, count, aspects,
        [&](const AspectEvent& e) {
          AspectEvent life = e;
          life.jd_tt = life_jd(natal_jd_tt, e.jd_tt);
          found.push_back(life);
        },
        threads);
    if (natal_chart != nullptr &&
        (natal_chart->status == ChartStatus::Ok || natal_chart->status == ChartStatus::NoHouses)) {
      movers = {ChartPoint::Ascendant, ChartPoint::Midheaven};
      sampler = [&](double jd, double* out) {
        Angles angles;
        const ChartStatus s =
            progressed_angles(*natal_chart, natal_jd_tt, jd, key.naibod, options, angles);
        const bool has = s == ChartStatus::Ok || s == ChartStatus::NoHouses;
        out[0] = has ? angles.ascendant : NAN;
        out[1] = has ? angles.midheaven : NAN;
      };
    }
  } else {
    for (std::size_t k = 0; k < count; ++k) movers.push_back(natal[k].point);
    sampler = [&](double jd, double* out) {
      const double arc = direction_arc(natal_jd_tt, jd, key.naibod, options);
      for (std::size_t k = 0; k < count; ++k) out[k] = natal[k].longitude + arc;
    };
  }
  if (!movers.empty()) {
    // The crossings point into the targets: they live as long as the crossings are read.
    const std::vector<detail::CrossingTarget> targets =
        aspect_targets(movers.size(), natal, count, aspects);
    std::vector<detail::Crossing> crossings;
    detail::find_crossings(from_jd_tt, to_jd_tt, kTimeKeySampleDays, movers.size(), sampler,
                           targets,
                           [&crossings](const detail::Crossing& c) { crossings.push_back(c); });
    for (const detail::Crossing& c : crossings) {
      const std::size_t j = c.target->tag / kAspectCount;
      AspectEvent e;
      e.jd_tt = c.jd;
      e.moving = movers[c.target->mover];
      const int i = static_cast<int>(e.moving);
      e.body = i >= kFirstBody && i <= kLastBody ? static_cast<Body>(i) : Body::Sun;
      e.other = natal[j].point;
      e.natal = true;
      e.aspect = static_cast<Aspect>(c.target->tag % kAspectCount);
      e.longitude = c.longitude;
      e.other_longitude = circle_degrees(natal[j].longitude);
      e.retrograde = c.backward;
      found.push_back(e);
    }
  }
  std::sort(found.begin(), found.end(), earlier);
  for (const AspectEvent& e : found) sink(e);
}

}  // namespace astrekon
