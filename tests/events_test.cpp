// Events: the moments found against an independent ephemeris, the scan against a finer scan
// of itself, and the order events of one body must keep.
// Long because the searches are checked several ways; each group of cases is one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "events/events.hpp"

namespace {

using astrekon::Body;
using astrekon::BodySet;
using astrekon::Event;
using astrekon::EventKind;
using astrekon::Options;

constexpr double kMinutesPerDay = 1440.0;
constexpr double kJd2024 = 2460310.5;

Options only(std::initializer_list<Body> bodies) {
  Options o;
  o.bodies = BodySet::none();
  for (const Body b : bodies) o.bodies = o.bodies.with(b);
  return o;
}

// The reference of tests/data/peer_events.tsv (made by tools/peer_events.py): every Sun
// ingress, lunar phase, node crossing and station of Mercury to Saturn in each of its spans
// (28 years from 1800 to 2199), from an independent ephemeris.
struct Reference {
  std::string kind;
  std::string body;
  std::string sign;
  double jd_tt;
};

struct Span {
  double from;
  double to;
};

struct ReferenceSet {
  std::vector<Span> spans;
  std::vector<Reference> events;
};

ReferenceSet references() {
  std::ifstream in(ASTREKON_SOURCE_DIR "/tests/data/peer_events.tsv");
  ReferenceSet out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# span\t", 0) == 0) {
      std::istringstream fields(line.substr(7));
      Span s{};
      fields >> s.from >> s.to;
      out.spans.push_back(s);
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Reference r;
    std::getline(fields, r.kind, '\t');
    std::getline(fields, r.body, '\t');
    std::getline(fields, r.sign, '\t');
    std::string jd;
    std::getline(fields, jd, '\t');
    r.jd_tt = std::stod(jd);
    out.events.push_back(r);
  }
  return out;
}

constexpr const char* kSignNames[12] = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                        "Leo",         "Virgo",     "Libra",    "Scorpio",
                                        "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// Whether an event is the one a reference row names.
bool same_event(const Event& e, const Reference& r) {
  if (std::string(astrekon::name(e.body)) != r.body) return false;
  if (std::string(astrekon::name(e.kind)) != r.kind) return false;
  return e.kind != EventKind::Ingress || r.sign == kSignNames[e.sign];
}

// Whether the reference holds events of this kind of this body.
bool in_reference(const Event& e) {
  if (e.body == Body::Sun) return e.kind == EventKind::Ingress;
  if (e.body == Body::Moon) return e.kind != EventKind::Ingress;
  return e.kind == EventKind::StationRetrograde || e.kind == EventKind::StationDirect;
}

// How far each kind of event may lie from the reference, minutes: about one and a half times
// the worst measured over 1800-2200 in the refitted ephemeris, the default, over searches from
// three starts (tools/events_accuracy.py --starts 0,0.29,117.71 on the whole span, given in
// docs/events-accuracy.md).  They come from
// the accuracy of the positions, turned into time by the rate of the quantity that crosses:
//   the Sun's longitude is good to a few arcseconds and moves 2.5" a minute (worst 0.48);
//   the Moon's longitude is good to about 10" and the elongation moves 30" a minute (0.45);
//   the Moon's latitude is good to about 0.45' and changes by about 0.05' a minute at a node
//   (8.0);
//   at a station the motion is zero and changes slowly: an error of 1" a day in the motion
//   moves Mercury's station by 10 minutes and Saturn's by hours (Mercury 1.8, Venus 5.3,
//   Mars 13.0, Jupiter 14.7, Saturn 20.1 since the planets' refit over 0-3000, the stations
//   being roots of the speed the evaluation carries); the slower bodies, whose stations
//   tests/data/peer_events.tsv does not hold (tools/peer_events.py --all-bodies over 1800-2200):
//   Uranus 35.5, Neptune 49.0, Pluto 83.5, Chiron 31.3, Ceres 14.9, Pallas 27.2, Juno 18.1,
//   Vesta 14.3.
double tolerance_minutes(const Reference& r) {
  if (r.kind == "ingress") return 0.75;
  if (r.kind.find("node") != std::string::npos) return 12.0;
  if (r.kind.find("station") == std::string::npos) return 0.75;  // the phases
  const std::map<std::string, double> station = {
      {"Mercury", 3.0}, {"Venus", 8.0},    {"Mars", 19.0},   {"Jupiter", 25.0}, {"Saturn", 30.0},
      {"Uranus", 50.0}, {"Neptune", 77.0}, {"Pluto", 127.0}, {"Chiron", 47.0},  {"Ceres", 23.0},
      {"Pallas", 41.0}, {"Juno", 27.0},    {"Vesta", 22.0}};
  return station.at(r.body);
}

