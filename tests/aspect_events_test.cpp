// Exact aspects over a span of time: the search against a finer search of itself, the passes
// of a transit around a planet's stations, returns, threads and empty spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "events/aspect_search.hpp"

namespace {

using astrekon::Aspect;
using astrekon::AspectEvent;
using astrekon::AspectSet;
using astrekon::Body;
using astrekon::BodySet;
using astrekon::NatalPoint;
using astrekon::Options;

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kJd2024 = 2460310.5;

Options bodies(int first, int last) {
  Options o;
  o.bodies = BodySet::none();
  for (int b = first; b <= last; ++b) o.bodies = o.bodies.with(static_cast<Body>(b));
  return o;
}

// Up to four threads: enough to show the search shares its work, few enough to leave the cores
// to the tests running beside it.
unsigned cores() {
  return std::min(4U, std::max(1U, std::thread::hardware_concurrency()));
}

// The speed of a body, degrees a day (a central difference over a day).
double speed(Body body, double jd) {
  const auto lon = [&](double t) {
    const astrekon::Moment m = astrekon::Moment::from_julian_day(t);
    return body == Body::Moon ? astrekon::compute_moon(m).longitude
                              : static_cast<double>(astrekon::compute_body(body, m).longitude);
  };
  return std::remainder(lon(jd + 0.5) - lon(jd - 0.5), 360.0);
}

// The ordinary search and one at an eighth of its step must find the same crossings.  The same
// crossing bisected from other brackets lands within the longitudes' single-precision rounding
// (0.00003 degrees at each end) of itself: 0.0001 degrees over the relative speed, and never
// less than two seconds.
void expect_same(std::vector<AspectEvent> ordinary, std::vector<AspectEvent> fine) {
  ASSERT_EQ(ordinary.size(), fine.size());
  const auto key = [](const AspectEvent& e) {
    return std::make_tuple(astrekon::index(e.body), static_cast<int>(e.other),
                           astrekon::index(e.aspect), e.jd_tt);
  };
  const auto by_key = [&](const AspectEvent& x, const AspectEvent& y) { return key(x) < key(y); };
  std::sort(ordinary.begin(), ordinary.end(), by_key);
  std::sort(fine.begin(), fine.end(), by_key);
  for (std::size_t i = 0; i < fine.size(); ++i) {
    const AspectEvent& e = fine[i];
    ASSERT_EQ(ordinary[i].body, e.body);
    ASSERT_EQ(ordinary[i].other, e.other);
    ASSERT_EQ(ordinary[i].aspect, e.aspect);
    double relative = speed(e.body, e.jd_tt);
    if (!e.natal) relative -= speed(static_cast<Body>(static_cast<int>(e.other)), e.jd_tt);
    const double limit = std::max(2.0 * kSecond, 1e-4 / std::fabs(relative));
    EXPECT_NEAR(ordinary[i].jd_tt, e.jd_tt, limit)
        << astrekon::name(e.body) << " " << astrekon::name(e.aspect) << " "
        << astrekon::name(e.other) << " at JD " << e.jd_tt;
  }
}

// Twenty years of every pair of all fifteen bodies (the minor bodies inside their fitted
// century), with Mercury's and Venus's close approaches in speed and Neptune's and Pluto's.
TEST(AspectSearch, OrdinaryStepFindsWhatAnEighthOfItFinds) {
  const double from = 2446066.5;  // 1985-01-01
  const double to = from + 20.0 * 365.25;
  std::vector<AspectEvent> ordinary;
  std::vector<AspectEvent> fine;
  astrekon::detail::find_aspect_events_scaled(
      from, to, Options{}, AspectSet::major(), [&](const AspectEvent& e) { ordinary.push_back(e); },
      cores(), 1.0);
  astrekon::detail::find_aspect_events_scaled(
      from, to, Options{}, AspectSet::major(), [&](const AspectEvent& e) { fine.push_back(e); },
      cores(), 0.125);
  expect_same(ordinary, fine);
}

// A century of transits of Jupiter to Pluto, every aspect, to the natal chart of 1990-01-01.
TEST(AspectSearch, TransitsAtTheOrdinaryStepAreThoseOfAnEighthOfIt) {
  std::vector<astrekon::PointMotion> chart(astrekon::kLastBody);
  chart.resize(astrekon::body_motions(astrekon::Moment::from_julian_day(2447892.5), Options{},
                                      chart.data(), chart.size()));
  std::vector<NatalPoint> natal;
  for (const astrekon::PointMotion& p : chart) natal.push_back({p.point, p.longitude});
  const Options outer = bodies(astrekon::index(Body::Jupiter), astrekon::index(Body::Pluto));
  const double from = 2451544.5;  // 2000-01-01
  const double to = from + 36525.0;
  std::vector<AspectEvent> ordinary;
  std::vector<AspectEvent> fine;
  astrekon::detail::find_transits_scaled(
      from, to, outer, natal.data(), natal.size(), AspectSet::all(),
      [&](const AspectEvent& e) { ordinary.push_back(e); }, cores(), 1.0);
  astrekon::detail::find_transits_scaled(
      from, to, outer, natal.data(), natal.size(), AspectSet::all(),
      [&](const AspectEvent& e) { fine.push_back(e); }, cores(), 0.125);
  expect_same(ordinary, fine);
}

// The difference of two longitudes moves continuously, so between two exact aspects of a pair
// it stays between two neighbouring aspect angles: the next aspect is at the neighbouring angle
// on either side, or at the same one when the difference turned back.  A missed event breaks
// this chain.  Every pair of the Sun and Mercury to Pluto over 1900-2000, and of the Moon with
// those over 1997-2000, every aspect.
TEST(AspectSearch, EachPairsAspectsFollowEachOther) {
  std::vector<double> angles;  // the differences of the aspects, 0..360, ascending
  for (int k = 0; k < astrekon::kAspectCount; ++k) {
    const double a = astrekon::definition(static_cast<Aspect>(k)).angle;
    angles.push_back(a);
    if (a != 0.0 && a != 180.0) angles.push_back(360.0 - a);
  }
  std::sort(angles.begin(), angles.end());
  const auto place = [&](const AspectEvent& e) {
    const double d = std::fmod(e.other_longitude - e.longitude + 720.0, 360.0);
    std::size_t best = 0;
    for (std::size_t i = 1; i < angles.size(); ++i) {
      if (std::fabs(std::remainder(d - angles[i], 360.0)) <
          std::fabs(std::remainder(d - angles[best], 360.0))) {
        best = i;
      }
    }
    return static_cast<long>(best);
  };
  Options planets = bodies(1, 10);
  planets.bodies = BodySet::none().with(Body::Sun);
  for (int b = astrekon::index(Body::Mercury); b <= astrekon::index(Body::Pluto); ++b) {
    planets.bodies = planets.bodies.with(static_cast<Body>(b));
  }
  std::vector<AspectEvent> events =
      astrekon::find_aspect_events(2415020.5, 2451544.5, planets, AspectSet::all(), cores());
  const std::vector<AspectEvent> moon =
      astrekon::find_aspect_events(2450448.5, 2451544.5, bodies(1, 10), AspectSet::all(), cores());
  for (const AspectEvent& e : moon) {
    if (e.body == Body::Moon || e.other == astrekon::ChartPoint::Moon) events.push_back(e);
  }
  std::map<std::pair<int, int>, long> last;
  const auto n = static_cast<long>(angles.size());
  std::size_t checked = 0;
  for (const AspectEvent& e : events) {
    const std::pair<int, int> pair{astrekon::index(e.body), static_cast<int>(e.other)};
    const long here = place(e);
    const auto before = last.find(pair);
    if (before != last.end()) {
      const long step = ((here - before->second) % n + n) % n;
      EXPECT_TRUE(step == 0 || step == 1 || step == n - 1)
          << astrekon::name(e.body) << " " << astrekon::name(e.aspect) << " "
          << astrekon::name(e.other) << " at JD " << e.jd_tt << " after angle "
          << angles[static_cast<std::size_t>(before->second)];
      ++checked;
    }
    last[pair] = here;
  }
  EXPECT_GT(checked, 10000U);
}

// Mars turns retrograde on 2024-12-06 and direct on 2025-02-24 (the event search, which finds
// stations independently of this search): a natal point halfway along the arc it retraces is
// passed three times, direct before the first station, retrograde between, direct after the
// second, each time at the natal longitude.
TEST(Transits, EveryPassAroundAStation) {
  const Options mars = bodies(astrekon::index(Body::Mars), astrekon::index(Body::Mars));
  const double from = kJd2024 + 150.0;
  const double to = from + 420.0;
  std::vector<astrekon::Event> stations;
  for (const astrekon::Event& e : astrekon::find_events(from, to, mars)) {
    if (e.kind == astrekon::EventKind::StationRetrograde ||
        e.kind == astrekon::EventKind::StationDirect) {
      stations.push_back(e);
    }
  }
  ASSERT_EQ(stations.size(), 2U);
  const double middle = (stations[0].longitude + stations[1].longitude) / 2.0;
  const std::vector<AspectEvent> passes =
      astrekon::find_transits(from, to, mars, {{astrekon::ChartPoint::Sun, middle}},
                              AspectSet::none().with(Aspect::Conjunction));
  ASSERT_EQ(passes.size(), 3U);
  EXPECT_LT(passes[0].jd_tt, stations[0].jd_tt);
  EXPECT_GT(passes[1].jd_tt, stations[0].jd_tt);
  EXPECT_LT(passes[1].jd_tt, stations[1].jd_tt);
  EXPECT_GT(passes[2].jd_tt, stations[1].jd_tt);
  for (std::size_t i = 0; i < passes.size(); ++i) {
    EXPECT_EQ(passes[i].retrograde, i == 1) << i;
    EXPECT_TRUE(passes[i].natal);
    EXPECT_EQ(passes[i].other, astrekon::ChartPoint::Sun);
    // Mars moves at least 0.05 degrees a day this far from its stations (more than 20 days):
    // a second off is under 0.000001 degrees, within the longitude's rounding.
    EXPECT_NEAR(passes[i].longitude, middle, 1e-4) << i;
  }
}

// The Sun comes back to a longitude once a tropical year: 365.2422 days, give or take the
// few minutes that the nutation (up to 17" either way, at the Sun's 2.5" a minute) and the
// varying speed of the apparent Sun move it.  The Moon comes back once a tropical month of
// 27.32 days on average, 13 or 14 times a year.
TEST(Returns, SolarOnceAYearLunarThirteenOrFourteenTimes) {
  const std::vector<AspectEvent> solar =
      astrekon::find_returns(kJd2024, kJd2024 + 10.0 * 365.25, Body::Sun, 280.0);
  ASSERT_EQ(solar.size(), 10U);
  for (std::size_t i = 0; i < solar.size(); ++i) {
    EXPECT_NEAR(solar[i].longitude, 280.0, 1e-4);
    EXPECT_EQ(solar[i].aspect, Aspect::Conjunction);
    if (i > 0) {
      EXPECT_NEAR(solar[i].jd_tt - solar[i - 1].jd_tt, 365.2422, 0.02) << i;
    }
  }
  const std::vector<AspectEvent> lunar =
      astrekon::find_returns(kJd2024, kJd2024 + 365.25, Body::Moon, 123.0);
  EXPECT_GE(lunar.size(), 13U);
  EXPECT_LE(lunar.size(), 14U);
  for (const AspectEvent& e : lunar) EXPECT_NEAR(e.longitude, 123.0, 1e-4);
}

// The pairs searched on many threads give what one thread gives, event for event.
TEST(AspectSearch, ThreadsGiveWhatOneThreadGives) {
  const Options planets = bodies(1, 10);
  const std::vector<AspectEvent> one =
      astrekon::find_aspect_events(kJd2024, kJd2024 + 400.0, planets, AspectSet::all(), 1);
  const std::vector<AspectEvent> many =
      astrekon::find_aspect_events(kJd2024, kJd2024 + 400.0, planets, AspectSet::all(), 4);
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(one.size(), many.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].jd_tt, many[i].jd_tt);
    EXPECT_EQ(one[i].body, many[i].body);
    EXPECT_EQ(one[i].other, many[i].other);
    EXPECT_EQ(one[i].aspect, many[i].aspect);
  }
  EXPECT_TRUE(
      std::is_sorted(one.begin(), one.end(),
                     [](const AspectEvent& x, const AspectEvent& y) { return x.jd_tt < y.jd_tt; }));
}

