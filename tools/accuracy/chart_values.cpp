// The library's chart values for tools/accuracy/houses.py: reads lines "jd_ut latitude
// longitude" (UT Julian day, degrees north and east) and writes, for each, one line of
// whitespace-separated values: the ARMC, ascendant, MC, vertex and east point, then for each
// house system in the order of HouseSystem its status and twelve cusps, Gauquelin's
// status and 36 sectors, then the true
// ayanamsas in the order of Ayanamsa; degrees with ten decimals.  The moment in TT comes from
// the library's Delta T.
#include <cstdio>

#include "astrekon/astrekon.hpp"

int main() {
  double jd_ut = 0.0;
  double latitude = 0.0;
  double longitude = 0.0;
  while (std::scanf("%lf %lf %lf", &jd_ut, &latitude, &longitude) == 3) {
    const double jd_tt = jd_ut + astrekon::delta_t_at(jd_ut) / 86400.0;
    const astrekon::Place place{latitude, longitude};
    for (int s = 0; s < astrekon::kHouseSystems; ++s) {
      astrekon::ChartOptions options;
      options.system = static_cast<astrekon::HouseSystem>(s);
      const astrekon::Chart c = astrekon::compute_chart(jd_ut, jd_tt, place, options);
      if (s == 0) {
        std::printf("%.10f %.10f %.10f %.10f %.10f", c.armc, c.angles.ascendant, c.angles.midheaven,
                    c.angles.vertex, c.angles.east_point);
      }
      std::printf(" %d", static_cast<int>(c.status));
      for (double cusp : c.cusps) std::printf(" %.10f", cusp);
    }
    {
      const astrekon::Chart c = astrekon::compute_chart(jd_ut, jd_tt, place);
      astrekon::Sectors sectors{};
      const astrekon::ChartStatus status =
          astrekon::gauquelin_sectors(c.armc, latitude, c.obliquity, sectors);
      std::printf(" %d", static_cast<int>(status));
      for (double x : sectors) std::printf(" %.10f", x);
    }
    for (int a = 0; a < astrekon::kAyanamsas; ++a) {
      std::printf(" %.10f", astrekon::true_ayanamsa(static_cast<astrekon::Ayanamsa>(a), jd_tt));
    }
    std::printf("\n");
  }
  return 0;
}
