// The exported MOONVAL: reads the offset, the node mode and TJ2000 through the host's
// references and writes the four results back.  The first argument is never touched.
#include "astrekon/astrekon.h"
#include "engine/moon/moonval.hpp"

extern "C" {

void MOONVAL(void* /*reserved*/, double* longitude, const float* offset, float* node,
             float* latitude, float* distance, const int16_t* node_mode, const double* tj2000) {
  const astrekon::detail::MoonRecord moon = astrekon::detail::MOONVAL(*offset, *node_mode, *tj2000);
  *longitude = moon.longitude;
  *node = moon.node;
  *latitude = moon.latitude;
  *distance = moon.distance;
}

}  // extern "C"
