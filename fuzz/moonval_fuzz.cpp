// Fuzzes the exported MOONVAL with arbitrary moments, offsets and node modes.
// Invariants: the reserved first argument may be NULL (it is never touched); the four results
// depend on the inputs alone, whatever the outputs held and whatever call came before; for a
// finite TJ2000 within 100 centuries and an ordinary offset the longitude lies in 0..360 (a
// hair below 0 allowed, where the reduction's revolution count rounds up), the node in 0..360,
// the latitude within 6 degrees and the distance within 340000..420000 km; the node mode
// changes nothing but the node; and no input trips a sanitizer or runs long.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astrekon/astrekon.h"
#include "fuzz_input.hpp"

namespace {

using astrekon::fuzz::bits_of;
using astrekon::fuzz::Input;

struct Moon {
  double longitude;
  float node;
  float latitude;
  float distance;
};

Moon moonval(double tj2000, float offset, int16_t node_mode, float fill) {
  Moon m{fill, fill, fill, fill};
  MOONVAL(nullptr, &m.longitude, &offset, &m.node, &m.latitude, &m.distance, &node_mode, &tj2000);
  return m;
}

bool same(const Moon& a, const Moon& b) {
  return bits_of(a.longitude) == bits_of(b.longitude) && bits_of(a.node) == bits_of(b.node) &&
         bits_of(a.latitude) == bits_of(b.latitude) && bits_of(a.distance) == bits_of(b.distance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const bool tame = in.byte() % 2 == 0;
  const double tj2000 = tame ? in.uniform(-100.0, 100.0) : in.real(-100.0, 100.0);
  const float offset =
      tame ? static_cast<float>(in.uniform(-360.0, 360.0)) : in.single(-360.0, 360.0);
  const int16_t node_mode = in.i16();
  const double other_tj2000 = in.real(-100.0, 100.0);

  const Moon a = moonval(tj2000, offset, node_mode, 1.0F);
  moonval(other_tj2000, -offset, static_cast<int16_t>(-node_mode), -1.0F);
  const Moon b = moonval(tj2000, offset, node_mode, -2.0F);
  FUZZ_CHECK(same(a, b), "the results depend on the inputs alone");

  // The other kind of node: only the node may change.
  const Moon c = moonval(tj2000, offset, node_mode == -1 ? int16_t{0} : int16_t{-1}, 3.0F);
  FUZZ_CHECK(bits_of(a.longitude) == bits_of(c.longitude) &&
                 bits_of(a.latitude) == bits_of(c.latitude) &&
                 bits_of(a.distance) == bits_of(c.distance),
             "the node mode changes the node alone");

  const bool ordinary = std::fabs(tj2000) <= 100.0 && std::fabs(offset) <= 1e4F;
  if (ordinary) {
    FUZZ_CHECK(std::isfinite(a.longitude) && a.longitude >= -1e-9 && a.longitude <= 360.0,
               "longitude within 0..360");
    const double node = a.node;
    FUZZ_CHECK(std::isfinite(node) && node >= 0.0 && node <= 360.0, "node within 0..360");
    const double lat = a.latitude;
    FUZZ_CHECK(std::isfinite(lat) && std::fabs(lat) <= 6.0, "latitude within 6 degrees");
    const double dist = a.distance;
    FUZZ_CHECK(std::isfinite(dist) && dist >= 340000.0 && dist <= 420000.0,
               "distance within 340000..420000 km");
  }
  return 0;
}
