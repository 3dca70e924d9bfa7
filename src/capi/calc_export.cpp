// The exported CALC: reads the host's references, runs the computation in the library's one
// static work area, and writes the Sun's longitude and the radius back.  No arithmetic lives
// here.
#include "astrekon/astrekon.h"
#include "engine/core/work_area.hpp"
#include "engine/driver/calc.hpp"

extern "C" {

void CALC(const double* t, const double* julian_day, const float* hours, const float* seconds,
          float* sun_longitude, const float* offset, const int16_t* mode, const int16_t* body,
          float* radius, const float* obliquity, const int16_t* minor_only, float* longitudes,
          float* motions, int16_t* declinations) {
  // The exported functions share this one work area, so their calls must not overlap.
  static astrekon::detail::WorkArea work;

  astrekon::detail::CalcInput in;
  in.t = *t;
  in.julian_day = *julian_day;
  in.hours = *hours;
  in.seconds = *seconds;
  in.offset = *offset;
  in.mode = *mode;
  in.body = *body;
  in.obliquity = *obliquity;
  in.minor_only = *minor_only;

  float sun = *sun_longitude;
  float r = *radius;
  astrekon::detail::CALC(work, in, {longitudes, motions, declinations}, sun, r);
  *sun_longitude = sun;
  *radius = r;
}

}  // extern "C"
