// Sidereal time and the chart of a moment at a place.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "chart/degrees.hpp"
#include "chart/houses.hpp"

namespace astrekon {
namespace {

using chart::centuries_tt;
using chart::kArcsecondsPerDegree;
using chart::kJ2000;
constexpr double kDegreesPerHour = 15.0;

// The Earth rotation angle in turns (IERS Conventions (2010), eq. 5.15), whole turns dropped:
// 0.7790572732640 + 1.00273781191135448 Du, Du = JD(UT1) - 2451545.0, with the whole days
// of Du taken out first so that the fraction keeps its digits.
double earth_rotation_turns(double jd_ut) {
  const double du = jd_ut - kJ2000;
  return std::fmod(du, 1.0) + 0.7790572732640 + 0.00273781191135448 * du;
}

// GMST minus the Earth rotation angle, arcseconds, for t Julian centuries (TT) since J2000
// (IERS Conventions (2010), eq. 5.32).
constexpr std::array<double, 6> kGmstPolynomial = {0.014506,    4612.156534,  1.3915817,
                                                   -0.00000044, -0.000029956, -0.0000000368};

}  // namespace

SiderealTime sidereal_time(double jd_ut, double jd_tt) {
  SiderealTime st;
  const double t = centuries_tt(jd_tt);
  const double mean_degrees =
      chart::revolution(earth_rotation_turns(jd_ut) * 360.0 +
                        chart::polynomial(kGmstPolynomial, t) / kArcsecondsPerDegree);
  const double nutation_longitude = static_cast<double>(nutation(t).longitude);
  const double equation_degrees = nutation_longitude * chart::cosd(true_obliquity(jd_tt));
  st.mean = mean_degrees / kDegreesPerHour;
  st.equation_of_the_equinoxes = equation_degrees / kDegreesPerHour;
  st.apparent = chart::revolution(mean_degrees + equation_degrees) / kDegreesPerHour;
  return st;
}

bool place_is_valid(const Place& place) {
  return std::fabs(place.latitude) <= 90.0 && std::fabs(place.longitude) <= 180.0;
}

std::string_view name(ChartStatus status) {
  switch (status) {
    case ChartStatus::Ok:
      return "ok";
    case ChartStatus::NoHouses:
      return "the house system has no answer at this latitude";
    case ChartStatus::Pole:
      return "no angles or houses at a pole";
    case ChartStatus::InvalidArguments:
      return "invalid arguments";
  }
  return "unknown";
}

Chart compute_chart(double jd_ut, double jd_tt, const Place& place, const ChartOptions& options) {
  Chart c;
  c.system = options.system;
  c.place = place;
  c.jd_ut = jd_ut;
  c.jd_tt = jd_tt;
  c.offset = options.offset;
  if (!place_is_valid(place) || !std::isfinite(jd_ut) || !std::isfinite(jd_tt) ||
      !std::isfinite(options.offset)) {
    return c;
  }
  c.greenwich = sidereal_time(jd_ut, jd_tt);
  c.armc = chart::revolution(c.greenwich.apparent * kDegreesPerHour + place.longitude);
  c.local_sidereal_time = c.armc / kDegreesPerHour;
  c.obliquity = true_obliquity(jd_tt);
  c.status = chart::houses_with_offset(c.armc, place.latitude, c.obliquity, options.system,
                                       chart::revolution(options.offset), c.angles, c.cusps);
  if (c.status == ChartStatus::NoHouses && options.fallback) {
    c.status = chart::houses_with_offset(c.armc, place.latitude, c.obliquity, *options.fallback,
                                         chart::revolution(options.offset), c.angles, c.cusps);
    c.system = *options.fallback;
    c.fallback_used = true;
  }
  // Reduced first, so that an offset of many turns keeps the longitudes' digits (fmod is exact).
  const double offset = chart::revolution(options.offset);
  if (c.status == ChartStatus::Ok || c.status == ChartStatus::NoHouses) {
    Angles& a = c.angles;
    for (double* x : {&a.ascendant, &a.midheaven, &a.descendant, &a.imum_coeli, &a.vertex,
                      &a.antivertex, &a.east_point}) {
      *x = chart::revolution(*x + offset);
    }
  }
  if (c.status == ChartStatus::Ok) {
    for (double& x : c.cusps) x = chart::revolution(x + offset);
  }
  return c;
}

HousePosition house_of(const Chart& chart, double longitude) {
  HousePosition p;
  if (chart.status != ChartStatus::Ok || !std::isfinite(longitude)) return p;
  const Cusps& cusps = chart.cusps;
  const double reduced = chart::revolution(longitude);  // exact, before any difference
  for (std::size_t i = 0; i < cusps.size(); ++i) {
    const double size = chart::forward_arc(cusps[i], cusps[(i + 1) % cusps.size()]);
    const double past = chart::forward_arc(cusps[i], reduced);
    if (past < size) {
      p.house = static_cast<int>(i) + 1;
      p.degrees = past;
      p.fraction = past / size;
      return p;
    }
  }
  return p;  // not reached: the cusps go round the zodiac once
}

}  // namespace astrekon
