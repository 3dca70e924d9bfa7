// An opt-in amendment of Ceres's longitude fit, offered by the C++ API only.
//
// Ceres's longitude segment 4 (t from 0.124 to 0.165, 1912-05 to 1916-07) is written with the
// time scale 0.09947.  Measured against a JPL-based ephemeris that puts Ceres up to 63
// arcminutes off in that span, while the scale 0.009947 brings the error there under 2
// arcminutes, like the neighbouring segments.  The amended fit is the same table with that one
// scale replaced; the exported C functions always use the table as written.
#ifndef ASTREKON_ENGINE_MINOR_CERES_AMENDMENT_HPP
#define ASTREKON_ENGINE_MINOR_CERES_AMENDMENT_HPP

#include "engine/minor/fitted_series.hpp"

namespace astrekon::detail {

// The time scale of Ceres's longitude segment 4 as written, and the amended one.
inline constexpr float kCeresSegment4Scale = 0.09947F;
inline constexpr float kCeresSegment4AmendedScale = 0.009947F;

// Ceres's longitude segments with the amended scale in segment 4; every other row as written.
SegmentList ceres_amended_longitude_series();

// CERES with the amended longitude fit: as CERES otherwise.
// Given:   t          Julian centuries since JD 2415020.0; the fits cover 0 <= t < 1
// Returns: longitude  longitude correction, degrees
//          latitude   latitude correction, radians
//          radius     radius correction, AU
void ceres_amended(double t, float& longitude, float& latitude, float& radius);

}  // namespace astrekon::detail

#endif
