// The aspects a chart wheel draws: the legend's kinds and the lines between the points of the
// chart, or from them to the bodies of a second moment in the outer ring.  The tool's chart
// command and the Python package's Chart.svg() draw their wheels with these.
#ifndef ASTREKON_RENDER_WHEEL_ASPECTS_HPP
#define ASTREKON_RENDER_WHEEL_ASPECTS_HPP

#include <string_view>
#include <vector>

#include "astrekon/aspects.hpp"
#include "render/wheel.hpp"

namespace astrekon::render {

// The value of a decimal number written as digits with at most one point ("1.5"), for the
// constants below, which are written once as text so that the tool's help shows them too.
constexpr double decimal_value(std::string_view text) {
  double digits = 0.0;
  double scale = 1.0;
  bool fraction = false;
  for (const char ch : text) {
    if (ch == '.') {
      fraction = true;
      continue;
    }
    digits = digits * 10.0 + static_cast<double>(ch - '0');
    if (fraction) scale *= 10.0;
  }
  return digits / scale;
}

// The orbs between the rings of a bi-wheel, degrees: a transit is read at the moment it is
// close, so each aspect of the second moment's bodies to the chart takes these unless the
// caller gives its own (the second with the Sun or the Moon).  The text is the one source; the
// tool's help for --orb is made from it.
inline constexpr char kTransitOrbText[] = "1.5";
inline constexpr char kTransitLuminaryOrbText[] = "2";
inline constexpr double kTransitOrb = decimal_value(kTransitOrbText);
inline constexpr double kTransitLuminaryOrb = decimal_value(kTransitLuminaryOrbText);

// The legend entry of an aspect (its index, 0 conjunction .. kAspectCount - 1): the
// definition's name and colour, dashed for the sextile (drawn beside the trine's colour) and
// the minor aspects, so that aspects of one colour are told apart by their strokes.
WheelAspectKind wheel_aspect_kind(int aspect);

// Sets the kinds and the aspect lines of a wheel whose rings and houses are set.
// Given:   points    the motions of the inner ring's bodies (degrees, degrees a day)
//          outer     the motions of the outer ring's bodies, or none
//          options   the aspects to draw and their orbs (kDefaultOrb: the definition's, or
//                    between the rings kTransitOrb and kTransitLuminaryOrb)
// Returned: in.kinds    one for each aspect of options.aspects, in the aspects' order
//           in.aspects  among the inner ring's bodies and the angles (with houses, taking part
//                       as points that do not move) or, with an outer ring, from each of them
//                       to the outer ring's bodies (the lines of both would hide each other)
void add_wheel_aspects(WheelInput& in, std::vector<astrekon::PointMotion> points,
                       const std::vector<astrekon::PointMotion>& outer,
                       astrekon::AspectOptions options);

}  // namespace astrekon::render

#endif