// An exact aspect, a transit or a return that two searches both contain is found at the same
// time by both, whatever their bounds and threads: the bodies are sampled on a grid anchored to
// a fixed epoch, not to the search's start.  Each search over parts of 2024-2031 (across the
// cut of two ten-year windows at JD 2462525), from starts and to ends at odd hours, on one
// thread and on several, against the whole span on one thread: the events of the part must be
// those of the whole within it, one for one, within a second (the planets' aspects, the
// transits of Mercury to Vesta, the Moon's returns).  Exact aspects and transits once
// moved by up to 55 seconds with the start.
TEST(AspectSearch, SameEventsWhateverTheSearchsBoundsAndThreads) {
  const double from = kJd2024;
  const double to = from + 7.0 * 365.25;
  using Search = std::vector<AspectEvent> (*)(double, double, unsigned);
  const std::vector<std::pair<const char*, Search>> searches = {
      {"aspects",
       [](double a, double b, unsigned threads) {
         return astrekon::find_aspect_events(a, b, bodies(3, 10), AspectSet::all(), threads);
       }},
      {"transits",
       [](double a, double b, unsigned threads) {
         const std::vector<NatalPoint> points = {{astrekon::ChartPoint::Sun, 10.0},
                                                 {astrekon::ChartPoint::Moon, 201.5}};
         return astrekon::find_transits(a, b, bodies(3, 15), points, AspectSet::all(), threads);
       }},
      {"returns", [](double a, double b, unsigned) {
         return astrekon::find_returns(a, b, Body::Moon, 123.0, Options{});
       }}};
  for (const auto& [what, search] : searches) {
    const std::vector<AspectEvent> whole = search(from, to, 1);
    ASSERT_FALSE(whole.empty()) << what;
    for (const auto& [start, end, threads] :
         {std::tuple{0.3 / 24.0, 0.0, 1U}, std::tuple{1.0 / 3.0, 7.0, cores()},
          std::tuple{1000.7, 0.1, 1U}, std::tuple{2190.2, 300.0, cores()}}) {
      const double a = from + start;
      const double b = to - end;
      const std::vector<AspectEvent> found = search(a, b, threads);
      std::vector<AspectEvent> expected;
      for (const AspectEvent& e : whole) {
        if (e.jd_tt >= a && e.jd_tt <= b) expected.push_back(e);
      }
      ASSERT_EQ(found.size(), expected.size()) << what << " from " << a << " to " << b;
      for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].body, expected[i].body) << what << " " << i;
        EXPECT_EQ(found[i].other, expected[i].other) << what << " " << i;
        EXPECT_EQ(found[i].aspect, expected[i].aspect) << what << " " << i;
        EXPECT_NEAR(found[i].jd_tt, expected[i].jd_tt, kSecond) << what << " from " << a;
      }
    }
  }
}

TEST(AspectSearch, EmptyOrInvalidSpansGiveNothing) {
  const double nan = std::nan("");
  const std::vector<NatalPoint> natal = {{astrekon::ChartPoint::Sun, 10.0}};
  for (const auto& [from, to] : std::vector<std::pair<double, double>>{
           {kJd2024 + 10.0, kJd2024}, {nan, kJd2024}, {kJd2024, HUGE_VAL}, {kJd2024, kJd2024}}) {
    EXPECT_TRUE(astrekon::find_aspect_events(from, to, Options{}).empty()) << from << " " << to;
    EXPECT_TRUE(astrekon::find_transits(from, to, Options{}, natal).empty()) << from << " " << to;
  }
  EXPECT_TRUE(astrekon::find_aspect_events(kJd2024, kJd2024 + 30.0, bodies(3, 3)).empty());
  EXPECT_TRUE(
      astrekon::find_aspect_events(kJd2024, kJd2024 + 30.0, Options{}, AspectSet::none()).empty());
}

}  // namespace
