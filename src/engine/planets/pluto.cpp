#include "engine/planets/pluto.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/elementary.hpp"
#include "engine/core/hand_over.hpp"
#include "engine/core/precision.hpp"
#include "engine/planets/pluto_segments.hpp"

namespace astrekon::detail {

namespace {

// One term of a segment polynomial: the coefficient, times t, or times pow(t, power).
double term(double coefficient, int power, double t) {
  if (power == 0) return coefficient;
  if (power == 1) return coefficient * t;
  return coefficient * elem::pow(t, static_cast<double>(power));
}

// The polynomial of the segment that holds t (lower bound included, upper excluded), its terms
// summed in written order, from the highest power down.  A t that is not a number lies in no
// segment and gives NaN.
template <std::size_t N>
double segment_value(const std::array<PlutoSegment, N>& segments, double t) {
  if (std::isnan(t)) return std::numeric_limits<double>::quiet_NaN();
  std::size_t i = 0;
  while (i + 1 < N && t >= segments[i + 1].lower) ++i;
  const PlutoSegment& segment = segments[i];
  double sum = term(segment.coefficients[0], segment.degree, t);
  for (int k = 1; k <= segment.degree; ++k) {
    sum = sum + term(segment.coefficients[static_cast<std::size_t>(k)], segment.degree - k, t);
  }
  return sum;
}

// The index of the segment that holds t (as segment_value finds it).
template <std::size_t N>
std::size_t segment_of(const std::array<PlutoSegment, N>& segments, double t) {
  std::size_t i = 0;
  while (i + 1 < N && t >= segments[i + 1].lower) ++i;
  return i;
}

// The polynomial of one segment at t, by Horner's rule.
template <typename T>
T polynomial(const PlutoSegment& segment, T t) {
  T sum = T(segment.coefficients[0]);
  for (int k = 1; k <= segment.degree; ++k) {
    sum = sum * t + segment.coefficients[static_cast<std::size_t>(k)];
  }
  return sum;
}

// The default's correction: the polynomial of the segment that holds t, and for
// kPlutoHandOverCenturies after the segment's start that of the segment before it too, their
// weights moving linearly from the one before to this one, so that the correction does not step
// at the join.
template <typename T, std::size_t N>
T horner(const std::array<PlutoSegment, N>& segments, T t) {
  const std::size_t i = segment_of(segments, num::value(t));
  const T own = polynomial(segments[i], t);
  if (i == 0 || !(num::value(t) - segments[i].lower < kPlutoHandOverCenturies)) return own;
  const T w = (t - segments[i].lower) * (1.0 / kPlutoHandOverCenturies);
  return own * w + polynomial(segments[i - 1], t) * (1.0 - w);
}

}  // namespace

template <typename T>
T pluto_longitude_correction(T t) {
  return horner(kPlutoLongitude, t);
}
template <typename T>
T pluto_declination_correction(T t) {
  return horner(kPlutoDeclination, t);
}
template double pluto_longitude_correction(double);
template Dual pluto_longitude_correction(Dual);
template double pluto_declination_correction(double);
template Dual pluto_declination_correction(Dual);

void PLUTO(float& longitude, double t) {
  longitude = to_single(segment_value(kPlutoLongitude, t));
}

void PLUTOCORR(float& declination, double t) {
  declination = to_single(segment_value(kPlutoDeclination, t));
}

}  // namespace astrekon::detail
