#include "driver/body_routines.hpp"

#include "minor/ceres_amendment.hpp"
#include "minor/minor_bodies.hpp"

namespace astrekon::detail {

void call_body_routine(WorkArea& work, int16_t body, double t, double sun_mean_anomaly) {
  CorrectionRecord& c = work.correction;
  static_cast<void>(c);
  static_cast<void>(t);
  static_cast<void>(sun_mean_anomaly);
  switch (body) {
    // Bodies 3 to 10 (the planets) and 11 to 15 (the fitted minor bodies) are added here as
    // their routines land.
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
  static_cast<void>(body);
  static_cast<void>(t);
  // Pluto's correction is added here with its routine.
  return 0.0F;
}

}  // namespace astrekon::detail
