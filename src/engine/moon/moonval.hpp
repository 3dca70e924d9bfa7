#ifndef ASTREKON_ENGINE_MOON_MOONVAL_HPP
#define ASTREKON_ENGINE_MOON_MOONVAL_HPP

#include <cstdint>

namespace astrekon::detail {

// The Moon as MOONVAL gives it.
struct MoonRecord {
  double longitude = 0.0;  // apparent geocentric ecliptic longitude + offset, degrees 0..360
  float node = 0.0F;       // longitude of the ascending node + offset, degrees 0..360
  float latitude = 0.0F;   // geocentric ecliptic latitude, degrees
  float distance = 0.0F;   // geocentric distance, kilometres
};

// MOONVAL.  The Moon for one moment.
// Given:   offset     degrees added to the longitude and the node
//          node_mode  -1: the true node; any other value: the mean node
//          tj2000     Julian centuries since JD 2451545.0
//          refitted   true: the latitude sum takes the refitted ephemeris's rows as well
//                     (lunar_series.hpp); the caller sets it only inside their span.  The
//                     exported function keeps it false.
// Returns: the Moon's longitude, node, latitude and distance (see MoonRecord)
// Keeps no state: calls from several threads do not interfere.
MoonRecord MOONVAL(float offset, int16_t node_mode, double tj2000, bool refitted = false);

// The node's reduction into 0..360.
// Given:   x  the node plus the offset, degrees (double)
// Returns: x reduced by FNUDOUBLE and rounded to single; when the reduction comes out below 0,
//          360 is added in single precision.  A value just below 360 can round to 360.0 and is
//          returned so.
float reduce_node(double x);

}  // namespace astrekon::detail

#endif
