// The chart wheel.  Longitudes run counter-clockwise with the Ascendant (or, without a place, the
// first point of Aries) at the left, as a chart is read: house 1 lies just below the left
// horizon.  From the outside in: the second moment's ring (when there is one), the zodiac band
// with its sign symbols and degree ticks, the chart's bodies, the house numbers and, in the
// middle, the aspect lines.  Bodies closer together than a symbol's width are spread along their
// ring, each joined to its true place on the ring's edge by a short line.
#include "render/wheel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "astrekon/astrekon.hpp"
#include "astrekon/zodiac.hpp"
#include "render/glyphs.hpp"
#include "render/svg.hpp"

namespace astrekon::render {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentreX = kWheelWidth / 2.0;
constexpr double kCentreY = 620.0;
constexpr double kOuterEdge = 480.0;  // the drawing's outermost circle
constexpr double kBandWidth = 42.0;   // the zodiac band
constexpr double kAspectRadius = 150.0;
constexpr double kHouseRingWidth = 32.0;
constexpr double kGlyphScale = 1.1;  // body symbols: 22 units
constexpr double kSignScale = 1.0;
constexpr double kLabelBox = 32.0;  // the room a symbol needs along its ring: its box's diagonal

// Fire, earth, air, water, in the signs' order.
constexpr const char* kElementColours[4] = {"#c0392b", "#2e7d32", "#b7950b", "#1f5fbf"};

double circle(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

// The wheel's geometry for one drawing.
struct Geometry {
  double ascendant = 0.0;  // the longitude at the left
  double zodiac_outer = 0.0;
  double zodiac_inner = 0.0;
  double body_ring = 0.0;        // the chart's body symbols
  double outer_body_ring = 0.0;  // the second moment's symbols
  bool two_rings = false;        // a second moment's ring takes the room outside the zodiac

  // The point at a longitude and radius.
  void point(double longitude, double radius, double& x, double& y) const {
    const double a = (180.0 + longitude - ascendant) * kPi / 180.0;
    x = kCentreX + radius * std::cos(a);
    y = kCentreY - radius * std::sin(a);
  }
};

void line(std::string& out, const Geometry& g, double longitude, double r1, double r2,
          const char* attributes) {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  g.point(longitude, r1, x1, y1);
  g.point(longitude, r2, x2, y2);
  append(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" %s/>\n", x1, y1, x2, y2,
         attributes);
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

void zodiac(std::string& out, const Geometry& g) {
  out += "<g id=\"zodiac\">\n";
  append(out,
         "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#fbfaf6\" stroke=\"#333\" "
         "stroke-width=\"1.4\"/>\n",
         kCentreX, kCentreY, g.zodiac_outer);
  append(out,
         "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#ffffff\" stroke=\"#333\" "
         "stroke-width=\"1.2\"/>\n",
         kCentreX, kCentreY, g.zodiac_inner);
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
  const double number_radius = kAspectRadius + kHouseRingWidth / 2.0;
  append(out,
         "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#999\" "
         "stroke-width=\"0.8\"/>\n",
         kCentreX, kCentreY, kAspectRadius + kHouseRingWidth);
  for (int i = 0; i < 12; ++i) {
    const double cusp = h.cusps[static_cast<std::size_t>(i)];
    const double next = h.cusps[static_cast<std::size_t>((i + 1) % 12)];
    const bool angle = i % 3 == 0;
    char attributes[96];
    std::snprintf(attributes, sizeof attributes,
                  "class=\"cusp\" data-house=\"%d\" data-longitude=\"%.6f\" stroke=\"%s\" "
                  "stroke-width=\"%s\"",
                  i + 1, cusp, angle ? "#222" : "#aaa", angle ? "2.2" : "0.9");
    line(out, g, cusp, kAspectRadius, g.zodiac_inner, attributes);
    double x = 0.0, y = 0.0;
    g.point(cusp + circle(next - cusp) / 2.0, number_radius, x, y);
    char number[4];
    std::snprintf(number, sizeof number, "%d", i + 1);
    text(out, x, y, 13.0, "class=\"house-number\" fill=\"#666\"", number);
  }
  out += "</g>\n";

  // The angles: thick lines across the zodiac band and their names beyond it (inside the aspect
  // circle when a second ring takes the room outside).
  out += "<g id=\"angles\">\n";
  struct Angle {
    const char* name;
    double longitude;
  };
  const Angle angles[4] = {{"ASC", h.ascendant},
                           {"MC", h.midheaven},
                           {"DSC", circle(h.ascendant + 180.0)},
                           {"IC", circle(h.midheaven + 180.0)}};
  const bool room_outside = !g.two_rings;
  for (const Angle& a : angles) {
    line(out, g, a.longitude, g.zodiac_inner, g.zodiac_outer + (room_outside ? 8.0 : 0.0),
         "stroke=\"#222\" stroke-width=\"2.6\"");
    double x = 0.0, y = 0.0;
    g.point(a.longitude, room_outside ? g.zodiac_outer + 22.0 : kAspectRadius - 16.0, x, y);
    char attributes[64];
    std::snprintf(attributes, sizeof attributes,
                  "class=\"angle\" font-weight=\"bold\" fill=\"#222\" data-angle=\"%s\"", a.name);
    text(out, x, y, 14.0, attributes, a.name);
  }
  out += "</g>\n";
}

// One ring of bodies: symbols spread apart along `radius`, the degree and minute in the sign
// below each (towards the centre), the retrograde mark below those, and a short line from the
// symbol's place to the body's true place on the edge `edge`.
void ring(std::string& out, const Geometry& g, const std::vector<WheelBody>& bodies, double radius,
          double edge, bool outer, std::vector<PlacedLabel>* placed) {
  std::vector<double> longitudes;
  longitudes.reserve(bodies.size());
  for (const WheelBody& b : bodies) longitudes.push_back(circle(b.longitude));
  const double separation = kLabelBox / radius * 180.0 / kPi;
  const std::vector<double> shown = spread_labels(longitudes, separation);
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
    const std::string name(b.body >= kFirstBody && b.body <= kLastBody
                               ? astrekon::name(static_cast<Body>(b.body))
                               : std::string_view());
    append(out, "<g class=\"body\" data-body=\"%s\" data-ring=\"%s\" data-longitude=\"%.6f\">\n",
           name.c_str(), outer ? "outer" : "inner", lon);
    // The true place: a tick on the edge, and a line to the symbol.
    line(out, g, lon, edge - direction * 6.0, edge, "stroke=\"#333\" stroke-width=\"1.2\"");
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    g.point(lon, edge - direction * 6.0, x0, y0);
    g.point(shown[i], radius + direction * 13.0, x1, y1);
    append(out,
           "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#999\" "
           "stroke-width=\"0.7\"/>\n",
           x0, y0, x1, y1);
    double x = 0.0, y = 0.0;
    g.point(shown[i], radius, x, y);
    glyph(out, body_glyph(b.body), x, y, kGlyphScale, outer ? "#7b1fa2" : "#111",
          "class=\"glyph\"");
    // The degree, the minute and the retrograde mark stand one after the other towards the
    // ring's inside, each as far from the last as their boxes reach along that direction.
    const double a = (180.0 + shown[i] - g.ascendant) * kPi / 180.0;
    const auto reach = [a](double width, double height) {
      return std::fabs(std::cos(a)) * width / 2.0 + std::fabs(std::sin(a)) * height / 2.0;
    };
    double along = reach(kGlyphBox * kGlyphScale, kGlyphBox * kGlyphScale);
    const auto next = [&](double width, double height, double& tx, double& ty) {
      const double r = reach(width, height);
      along += r + 2.0;
      g.point(shown[i], radius - direction * along, tx, ty);
      along += r;
    };
    double tx = 0.0, ty = 0.0;
    next(7.0 * static_cast<double>(std::strlen(degree) - 1), 12.0, tx, ty);
    text(out, tx, ty, 11.5, "class=\"degree\" fill=\"#111\"", degree);
    next(18.0, 10.0, tx, ty);
    text(out, tx, ty, 10.0, "class=\"minute\" fill=\"#444\"", minute);
    if (b.retrograde) {
      next(10.0, 10.0, tx, ty);
      glyph(out, retrograde_glyph(), tx, ty, 0.5, "#c0392b", "class=\"retrograde\"");
    }
    out += "</g>\n";
    if (placed != nullptr) {
      placed->push_back({b.body, outer, x, y, kGlyphBox * kGlyphScale / 2.0, shown[i]});
    }
  }
  out += "</g>\n";
}

void aspects(std::string& out, const Geometry& g, const WheelInput& input) {
  out += "<g id=\"aspects\">\n";
  append(out,
         "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#999\" "
         "stroke-width=\"0.8\"/>\n",
         kCentreX, kCentreY, kAspectRadius);
  for (const WheelAspect& a : input.aspects) {
    const std::vector<WheelBody>& second = a.outer ? input.outer : input.inner;
    if (a.first >= input.inner.size() || a.second >= second.size() || a.kind < 0 ||
        static_cast<std::size_t>(a.kind) >= input.kinds.size()) {
      continue;
    }
    const WheelAspectKind& kind = input.kinds[static_cast<std::size_t>(a.kind)];
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    g.point(input.inner[a.first].longitude, kAspectRadius, x1, y1);
    g.point(second[a.second].longitude, kAspectRadius, x2, y2);
    append(out,
           "<line class=\"aspect\" data-aspect=\"%s\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" "
           "y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.1\"%s/>\n",
           xml_escaped(kind.name).c_str(), x1, y1, x2, y2, xml_escaped(kind.colour).c_str(),
           kind.dashed ? " stroke-dasharray=\"5 3\"" : "");
  }
  out += "</g>\n";
}

void legend(std::string& out, const WheelInput& input) {
  if (input.kinds.empty()) return;
  out += "<g id=\"legend\">\n";
  const double x = kWheelWidth - 190.0;
  double y = 40.0;
  text(out, x + 60.0, y - 18.0, 12.0, "font-weight=\"bold\" fill=\"#333\"", "Aspects");
  for (const WheelAspectKind& k : input.kinds) {
    append(out,
           "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
           "stroke-width=\"2\"%s/>\n",
           x, y, x + 34.0, y, xml_escaped(k.colour).c_str(),
           k.dashed ? " stroke-dasharray=\"5 3\"" : "");
    append(out,
           "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\" dominant-baseline=\"central\" "
           "fill=\"#333\">",
           x + 44.0, y);
    out += xml_escaped(k.name);
    out += "</text>\n";
    y += 17.0;
  }
  out += "</g>\n";
}

}  // namespace

WheelAspectKind wheel_aspect_kind(int aspect) {
  const auto a = static_cast<astrekon::Aspect>(aspect);
  const astrekon::AspectDefinition& d = astrekon::definition(a);
  const bool dashed =
      a == astrekon::Aspect::Sextile || aspect >= astrekon::index(astrekon::Aspect::Semisextile);
  return {std::string(d.name), std::string(d.colour), dashed};
}

std::vector<double> spread_labels(const std::vector<double>& longitudes, double separation) {
  const std::size_t n = longitudes.size();
  std::vector<double> out(n);
  if (n == 0) return out;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<double> lon(n);
  for (std::size_t i = 0; i < n; ++i) lon[i] = circle(longitudes[i]);
  std::stable_sort(order.begin(), order.end(),
                   [&lon](std::size_t a, std::size_t b) { return lon[a] < lon[b]; });
  if (static_cast<double>(n) * separation >= 360.0) {
    const double step = 360.0 / static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k)
      out[order[k]] = circle(lon[order[0]] + step * static_cast<double>(k));
    return out;
  }
  // Open the circle at its widest gap, so that the labels form a line from there.
  std::size_t start = 0;
  double widest = -1.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double gap = circle(lon[order[k]] - lon[order[(k + n - 1) % n]]);
    const double g = n == 1 ? 360.0 : (gap == 0.0 && k != 0 ? 0.0 : gap);
    if (g > widest) {
      widest = g;
      start = k;
    }
  }
  std::vector<double> want(n);  // the wanted places along the line, ascending
  std::vector<std::size_t> index(n);
  for (std::size_t k = 0; k < n; ++k) {
    index[k] = order[(start + k) % n];
    want[k] = lon[index[k]];
    if (k > 0) {
      while (want[k] < want[k - 1]) want[k] += 360.0;
    }
  }
  // Clusters of labels that touch, each spread evenly about the mean of its wanted places;
  // neighbouring clusters that then overlap merge, until none do.
  struct Cluster {
    std::size_t first, count;
    double sum;
    double centre() const { return sum / static_cast<double>(count); }
    double low(double s) const { return centre() - s * (static_cast<double>(count) - 1.0) / 2.0; }
    double high(double s) const { return centre() + s * (static_cast<double>(count) - 1.0) / 2.0; }
  };
  std::vector<Cluster> clusters;
  for (std::size_t k = 0; k < n; ++k) {
    clusters.push_back({k, 1, want[k]});
    while (clusters.size() > 1) {
      Cluster& b = clusters.back();
      Cluster& a = clusters[clusters.size() - 2];
      if (a.high(separation) + separation <= b.low(separation) + 1e-9) break;
      a.count += b.count;
      a.sum += b.sum;
      clusters.pop_back();
    }
  }
  // The line's two ends meet across the widest gap: close them up if they come too near.
  const double span = clusters.back().high(separation) - clusters.front().low(separation);
  if (span + separation > 360.0) {
    clusters.assign(1, Cluster{0, n, std::accumulate(want.begin(), want.end(), 0.0)});
  }
  for (const Cluster& c : clusters) {
    for (std::size_t j = 0; j < c.count; ++j) {
      out[index[c.first + j]] = circle(c.low(separation) + separation * static_cast<double>(j));
    }
  }
  return out;
}