// Every reference event is found within its tolerance, and every event found is one the
// reference has: a missed event, a spurious one (a station the motion's noise invents, a node
// found twice) or a bias of the search fails here.
TEST(EventsAgainstPeer, EveryEventOfTwentyEightYearsFrom1800To2200BothWays) {
  const ReferenceSet refs = references();
  ASSERT_GE(refs.spans.size(), 28U) << "the reference table is missing or short";
  ASSERT_GE(refs.events.size(), 2500U) << "the reference table is missing or short";
  const Options bodies = only(
      {Body::Sun, Body::Moon, Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn});
  std::vector<Event> found;
  for (const Span& s : refs.spans) {
    // A day either side, so that an event on a span's edge has its partner.
    for (const Event& e : astrekon::find_events(s.from - 1.0, s.to + 1.0, bodies)) {
      if (in_reference(e)) found.push_back(e);
    }
  }
  std::map<std::string, double> worst;
  for (const Reference& r : refs.events) {
    double best = HUGE_VAL;
    for (const Event& e : found) {
      if (same_event(e, r)) best = std::min(best, std::fabs(e.jd_tt - r.jd_tt) * kMinutesPerDay);
    }
    const std::string kind = r.kind.find("station") == 0 ? r.body + " " + r.kind : r.kind;
    worst[kind] = std::max(worst[kind], best);
    EXPECT_LE(best, tolerance_minutes(r))
        << r.body << " " << r.kind << " " << r.sign << " at JD " << r.jd_tt;
  }
  for (const Event& e : found) {
    const bool inside = std::any_of(refs.spans.begin(), refs.spans.end(), [&](const Span& s) {
      return e.jd_tt >= s.from + 0.5 && e.jd_tt < s.to - 0.5;
    });
    if (!inside) continue;
    const bool known = std::any_of(refs.events.begin(), refs.events.end(), [&](const Reference& r) {
      return same_event(e, r) &&
             std::fabs(e.jd_tt - r.jd_tt) * kMinutesPerDay <= tolerance_minutes(r);
    });
    EXPECT_TRUE(known) << "not in the reference: " << astrekon::name(e.body) << " "
                       << astrekon::name(e.kind) << " at JD " << e.jd_tt;
  }
  for (const auto& [kind, minutes] : worst) {
    std::printf("worst %-28s %.2f min\n", kind.c_str(), minutes);  // shown with the test
  }
}

// Stations within two days of a join of a body's refitted segments.  The motion there once came
// from a difference cut at the join, centred up to a day off the moment, and put these stations
// 5 to 18 hours off (the Saturn, Neptune and Chiron ones beyond half a day: a station missed and
// one invented).  Each must now lie within its tolerance of the peer's moment and be the only
// station of the body for a month either side.  The peer's moments: tools/peer_events.py
// --all-bodies --from 1800 --to 2200 (the library of swetest 2.10.03-deb1 with the
// swe-basic-data files); the joins: data/refitted-segments.tsv (those of Mars to Neptune are
// the joins of their tables before the planets were refitted over 0-3000: the stations there
// are held to the peer all the same).
TEST(EventsAgainstPeer, StationsNextToARefittedSegmentJoin) {
  struct Case {
    Body body;
    EventKind kind;
    double peer_jd_tt;  // TT
    double join_t;      // the join, Julian centuries since JD 2415020.0
  };
  constexpr EventKind kDirect = EventKind::StationDirect;
  constexpr EventKind kRetrograde = EventKind::StationRetrograde;
  const Case cases[] = {
      {Body::Saturn, kDirect, 2393336.9492318, -0.593688},      // 1840-08-19, radius series
      {Body::Jupiter, kDirect, 2406454.7922201, -0.234508},     // 1876-07-19, longitude series
      {Body::Mars, kDirect, 2495051.2434761, 2.191142},         // 2119-02-12, radius series
      {Body::Neptune, kRetrograde, 2482545.2156772, 1.848706},  // 2084-11-15, latitude series
      {Body::Chiron, kDirect, 2454021.3831950, 1.067816},       // 2006-10-12, latitude series
      {Body::Ceres, kDirect, 2460071.3115847, 1.233417},        // 2023-05-06, latitude series
      {Body::Pallas, kRetrograde, 2505107.1687945, 2.466439},   // 2146-08-25, longitude series
      {Body::Juno, kRetrograde, 2436140.6741793, 0.578238},     // 1957-10-29, latitude series
      {Body::Vesta, kRetrograde, 2478422.8346848, 1.735861},    // 2073-08-03, radius series
  };
  for (const Case& c : cases) {
    const std::string body(astrekon::name(c.body));
    // The join lies within the reach of the motion's difference (twice its half-width).
    EXPECT_LT(std::fabs(2415020.0 + c.join_t * 36525.0 - c.peer_jd_tt), 2.0) << body;
    std::vector<Event> stations;
    for (const Event& e :
         astrekon::find_events(c.peer_jd_tt - 30.0, c.peer_jd_tt + 30.0, only({c.body}))) {
      if (e.kind == kDirect || e.kind == kRetrograde) stations.push_back(e);
    }
    ASSERT_EQ(stations.size(), 1U) << body << " near JD " << c.peer_jd_tt;
    EXPECT_EQ(stations[0].kind, c.kind) << body;
    const Reference r{std::string(astrekon::name(c.kind)), body, "-", c.peer_jd_tt};
    EXPECT_LE(std::fabs(stations[0].jd_tt - c.peer_jd_tt) * kMinutesPerDay, tolerance_minutes(r))
        << body << " at JD " << stations[0].jd_tt;
  }
}

