// The values the JavaScript package's bit test compares: for moments spread over 1800-2400 (the
// sequence of js_values.hpp), the bits of every value of positions() and chart() from the
// native library.
//   js_native_dump COUNT
// One line a moment: the bits of its jd_tt, jd_ut, latitude and longitude, then of each value
// (64 bits in hex; "nan" for any NaN, whose payload no platform keeps alike).
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "js_values.hpp"

namespace {

void put(double x) {
  if (std::isnan(x)) {
    std::fputs(" nan", stdout);
    return;
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  std::printf(" %016" PRIx64, bits);
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000;
  for (long k = 0; k < count; ++k) {
    const astrekon::js::Sample s = astrekon::js::sample(k);
    for (const double x : {s.jd_tt, s.jd_ut, s.latitude, s.longitude}) put(x);
    for (double x : astrekon::js::positions(s.jd_tt, false)) put(x);
    for (double x : astrekon::js::chart(s.jd_ut, s.jd_tt, s.latitude, s.longitude, "placidus")) {
      put(x);
    }
    std::fputc('\n', stdout);
  }
  return 0;
}
