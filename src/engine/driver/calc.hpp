#ifndef ASTREKON_ENGINE_DRIVER_CALC_HPP
#define ASTREKON_ENGINE_DRIVER_CALC_HPP

#include <cstdint>

#include "engine/core/work_area.hpp"

namespace astrekon::detail {

// The scalar inputs of CALC, read once at entry.
struct CalcInput {
  double t = 0.0;           // Julian centuries since JD 2415020.0
  double julian_day = 0.0;  // Julian day; hours and seconds are added to it
  float hours = 0.0F;
  float seconds = 0.0F;
  float offset = 0.0F;     // degrees added to every longitude written
  int16_t mode = 0;        // 1: single-body mode
  int16_t body = 0;        // single-body mode: the body; otherwise 2: Moon-declination mode
  float obliquity = 0.0F;  // radians
  int16_t minor_only = 0;  // 1: the all-bodies mode computes bodies 11..15 only
  // Single-body mode: when not 0, the bodies 3..15 whose bits (1 << body) are set are each
  // computed in turn, exactly as when asked for alone, from the moment's one set of elements,
  // the Sun and the nutation (and `body` is not read).
  uint16_t bodies = 0;
  // Moon-declination mode: when true, moon_latitude (degrees) is the latitude the declination
  // and right ascension are formed from, in place of the hundredths in slot 2 of the
  // declinations (the refitted ephemeris, which keeps the latitude whole).
  bool moon_latitude_given = false;
  float moon_latitude = 0.0F;
};

// The host's three 16-slot per-body arrays, indexed by body index.
// A body's geocentric place beside its longitude: formed from the values its declination is
// formed from, in double precision, and written only where the caller asks for it.
struct Geocentric {
  double latitude = 0.0;         // apparent ecliptic latitude, degrees
  double distance = 0.0;         // from the Earth's centre, AU (the Moon's: not formed here)
  double right_ascension = 0.0;  // apparent, degrees 0..360, on the obliquity of the input
};

struct BodyArrays {
  float* longitudes;      // degrees
  float* motions;         // motion indicators
  int16_t* declinations;  // hundredths of a degree
  // Optional, by body index: the geocentric place of every body whose declination is formed
  // (the C interface passes none).
  Geocentric* geocentric = nullptr;
};

// CALC.  Positions for one moment in the mode that the input selects.
// Given:   work           the work area for this call (its contents on entry do not matter)
//          in             the scalar inputs
//          arrays         the host's arrays; slots the mode does not compute are untouched
// Returns: sun_longitude  the Sun's geometric longitude, radians (unchanged in the
//                         Moon-declination mode)
//          radius         heliocentric distance of the last body computed, AU (unchanged when
//                         no body is computed)
void CALC(WorkArea& work, const CalcInput& in, BodyArrays arrays, float& sun_longitude,
          float& radius);

}  // namespace astrekon::detail

#endif
