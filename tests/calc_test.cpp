// CALC: which slots each mode writes and which keep the host's values, the Sun's apparent
// longitude, and defined results for bad input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "angles/angles.hpp"
#include "astrekon/astrekon.h"
#include "driver/calc.hpp"
#include "interface/work_area.hpp"

namespace {

using astrekon::detail::BodyArrays;
using astrekon::detail::CalcInput;
using astrekon::detail::WorkArea;

constexpr float kSentinel = -12345.0F;  // a host value that no computed slot can take
constexpr int16_t kSentinelDec = -31111;
constexpr float kObliquity = static_cast<float>(23.4393 * 0.017453292519943295);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The host's three arrays and its two out arguments, filled with sentinels.
struct Host {
  std::array<float, 16> longitudes{};
  std::array<float, 16> motions{};
  std::array<int16_t, 16> declinations{};
  float sun_longitude = kSentinel;
  float radius = kSentinel;

  Host() {
    longitudes.fill(kSentinel);
    motions.fill(kSentinel);
    declinations.fill(kSentinelDec);
  }
  BodyArrays arrays() { return {longitudes.data(), motions.data(), declinations.data()}; }
};

// J2000.0: T = 1, JD 2451545.0 with no hours or seconds.
CalcInput j2000_input() {
  CalcInput in;
  in.t = 1.0;
  in.julian_day = 2451545.0;
  in.obliquity = kObliquity;
  return in;
}

// Runs CALC through the exported function, the way a host calls it.
void call_exported(const CalcInput& in, Host& host) {
  CALC(&in.t, &in.julian_day, &in.hours, &in.seconds, &host.sun_longitude, &in.offset, &in.mode,
       &in.body, &host.radius, &in.obliquity, &in.minor_only, host.longitudes.data(),
       host.motions.data(), host.declinations.data());
}

void run(const CalcInput& in, Host& host) {
  WorkArea work;
  astrekon::detail::CALC(work, in, host.arrays(), host.sun_longitude, host.radius);
}

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CalcPhysical, SunApparentLongitudeAtJ2000) {
  // An independent high-precision apparent longitude of the Sun for JD 2451545.0.
  Host host;
  call_exported(j2000_input(), host);
  EXPECT_NEAR(host.longitudes[1], 280.368, 0.01);
  // The geometric longitude in radians, 0..two pi, a little above the apparent one.
  EXPECT_NEAR(host.sun_longitude * 57.29577951308232, 280.37, 0.02);
  // The Sun's declination at that moment is about -23.03 degrees.
  EXPECT_NEAR(host.declinations[1], -2303, 2);
}

TEST(CalcModes, SlotsWrittenAndKept) {
  struct Case {
    const char* guards;
    int16_t mode, body, minor_only;
    std::size_t first_body, last_body;  // bodies whose longitude and motion slots are written
    bool declinations;                  // slot 1 and the bodies' declination slots written
  } cases[] = {
      {"all-bodies mode writes the Sun and bodies 3..15", 0, 0, 0, 3, 15, true},
      {"the body argument is ignored in the all-bodies mode unless it is 2", 0, 6, 0, 3, 15, true},
      {"minor-only flag: bodies 11..15 only, the Sun still computed", 0, 0, 1, 11, 15, true},
      {"a minor-only flag other than 1 is not set", 0, 0, 2, 3, 15, true},
      {"single-body mode with body 6 writes slot 6 and no declination", 1, 6, 0, 6, 6, false},
      {"mode 1 with body 2 is the single-body mode, which places no body 2", 1, 2, 0, 1, 0, false},
      {"single-body mode ignores the minor-only flag", 1, 3, 1, 3, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    CalcInput in = j2000_input();
    in.mode = c.mode;
    in.body = c.body;
    in.minor_only = c.minor_only;
    Host host;
    run(in, host);
    EXPECT_NE(host.longitudes[1], kSentinel);
    EXPECT_NE(host.sun_longitude, kSentinel);
    EXPECT_EQ(host.longitudes[0], kSentinel);
    EXPECT_EQ(host.longitudes[2], kSentinel);
    EXPECT_EQ(host.declinations[0], kSentinelDec);
    EXPECT_EQ(host.declinations[2], kSentinelDec);
    EXPECT_EQ(host.declinations[1] != kSentinelDec, c.declinations);
    for (std::size_t b = 0; b < 3; ++b) EXPECT_EQ(host.motions[b], kSentinel) << b;
    for (std::size_t b = 3; b <= 15; ++b) {
      const bool placed = b >= c.first_body && b <= c.last_body;
      EXPECT_EQ(host.longitudes[b] != kSentinel, placed) << b;
      EXPECT_EQ(host.motions[b] != kSentinel, placed) << b;
      EXPECT_EQ(host.declinations[b] != kSentinelDec, placed && c.declinations) << b;
      if (placed) {
        EXPECT_GE(host.longitudes[b], 0.0F) << b;
        EXPECT_LE(host.longitudes[b], 360.0F) << b;
      }
    }
    EXPECT_EQ(host.radius != kSentinel, c.last_body >= c.first_body);
  }
}

TEST(CalcModes, RadiusIsTheLastBodyComputed) {
  // The all-bodies mode ends with Vesta, with or without the minor-only flag; the single-body
  // mode returns its own body's distance.
  CalcInput in = j2000_input();
  Host all;
  run(in, all);
  in.minor_only = 1;
  Host minor;
  run(in, minor);
  in.minor_only = 0;
  in.mode = 1;
  in.body = 15;
  Host vesta;
  run(in, vesta);
  in.body = 8;
  Host uranus;
  run(in, uranus);
  EXPECT_EQ(all.radius, vesta.radius);
  EXPECT_EQ(minor.radius, vesta.radius);
  EXPECT_NEAR(vesta.radius, 2.36, 0.3);
  EXPECT_NEAR(uranus.radius, 19.9, 0.5);
  // A body's longitude and motion do not depend on the mode that computed them.
  EXPECT_TRUE(same_bits(all.longitudes[15], vesta.longitudes[15]));
  EXPECT_TRUE(same_bits(all.motions[15], vesta.motions[15]));
  EXPECT_TRUE(same_bits(all.longitudes[15], minor.longitudes[15]));
  EXPECT_TRUE(same_bits(all.longitudes[1], vesta.longitudes[1]));
}

TEST(CalcModes, ExportedCallMatchesTheInternalOne) {
  CalcInput in = j2000_input();
  in.offset = 12.5F;
  Host internal;
  run(in, internal);
  Host exported;
  call_exported(in, exported);
  for (std::size_t b = 0; b < 16; ++b) {
    EXPECT_TRUE(same_bits(internal.longitudes[b], exported.longitudes[b])) << b;
    EXPECT_TRUE(same_bits(internal.motions[b], exported.motions[b])) << b;
    EXPECT_EQ(internal.declinations[b], exported.declinations[b]) << b;
  }
  EXPECT_TRUE(same_bits(internal.sun_longitude, exported.sun_longitude));
  EXPECT_TRUE(same_bits(internal.radius, exported.radius));
}

}  // namespace
