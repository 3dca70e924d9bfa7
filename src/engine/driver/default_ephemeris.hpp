// The default ephemeris: the refitted ephemeris evaluated in double throughout.
//
// The same mean elements, perturbation routines, fitted and refitted series, Sun, Moon and
// nutation as CALC and MOONVAL, with none of their single-precision rounding points and no
// hundredths of a degree: every value is a double.  The geocentric place is formed from the
// geocentric vector (the body's heliocentric vector less the Earth's), so that it stays smooth
// where the body passes behind or before the Sun, where the written formulas divide two
// vanishing quantities.  The speeds are the derivatives carried through the same evaluation
// (dual.hpp), not differences of positions.
#ifndef ASTREKON_ENGINE_DRIVER_DEFAULT_EPHEMERIS_HPP
#define ASTREKON_ENGINE_DRIVER_DEFAULT_EPHEMERIS_HPP

#include <array>
#include <cstdint>

#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// The moment and the choices of one default evaluation.
struct DefaultInput {
  double t = 0.0;       // Julian centuries (TT) since JD 2415020.0, for the orbits
  double tj2000 = 0.0;  // Julian centuries (TT) since JD 2451545.0, for the Sun, Moon, nutation
  double offset = 0.0;  // degrees added to every longitude
  bool obliquity_given = false;
  double obliquity = 0.0;    // radians, when given; else the true obliquity of date
  bool amend_ceres = false;  // Ceres's amended written fit where its refitted one does not reach
  bool true_node = false;    // the Moon's node: true, else mean
  bool speeds = true;        // false: the positions alone (the rates are then NaN)
  // The bodies by index (bit 1 << body), 1..15; 0: none.
  std::uint16_t bodies = 0xFFFE;
};

// One body's apparent geocentric place and its rates of change.
struct DefaultPlace {
  double longitude = 0.0;        // ecliptic longitude of date + offset, degrees 0 <= x < 360
  double latitude = 0.0;         // ecliptic latitude, degrees
  double distance = 0.0;         // from the Earth's centre, AU
  double declination = 0.0;      // degrees
  double right_ascension = 0.0;  // degrees 0 <= x < 360, without the offset
  // Rates, per day of TT: degrees a day (longitude to right ascension), AU a day (distance).
  double longitude_speed = 0.0;
  double latitude_speed = 0.0;
  double distance_speed = 0.0;
  double declination_speed = 0.0;
  double right_ascension_speed = 0.0;
  // The written motion indicator's quantity in double (bodies 3..15; 0 for the Sun and Moon):
  // the cosine of the body-Sun-Earth angle against its value at a station of circular,
  // coplanar orbits, negative roughly while the body is retrograde.
  double motion = 0.0;
  // The body's heliocentric distance with its radius correction, AU (bodies 3..15).
  double heliocentric_distance = 0.0;
};

struct DefaultPositions {
  std::array<DefaultPlace, kBodySlots> places{};  // by body index; only the bodies asked for
  double moon_distance_km = 0.0;                  // the Moon's distance, kilometres
  double moon_node = 0.0;                         // its node (+ offset), degrees 0 <= x < 360
  double nutation_longitude = 0.0;                // degrees
  double nutation_obliquity = 0.0;                // degrees
  double obliquity = 0.0;                         // radians, used for the declinations
  double sun_geometric_longitude = 0.0;           // radians 0 <= x < 2 pi
};

// The span of T the default evaluation gives numbers for: beyond a hundred million centuries
// from 1900 the Moon's mean longitude has made 1.3e11 revolutions, whose count leaves its angle
// only some 0.005 degrees of resolution, and every value there is NaN (the as-written engine
// goes on until single precision overflows).
inline constexpr double kDefaultCenturies = 1e8;

// The default ephemeris for one moment.
// Given:   in   the moment and the choices
// Returns: out  the places of the bodies in in.bodies (the other slots are left alone; all NaN
//               where |in.t| is not below kDefaultCenturies, or NaN), the
//               Moon's distance and node when the Moon is among them, the nutation, the
//               obliquity and the Sun's geometric longitude
void default_positions(const DefaultInput& in, DefaultPositions& out);

// The default evaluation's own view of a body's heliocentric orbit before its refitted
// corrections are added, for the residual fits of tools/fit: the bare mean-element orbit of a
// body whose refitted corrections replace its own (Pluto, Chiron and the asteroids), else the
// orbit with the corrections of its perturbation routine; for Mercury to Pluto the place the
// light seen at the moment left (its light time taken off on its Keplerian orbit).
// Given:   body    3..15
//          t       Julian centuries (TT) since JD 2415020.0
//          tj2000  Julian centuries (TT) since JD 2451545.0, the same moment
// Returns: the Earth's heliocentric longitude and the Sun's distance, the nutation in longitude
//          and the body's heliocentric longitude, latitude and distance
struct DefaultOrbit {
  double earth;         // radians (not reduced)
  double sun_distance;  // AU
  double nutation;      // radians
  double longitude;     // radians (not reduced)
  double latitude;      // radians
  double radius;        // AU
};
DefaultOrbit default_orbit(int body, double t, double tj2000);

}  // namespace astrekon::detail

#endif
