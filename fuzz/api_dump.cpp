// Prints the bits of the default C++ API's results for a fixed series of pseudo-random moments,
// one line per call, so that builds on two platforms can be compared bit for bit
// (.ci/platforms): compute() of every body (longitude, motion, declination, latitude, distance,
// right ascension), the Moon's own values, longitude_speeds(), a Placidus compute_chart() at a
// pseudo-random place (sidereal time, angles, cusps), and every tenth moment the events of the
// following 40 days.  Usage: api_dump [count]  (default 2000 moments from 1000 to 3000 AD).
// The moments are drawn from std::mt19937_64, which the standard fixes bit for bit.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "../tests/bits.h"
#include "astrekon/astrekon.hpp"

namespace {

void put(double x) {
  std::printf(" %016" PRIx64, bits(x));
}
void put(float x) {
  std::printf(" %08" PRIx32, bits(x));
}
void put(int x) {
  std::printf(" %d", x);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::mt19937_64 random(20270102);
  const auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(random() >> 11) / 9007199254740992.0);
  };
  for (int k = 0; k < count; ++k) {
    const double jd_tt = uniform(2086302.5, 2816787.5);
    const double jd_ut = jd_tt - uniform(0.0, 0.02);
    const astrekon::Moment moment = astrekon::Moment::from_julian_day(jd_tt);
    const astrekon::Options options;

    const astrekon::Positions p = astrekon::compute(moment, options);
    std::printf("positions %d", k);
    for (const astrekon::BodyPosition& b : p.slots) {
      if (!b.computed) continue;
      put(b.longitude), put(b.motion), put(static_cast<int>(b.declination_hundredths));
      put(b.latitude), put(b.distance), put(b.right_ascension);
    }
    put(p.moon.longitude), put(p.moon.latitude), put(p.moon.distance), put(p.moon.node);
    put(p.nutation.longitude), put(p.nutation.obliquity), put(p.obliquity_radians);
    put(p.sun_geometric_longitude_radians), put(p.radius);
    std::printf("\n");

    astrekon::Speeds speeds{};
    astrekon::longitude_speeds(jd_tt, options, speeds);
    std::printf("speeds %d", k);
    for (std::size_t i = 1; i < speeds.size(); ++i) put(speeds[i]);
    std::printf("\n");

    const astrekon::Place place{uniform(-66.0, 66.0), uniform(-180.0, 180.0)};
    const astrekon::Chart chart = astrekon::compute_chart(jd_ut, jd_tt, place);
    std::printf("chart %d %d", k, static_cast<int>(chart.status));
    put(chart.greenwich.mean), put(chart.greenwich.apparent), put(chart.local_sidereal_time);
    put(chart.armc), put(chart.obliquity);
    const astrekon::Angles& a = chart.angles;
    put(a.ascendant), put(a.midheaven), put(a.vertex), put(a.east_point);
    for (double cusp : chart.cusps) put(cusp);
    std::printf("\n");

    if (k % 10 == 0) {
      for (const astrekon::Event& e : astrekon::find_events(jd_tt, jd_tt + 40.0, options)) {
        std::printf("event %d %d %d", k, static_cast<int>(e.body), static_cast<int>(e.kind));
        put(e.jd_tt), put(e.longitude), put(e.sign), put(static_cast<int>(e.retrograde));
        std::printf("\n");
      }
    }
  }
  return 0;
}
