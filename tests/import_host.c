/* A host linked to the library the ordinary way (on Windows through the DLL's import library):
 * calls each of the 13 functions once, by its C name, and prints what they return as exact bit
 * patterns, so that two builds can be compared line by line. */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "astrekon/astrekon.h"
#include "bits.h"

int main(void) {
  const double tj2000 = -0.25;
  const double t = 0.75, julian_day = 2442413.5;
  const float hours = 9.0F, seconds = 15.0F, offset = 0.0F, obliquity = 0.40915F;
  const int16_t mode = 0, body = 0, minor_only = 0, node_mode = -1;
  float nutation_longitude = 0.0F, nutation_obliquity = 0.0F, declination = 0.0F;
  float sun_longitude = 0.0F, radius = 0.0F, longitudes[16] = {0}, motions[16] = {0};
  int16_t declinations[16] = {0};
  double moon_longitude = 0.0;
  float node = 0.0F, latitude = 0.0F, distance = 0.0F;
  int slot;

  NUTATION(&tj2000, &nutation_longitude, &nutation_obliquity);
  printf("NUTATION %08" PRIx32 " %08" PRIx32 "\n", bits_of_float(nutation_longitude),
         bits_of_float(nutation_obliquity));
  printf("FNR %08" PRIx32 "  FND %08" PRIx32 "  FNX %08" PRIx32 "  FNU %08" PRIx32 "\n",
         bits_of_float(FNR(123.456F)), bits_of_float(FND(2.5F)), bits_of_float(FNX(0.25F)),
         bits_of_float(FNU(-1234.5F)));
  printf("FNRDOUBLE %016" PRIx64 "  FNDDOUBLE %016" PRIx64 "  FNUDOUBLE %016" PRIx64 "\n",
         bits_of_double(FNRDOUBLE(123.456)), bits_of_double(FNDDOUBLE(2.5)),
         bits_of_double(FNUDOUBLE(-1234.5)));
  DECLIN(0.9174, 0.3978, 0.05F, 1.2, &declination);
  printf("DECLIN %08" PRIx32 "\n", bits_of_float(declination));
  CALC(&t, &julian_day, &hours, &seconds, &sun_longitude, &offset, &mode, &body, &radius,
       &obliquity, &minor_only, longitudes, motions, declinations);
  printf("CALC %08" PRIx32 " %08" PRIx32, bits_of_float(sun_longitude), bits_of_float(radius));
  for (slot = 1; slot < 16; ++slot) {
    printf(" %08" PRIx32 ":%08" PRIx32 ":%d", bits_of_float(longitudes[slot]),
           bits_of_float(motions[slot]), declinations[slot]);
  }
  printf("\n");
  MOONVAL(NULL, &moon_longitude, &offset, &node, &latitude, &distance, &node_mode, &tj2000);
  printf("MOONVAL %016" PRIx64 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n",
         bits_of_double(moon_longitude), bits_of_float(node), bits_of_float(latitude),
         bits_of_float(distance));
  printf("WEP %d  stub %d\n", WEP(0), astrekon_exported_stub());
  return 0;
}
