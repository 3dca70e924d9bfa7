// The minor bodies over 1900-2000 as a host sees them: the heliocentric distance that CALC
// returns stays between the orbit's perihelion and aphelion, and the apparent longitude stays
// within a few degrees of an independent Keplerian position from the same mean elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astrekon/astrekon.h"
#include "engine/planets/element_table.hpp"
#include "host_call.hpp"

namespace {

using astrekon::detail::ElementPolynomial;
using astrekon::detail::ElementRow;
using astrekon::detail::kElementTable;
using astrekon::detail::kFirstElementBody;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

double at(const ElementPolynomial& p, double t) {
  return ((p.c3 * t + p.c2) * t + p.c1) * t + p.c0;
}

struct Place {
  double longitude;  // apparent geocentric longitude, degrees
  double radius;     // heliocentric distance, AU
};

// The exported CALC in the single-body mode at T, with no offset.
Place calc_single(int16_t body, double t) {
  astrekon::detail::CalcInput in;
  in.t = t;
  in.julian_day = 2415020.0 + 36525.0 * t;
  in.mode = 1;
  in.body = body;
  in.obliquity = static_cast<float>(23.44 * kDeg);
  astrekon::testing::Host host;
  host.call(in);
  return {host.longitudes[static_cast<std::size_t>(body)], host.radius};
}

// The geocentric longitude, degrees, of a Keplerian orbit from the element table's mean
// elements, seen from an Earth on a mean orbit; nutation and aberration (well under 0.01
// degree) are left out.
double keplerian_longitude(const ElementRow& row, double t) {
  const double mean_longitude = at(row.mean_longitude, t) * kDeg;
  const double perihelion = at(row.perihelion, t) * kDeg;
  const double node = at(row.node, t) * kDeg;
  const double e = at(row.eccentricity, t);
  const double inclination = at(row.inclination, t) * kDeg;
  const double m = mean_longitude - perihelion;
  double ecc = m;
  for (int i = 0; i < 50; ++i) ecc -= (ecc - e * std::sin(ecc) - m) / (1.0 - e * std::cos(ecc));
  const double v = 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(ecc / 2.0),
                                    std::sqrt(1.0 - e) * std::cos(ecc / 2.0));
  const double r = row.semi_major_axis * (1.0 - e * std::cos(ecc));
  const double u = v + perihelion - node;
  const double x =
      r * (std::cos(node) * std::cos(u) - std::sin(node) * std::sin(u) * std::cos(inclination));
  const double y =
      r * (std::sin(node) * std::cos(u) + std::cos(node) * std::sin(u) * std::cos(inclination));
  // The Earth: mean anomaly and mean longitude of the Sun for the 1900 epoch, the equation of
  // the centre and the radius vector to the first powers of the eccentricity.
  const double g = (358.47583 + 35999.04975 * t) * kDeg;
  const double e_earth = 0.01675104 - 0.0000418 * t;
  const double sun = (279.69668 + 36000.76892 * t) * kDeg + 2.0 * e_earth * std::sin(g) +
                     1.25 * e_earth * e_earth * std::sin(2.0 * g);
  const double big_r = 1.00014 - e_earth * std::cos(g) - 0.00014 * std::cos(2.0 * g);
  const double earth = sun + kPi;
  const double dx = x - big_r * std::cos(earth);
  const double dy = y - big_r * std::sin(earth);
  return std::atan2(dy, dx) / kDeg;
}

double angle_between(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// Measured over 1900-2000 (every 18 days): the distance leaves the mean orbit's perihelion
// and aphelion by at most 0.021 AU (Chiron) and 0.017 AU (asteroids); the longitude moves from
// the Keplerian one by at most 0.545 (Chiron), 0.928 (Ceres), 4.878 (Pallas), 3.004 (Juno) and
// 0.708 (Vesta) degrees, and by no more than 0.02 degree with the corrections left out.  Each
// body's bound is its measured largest correction plus a margin of 0.1 degree.
TEST(MinorBodiesPhysical, DistanceAndLongitudeOverTheCentury) {
  constexpr int kSteps = 2000;
  constexpr double kRadiusMargin = 0.01;    // of the semi-major axis, for the radius correction
  constexpr double kLongitudeMargin = 0.1;  // degrees, above each body's measured largest
  constexpr double kLeastLongitude = 0.1;   // degrees: and the corrections are applied at all
  const char* const names[] = {"Chiron", "Ceres", "Pallas", "Juno", "Vesta"};
  const double measured[] = {0.545, 0.928, 4.878, 3.004, 0.708};  // degrees, as above
  for (int16_t body = 11; body <= 15; ++body) {
    const char* name = names[body - 11];
    const double most_longitude = measured[body - 11] + kLongitudeMargin;
    const ElementRow& row = kElementTable[static_cast<std::size_t>(body - kFirstElementBody)];
    const double margin = kRadiusMargin * row.semi_major_axis;
    double largest_change = 0.0;
    for (int i = 0; i < kSteps; ++i) {
      const double t = static_cast<double>(i) / kSteps;
      const Place p = calc_single(body, t);
      const double e = at(row.eccentricity, t);
      EXPECT_GE(p.radius, row.semi_major_axis * (1.0 - e) - margin) << name << " at T = " << t;
      EXPECT_LE(p.radius, row.semi_major_axis * (1.0 + e) + margin) << name << " at T = " << t;
      largest_change =
          std::max(largest_change, angle_between(p.longitude, keplerian_longitude(row, t)));
    }
    EXPECT_LT(largest_change, most_longitude) << name;
    EXPECT_GT(largest_change, kLeastLongitude) << name;
  }
}

}  // namespace
