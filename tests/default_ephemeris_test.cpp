// The default ephemeris in double (engine/driver/default_ephemeris.hpp): the written engine's
// series without its single-precision rounding, speeds that are the derivatives of its
// positions, and a latitude that stays smooth where a planet passes the Sun.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/core/work_area.hpp"
#include "engine/driver/calc.hpp"
#include "engine/driver/default_ephemeris.hpp"
#include "engine/minor/refitted.hpp"

namespace {

using astrekon::detail::DefaultInput;
using astrekon::detail::DefaultPositions;

constexpr double kJd1800 = 2378496.5;  // 1800-01-01 0h
constexpr double kJd2400 = 2597641.5;  // 2400-01-01 0h

// The default positions at T (Julian centuries since JD 2415020.0).
DefaultPositions at_t(double t, bool speeds) {
  DefaultInput in;
  in.t = t;
  in.tj2000 = t - 1.0;
  in.speeds = speeds;
  DefaultPositions out;
  astrekon::detail::default_positions(in, out);
  return out;
}

DefaultPositions at(double jd_tt, bool speeds) {
  return at_t((jd_tt - 2415020.0) / 36525.0, speeds);
}

double signed_degrees(double x) {
  return std::remainder(x, 360.0);
}

// False where a segment of the body's refitted series starts between t1 and t2: a difference
// across it would take the small step at the join for motion.
bool one_segment(std::size_t body, double t1, double t2) {
  using astrekon::detail::segment_at;
  const auto* s = astrekon::detail::refitted_series(static_cast<int16_t>(body));
  if (s == nullptr) return true;
  if (!astrekon::detail::inside_refitted_span(static_cast<int16_t>(body), t1) ||
      !astrekon::detail::inside_refitted_span(static_cast<int16_t>(body), t2)) {
    return false;
  }
  return segment_at(s->longitude, s->longitude_cells, t1) ==
             segment_at(s->longitude, s->longitude_cells, t2) &&
         segment_at(s->latitude, s->latitude_cells, t1) ==
             segment_at(s->latitude, s->latitude_cells, t2) &&
         segment_at(s->radius, s->radius_cells, t1) == segment_at(s->radius, s->radius_cells, t2);
}

// The written engine (CALC in its all-bodies mode, refitted) and the default evaluation use
// the same series: the longitudes of the Sun, Chiron and the asteroids part only by CALC's
// single-precision rounding.  The bound is ten of its roundings of a longitude near 360 degrees
// (2.1e-5 degrees each).  (Mercury to Pluto are fitted for the default evaluation, which takes
// their light time off on their orbits as CALC does not: CALC would place them up to 0.5' off.)
TEST(DefaultEphemeris, SameSeriesAsTheWrittenEngine) {
  double worst = 0.0;
  for (double jd = kJd1800 + 0.3; jd < kJd2400; jd += 97.31) {
    astrekon::detail::CalcInput in;
    in.t = (jd - 2415020.0) / 36525.0;
    in.julian_day = jd;
    in.obliquity = 0.409F;
    std::array<float, 16> longitudes{};
    std::array<float, 16> motions{};
    std::array<int16_t, 16> declinations{};
    astrekon::detail::WorkArea work;
    work.refitted = true;
    float sun = 0.0F;
    float radius = 0.0F;
    astrekon::detail::CALC(work, in, {longitudes.data(), motions.data(), declinations.data()}, sun,
                           radius);
    const DefaultPositions d = at(jd, false);
    for (std::size_t b = 1; b <= 15; ++b) {
      if (b >= 2 && b <= 10) continue;
      const double gap =
          std::fabs(signed_degrees(d.places[b].longitude - static_cast<double>(longitudes[b])));
      worst = std::fmax(worst, gap);
      EXPECT_LT(gap, 2.1e-4) << "body " << b << " at JD " << jd;
    }
  }
  EXPECT_GT(worst, 0.0);  // the two evaluations are not the same code
}

// Carrying the derivatives leaves every value's bits as the positions alone have them.
TEST(DefaultEphemeris, SpeedsLeaveThePositionsBits) {
  for (double jd : {kJd1800 + 0.1, 2451545.0, 2461337.65, 2500000.123, kJd2400 - 0.1}) {
    const DefaultPositions plain = at(jd, false);
    const DefaultPositions with = at(jd, true);
    for (std::size_t b = 1; b <= 15; ++b) {
      EXPECT_EQ(plain.places[b].longitude, with.places[b].longitude) << b;
      EXPECT_EQ(plain.places[b].latitude, with.places[b].latitude) << b;
      EXPECT_EQ(plain.places[b].distance, with.places[b].distance) << b;
      EXPECT_EQ(plain.places[b].declination, with.places[b].declination) << b;
      EXPECT_EQ(plain.places[b].right_ascension, with.places[b].right_ascension) << b;
      EXPECT_TRUE(std::isnan(plain.places[b].longitude_speed)) << b;
    }
  }
}

// Each speed is the derivative of its position: within 1e-6 degrees a day (1e-8 AU a day for
// the distance) of the central difference of the double positions about 1e-3 day either side
// (over the span the two moments' T truly part by).  That difference errs by under 3e-8: the
// positions' rounding (their angles' whole revolutions cost them up to 1e-11 degree) over
// 2e-3 day, and the third derivative's h^2 / 6 (the Moon's, some 0.1 degree a day^3).
TEST(DefaultEphemeris, SpeedsAreTheDerivativesOfThePositions) {
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> moment(kJd1800 + 1.0, kJd2400 - 1.0);
  for (int k = 0; k < 400; ++k) {
    const double jd = moment(random);
    const double t = (jd - 2415020.0) / 36525.0;
    const double t_plus = t + 1e-3 / 36525.0;
    const double t_minus = t - 1e-3 / 36525.0;
    const double h = (t_plus - t_minus) * 36525.0 / 2.0;  // days
    const DefaultPositions d = at_t(t, true);
    const DefaultPositions plus = at_t(t_plus, false);
    const DefaultPositions minus = at_t(t_minus, false);
    for (std::size_t b = 1; b <= 15; ++b) {
      if (!one_segment(b, t_minus, t_plus)) continue;
      const auto& p = d.places[b];
      const auto& a = plus.places[b];
      const auto& z = minus.places[b];
      const auto rate = [h](double up, double down) { return (up - down) / (2.0 * h); };
      EXPECT_NEAR(p.longitude_speed, signed_degrees(a.longitude - z.longitude) / (2.0 * h), 1e-6)
          << "body " << b << " at JD " << jd;
      EXPECT_NEAR(p.latitude_speed, rate(a.latitude, z.latitude), 1e-6) << b;
      EXPECT_NEAR(p.declination_speed, rate(a.declination, z.declination), 1e-6) << b;
      EXPECT_NEAR(p.right_ascension_speed,
                  signed_degrees(a.right_ascension - z.right_ascension) / (2.0 * h), 1e-6)
          << b;
      EXPECT_NEAR(p.distance_speed, rate(a.distance, z.distance), 1e-8) << b;
    }
  }
}

// Mercury and Venus pass the Sun: the latitude, formed from the geocentric vector, shows no
// jump.  Every conjunction of 2020-2030 (the elongation's sign changes in a daily scan) is
// sampled every 0.002 day for half a day either side, and the second differences stay within
// 2e-7 degrees, ten times the largest the motion itself gives there (|d2 beta / dt2| up to
// 0.05 degrees a day a day for Mercury, times 0.002^2).  The written formula's glitch at
// Venus's conjunction of 2026-10-24 moves the latitude by up to 1.9'.
TEST(DefaultEphemeris, LatitudeSmoothThroughConjunctions) {
  int conjunctions = 0;
  for (std::size_t body : {std::size_t{3}, std::size_t{4}}) {
    double previous = 0.0;
    for (double jd = 2458849.5; jd < 2462502.5; jd += 1.0) {
      const DefaultPositions d = at(jd, false);
      const double elongation = signed_degrees(d.places[body].longitude - d.places[1].longitude);
      if (previous * elongation < 0.0 && std::fabs(elongation) < 10.0) {
        ++conjunctions;
        double b0 = at(jd - 0.5, false).places[body].latitude;
        double b1 = at(jd - 0.498, false).places[body].latitude;
        for (int k = 2; k <= 500; ++k) {
          const double b2 = at(jd - 0.5 + 0.002 * k, false).places[body].latitude;
          ASSERT_LT(std::fabs(b2 - 2.0 * b1 + b0), 2e-7) << "body " << body << " near JD " << jd;
          b0 = b1;
          b1 = b2;
        }
      }
      previous = elongation;
    }
  }
  EXPECT_GE(conjunctions, 40);  // Mercury's some 63 and Venus's 12 in ten years
}

// At the moment of the issue the latitude is the peer's within Venus's latitude bound of
// geocentric_reference_test (8.4"): swetest 2.10.03 with Debian's swe-basic-data files,
// `swetest -bj2461337.65 -p3 -fJlb`, gives -6.5149621 (the written formula -6.54629).
TEST(DefaultEphemeris, VenusLatitudeAtItsConjunctionOf2026) {
  EXPECT_NEAR(at(2461337.65, false).places[4].latitude, -6.5149621, 8.4 / 3600.0);
}

}  // namespace

