// The refitted ephemeris: residual corrections of the heliocentric orbits of Mercury to Pluto,
// Chiron and the four asteroids, fitted by tools/fit/fit_ephemeris.py.  Chiron's and the
// asteroids' cover 1800-01-01 to 2400-01-01 TT and are fitted to a JPL-based ephemeris
// (DE431-based files) through the written single-precision engine; the planets' cover the years
// 0 to 3000, fitted through the default evaluation in double to the same files over 1800-2400
// and to the same peer's analytical ephemeris outside (data/refitted-planet-segments.tsv).
//
// Each body has a longitude, a latitude and a radius series in the form of the minor bodies'
// fitted series (fitted_series.hpp), evaluated by the same routine; the three cover one span
// of T together.  For Chiron, the asteroids and Pluto the series take the place of the body's
// own corrections (they are fitted on top of the bare mean-element orbit); for Mercury to
// Neptune they are added to the corrections of the perturbation routines.  Outside a body's
// span the written corrections apply.
#ifndef ASTREKON_ENGINE_MINOR_REFITTED_HPP
#define ASTREKON_ENGINE_MINOR_REFITTED_HPP

#include <cstddef>
#include <cstdint>

#include "engine/minor/fitted_series.hpp"

namespace astrekon::detail {

// The first T (included) and the end (excluded) of the span a body's refitted series cover,
// Julian centuries since JD 2415020.0; an empty span (0, 0) for a body without them.
struct RefittedSpan {
  double from;
  double to;
};

// A direct index into one series' segments: its span cut into cells of equal width, each cell
// naming the segment that contains the cell's start (four cells to a segment).
struct SegmentCells {
  const std::uint16_t* first;  // per cell: the index of the segment at the cell's start
  std::size_t count;           // the number of cells
  double origin;               // the start of the series' span, Julian centuries
  double per_century;          // cells per Julian century
};

// A body's three refitted series, their indexes and how they apply.
struct RefittedSeries {
  SegmentList longitude;
  SegmentList latitude;
  SegmentList radius;
  SegmentCells longitude_cells;
  SegmentCells latitude_cells;
  SegmentCells radius_cells;
  RefittedSpan span;  // the span the three cover together
  bool replaces;      // true: in place of the body's own corrections; false: added to them
};

// The refitted series of a body index, or nullptr when it has none.
const RefittedSeries* refitted_series(int16_t body);

RefittedSpan refitted_span(int16_t body);

// True when t lies in the body's refitted span (never for NaN).
bool inside_refitted_span(int16_t body, double t);

// The segment of a series that contains t (from <= t < to), through its index: the cell of t
// gives a segment near it, and a step or two over the segments' starts finds the one whose
// start is the last at or before t, the segment a search over the whole series would find.
// Given:   list   a series whose segments cover its span without gaps or overlaps
//          cells  its index
//          t      Julian centuries since JD 2415020.0, inside the series' span
// Returns: the index of the segment in list
std::size_t segment_at(const SegmentList& list, const SegmentCells& cells, double t);

// The corrections of the body's refitted series at t, as fitted_series_corrections gives them
// (the longitude series negated, FNR of the latitude series, the radius series), each series'
// segment found through its index (segment_at): the series cover their span without gaps or
// overlaps, so the segment that contains t is the one the linear search would find.
// Given:   t         Julian centuries since JD 2415020.0, inside the body's refitted span
//          series    the body's refitted series
// Returns: longitude degrees, latitude radians, radius AU (single)
void refitted_corrections(double t, const RefittedSeries& series, float& longitude, float& latitude,
                          float& radius);

// refitted_corrections in the default evaluation: the same segments, each series' value from
// series_value (T double or Dual).
// Returns: longitude degrees, latitude radians, radius AU
template <typename T>
void refitted_corrections_of(T t, const RefittedSeries& series, T& longitude, T& latitude,
                             T& radius);

}  // namespace astrekon::detail

#endif