// Mercury's station of 1970-01-04 lies 0.0024 degrees past 0 Aquarius (the peer), so it enters
// Aquarius, stops and goes back into Capricorn within seven hours.  Written, the tool's Mercury
// stopped at 299.99683 and missed both ingresses.  The peer's moments (TT), from its library
// with the swe-basic-data files (the longitude's crossings of 300 degrees and the root of its
// speed, bisected): Aquarius JD 2440590.68123, the station 2440590.84083 at 300.00240,
// Capricorn JD 2440591.00002.  So near the station the longitude moves some 0.001' in a minute:
// the ingresses are held to 10 minutes, the station to the 3 of the stations above.
TEST(EventsAgainstPeer, MercuryIngressPairAtItsStationOf1970) {
  const std::vector<Event> events =
      astrekon::find_events(2440589.0, 2440593.0, only({Body::Mercury}));
  ASSERT_EQ(events.size(), 3U);
  const struct {
    EventKind kind;
    int sign;
    double peer_jd_tt;
    double minutes;
  } expected[] = {{EventKind::Ingress, 10, 2440590.68123, 10.0},
                  {EventKind::StationRetrograde, 10, 2440590.84083, 3.0},
                  {EventKind::Ingress, 9, 2440591.00002, 10.0}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(events[k].kind, expected[k].kind) << k;
    EXPECT_EQ(events[k].sign, expected[k].sign) << k;
    EXPECT_LE(std::fabs(events[k].jd_tt - expected[k].peer_jd_tt) * kMinutesPerDay,
              expected[k].minutes)
        << k << " at JD " << events[k].jd_tt;
  }
  EXPECT_GT(events[1].longitude, 300.0);
}

// The longitudes the motion is taken from near a segment edge: on a longitude that moves 0.5
// degrees a day and steps by 0.3 degrees at each of two edges, the longitude continued from the
// segment that holds jd is the straight line of that segment, on either side and across both
// edges, and the longitude itself where no edge lies between (hand values: the line's; a step
// measured a margin of 1e-6 day either side of its edge takes in 1e-6 degrees of the motion, far
// below the longitudes' single-precision rounding, so 2e-6 for two edges).
TEST(EventScan, LongitudesContinuedAcrossSegmentEdges) {
  const std::vector<double> edges = {100.0, 101.5};
  const auto longitude = [&](double t) {
    double steps = 0.0;
    for (const double e : edges) steps += t >= e ? 0.3 : 0.0;
    return 359.0 + 0.5 * (t - 99.0) + steps;  // passes 360 on the way, as a longitude may
  };
  struct Case {
    double jd;
    double x;
    double expected;  // the line of jd's segment at x, degrees (not reduced to 0..360)
  };
  const Case cases[] = {
      {99.5, 99.0, 359.0},          // no edge between: the longitude itself
      {99.5, 101.0, 360.0},         // one edge ahead: the first segment's line
      {99.5, 102.0, 360.5},         // both edges ahead
      {102.0, 99.0, 359.6},         // both behind: the last segment's line
      {100.0, 99.5, 359.55},        // jd on an edge lies in the segment it opens
      {99.5, 100.0 - 1e-7, 359.5},  // a point within the margin before an edge stays before it
      {99.5, 100.0 + 1e-7, 359.5},  // and one just after is taken after it, less the step
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(astrekon::detail::continued_longitude(edges, c.jd, c.x, longitude), c.expected,
                2.5e-6)
        << "jd " << c.jd << " x " << c.x;
  }
}

// At an eighth of every step the search must find exactly the same events: a step that let two
// events slip between samples would show here as events only the finer scan finds.
TEST(EventScan, OrdinaryStepsFindWhatAnEighthOfThemFinds) {
  const double from = 2446066.5;  // 1985-01-01
  const double to = from + 20.0 * 365.25;
  const Options all;
  std::vector<Event> ordinary;
  std::vector<Event> fine;
  astrekon::detail::find_events_scaled(
      from, to, all, [&](const Event& e) { ordinary.push_back(e); }, 1.0);
  astrekon::detail::find_events_scaled(
      from, to, all, [&](const Event& e) { fine.push_back(e); }, 0.125);
  ASSERT_EQ(ordinary.size(), fine.size());
  const auto key = [](const Event& e) {
    return std::make_tuple(astrekon::index(e.body), static_cast<int>(e.kind), e.jd_tt);
  };
  std::sort(ordinary.begin(), ordinary.end(),
            [&](const Event& x, const Event& y) { return key(x) < key(y); });
  std::sort(fine.begin(), fine.end(),
            [&](const Event& x, const Event& y) { return key(x) < key(y); });
  for (std::size_t i = 0; i < fine.size(); ++i) {
    EXPECT_EQ(ordinary[i].body, fine[i].body);
    EXPECT_EQ(ordinary[i].kind, fine[i].kind);
    EXPECT_EQ(ordinary[i].sign, fine[i].sign);
    // The same crossing bisected from other brackets lands within the longitudes' rounding
    // (0.00003 degrees) of itself: seconds.  Stations too, with the five-point motion
    // (measured over this range: 0.07 minutes at most, Saturn's).
    EXPECT_NEAR(ordinary[i].jd_tt, fine[i].jd_tt, 1.0 / kMinutesPerDay)
        << astrekon::name(fine[i].body) << " " << astrekon::name(fine[i].kind);
  }
}

