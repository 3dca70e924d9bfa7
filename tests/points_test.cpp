// Tests of the chart's points: the Moon's nodes and apogees against the peer's values in
// tests/data/points_reference.tsv (made by tools/accuracy/points.py, which measures the full set
// of 4000 moments for docs/techniques.md; bounds: its largest differences with a quarter added),
// the lots' day and night formulas worked by hand, and the points' names and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/points.hpp"

namespace astrekon {
namespace {

double arcseconds(double a, double b) {  // the difference of two longitudes, the short way
  return std::fabs(std::remainder(a - b, 360.0)) * 3600.0;
}

// Guards the nodes and apogees against the peer over 1800-2400 (every 20th moment of the
// script's set): the mean points within 0.5' as asked (measured 2.5"), the true node and the
// osculating apogee within the script's measured largest differences plus a quarter.
TEST(LunarPoints, AgainstThePeer) {
  struct Bound {
    ChartPoint point;
    double arcseconds;
  };
  const Bound bounds[] = {{ChartPoint::MeanNode, 3.1},
                          {ChartPoint::TrueNode, 118.9},
                          {ChartPoint::MeanApogee, 2.7},
                          {ChartPoint::OsculatingApogee, 888.6}};
  std::ifstream in(ASTREKON_POINTS_REFERENCE);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    double jd = 0.0;
    double peer[4] = {};
    row >> jd >> peer[0] >> peer[1] >> peer[2] >> peer[3];
    ASSERT_TRUE(row) << line;
    const LunarPoints p = lunar_points(Moment::from_julian_day(jd));
    for (int k = 0; k < 4; ++k) {
      EXPECT_LE(arcseconds(p.longitude(bounds[k].point), peer[k]), bounds[k].arcseconds)
          << name(bounds[k].point) << " at " << jd;
    }
    // The south nodes are opposite; the speeds are those of the longitudes an hour apart.
    EXPECT_NEAR(arcseconds(p.longitude(ChartPoint::MeanSouthNode),
                           p.longitude(ChartPoint::MeanNode) + 180.0),
                0.0, 1e-6);
    EXPECT_NEAR(arcseconds(p.longitude(ChartPoint::TrueSouthNode),
                           p.longitude(ChartPoint::TrueNode) + 180.0),
                0.0, 1e-6);
    const LunarPoints later = lunar_points(Moment::from_julian_day(jd + 1.0 / 24.0));
    for (ChartPoint q : {ChartPoint::MeanNode, ChartPoint::MeanApogee}) {
      EXPECT_NEAR(std::remainder(later.longitude(q) - p.longitude(q), 360.0) * 24.0, p.speed(q),
                  1e-4)
          << name(q) << " at " << jd;
    }
    ++rows;
  }
  EXPECT_GE(rows, 100) << ASTREKON_POINTS_REFERENCE;
}

// Guards the mean points' rates against their theory: the mean node goes back 19.3550 degrees
// a year and the mean apogee forward 40.690 (ELP 2000-82B's -1934.136 and 4069.014 degrees a
// century), give or take the nutation and the projection's swing (under 0.01 degree a day).
TEST(LunarPoints, MeanRates) {
  const LunarPoints p = lunar_points(Moment::from_julian_day(2451545.0));
  EXPECT_NEAR(p.speed(ChartPoint::MeanNode), -1934.136 / 36525.0, 1e-4);
  EXPECT_NEAR(p.speed(ChartPoint::MeanApogee), 4069.014 / 36525.0, 0.01);
  // The longitude alone is lunar_points' own.
  for (ChartPoint q : kLunarPoints) {
    EXPECT_EQ(lunar_point_longitude(Moment::from_julian_day(2451545.0), q), p.longitude(q));
  }
  EXPECT_TRUE(
      std::isnan(lunar_point_longitude(Moment::from_julian_day(2451545.0), ChartPoint::Sun)));
  // The offset moves every point by itself.
  Options shifted;
  shifted.offset = -24.0F;
  const LunarPoints s = lunar_points(Moment::from_julian_day(2451545.0), shifted);
  for (ChartPoint q : kLunarPoints) {
    EXPECT_NEAR(arcseconds(s.longitude(q), p.longitude(q) - 24.0), 0.0, 0.01) << name(q);
  }
}

// Guards the lots: by hand, with the ascendant at 100, the Sun at 40 (above the horizon: the
// half from the descendant 280 forward through the MC to 100) and the Moon at 130: by day
// Fortune is 100 + 130 - 40 = 190 and Spirit 100 + 40 - 130 = 10; with the Sun at 200 (below),
// by night Fortune is 100 + 200 - 130 = 170 and Spirit 100 + 130 - 200 = 30.
TEST(Lots, DayAndNight) {
  EXPECT_TRUE(is_day_chart(100.0, 40.0));
  EXPECT_FALSE(is_day_chart(100.0, 200.0));
  EXPECT_TRUE(is_day_chart(100.0, 280.0));  // on the descendant: setting, still day
  EXPECT_DOUBLE_EQ(part_of_fortune(100.0, 40.0, 130.0), 190.0);
  EXPECT_DOUBLE_EQ(part_of_spirit(100.0, 40.0, 130.0), 10.0);
  EXPECT_DOUBLE_EQ(part_of_fortune(100.0, 200.0, 130.0), 170.0);
  EXPECT_DOUBLE_EQ(part_of_spirit(100.0, 200.0, 130.0), 30.0);
}

// Guards the names and keys: every point's key reads back as the point; the other spellings.
TEST(ChartPoints, NamesAndKeys) {
  for (int k = 1; k <= kChartPointCount; ++k) {
    const auto p = static_cast<ChartPoint>(k);
    EXPECT_EQ(chart_point_named(key(p)), p) << key(p);
    EXPECT_FALSE(name(p).empty());
  }
  EXPECT_EQ(key(ChartPoint::Sun), "sun");
  EXPECT_EQ(name(ChartPoint::MeanApogee), "Lilith");
  EXPECT_EQ(chart_point_named("Lilith"), ChartPoint::MeanApogee);
  EXPECT_EQ(chart_point_named("true-node"), ChartPoint::TrueNode);
  EXPECT_EQ(chart_point_named("Part of Fortune"), ChartPoint::Fortune);
  EXPECT_FALSE(chart_point_named("lilit"));
  EXPECT_TRUE(turns_with_the_sky(ChartPoint::Fortune));
  EXPECT_FALSE(turns_with_the_sky(ChartPoint::TrueNode));
}

// Guards the returns of the Moon's points against a scan far finer than the search's (four or
// eight times for the mean points, ten and twenty for the swinging ones): from a natal moment in
// 1990 (over 1990-2030 for the mean points, 1990-2000 for the swinging true node, 1990-1994 for
// the osculating apogee), each point makes the same returns, each found within the fine scan's
// bracket of its crossing, its longitude there the natal one, its direction the fine scan's;
// and the lots have none.  The natal moment finds the osculating apogee 0.06 day before it
// turns, and it comes back to the natal longitude 0.11 day after it: a pair of crossings within
// one step of the search, which the fine scan sees and the search must list.
TEST(PointReturns, AgainstAFineScan) {
  const double natal_jd = 2448029.1;  // 1990-05-17
  const double from = 2447892.5;      // 1990-01-01
  struct Case {
    ChartPoint point;
    double to;    // Julian day
    double step;  // the fine scan's, days
  };
  const Case cases[] = {{ChartPoint::MeanNode, 2462502.5, 2.0},
                        {ChartPoint::TrueSouthNode, 2451544.5, 0.05},
                        {ChartPoint::MeanApogee, 2462502.5, 1.0},
                        {ChartPoint::OsculatingApogee, 2449353.5, 0.0125}};
  for (const Case& c : cases) {
    const auto at = [&](double jd) {
      return lunar_points(Moment::from_julian_day(jd)).longitude(c.point);
    };
    const double natal = at(natal_jd);
    struct Crossing {
      double a, b;  // the fine scan's bracket
      bool backward;
    };
    std::vector<Crossing> fine;
    double d_a = std::remainder(at(from) - natal, 360.0);
    for (double a = from; a < c.to;) {
      const double b = std::fmin(a + c.step, c.to);
      const double d_b = std::remainder(at(b) - natal, 360.0);
      if (std::fabs(d_a) < 90.0 && std::fabs(d_b) < 90.0 && (d_a < 0.0) != (d_b < 0.0)) {
        fine.push_back({a, b, d_b < d_a});
      }
      a = b;
      d_a = d_b;
    }
    const std::vector<AspectEvent> found = find_point_returns(from, c.to, c.point, natal);
    ASSERT_EQ(found.size(), fine.size()) << name(c.point);
    ASSERT_FALSE(found.empty()) << name(c.point);
    const double second = 1.0 / 86400.0;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_GE(found[i].jd_tt, fine[i].a - second) << name(c.point) << " " << i;
      EXPECT_LE(found[i].jd_tt, fine[i].b + second) << name(c.point) << " " << i;
      EXPECT_LT(arcseconds(at(found[i].jd_tt), natal), 1.0) << name(c.point) << " " << i;
      EXPECT_EQ(found[i].retrograde, fine[i].backward) << name(c.point) << " " << i;
      EXPECT_EQ(found[i].moving, c.point);
      EXPECT_EQ(found[i].other, c.point);
    }
  }
  EXPECT_TRUE(find_point_returns(from, from + 3000.0, ChartPoint::Fortune, 100.0).empty());
  EXPECT_TRUE(find_point_returns(from, from + 3000.0, ChartPoint::Sun, 100.0).empty());
  EXPECT_TRUE(find_point_returns(from + 1.0, from, ChartPoint::MeanNode, 100.0).empty());
}

