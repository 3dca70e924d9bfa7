// The exported MOONVAL: reads the offset, the node mode and TJ2000 through the host's
// references and writes the four results back.  The first argument is never touched.
#include "astrekon/astrekon.h"
#include "engine/moon/moonval.hpp"

extern "C" {

void MOONVAL(void* /*reserved*/, double* longitude, const float* offset, float* node,
             float* latitude, float* distance, const int16_t* node_mode, const double* tj2000) {
  astrekon::detail::MOONVAL(*longitude, *offset, *node, *latitude, *distance, *node_mode, *tj2000);
}

}  // extern "C"
