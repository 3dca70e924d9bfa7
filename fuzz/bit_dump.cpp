// Prints the bits of every output of every export for a fixed series of pseudo-random ordinary
// inputs, one line per call, so that two builds of the library can be compared bit for bit
// (.ci/bit-compare).  Usage: bit_dump [count] [centuries]  (default 4000 moments from 1000 to
// 3000 AD; with centuries, moments within that many centuries either side of 1900).
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "../tests/bits.h"
#include "astrekon/astrekon.h"

namespace {

// Values are printed as hexadecimal bits because decimal text could hide a difference in the last
// bit. The tag and k name the call on each line.
void print_arrays(const char* tag, int k, const float* lon, const float* mot, const int16_t* dec,
                  float sun, float radius) {
  std::printf("%s %d %08" PRIx32 " %08" PRIx32, tag, k, bits(sun), bits(radius));
  for (int i = 0; i < 16; ++i) {
    std::printf(" %08" PRIx32 ":%08" PRIx32 ":%04x", bits(lon[i]), bits(mot[i]),
                static_cast<unsigned>(static_cast<uint16_t>(dec[i])));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and then nothing is printed. A centuries value of
  // 0 or below selects the default span.
  const int count = argc > 1 ? std::atoi(argv[1]) : 4000;
  const double centuries = argc > 2 ? std::atof(argv[2]) : 0.0;
  const double earliest = centuries > 0.0 ? 2415020.0 - centuries * 36525.0 : 2086302.5;
  const double latest = centuries > 0.0 ? 2415020.0 + centuries * 36525.0 : 2816787.5;
  // The seed is fixed and the standard defines this generator's sequence, so every build sees the
  // same inputs. One draw more or less in the loop shifts all later ones.
  std::mt19937_64 random(20261222);
  const auto uniform = [&](double lo, double hi) {
    // The top 53 bits over 2^53 give an exact fraction from 0 to just below 1.
    // std::uniform_real_distribution may differ between standard libraries, which would spoil the
    // comparison.
    return lo + (hi - lo) * (static_cast<double>(random() >> 11) / 9007199254740992.0);
  };
  for (int k = 0; k < count; ++k) {
    // A moment of the span, given consistently as T and as a Julian day.
    const double jd = uniform(earliest, latest);
    const double t = (jd - 2415020.0) / 36525.0;
    // The whole day goes here and the rest into hours: 2451545.25 gives 2451545 and 6.0. T keeps
    // the fraction, and 2451545 gives T = 1.
    const double julian_day = static_cast<double>(static_cast<int64_t>(jd));
    const float hours = static_cast<float>((jd - julian_day) * 24.0);
    const float seconds = static_cast<float>(uniform(0.0, 60.0));
    const float offset = static_cast<float>(uniform(-30.0, 30.0));
    const float obliquity = static_cast<float>(uniform(0.405, 0.412));
    // Every fifth moment is minor-only. Its slots 3..10 then print as 0 in the "all" line, as the
    // arrays start afresh for each k.
    const int16_t minor_only = static_cast<int16_t>(k % 5 == 0);
    const int16_t all_mode = 0;
    const int16_t no_body = 0;
    const int16_t single_mode = 1;
    const auto single_body = static_cast<int16_t>(3 + k % 13);

    float lon[16] = {};
    float mot[16] = {};
    int16_t dec[16] = {};
    float sun = 0.0F;
    float radius = 0.0F;
    CALC(&t, &julian_day, &hours, &seconds, &sun, &offset, &all_mode, &no_body, &radius, &obliquity,
         &minor_only, lon, mot, dec);
    print_arrays("all", k, lon, mot, dec, sun, radius);
    // The arrays are not cleared in between, so this line also shows what the first call left in
    // the slots that single-body mode does not write.
    CALC(&t, &julian_day, &hours, &seconds, &sun, &offset, &single_mode, &single_body, &radius,
         &obliquity, &minor_only, lon, mot, dec);
    print_arrays("single", k, lon, mot, dec, sun, radius);

    // The Moon, and its declination through CALC.
    const double tj2000 = (jd - 2451545.0) / 36525.0;
    const int16_t node_mode = static_cast<int16_t>(k % 2 ? -1 : 0);
    double moon_longitude = 0.0;
    float node = 0.0F;
    float latitude = 0.0F;
    float distance = 0.0F;
    MOONVAL(nullptr, &moon_longitude, &offset, &node, &latitude, &distance, &node_mode, &tj2000);
    std::printf("moon %d %016" PRIx64 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", k,
                bits(moon_longitude), bits(node), bits(latitude), bits(distance));
    lon[2] = static_cast<float>(moon_longitude);
    // In this mode CALC reads the Moon's longitude and latitude from slot 2 and puts the
    // declination over the latitude. The latitude goes in as truncated hundredths: 5.129 becomes
    // 512.
    dec[2] = static_cast<int16_t>(static_cast<double>(latitude) * 100.0);
    const int16_t moon_body = 2;
    CALC(&t, &julian_day, &hours, &seconds, &sun, &offset, &all_mode, &moon_body, &radius,
         &obliquity, &minor_only, lon, mot, dec);
    // The Sun and radius repeat the "single" line, because this mode leaves arguments 5 and 9 as
    // passed.
    print_arrays("moondec", k, lon, mot, dec, sun, radius);

    float dpsi = 0.0F;
    float deps = 0.0F;
    NUTATION(&tj2000, &dpsi, &deps);
    float declination = 0.0F;
    // beta and lambda are drawn in separate statements because the order in which call arguments
    // are evaluated is unspecified, and swapped draws would change the output.
    const float beta = static_cast<float>(uniform(-0.1, 0.1));
    const double lambda = uniform(0.0, 6.283185307179586);
    DECLIN(0.9174820620691818, 0.3977771559319137, beta, lambda, &declination);
    std::printf("nut %d %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", k, bits(dpsi), bits(deps),
                bits(declination));

    // The angle primitives on ordinary arguments.
    const double x = uniform(-1e5, 1e5);
    const auto xf = static_cast<float>(x);
    // FNX takes a sine and gives NaN beyond 1, so it gets its own argument in -1..1 instead of xf.
    const auto s = static_cast<float>(uniform(-1.0, 1.0));
    std::printf("prim %d %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %016" PRIx64
                " %016" PRIx64 " %016" PRIx64 "\n",
                k, bits(FNR(xf)), bits(FND(xf)), bits(FNU(xf)), bits(FNX(s)), bits(FNRDOUBLE(x)),
                bits(FNDDOUBLE(x)), bits(FNUDOUBLE(x)));
  }
  return 0;
}
