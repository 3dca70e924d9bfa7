/* A tiny host: calls a few exported functions and prints what they return. */
#include <stdio.h>

#include "astrekon/astrekon.h"

/* Feeds fixed inputs through the library's C interface and returns 0 whatever values come back, so
   only the printed text shows a wrong result. */
int main(void) {
  const double tj2000 = 0.0;
  float nutation_longitude = 0.0F;
  float nutation_obliquity = 0.0F;
  float declination = 0.0F;

  NUTATION(&tj2000, &nutation_longitude, &nutation_obliquity);
  printf("NUTATION(0)        longitude %.9g deg, obliquity %.9g deg\n", (double)nutation_longitude,
         (double)nutation_obliquity);
  printf("FNR(180)           %.9g rad\n", (double)FNR(180.0F));
  printf("FND(3.14159265)    %.9g deg\n", (double)FND(3.14159265F));
  printf("FNU(-90)           %.9g deg\n", (double)FNU(-90.0F));
  /* Seventeen significant digits identify a double exactly; nine are enough for the float results. */
  printf("FNUDOUBLE(725)     %.17g deg\n", FNUDOUBLE(725.0));
  printf("FNX(0.5)           %.9g rad\n", (double)FNX(0.5F));
  /* The first two arguments are the cosine and sine of one angle, about 0.40909 rad. */
  DECLIN(0.9174820620691818, 0.3977771559319137, 0.0F, 1.5707963267948966, &declination);
  printf("DECLIN(0, pi/2)    %.9g rad\n", (double)declination);
  printf("WEP(0)             %d\n", WEP(0));
  return 0;
}
