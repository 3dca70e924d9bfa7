// The host's way to the Moon's declination: MOONVAL's longitude and its latitude in hundredths
// of a degree go into slot 2 of CALC's arrays, and CALC in the Moon-declination mode replaces
// that latitude by the declination.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "astrekon/astrekon.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(MoonDeclination, MoonvalThroughCalcMatchesTheEquatorialRelation) {
  const float obliquity = static_cast<float>(23.4392911 * kPi / 180.0);
  const double eps = static_cast<double>(obliquity);
  const double start = (2460000.5 - 2451545.0) / 36525.0;  // 2023 February 25, 0h
  int north = 0, south = 0;
  for (float offset : {0.0F, 30.5F, -123.25F}) {
    for (int k = 0; k < 28; ++k) {
      const double tj2000 = start + (k * 1.1) / 36525.0;
      double longitude = 0.0;
      float node = 0.0F, latitude = 0.0F, distance = 0.0F;
      const int16_t node_mode = 0;
      MOONVAL(nullptr, &longitude, &offset, &node, &latitude, &distance, &node_mode, &tj2000);

      float longitudes[16] = {};
      float motions[16] = {};
      int16_t declinations[16] = {};
      longitudes[2] = static_cast<float>(longitude);
      declinations[2] = static_cast<int16_t>(std::trunc(static_cast<double>(latitude) * 100.0));
      const int16_t stored_latitude = declinations[2];

      const double t = 0.0, julian_day = 0.0;
      const float hours = 0.0F, seconds = 0.0F;
      float sun_longitude = 1.25F, radius = 2.5F;
      const int16_t mode = 0, body = 2, minor_only = 0;
      CALC(&t, &julian_day, &hours, &seconds, &sun_longitude, &offset, &mode, &body, &radius,
           &obliquity, &minor_only, longitudes, motions, declinations);

      // sin(declination) = sin(latitude) cos(obliquity) + cos(latitude) sin(obliquity)
      // sin(longitude), from the longitude without the offset and the latitude as stored.
      const double lambda = (longitude - static_cast<double>(offset)) * kPi / 180.0;
      const double beta = stored_latitude / 100.0 * kPi / 180.0;
      const double delta = std::asin(std::sin(beta) * std::cos(eps) +
                                     std::cos(beta) * std::sin(eps) * std::sin(lambda)) *
                           180.0 / kPi;
      EXPECT_NEAR(declinations[2] / 100.0, delta, 0.0101)
          << "offset " << offset << ", day " << k * 1.1;
      EXPECT_LE(std::abs(declinations[2]), std::abs(delta) * 100.0 + 0.01)
          << "truncated toward zero";
      EXPECT_EQ(sun_longitude, 1.25F) << "the Sun's longitude comes back as it went in";
      EXPECT_EQ(radius, 2.5F) << "the radius comes back as it went in";
      EXPECT_EQ(longitudes[2], static_cast<float>(longitude)) << "the Moon's longitude is kept";
      if (declinations[2] > 1500) ++north;
      if (declinations[2] < -1500) ++south;
    }
  }
  EXPECT_GT(north, 0) << "the month takes the Moon well north of the equator";
  EXPECT_GT(south, 0) << "and well south of it";
}

}  // namespace