// Over the century of the minor bodies' fits, every body's events follow each other as the sky
// allows: each ingress enters the sign next to the one the last entered, in the direction of
// the motion; stations alternate, and the motion between them matches; nodes alternate; the
// phases go round in order.  A missed event breaks the chain.
TEST(EventScan, EveryBodysEventsFollowEachOther) {
  const double from = 2415020.5;  // 1900-01-01
  const double to = 2451544.5;    // 2000-01-01
  const std::vector<Event> events = astrekon::find_events(from, to);
  ASSERT_TRUE(std::is_sorted(events.begin(), events.end(),
                             [](const Event& x, const Event& y) { return x.jd_tt < y.jd_tt; }));
  std::map<int, int> last_sign;
  std::map<int, bool> retrograde;
  std::map<int, EventKind> last_station;
  EventKind last_node = EventKind::Ingress;
  EventKind last_phase = EventKind::Ingress;
  std::map<int, int> ingresses;
  for (const Event& e : events) {
    const int b = astrekon::index(e.body);
    switch (e.kind) {
      case EventKind::Ingress:
        ++ingresses[b];
        if (last_sign.count(b) != 0) {
          const int expected = (last_sign[b] + (e.retrograde ? 11 : 1)) % 12;
          EXPECT_EQ(e.sign, expected) << astrekon::name(e.body) << " at JD " << e.jd_tt;
        }
        if (retrograde.count(b) != 0) {
          EXPECT_EQ(e.retrograde, retrograde[b]) << astrekon::name(e.body) << " at JD " << e.jd_tt;
        }
        last_sign[b] = e.sign;
        break;
      case EventKind::StationRetrograde:
      case EventKind::StationDirect:
        if (last_station.count(b) != 0) {
          EXPECT_NE(e.kind, last_station[b]) << astrekon::name(e.body) << " at JD " << e.jd_tt;
        }
        last_station[b] = e.kind;
        retrograde[b] = e.kind == EventKind::StationRetrograde;
        break;
      case EventKind::AscendingNode:
      case EventKind::DescendingNode:
        EXPECT_NE(e.kind, last_node) << "JD " << e.jd_tt;
        last_node = e.kind;
        break;
      default: {
        if (last_phase != EventKind::Ingress) {
          const int next =
              (static_cast<int>(last_phase) - static_cast<int>(EventKind::NewMoon) + 1) % 4 +
              static_cast<int>(EventKind::NewMoon);
          EXPECT_EQ(static_cast<int>(e.kind), next) << "JD " << e.jd_tt;
        }
        last_phase = e.kind;
        break;
      }
    }
  }
  // A century holds 1336.8 tropical months of 12 ingresses each; the Sun enters 1200 signs.
  EXPECT_NEAR(ingresses[astrekon::index(Body::Moon)], 16042, 2);
  EXPECT_NEAR(ingresses[astrekon::index(Body::Sun)], 1200, 1);
}

// As written, far outside the minor bodies' fitted span, the geocentric longitude steps by half a
// circle where the body's projected distance from the Sun falls below the Earth's (Pallas at JD
// 2091102.416, Vesta at 2185766.715: 255 to 75 degrees, and 32 to 212 within a minute; Ceres at
// 2209360.544 from 359.4, less than a degree below an edge, to 179.3).  Such a step is no motion
// through the signs between: one ingress at most, into the sign the longitude lands in.  Checked
// over a year about each step: every ingress enters the sign the longitude lies in a minute later
// (compute_body's longitude, as written), no body enters two signs at one moment, the step's
// ingress carries the longitude it lands at, and no station is found at the step.
TEST(Events, AStepOfTheLongitudeEntersOnlyTheSignItLandsIn) {
  for (const auto& [body, step] :
       {std::pair{Body::Pallas, 2091102.416}, std::pair{Body::Vesta, 2185766.715},
        std::pair{Body::Ceres, 2209360.544}}) {
    Options o;
    o.ephemeris = astrekon::Ephemeris::AsWritten;
    o.bodies = BodySet::none().with(body);
    const std::vector<Event> events = astrekon::find_events(step - 180.0, step + 180.0, o);
    int at_step = 0;
    double last = 0.0;
    for (const Event& e : events) {
      // Nor does the motion's difference across the step make a pair of stations about it.
      if (e.kind == EventKind::StationRetrograde || e.kind == EventKind::StationDirect) {
        EXPECT_GT(std::fabs(e.jd_tt - step), 3.0) << astrekon::name(body) << " at JD " << e.jd_tt;
      }
      if (e.kind != EventKind::Ingress) continue;
      const double after = astrekon::compute_body(
                               body, astrekon::Moment::from_julian_day(e.jd_tt + 60.0 / 86400.0), o)
                               .longitude;
      EXPECT_EQ(e.sign, static_cast<int>(std::floor(after / 30.0)))
          << astrekon::name(body) << " at JD " << e.jd_tt << ", then at " << after;
      EXPECT_NE(e.jd_tt, last) << astrekon::name(body) << " enters two signs at JD " << e.jd_tt;
      last = e.jd_tt;
      if (std::fabs(e.jd_tt - step) < 0.01) {
        ++at_step;
        // Its longitude is where the body lands, inside the sign, not the edge it jumped past.
        EXPECT_EQ(static_cast<int>(std::floor(e.longitude / 30.0)), e.sign) << e.longitude;
        EXPECT_NEAR(e.longitude, after, 0.05);
      }
    }
    EXPECT_EQ(at_step, 1) << astrekon::name(body) << ": one ingress at the step";
  }
}

