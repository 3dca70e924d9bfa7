#ifndef ASTREKON_ENGINE_DRIVER_DECLIN_HPP
#define ASTREKON_ENGINE_DRIVER_DECLIN_HPP

namespace astrekon::detail {

// DECLIN.  Declination of an ecliptic position:
// sin(declination) = sin(latitude) cos(obliquity) + cos(latitude) sin(obliquity) sin(longitude).
// Given:   cos_obliquity, sin_obliquity  cosine and sine of the obliquity of the ecliptic
//          latitude                      ecliptic latitude, radians (single)
//          longitude                     ecliptic longitude, radians
// Returns: declination                   radians (single); NaN if rounding carries the sine
//                                        beyond 1 in magnitude
void DECLIN(double cos_obliquity, double sin_obliquity, float latitude, double longitude,
            float& declination);

// Right ascension of the same ecliptic position, in double precision:
// tan(ra) = (sin(longitude) cos(obliquity) - tan(latitude) sin(obliquity)) / cos(longitude).
// Given:   cos_obliquity, sin_obliquity  as for DECLIN
//          latitude, longitude           ecliptic latitude and longitude, radians
// Returns: (result)                      degrees, 0..360 (360 excluded)
double right_ascension(double cos_obliquity, double sin_obliquity, double latitude,
                       double longitude);

}  // namespace astrekon::detail

#endif
