// The refitted ephemeris: residual corrections of the heliocentric orbits of Mars to Pluto,
// Chiron and the four asteroids, fitted to a JPL-based ephemeris (DE431-based files) from
// 1800-01-01 to 2400-01-01 TT by tools/fit/fit_ephemeris.py.
//
// Each body has a longitude, a latitude and a radius series in the form of the minor bodies'
// fitted series (fitted_series.hpp), evaluated by the same routine; the three cover one span
// of T together.  For Chiron, the asteroids and Pluto the series take the place of the body's
// own corrections (they are fitted on top of the bare mean-element orbit); for Mars to
// Neptune they are added to the corrections of the perturbation routines.  Outside a body's span
// the written corrections apply.
#ifndef ASTREKON_ENGINE_MINOR_REFITTED_HPP
#define ASTREKON_ENGINE_MINOR_REFITTED_HPP

#include <cstdint>

#include "engine/minor/fitted_series.hpp"

namespace astrekon::detail {

// A body's three refitted series and how they apply.
struct RefittedSeries {
  SegmentList longitude;
  SegmentList latitude;
  SegmentList radius;
  bool replaces;  // true: in place of the body's own corrections; false: added to them
};

// The refitted series of a body index, or nullptr when it has none.
const RefittedSeries* refitted_series(int16_t body);

// The first T (included) and the end (excluded) of the span a body's refitted series cover,
// Julian centuries since JD 2415020.0; an empty span (0, 0) for a body without them.
struct RefittedSpan {
  double from;
  double to;
};
RefittedSpan refitted_span(int16_t body);

// True when t lies in the body's refitted span (never for NaN).
bool inside_refitted_span(int16_t body, double t);

// The corrections of the body's refitted series at t, as fitted_series_corrections gives them
// (the longitude series negated, FNR of the latitude series, the radius series), each series'
// segment found by bisection: the series cover their span without gaps or overlaps, so the
// segment that contains t is the one the linear search would find.
// Given:   t         Julian centuries since JD 2415020.0, inside the body's refitted span
//          series    the body's refitted series
// Returns: longitude degrees, latitude radians, radius AU (single)
void refitted_corrections(double t, const RefittedSeries& series, float& longitude, float& latitude,
                          float& radius);

}  // namespace astrekon::detail

#endif
