// Secondary progressions and solar-arc directions.
#include "astrekon/techniques.hpp"

#include <cmath>

#include "astrekon/astrekon.hpp"
#include "chart/degrees.hpp"

namespace astrekon {
namespace {

// The Sun's apparent longitude and right ascension at a moment (TT), degrees.
struct SunPlace {
  // NaN marks a Sun that was not computed: sun_at then returns these defaults, and arcs formed
  // from them are NaN too.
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
  // A day of ephemeris stands for a tropical year of life: 30 such years after birth give the
  // natal moment plus 30 days, and a moment before birth gives one before the natal.
  return natal_jd_tt + (jd_tt - natal_jd_tt) / kTropicalYearDays;
}

double life_jd(double natal_jd_tt, double progressed_jd_tt) {
  // The inverse of progressed_jd, with the same year length, so that the two undo each other up to
  // rounding.
  return natal_jd_tt + (progressed_jd_tt - natal_jd_tt) * kTropicalYearDays;
}

double solar_arc(double natal_jd_tt, double jd_tt, const Options& options) {
  const SunPlace natal = sun_at(natal_jd_tt, options);
  const SunPlace progressed = sun_at(progressed_jd(natal_jd_tt, jd_tt), options);
  // A life before birth goes back: the arc is then negative.
  const double arc = chart::revolution(progressed.longitude - natal.longitude);
  // The reduced arc has lost its direction: a Sun 10 degrees behind its natal place gives 350, and
  // 350 - 360 = -10. An arc of exactly 0 stays 0 instead of becoming a whole turn back.
  return jd_tt >= natal_jd_tt || arc == 0.0 ? arc : arc - 360.0;
}

double meridian_arc(double natal_jd_tt, double jd_tt, bool naibod, const Options& options) {
  // Proportional to the time lived, so it needs no positions, is negative before birth by itself
  // and is not reduced to one turn.
  if (naibod) return (jd_tt - natal_jd_tt) / kTropicalYearDays * kNaibodDegreesPerYear;
  const SunPlace natal = sun_at(natal_jd_tt, options);
  const SunPlace progressed = sun_at(progressed_jd(natal_jd_tt, jd_tt), options);
  // Right ascension, not longitude as in solar_arc, because progressed_angles adds this arc to the
  // armc, which is measured along the equator.
  const double arc = chart::revolution(progressed.right_ascension - natal.right_ascension);
  return jd_tt >= natal_jd_tt || arc == 0.0 ? arc : arc - 360.0;
}

double direction_arc(double natal_jd_tt, double jd_tt, bool naibod, const Options& options) {
  if (naibod) return (jd_tt - natal_jd_tt) / kTropicalYearDays * kNaibodDegreesPerYear;
  return solar_arc(natal_jd_tt, jd_tt, options);
}

ChartStatus progressed_angles(const Chart& natal, double natal_jd_tt, double jd_tt, bool naibod,
                              const Options& options, Angles& angles) {
  angles = Angles{};
  // NoHouses is accepted because only the armc, place and offset are read here, not the natal
  // cusps.
  if (natal.status != ChartStatus::Ok && natal.status != ChartStatus::NoHouses) {
    return ChartStatus::InvalidArguments;
  }
  // Filled by houses_from_armc and then dropped; only the angles go back to the caller.
  Cusps cusps{};
  const double arc = meridian_arc(natal_jd_tt, jd_tt, naibod, options);
  const ChartStatus status = houses_from_armc(
      chart::revolution(natal.armc + arc), natal.place.latitude,
      true_obliquity(progressed_jd(natal_jd_tt, jd_tt)), HouseSystem::Porphyry, angles, cusps);
  for (double* x : {&angles.ascendant, &angles.midheaven, &angles.descendant, &angles.imum_coeli,
                    &angles.vertex, &angles.antivertex, &angles.east_point}) {
    *x = chart::revolution(*x + natal.offset);
  }
  return status;
}

double midpoint(double a, double b) {
  // Half the signed arc is taken from a, so the 0 point does no harm: 350 and 20 are 30 apart and
  // give 365, reduced to 5, where a plain mean would give 185.
  return chart::revolution(a + chart::signed_arc(a, b) / 2.0);
}

ChartStatus composite_houses(const Chart& a, const Chart& b, HouseSystem system, Angles& angles,
                             Cusps& cusps) {
  angles = Angles{};
  cusps.fill(0.0);
  const auto has_angles = [](const Chart& c) {
    return c.status == ChartStatus::Ok || c.status == ChartStatus::NoHouses;
  };
  if (!has_angles(a) || !has_angles(b)) return ChartStatus::InvalidArguments;
  // The composite MC in the tropical zodiac, then its right ascension.
  const double mc = chart::revolution(midpoint(a.angles.midheaven, b.angles.midheaven) - a.offset);
  const double eps = (a.obliquity + b.obliquity) / 2.0;
  // The right ascension of a point on the ecliptic; atan2d keeps it in the MC's own quadrant.
  const double armc =
      chart::revolution(chart::atan2d(chart::sind(mc) * chart::cosd(eps), chart::cosd(mc)));
  const ChartStatus status = houses_from_armc(armc, (a.place.latitude + b.place.latitude) / 2.0,
                                              eps, system, angles, cusps);
  for (double* x : {&angles.ascendant, &angles.midheaven, &angles.descendant, &angles.imum_coeli,
                    &angles.vertex, &angles.antivertex, &angles.east_point}) {
    *x = chart::revolution(*x + a.offset);
  }
  // The cusps are moved by the offset only when there are houses, so that unfilled entries are not
  // turned into plausible longitudes.
  if (status == ChartStatus::Ok) {
    for (double& x : cusps) x = chart::revolution(x + a.offset);
  }
  return status;
}

}  // namespace astrekon
