/* A host that loads the library at run time, the way a legacy host does, and prints CALC's and
 * MOONVAL's results for a few moments as exact bit patterns, so that two builds (the Windows DLL
 * under Wine and the Linux shared library) can be compared line by line.
 *
 * On Windows every function is resolved by ordinal, and each of the 13 ordinals must give the
 * same address as its name; elsewhere the functions are resolved by name.
 *
 * Usage: dll_host LIBRARY */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "bits.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

typedef void (*calc_fn)(const double*, const double*, const float*, const float*, float*,
                        const float*, const int16_t*, const int16_t*, float*, const float*,
                        const int16_t*, float*, float*, int16_t*);
typedef void (*moonval_fn)(void*, double*, const float*, float*, float*, float*, const int16_t*,
                           const double*);
typedef void (*any_fn)(void);

static const char* const kNames[13] = {
    "NUTATION", "FNR",     "CALC",      "FND", "FNDDOUBLE",       "FNRDOUBLE", "FNX",
    "FNU",      "MOONVAL", "FNUDOUBLE", "WEP", "___EXPORTEDSTUB", "DECLIN"};

#if defined(_WIN32)
static HMODULE library;
static int open_library(const char* path) {
  library = LoadLibraryA(path);
  return library != NULL;
}
/* By ordinal; and the name must lead to the same function. */
static any_fn resolve(int ordinal) {
  FARPROC by_ordinal = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
  FARPROC by_name = GetProcAddress(library, kNames[ordinal - 1]);
  if (by_ordinal == NULL || by_ordinal != by_name) {
    fprintf(stderr, "ordinal %d is not the export %s\n", ordinal, kNames[ordinal - 1]);
    return NULL;
  }
  return (any_fn)by_ordinal;
}
#else
static void* library;
static int open_library(const char* path) {
  library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  return library != NULL;
}
static any_fn resolve(int ordinal) {
  void* symbol = dlsym(library, kNames[ordinal - 1]);
  any_fn fn = NULL;
  if (symbol == NULL) {
    fprintf(stderr, "no export %s\n", kNames[ordinal - 1]);
    return NULL;
  }
  memcpy(&fn, &symbol, sizeof fn);
  return fn;
}
#endif

/* One moment: the Julian day at 0h, hours and seconds, and the mode and body of CALC. */
struct Moment {
  double julian_day;
  float hours;
  float seconds;
  int16_t mode;
  int16_t body;
  int16_t minor_only;
};

static const struct Moment kMoments[] = {
    {2415020.5, 0.0F, 0.0F, 0, 0, 0},   /* 1900-01-01, all bodies */
    {2433282.5, 6.5F, 30.0F, 0, 0, 0},  /* 1950-01-01 06:30:30 */
    {2451544.5, 12.0F, 0.0F, 0, 0, 0},  /* J2000.0 */
    {2447892.5, 18.25F, 7.5F, 0, 0, 1}, /* 1990-01-01, minor bodies only */
    {2460310.5, 3.0F, 0.0F, 1, 10, 0},  /* 2024-01-01, Pluto alone */
    {2378496.5, 0.0F, 0.0F, 0, 0, 0},   /* 1800-01-01, outside the fitted range */
};

/* Calls CALC and MOONVAL for one moment and prints every result: in detail, or as one line
 * of bit patterns. */
static void print_moment(calc_fn calc, moonval_fn moonval, const struct Moment* at, unsigned index,
                         int detailed) {
  const double day = at->julian_day + (double)at->hours / 24.0 + (double)at->seconds / 86400.0;
  const double t = (day - 2415020.0) / 36525.0;
  const double tj2000 = (day - 2451545.0) / 36525.0;
  const float offset = 0.0F;
  const float obliquity = 0.4090928F;
  float sun_longitude = -1.0F;
  float radius = -1.0F;
  float longitudes[16];
  float motions[16];
  int16_t declinations[16];
  double moon_longitude = -1.0;
  float node = -1.0F;
  float latitude = -1.0F;
  float distance = -1.0F;
  const int16_t true_node = -1;
  int slot;
  for (slot = 0; slot < 16; ++slot) {
    longitudes[slot] = -1.0F;
    motions[slot] = -1.0F;
    declinations[slot] = -1;
  }
  calc(&t, &at->julian_day, &at->hours, &at->seconds, &sun_longitude, &offset, &at->mode, &at->body,
       &radius, &obliquity, &at->minor_only, longitudes, motions, declinations);
  moonval(NULL, &moon_longitude, &offset, &node, &latitude, &distance, &true_node, &tj2000);

  if (!detailed) {
    printf("%u", (unsigned)index);
    for (slot = 1; slot < 16; ++slot) {
      printf(" %08" PRIx32 " %08" PRIx32 " %d", bits_of_float(longitudes[slot]),
             bits_of_float(motions[slot]), declinations[slot]);
    }
    printf(" %08" PRIx32 " %08" PRIx32 " %016" PRIx64 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32
           "\n",
           bits_of_float(sun_longitude), bits_of_float(radius), bits_of_double(moon_longitude),
           bits_of_float(node), bits_of_float(latitude), bits_of_float(distance));
    return;
  }
  printf("moment %u: Sun %.6f rad (%08" PRIx32 "), radius %.6f AU (%08" PRIx32 ")\n",
         (unsigned)index, (double)sun_longitude, bits_of_float(sun_longitude), (double)radius,
         bits_of_float(radius));
  for (slot = 1; slot < 16; ++slot) {
    printf("  body %2d  longitude %11.6f (%08" PRIx32 ")  motion %08" PRIx32 "  declination %d\n",
           slot, (double)longitudes[slot], bits_of_float(longitudes[slot]),
           bits_of_float(motions[slot]), declinations[slot]);
  }
  printf("  Moon  longitude %.9f (%016" PRIx64 ")  node %08" PRIx32 "  latitude %08" PRIx32
         "  distance %08" PRIx32 "\n",
         moon_longitude, bits_of_double(moon_longitude), bits_of_float(node),
         bits_of_float(latitude), bits_of_float(distance));
}

int main(int argc, char** argv) {
  calc_fn calc;
  moonval_fn moonval;
  any_fn fn;
  size_t m;
  int ordinal;
  if (argc != 2 || !open_library(argv[1])) {
    fprintf(stderr, "usage: dll_host LIBRARY (a loadable build of the library)\n");
    return 2;
  }
  for (ordinal = 1; ordinal <= 13; ++ordinal) {
    if (resolve(ordinal) == NULL) return 1;
  }
  fn = resolve(3);
  memcpy(&calc, &fn, sizeof calc);
  fn = resolve(9);
  memcpy(&moonval, &fn, sizeof moonval);

  for (m = 0; m < sizeof kMoments / sizeof kMoments[0]; ++m) {
    print_moment(calc, moonval, &kMoments[m], (unsigned)m, 1);
  }
  /* A sweep of moments 1800 to 2100, every 61.37 days at a varying hour, all bodies. */
  for (m = 0; m < 1800; ++m) {
    struct Moment at = {2378496.5, 0.0F, 0.0F, 0, 0, 0};
    at.julian_day += (double)(m * 6137 / 100);
    at.hours = (float)(m % 24);
    at.seconds = (float)(m % 60);
    print_moment(calc, moonval, &at, (unsigned)m, 0);
  }
  return 0;
}
