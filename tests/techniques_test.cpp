// Tests of the time-keys and the composite: the progressed moment and its inverse, the solar arc
// and the arc of the meridian, by hand from their definitions (a day for a tropical year of
// 365.242190 days; the progressed Sun less the natal; Naibod's 0.98564733 degrees a year).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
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

// Guards the progressed meridian by its definition: with Naibod's rate the progressed MC's right
// ascension (tan a = tan l cos e on the progressed obliquity) is the natal RAMC plus 0.98564733
// degrees a year of life.
TEST(Progressions, AnglesByNaibod) {
  const double natal_tt = 2448029.105;
  const Chart natal = compute_chart(2448029.1041667, natal_tt, {52.52, 13.405});
  ASSERT_EQ(natal.status, ChartStatus::Ok);
  for (const double years : {1.0, 33.8413, 80.0}) {
    const double life = natal_tt + years * kTropicalYearDays;
    Angles angles;
    ASSERT_EQ(progressed_angles(natal, natal_tt, life, true, {}, angles), ChartStatus::Ok);
    const double eps = true_obliquity(progressed_jd(natal_tt, life)) * M_PI / 180.0;
    const double mc = angles.midheaven * M_PI / 180.0;
    const double ra = std::atan2(std::sin(mc) * std::cos(eps), std::cos(mc)) * 180.0 / M_PI;
    EXPECT_NEAR(signed_angle(ra - natal.armc - years * kNaibodDegreesPerYear), 0.0, 1e-7) << years;
  }
}

// Guards the time-keys' moving angles and directed points (the natal chart above, its Sun to
// Pluto and angles, 2000-2040 of life, the major aspects): every event puts its moving point at
// the aspect's angle from the natal point within an arcsecond, by progressed_angles or
// direction_arc at its moment; and a scan of every day of life finds as many crossings of the
// angles (progressed) and of every point (directed) as the search lists.
TEST(TimeKeys, MovingAnglesAndDirectedPoints) {
  const double natal_tt = 2448029.105;
  const Chart chart = compute_chart(2448029.1041667, natal_tt, {52.52, 13.405});
  Options options;
  options.bodies = BodySet::none();
  for (int b = kFirstBody; b <= index(Body::Pluto); ++b)
    options.bodies = options.bodies.with(static_cast<Body>(b));
  std::vector<NatalPoint> natal;
  const Positions p = compute(Moment::from_julian_day(natal_tt), options);
  for (int b = kFirstBody; b <= index(Body::Pluto); ++b)
    natal.push_back({point(static_cast<Body>(b)), p[static_cast<Body>(b)].longitude});
  natal.push_back({ChartPoint::Ascendant, chart.angles.ascendant});
  natal.push_back({ChartPoint::Midheaven, chart.angles.midheaven});
  const double from = 2451544.5;  // 2000-01-01
  const double to = 2466154.5;    // 2040-01-01
  const auto off_by = [](double moving, const NatalPoint& n, Aspect a) {
    const double d = std::fabs(signed_angle(moving - n.longitude));
    return std::fabs(d - definition(a).angle) * 3600.0;
  };
  const auto find = [&](TimeKey key) {
    std::vector<AspectEvent> found;
    find_time_key_aspects({key, false}, natal_tt, &chart, from, to, options, natal.data(),
                          natal.size(), AspectSet::major(),
                          [&](const AspectEvent& e) { found.push_back(e); });
    return found;
  };
  // The crossings a daily scan sees of mover(jd) against every natal point's aspects.
  const auto scan = [&](auto mover) {
    std::size_t n = 0;
    std::vector<double> before;
    for (double jd = from; jd <= to; jd += 1.0) {
      const double at = mover(jd);
      std::vector<double> d;
      for (const NatalPoint& q : natal) {
        for (int a = 0; a < kAspectCount; ++a) {
          const auto aspect = static_cast<Aspect>(a);
          if (!AspectSet::major().contains(aspect)) continue;
          for (const double side : {1.0, -1.0}) {
            const double angle = definition(aspect).angle;
            if (side < 0.0 && (angle == 0.0 || angle == 180.0)) continue;
            d.push_back(signed_angle(at - q.longitude - side * angle));
          }
        }
      }
      for (std::size_t i = 0; i < before.size(); ++i) {
        if (std::fabs(before[i]) < 90.0 && std::fabs(d[i]) < 90.0 &&
            (before[i] < 0.0) != (d[i] < 0.0))
          ++n;
      }
      before = d;
    }
    return n;
  };

  const std::vector<AspectEvent> progressed = find(TimeKey::Progressed);
  std::size_t angles = 0;
  for (const AspectEvent& e : progressed) {
    const NatalPoint* n = nullptr;
    for (const NatalPoint& q : natal) {
      if (q.point == e.other) n = &q;
    }
    ASSERT_NE(n, nullptr);
    if (e.moving != ChartPoint::Ascendant && e.moving != ChartPoint::Midheaven) continue;
    ++angles;
    Angles at;
    ASSERT_EQ(progressed_angles(chart, natal_tt, e.jd_tt, false, options, at), ChartStatus::Ok);
    const double moving = e.moving == ChartPoint::Ascendant ? at.ascendant : at.midheaven;
    EXPECT_LT(off_by(moving, *n, e.aspect), 1.0) << name(e.moving) << " " << e.jd_tt;
  }
  const auto angle_of = [&](ChartPoint which) {
    return [&, which](double jd) {
      Angles at;
      progressed_angles(chart, natal_tt, jd, false, options, at);
      return which == ChartPoint::Ascendant ? at.ascendant : at.midheaven;
    };
  };
  EXPECT_GT(angles, 10U);
  EXPECT_EQ(angles, scan(angle_of(ChartPoint::Ascendant)) + scan(angle_of(ChartPoint::Midheaven)));

  const std::vector<AspectEvent> directed = find(TimeKey::Directed);
  std::size_t scanned = 0;
  for (const NatalPoint& k : natal) {
    scanned += scan([&](double jd) { return k.longitude + direction_arc(natal_tt, jd, false); });
  }
  EXPECT_EQ(directed.size(), scanned);
  bool ascendant_moved = false;
  for (const AspectEvent& e : directed) {
    const NatalPoint* k = nullptr;
    const NatalPoint* n = nullptr;
    for (const NatalPoint& q : natal) {
      if (q.point == e.moving) k = &q;
      if (q.point == e.other) n = &q;
    }
    ASSERT_TRUE(k != nullptr && n != nullptr);
    EXPECT_LT(off_by(k->longitude + direction_arc(natal_tt, e.jd_tt, false), *n, e.aspect), 1.0)
        << name(e.moving) << " " << e.jd_tt;
    ascendant_moved = ascendant_moved || e.moving == ChartPoint::Ascendant;
  }
  EXPECT_TRUE(ascendant_moved);
}

}  // namespace
}  // namespace astrekon
