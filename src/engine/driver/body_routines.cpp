#include "engine/driver/body_routines.hpp"

#include <cstddef>

#include "engine/minor/ceres_amendment.hpp"
#include "engine/minor/minor_bodies.hpp"
#include "engine/planets/giants.hpp"
#include "engine/planets/inner_planets.hpp"
#include "engine/planets/pluto.hpp"

namespace astrekon::detail {

void call_body_routine(WorkArea& work, int16_t body, double t, double sun_mean_anomaly) {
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

float declination_correction(int16_t body, double t) {
  // Pluto's correction is the only one.
  if (body != 10) return 0.0F;
  float correction = 0.0F;
  PLUTOCORR(correction, t);
  return correction;
}

}  // namespace astrekon::detail