// With an offset the signs are those of the shifted zodiac: the Sun enters a sign when its
// longitude without the offset is the edge minus the offset.
TEST(Events, OffsetShiftsTheSigns) {
  Options shifted = only({Body::Sun, Body::Mars});
  shifted.offset = -24.0F;
  const std::vector<Event> events = astrekon::find_events(kJd2024, kJd2024 + 366.0, shifted);
  ASSERT_FALSE(events.empty());
  for (const Event& e : events) {
    if (e.kind != EventKind::Ingress) continue;
    const astrekon::BodyPosition plain =
        astrekon::compute_body(e.body, astrekon::Moment::from_julian_day(e.jd_tt));
    const double edge = std::fmod(static_cast<double>(plain.longitude) - 24.0 + 360.0, 30.0);
    EXPECT_LT(std::min(edge, 30.0 - edge), 1e-3) << astrekon::name(e.body) << " at " << e.jd_tt;
  }
}

// An event that two searches both contain is found at the same time by both, whatever their
// bounds and threads: the scan samples a grid anchored to a fixed epoch, not to the search's
// start.  Searches of every body over parts of 2020-2032, from starts and to ends spread over
// the hours of the day and the days of the windows, on one thread and on several, each against
// the whole span searched on one thread: the events of the part must be those of the whole
// within the part, one for one, within a second.  Saturn's station of 2024-06-29 once moved by
// 12 minutes between searches from 2024-01-01 and from 2024-06-01, and ingresses, phases and
// nodes by seconds.
TEST(Events, SameEventsWhateverTheSearchsBoundsAndThreads) {
  const double from = 2458849.5;  // 2020-01-01 TT
  const double to = from + 12.0 * 365.25;
  const Options all;
  const std::vector<Event> whole = astrekon::find_events(from, to, all);
  ASSERT_GT(whole.size(), 2000U);
  struct Part {
    double start;  // days after `from`
    double end;    // days before `to`
    unsigned threads;
  };
  for (const Part part : {Part{0.3 / 24.0, 0.0, 1}, Part{1461.0 + 0.77, 13.1, 3},
                          Part{1526.5 + 0.2, 0.0, 1}, Part{183.4, 2000.9, 8}, Part{0.0, 0.01, 5}}) {
    const double a = from + part.start;
    const double b = to - part.end;
    const std::vector<Event> found = astrekon::find_events(a, b, all, part.threads);
    std::vector<Event> expected;
    for (const Event& e : whole) {
      if (e.jd_tt >= a && e.jd_tt <= b) expected.push_back(e);
    }
    ASSERT_EQ(found.size(), expected.size()) << "from " << a << " to " << b;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].body, expected[i].body) << i;
      EXPECT_EQ(found[i].kind, expected[i].kind) << i;
      EXPECT_NEAR(found[i].jd_tt, expected[i].jd_tt, 1.0 / 86400.0)
          << astrekon::name(found[i].body) << " " << astrekon::name(found[i].kind) << " from " << a;
    }
  }
}

// The default ephemeris gives Chiron and the asteroids no position outside the span of their
// fits (1800-01-01 to 2400-01-01 TT); the searches do not follow them there, and their
// appearance at an end of the span is no ingress.  Over two years about each end, every event
// of theirs lies inside the span and inside the fits, and every ingress is a crossing: ten
// minutes before it the body has a position, in the sign it leaves (the written tables' places
// once appeared as ingresses at the span's ends: eleven on 2400-01-01 0h, six of them
// Pallas's); exact aspects with them lie inside the span too.
TEST(Events, NoneWhereABodyHasNoPosition) {
  const Options minor = only({Body::Chiron, Body::Ceres, Body::Pallas, Body::Juno, Body::Vesta});
  for (const double end : {2378496.5, 2597641.5}) {  // 1800-01-01 and 2400-01-01 TT
    std::size_t inside = 0;
    for (const Event& e : astrekon::find_events(end - 365.0, end + 365.0, minor)) {
      EXPECT_TRUE(e.jd_tt > 2378496.5 && e.jd_tt < 2597641.5)
          << astrekon::name(e.body) << " " << astrekon::name(e.kind) << " at JD " << e.jd_tt;
      EXPECT_TRUE(e.in_fitted_range);
      if (e.kind == EventKind::Ingress) {
        const double before =
            astrekon::compute_body(
                e.body, astrekon::Moment::from_julian_day(e.jd_tt - 600.0 / 86400.0), minor)
                .longitude;
        const int left = e.retrograde ? (e.sign + 1) % 12 : (e.sign + 11) % 12;
        EXPECT_EQ(static_cast<int>(std::floor(before / 30.0)), left)
            << astrekon::name(e.body) << " ingress at JD " << e.jd_tt << " from " << before;
      }
      ++inside;
    }
    EXPECT_GT(inside, 5U) << end;
    for (const astrekon::AspectEvent& e : astrekon::find_aspect_events(
             end - 365.0, end + 365.0, only({Body::Sun, Body::Chiron, Body::Pallas}))) {
      EXPECT_TRUE(e.jd_tt > 2378496.5 && e.jd_tt < 2597641.5) << "aspect at JD " << e.jd_tt;
    }
  }
}

