// Fuzzes NUTATION, internal and exported, with arbitrary moments.
// Invariants: the exported routine returns the internal one's bits; the nutation never exceeds
// the sum of its four terms' amplitudes (18.96" in longitude, 9.96" in obliquity), and it is
// finite for every moment whose node longitude fits single precision; no moment trips a
// sanitizer, and nothing carries over from one call to the next.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astrekon/astrekon.h"
#include "engine/core/nutation.hpp"
#include "fuzz_input.hpp"

namespace {

using astrekon::fuzz::bits_of;
using astrekon::fuzz::Input;

void check(double tj2000) {
  float longitude = 1.0F;
  float obliquity = 1.0F;
  astrekon::detail::NUTATION(tj2000, longitude, obliquity);

  float exported_longitude = -7.0F;
  float exported_obliquity = -7.0F;
  ::NUTATION(&tj2000, &exported_longitude, &exported_obliquity);
  FUZZ_CHECK(bits_of(exported_longitude) == bits_of(longitude) &&
                 bits_of(exported_obliquity) == bits_of(obliquity),
             "exported NUTATION is the internal one, whatever the outputs held");

  const double dpsi = longitude;
  const double deps = obliquity;
  if (!std::isnan(dpsi)) FUZZ_CHECK(std::fabs(dpsi) <= 18.97 / 3600.0, "nutation in longitude");
  if (!std::isnan(deps)) FUZZ_CHECK(std::fabs(deps) <= 9.97 / 3600.0, "nutation in obliquity");
  // The node's T^3 term reaches the single-precision limit near |T| = 5e14 centuries.
  if (std::fabs(tj2000) <= 1e12) {
    FUZZ_CHECK(std::isfinite(dpsi) && std::isfinite(deps), "finite nutation for a finite moment");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const double first = in.real(-100.0, 100.0);
  float first_longitude = 0.0F;
  float first_obliquity = 0.0F;
  astrekon::detail::NUTATION(first, first_longitude, first_obliquity);
  while (in.remaining() > 0) check(in.real(-100.0, 100.0));
  // The same moment again, after all the others: bit-identical.
  float again_longitude = 0.0F;
  float again_obliquity = 0.0F;
  astrekon::detail::NUTATION(first, again_longitude, again_obliquity);
  FUZZ_CHECK(bits_of(first_longitude) == bits_of(again_longitude) &&
                 bits_of(first_obliquity) == bits_of(again_obliquity),
             "nothing carries over between calls");
  return 0;
}
