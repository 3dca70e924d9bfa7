/* A host program in C: the nutation at J2000.0 and the declination of a point on the ecliptic,
 * through the C interface. */
#include <math.h>
#include <stdio.h>

#include "astrekon/astrekon.h"

int main(void) {
  const double tj2000 = 0.0; /* J2000.0: 2000-01-01 12h */
  float nutation_longitude = 0.0F;
  float nutation_obliquity = 0.0F;
  NUTATION(&tj2000, &nutation_longitude, &nutation_obliquity);

  /* The true obliquity: the mean obliquity of J2000.0 plus the nutation in obliquity. */
  const double obliquity = FNRDOUBLE(23.4392911 + (double)nutation_obliquity);
  float declination = 0.0F;
  DECLIN(cos(obliquity), sin(obliquity), 0.0F, FNRDOUBLE(90.0), &declination);

  printf("nutation in longitude %.9g deg, in obliquity %.9g deg\n", (double)nutation_longitude,
         (double)nutation_obliquity);
  printf("declination at longitude 90 deg %.9g deg\n", FNDDOUBLE((double)declination));
  return 0;
}
