// Events: the moments found against an independent ephemeris, the scan against a finer scan
// of itself, and the order events of one body must keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "events/events.hpp"

namespace {

using astrekon::Body;
using astrekon::BodySet;
using astrekon::Event;
using astrekon::EventKind;
using astrekon::Options;

constexpr double kMinutesPerDay = 1440.0;
constexpr double kJd1990 = 2447892.5;
constexpr double kJd2024 = 2460310.5;
constexpr double kJd2027 = 2461406.5;

Options only(std::initializer_list<Body> bodies) {
  Options o;
  o.bodies = BodySet::none();
  for (const Body b : bodies) o.bodies = o.bodies.with(b);
  return o;
}

// One reference moment of tests/data/peer_events.tsv.
struct Reference {
  std::string kind;
  std::string body;
  std::string sign;
  double jd_tt;
};

std::vector<Reference> references() {
  std::ifstream in(ASTREKON_SOURCE_DIR "/tests/data/peer_events.tsv");
  std::vector<Reference> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Reference r;
    std::getline(fields, r.kind, '\t');
    std::getline(fields, r.body, '\t');
    std::getline(fields, r.sign, '\t');
    std::string jd;
    std::getline(fields, jd, '\t');
    r.jd_tt = std::stod(jd);
    out.push_back(r);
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

// How far each kind of event lies from the reference, and how far it may lie.  The tolerances
// come from the accuracy of the positions, turned into time by the rate of the quantity that
// crosses, with about twice the measured worst case as margin:
//   the Sun's longitude is good to a few arcseconds and moves 2.5" a minute, so its ingresses
//   fall within a minute or two (worst measured 0.18 min: allowed 1);
//   the Moon's longitude is good to about 10" and the elongation moves 30" a minute, so the
//   phases fall within a minute or so (worst measured 0.14 min: allowed 1);
//   the Moon's latitude is good to about 1.5' and changes by about 0.05' a minute at a node,
//   so the nodes fall within half an hour (worst measured 20.5 min: allowed 45);
//   at a station the motion is zero and changes by about 0.1 degree a day a day for Mercury,
//   so an error of 1" a day in the motion moves the station by 10 minutes; the positions'
//   errors of arcseconds, changing slowly, move it by minutes to an hour (worst measured
//   11.2 min: allowed 30).
struct KindCheck {
  std::string kind;
  double tolerance_minutes;
};

TEST(EventsAgainstPeer, EquinoxesSolsticesMoonPhasesNodesAndMercuryStations) {
  const std::vector<Reference> refs = references();
  ASSERT_GE(refs.size(), 40U) << "the reference table is missing or short";
  std::vector<Event> found =
      astrekon::find_events(kJd1990, kJd1990 + 366.0, only({Body::Sun, Body::Moon, Body::Mercury}));
  const std::vector<Event> recent =
      astrekon::find_events(kJd2024, kJd2027, only({Body::Sun, Body::Moon, Body::Mercury}));
  found.insert(found.end(), recent.begin(), recent.end());

  const std::vector<KindCheck> checks = {
      {"ingress", 1.0},          {"new moon", 1.0},
      {"first quarter", 1.0},    {"full moon", 1.0},
      {"last quarter", 1.0},     {"ascending node", 45.0},
      {"descending node", 45.0}, {"station retrograde", 30.0},
      {"station direct", 30.0},
  };
  std::map<std::string, double> worst;
  for (const Reference& r : refs) {
    double best = HUGE_VAL;
    for (const Event& e : found) {
      if (same_event(e, r)) best = std::min(best, std::fabs(e.jd_tt - r.jd_tt) * kMinutesPerDay);
    }
    worst[r.kind] = std::max(worst[r.kind], best);
    const auto check = std::find_if(checks.begin(), checks.end(),
                                    [&](const KindCheck& c) { return c.kind == r.kind; });
    ASSERT_NE(check, checks.end()) << r.kind;
    EXPECT_LE(best, check->tolerance_minutes)
        << r.body << " " << r.kind << " " << r.sign << " at JD " << r.jd_tt;
  }
  for (const auto& [kind, minutes] : worst) {
    std::printf("worst %-20s %.2f min\n", kind.c_str(), minutes);  // shown with the test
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
    // (0.00003 degrees) of itself: seconds, unless the body moves slowly, near a station.
    const double limit = ordinary[i].kind == EventKind::StationRetrograde ||
                                 ordinary[i].kind == EventKind::StationDirect
                             ? 30.0
                             : 1.0;
    EXPECT_NEAR(ordinary[i].jd_tt, fine[i].jd_tt, limit / kMinutesPerDay)
        << astrekon::name(fine[i].body) << " " << astrekon::name(fine[i].kind);
  }
}

// The README's table of scan steps says what the search does: each body named there once, with
// the step of its row in kScanSteps ("12 hours", "5 days"; "Jupiter to Pluto" names a span of
// body indices).  Guards against a step changed in the code and not in the text, or the reverse.
TEST(EventScan, ReadmeTableMatchesTheStepTable) {
  std::ifstream readme(ASTREKON_SOURCE_DIR "/README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::map<int, double> documented;  // body index -> step in days
  std::string line;
  bool in_table = false;
  while (std::getline(readme, line)) {
    if (line.rfind("| Body | Step |", 0) == 0) {
      in_table = true;
      std::getline(readme, line);  // the separator
      continue;
    }
    if (!in_table) continue;
    if (line.rfind("|", 0) != 0) break;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) {
      cells.push_back(cell.substr(cell.find_first_not_of(' '),
                                  cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1));
    }
    ASSERT_GE(cells.size(), 2U) << line;
    double count = 0.0;
    char unit[16] = {};
    ASSERT_EQ(std::sscanf(cells[1].c_str(), "%lf %15s", &count, unit), 2) << cells[1];
    const double days = std::string(unit) == "hours" ? count / 24.0 : count;
    ASSERT_TRUE(std::string(unit) == "hours" || std::string(unit) == "days") << cells[1];
    std::stringstream names(cells[0]);
    for (std::string item; std::getline(names, item, ',');) {
      item = item.substr(item.find_first_not_of(' '));
      const auto to = item.find(" to ");
      const auto first = astrekon::body_named(item.substr(0, to));
      const auto last = to == std::string::npos ? first : astrekon::body_named(item.substr(to + 4));
      ASSERT_TRUE(first && last) << item;
      for (int i = astrekon::index(*first); i <= astrekon::index(*last); ++i) {
        EXPECT_TRUE(documented.emplace(i, days).second) << "body " << i << " named twice";
      }
    }
  }
  ASSERT_TRUE(in_table) << "no table of scan steps in README.md";
  std::map<int, double> coded;
  for (const auto& row : astrekon::detail::kScanSteps) {
    EXPECT_TRUE(coded.emplace(astrekon::index(row.body), row.scan.step).second);
    EXPECT_EQ(astrekon::detail::event_scan(row.body).step, row.scan.step);
  }
  EXPECT_EQ(documented, coded);
  EXPECT_EQ(coded.size(), static_cast<std::size_t>(astrekon::kLastBody - astrekon::kFirstBody + 1));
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

TEST(Events, EmptyOrInvalidRangesGiveNothing) {
  const double nan = std::nan("");
  for (const auto& [from, to] : std::vector<std::pair<double, double>>{
           {kJd2024 + 10.0, kJd2024}, {nan, kJd2024}, {kJd2024, HUGE_VAL}, {kJd2024, kJd2024}}) {
    EXPECT_TRUE(astrekon::find_events(from, to).empty()) << from << " " << to;
  }
  EXPECT_TRUE(astrekon::find_events(kJd2024, kJd2024 + 30.0, only({})).empty());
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
// than that) must return, keep its events in order and within the range, and take no longer
// than a generous multiple of an ordinary day's search in the same run (the budget is relative,
// so a slow or instrumented build does not fail it).
TEST(Events, FarRangesFinishWithinARelativeBudget) {
  using Clock = std::chrono::steady_clock;
  const auto seconds_for = [](double from, double to, std::vector<Event>& out) {
    double best = HUGE_VAL;
    for (int repeat = 0; repeat < 3; ++repeat) {
      const auto start = Clock::now();
      out = astrekon::find_events(from, to);
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
  };
  std::vector<Event> events;
  const double ordinary = seconds_for(kJd2024, kJd2024 + 3.0, events);
  ASSERT_FALSE(events.empty()) << "three days hold at least one of the Moon's ingresses";
  for (const double from : {6.9e10, -6.9e10, 1.0e11, 1.0e15, 1.0e19, -1.0e19, 1.0e300, -1.0e300,
                            0.99 * std::numeric_limits<double>::max()}) {
    const double to = std::max(from + 3.0, std::nextafter(from, HUGE_VAL));
    const double took = seconds_for(from, to, events);
    EXPECT_LT(took, 50.0 * ordinary + 1e-3) << "from " << from;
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