// In the default ephemeris a body is retrograde exactly while its longitude speed is negative,
// so its flag (the tool's R, the wheel's mark, Python's retrograde) changes at the stations the
// search finds and nowhere else: every day of 1800-2400 at noon TT, every body's flag against
// the stretches between its stations (a day within a second of a station is not judged).  The
// written motion indicator, which once gave the flag, lags the stations by up to 9 days (Mars
// on 1924-10-01 was marked R with its speed +0.1135 degrees a day).
TEST(Events, RetrogradeFlagChangesAtTheStations) {
  const double from = 2378497.0;  // 1800-01-01 12:00 TT
  const double to = 2597641.0;    // 2399-12-31 12:00 TT
  Options planets;
  planets.bodies = BodySet::none();
  for (int i = astrekon::index(Body::Mercury); i <= astrekon::kLastBody; ++i) {
    planets.bodies = planets.bodies.with(static_cast<Body>(i));
  }
  const unsigned threads = std::max(1U, std::min(4U, std::thread::hardware_concurrency()));
  std::map<Body, std::vector<Event>> stations;
  astrekon::find_events(
      from - 1.0, to + 1.0, planets,
      [&](const Event& e) {
        if (e.kind == EventKind::StationRetrograde || e.kind == EventKind::StationDirect) {
          stations[e.body].push_back(e);
        }
      },
      threads);
  // Each day's flags as one bit a body.
  const astrekon::Range days{from, to, 1.0};
  std::vector<astrekon::Moment> moments(days.count());
  for (std::size_t k = 0; k < moments.size(); ++k) moments[k] = days.at(k);
  std::vector<std::uint16_t> flags(moments.size());
  const Options all;
  astrekon::compute_each(
      moments, all,
      [&flags](std::size_t k, const astrekon::Positions& p) {
        std::uint16_t bits = 0;
        for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
          if (p.slots[static_cast<std::size_t>(i)].retrograde()) bits |= std::uint16_t(1U << i);
        }
        flags[k] = bits;
      },
      threads);
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const auto body = static_cast<Body>(i);
    const std::vector<Event>& own = stations[body];
    if (i < astrekon::index(Body::Mercury)) {
      EXPECT_TRUE(own.empty());
    } else {
      EXPECT_GT(own.size(), 250U) << astrekon::name(body);
    }
    std::size_t next = 0;
    // Before its first station a body moves the other way from the one it turns to.
    bool retrograde = !own.empty() && own.front().kind == EventKind::StationDirect;
    std::size_t wrong = 0;
    double first_wrong = 0.0;
    for (std::size_t k = 0; k < moments.size(); ++k) {
      const double jd = days.at(k).julian_day();
      while (next < own.size() && own[next].jd_tt <= jd) {
        retrograde = own[next].kind == EventKind::StationRetrograde;
        ++next;
      }
      const bool near = (next < own.size() && own[next].jd_tt - jd < 1.0 / 86400.0) ||
                        (next > 0 && jd - own[next - 1].jd_tt < 1.0 / 86400.0);
      const bool flag = (flags[k] & (1U << i)) != 0;
      if (!near && flag != retrograde && wrong++ == 0) first_wrong = jd;
    }
    EXPECT_EQ(wrong, 0U) << astrekon::name(body) << ", the first at JD " << first_wrong;
  }
}

TEST(Events, EmptyOrInvalidRangesGiveNothing) {
  const double nan = std::nan("");
  for (const auto& [from, to] : std::vector<std::pair<double, double>>{
           {kJd2024 + 10.0, kJd2024}, {nan, kJd2024}, {kJd2024, HUGE_VAL}, {kJd2024, kJd2024}}) {
    EXPECT_TRUE(astrekon::find_events(from, to).empty()) << from << " " << to;
  }
  EXPECT_TRUE(astrekon::find_events(kJd2024, kJd2024 + 30.0, only({})).empty());
  EXPECT_TRUE(astrekon::find_events(kJd2024, kJd2024 + 30.0, only({}), 4).empty());
  // An offset that is not finite leaves every longitude NaN: no event, and none with a sign
  // made from NaN (the fuzzer's case: the Sun's station bracket far out, offset infinite).
  for (const float offset : {HUGE_VALF, -HUGE_VALF, std::nanf("")}) {
    Options shifted;
    shifted.offset = offset;
    EXPECT_TRUE(astrekon::find_events(kJd2024, kJd2024 + 30.0, shifted).empty()) << offset;
    EXPECT_TRUE(astrekon::find_events(137438953472.0, 137438953475.0, shifted).empty()) << offset;
  }
}

