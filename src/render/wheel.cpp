// The chart wheel.  Longitudes run counter-clockwise with the Ascendant (or, without a place, the
// first point of Aries) at the left, as a chart is read: house 1 lies just below the left
// horizon.  From the outside in: the second moment's ring (when there is one), the zodiac band
// with its sign symbols and degree ticks, the chart's bodies, the house numbers and, in the
// middle, the aspect lines.  The axes of the ascendant and the midheaven cross every ring but the
// zodiac band, at the angles' own longitudes; the cusps are light lines.  Bodies closer together
// than a symbol's width are spread along their ring, clear of the axes, each joined to its true
// place on the ring's edge by a short line; every symbol and text keeps a gap of kClear from
// the axes, the rings' circles and every other symbol and text.
#include "render/wheel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "astrekon/astrekon.hpp"
#include "astrekon/zodiac.hpp"
#include "render/glyphs.hpp"
#include "render/svg.hpp"

namespace astrekon::render {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentreX = kWheelWidth / 2.0;
constexpr double kCentreY = 660.0;
constexpr double kBandWidth = 42.0;       // the zodiac band
constexpr double kHouseRingWidth = 32.0;  // the house numbers' ring, outside the aspects' circle
constexpr double kGlyphScale = 1.1;       // body symbols: 22 units
constexpr double kSignScale = 1.0;
constexpr double kLabelBox = 32.0;     // the room a symbol needs along its ring: its box's diagonal
constexpr double kClear = 4.0;         // the least gap between a label and a line or a label
constexpr double kAxisBeyond = 8.0;    // how far an axis reaches past the outermost circle
constexpr double kTitleWidth = 760.0;  // title lines are wrapped within this, left of the legend

// The boxes that labels take, user units: width and height as drawn, the text's estimated from
// its size (DejaVu Sans: digits 0.64 em wide, bold capitals up to 0.8 em).
struct Box {
  double width, height;
  double half_diagonal() const { return std::hypot(width, height) / 2.0; }
};
constexpr Box kSymbol{kGlyphBox * kGlyphScale, kGlyphBox* kGlyphScale};
constexpr Box kMinute{18.0, 10.0};
constexpr Box kRetrograde{10.0, 10.0};
Box degree_box(std::size_t characters) {
  return {7.0 * static_cast<double>(characters), 12.0};
}
Box angle_box(std::size_t characters) {
  return {11.2 * static_cast<double>(characters), 14.0};
}
Box house_number_box(std::size_t characters) {
  return {9.1 * static_cast<double>(characters), 14.0};
}
// The furthest a body's column (symbol, degree, minute, retrograde mark) reaches from the
// symbol's centre along the ring's radius, at any angle: the sum of the boxes' half diagonals
// and the gaps between them.
const double kColumnReach = kSymbol.half_diagonal() + degree_box(3).half_diagonal() * 2.0 +
                            kMinute.half_diagonal() * 2.0 + kRetrograde.half_diagonal() * 2.0 + 6.0;

// Fire, earth, air, water, in the signs' order.
constexpr const char* kElementColours[4] = {"#c0392b", "#2e7d32", "#b7950b", "#1f5fbf"};

double circle(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

double degrees(double radians) {
  return radians * 180.0 / kPi;
}

// The wheel's geometry for one drawing.
struct Geometry {
  double ascendant = 0.0;      // the longitude at the left
  double aspect_radius = 0.0;  // the aspect lines' circle
  double zodiac_outer = 0.0;
  double zodiac_inner = 0.0;
  double body_ring = 0.0;        // the chart's body symbols
  double outer_body_ring = 0.0;  // the second moment's symbols
  double edge = 0.0;             // the outermost circle
  bool two_rings = false;        // a second moment's ring takes the room outside the zodiac
  std::vector<double> axes;      // the angles' longitudes, when there are houses

  // The direction of a longitude on the page, radians counter-clockwise from the right.
  double angle(double longitude) const { return (180.0 + longitude - ascendant) * kPi / 180.0; }
  // The point at a longitude and radius.
  void point(double longitude, double radius, double& x, double& y) const {
    const double a = angle(longitude);
    x = kCentreX + radius * std::cos(a);
    y = kCentreY - radius * std::sin(a);
  }
};

// How far a box reaches from its centre along the direction at `angle` (radians).
double reach(double angle, const Box& box) {
  return std::fabs(std::cos(angle)) * box.width / 2.0 +
         std::fabs(std::sin(angle)) * box.height / 2.0;
}

void line(std::string& out, const Geometry& g, double longitude, double r1, double r2,
          const char* attributes) {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  g.point(longitude, r1, x1, y1);
  g.point(longitude, r2, x2, y2);
  append(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" %s/>\n", x1, y1, x2, y2,
         attributes);
}

void ring_circle(std::string& out, double radius, const char* fill, const char* stroke,
                 double width) {
  append(out,
         "<circle class=\"ring\" cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\" stroke=\"%s\" "
         "stroke-width=\"%.1f\"/>\n",
         kCentreX, kCentreY, radius, fill, stroke, width);
}

void glyph(std::string& out, std::string_view path, double x, double y, double scale,
           const char* colour, const char* attributes) {
  append(out, "<path %s transform=\"translate(%.2f %.2f) scale(%.3f)\" d=\"", attributes, x, y,
         scale);
  out.append(path.data(), path.size());
  append(out,
         "\" fill=\"none\" stroke=\"%s\" stroke-width=\"%.2f\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\"/>\n",
         colour, kGlyphStroke);
}

void text(std::string& out, double x, double y, double size, const char* attributes,
          std::string_view content) {
  append(out,
         "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.1f\" text-anchor=\"middle\" "
         "dominant-baseline=\"central\" %s>",
         x, y, size, attributes);
  out += xml_escaped(content);
  out += "</text>\n";
}

// The number of characters of UTF-8 text.
std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (const char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The lines of a title line wrapped at spaces within kTitleWidth, for text of `size` whose
// characters are at most `em` of it wide.
std::vector<std::string> wrapped(const std::string& line, double size, double em) {
  const auto fits = [&](const std::string& t) {
    return static_cast<double>(characters(t)) * em * size <= kTitleWidth;
  };
  std::vector<std::string> out;
  std::string current;
  std::size_t at = 0;
  while (at <= line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(at, end - at);
    std::string joined = current;
    if (!joined.empty()) joined += ' ';
    joined += word;
    if (!current.empty() && !fits(joined)) {
      out.push_back(current);
      current = word;
    } else {
      current = joined;
    }
    at = end + 1;
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

void title(std::string& out, const std::vector<std::string>& lines) {
  out += "<g id=\"title\">\n";
  double y = 34.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool first = i == 0;
    for (const std::string& part : wrapped(lines[i], first ? 20.0 : 13.0, first ? 0.7 : 0.64)) {
      append(out, "<text class=\"title\" x=\"30\" y=\"%.1f\" font-size=\"%s\"%s fill=\"#222\">", y,
             first ? "20" : "13", first ? " font-weight=\"bold\"" : "");
      out += xml_escaped(part);
      out += "</text>\n";
      y += first ? 26.0 : 18.0;
    }
  }
  out += "</g>\n";
}

void zodiac(std::string& out, const Geometry& g) {
  out += "<g id=\"zodiac\">\n";
  ring_circle(out, g.zodiac_outer, "#fbfaf6", "#333", 1.4);
  ring_circle(out, g.zodiac_inner, "#ffffff", "#333", 1.2);
  for (int sign = 0; sign < 12; ++sign) {
    const double start = 30.0 * sign;
    line(out, g, start, g.zodiac_inner, g.zodiac_outer, "stroke=\"#333\" stroke-width=\"1.2\"");
    double x = 0.0, y = 0.0;
    g.point(start + 15.0, (g.zodiac_inner + g.zodiac_outer) / 2.0, x, y);
    char attributes[64];
    std::snprintf(attributes, sizeof attributes, "class=\"sign\" data-sign=\"%.*s\"",
                  static_cast<int>(kSignNames[sign].size()), kSignNames[sign].data());
    glyph(out, sign_glyph(sign), x, y, kSignScale, kElementColours[sign % 4], attributes);
  }
  // Degree ticks inward from the band: every degree, longer every 5 and 10.
  for (int d = 0; d < 360; ++d) {
    const double length = d % 10 == 0 ? 12.0 : d % 5 == 0 ? 8.0 : 4.5;
    line(out, g, d, g.zodiac_inner - length, g.zodiac_inner,
         "stroke=\"#555\" stroke-width=\"0.7\"");
  }
  out += "</g>\n";
}

void houses(std::string& out, const Geometry& g, const WheelHouses& h) {
  out += "<g id=\"houses\">\n";
  const double number_radius = g.aspect_radius + kHouseRingWidth / 2.0;
  ring_circle(out, g.aspect_radius + kHouseRingWidth, "none", "#999", 0.8);
  // The numbers in the middle of their houses, moved along the ring where an axis passes.
  std::vector<double> middles;
  for (int i = 0; i < 12; ++i) {
    const double cusp = h.cusps[static_cast<std::size_t>(i)];
    middles.push_back(cusp + circle(h.cusps[static_cast<std::size_t>((i + 1) % 12)] - cusp) / 2.0);
  }
  const Box widest = house_number_box(2);
  const std::vector<double> shown =
      spread_labels(middles, degrees(widest.width * 1.3 / number_radius), g.axes,
                    degrees(std::asin((widest.half_diagonal() + kClear) / number_radius)));
  for (int i = 0; i < 12; ++i) {
    const double cusp = h.cusps[static_cast<std::size_t>(i)];
    char attributes[96];
    std::snprintf(attributes, sizeof attributes,
                  "class=\"cusp\" data-house=\"%d\" data-longitude=\"%.6f\" stroke=\"#aaa\" "
                  "stroke-width=\"0.9\"",
                  i + 1, cusp);
    line(out, g, cusp, g.aspect_radius, g.zodiac_inner, attributes);
    double x = 0.0, y = 0.0;
    g.point(shown[static_cast<std::size_t>(i)], number_radius, x, y);
    char number[4];
    std::snprintf(number, sizeof number, "%d", i + 1);
    text(out, x, y, 13.0, "class=\"house-number\" fill=\"#666\"", number);
  }
  out += "</g>\n";

  // The axes: heavy lines at the angles from the aspect circle to the zodiac band and on from
  // its outer edge past the outermost circle, and the angles' names beyond their ends.
  out += "<g id=\"angles\">\n";
  const char* names[4] = {"ASC", "MC", "DSC", "IC"};
  const double end = g.edge + kAxisBeyond;
  const std::vector<double> label_at =
      spread_labels(g.axes, degrees(angle_box(3).width * 1.2 / end));
  for (std::size_t i = 0; i < 4; ++i) {
    char attributes[96];
    std::snprintf(attributes, sizeof attributes,
                  "class=\"axis\" data-angle=\"%s\" data-longitude=\"%.6f\" stroke=\"#222\" "
                  "stroke-width=\"2.4\"",
                  names[i], g.axes[i]);
    line(out, g, g.axes[i], g.aspect_radius, g.zodiac_inner, attributes);
    line(out, g, g.axes[i], g.zodiac_outer, end, attributes);
    const Box box = angle_box(std::strlen(names[i]));
    double x = 0.0, y = 0.0;
    g.point(label_at[i], end + reach(g.angle(label_at[i]), box) + kClear, x, y);
    std::snprintf(attributes, sizeof attributes,
                  "class=\"angle\" font-weight=\"bold\" fill=\"#222\" data-angle=\"%s\"", names[i]);
    text(out, x, y, 14.0, attributes, names[i]);
  }
  out += "</g>\n";
}

// The places of one body's column on its ring: its symbol at `radius` and the degree, the
// minute and the retrograde mark one after the other away from the ring's edge (inward for
// `direction` 1, outward for -1), each as far from the last as their boxes reach along that
// direction, with a gap of 2.
struct Column {
  double symbol = 0.0, degree = 0.0, minute = 0.0, retrograde = 0.0;  // radii
};

Column column(double angle, double radius, double direction, const Box& degree, bool retrograde) {
  Column c;
  double along = reach(angle, kSymbol);
  const auto next = [&](const Box& box) {
    const double r = reach(angle, box);
    along += r + 2.0;
    const double at = radius - direction * along;
    along += r;
    return at;
  };
  c.symbol = radius;
  c.degree = next(degree);
  c.minute = next(kMinute);
  if (retrograde) c.retrograde = next(kRetrograde);
  return c;
}

// One ring of bodies: symbols spread apart along `radius`, clear of the axes, the degree and
// minute in the sign and the retrograde mark in a column away from the edge `edge` (where a
// tick marks the true place, joined to the symbol by a short line).
void ring(std::string& out, const Geometry& g, const std::vector<WheelBody>& bodies, double radius,
          double edge, bool outer, std::vector<PlacedLabel>* placed) {
  std::vector<double> longitudes;
  longitudes.reserve(bodies.size());
  for (const WheelBody& b : bodies) longitudes.push_back(circle(b.longitude));
  // The innermost box of a column, where it needs most of the ring's angle.
  const double innermost = outer ? radius - kSymbol.half_diagonal() : radius - kColumnReach;
  const double separation =
      degrees(std::max(kLabelBox / radius, (degree_box(3).width + 5.0) / innermost));
  const double clearance = degrees(std::asin((kSymbol.half_diagonal() + kClear) / innermost));
  const std::vector<double> shown = spread_labels(longitudes, separation, g.axes, clearance);
  append(out, "<g id=\"%s\">\n", outer ? "outer-bodies" : "bodies");
  const double direction = outer ? -1.0 : 1.0;  // labels stand on the side away from the edge
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const WheelBody& b = bodies[i];
    const double lon = longitudes[i];
    const long minutes = static_cast<long>(std::floor(lon * 60.0));
    const long in_sign = minutes % (30L * 60L);
    char degree[8], minute[8];
    std::snprintf(degree, sizeof degree, "%ld\xc2\xb0", in_sign / 60);
    std::snprintf(minute, sizeof minute, "%02ld'", in_sign % 60);
    const std::string name(astrekon::name(static_cast<astrekon::ChartPoint>(b.body)));
    const double a = g.angle(shown[i]);
    const Box degree_room = degree_box(characters(degree));
    const Column c = column(a, radius, direction, degree_room, b.retrograde);
    append(out, "<g class=\"body\" data-body=\"%s\" data-ring=\"%s\" data-longitude=\"%.6f\">\n",
           name.c_str(), outer ? "outer" : "inner", lon);
    // The true place: a tick on the edge, and a line to the symbol.
    line(out, g, lon, edge - direction * 6.0, edge, "stroke=\"#333\" stroke-width=\"1.2\"");
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    g.point(lon, edge - direction * 6.0, x0, y0);
    g.point(shown[i], c.symbol + direction * reach(a, kSymbol), x1, y1);
    append(out,
           "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#999\" "
           "stroke-width=\"0.7\"/>\n",
           x0, y0, x1, y1);
    double x = 0.0, y = 0.0;
    g.point(shown[i], c.symbol, x, y);
    glyph(out, body_glyph(b.body), x, y, kGlyphScale, outer ? "#7b1fa2" : "#111",
          "class=\"glyph\"");
    double tx = 0.0, ty = 0.0;
    g.point(shown[i], c.degree, tx, ty);
    text(out, tx, ty, 11.5, "class=\"degree\" fill=\"#111\"", degree);
    g.point(shown[i], c.minute, tx, ty);
    text(out, tx, ty, 10.0, "class=\"minute\" fill=\"#444\"", minute);
    if (b.retrograde) {
      g.point(shown[i], c.retrograde, tx, ty);
      glyph(out, retrograde_glyph(), tx, ty, kRetrograde.width / kGlyphBox, "#c0392b",
            "class=\"retrograde\"");
    }
    out += "</g>\n";
    if (placed != nullptr) {
      placed->push_back({b.body, outer, x, y, kSymbol.width / 2.0, shown[i]});
    }
  }
  out += "</g>\n";
}

// The longitude of an aspect's end, or NaN where it names nothing drawn.
double longitude_of(const WheelInput& input, const WheelPoint& p) {
  const std::vector<WheelBody>& bodies =
      p.ring == WheelPoint::Ring::Outer ? input.outer : input.inner;
  if (p.ring != WheelPoint::Ring::Angle) {
    return p.index < bodies.size() ? bodies[p.index].longitude : std::nan("");
  }
  if (!input.houses || p.index > 1) return std::nan("");
  return p.index == 0 ? input.houses->ascendant : input.houses->midheaven;
}

std::string name_of(const WheelInput& input, const WheelPoint& p) {
  if (p.ring == WheelPoint::Ring::Angle) return p.index == 0 ? "Ascendant" : "Midheaven";
  const std::vector<WheelBody>& bodies =
      p.ring == WheelPoint::Ring::Outer ? input.outer : input.inner;
  const int body = bodies[p.index].body;
  return std::string(astrekon::name(static_cast<astrekon::ChartPoint>(body)));
}

void aspects(std::string& out, const Geometry& g, const WheelInput& input) {
  out += "<g id=\"aspects\">\n";
  ring_circle(out, g.aspect_radius, "none", "#999", 0.8);
  for (const WheelAspect& a : input.aspects) {
    const double first = longitude_of(input, a.first);
    const double second = longitude_of(input, a.second);
    if (std::isnan(first) || std::isnan(second) || a.kind < 0 ||
        static_cast<std::size_t>(a.kind) >= input.kinds.size()) {
      continue;
    }
    const WheelAspectKind& kind = input.kinds[static_cast<std::size_t>(a.kind)];
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    g.point(first, g.aspect_radius, x1, y1);
    g.point(second, g.aspect_radius, x2, y2);
    append(out, "<line class=\"aspect\" data-aspect=\"%s\" data-first=\"%s\" data-second=\"%s\"",
           xml_escaped(kind.name).c_str(), name_of(input, a.first).c_str(),
           name_of(input, a.second).c_str());
    append(out,
           " data-orb=\"%.2f\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
           "stroke-width=\"1.1\"%s/>\n",
           a.orb, x1, y1, x2, y2, xml_escaped(kind.colour).c_str(),
           kind.dashed ? " stroke-dasharray=\"5 3\"" : "");
  }
  out += "</g>\n";
}

void legend(std::string& out, const WheelInput& input) {
  if (input.kinds.empty()) return;
  out += "<g id=\"legend\">\n";
  const double x = kWheelWidth - 190.0;
  double y = 40.0;
  text(out, x + 60.0, y - 18.0, 12.0, "class=\"legend\" font-weight=\"bold\" fill=\"#333\"",
       "Aspects");
  for (const WheelAspectKind& k : input.kinds) {
    append(out,
           "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
           "stroke-width=\"2\"%s/>\n",
           x, y, x + 34.0, y, xml_escaped(k.colour).c_str(),
           k.dashed ? " stroke-dasharray=\"5 3\"" : "");
    append(out,
           "<text class=\"legend\" x=\"%.1f\" y=\"%.1f\" font-size=\"12\" "
           "dominant-baseline=\"central\" fill=\"#333\">",
           x + 44.0, y);
    out += xml_escaped(k.name);
    out += "</text>\n";
    y += 17.0;
  }
  out += "</g>\n";
}

}  // namespace

std::string wheel_svg(const WheelInput& input, std::vector<PlacedLabel>* placed) {
  Geometry g;
  g.ascendant = input.houses ? input.houses->ascendant : 0.0;
  const bool two_rings = !input.outer.empty();
  g.two_rings = two_rings;
  // The columns of the bodies reach from their symbols towards the centre, or outward in the
  // outer ring: the circles inside and outside leave them room at any angle, and the angles'
  // names stand within the page beyond the outermost circle.
  g.aspect_radius = two_rings ? 140.0 : 150.0;
  g.zodiac_outer = two_rings ? 338.0 : 440.0;
  g.zodiac_inner = g.zodiac_outer - kBandWidth;
  g.body_ring = g.zodiac_inner - (two_rings ? 36.0 : 40.0);
  g.outer_body_ring = g.zodiac_outer + 24.0;
  g.edge = two_rings ? g.outer_body_ring + kColumnReach + kClear : g.zodiac_outer;
  if (input.houses) {
    const WheelHouses& h = *input.houses;
    g.axes = {circle(h.ascendant), circle(h.midheaven), circle(h.ascendant + 180.0),
              circle(h.midheaven + 180.0)};
  }

  std::string out;
  out.reserve(std::size_t{96} * 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  append(out,
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
         "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n",
         kWheelWidth, kWheelHeight, kWheelWidth, kWheelHeight);
  out += "<title>";
  out += xml_escaped(input.title.empty() ? std::string("Chart") : input.title.front());
  out += "</title>\n";
  append(out, "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", kWheelWidth,
         kWheelHeight);
  title(out, input.title);
  if (two_rings) ring_circle(out, g.edge, "#f7f3fa", "#7b1fa2", 1.0);
  zodiac(out, g);
  if (input.houses) houses(out, g, *input.houses);
  aspects(out, g, input);
  ring(out, g, input.inner, g.body_ring, g.zodiac_inner, false, placed);
  if (two_rings) ring(out, g, input.outer, g.outer_body_ring, g.zodiac_outer, true, placed);
  legend(out, input);
  out += "</svg>\n";
  return out;
}

}  // namespace astrekon::render
