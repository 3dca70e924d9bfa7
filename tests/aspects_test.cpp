// The aspects of one chart: which aspect a pair holds, its orb, applying or separating, the
// orbs in force, and a chart of real positions around a new moon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"

namespace {

using astrekon::Aspect;
using astrekon::AspectOptions;
using astrekon::AspectSet;
using astrekon::ChartAspect;
using astrekon::ChartPoint;
using astrekon::PointMotion;

struct PairCase {
  const char* what;
  PointMotion a;
  PointMotion b;
  AspectSet aspects;
  bool found;
  Aspect aspect;
  double separation;  // degrees, by hand from the longitudes
  double orb;         // degrees, |separation - angle| by hand
  bool applying;      // by hand from the speeds, as the comment of each case says
};

// Each expected value is worked by hand from the two longitudes and speeds (degrees, degrees a
// day) and the default orbs: 8 for a conjunction of planets, 10 with a luminary, 7 for a
// square, 5 for a sextile, 2 for a quintile or semisquare.
TEST(ChartAspects, EachPairTakesTheClosestAspectWithinItsOrb) {
  const AspectSet major = AspectSet::major();
  const AspectSet all = AspectSet::all();
  const std::vector<PairCase> cases = {
      // Mars 88 degrees ahead of the faster Sun: the separation shrinks, away from 90.
      {"square, separating",
       {ChartPoint::Sun, 10.0, 1.0},
       {ChartPoint::Mars, 98.0, 0.5},
       major,
       true,
       Aspect::Square,
       88.0,
       2.0,
       false},
      // The same with Mars the faster: the separation grows toward 90.
      {"square, applying",
       {ChartPoint::Sun, 10.0, 0.5},
       {ChartPoint::Mars, 98.0, 1.0},
       major,
       true,
       Aspect::Square,
       88.0,
       2.0,
       true},
      // Across 0 Aries: 355 and 3 are 8 apart, the planets' conjunction orb exactly; Venus,
      // ahead and faster, draws away.
      {"conjunction across 0 Aries, at the orb",
       {ChartPoint::Mercury, 355.0, 1.0},
       {ChartPoint::Venus, 3.0, 1.2},
       major,
       true,
       Aspect::Conjunction,
       8.0,
       8.0,
       false},
      {"just outside the orb",
       {ChartPoint::Mercury, 355.0, 1.0},
       {ChartPoint::Venus, 3.5, 1.2},
       major,
       false,
       Aspect::Conjunction,
       0.0,
       0.0,
       false},
      // 9 apart: outside a planet's 8 but inside the Moon's 10; the Moon (second, behind by the
      // shorter way) gains on Mars: the separation shrinks toward 0.
      {"the luminary orb",
       {ChartPoint::Mars, 9.0, 0.5},
       {ChartPoint::Moon, 0.0, 13.0},
       major,
       true,
       Aspect::Conjunction,
       9.0,
       9.0,
       true},
      // Jupiter 177 from Saturn, Saturn retrograde and moving away the short way round: the
      // separation (Saturn behind by 177) grows toward 180.
      {"opposition, applying",
       {ChartPoint::Jupiter, 180.0, 0.1},
       {ChartPoint::Saturn, 3.0, -0.05},
       major,
       true,
       Aspect::Opposition,
       177.0,
       3.0,
       true},
      // 70 apart: the quintile (72) is 2 off, inside its orb of 2; the sextile 10 off, outside 5.
      {"quintile when asked for",
       {ChartPoint::Venus, 100.0, 1.0},
       {ChartPoint::Mars, 170.0, 0.5},
       all,
       true,
       Aspect::Quintile,
       70.0,
       2.0,
       false},
      {"no quintile in the major set",
       {ChartPoint::Venus, 100.0, 1.0},
       {ChartPoint::Mars, 170.0, 0.5},
       major,
       false,
       Aspect::Conjunction,
       0.0,
       0.0,
       false},
      // 46 apart: a semisquare 1 off; the sextile is 14 off.
      {"semisquare",
       {ChartPoint::Uranus, 200.0, 0.01},
       {ChartPoint::Neptune, 246.0, 0.02},
       all,
       true,
       Aspect::Semisquare,
       46.0,
       1.0,
       false},
      // 63 apart: the sextile 3 off wins over the quintile 9 off (outside its 2 anyway).
      {"the closer of two",
       {ChartPoint::Venus, 0.0, 1.0},
       {ChartPoint::Mars, 63.0, 0.5},
       all,
       true,
       Aspect::Sextile,
       63.0,
       3.0,
       true},
      // Two angles never make an aspect with each other.
      {"two angles",
       {ChartPoint::Ascendant, 0.0, 360.0},
       {ChartPoint::Midheaven, 90.0, 360.0},
       major,
       false,
       Aspect::Conjunction,
       0.0,
       0.0,
       false},
  };
  for (const PairCase& c : cases) {
    AspectOptions options;
    options.aspects = c.aspects;
    const PointMotion points[2] = {c.a, c.b};
    ChartAspect out[1];
    const std::size_t n = astrekon::aspects_among(points, 2, options, out, 1);
    ASSERT_EQ(n, c.found ? 1U : 0U) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(out[0].first, c.a.point) << c.what;
    EXPECT_EQ(out[0].second, c.b.point) << c.what;
    EXPECT_EQ(out[0].aspect, c.aspect) << c.what;
    EXPECT_NEAR(out[0].separation, c.separation, 1e-9) << c.what;
    EXPECT_NEAR(out[0].orb, c.orb, 1e-9) << c.what;
    EXPECT_EQ(out[0].applying, c.applying) << c.what;
  }
}

TEST(ChartAspects, OrbsAreSettablePerAspectAndPerClass) {
  const PointMotion sun_mars[2] = {{ChartPoint::Sun, 10.0, 1.0}, {ChartPoint::Mars, 98.0, 0.5}};
  const PointMotion venus_mars[2] = {{ChartPoint::Venus, 10.0, 1.0}, {ChartPoint::Mars, 98.0, 0.5}};
  ChartAspect out[1];
  AspectOptions narrow;
  narrow.luminary_orbs[astrekon::index(Aspect::Square)] = 1.5;  // 2 off: now outside
  EXPECT_EQ(astrekon::aspects_among(sun_mars, 2, narrow, out, 1), 0U);
  EXPECT_EQ(astrekon::aspects_among(venus_mars, 2, narrow, out, 1), 1U);  // the planets' 7
  narrow.orbs[astrekon::index(Aspect::Square)] = 2.0;                     // the edge counts
  EXPECT_EQ(astrekon::aspects_among(venus_mars, 2, narrow, out, 1), 1U);
  narrow.orbs[astrekon::index(Aspect::Square)] = 1.999;
  EXPECT_EQ(astrekon::aspects_among(venus_mars, 2, narrow, out, 1), 0U);
  // An orb outside 0..15 is refused: no aspect, and orb_of says NaN.
  for (const double bad : {16.0, -0.5, std::nan("")}) {
    AspectOptions refused;
    refused.orbs[astrekon::index(Aspect::Square)] = bad;
    EXPECT_EQ(astrekon::aspects_among(venus_mars, 2, refused, out, 1), 0U) << bad;
    EXPECT_TRUE(std::isnan(astrekon::orb_of(refused, Aspect::Square, false))) << bad;
  }
  // A full output keeps the count within its room.
  EXPECT_EQ(astrekon::aspects_among(venus_mars, 2, AspectOptions{}, nullptr, 0), 0U);
}

// Two charts: every point of the first against every point of the second, none within one
// chart.  By hand: natal Sun 10 and Mars 98; transiting Saturn at 100 squares the Sun exactly
// (90 apart) and is conjunct Mars (2 apart); natal Sun and Mars, 88 apart, are not a pair here.
TEST(ChartAspects, BetweenTwoChartsOnlyCrossPairs) {
  const PointMotion natal[2] = {{ChartPoint::Sun, 10.0, 0.0}, {ChartPoint::Mars, 98.0, 0.0}};
  const PointMotion transit[1] = {{ChartPoint::Saturn, 100.0, 0.1}};
  ChartAspect out[4];
  ASSERT_EQ(astrekon::aspects_between(natal, 2, transit, 1, AspectOptions{}, out, 4), 2U);
  EXPECT_EQ(out[0].first, ChartPoint::Sun);
  EXPECT_EQ(out[0].aspect, Aspect::Square);
  EXPECT_NEAR(out[0].orb, 0.0, 1e-12);
  EXPECT_EQ(out[1].first, ChartPoint::Mars);
  EXPECT_EQ(out[1].second, ChartPoint::Saturn);
  EXPECT_EQ(out[1].aspect, Aspect::Conjunction);
  EXPECT_NEAR(out[1].orb, 2.0, 1e-12);
  EXPECT_FALSE(out[1].applying);  // Saturn, ahead of the fixed Mars, draws away
  EXPECT_EQ(astrekon::aspects_between(natal, 2, transit, 1, AspectOptions{}, out, 1), 1U);
}

TEST(ChartAspects, NamesRoundTripWithoutRegardToCase) {
  for (int k = 0; k < astrekon::kAspectCount; ++k) {
    const auto aspect = static_cast<Aspect>(k);
    EXPECT_EQ(astrekon::definition(aspect).aspect, aspect);
    EXPECT_EQ(astrekon::aspect_named(astrekon::name(aspect)), aspect);
    std::string upper(astrekon::name(aspect));
    for (char& ch : upper) ch = static_cast<char>(ch - ('a' <= ch && ch <= 'z' ? 32 : 0));
    EXPECT_EQ(astrekon::aspect_named(upper), aspect) << upper;
  }
  EXPECT_FALSE(astrekon::aspect_named("squar"));
  EXPECT_FALSE(astrekon::aspect_named(""));
}

// Around the new moon found by the event search (an independent scan of the elongation), the
// chart holds the Sun-Moon conjunction, applying before and separating after.  The Moon gains
// between 10.7 and 14.5 degrees a day on the Sun (its speed 11.8..15.4 less the Sun's
// 0.95..1.02), so two hours off the orb is 0.89..1.21 degrees.
TEST(ChartAspects, TheLuminariesAroundANewMoon) {
  astrekon::Options luminaries;
  luminaries.bodies =
      astrekon::BodySet::none().with(astrekon::Body::Sun).with(astrekon::Body::Moon);
  double new_moon = 0.0;
  for (const astrekon::Event& e : astrekon::find_events(2460310.5, 2460340.5, luminaries)) {
    if (e.kind == astrekon::EventKind::NewMoon) new_moon = e.jd_tt;
  }
  ASSERT_GT(new_moon, 0.0);
  for (const double hours : {-2.0, 2.0}) {
    const astrekon::ChartAspects chart = astrekon::chart_aspects(
        astrekon::Moment::from_julian_day(new_moon + hours / 24.0), luminaries);
    ASSERT_EQ(chart.count, 1U) << hours;
    const ChartAspect& c = chart.items[0];
    EXPECT_EQ(c.first, ChartPoint::Sun);
    EXPECT_EQ(c.second, ChartPoint::Moon);
    EXPECT_EQ(c.aspect, Aspect::Conjunction);
    EXPECT_GE(c.orb, 0.89) << hours;
    EXPECT_LE(c.orb, 1.21) << hours;
    EXPECT_EQ(c.applying, hours < 0.0) << hours;
  }
}

}  // namespace
