// A host program in C++: the positions of every body at 2000-01-01 12h TT through the C++ API,
// which gives each call its own work area and the Moon its declination.  It asks for the
// as-written ephemeris, the C functions' tables, so that it prints what the C and Python
// examples print; without that option it would use the refitted one.
#include <cstdio>
#include <string>

#include "astrekon/astrekon.hpp"

int main() {
  astrekon::Options options;
  options.ephemeris = astrekon::Ephemeris::AsWritten;
  const astrekon::Positions p =
      astrekon::compute(astrekon::Moment::from_julian_day(2451545.0), options);
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const auto body = static_cast<astrekon::Body>(i);
    const astrekon::BodyPosition& at = p[body];
    std::printf("%-8s %10.5f deg  declination %7.2f deg%s\n", std::string(name(body)).c_str(),
                static_cast<double>(at.longitude), at.declination,
                at.retrograde() ? "  retrograde" : "");
  }
  std::printf("Moon distance %.1f km, mean node %.5f deg\n", static_cast<double>(p.moon.distance),
              static_cast<double>(p.moon.node));
  return 0;
}