std::string wheel_svg(const WheelInput& input, std::vector<PlacedLabel>* placed) {
  Geometry g;
  g.ascendant = input.houses ? input.houses->ascendant : 0.0;
  const bool two_rings = !input.outer.empty();
  g.two_rings = two_rings;
  g.zodiac_outer = two_rings ? 385.0 : 440.0;
  g.zodiac_inner = g.zodiac_outer - kBandWidth;
  g.body_ring = g.zodiac_inner - 40.0;
  g.outer_body_ring = g.zodiac_outer + 24.0;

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
  out += "<g id=\"title\">\n";
  double y = 34.0;
  for (std::size_t i = 0; i < input.title.size(); ++i) {
    append(out, "<text x=\"30\" y=\"%.1f\" font-size=\"%s\"%s fill=\"#222\">", y,
           i == 0 ? "20" : "13", i == 0 ? " font-weight=\"bold\"" : "");
    out += xml_escaped(input.title[i]);
    out += "</text>\n";
    y += i == 0 ? 26.0 : 18.0;
  }
  out += "</g>\n";

  if (two_rings) {
    append(out,
           "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#f7f3fa\" stroke=\"#7b1fa2\" "
           "stroke-width=\"1\"/>\n",
           kCentreX, kCentreY, kOuterEdge);
  }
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
