/* A host program in C: the positions of every body at 2000-01-01 12h TT through the C
 * interface, the Moon's declination by the slot-2 protocol between MOONVAL and CALC. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include "astrekon/astrekon.h"

#define PI 3.14159265358979323846

int main(void) {
  static const char* const names[16] = {"",        "Sun",    "Moon",   "Mercury", "Venus", "Mars",
                                        "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Chiron",
                                        "Ceres",   "Pallas", "Juno",   "Vesta"};
  const double julian_day = 2451545.0;
  const double t = (julian_day - 2415020.0) / 36525.0; /* centuries since 1900 */
  const double tj2000 = 0.0;                           /* centuries since J2000.0 */
  const float hours = 0.0F, seconds = 0.0F, offset = 0.0F;
  const int16_t all_bodies = 0, moon_declination = 2, every_body = 0, node_mode = 0;
  float sun_longitude = 0.0F, radius = 0.0F;
  float longitudes[16] = {0}, motions[16] = {0};
  int16_t declinations[16] = {0};
  double moon_longitude = 0.0;
  float node = 0.0F, latitude = 0.0F, distance = 0.0F;
  float nutation_longitude = 0.0F, nutation_obliquity = 0.0F;
  float obliquity;
  int body;

  /* The true obliquity, radians: the mean obliquity of J2000.0 (84381.448 arcseconds) plus the
   * nutation in obliquity. */
  NUTATION(&tj2000, &nutation_longitude, &nutation_obliquity);
  obliquity = (float)((84381.448 / 3600.0 + (double)nutation_obliquity) * (PI / 180.0));

  CALC(&t, &julian_day, &hours, &seconds, &sun_longitude, &offset, &all_bodies, &every_body,
       &radius, &obliquity, &every_body, longitudes, motions, declinations);

  /* The Moon: its longitude and its latitude in hundredths into slot 2, then CALC turns the
   * latitude into the declination. */
  MOONVAL(NULL, &moon_longitude, &offset, &node, &latitude, &distance, &node_mode, &tj2000);
  longitudes[2] = (float)moon_longitude;
  declinations[2] = (int16_t)(latitude * 100.0);
  CALC(&t, &julian_day, &hours, &seconds, &sun_longitude, &offset, &all_bodies, &moon_declination,
       &radius, &obliquity, &every_body, longitudes, motions, declinations);

  for (body = 1; body < 16; ++body) {
    printf("%-8s %10.5f deg  declination %7.2f deg%s\n", names[body], (double)longitudes[body],
           declinations[body] / 100.0, motions[body] < 0.0F ? "  retrograde" : "");
  }
  printf("Moon distance %.1f km, mean node %.5f deg\n", (double)distance, (double)node);
  return 0;
}