// longitude_speeds gives every body's longitude_speed from a few moments shared by the bodies;
// it must be each body's own, bit for bit: at moments spread over the refitted span and beyond,
// about the edges of Pluto's and the minor bodies' segments (where a body's own difference takes
// the longitudes beyond an edge less its step), in both ephemerides, with an offset, for the minor
// bodies alone and for a few bodies.
TEST(Speeds, AllAtOnceAreEachBodysOwnBitForBit) {
  std::vector<double> moments;
  for (int k = 0; k < 120; ++k) moments.push_back(2378497.0 + 1777.7 * k);  // 1800 to 2384
  for (const Body b : {Body::Pluto, Body::Ceres, Body::Chiron}) {
    const std::vector<double> edges =
        astrekon::detail::correction_edges(b, astrekon::Ephemeris::AsWritten);
    for (std::size_t k = 0; k < edges.size(); k += std::max<std::size_t>(1, edges.size() / 6)) {
      for (const double d : {-3.0, -1.5, -0.3, 0.3, 1.5, 3.0}) moments.push_back(edges[k] + d);
    }
  }
  std::vector<Options> variants(5);
  variants[1].ephemeris = astrekon::Ephemeris::AsWritten;
  variants[2].offset = -24.1F;
  variants[3].minor_only = true;
  variants[4] = only({Body::Moon, Body::Mars, Body::Vesta});
  const auto same = [](double x, double y) {
    return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
  };
  for (const Options& o : variants) {
    for (const double jd : moments) {
      astrekon::Speeds speeds{};
      astrekon::longitude_speeds(jd, o, speeds);
      for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
        const auto body = static_cast<Body>(i);
        if (!o.bodies.contains(body)) {
          EXPECT_TRUE(std::isnan(speeds[static_cast<std::size_t>(i)])) << i;
          continue;
        }
        const double own = astrekon::longitude_speed(body, jd, o);
        EXPECT_TRUE(same(speeds[static_cast<std::size_t>(i)], own))
            << astrekon::name(body) << " at JD " << jd << ": "
            << speeds[static_cast<std::size_t>(i)] << " and " << own;
      }
    }
  }
}

// range_speeds shares the longitudes of the moments a table's speeds have in common (and takes
// the rows' own positions for them); each moment's speeds must still be what that moment gives
// alone, bit for bit: longitude_speeds_ut in UT (with the model's Delta T and with a fixed one),
// longitude_speeds in TT.  Daily, half-daily and 3-day steps share moments, an hourly step
// shares none; the spans cross edges of Pluto's and the minor bodies' segments (where a body's
// own three-point difference takes over), in both ephemerides and for a few bodies.
TEST(Speeds, ATablesSharedMomentsGiveEachMomentsOwnBitForBit) {
  struct Case {
    double start;  // Julian day
    double step;   // days
    std::size_t count;
  };
  std::vector<Case> cases = {{2451180.5, 1.0, 400},
                             {2460310.5, 0.5, 90},
                             {2378496.5, 3.0, 60},
                             {2460310.5, 1.0 / 24.0, 60},
                             // 25 hourly rows of the Sun alone: the node of row 12 at +0.5 day
                             // is row 0's at +1, the entry the cache reuses next
                             {2460310.5, 1.0 / 24.0, 25}};
  for (const Body b : {Body::Pluto, Body::Ceres}) {
    for (const astrekon::Ephemeris e :
         {astrekon::Ephemeris::Refitted, astrekon::Ephemeris::AsWritten}) {
      const std::vector<double> edges = astrekon::detail::correction_edges(b, e);
      if (!edges.empty()) cases.push_back({std::floor(edges[edges.size() / 2]) - 11.5, 1.0, 24});
    }
  }
  std::vector<Options> variants(5);
  variants[3] = only({Body::Sun});
  variants[4] = only({Body::Sun});
  variants[4].ephemeris = astrekon::Ephemeris::AsWritten;
  variants[1].ephemeris = astrekon::Ephemeris::AsWritten;
  variants[2] = only({Body::Moon, Body::Jupiter, Body::Vesta});
  const auto same = [](double x, double y) {
    return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
  };
  for (const Case& c : cases) {
    const astrekon::Range range{c.start, c.start + c.step * static_cast<double>(c.count - 1),
                                c.step};
    for (const Options& o : variants) {
      for (const double delta_t : {std::nan(""), 69.2}) {
        for (const bool ut : {true, false}) {
          // The rows' positions at each moment's TT, as the tool computes them.
          std::vector<astrekon::Positions> rows(c.count);
          for (std::size_t k = 0; k < c.count; ++k) {
            const double jd = range.at(k).julian_day();
            const double tt =
                ut ? jd + (std::isnan(delta_t) ? astrekon::delta_t_at(jd) : delta_t) / 86400.0 : jd;
            rows[k] = astrekon::compute(astrekon::Moment::from_julian_day(tt), o);
          }
          std::vector<astrekon::Speeds> shared(c.count);
          std::vector<astrekon::Speeds> lent(c.count);
          astrekon::range_speeds(range, 0, c.count, ut, delta_t, o, shared.data());
          astrekon::range_speeds(range, 0, c.count, ut, delta_t, o, lent.data(), rows.data());
          for (std::size_t k = 0; k < c.count; ++k) {
            const double jd = range.at(k).julian_day();
            astrekon::Speeds own{};
            if (ut) {
              astrekon::longitude_speeds_ut(jd, delta_t, o, own);
            } else {
              astrekon::longitude_speeds(jd, o, own);
            }
            for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
              const auto slot = static_cast<std::size_t>(i);
              ASSERT_TRUE(same(shared[k][slot], own[slot]) && same(lent[k][slot], own[slot]))
                  << astrekon::name(static_cast<Body>(i)) << " at JD " << jd << " step " << c.step
                  << (ut ? " UT " : " TT ") << delta_t << ": " << shared[k][slot] << ", "
                  << lent[k][slot] << " and " << own[slot];
            }
          }
        }
      }
    }
  }
}