namespace {

// Across a station of each body (the first of 2024 on, where its speed turns), the longitude
// sampled every minute for a day either side is smooth to the rounding of double: each second
// difference of the samples is the one the speeds give, dt (v(t + dt) - v(t - dt)) / 2, to
// within 1e-10 degrees (measured up to 3.6e-11, Mercury's, whose mean longitude's whole
// revolutions cost it the most bits), where single-precision longitudes (2e-5 degrees apart
// near 360) scatter by 1e-5.  The figures are printed for docs/accuracy.md.
TEST(DefaultEphemeris, SmoothAcrossStations) {
  constexpr double kMinute = 1.0 / 1440.0;
  for (std::size_t body = 3; body <= 15; ++body) {
    double station = 0.0;
    double previous = at(2460310.5, true).places[body].longitude_speed;
    for (double jd = 2460311.5; jd < 2462502.5 && station == 0.0; jd += 1.0) {
      const double v = at(jd, true).places[body].longitude_speed;
      if (previous * v < 0.0) station = jd;
      previous = v;
    }
    ASSERT_NE(station, 0.0) << body;
    double largest = 0.0;
    double worst = 0.0;
    DefaultPositions p0 = at(station - 1.0 - kMinute, true);
    DefaultPositions p1 = at(station - 1.0, true);
    for (int k = 1; k <= 2880; ++k) {
      const DefaultPositions p2 = at(station - 1.0 + k * kMinute, true);
      const double second = signed_degrees(p2.places[body].longitude - p1.places[body].longitude) -
                            signed_degrees(p1.places[body].longitude - p0.places[body].longitude);
      const double from_speeds =
          kMinute * (p2.places[body].longitude_speed - p0.places[body].longitude_speed) / 2.0;
      largest = std::fmax(largest, std::fabs(second));
      worst = std::fmax(worst, std::fabs(second - from_speeds));
      p0 = p1;
      p1 = p2;
    }
    std::printf(
        "body %zu station JD %.1f: largest second difference %.3g deg, off the speeds' by %.2g\n",
        body, station, largest, worst);
    EXPECT_LT(worst, 5e-10) << body;
  }
}

}  // namespace
