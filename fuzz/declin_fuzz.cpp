// Fuzzes DECLIN, internal and exported, with arbitrary obliquities and ecliptic positions.
// Invariants: the exported routine returns the internal one's bits; the declination is NaN or
// within -pi/2..pi/2; it is a finite angle whenever the obliquity's cosine and sine come from
// one finite angle and the latitude and the longitude are finite; and it agrees with the
// declination formed in double precision.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astrekon/astrekon.h"
#include "engine/driver/declin.hpp"
#include "fuzz_input.hpp"

namespace {

using astrekon::fuzz::bits_of;
using astrekon::fuzz::Input;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  while (in.remaining() > 0) {
    // The cosine and the sine of one obliquity, or two arbitrary numbers.
    const bool from_angle = in.byte() % 4 != 0;
    double cos_obliquity = 0.0;
    double sin_obliquity = 0.0;
    double obliquity = 0.0;
    if (from_angle) {
      obliquity = in.real(-0.5, 0.5);
      cos_obliquity = std::cos(obliquity);
      sin_obliquity = std::sin(obliquity);
    } else {
      cos_obliquity = in.real(-1.0, 1.0);
      sin_obliquity = in.real(-1.0, 1.0);
    }
    const float latitude = in.single(-1.6, 1.6);
    const double longitude = in.real(-7.0, 7.0);

    float declination = 5.0F;
    astrekon::detail::DECLIN(cos_obliquity, sin_obliquity, latitude, longitude, declination);
    float exported = -5.0F;
    ::DECLIN(cos_obliquity, sin_obliquity, latitude, longitude, &exported);
    FUZZ_CHECK(bits_of(exported) == bits_of(declination), "exported DECLIN is the internal one");

    const double dec = declination;
    FUZZ_CHECK(std::isnan(dec) || std::fabs(dec) <= 1.5707964, "declination within +-pi/2");
    const bool ordinary = from_angle && std::isfinite(obliquity) &&
                          std::isfinite(static_cast<double>(latitude)) && std::isfinite(longitude);
    if (ordinary) {
      FUZZ_CHECK(std::isfinite(dec), "a finite position has a finite declination");
      const double lat = latitude;
      const double exact = std::asin(
          std::fmax(-1.0, std::fmin(1.0, cos_obliquity * std::sin(lat) +
                                             sin_obliquity * std::cos(lat) * std::sin(longitude))));
      // Single-precision rounding of the sine near +-1 costs up to about 5e-4 radian.
      FUZZ_CHECK(std::fabs(dec - exact) <= 6e-4, "declination agrees with the double formula");
    }
  }
  return 0;
}
