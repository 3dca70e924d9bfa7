#include "driver/body_routines.hpp"

namespace astrekon::detail {

void call_body_routine(WorkArea& work, int16_t body, double t, double sun_mean_anomaly) {
  CorrectionRecord& c = work.correction;
  static_cast<void>(c);
  static_cast<void>(t);
  static_cast<void>(sun_mean_anomaly);
  switch (body) {
    // Bodies 3 to 10 (the planets) and 11 to 15 (the fitted minor bodies) are added here as
    // their routines land.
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
