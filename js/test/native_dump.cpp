// The values the JavaScript package's bit test compares: for moments spread over 1800-2400 (the
// sequence of js_values.hpp), the bits of every value of positions() and chart() from the
// native library.
//   js_native_dump COUNT
//   js_native_dump --bench COUNT   (microseconds a call of each, on consecutive days, for
//                                  js/bench/bench.mjs to set beside the package's)
// One line a moment: the bits of its jd_tt, jd_ut, latitude and longitude, then of each value
// (64 bits in hex; "nan" for any NaN, whose payload no platform keeps alike).
#include <chrono>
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

// Microseconds a call of f(k) over count calls.
template <typename F>
double per_call(long count, F f) {
  const auto start = std::chrono::steady_clock::now();
  double sink = 0.0;
  for (long k = 0; k < count; ++k) sink += f(k);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  if (sink == 0.125) std::fputc(' ', stderr);  // keeps the calls from being optimised away
  return spent.count() / static_cast<double>(count);
}

int bench(long count) {
  const double jd = 2460676.5;
  const double positions = per_call(count, [&](long k) {
    return astrekon::js::positions(jd + static_cast<double>(k), false)[0];
  });
  const double chart = per_call(count * 10, [&](long k) {
    const double day = jd + static_cast<double>(k);
    return astrekon::js::chart(day, day + 0.0008, 52.52, 13.405, "placidus")[1];
  });
  std::printf("positions %.2f\nchart %.2f\n", positions, chart);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--bench") == 0) return bench(std::atol(argv[2]));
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
