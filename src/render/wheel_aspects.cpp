// The aspects a chart wheel draws (see wheel_aspects.hpp).
#include "render/wheel_aspects.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace astrekon::render {
namespace {

// Where a chart point is drawn: among a ring's bodies, or as one of the angles (the inner
// ring's, with houses); none for a body not drawn.
std::optional<WheelPoint> slot_of(const std::vector<WheelBody>& bodies, astrekon::ChartPoint p,
                                  WheelPoint::Ring ring) {
  // Tested before the search, so an angle gets the Angle ring whatever ring the caller passes; its
  // index is 0 or 1, as WheelPoint sets out.
  if (p == astrekon::ChartPoint::Ascendant || p == astrekon::ChartPoint::Midheaven) {
    return WheelPoint{WheelPoint::Ring::Angle, p == astrekon::ChartPoint::Ascendant ? 0U : 1U};
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i].body == static_cast<int>(p)) return WheelPoint{ring, i};
  }
  return std::nullopt;
}

// Works on its own copy and replaces only entries equal to kDefaultOrb, each table tested by
// itself: a caller's orb of 3 stays 3 while a default luminary orb beside it becomes 2.
astrekon::AspectOptions transit_orbs(astrekon::AspectOptions options) {
  for (std::size_t k = 0; k < options.orbs.size(); ++k) {
    if (options.orbs[k] == astrekon::kDefaultOrb) options.orbs[k] = kTransitOrb;
    if (options.luminary_orbs[k] == astrekon::kDefaultOrb) {
      options.luminary_orbs[k] = kTransitLuminaryOrb;
    }
  }
  return options;
}

}  // namespace

WheelAspectKind wheel_aspect_kind(int aspect) {
  const auto a = static_cast<astrekon::Aspect>(aspect);
  const astrekon::AspectDefinition& d = astrekon::definition(a);
  // The minor aspects are told by order: Semisextile and every index after it are dashed, so the
  // enum's order matters here.
  const bool dashed =
      a == astrekon::Aspect::Sextile || aspect >= astrekon::index(astrekon::Aspect::Semisextile);
  return {std::string(d.name), std::string(d.colour), dashed};
}

void add_wheel_aspects(WheelInput& in, std::vector<astrekon::PointMotion> points,
                       const std::vector<astrekon::PointMotion>& outer,
                       astrekon::AspectOptions options) {
  if (in.houses) {
    // The angles take part in the aspects, as the bodies do (their motion is not drawn).
    points.push_back({astrekon::ChartPoint::Ascendant, in.houses->ascendant, 0.0});
    points.push_back({astrekon::ChartPoint::Midheaven, in.houses->midheaven, 0.0});
  }
  in.kinds.clear();
  // Maps an aspect's index to its place in in.kinds, -1 when not chosen: with only aspects 0 and 3
  // chosen, kind_of[0] is 0 and kind_of[3] is 1.
  std::vector<int> kind_of(astrekon::kAspectCount, -1);
  for (int k = 0; k < astrekon::kAspectCount; ++k) {
    if (!options.aspects.contains(static_cast<astrekon::Aspect>(k))) continue;
    kind_of[static_cast<std::size_t>(k)] = static_cast<int>(in.kinds.size());
    in.kinds.push_back(wheel_aspect_kind(k));
  }
  std::vector<astrekon::ChartAspect> found;
  // The drawn ring in.outer decides this, not the motions in outer, so it must be filled before
  // the call.
  const bool bi_wheel = !in.outer.empty();
  if (bi_wheel) {
    // Room for one aspect a pair, 12 points by 10 bodies giving 120; the resize then cuts the list
    // to the number found.
    found.assign(points.size() * outer.size(), astrekon::ChartAspect{});
    found.resize(astrekon::aspects_between(points.data(), points.size(), outer.data(), outer.size(),
                                           transit_orbs(options), found.data(), found.size()));
  } else {
    found.assign(astrekon::kMaxChartAspects, astrekon::ChartAspect{});
    found.resize(
        astrekon::aspects_among(points.data(), points.size(), options, found.data(), found.size()));
  }
  // The same body can stand in both rings under one number, so the second end needs its own ring
  // to reach the right symbol.
  const WheelPoint::Ring second_ring = bi_wheel ? WheelPoint::Ring::Outer : WheelPoint::Ring::Inner;
  in.aspects.clear();
  for (const astrekon::ChartAspect& a : found) {
    const auto first = slot_of(in.inner, a.first, WheelPoint::Ring::Inner);
    const auto second = slot_of(bi_wheel ? in.outer : in.inner, a.second, second_ring);
    const int kind = kind_of[static_cast<std::size_t>(astrekon::index(a.aspect))];
    // An aspect with an end that has no symbol in its ring is dropped, as its line would have no
    // place to go.
    if (first && second) in.aspects.push_back({*first, *second, kind, a.orb});
  }
}

}  // namespace astrekon::render
