/*
 * ASTREKON: positions of the Sun, the Moon, Mercury to Pluto, Chiron, Ceres, Pallas, Juno and
 * Vesta for one moment.  The C interface: 13 functions, each exported under the name and with
 * the ordinal given beside it.
 *
 * Conventions
 *  - Arguments shown as pointers are the caller's variables passed by reference: the library
 *    reads inputs through them and writes outputs through them.  Arrays are passed by the address
 *    of their element 0.  Every pointer must be valid for the access described; the only
 *    exception is the first argument of MOONVAL, which is never read or written and may be NULL.
 *  - float is IEEE single precision, double IEEE double precision; the results depend on where
 *    values are rounded to single precision, and every result is reproducible to the bit.
 *  - Angles are degrees, except the Sun's geometric longitude returned by CALC, the obliquity
 *    given to CALC and all arguments of DECLIN, which are radians.
 *  - T counts Julian centuries of 36525 days since JD 2415020.0; TJ2000 since JD 2451545.0.
 *  - Calling convention: the platform's default C convention (cdecl) everywhere, on Windows
 *    too; the names are undecorated.
 *  - The functions share one static work area: calls must not overlap.  The C++ API
 *    (astrekon.hpp) gives every call its own work area and may be used from many threads.
 *  - Nothing is validated and no error is reported; every input, NaN and infinities included,
 *    returns in bounded time with a defined result.
 *
 * Results for extreme inputs.  A NaN or infinite argument, or one so large that the arithmetic
 * overflows (T or TJ2000 near 1e300, hours near the single-precision limit), gives NaN in
 * every floating-point output it reaches and 0 in every declination it reaches; CALC still
 * writes exactly the slots of its mode and no others.  Finite arguments far outside the
 * ordinary range (T of a million centuries) give meaningless values, finite or NaN, never an
 * out-of-range longitude.  FNU and FNUDOUBLE give NaN for NaN and infinities and reduce any
 * finite argument into 0..360; FNUDOUBLE can land a hair below 0 (by at most 5e-16 of the
 * argument) just below a multiple of 360, and MOONVAL's longitude with it.  Signed zeros and
 * subnormals behave as zero in the positions; a negative subnormal reduces to 360 in FNU and
 * FNUDOUBLE, except that FNUDOUBLE returns one below 2e-321 in magnitude unchanged.  FNX gives
 * NaN beyond -1..1.  The 16-bit arguments take any value: a mode other than 1 with a body other
 * than 2 selects the all-bodies mode, and a minor-only flag other than 1 computes all bodies.
 *
 * Body index (signed 16-bit) of the per-body arrays: 0 none, 1 Sun, 2 Moon, 3 Mercury, 4 Venus,
 * 5 Mars, 6 Jupiter, 7 Saturn, 8 Uranus, 9 Neptune, 10 Pluto, 11 Chiron, 12 Ceres, 13 Pallas,
 * 14 Juno, 15 Vesta.
 */
#ifndef ASTREKON_ASTREKON_H
#define ASTREKON_ASTREKON_H

#include <stdint.h>

#if defined(_WIN32)
/* The DLL's exports, each name at its ordinal, come from its module-definition file
 * (src/capi/astrekon.def) and from nothing else. */
#if defined(ASTREKON_BUILDING) || defined(ASTREKON_STATIC)
#define ASTREKON_API
#else
#define ASTREKON_API __declspec(dllimport)
#endif
#define ASTREKON_SYMBOL(name)
#else
#define ASTREKON_API __attribute__((visibility("default")))
/* Binds a declaration to an exported symbol whose name C reserves. */
#define ASTREKON_SYMBOL(name) __asm__(name)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Ordinal 1. Nutation for TJ2000 (in): in longitude and in obliquity (out), degrees. */
ASTREKON_API void NUTATION(const double* tj2000, float* nutation_longitude,
                           float* nutation_obliquity);

/* Ordinal 2. Degrees to radians: (degrees + 1e-11) * 0.017453292519943278, in single. */
ASTREKON_API float FNR(float degrees);

