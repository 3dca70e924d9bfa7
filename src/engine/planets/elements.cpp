#include "engine/planets/elements.hpp"

#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/core/reduction.hpp"
#include "engine/planets/element_table.hpp"

namespace astrekon::detail {

namespace {

// d0 + t (d1 + t (d2 + t d3)), in that nested order.
double evaluate(const ElementPolynomial& p, double t) {
  return p.c0 + t * (p.c1 + t * (p.c2 + t * p.c3));
}

}  // namespace

void ELEMENTS(WorkArea& work, double t) {
  const double t2 = t * t;
  for (std::size_t i = 0; i < kElementTable.size(); ++i) {
    const ElementRow& row = kElementTable[i];
    auto& e = work.elements[i + kFirstElementBody];
    const ElementPolynomial& l = row.mean_longitude;

    // The linear term enters only through its unfinished revolution, which keeps the mean
    // longitude accurate far from the epoch.
    const double rate = l.c1 * 0.002777777777777778;  // revolutions per century
    const double mean_longitude = t2 * (l.c3 * t + l.c2) + FNFRAC(rate * t) + l.c0;
    // Brought into 0..360 by whole steps (above 360 down, then below 0 up; for any value only
    // one of the two runs, so the order of the two loops does not matter).
    e[kMeanLongitude] = reduce_by_steps(mean_longitude, 360.0);
    e[kDailyMotion] = (l.c3 + l.c2) * 2.7378507871321012e-05 + rate * 0.009856263;
    e[kPerihelion] = evaluate(row.perihelion, t);
    e[kNode] = evaluate(row.node, t);
    e[kEccentricity] = evaluate(row.eccentricity, t);
    e[kInclination] = evaluate(row.inclination, t);
    e[kSemiMajorAxis] = row.semi_major_axis;
  }
}

namespace {

template <typename T>
T polynomial(const ElementPolynomial& p, T t) {
  return p.c0 + t * (p.c1 + t * (p.c2 + t * p.c3));
}

}  // namespace

template <typename T>
OrbitElements<T> mean_elements(int body, T t) {
  const ElementRow& row = kElementTable[static_cast<std::size_t>(body - kFirstElementBody)];
  const ElementPolynomial& l = row.mean_longitude;
  OrbitElements<T> e;
  const T revolutions = t * (l.c1 / 360.0);
  e.mean_longitude =
      num::circle_degrees(t * t * (l.c3 * t + l.c2) + num::revolution_degrees(revolutions) + l.c0);
  e.perihelion = polynomial(row.perihelion, t);
  e.node = polynomial(row.node, t);
  e.eccentricity = polynomial(row.eccentricity, t);
  e.inclination = polynomial(row.inclination, t);
  e.semi_major_axis = row.semi_major_axis;
  return e;
}

template OrbitElements<double> mean_elements(int, double);
template OrbitElements<Dual> mean_elements(int, Dual);

}  // namespace astrekon::detail
