// Secondary progressions and solar-arc directions.
#include "astrekon/techniques.hpp"

#include <cmath>

#include "astrekon/astrekon.hpp"
#include "chart/degrees.hpp"

namespace astrekon {
namespace {

// The Sun's apparent longitude and right ascension at a moment (TT), degrees.
struct SunPlace {
  double longitude = NAN;
  double right_ascension = NAN;
};
SunPlace sun_at(double jd_tt, const Options& given) {
  Options options = given;
  options.bodies = BodySet::none().with(Body::Sun);
  const Positions p = compute(Moment::from_julian_day(jd_tt), options);
  if (!p[Body::Sun].computed) return {};
  return {p[Body::Sun].longitude, p[Body::Sun].right_ascension};
}

}  // namespace

double progressed_jd(double natal_jd_tt, double jd_tt) {
  return natal_jd_tt + (jd_tt - natal_jd_tt) / kTropicalYearDays;
}

double life_jd(double natal_jd_tt, double progressed_jd_tt) {
  return natal_jd_tt + (progressed_jd_tt - natal_jd_tt) * kTropicalYearDays;
}

double solar_arc(double natal_jd_tt, double jd_tt, const Options& options) {
  const SunPlace natal = sun_at(natal_jd_tt, options);
  const SunPlace progressed = sun_at(progressed_jd(natal_jd_tt, jd_tt), options);
  // A life before birth goes back: the arc is then negative.
  const double arc = chart::revolution(progressed.longitude - natal.longitude);
  return jd_tt >= natal_jd_tt || arc == 0.0 ? arc : arc - 360.0;
}

double meridian_arc(double natal_jd_tt, double jd_tt, bool naibod, const Options& options) {
  if (naibod) return (jd_tt - natal_jd_tt) / kTropicalYearDays * kNaibodDegreesPerYear;
  const SunPlace natal = sun_at(natal_jd_tt, options);
  const SunPlace progressed = sun_at(progressed_jd(natal_jd_tt, jd_tt), options);
  const double arc = chart::revolution(progressed.right_ascension - natal.right_ascension);
  return jd_tt >= natal_jd_tt || arc == 0.0 ? arc : arc - 360.0;
}

}  // namespace astrekon
