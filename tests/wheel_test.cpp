// The chart wheel's layout: labels spread apart along a ring, and the document it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "render/glyphs.hpp"
#include "render/wheel.hpp"
#include "render/wheel_aspects.hpp"

namespace astrekon::render {
namespace {

// The transit orbs are written once, as text the tool's help quotes, and read as numbers from
// it: the reading of such text (hand values).
TEST(WheelAspects, TransitOrbsReadFromTheirText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1.5", 1.5}, {"2", 2.0}, {"0.25", 0.25}, {"12.75", 12.75}, {"0", 0.0}};
  for (const auto& c : cases) EXPECT_EQ(decimal_value(c.text), c.value) << c.text;
}

double separation_between(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// Each case: longitudes and the least separation asked for.  Guards: labels of a stellium
// overlapping, a cluster split across 0 degrees of the ring, the labels' order changed, and an
// isolated label moved from its place.
TEST(WheelLayout, SpreadLabelsKeepsTheirSeparationOrderAndPlaces) {
  struct Case {
    const char* what;
    std::vector<double> longitudes;
    double separation;
  };
  const Case cases[] = {
      {"five bodies within two degrees", {83.1, 84.0, 83.5, 85.0, 84.4}, 4.3},
      {"a cluster across the first point of Aries", {358.5, 359.9, 0.4, 1.2, 180.0}, 4.0},
      {"two equal longitudes", {120.0, 120.0}, 5.0},
      {"isolated bodies", {10.0, 100.0, 200.0, 300.0}, 5.0},
      {"a ring nearly full", std::vector<double>(70, 42.0), 5.0},
      {"more than fit", std::vector<double>(80, 42.0), 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> shown = spread_labels(c.longitudes, c.separation);
    ASSERT_EQ(shown.size(), c.longitudes.size());
    const double fit = std::min(c.separation, 360.0 / static_cast<double>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_GE(shown[i], 0.0);
      EXPECT_LT(shown[i], 360.0);
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_GE(separation_between(shown[i], shown[j]), fit - 1e-9) << i << " " << j;
      }
    }
  }
  // An isolated label stays where its body is.
  const std::vector<double> alone = spread_labels({10.0, 100.0, 200.0, 300.0}, 5.0);
  EXPECT_DOUBLE_EQ(alone[0], 10.0);
  EXPECT_DOUBLE_EQ(alone[3], 300.0);
  // A stellium keeps the bodies' order along the ring, centred on them.
  const std::vector<double> s = spread_labels({83.0, 84.0, 85.0}, 5.0);
  EXPECT_NEAR(s[0], 79.0, 1e-9);  // 84 - 5, 84, 84 + 5: the mean of the three stays at 84
  EXPECT_NEAR(s[1], 84.0, 1e-9);
  EXPECT_NEAR(s[2], 89.0, 1e-9);
}

// The symbols' centres as the document places them (translate(x y) of each body glyph).
std::vector<std::pair<double, double>> glyph_centres(const std::string& svg) {
  std::vector<std::pair<double, double>> out;
  const std::regex glyph(
      R"re(<path class="glyph" transform="translate\(([-0-9.]+) ([-0-9.]+)\))re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), glyph); it != std::sregex_iterator();
       ++it) {
    out.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  }
  return out;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

WheelInput stellium_chart() {
  WheelInput in;
  in.title = {"A <stellium> & its houses"};
  // The Sun to Mars within 2 degrees of Gemini, the others spread round the wheel.
  const double lon[15] = {83.1,  84.0,  83.5, 85.0,  84.4, 250.7, 264.3, 266.9,
                          217.8, 190.0, 11.2, 300.0, 40.0, 160.0, 140.0};
  for (int b = 1; b <= 15; ++b) in.inner.push_back({b, lon[b - 1], b == 7});
  WheelHouses h;
  const double cusps[12] = {196.3, 222.1, 253.4, 290.2, 325.0, 355.1,
                            16.3,  42.1,  73.4,  110.2, 145.0, 175.1};
  std::copy(std::begin(cusps), std::end(cusps), h.cusps.begin());
  h.ascendant = 196.3;
  h.midheaven = 110.2;
  in.houses = h;
  in.kinds = {{"square", "#d62728", false}};
  in.aspects = {{{WheelPoint::Ring::Inner, 0}, {WheelPoint::Ring::Inner, 5}, 0, 90.0}};
  return in;
}

// Guards: a body drawn twice or not at all, text not escaped, two body symbols overlapping in a
// stellium, cusps drawn out of order.
TEST(WheelDocument, EveryBodyOnceNoOverlapEscapedText) {
  const std::string svg = wheel_svg(stellium_chart());
  const char* names[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                         "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto",
                         "Chiron",  "Ceres",  "Pallas",  "Juno",    "Vesta"};
  for (const char* name : names) {
    EXPECT_EQ(count(svg, std::string("data-body=\"") + name + "\""), 1) << name;
  }
  EXPECT_EQ(count(svg, "class=\"sign\""), 12);
  EXPECT_EQ(count(svg, "class=\"cusp\""), 12);
  EXPECT_EQ(count(svg, "class=\"retrograde\""), 1);
  EXPECT_NE(svg.find("A &lt;stellium&gt; &amp; its houses"), std::string::npos);
  // The Sun at 83.1 degrees stands at 23 degrees 06 minutes of Gemini (83.1 - 60 = 23.1, and
  // 0.1 degree is 6 minutes); Saturn at 264.3 at 24 degrees 18 minutes of Sagittarius.
  const std::size_t sun = svg.find("data-body=\"Sun\"");
  const std::size_t moon = svg.find("data-body=\"Moon\"");
  ASSERT_LT(sun, moon);
  const std::string sun_group = svg.substr(sun, moon - sun);
  EXPECT_NE(sun_group.find(">23\u00B0</text>"), std::string::npos);
  EXPECT_NE(sun_group.find(">06&apos;</text>"), std::string::npos);
  const std::size_t saturn = svg.find("data-body=\"Saturn\"");
  const std::string saturn_group = svg.substr(saturn, svg.find("</g>", saturn) - saturn);
  EXPECT_NE(saturn_group.find(">24\u00B0</text>"), std::string::npos);
  EXPECT_NE(saturn_group.find(">18&apos;</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<stellium>"), std::string::npos);

  const auto centres = glyph_centres(svg);
  ASSERT_EQ(centres.size(), 15u);
  const double side = kGlyphBox * 1.1;  // the symbols' drawn size
  for (std::size_t i = 0; i < centres.size(); ++i) {
    for (std::size_t j = i + 1; j < centres.size(); ++j) {
      const bool apart = std::fabs(centres[i].first - centres[j].first) >= side ||
                         std::fabs(centres[i].second - centres[j].second) >= side;
      EXPECT_TRUE(apart) << names[i] << " and " << names[j] << " overlap";
    }
  }
  // The cusps as drawn, in zodiacal order from house 1 round to house 12.
  const std::regex cusp(R"re(data-house="(\d+)" data-longitude="([0-9.]+)")re");
  std::vector<double> drawn;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), cusp); it != std::sregex_iterator();
       ++it) {
    drawn.push_back(std::stod((*it)[2]));
  }
  ASSERT_EQ(drawn.size(), 12u);
  double total = 0.0;
  for (std::size_t i = 0; i < 12; ++i) {
    const double step = std::fmod(drawn[(i + 1) % 12] - drawn[i] + 360.0, 360.0);
    EXPECT_GT(step, 0.0);
    total += step;
  }
  EXPECT_NEAR(total, 360.0, 1e-9);  // once round the wheel: no cusp out of order
}

