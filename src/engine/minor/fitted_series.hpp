// Fitted series of the minor bodies: empirical trigonometric fits of the residuals of Chiron
// and the four asteroids from their mean-element orbits, each cut into time segments.
//
// A segment carries its own time origin, time scale, divisor and twelve 16-bit coefficients;
// its value is the sum of a constant and six harmonics of theta = (t - t0) / scale, divided by
// the divisor.  Every body has three series, always evaluated in the order longitude (degrees),
// latitude (degrees) and radius (AU), and one segment number shared by the three within a call.
#ifndef ASTREKON_ENGINE_MINOR_FITTED_SERIES_HPP
#define ASTREKON_ENGINE_MINOR_FITTED_SERIES_HPP

#include <cstddef>
#include <cstdint>

#include "engine/core/dual.hpp"

namespace astrekon::detail {

// The twelve coefficients of one segment: the constant term, then sine before cosine for each
// harmonic 1 to 5, then the sine of the sixth (there is no cosine of the sixth).
struct SeriesCoefficients {
  int16_t c0, s1, c1, s2, c2, s3, c3, s4, c4, s5, c5, s6;
};

// One segment of a fitted series, in the column order of its source table.
struct SeriesSegment {
  double from;    // first t of the segment (inclusive), Julian centuries since JD 2415020.0
  double to;      // end of the segment (exclusive)
  float t0;       // origin of the argument, Julian centuries
  float scale;    // time scale, Julian centuries per radian
  float divisor;  // divisor of the sum: a power of ten as written, any whole number refitted
  SeriesCoefficients coefficients;
};

// A read-only view of one series: its segments, ascending in t.
struct SegmentList {
  const SeriesSegment* segments;
  std::size_t count;

  template <std::size_t N>
  constexpr SegmentList(const SeriesSegment (&rows)[N])  // a table converts implicitly
      : segments(rows), count(N) {}
};

// SERIESTERM.  The value of one segment's series.
// Given:   t        Julian centuries since JD 2415020.0
//          t0       origin of the argument, Julian centuries (single)
//          scale    time scale, Julian centuries per radian (single)
//          divisor  divisor of the sum (single); 0 is taken as 1
//          c        the twelve coefficients
// Returns: value    sum / divisor (single), in the series' unit
// The sum is held in single precision and rounded after the first harmonic with the constant,
// after each of the harmonics 2 to 5 and after the sixth.  The first sine takes the argument in
// double, every other sine and cosine the argument rounded to single (or a multiple of it).  A
// coefficient of 0 contributes an exact 0 even where the argument is not finite, so that a
// cleared segment gives the value 0 whatever t, t0 and scale are.
void SERIESTERM(double t, float t0, float scale, float divisor, float& value,
                const SeriesCoefficients& c);

// SERIESCLEAR.  Sets the divisor to 0 and the twelve coefficients to 0; the origin, the scale
// and any earlier value are left alone.
// Returns: divisor, c
void SERIESCLEAR(float& divisor, SeriesCoefficients& c);

// The corrections of a minor body from its three fitted series, the routine that CHIRON,
// CERES, PALLAS, JUNO and VESTA share.
// Given:   t          Julian centuries since JD 2415020.0; the fits cover 0 <= t < 1
//          longitude_series, latitude_series, radius_series  the body's three segment lists
// Returns: longitude  longitude correction, degrees (single): the longitude series negated
//          latitude   latitude correction, radians (single): FNR of the latitude series
//          radius     radius correction, AU (single): the radius series as it stands
// Each series takes the segment that contains t; where none does, the segment number chosen by
// an earlier series of the same call stays in force, and a number beyond the series' own
// segments (or none at all) gives the value 0.  A t outside 0..1, NaN or an infinity gives
// values of 0 (the latitude correction FNR(0)).
void fitted_series_corrections(double t, SegmentList longitude_series, SegmentList latitude_series,
                               SegmentList radius_series, float& longitude, float& latitude,
                               float& radius);

// SERIESTERM in the default evaluation: the same sum, (c0 + the six harmonics of theta) / divisor,
// in double throughout (T double or Dual).  The sines and cosines of the multiples of theta come
// from the one pair of theta by angle addition.
// Given:   row  the segment; t, Julian centuries since JD 2415020.0
// Returns: the series' value in its unit
template <typename T>
T series_value(const SeriesSegment& row, T t);

// fitted_series_corrections in the default evaluation: the same choice of segments, each series'
// value from series_value.
// Returns: longitude degrees, latitude radians, radius AU
template <typename T>
void fitted_corrections(T t, SegmentList longitude_series, SegmentList latitude_series,
                        SegmentList radius_series, T& longitude, T& latitude, T& radius);

}  // namespace astrekon::detail

#endif
