#include "engine/minor/fitted_series.hpp"

#include <cmath>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/core/precision.hpp"

namespace astrekon::detail {

namespace {

// A coefficient times the sine or the cosine of x, in double.  A coefficient of 0 gives an
// exact 0 without taking the sine or cosine, which would be NaN for an infinite or NaN x; for
// a finite x the two agree up to the sign of a zero, which no later sum can see.
double sine_term(int16_t coefficient, double x) {
  return coefficient == 0 ? 0.0 : coefficient * elem::sin(x);
}

double cosine_term(int16_t coefficient, double x) {
  return coefficient == 0 ? 0.0 : coefficient * elem::cos(x);
}

}  // namespace

void SERIESTERM(double t, float t0, float scale, float divisor, float& value,
                const SeriesCoefficients& c) {
  const double divide_by = divisor == 0.0F ? 1.0 : static_cast<double>(divisor);

  // The argument in double and rounded to single; the first sine alone takes the double one.
  const double theta_double = (t - static_cast<double>(t0)) / static_cast<double>(scale);
  const double theta_single = to_single(theta_double);

  // First harmonic and the constant, the sum held in single from here on.
  float sum = to_single((cosine_term(c.c1, theta_single) + sine_term(c.s1, theta_double)) + c.c0);

  // Harmonics 2 to 5, the multiple of the single argument exact in double, the sum rounded to
  // single after each.
  const struct {
    int16_t sine, cosine;
  } harmonics[] = {{c.s2, c.c2}, {c.s3, c.c3}, {c.s4, c.c4}, {c.s5, c.c5}};
  double multiple = 2.0;
  for (const auto& h : harmonics) {
    const double x = multiple * theta_single;
    double cosine_part = 0.0;
    double sine_part = 0.0;
    if (h.cosine != 0 && h.sine != 0) {
      // Both terms of the harmonic: the sine and cosine of its argument taken together.
      double sin_x = 0.0;
      double cos_x = 0.0;
      elem::sincos(x, sin_x, cos_x);
      cosine_part = h.cosine * cos_x;
      sine_part = h.sine * sin_x;
    } else {
      cosine_part = cosine_term(h.cosine, x);
      sine_part = sine_term(h.sine, x);
    }
    sum = to_single((cosine_part + sine_part) + static_cast<double>(sum));
    multiple += 1.0;
  }

  // The sixth harmonic has its sine only.
  sum = to_single(sine_term(c.s6, 6.0 * theta_single) + static_cast<double>(sum));

  value = to_single(static_cast<double>(sum) / divide_by);
}

void SERIESCLEAR(float& divisor, SeriesCoefficients& c) {
  divisor = 0.0F;
  c = SeriesCoefficients{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void fitted_series_corrections(double t, SegmentList longitude_series, SegmentList latitude_series,
                               SegmentList radius_series, float& longitude, float& latitude,
                               float& radius) {
  const SegmentList series[] = {longitude_series, latitude_series, radius_series};
  float values[3] = {0.0F, 0.0F, 0.0F};

  // One segment number for the three series of the call; the origin likewise carries over
  // from one series to the next when a series loads no segment.
  int16_t segment = 0;
  float t0 = 0.0F;

  for (std::size_t i = 0; i < 3; ++i) {
    const SegmentList& list = series[i];
    float scale = 1.0F;
    float divisor = 0.0F;
    SeriesCoefficients c{};
    SERIESCLEAR(divisor, c);

    // The segment that contains t; NaN and infinities lie in none.
    for (std::size_t n = 0; n < list.count; ++n) {
      if (list.segments[n].from <= t && t < list.segments[n].to) {
        segment = static_cast<int16_t>(n + 1);
      }
    }

    // Load the segment if the number, perhaps left by an earlier series, is one of this
    // series' own; otherwise the cleared coefficients give the value 0.
    if (segment >= 1 && static_cast<std::size_t>(segment) <= list.count) {
      const SeriesSegment& row = list.segments[static_cast<std::size_t>(segment) - 1];
      t0 = row.t0;
      scale = row.scale;
      divisor = row.divisor;
      c = row.coefficients;
    } else {
      scale = 1.0F;
    }

    SERIESTERM(t, t0, scale, divisor, values[i], c);
  }

  longitude = -values[0];
  latitude = FNR(values[1]);
  radius = values[2];
}

template <typename T>
T series_value(const SeriesSegment& row, T t) {
  const SeriesCoefficients& c = row.coefficients;
  const double divide_by = row.divisor == 0.0F ? 1.0 : static_cast<double>(row.divisor);
  const T theta = (t - static_cast<double>(row.t0)) / static_cast<double>(row.scale);
  T s1;
  T c1;
  num::sincos(theta, s1, c1);
  // sin k theta and cos k theta from those of (k - 1) theta and theta.
  const int16_t sines[6] = {c.s1, c.s2, c.s3, c.s4, c.s5, c.s6};
  const int16_t cosines[6] = {c.c1, c.c2, c.c3, c.c4, c.c5, 0};
  T sk = s1;
  T ck = c1;
  T sum = T(static_cast<double>(c.c0));
  for (int k = 0; k < 6; ++k) {
    if (k > 0) {
      const T s_next = sk * c1 + ck * s1;
      ck = ck * c1 - sk * s1;
      sk = s_next;
    }
    sum = sum + static_cast<double>(sines[k]) * sk + static_cast<double>(cosines[k]) * ck;
  }
  return sum / divide_by;
}

template <typename T>
void fitted_corrections(T t, SegmentList longitude_series, SegmentList latitude_series,
                        SegmentList radius_series, T& longitude, T& latitude, T& radius) {
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const SegmentList series[] = {longitude_series, latitude_series, radius_series};
  T values[3] = {T(0.0), T(0.0), T(0.0)};
  std::size_t segment = 0;  // from 1; 0: none yet
  const double tv = num::value(t);
  for (std::size_t i = 0; i < 3; ++i) {
    const SegmentList& list = series[i];
    for (std::size_t n = 0; n < list.count; ++n) {
      if (list.segments[n].from <= tv && tv < list.segments[n].to) segment = n + 1;
    }
    if (segment >= 1 && segment <= list.count)
      values[i] = series_value(list.segments[segment - 1], t);
  }
  longitude = -values[0];
  latitude = values[1] * kRadiansPerDegree;
  radius = values[2];
}

template double series_value(const SeriesSegment&, double);
template Dual series_value(const SeriesSegment&, Dual);
template void fitted_corrections(double, SegmentList, SegmentList, SegmentList, double&, double&,
                                 double&);
template void fitted_corrections(Dual, SegmentList, SegmentList, SegmentList, Dual&, Dual&, Dual&);

}  // namespace astrekon::detail
