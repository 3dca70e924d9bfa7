// The chart wheel as an SVG document: the zodiac ring, the houses and angles of a place, the
// bodies of one moment (and of a second moment in a ring outside), and the aspects between them.
#ifndef ASTREKON_RENDER_WHEEL_HPP
#define ASTREKON_RENDER_WHEEL_HPP

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/wheel_layout.hpp"

namespace astrekon::render {

// One body on a ring.  A body whose longitude is not available is left out of the drawing.
struct WheelBody {
  int body = 0;             // body index 1..15, or a chart point's number (ChartPoint)
  double longitude = 0.0;   // ecliptic longitude, degrees, as the chart's zodiac gives it
  bool retrograde = false;  // drawn with the retrograde mark
};

// The houses of a place: twelve cusps in zodiacal order and the four angles.
struct WheelHouses {
  std::array<double, 12> cusps{};  // degrees, cusp of house 1 first
  double ascendant = 0.0;          // degrees
  double midheaven = 0.0;          // degrees
};

// One end of an aspect line: a body of the inner or the outer ring (its index there), or one of
// the angles of the houses (index 0 the ascendant, 1 the midheaven).
struct WheelPoint {
  enum class Ring { Inner, Outer, Angle };
  Ring ring = Ring::Inner;
  std::size_t index = 0;
};

// A line between the true places of two points.
struct WheelAspect {
  WheelPoint first;
  WheelPoint second;
  int kind = 0;      // index into WheelInput::kinds
  double orb = 0.0;  // degrees, written with the line for the reader of the document
};

// An aspect kind as the legend shows it.
struct WheelAspectKind {
  std::string name;    // e.g. "square"
  std::string colour;  // an SVG colour, e.g. "#d62728"
  bool dashed = false;
};

struct WheelInput {
  std::vector<std::string> title;  // lines of the title block, plain text (escaped here)
  std::vector<WheelBody> inner;    // the chart's bodies
  std::vector<WheelBody> outer;    // a second moment's bodies (transits), or none
  std::optional<WheelHouses> houses;
  std::vector<WheelAspectKind> kinds;
  std::vector<WheelAspect> aspects;
};

// Where a body's symbol was put: for checks of the layout.
struct PlacedLabel {
  int body = 0;
  bool outer = false;
  double x = 0.0, y = 0.0;         // centre of the symbol, user units
  double half_width = 0.0;         // half the side of the box the symbol and its text take
  double display_longitude = 0.0;  // degrees: where along the ring it stands
};

// The wheel's drawing size, in user units; the document has this viewBox and size.
inline constexpr double kWheelWidth = 1000.0;
inline constexpr double kWheelHeight = 1160.0;

// The SVG document of the wheel.  When `placed` is given, it receives every body's label place.
std::string wheel_svg(const WheelInput& input, std::vector<PlacedLabel>* placed = nullptr);

}  // namespace astrekon::render

#endif