// Taken over moments spaced in UT, the speeds differ from those over moments spaced in TT only
// by what the single-precision longitudes leave: the bound is the largest difference over
// 1800-2400 (6.1e-5 degrees a day, against speeds of up to 15 degrees a day, the Moon's;
// regression value recorded from the library at these moments) with a margin.
TEST(Speeds, InUtAsInTtBeyondTheLongitudesRounding) {
  double largest = 0.0;
  for (int k = 0; k < 3600; ++k) {
    const double jd_ut = 2378497.0 + 61.3 * k;
    const double jd_tt = jd_ut + astrekon::delta_t_at(jd_ut) / 86400.0;
    astrekon::Speeds ut{};
    astrekon::Speeds tt{};
    astrekon::longitude_speeds_ut(jd_ut, std::nan(""), Options{}, ut);
    astrekon::longitude_speeds(jd_tt, Options{}, tt);
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      largest = std::max(largest, std::fabs(ut[slot] - tt[slot]));
    }
  }
  EXPECT_LT(largest, 1.0e-4);
}

// On many threads the sink receives exactly what one thread gives it, in the same order: every
// field of every event, bit for bit.  The ranges: several years (windows shared out, some
// threads two windows ahead), a few days (fewer windows than threads), and a range that ends
// on a window's edge.
TEST(EventThreads, SameEventsInTheSameOrderAsOneThread) {
  const double from = 2446066.5;  // 1985-01-01
  const std::vector<std::pair<double, double>> ranges = {
      {from, from + 6.0 * 365.25}, {from, from + 10.0}, {from + 0.3, from + 0.3 + 2.0 * 366.0}};
  for (const auto& [start, end] : ranges) {
    const std::vector<Event> one = astrekon::find_events(start, end, Options{}, 1);
    ASSERT_FALSE(one.empty());
    for (const unsigned threads : {2U, 3U, 16U}) {
      std::vector<Event> many;
      astrekon::find_events(
          start, end, Options{}, [&](const Event& e) { many.push_back(e); }, threads);
      ASSERT_EQ(many.size(), one.size()) << threads << " threads from " << start;
      for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(many[i].jd_tt, one[i].jd_tt) << i;
        EXPECT_EQ(many[i].body, one[i].body) << i;
        EXPECT_EQ(many[i].kind, one[i].kind) << i;
        EXPECT_EQ(many[i].longitude, one[i].longitude) << i;
        EXPECT_EQ(many[i].sign, one[i].sign) << i;
        EXPECT_EQ(many[i].retrograde, one[i].retrograde) << i;
        EXPECT_EQ(many[i].in_fitted_range, one[i].in_fitted_range) << i;
      }
    }
  }
}

// A sink that throws stops the search: the exception reaches the caller, every worker has
// ended (the call returns, nothing hangs), and no event comes after the one that threw.
TEST(EventThreads, ASinkThatThrowsEndsTheSearch) {
  const double from = 2446066.5;
  std::size_t received = 0;
  const auto sink = [&](const Event&) {
    if (++received == 500) throw std::runtime_error("enough");
  };
  EXPECT_THROW(astrekon::find_events(from, from + 20.0 * 365.25, Options{}, sink, 8),
               std::runtime_error);
  EXPECT_EQ(received, 500U);
}

// Calls share nothing: two threads searching at once get what one search alone gets, and the
// list is what the sink receives.
TEST(Events, ConcurrentSearchesAgree) {
  const std::vector<Event> alone = astrekon::find_events(kJd2024, kJd2024 + 200.0);
  std::vector<Event> a;
  std::vector<Event> b;
  std::thread ta([&] {
    astrekon::find_events(kJd2024, kJd2024 + 200.0, Options{},
                          [&](const Event& e) { a.push_back(e); });
  });
  std::thread tb([&] { b = astrekon::find_events(kJd2024, kJd2024 + 200.0); });
  ta.join();
  tb.join();
  ASSERT_EQ(a.size(), alone.size());
  ASSERT_EQ(b.size(), alone.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(a[i].jd_tt, alone[i].jd_tt);
    EXPECT_EQ(b[i].jd_tt, alone[i].jd_tt);
    EXPECT_EQ(b[i].kind, alone[i].kind);
  }
}

// Guards the search that never returned far from the present: beyond about 2^36 days a Julian
// day's rounding step exceeds the bisection's one second, and near 1e19 a window's 366 days no
// longer move the start.  A three days' search (or one representable day, where that is finer
// than that) must return (a search that does not is stopped by the test's time limit) and keep
// its events in order and within the range.  How long it takes is a benchmark's business, not a
// test's: a budget in seconds failed on a loaded machine.
TEST(Events, FarRangesReturnTheirEventsInOrder) {
  std::vector<Event> events;
  for (const double from : {6.9e10, -6.9e10, 1.0e11, 1.0e15, 1.0e19, -1.0e19, 1.0e300, -1.0e300,
                            0.99 * std::numeric_limits<double>::max()}) {
    const double to = std::max(from + 3.0, std::nextafter(from, HUGE_VAL));
    events = astrekon::find_events(from, to);
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_GE(events[i].jd_tt, from) << from;
      EXPECT_LE(events[i].jd_tt, to) << from;
      if (i > 0) {
        EXPECT_LE(events[i - 1].jd_tt, events[i].jd_tt) << from;
      }
    }
  }
}

}  // namespace
