// The chart wheel as an SVG document: the zodiac ring, the houses and angles of a place, the
// bodies of one moment (and of a second moment in a ring outside), and the aspects between them.
#ifndef ASTREKON_RENDER_WHEEL_HPP
#define ASTREKON_RENDER_WHEEL_HPP

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace astrekon::render {

// One body on a ring.  A body whose longitude is not available is left out of the drawing.
struct WheelBody {
  int body = 0;             // body index 1..15 (its symbol)
  double longitude = 0.0;   // ecliptic longitude, degrees, as the chart's zodiac gives it
  bool retrograde = false;  // drawn with the retrograde mark
};

// The houses of a place: twelve cusps in zodiacal order and the four angles.
struct WheelHouses {
  std::array<double, 12> cusps{};  // degrees, cusp of house 1 first
  double ascendant = 0.0;          // degrees
  double midheaven = 0.0;          // degrees
};

// A line between two bodies' true places: index into the inner ring's bodies, and into the
// inner ring's or (outer = true) the outer ring's bodies for the second end.
struct WheelAspect {
  std::size_t first = 0;
  std::size_t second = 0;
  bool outer = false;
  int kind = 0;  // index into WheelInput::kinds
};

// An aspect kind as the legend shows it.
struct WheelAspectKind {
  std::string name;    // e.g. "square"
  std::string colour;  // an SVG colour, e.g. "#d62728"
  bool dashed = false;
};

// The legend entry of an aspect (its index, 0 conjunction .. kAspectCount - 1): the
// definition's name and colour, dashed for the sextile (drawn beside the trine's colour) and
// the minor aspects, so that aspects of one colour are told apart by their strokes.
WheelAspectKind wheel_aspect_kind(int aspect);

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
inline constexpr double kWheelHeight = 1120.0;

// The SVG document of the wheel.  When `placed` is given, it receives every body's label place.
std::string wheel_svg(const WheelInput& input, std::vector<PlacedLabel>* placed = nullptr);

// The angles along the ring at which labels of the given longitudes stand so that no two are
// closer than `separation` degrees, each as near its longitude as that allows; the longitudes
// in any order, the result in the same order.  At most 360 / separation labels fit: beyond that
// they are spread evenly.
std::vector<double> spread_labels(const std::vector<double>& longitudes, double separation);

}  // namespace astrekon::render

#endif
