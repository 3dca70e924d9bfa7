// Each body's speed in longitude, apparent latitude, geocentric distance and apparent right
// ascension against the peer's values in tests/data/geocentric_reference.tsv (made by
// tools/accuracy/geocentric.py, which also measures the full set of 9960 moments, 1800-2100,
// for docs/accuracy.md).  The bounds are the largest difference over the full set with a tenth
// added, as the script prints them.  A regression guard for the fields formed beside the
// declination: a latitude taken before its aberration, a distance from the wrong radius or a
// right ascension on the wrong obliquity is off by far more.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "reference_table.hpp"

namespace astrekon {
namespace {

struct Row {
  double jd_tt = 0.0;
  std::string body;
  double speed = 0.0, latitude = 0.0, distance = 0.0, right_ascension = 0.0;
};

std::vector<Row> read_reference() {
  return testing::read_reference_table<Row>(
      ASTREKON_SOURCE_DIR "/tests/data/geocentric_reference.tsv",
      [](std::istringstream& fields, Row& r) {
        fields >> r.jd_tt >> r.body >> r.speed >> r.latitude >> r.distance >> r.right_ascension;
      });
}

// The bounds: speed (degrees a day), latitude (arcseconds), distance (parts per million),
// right ascension (arcseconds), as tools/accuracy/geocentric.py prints them.
struct Bounds {
  double speed, latitude, distance, right_ascension;
};
const std::map<std::string, Bounds> kBounds = {
    {"Sun", {3.6e-05, 1.3, 26, 1.3}},    {"Moon", {0.0013, 16, 43, 13}},
    {"Mercury", {0.0003, 3.4, 21, 4.2}}, {"Venus", {0.0012, 6.4, 53, 13}},
    {"Mars", {0.00061, 8.5, 55, 15}},    {"Jupiter", {0.0036, 11, 35, 15}},
    {"Saturn", {0.00065, 12, 31, 15}},   {"Uranus", {0.0023, 7.4, 32, 14}},
    {"Neptune", {0.0014, 5.2, 30, 6.2}}, {"Pluto", {0.00017, 12, 12, 8.1}},
    {"Chiron", {0.0012, 11, 34, 12}},    {"Ceres", {0.0012, 14, 58, 15}},
    {"Pallas", {0.0003, 13, 70, 12}},    {"Juno", {0.0022, 13, 79, 12}},
    {"Vesta", {0.00028, 13, 65, 14}},
};

TEST(GeocentricReference, EveryBodyWithinItsBoundsOfThePeer) {
  const std::vector<Row> rows = read_reference();
  ASSERT_GT(rows.size(), 1000U) << "tests/data/geocentric_reference.tsv is missing or short";
  Options options;
  options.bodies = BodySet::all();
  for (const Row& r : rows) {
    const std::optional<Body> body = body_named(r.body);
    ASSERT_TRUE(body) << r.body;
    const Bounds& bound = kBounds.at(r.body);
    const Positions p = compute(Moment::from_julian_day(r.jd_tt), options);
    const BodyPosition& b = p[*body];
    ASSERT_TRUE(b.computed && b.has_declination) << r.body;
    SCOPED_TRACE(r.body + " at JD " + std::to_string(r.jd_tt));
    EXPECT_NEAR(longitude_speed(*body, r.jd_tt, options), r.speed, bound.speed);
    EXPECT_NEAR(b.latitude, r.latitude, bound.latitude / 3600.0);
    EXPECT_NEAR(b.distance, r.distance, bound.distance * 1e-6 * r.distance);
    const double ra = std::remainder(b.right_ascension - r.right_ascension, 360.0);
    EXPECT_NEAR(ra, 0.0, bound.right_ascension / 3600.0);
  }
}

// Not formed where the declination is not: the as-written single-body computation leaves them
// at 0.  (The default ephemeris forms the whole place in it too, compute's.)
TEST(GeocentricReference, SingleBodyComputationFormsNoGeocentricPlace) {
  Options as_written;
  as_written.ephemeris = Ephemeris::AsWritten;
  const BodyPosition b = compute_body(Body::Mars, Moment::from_julian_day(2451545.0), as_written);
  ASSERT_TRUE(b.computed);
  EXPECT_FALSE(b.has_declination);
  EXPECT_EQ(b.latitude, 0.0);
  EXPECT_EQ(b.distance, 0.0);
  EXPECT_EQ(b.right_ascension, 0.0);
  const Moment m = Moment::from_julian_day(2451545.0);
  const BodyPosition d = compute_body(Body::Mars, m, Options{});
  EXPECT_TRUE(d.has_declination);
  EXPECT_EQ(d.latitude, compute(m)[Body::Mars].latitude);
  EXPECT_EQ(d.right_ascension, compute(m)[Body::Mars].right_ascension);
}

}  // namespace
}  // namespace astrekon
