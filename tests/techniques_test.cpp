// Tests of the time-keys: the progressed moment and its inverse, the solar arc and the arc of
// the meridian, by hand from their definitions (a day for a tropical year of 365.242190 days;
// the progressed Sun less the natal; Naibod's 0.98564733 degrees a year).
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

}  // namespace
}  // namespace astrekon
