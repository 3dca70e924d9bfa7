// The library's lunar points for tools/accuracy/points.py: reads Julian days (TT), one a line,
// and writes for each the longitudes of the mean and true node, the mean and osculating apogee
// (degrees, ten decimals), in that order.
#include <cstdio>

#include "astrekon/astrekon.hpp"

int main() {
  double jd_tt = 0.0;
  while (std::scanf("%lf", &jd_tt) == 1) {
    const astrekon::LunarPoints p =
        astrekon::lunar_points(astrekon::Moment::from_julian_day(jd_tt));
    std::printf("%.10f %.10f %.10f %.10f\n", p.longitude(astrekon::ChartPoint::MeanNode),
                p.longitude(astrekon::ChartPoint::TrueNode),
                p.longitude(astrekon::ChartPoint::MeanApogee),
                p.longitude(astrekon::ChartPoint::OsculatingApogee));
  }
  return 0;
}
