// The aspects of one chart: the bodies' longitudes and speeds at a moment, and every pair of
// points within an orb of an aspect.
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"

namespace astrekon {
namespace {

// Half the span of the central difference that gives a body's speed in a chart, days: short
// enough for the Moon's speed to be good to a few thousandths of a degree a day, long enough
// that the longitudes' single-precision rounding (0.00003 degrees) does not blur a slow body's.
constexpr double kSpeedHalfSpan = 0.25;

bool is_angle(ChartPoint p) {
  return p == ChartPoint::Ascendant || p == ChartPoint::Midheaven;
}

// The four nodes stand in fixed aspects to one another (conjunct or opposite): no aspect of a
// chart between two of them.
bool is_node(ChartPoint p) {
  return p == ChartPoint::MeanNode || p == ChartPoint::TrueNode || p == ChartPoint::MeanSouthNode ||
         p == ChartPoint::TrueSouthNode;
}

bool is_luminary(ChartPoint p) {
  return p == ChartPoint::Sun || p == ChartPoint::Moon;
}

// The longitude of a body in a set of positions, degrees.
double longitude_in(const Positions& p, Body body) {
  if (body == Body::Moon) return p.moon.longitude;
  return static_cast<double>(p[body].longitude);
}

// The closest aspect within its orb between two points, if any.
bool pair_aspect(const PointMotion& a, const PointMotion& b, const AspectOptions& options,
                 ChartAspect& best) {
  if (is_angle(a.point) && is_angle(b.point)) return false;
  if (is_node(a.point) && is_node(b.point)) return false;
  const double signed_separation = signed_angle(b.longitude - a.longitude);
  const double separation = std::fabs(signed_separation);
  const bool luminary = is_luminary(a.point) || is_luminary(b.point);
  bool found = false;
  for (int k = 0; k < kAspectCount; ++k) {
    const auto aspect = static_cast<Aspect>(k);
    if (!options.aspects.contains(aspect)) continue;
    const double deviation = std::fabs(separation - definition(aspect).angle);
    if (!(deviation <= orb_of(options, aspect, luminary))) continue;
    if (found && !(deviation < best.orb)) continue;
    found = true;
    best.aspect = aspect;
    best.orb = deviation;
  }
  if (!found) return false;
  best.first = a.point;
  best.second = b.point;
  best.separation = separation;
  // The separation grows at the relative speed when b lies ahead of a, else shrinks by it.
  const double growth = (signed_separation >= 0.0 ? 1.0 : -1.0) * (b.speed - a.speed);
  best.applying = (separation - definition(best.aspect).angle) * growth < 0.0;
  return true;
}

}  // namespace

std::size_t aspects_among(const PointMotion* points, std::size_t count,
                          const AspectOptions& options, ChartAspect* out, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      ChartAspect found;
      if (written < capacity && pair_aspect(points[i], points[j], options, found)) {
        out[written++] = found;
      }
    }
  }
  return written;
}

std::size_t aspects_between(const PointMotion* first, std::size_t first_count,
                            const PointMotion* second, std::size_t second_count,
                            const AspectOptions& options, ChartAspect* out, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < first_count; ++i) {
    for (std::size_t j = 0; j < second_count; ++j) {
      ChartAspect found;
      if (written < capacity && pair_aspect(first[i], second[j], options, found)) {
        out[written++] = found;
      }
    }
  }
  return written;
}

std::size_t body_motions(const Moment& moment, const Options& options, PointMotion* out,
                         std::size_t capacity) {
  const double jd = moment.jd_tt();
  const Positions now = compute(moment, options);
  const Positions before = compute(Moment::from_julian_day(jd - kSpeedHalfSpan), options);
  const Positions after = compute(Moment::from_julian_day(jd + kSpeedHalfSpan), options);
  std::size_t written = 0;
  for (int i = kFirstBody; i <= kLastBody && written < capacity; ++i) {
    const auto body = static_cast<Body>(i);
    if (!options.bodies.contains(body) || !now[body].computed) continue;
    PointMotion& p = out[written++];
    p.point = point(body);
    p.longitude = circle_degrees(longitude_in(now, body));
    p.speed = signed_angle(longitude_in(after, body) - longitude_in(before, body)) /
              (2.0 * kSpeedHalfSpan);
  }
  return written;
}

ChartAspects chart_aspects(const Moment& moment, const Options& options,
                           const AspectOptions& aspects) {
  std::array<PointMotion, kLastBody> points{};
  const std::size_t n = body_motions(moment, options, points.data(), points.size());
  ChartAspects result;
  result.count = aspects_among(points.data(), n, aspects, result.items.data(), result.items.size());
  return result;
}

}  // namespace astrekon
