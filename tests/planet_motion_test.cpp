// The planets as a host sees them over a year of daily samples: the sign of the motion
// indicator that CALC writes agrees with the direction in which the apparent longitude
// actually moves from day to day, except within a few days of a station, where the indicator,
// which judges from circular orbits, turns a little early or late.  The retrograde arcs have
// their known lengths, and at a known opposition the planet stands opposite the Sun.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "astrekon/astrekon.h"
#include "host_call.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sample {
  double longitude;  // apparent geocentric longitude of the body, degrees
  double sun;        // apparent longitude of the Sun, degrees
  float motion;      // motion indicator
};

// The exported CALC in the single-body mode at 0h of a Julian day, with no offset.
Sample calc_single(int16_t body, double julian_day) {
  astrekon::detail::CalcInput in;
  in.t = (julian_day - 2415020.0) / 36525.0;
  in.julian_day = julian_day;
  in.mode = 1;
  in.body = body;
  in.obliquity = static_cast<float>(23.44 * kPi / 180.0);
  astrekon::testing::Host host;
  host.call(in);
  const auto b = static_cast<std::size_t>(body);
  return {host.longitudes[b], host.longitudes[1], host.motions[b]};
}

// Change of longitude from one value to another, degrees, taken the short way round.
double change(double from, double to) {
  double d = std::fmod(to - from, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

struct Agreement {
  int retrograde_days = 0;  // days of actual retrograde motion
  int stations = 0;         // reversals of the actual motion
  int judged = 0;           // days compared, outside the margins round the stations
  int disagreements = 0;    // of these, the days where the indicator's sign is wrong
  int worst_distance = 0;   // farthest day from a station where the sign is wrong
};

// Daily samples over a year centred on the given day.  The actual direction on day i is the
// sign of the change of longitude from day i - 1 to day i + 1.
Agreement agreement(int16_t body, double centre, int margin) {
  std::vector<Sample> s;
  for (int i = -183; i <= 183; ++i) s.push_back(calc_single(body, centre + i));
  std::vector<int> actual(s.size(), 0);
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    actual[i] = change(s[i - 1].longitude, s[i + 1].longitude) < 0.0 ? -1 : 1;
  }
  std::vector<std::size_t> stations;
  for (std::size_t i = 2; i + 1 < s.size(); ++i) {
    if (actual[i] != actual[i - 1]) stations.push_back(i);
  }
  Agreement a;
  a.stations = static_cast<int>(stations.size());
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    if (actual[i] < 0) ++a.retrograde_days;
    int nearest = 1000;
    for (std::size_t k : stations) {
      const std::size_t distance = i > k ? i - k : k - i;
      if (static_cast<int>(distance) < nearest) nearest = static_cast<int>(distance);
    }
    const int indicated = s[i].motion < 0.0F ? -1 : 1;
    if (indicated != actual[i] && nearest > a.worst_distance) a.worst_distance = nearest;
    if (nearest <= margin) continue;
    ++a.judged;
    if (indicated != actual[i]) ++a.disagreements;
  }
  return a;
}

TEST(PlanetMotion, IndicatorSignFollowsTheLongitude) {
  struct Case {
    const char* planet;
    int16_t body;
    double centre;  // Julian day at the middle of the year sampled
    int margin;     // days round a station left unjudged
    int min_retrograde;
    int max_retrograde;  // days of retrograde motion in the year (known arc lengths)
  } cases[] = {
      // The perihelic opposition of 1988: the fast, close orbit makes the circular judgement
      // turn up to a week away from the true stations.
      {"Mars, opposition of 1988 September 28", 5, 2447432.5, 8, 58, 81},
      {"Jupiter, opposition of 1988 November 23", 6, 2447488.5, 5, 115, 125},
      {"Mercury in 1988, three retrograde arcs", 3, 2447432.5, 5, 60, 75},
      {"Venus, inferior conjunction of 1988 June 12", 4, 2447325.5, 5, 40, 44},
      {"Saturn in 1988", 7, 2447432.5, 5, 135, 143},
      {"Uranus in 1988", 8, 2447432.5, 5, 148, 157},
      {"Neptune in 1988", 9, 2447432.5, 5, 154, 163},
      {"Pluto in 1988", 10, 2447432.5, 5, 145, 165},
  };
  for (const auto& c : cases) {
    const Agreement a = agreement(c.body, c.centre, c.margin);
    EXPECT_GE(a.stations, 2) << c.planet;
    EXPECT_GE(a.retrograde_days, c.min_retrograde) << c.planet;
    EXPECT_LE(a.retrograde_days, c.max_retrograde) << c.planet;
    EXPECT_GT(a.judged, 280) << c.planet;
    EXPECT_EQ(a.disagreements, 0) << c.planet << ": wrong sign up to " << a.worst_distance
                                  << " days from a station";
  }
}

TEST(PlanetMotion, OppositeTheSunAtOpposition) {
  // The relative motion of planet and Sun is over a degree a day, so on the day of opposition
  // the elongation is 180 degrees to within about a degree.
  struct Case {
    const char* planet;
    int16_t body;
    double opposition;  // Julian day, 0h of the date
  } cases[] = {
      {"Mars, 1988 September 28", 5, 2447432.5},
      {"Jupiter, 1988 November 23", 6, 2447488.5},
  };
  for (const auto& c : cases) {
    const Sample s = calc_single(c.body, c.opposition + 0.5);
    EXPECT_NEAR(std::fabs(change(s.sun, s.longitude)), 180.0, 1.5) << c.planet;
    EXPECT_LT(s.motion, 0.0F) << c.planet << " is retrograde at opposition";
  }
}

}  // namespace