/*
 * Ordinal 3. Positions for one moment into the host's three 16-slot arrays (body index).
 *   t             in   T, Julian centuries since JD 2415020.0
 *   julian_day    in   Julian day; hours and seconds are added to it to form TJ2000
 *   hours         in   hours added to the Julian day
 *   seconds       in   seconds added to the Julian day
 *   sun_longitude out  the Sun's geometric longitude, radians 0..2pi (unchanged in mode 3 below)
 *   offset        in   degrees added to every longitude written
 *   mode          in   1: single-body mode
 *   body          in   single-body mode: the body 3..15; otherwise 2 selects the Moon-declination
 *                      mode and any other value the all-bodies mode
 *   radius        out  heliocentric distance of the last body computed, AU (unchanged in the
 *                      Moon-declination mode, and when no body is computed)
 *   obliquity     in   obliquity of the ecliptic, radians, for every declination
 *   minor_only    in   1: the all-bodies mode computes bodies 11..15 only
 *   longitudes    in/out  apparent longitudes, degrees; slot 2 holds the Moon's (in)
 *   motions       out  motion indicators: negative while retrograde
 *   declinations  in/out  declinations in hundredths of a degree, truncated toward zero; slot 2
 *                      holds the Moon's latitude in hundredths (in) and gets its declination
 * Slots a mode does not compute keep the host's values.  A body argument outside 3..15 in the
 * single-body mode computes the Sun only and places no body.  A declination that is NaN gives
 * 0, and one beyond the 16-bit range saturates at INT16_MIN or INT16_MAX.
 */
ASTREKON_API void CALC(const double* t, const double* julian_day, const float* hours,
                       const float* seconds, float* sun_longitude, const float* offset,
                       const int16_t* mode, const int16_t* body, float* radius,
                       const float* obliquity, const int16_t* minor_only, float* longitudes,
                       float* motions, int16_t* declinations);

/* Ordinal 4. Radians to degrees: (radians + 1e-11) * 57.29577951307855, in single. */
ASTREKON_API float FND(float radians);

/* Ordinal 5. Radians to degrees: (radians + 1e-22) * 57.29577951308238. */
ASTREKON_API double FNDDOUBLE(double radians);

/* Ordinal 6. Degrees to radians: (degrees + 1e-22) * 0.017453292519943278. */
ASTREKON_API double FNRDOUBLE(double degrees);

/* Ordinal 7. Arcsine of a sine in -1..1, radians -pi/2..pi/2, in single; NaN beyond 1. */
ASTREKON_API float FNX(float sine);

/* Ordinal 8. Degrees reduced to one revolution, 0..360 (360 itself can occur), in single.
 * A huge finite argument is reduced exactly; NaN and infinities give NaN. */
ASTREKON_API float FNU(float degrees);

/*
 * Ordinal 9. The Moon for one moment.
 *   reserved   none  never read or written; may be NULL
 *   longitude  out   apparent geocentric ecliptic longitude + offset, degrees 0..360 (double)
 *   offset     in    degrees added to the longitude and the node
 *   node       out   longitude of the ascending node (true or mean) + offset, degrees 0..360
 *   latitude   out   geocentric ecliptic latitude, degrees
 *   distance   out   geocentric distance, kilometres
 *   node_mode  in    -1: the true node; any other value: the mean node
 *   tj2000     in    Julian centuries since JD 2451545.0
 */
ASTREKON_API void MOONVAL(void* reserved, double* longitude, const float* offset, float* node,
                          float* latitude, float* distance, const int16_t* node_mode,
                          const double* tj2000);

/* Ordinal 10. Degrees reduced to one revolution, 0..360, in double.
 * A huge finite argument is reduced exactly; NaN and infinities give NaN. */
ASTREKON_API double FNUDOUBLE(double degrees);

/* Ordinal 11. Library exit: takes the exit code, returns 1. */
ASTREKON_API int16_t WEP(int16_t exit_code);

/* Ordinal 12. Exported under the name ___EXPORTEDSTUB (an identifier C reserves, hence the plain
 * name here): takes nothing, returns 0. */
ASTREKON_API int16_t astrekon_exported_stub(void) ASTREKON_SYMBOL("___EXPORTEDSTUB");

/* Ordinal 13. Declination (out, radians) of an ecliptic latitude (radians) and longitude
 * (radians), for the cosine and sine of the obliquity. */
ASTREKON_API void DECLIN(double cos_obliquity, double sin_obliquity, float latitude,
                         double longitude, float* declination);

#ifdef __cplusplus
}
#endif

#endif /* ASTREKON_ASTREKON_H */
