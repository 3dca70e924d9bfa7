// CALC: which slots each mode writes and which keep the host's values, the Sun's apparent
// longitude, and defined results for bad input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "astrekon/astrekon.h"
#include "engine/core/angles.hpp"
#include "engine/core/work_area.hpp"
#include "engine/driver/calc.hpp"
#include "engine/driver/declination_store.hpp"
#include "host_call.hpp"

namespace {

using astrekon::detail::BodyArrays;
using astrekon::detail::CalcInput;
using astrekon::detail::WorkArea;

constexpr float kSentinel = -12345.0F;  // a host value that no computed slot can take
constexpr int16_t kSentinelDec = -31111;
constexpr float kObliquity = static_cast<float>(23.4393 * 0.017453292519943295);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The host's arrays and out arguments, filled with sentinels.
struct Host : astrekon::testing::Host {
  Host() : astrekon::testing::Host(kSentinel, kSentinelDec) {}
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
  host.call(in);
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

namespace {

TEST(CalcMoonDeclination, OnlySlotTwoOfTheDeclinationsChanges) {
  struct Case {
    const char* guards;
    double obliquity_degrees;
    float offset;
    float longitude;   // slot 2 of the longitudes, offset included
    int16_t latitude;  // slot 2 of the declinations, hundredths of a degree
    int16_t want;
  } cases[] = {
      {"longitude 90 beyond the offset gives the obliquity, truncated one hundredth low", 23.45,
       0.0F, 90.0F, 0, 2344},
      {"the offset is taken off the longitude first", 23.45, 40.0F, 130.0F, 0, 2344},
      {"at longitude 270 the negative obliquity", 23.45, 0.0F, 270.0F, 0, -2344},
      {"latitude 5 degrees at longitude 0: asin(sin 5 cos 23.45) = 4.5847", 23.45, 0.0F, 0.0F, 500,
       458},
      {"latitude -5 degrees at longitude 0", 23.45, 0.0F, 0.0F, -500, -458},
  };
  for (const auto& c : cases) {
    CalcInput in = j2000_input();
    in.body = 2;
    in.offset = c.offset;
    in.obliquity = static_cast<float>(c.obliquity_degrees * 0.017453292519943295);
    Host host;
    host.longitudes[2] = c.longitude;
    host.declinations[2] = c.latitude;
    run(in, host);
    EXPECT_EQ(host.declinations[2], c.want) << c.guards;
    EXPECT_EQ(host.sun_longitude, kSentinel) << c.guards;
    EXPECT_EQ(host.radius, kSentinel) << c.guards;
    EXPECT_EQ(host.longitudes[2], c.longitude) << c.guards;
    for (std::size_t b = 0; b < 16; ++b) {
      if (b == 2) continue;
      EXPECT_EQ(host.longitudes[b], kSentinel) << c.guards << " " << b;
      EXPECT_EQ(host.motions[b], kSentinel) << c.guards << " " << b;
      EXPECT_EQ(host.declinations[b], kSentinelDec) << c.guards << " " << b;
    }
  }
}

TEST(CalcSun, ApparentLongitudeIsNotReducedAgain) {
  // With the geometric longitude plus the offset 0.002 degrees above 0, the nutation and the
  // aberration carry slot 1 below 0, and it is returned so.
  Host first;
  run(j2000_input(), first);
  CalcInput in = j2000_input();
  in.offset = static_cast<float>(0.002 - astrekon::detail::FND(first.sun_longitude));
  Host host;
  run(in, host);
  EXPECT_LT(host.longitudes[1], 0.0F);
  // Aberration 0.0056916 / 0.98333 and nutation -0.0039 degrees.
  EXPECT_NEAR(host.longitudes[1], 0.002 - 0.00579 - 0.0039, 5e-4);
}

TEST(CalcBodies, OffsetIsAddedToEveryLongitude) {
  Host plain;
  run(j2000_input(), plain);
  CalcInput in = j2000_input();
  in.offset = -100.0F;
  Host shifted;
  run(in, shifted);
  for (std::size_t b : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{15}}) {
    const double want = std::fmod(plain.longitudes[b] - 100.0 + 360.0, 360.0);
    EXPECT_NEAR(shifted.longitudes[b], want, 1e-3) << b;
    EXPECT_EQ(shifted.motions[b], plain.motions[b]) << b;
    EXPECT_EQ(shifted.declinations[b], plain.declinations[b]) << b;
  }
}

TEST(CalcBodies, PlacesAtJ2000) {
  // Apparent geocentric longitudes at JD 2451545.0 from an independent ephemeris, to 0.01
  // degree; the perturbations of each planet's routine bring it within the 0.02 degree the
  // README gives for the planets at J2000 (measured: 0.015 degree at most, Saturn).
  struct Case {
    const char* body;
    std::size_t index;
    double longitude;
    double tolerance;
  } cases[] = {
      {"Mercury, the Sun-centred branch", 3, 271.89, 0.02},
      {"Venus, the Sun-centred branch", 4, 241.57, 0.02},
      {"Mars", 5, 327.96, 0.02},
      {"Jupiter", 6, 25.25, 0.02},
      {"Saturn", 7, 40.40, 0.02},
      {"Uranus", 8, 314.81, 0.02},
      {"Neptune", 9, 303.19, 0.02},
      {"Pluto", 10, 251.45, 0.02},
  };
  Host host;
  run(j2000_input(), host);
  for (const auto& c : cases) {
    EXPECT_NEAR(host.longitudes[c.index], c.longitude, c.tolerance) << c.body;
  }
  // Mercury's declination that day is about -24.4 degrees.
  EXPECT_NEAR(host.declinations[3], -2442, 30);
}

TEST(CalcBodies, MotionIndicatorTurnsNegativeInRetrograde) {
  // Mars at its opposition of 2003 August 28 (JD 2452880.0) was retrograde; half a year
  // before, direct.
  struct Case {
    const char* guards;
    double julian_day;
    bool retrograde;
  } cases[] = {
      {"Mars at opposition", 2452880.0, true},
      {"Mars half a year before", 2452700.0, false},
  };
  for (const auto& c : cases) {
    CalcInput in = j2000_input();
    in.julian_day = c.julian_day;
    in.t = (c.julian_day - 2415020.0) / 36525.0;
    in.mode = 1;
    in.body = 5;
    Host host;
    run(in, host);
    EXPECT_EQ(host.motions[5] < 0.0F, c.retrograde) << c.guards;
  }
}

TEST(CalcBodies, EccentricityIsBoundedToPointEight) {
  // Chiron's fitted eccentricity is 0.926 at T = -12 and -1.025 at T = 12; the orbit is
  // solved with 0.8 of the same sign.
  struct Case {
    const char* guards;
    double t;
    double want;
  } cases[] = {
      {"0.926 is bounded to 0.8", -12.0, 0.8},
      {"-1.025 is bounded to -0.8", 12.0, -0.8},
      {"an eccentricity inside the bound is kept", 0.0, 0.37957},
  };
  for (const auto& c : cases) {
    CalcInput in = j2000_input();
    in.t = c.t;
    in.mode = 1;
    in.body = 11;
    WorkArea work;
    Host host;
    astrekon::detail::CALC(work, in, host.arrays(), host.sun_longitude, host.radius);
    EXPECT_EQ(work.eccentricity, c.want) << c.guards;
    // The distance stays within the bounded orbit's perihelion and aphelion.
    EXPECT_GE(host.radius, 13.6954465 * (1.0 - std::fabs(c.want)) * 0.999) << c.guards;
    EXPECT_LE(host.radius, 13.6954465 * (1.0 + std::fabs(c.want)) * 1.001) << c.guards;
  }
}

TEST(CalcReentrancy, WorkAreaContentsOnEntryDoNotMatter) {
  WorkArea clean;
  WorkArea dirty;
  for (auto& row : dirty.elements) row.fill(std::numeric_limits<double>::quiet_NaN());
  dirty.mean_anomaly.fill(1e30F);
  dirty.eccentricity = 5.0;
  dirty.correction.longitude = 77.0F;
  dirty.correction.eccentricity = 0.5F;
  dirty.sun.slot1_copy = 1.0F;
  const CalcInput in = j2000_input();
  Host a;
  Host b;
  astrekon::detail::CALC(clean, in, a.arrays(), a.sun_longitude, a.radius);
  astrekon::detail::CALC(dirty, in, b.arrays(), b.sun_longitude, b.radius);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_TRUE(same_bits(a.longitudes[i], b.longitudes[i])) << i;
    EXPECT_TRUE(same_bits(a.motions[i], b.motions[i])) << i;
    EXPECT_EQ(a.declinations[i], b.declinations[i]) << i;
  }
  EXPECT_TRUE(same_bits(a.radius, b.radius));
}

TEST(DeclinationStore, TruncatesTowardZeroAndSaturates) {
  using astrekon::detail::truncate_to_int16;
  struct Case {
    const char* guards;
    double hundredths;
    int16_t want;
  } cases[] = {
      {"-0.009 degrees is stored as 0", -0.9, 0},
      {"0.019 degrees as 1", 1.9, 1},
      {"just below 1.24 degrees gives 123", 123.99, 123},
      {"and its negative -123", -123.99, -123},
      {"NaN gives 0", kNaN, 0},
      {"the largest value that fits", 32767.9, 32767},
      {"the smallest value that fits", -32768.9, -32768},
      {"beyond the 16-bit range saturates", 1e9, 32767},
      {"below it too", -1e9, -32768},
      {"infinity", kInf, 32767},
      {"minus infinity", -kInf, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(truncate_to_int16(c.hundredths), c.want) << c.guards;
}

TEST(CalcBadInput, SingleBodyOutsideThreeToFifteenPlacesNoBody) {
  // The Sun is computed as usual; no body slot is written and the radius keeps the host's
  // value (such an index would otherwise read element rows of no body and write the host's
  // arrays out of bounds).
  const int16_t bodies[] = {0, 1, 2, -1, 16, 17, 1000, -32768, 32767};
  Host reference;
  run(j2000_input(), reference);
  for (int16_t body : bodies) {
    CalcInput in = j2000_input();
    in.mode = 1;
    in.body = body;
    Host host;
    run(in, host);
    EXPECT_TRUE(same_bits(host.longitudes[1], reference.longitudes[1])) << body;
    EXPECT_TRUE(same_bits(host.sun_longitude, reference.sun_longitude)) << body;
    EXPECT_EQ(host.radius, kSentinel) << body;
    for (std::size_t b = 0; b < 16; ++b) {
      if (b != 1) {
        EXPECT_EQ(host.longitudes[b], kSentinel) << body << " slot " << b;
      }
      EXPECT_EQ(host.motions[b], kSentinel) << body << " slot " << b;
      EXPECT_EQ(host.declinations[b], kSentinelDec) << body << " slot " << b;
    }
  }
}

TEST(CalcBadInput, EveryInputReturnsWithDefinedOutputs) {
  struct Case {
    const char* guards;
    double t, julian_day;
    float hours, seconds, offset, obliquity;
  };
  const float nan_f = std::numeric_limits<float>::quiet_NaN();
  const float inf_f = std::numeric_limits<float>::infinity();
  const double jd = 2451545.0;
  const float obl = kObliquity;
  const Case cases[] = {
      {"T NaN", kNaN, jd, 0, 0, 0, obl},
      {"T infinite", kInf, jd, 0, 0, 0, obl},
      {"T minus infinity", -kInf, jd, 0, 0, 0, obl},
      {"T a million centuries", 1e6, jd, 0, 0, 0, obl},
      {"T minus a million centuries", -1e6, jd, 0, 0, 0, obl},
      {"T 1e300", 1e300, jd, 0, 0, 0, obl},
      {"T -1e300", -1e300, jd, 0, 0, 0, obl},
      {"Julian day NaN", 1.0, kNaN, 0, 0, 0, obl},
      {"Julian day infinite", 1.0, kInf, 0, 0, 0, obl},
      {"Julian day minus infinity", 1.0, -kInf, 0, 0, 0, obl},
      {"TJ2000 2700 centuries: the Earth's eccentricity near -1", 1.0, jd + 2700.0 * 36525.0, 0, 0,
       0, obl},
      {"TJ2000 a million centuries", 1.0, jd + 1e6 * 36525.0, 0, 0, 0, obl},
      {"TJ2000 -1e300 centuries", 1.0, -1e305, 0, 0, 0, obl},
      {"hours NaN", 1.0, jd, nan_f, 0, 0, obl},
      {"hours infinite", 1.0, jd, inf_f, 0, 0, obl},
      {"seconds NaN", 1.0, jd, 0, nan_f, 0, obl},
      {"seconds minus infinity", 1.0, jd, 0, -inf_f, 0, obl},
      {"offset NaN", 1.0, jd, 0, 0, nan_f, obl},
      {"offset infinite", 1.0, jd, 0, 0, inf_f, obl},
      {"offset 1e30", 1.0, jd, 0, 0, 1e30F, obl},
      {"obliquity NaN", 1.0, jd, 0, 0, 0, nan_f},
      {"obliquity infinite", 1.0, jd, 0, 0, 0, inf_f},
  };
  for (const auto& c : cases) {
    CalcInput in;
    in.t = c.t;
    in.julian_day = c.julian_day;
    in.hours = c.hours;
    in.seconds = c.seconds;
    in.offset = c.offset;
    in.obliquity = c.obliquity;
    Host host;
    run(in, host);
    // Every slot of the mode is written, with a longitude in 0..360 or NaN, and the others
    // keep the host's values.
    EXPECT_NE(host.longitudes[1], kSentinel) << c.guards;
    EXPECT_NE(host.radius, kSentinel) << c.guards;
    for (std::size_t b = 3; b < 16; ++b) {
      const float l = host.longitudes[b];
      EXPECT_TRUE(std::isnan(l) || (l >= 0.0F && l <= 360.0F)) << c.guards << " " << b;
      EXPECT_NE(host.motions[b], kSentinel) << c.guards << " " << b;
      EXPECT_NE(host.declinations[b], kSentinelDec) << c.guards << " " << b;
    }
    EXPECT_EQ(host.longitudes[2], kSentinel) << c.guards;
    EXPECT_EQ(host.declinations[2], kSentinelDec) << c.guards;
  }
  // A NaN obliquity makes every declination NaN, stored as 0.
  CalcInput in = j2000_input();
  in.obliquity = nan_f;
  Host host;
  run(in, host);
  for (std::size_t b : {std::size_t{1}, std::size_t{3}, std::size_t{15}}) {
    EXPECT_EQ(host.declinations[b], 0) << b;
  }
}

}  // namespace