// 1962-02-05 0h UT: the Sun, the Moon, Mercury, Venus, Mars, Jupiter and Saturn all within 17
// degrees of Aquarius (a well-known gathering of that year), as the library places them.
// Guards: labels of a real stellium overlapping one another.
TEST(WheelDocument, ARealStelliumKeepsItsLabelsApart) {
  const double jd_ut = *astrekon::julian_day({1962, 2, 5, 0, 0, 0.0});
  const astrekon::Positions p = astrekon::compute(
      astrekon::Moment::from_julian_day(jd_ut + astrekon::delta_t_at(jd_ut) / 86400.0));
  WheelInput in;
  int in_aquarius = 0;
  for (int b = 1; b <= 15; ++b) {
    const astrekon::BodyPosition& body = p[static_cast<astrekon::Body>(b)];
    in.inner.push_back({b, static_cast<double>(body.longitude), body.retrograde()});
    if (b <= 7 && body.longitude >= 300.0F && body.longitude < 330.0F) ++in_aquarius;
  }
  ASSERT_EQ(in_aquarius, 7);
  std::vector<PlacedLabel> placed;
  const std::string svg = wheel_svg(in, &placed);
  const auto centres = glyph_centres(svg);
  ASSERT_EQ(centres.size(), 15u);
  const double side = kGlyphBox * 1.1;
  for (std::size_t i = 0; i < centres.size(); ++i) {
    for (std::size_t j = i + 1; j < centres.size(); ++j) {
      EXPECT_TRUE(std::fabs(centres[i].first - centres[j].first) >= side ||
                  std::fabs(centres[i].second - centres[j].second) >= side)
          << i + 1 << " and " << j + 1 << " overlap";
    }
  }
}

TEST(WheelDocument, GlyphsAreCompletePaths) {
  for (int sign = 0; sign < 12; ++sign) {
    EXPECT_EQ(sign_glyph(sign).front(), 'M') << sign;
  }
  for (int body = 1; body <= 15; ++body) {
    EXPECT_EQ(body_glyph(body).front(), 'M') << body;
  }
  EXPECT_TRUE(body_glyph(0).empty());
  EXPECT_TRUE(body_glyph(16).empty());
  EXPECT_TRUE(sign_glyph(12).empty());
}

}  // namespace
}  // namespace astrekon::render