// Guards the bounds on the swinging points' acceleration by which find_point_returns halves its
// step: at 20,000 moments spread over the years 0-4000 (a golden-ratio sequence), the second
// difference of the longitude over 0.02 day stays within the bound, in the default ephemeris.
// The largest seen over 200,000 moments was 0.0543 and 2.13 degrees a day^2.  The moments keep
// a tenth of a day from the ends of the Moon's refit, 0-01-01 0h TT (JD 1721057.5, Julian
// calendar, as the tool reads it) and 4000-01-01 0h TT (JD 3182029.5), where the Moon's speed
// steps slightly and the osculating apogee, formed from it, by 0.03-0.05 degrees.
TEST(PointReturns, AccelerationBounds) {
  const double from = 1721057.6;  // 0-01-01 2h 24min
  const double span = 1460971.8;  // to 3999-12-31 21h 36min
  const double h = 0.02;
  const struct {
    ChartPoint point;
    double bound;
  } cases[] = {{ChartPoint::TrueNode, kTrueNodeReturnAcceleration},
               {ChartPoint::OsculatingApogee, kOsculatingApogeeReturnAcceleration}};
  for (const auto& c : cases) {
    double largest = 0.0;
    for (int i = 0; i < 20000; ++i) {
      const double jd = from + span * std::fmod(0.6180339887498949 * i, 1.0);
      const auto at = [&](double t) {
        return lunar_point_longitude(Moment::from_julian_day(t), c.point);
      };
      const double before = at(jd - h);
      const double here = at(jd);
      const double after = at(jd + h);
      const double second =
          (std::remainder(after - here, 360.0) - std::remainder(here - before, 360.0)) / (h * h);
      largest = std::fmax(largest, std::fabs(second));
    }
    EXPECT_LT(largest, c.bound) << name(c.point);
    EXPECT_GT(largest, c.bound / 2.0) << name(c.point) << ": the moments miss the largest";
  }
}

}  // namespace
}  // namespace astrekon
