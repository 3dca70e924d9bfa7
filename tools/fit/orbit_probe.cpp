// The engine's own view of a body's heliocentric orbit, for the residual fits of tools/fit.
//
// For each moment (Julian days TT on standard input, one a line) and each body index given on
// the command line, prints one line
//   jd body E R nutation L b r
// E: the Earth's heliocentric longitude (radians), R: the Sun's distance (AU), nutation: the
// nutation in longitude the body position adds (radians); L, b, r: the body's heliocentric
// ecliptic longitude (radians), latitude (radians) and distance (AU) as the body position forms
// them before a residual correction is added.  For the bodies whose residual replaces the
// body's own corrections (the minor bodies 11..15 and Pluto, 10) the orbit is the bare
// mean-element one; for the other planets it carries their perturbations.  Every value is
// printed with 17 significant digits.
//
// With --default as the first argument the orbit is the default evaluation's in double
// (default_orbit), else the written single-precision engine's.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/angles.hpp"
#include "engine/core/nutation.hpp"
#include "engine/core/precision.hpp"
#include "engine/core/work_area.hpp"
#include "engine/driver/body_routines.hpp"
#include "engine/driver/default_ephemeris.hpp"
#include "engine/driver/sunpos.hpp"
#include "engine/planets/elements.hpp"
#include "engine/planets/kepler.hpp"

namespace {

using astrekon::detail::CorrectionRecord;
using astrekon::detail::FND;
using astrekon::detail::FNR;
using astrekon::detail::to_single;
using astrekon::detail::WorkArea;

double widen(float x) {
  return static_cast<double>(x);
}

struct Orbit {
  double longitude, latitude, radius;
};

// The heliocentric orbit of the body position's steps up to the longitude, with the body's
// corrections c (the residual correction not yet added).
Orbit orbit(WorkArea& work, int16_t body, const CorrectionRecord& c) {
  namespace d = astrekon::detail;
  const auto& element = work.elements[static_cast<std::size_t>(body)];
  double e = element[d::kEccentricity] + widen(c.eccentricity);
  if (std::fabs(e) > 0.8) e = e / std::fabs(e) * 0.8;
  work.eccentricity = e;
  const double m = widen(work.mean_anomaly[static_cast<std::size_t>(body)]) + widen(c.mean_anomaly);
  float v = 0.0F;
  double unused = 0.0;
  d::KEPLER(work, v, unused, m);
  float r = to_single(element[d::kSemiMajorAxis] / (std::cos(widen(v)) * e + 1.0) * (1.0 - e * e));
  const float l = FNR(to_single(
      widen(FND(v)) + (widen(FND(to_single(widen(c.mean_longitude) - widen(c.mean_anomaly)))) +
                       element[d::kPerihelion])));
  const float node = FNR(to_single(element[d::kNode]));
  const double u_exact = widen(l) - widen(node);
  const float u = to_single(u_exact);
  const float sin_u = to_single(std::sin(u_exact));
  const float cos_u = to_single(std::cos(widen(u)));
  const float inclination = FNR(to_single(element[d::kInclination]));
  r = to_single(widen(r) + widen(c.radius));
  const float p = to_single(std::sin(widen(inclination)) * widen(sin_u));
  const float q = to_single(std::cos(widen(inclination)) * widen(sin_u));
  const double b = std::asin(widen(p)) + widen(c.latitude);
  const double cu = widen(cos_u) == 0.0 ? 1e-15 : widen(cos_u);
  double big_l = std::atan(widen(q) / cu) + widen(FNR(c.longitude)) + widen(node);
  if (cos_u < 0.0F) big_l += d::kPiSlot;
  return {big_l, b, widen(r)};
}

}  // namespace

int main(int argc, char** argv) {
  namespace d = astrekon::detail;
  std::vector<int16_t> bodies;
  const bool in_double = argc > 1 && std::strcmp(argv[1], "--default") == 0;
  for (int i = in_double ? 2 : 1; i < argc; ++i) {
    bodies.push_back(static_cast<int16_t>(std::atoi(argv[i])));
  }
  double jd = 0.0;
  while (std::scanf("%lf", &jd) == 1) {
    const double t = (jd - 2415020.0) / 36525.0;
    if (in_double) {
      for (const int16_t body : bodies) {
        const d::DefaultOrbit o = d::default_orbit(body, t, (jd - 2451545.0) / 36525.0);
        std::printf("%.7f %d %.17g %.17g %.17g %.17g %.17g %.17g\n", jd, body, o.earth,
                    o.sun_distance, o.nutation, o.longitude, o.latitude, o.radius);
      }
      continue;
    }
    WorkArea work;
    d::ELEMENTS(work, t);
    float longitudes[d::kBodySlots] = {};
    d::SUNPOS(work, 0.0F, longitudes, jd, 0.0F, 0.0F, t);
    float nutation = 0.0F;
    float unused_obliquity = 0.0F;
    d::NUTATION(work.sun.tj2000, nutation, unused_obliquity);
    const float earth = to_single(widen(work.sun.geometric_longitude) + d::kPiSlot);
    for (std::size_t b = 3; b < static_cast<std::size_t>(d::kBodySlots); ++b) {
      work.mean_anomaly[b] =
          FNR(to_single(work.elements[b][d::kMeanLongitude] - work.elements[b][d::kPerihelion]));
    }
    for (const int16_t body : bodies) {
      work.correction = CorrectionRecord{};
      if (body < 10) d::call_body_routine(work, body, t, work.sun.mean_anomaly);
      const CorrectionRecord c = work.correction;
      const Orbit o = orbit(work, body, c);
      std::printf("%.1f %d %.17g %.17g %.17g %.17g %.17g %.17g\n", jd, body, widen(earth),
                  widen(work.sun.radius), widen(FNR(nutation)), o.longitude, o.latitude, o.radius);
    }
  }
  return 0;
}
