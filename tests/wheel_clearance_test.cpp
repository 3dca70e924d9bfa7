// The chart wheel as a reader sees it: the axes drawn at the chart's own ascendant and
// midheaven, and no symbol or text lying on an axis, on a ring's circle, on another symbol or
// text, or off the page.  The boxes are read back from the SVG document, the texts' sizes
// estimated from their font size (DejaVu Sans, the font the document asks for: digits 0.64 em
// wide, capitals up to 0.78 em in bold, ink 0.75 em high), over a few hundred charts of random
// moments and places, with and without a second ring.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "render/wheel.hpp"

namespace astrekon::render {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Label {
  std::string what;  // the element's class and text, for the message
  double left, top, right, bottom;
};

struct Segment {
  std::string what;
  double x1, y1, x2, y2;
};

struct Circle {
  double cx, cy, r;
};

std::map<std::string, std::string> attributes(const std::string& element) {
  std::map<std::string, std::string> out;
  const std::regex attribute(R"re(([a-z0-9-]+)="([^"]*)")re");
  for (auto it = std::sregex_iterator(element.begin(), element.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    out[(*it)[1]] = (*it)[2];
  }
  return out;
}

// The width of a text in ems, by its characters (the entities of the document decoded).
double text_ems(std::string text, bool bold) {
  text = std::regex_replace(text, std::regex("&apos;"), "'");
  text = std::regex_replace(text, std::regex("&(amp|lt|gt|quot);"), "&");
  double ems = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
    if (c >= '0' && c <= '9') {
      ems += bold ? 0.70 : 0.64;
    } else if (c == '\'') {
      ems += 0.28;
    } else if (c == ' ' || c == '.' || c == ',' || c == ':') {
      ems += 0.35;
    } else if (c >= 'A' && c <= 'Z') {
      ems += bold ? 0.78 : 0.70;
    } else {
      ems += bold ? 0.66 : 0.60;  // lower case, signs, the degree sign
    }
  }
  return ems;
}

struct Drawing {
  std::vector<Label> labels;
  std::vector<Segment> axes;
  std::vector<Circle> rings;
  double width = 0.0, height = 0.0;
};

Drawing read_drawing(const std::string& svg) {
  Drawing d;
  const std::size_t start = svg.find("<svg");
  const auto root = attributes(svg.substr(start, svg.find('>', start) - start));
  d.width = std::stod(root.at("width"));
  d.height = std::stod(root.at("height"));
  const std::regex text(R"re(<text ([^>]*)>([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it) {
    auto a = attributes((*it)[1]);
    const double size = std::stod(a.at("font-size"));
    const double x = std::stod(a.at("x"));
    const double y = std::stod(a.at("y"));
    const double w = text_ems((*it)[2], a.count("font-weight") != 0) * size;
    const double h = 0.75 * size;
    const bool middle = a["text-anchor"] == "middle";
    const bool central = a["dominant-baseline"] == "central";
    d.labels.push_back({a["class"] + " '" + std::string((*it)[2]) + "'", middle ? x - w / 2 : x,
                        central ? y - h / 2 : y - h, middle ? x + w / 2 : x + w,
                        central ? y + h / 2 : y + 0.2 * size});
  }
  const std::regex path(
      R"re(<path class="(glyph|sign|retrograde)"[^>]* transform="translate\(([-0-9.]+) ([-0-9.]+)\) scale\(([0-9.]+)\)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator();
       ++it) {
    const double half = 10.0 * std::stod((*it)[4]);  // the symbols are drawn in a 20-unit box
    const double x = std::stod((*it)[2]);
    const double y = std::stod((*it)[3]);
    d.labels.push_back({(*it)[1], x - half, y - half, x + half, y + half});
  }
  const std::regex line(R"re(<line [^>]*class="axis"[^>]*>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
       ++it) {
    auto a = attributes((*it)[0]);
    d.axes.push_back({"axis " + a["data-angle"], std::stod(a["x1"]), std::stod(a["y1"]),
                      std::stod(a["x2"]), std::stod(a["y2"])});
  }
  const std::regex ring(R"re(<circle class="ring"[^>]*>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ring); it != std::sregex_iterator();
       ++it) {
    auto a = attributes((*it)[0]);
    d.rings.push_back({std::stod(a["cx"]), std::stod(a["cy"]), std::stod(a["r"])});
  }
  return d;
}

bool overlap(const Label& a, const Label& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a segment passes through a box (Liang-Barsky clipping).
bool crosses(const Segment& s, const Label& b) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {s.x1 - b.left, b.right - s.x1, s.y1 - b.top, b.bottom - s.y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0.0) t0 = std::max(t0, t);
      if (p[i] > 0.0) t1 = std::min(t1, t);
    }
  }
  return t0 < t1;
}

// Whether a circle's line passes through a box: the box holds points both nearer the centre
// and further from it than the radius.
bool crosses(const Circle& c, const Label& b) {
  const double nx = std::clamp(c.cx, b.left, b.right) - c.cx;
  const double ny = std::clamp(c.cy, b.top, b.bottom) - c.cy;
  const double fx = std::max(std::fabs(b.left - c.cx), std::fabs(b.right - c.cx));
  const double fy = std::max(std::fabs(b.top - c.cy), std::fabs(b.bottom - c.cy));
  return std::hypot(nx, ny) < c.r && std::hypot(fx, fy) > c.r;
}

// Every fault of the layout of one wheel, one line each.
std::vector<std::string> layout_faults(const std::string& svg) {
  const Drawing d = read_drawing(svg);
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < d.labels.size(); ++i) {
    const Label& a = d.labels[i];
    if (a.left < 0.0 || a.top < 0.0 || a.right > d.width || a.bottom > d.height) {
      faults.push_back(a.what + " is off the page");
    }
    for (std::size_t j = i + 1; j < d.labels.size(); ++j) {
      if (overlap(a, d.labels[j])) faults.push_back(a.what + " lies on " + d.labels[j].what);
    }
    for (const Segment& s : d.axes) {
      if (crosses(s, a)) faults.push_back(a.what + " lies on the " + s.what);
    }
    for (const Circle& c : d.rings) {
      if (crosses(c, a))
        faults.push_back(a.what + " lies on the circle of radius " + std::to_string(c.r));
    }
  }
  return faults;
}

