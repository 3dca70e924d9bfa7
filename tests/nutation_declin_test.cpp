// Nutation and declination: physical values, the exported wrappers, and non-finite inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astrekon/astrekon.h"
#include "engine/core/nutation.hpp"
#include "engine/driver/declin.hpp"

namespace {

// Checks two float-valued routines against known angles and against each other. The nutation tests
// call the internal function, which writes through references, and compare it with the exported
// one, which takes pointers. The declination tests go through a helper that supplies a fixed
// obliquity as its cosine and sine.
constexpr double kPi = 3.141592653589793;
constexpr double kObliquity = 23.4392911 * kPi / 180.0;

TEST(Nutation, FourTermsMatchTheFullSeriesAtJ2000) {
  // The full 1980 series gives -13.932" in longitude and -5.769" in obliquity at JD 2451545.0;
  // the four largest terms come within half an arcsecond, returned in degrees.
  float longitude = 99.0F;
  // Starting at 99 degrees, or 356400 arcseconds, an output left unwritten misses the expected
  // value by far.
  float obliquity = 99.0F;
  astrekon::detail::NUTATION(0.0, longitude, obliquity);
  EXPECT_NEAR(longitude * 3600.0, -13.932, 0.5);
  EXPECT_NEAR(obliquity * 3600.0, -5.769, 0.5);
}

TEST(Nutation, FollowsTheNodeOverItsPeriod) {
  // Half a nodal period (9.3 years) after J2000 the main term has changed sign.
  float longitude = 0.0F;
  float obliquity = 0.0F;
  // Time counts in centuries, so 0.093 is 9.3 years.
  astrekon::detail::NUTATION(0.093, longitude, obliquity);
  EXPECT_GT(longitude * 3600.0, 10.0);
  EXPECT_GT(obliquity * 3600.0, 4.0);
}

TEST(Nutation, ExportedWrapperPassesReferences) {
  const double tj2000 = 0.37;
  float longitude = 0.0F;
  float obliquity = 0.0F;
  float want_longitude = 0.0F;
  float want_obliquity = 0.0F;
  NUTATION(&tj2000, &longitude, &obliquity);
  astrekon::detail::NUTATION(tj2000, want_longitude, want_obliquity);
  // Exact equality holds because both calls get the same time; swapped output pointers would show
  // here as long as the two angles differ.
  EXPECT_EQ(longitude, want_longitude);
  EXPECT_EQ(obliquity, want_obliquity);
}

TEST(Nutation, NonFiniteTimeGivesNaN) {
  // The last value is finite, yet its result must be NaN too.
  for (double t : {std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity(), -1e300}) {
    float longitude = 0.0F;
    float obliquity = 0.0F;
    astrekon::detail::NUTATION(t, longitude, obliquity);
    EXPECT_TRUE(std::isnan(longitude)) << t;
    EXPECT_TRUE(std::isnan(obliquity)) << t;
  }
}

// Angles are in radians, both in and out.
float declination(float latitude, double longitude) {
  float d = 0.0F;
  DECLIN(std::cos(kObliquity), std::sin(kObliquity), latitude, longitude, &d);
  return d;
}

// The southern case adds up directly: at 270 degrees the declination is minus the obliquity minus
// 0.1 radian, about -23.44 - 5.73 = -29.17 degrees.
TEST(Declination, StandardRelation) {
  struct Case {
    const char* guards;
    float latitude;
    double longitude;
    double want;
    double tolerance;
  } cases[] = {
      {"on the ecliptic at 90 degrees the declination is the obliquity", 0.0F, kPi / 2, kObliquity,
       1e-7},
      {"at the equinox point the declination is exactly 0", 0.0F, 0.0, 0.0, 0.0},
      {"at the ecliptic pole it is the colatitude of the obliquity, whatever the longitude",
       static_cast<float>(kPi / 2), 2.0, kPi / 2 - kObliquity, 1e-6},
      {"south of the ecliptic at 270 degrees", -0.1F, 3 * kPi / 2, -kObliquity - 0.1, 1e-6},
      {"an ordinary position against the spherical formula", 0.05F, 1.0,
       std::asin(std::sin(double{0.05F}) * std::cos(kObliquity) +
                 std::cos(double{0.05F}) * std::sin(kObliquity) * std::sin(1.0)),
       1e-6},
  };
  for (const auto& c : cases) {
    // A tolerance of 0.0 demands an exact match.
    EXPECT_NEAR(declination(c.latitude, c.longitude), c.want, c.tolerance) << c.guards;
  }
}

// Each call spoils one argument and keeps the other finite, so neither can mask the other.
TEST(Declination, NonFiniteInputsGiveNaN) {
  EXPECT_TRUE(std::isnan(declination(std::numeric_limits<float>::quiet_NaN(), 1.0)));
  EXPECT_TRUE(std::isnan(declination(0.1F, std::numeric_limits<double>::infinity())));
}

}  // namespace
