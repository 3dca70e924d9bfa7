// Exact aspects and returns against an independent ephemeris: the reference moments of
// tests/data/peer_aspects.tsv (made by tools/peer_aspects.py, its header says how), each found
// by the library within the time its position errors allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"

namespace {

using astrekon::AspectEvent;
using astrekon::Body;

constexpr double kMinutesPerDay = 1440.0;

struct Reference {
  std::string kind;  // "aspect", "solar return", "lunar return"
  std::string body;
  std::string other;
  std::string aspect;
  double jd_tt = 0.0;
  double relative_speed = 0.0;  // degrees a day
  double natal_longitude = 0.0;
};

struct Span {
  double from = 0.0;
  double to = 0.0;
};

void read_reference(std::vector<Reference>& rows, std::vector<Span>& spans) {
  std::ifstream in(ASTREKON_SOURCE_DIR "/tests/data/peer_aspects.tsv");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (line.rfind("# span\t", 0) == 0) {
      std::string tag;
      Span s;
      std::getline(fields, tag, '\t');
      fields >> s.from >> s.to;
      spans.push_back(s);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    Reference r;
    std::string number;
    std::getline(fields, r.kind, '\t');
    std::getline(fields, r.body, '\t');
    std::getline(fields, r.other, '\t');
    std::getline(fields, r.aspect, '\t');
    std::getline(fields, number, '\t');
    r.jd_tt = std::stod(number);
    std::getline(fields, number, '\t');
    r.relative_speed = std::stod(number);
    std::getline(fields, number, '\t');
    r.natal_longitude = std::stod(number);
    rows.push_back(r);
  }
}

// The largest longitude error of each body against the same peer, arcminutes: over 1800-2100
// the "Longitude bound" columns of docs/accuracy.md (enforced by accuracy_test); over 2100-2200,
// which those tables leave out, the largest error every 5 days measured by
// tools/peer_longitude_errors.py (Sun 0.02, Moon 0.26, Mercury 0.68, Venus 0.42, Mars 4.08,
// Jupiter 0.87, Saturn 2.92, Uranus 0.57, Neptune 0.71, Pluto 9.98) with a tenth as margin.
constexpr double k2100 = 2488069.5;
double position_bound(const std::string& body, double jd_tt) {
  static const std::map<std::string, std::pair<double, double>> bounds = {
      {"Sun", {0.20, 0.20}},    {"Moon", {0.40, 0.40}},   {"Mercury", {1.00, 0.80}},
      {"Venus", {0.90, 0.50}},  {"Mars", {3.10, 4.50}},   {"Jupiter", {1.00, 1.00}},
      {"Saturn", {3.70, 3.30}}, {"Uranus", {0.80, 0.70}}, {"Neptune", {0.80, 0.80}},
      {"Pluto", {4.50, 11.00}},
  };
  const std::pair<double, double>& b = bounds.at(body);
  return jd_tt < k2100 ? b.first : b.second;
}

// The timing error a position error allows: the two bodies' errors (a return: the one body's)
// over the relative speed, days, with a second for the bisections of both searches.
double allowed_days(const Reference& r) {
  double degrees = position_bound(r.body, r.jd_tt) / 60.0;
  if (r.kind == "aspect") degrees += position_bound(r.other, r.jd_tt) / 60.0;
  return degrees / std::fabs(r.relative_speed) + 1.0 / 86400.0;
}

bool same(const AspectEvent& e, const Reference& r) {
  return std::string(astrekon::name(e.body)) == r.body &&
         std::string(astrekon::name(e.other)) == r.other &&
         std::string(astrekon::name(e.aspect)) == r.aspect;
}

// The timing errors of one kind of moment, and the differences of position they stand for
// (the timing error times the relative speed, arcminutes).
struct Tally {
  std::vector<double> minutes;
  std::vector<double> arcminutes;
  double worst_share = 0.0;  // the worst timing error as a share of the allowed one
};

double median(std::vector<double> x) {
  std::sort(x.begin(), x.end());
  return x.empty() ? 0.0 : x[x.size() / 2];
}

double largest(const std::vector<double>& x) {
  return x.empty() ? 0.0 : *std::max_element(x.begin(), x.end());
}

// The kind a reference moment is tallied under: returns by body, aspects by the relative speed.
std::string tally_key(const Reference& r) {
  if (r.kind != "aspect") return r.kind;
  if (r.body == "Moon" || r.other == "Moon") return "aspect, the Moon";
  const double v = std::fabs(r.relative_speed);
  if (v >= 0.5) return "aspect, over 0.5 deg/d";
  if (v >= 0.05) return "aspect, 0.05-0.5 deg/d";
  return "aspect, under 0.05 deg/d";
}

// Each reference moment, searched with the ephemeris given, against its allowed time; the
// timing errors tallied by kind and printed as the table of docs/aspects-accuracy.md.
void check_against_peer(astrekon::Ephemeris ephemeris) {
  std::vector<Reference> refs;
  std::vector<Span> spans;
  read_reference(refs, spans);
  ASSERT_GE(refs.size(), 1000U) << "the reference table is missing or short";
  ASSERT_FALSE(spans.empty());

  astrekon::Options sun_to_pluto;
  sun_to_pluto.ephemeris = ephemeris;
  sun_to_pluto.bodies = astrekon::BodySet::none();
  for (int b = 1; b <= 10; ++b)
    sun_to_pluto.bodies = sun_to_pluto.bodies.with(static_cast<Body>(b));
  std::vector<AspectEvent> found;
  for (const Span& s : spans) {
    const std::vector<AspectEvent> pairs =
        astrekon::find_aspect_events(s.from, s.to, sun_to_pluto, astrekon::AspectSet::major(), 4);
    found.insert(found.end(), pairs.begin(), pairs.end());
  }

  std::map<std::string, Tally> tally;
  for (const Reference& r : refs) {
    std::vector<AspectEvent> returns;
    const std::vector<AspectEvent>* pool = &found;
    if (r.kind != "aspect") {
      returns =
          astrekon::find_returns(r.jd_tt - 20.0, r.jd_tt + 20.0, *astrekon::body_named(r.body),
                                 r.natal_longitude, sun_to_pluto);
      pool = &returns;
    }
    double best = HUGE_VAL;
    for (const AspectEvent& e : *pool) {
      if (same(e, r)) best = std::min(best, std::fabs(e.jd_tt - r.jd_tt));
    }
    const double allowed = allowed_days(r);
    EXPECT_LE(best, allowed) << r.kind << " " << r.body << " " << r.aspect << " " << r.other
                             << " at JD " << r.jd_tt << " (relative speed " << r.relative_speed
                             << " degrees a day)";
    Tally& t = tally[tally_key(r)];
    t.minutes.push_back(best * kMinutesPerDay);
    t.arcminutes.push_back(best * std::fabs(r.relative_speed) * 60.0);
    t.worst_share = std::max(t.worst_share, best / allowed);
  }
  // Shown with the test, for docs/aspects-accuracy.md.
  std::printf("%s\n| Kind | Moments | Median | Largest | Median shift | Largest shift | Share |\n",
              std::string(astrekon::name(ephemeris)).c_str());
  for (const auto& [kind, t] : tally) {
    std::printf("| %s | %zu | %.2f min | %.2f min | %.3f' | %.3f' | %.2f |\n", kind.c_str(),
                t.minutes.size(), median(t.minutes), largest(t.minutes), median(t.arcminutes),
                largest(t.arcminutes), t.worst_share);
  }
}

// The bounds are those of the tables as written, which the refitted ephemeris keeps well
// within.
TEST(AspectsAgainstPeer, RefittedEveryReferenceMomentWithinItsPositionErrors) {
  check_against_peer(astrekon::Ephemeris::Refitted);
}

TEST(AspectsAgainstPeer, AsWrittenEveryReferenceMomentWithinItsPositionErrors) {
  check_against_peer(astrekon::Ephemeris::AsWritten);
}

}  // namespace