double circle(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

std::vector<WheelBody> bodies_at(double jd_tt) {
  const Positions p = compute(Moment::from_julian_day(jd_tt));
  std::vector<WheelBody> out;
  for (int b = kFirstBody; b <= kLastBody; ++b) {
    const BodyPosition& body = p[static_cast<Body>(b)];
    out.push_back({b, static_cast<double>(body.longitude), body.retrograde()});
  }
  return out;
}

// A wheel of a moment and place as the library gives them: its bodies, its houses (Porphyry
// where the system has none there) and, with `transits`, a second ring.
WheelInput chart_wheel(double jd_ut, const Place& place, HouseSystem system,
                       std::optional<double> transits_ut, std::vector<std::string> title) {
  WheelInput in;
  in.title = std::move(title);
  const double jd_tt = jd_ut + delta_t_at(jd_ut) / 86400.0;
  in.inner = bodies_at(jd_tt);
  if (transits_ut) in.outer = bodies_at(*transits_ut + delta_t_at(*transits_ut) / 86400.0);
  ChartOptions options;
  options.system = system;
  options.fallback = HouseSystem::Porphyry;
  const Chart chart = compute_chart(jd_ut, jd_tt, place, options);
  if (chart.status == ChartStatus::Ok) {
    in.houses = WheelHouses{chart.cusps, chart.angles.ascendant, chart.angles.midheaven};
  }
  in.kinds = {{"conjunction", "#b8860b", false}, {"square", "#d62728", false}};
  return in;
}

const std::vector<std::string> kLongTitle = {
    "Chart of 2024-03-20 00:00 UT at a place whose name is long enough to need a second line",
    "Moment: 2024-03-20 00:00 UT, 2024-03-20 01:00 CET (+01:00) in Europe/Berlin",
    "Place: 52.5200N 13.4050E, houses: Placidus (the fallback: Koch has no answer here)",
    "Zodiac: sidereal, lahiri (ayanamsa 24.1961 degrees); Ephemeris: refitted",
    "Outer ring: the bodies at 2027-01-02 00:00 UT, 2027-01-02 05:30 IST (+05:30) in Asia/Kolkata"};

// Guards: a symbol, a degree, a minute or a retrograde mark spread onto an axis, onto a ring's
// circle or onto another body's; the angles' names inside the wheel over its lines or off the
// page; a title running under the legend or off the page.  The charts: those of the reports
// (1987-06-14 Berlin, whose Mercury lay on the midheaven's line; the 2024 Delhi bi-wheel; the
// 2024 wheel without a place), the 1962 gathering in Aquarius, and random moments 1900-2100 at
// random places within 66 degrees of the equator in every house system.
TEST(WheelClearance, NoSymbolOrTextOnAnAxisARingOrAnother) {
  struct Case {
    const char* what;
    double jd_ut;
    std::optional<Place> place;
    HouseSystem system;
    std::optional<double> transits;
  };
  std::vector<Case> cases = {
      {"Berlin 1987, Placidus", 2446961.0, Place{52.52, 13.405}, HouseSystem::Placidus, {}},
      {"Berlin 1987, whole signs", 2446961.0, Place{52.52, 13.405}, HouseSystem::WholeSign, {}},
      {"Delhi 2024 with the transits of 2027", 2460390.0, Place{28.61, 77.21},
       HouseSystem::WholeSign, 2461407.5},
      {"no place, 2024", 2460389.5, std::nullopt, HouseSystem::Placidus, {}},
      {"Aquarius 1962", 2437700.5, Place{40.0, -74.0}, HouseSystem::Koch, {}},
      {"Aquarius 1962 beside 2024", 2437700.5, Place{-33.9, 18.4}, HouseSystem::Equal, 2460390.0},
  };
  std::mt19937 random(35);
  std::uniform_real_distribution<double> moment(2415020.5, 2488069.5);  // 1900 to 2100
  std::uniform_real_distribution<double> latitude(-66.0, 66.0);
  std::uniform_real_distribution<double> longitude(-180.0, 180.0);
  for (int i = 0; i < 240; ++i) {
    const auto system = static_cast<HouseSystem>(i % kHouseSystems);
    const double jd = moment(random);
    const Place place{latitude(random), longitude(random)};
    std::optional<double> transits;
    if (i % 3 == 0) transits = moment(random);
    cases.push_back({"random", jd, place, system, transits});
  }
  int checked = 0;
  for (const Case& c : cases) {
    const WheelInput in =
        chart_wheel(c.jd_ut, c.place.value_or(Place{0.0, 0.0}), c.system, c.transits, kLongTitle);
    WheelInput drawn = in;
    if (!c.place) drawn.houses.reset();
    const std::vector<std::string> faults = layout_faults(wheel_svg(drawn));
    for (const std::string& f : faults) {
      ADD_FAILURE() << c.what << " (JD " << c.jd_ut << ", " << name(c.system)
                    << (c.transits ? ", two rings" : "") << "): " << f;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 246);
}

// Guards: the heavy axes drawn on cusps 1, 4, 7 and 10 (sign boundaries in whole-sign and the
// other equal-type systems), and the cusps drawn heavy like the angles.  The axes' directions
// on the page come from the chart's angles: the ascendant at the left, the midheaven its
// distance from the ascendant counter-clockwise; the descendant and the nadir opposite.
TEST(WheelClearance, TheAxesStandAtTheAnglesInEverySystem) {
  for (int s = 0; s < kHouseSystems; ++s) {
    const auto system = static_cast<HouseSystem>(s);
    SCOPED_TRACE(std::string(name(system)));
    const WheelInput in =
        chart_wheel(2446961.0, Place{52.52, 13.405}, system, std::nullopt, {"Berlin"});
    ASSERT_TRUE(in.houses);
    const std::string svg = wheel_svg(in);
    const Drawing d = read_drawing(svg);
    ASSERT_FALSE(d.rings.empty());
    const double cx = d.rings[0].cx, cy = d.rings[0].cy;
    const double asc = in.houses->ascendant, mc = in.houses->midheaven;
    const std::map<std::string, double> wanted = {{"axis ASC", 180.0},
                                                  {"axis MC", circle(180.0 + mc - asc)},
                                                  {"axis DSC", 0.0},
                                                  {"axis IC", circle(mc - asc)}};
    ASSERT_EQ(d.axes.size(), 8u);  // each axis inside and outside the zodiac band
    for (const Segment& a : d.axes) {
      for (const double x : {a.x1, a.x2}) {
        const double y = x == a.x1 ? a.y1 : a.y2;
        const double on_page = circle(std::atan2(cy - y, x - cx) * 180.0 / kPi);
        const double off = std::fabs(circle(on_page - wanted.at(a.what) + 180.0) - 180.0);
        EXPECT_LT(off, 0.05) << a.what;
      }
    }
    const std::regex cusp(R"re(class="cusp"[^>]*stroke-width="([0-9.]+)")re");
    int cusps = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), cusp); it != std::sregex_iterator();
         ++it, ++cusps) {
      EXPECT_LT(std::stod((*it)[1]), 1.5) << "a cusp drawn as heavy as an axis";
    }
    EXPECT_EQ(cusps, 12);
  }
}

}  // namespace
}  // namespace astrekon::render
