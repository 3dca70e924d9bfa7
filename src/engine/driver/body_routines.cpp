/*
 * Chooses by body index, and by whether the refitted ephemeris covers the moment, which
 * corrections go into work.correction: the written ones, the refitted ones or their sum. The
 * declination correction applies the same span test as the routine call, and the two must agree,
 * or Pluto would be corrected by both methods or by neither. The record must arrive cleared, since
 * several branches fill only part of it.
 */
#include "engine/driver/body_routines.hpp"

#include <cstddef>

#include "engine/core/precision.hpp"

#include "engine/minor/ceres_amendment.hpp"
#include "engine/minor/minor_bodies.hpp"
#include "engine/minor/refitted.hpp"
#include "engine/planets/giants.hpp"
#include "engine/planets/inner_planets.hpp"
#include "engine/planets/pluto.hpp"

namespace astrekon::detail {

namespace {

// The written corrections of the body: its perturbation routine or its fitted series.
void written_routine(WorkArea& work, int16_t body, double t, double sun_mean_anomaly) {
  // A reference, so the branches write straight into the work area. Bodies 3 to 9 replace the
  // whole record; 10 to 15 pass single fields, and those not passed keep their cleared 0.
  CorrectionRecord& c = work.correction;
  switch (body) {
    // The planets, 3 to 10, and the fitted minor bodies, 11 to 15.
    case 3:
      c = MERCURY(work.mean_anomaly);
      break;
    case 4:
      c = VENUS(t, work.mean_anomaly, sun_mean_anomaly);
      break;
    case 5:
      c = MARS(work.mean_anomaly, sun_mean_anomaly);
      break;
    case 6:
    case 7:
    case 8:
    case 9:
      c = GIANTS(t, body, work.elements[static_cast<std::size_t>(body)][kEccentricity]);
      break;
    case 10:
      PLUTO(c.longitude, t);
      break;
    case 11:
      CHIRON(t, c.longitude, c.latitude, c.radius);
      break;
    case 12:
      if (work.amend_ceres) {
        ceres_amended(t, c.longitude, c.latitude, c.radius);
      } else {
        CERES(t, c.longitude, c.latitude, c.radius);
      }
      break;
    case 13:
      PALLAS(t, c.longitude, c.latitude, c.radius);
      break;
    case 14:
      JUNO(t, c.longitude, c.latitude, c.radius);
      break;
    case 15:
      VESTA(t, c.longitude, c.latitude, c.radius);
      break;
    default:
      break;
  }
}

// The refitted series of the body for t, in place of or added to the written corrections.
void refitted_routine(WorkArea& work, const RefittedSeries& series, int16_t body, double t,
                      double sun_mean_anomaly) {
  float longitude = 0.0F;
  float latitude = 0.0F;
  float radius = 0.0F;
  refitted_corrections(t, series, longitude, latitude, radius);
  CorrectionRecord& c = work.correction;
  // The written routine is not run here, so the corrections to eccentricity, mean anomaly and mean
  // longitude stay 0.
  if (series.replaces) {
    c.longitude = longitude;
    c.latitude = latitude;
    c.radius = radius;
    return;
  }
  // This must run before the sums: for bodies 3 to 9 it assigns the whole record and would wipe
  // out anything added earlier.
  written_routine(work, body, t, sun_mean_anomaly);
  c.longitude = to_single(static_cast<double>(c.longitude) + static_cast<double>(longitude));
  c.latitude = to_single(static_cast<double>(c.latitude) + static_cast<double>(latitude));
  c.radius = to_single(static_cast<double>(c.radius) + static_cast<double>(radius));
}

}  // namespace

void call_body_routine(WorkArea& work, int16_t body, double t, double sun_mean_anomaly) {
  if (work.refitted && inside_refitted_span(body, t)) {
    // The pointer is dereferenced without a null test, so each body that passes the span test must
    // have a series.
    refitted_routine(work, *refitted_series(body), body, t, sun_mean_anomaly);
    return;
  }
  written_routine(work, body, t, sun_mean_anomaly);
}

float declination_correction(const WorkArea& work, int16_t body, double t) {
  // Pluto's correction is the only one; the refitted ephemeris fits Pluto's latitude instead.
  if (body != 10 || (work.refitted && inside_refitted_span(body, t))) return 0.0F;
  float correction = 0.0F;
  PLUTOCORR(correction, t);
  return correction;
}

}  // namespace astrekon::detail
