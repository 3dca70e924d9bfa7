// Tests of the time-keys and the composite: the progressed moment and its inverse, the solar arc
// and the arc of the meridian, by hand from their definitions (a day for a tropical year of
// 365.242190 days; the progressed Sun less the natal; Naibod's 0.98564733 degrees a year).
#include <gtest/gtest.h>

#include <cmath>

#include "astrekon/astrekon.hpp"
#include "astrekon/techniques.hpp"

namespace astrekon {
namespace {

// Guards the progressed moment: 36524.219 days of life (100 tropical years) are 100 days of
// progression, and life_jd undoes it; before birth it runs backwards.
TEST(Progressions, MomentOfLife) {
  const double natal = 2448029.1041667;
  EXPECT_NEAR(progressed_jd(natal, natal + 36524.219), natal + 100.0, 1e-9);
  EXPECT_NEAR(progressed_jd(natal, natal - 3652.4219), natal - 10.0, 1e-9);
  for (double jd : {2415020.5, 2451545.0, 2460389.5}) {
    EXPECT_NEAR(life_jd(natal, progressed_jd(natal, jd)), jd, 1e-6);
  }
}

// Guards the arcs: the solar arc is the Sun's longitude a day of progression for each year
// later less its natal one (here by two calls of compute); Naibod's arc is the years times
// 0.98564733; the arc in right ascension is the Sun's right ascension likewise.
TEST(Directions, Arcs) {
  const double natal = 2448029.1041667;
  const double life = 2460389.5;
  Options sun;
  sun.bodies = BodySet::none().with(Body::Sun);
  const Positions then = compute(Moment::from_julian_day(natal), sun);
  const Positions later = compute(Moment::from_julian_day(progressed_jd(natal, life)), sun);
  EXPECT_NEAR(solar_arc(natal, life), later[Body::Sun].longitude - then[Body::Sun].longitude, 1e-9);
  EXPECT_NEAR(meridian_arc(natal, life, false),
              later[Body::Sun].right_ascension - then[Body::Sun].right_ascension, 1e-9);
  EXPECT_NEAR(meridian_arc(natal, life, true),
              (life - natal) / kTropicalYearDays * kNaibodDegreesPerYear, 1e-12);
  // About a degree a year either way of birth.
  EXPECT_NEAR(solar_arc(natal, natal + 10.0 * kTropicalYearDays), 9.6, 0.5);
  EXPECT_NEAR(solar_arc(natal, natal - 10.0 * kTropicalYearDays), -9.6, 0.5);
}

// Guards the midpoints on the shorter arc, across 0 Aries and of opposite points (a quarter turn
// after the first), and the composite of a chart with itself: its own angles and cusps.
TEST(Composite, MidpointsAndHouses) {
  struct Case {
    double a, b, midpoint;
  };
  const Case cases[] = {{10.0, 50.0, 30.0},          {50.0, 10.0, 30.0}, {350.0, 10.0, 0.0},
                        {10.0, 350.0, 0.0},          {0.0, 180.0, 90.0}, {180.0, 0.0, 270.0},
                        {56.4242, 221.166, 138.7951}};
  for (const Case& c : cases)
    EXPECT_NEAR(midpoint(c.a, c.b), c.midpoint, 1e-9) << c.a << " " << c.b;
  const Chart berlin = compute_chart(2451545.25, 2451545.25 + 63.8 / 86400.0, {52.52, 13.405});
  Angles angles;
  Cusps cusps;
  ASSERT_EQ(composite_houses(berlin, berlin, HouseSystem::Placidus, angles, cusps),
            ChartStatus::Ok);
  EXPECT_NEAR(angles.midheaven, berlin.angles.midheaven, 1e-9);
  EXPECT_NEAR(angles.ascendant, berlin.angles.ascendant, 1e-9);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(cusps[i], berlin.cusps[i], 1e-9) << i;
  Chart pole = berlin;
  pole.status = ChartStatus::Pole;
  EXPECT_EQ(composite_houses(berlin, pole, HouseSystem::Placidus, angles, cusps),
            ChartStatus::InvalidArguments);
}

}  // namespace
}  // namespace astrekon
