// The default ephemeris of the Sun and Mercury to Pluto against the references the planets'
// refitted tables are fitted to, over the years 0 to 3000: the peer's JPL files over 1800-2400
// and its analytical ephemeris outside, at 40 random moments (TT, the time of day varying) of
// every century, in tests/data/refitted_planets_reference.tsv (made by
// tools/fit/check_planets.py --reference, which takes the peer's values from its library).
// The bounds are the largest differences that script finds on 20000 random moments a century
// (600000 in all, --per-century 20000; longitude 0.074' for the Sun, 0.066' for Mercury,
// 0.148-0.215' for the others, declination 0.041-0.239') with a tenth added: a fault in a
// table, in the segment lookup, in the light time or in the orbit the series are added to moves
// a body by far more (the written tables alone miss by up to 7 degrees in these years).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "reference_table.hpp"

namespace astrekon {
namespace {

struct Row {
  double jd_tt = 0.0;
  std::string body;
  double longitude = 0.0, declination = 0.0;
};

std::vector<Row> read_reference() {
  return testing::read_reference_table<Row>(
      ASTREKON_SOURCE_DIR "/tests/data/refitted_planets_reference.tsv",
      [](std::istringstream& fields, Row& r) {
        fields >> r.jd_tt >> r.body >> r.longitude >> r.declination;
      });
}

// Arcminutes: longitude, declination.
struct Bounds {
  double longitude, declination;
};
const std::map<std::string, Bounds> kBounds = {
    {"Sun", {0.082, 0.046}},    {"Mercury", {0.073, 0.076}}, {"Venus", {0.227, 0.19}},
    {"Mars", {0.237, 0.263}},   {"Jupiter", {0.218, 0.229}}, {"Saturn", {0.217, 0.247}},
    {"Uranus", {0.226, 0.208}}, {"Neptune", {0.182, 0.224}}, {"Pluto", {0.163, 0.214}},
};

TEST(RefittedPlanets, WithinTheirBoundsOfTheReferenceOverTheYears0To3000) {
  const std::vector<Row> rows = read_reference();
  ASSERT_GT(rows.size(), 10000U) << "tests/data/refitted_planets_reference.tsv is missing or short";
  Options options;
  options.bodies = BodySet::all();
  options.speeds = false;
  std::map<std::string, Bounds> worst;
  for (const Row& r : rows) {
    const std::optional<Body> body = body_named(r.body);
    ASSERT_TRUE(body) << r.body;
    const std::string name(astrekon::name(*body));
    const BodyPosition b = compute_body(*body, Moment::from_julian_day(r.jd_tt), options);
    const double longitude = std::fabs(std::remainder(b.longitude - r.longitude, 360.0)) * 60.0;
    const double declination = std::fabs(b.declination - r.declination) * 60.0;
    Bounds& w = worst[name];
    w.longitude = std::fmax(w.longitude, longitude);
    w.declination = std::fmax(w.declination, declination);
  }
  ASSERT_EQ(worst.size(), kBounds.size());
  for (const auto& [name, w] : worst) {
    EXPECT_LE(w.longitude, kBounds.at(name).longitude) << name << ", arcminutes";
    EXPECT_LE(w.declination, kBounds.at(name).declination) << name << ", arcminutes";
  }
}

}  // namespace
}  // namespace astrekon
