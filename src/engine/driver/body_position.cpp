/*
 * Turns a body's mean elements and its routine's corrections into an apparent geocentric longitude
 * and a motion indicator and, on request, a declination. The path runs from the orbit to the
 * heliocentric place, then to the place seen from the Earth, then through nutation and aberration.
 * The element table, the mean anomalies and the moment must be ready beforehand; work.correction
 * and work.eccentricity are overwritten for each body. Where values are rounded to single is part
 * of the result, so moving a to_single can change the last bits.
 */
#include "engine/driver/body_position.hpp"

#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/core/reduction.hpp"
#include "engine/driver/body_routines.hpp"
#include "engine/driver/declin.hpp"
#include "engine/driver/declination_store.hpp"
#include "engine/planets/kepler.hpp"

namespace astrekon::detail {

namespace {

// With e held within 0.8 of zero, 1 + e cos v stays at about 0.2 or more, so the radius formula
// cannot divide by zero.
constexpr double kEccentricityBound = 0.8;
constexpr double kZeroDenominator = 1e-15;  // replaces a denominator that is exactly 0
constexpr double kAberration = 9.9387e-05;  // radians

double guard_zero(double denominator) {
  return denominator == 0.0 ? kZeroDenominator : denominator;
}

double widen(float x) {
  return static_cast<double>(x);
}

}  // namespace

float body_position(WorkArea& work, const Moment& moment, int16_t body, BodyArrays arrays,
                    bool with_declination) {
  const auto b = static_cast<std::size_t>(body);
  const auto& element = work.elements[b];

  // Orbit.
  work.correction = CorrectionRecord{};
  call_body_routine(work, body, moment.t, moment.sun_mean_anomaly);
  const CorrectionRecord c = work.correction;

  double e = element[kEccentricity] + widen(c.eccentricity);
  // Dividing e by its magnitude keeps the sign, so -0.9 becomes -0.8; an e of zero never reaches
  // this division.
  if (std::fabs(e) > kEccentricityBound) e = e / std::fabs(e) * kEccentricityBound;
  work.eccentricity = e;

  const double m = widen(work.mean_anomaly[b]) + widen(c.mean_anomaly);
  float v = 0.0F;
  double unused_eccentric_anomaly = 0.0;
  KEPLER(work, v, unused_eccentric_anomaly, m);
  const double pi = kPiSlot;
  const double two_pi = kTwoPiSlot;

  float r = to_single(element[kSemiMajorAxis] / (elem::cos(widen(v)) * e + 1.0) * (1.0 - e * e));
  // The mean anomaly correction has already moved v through m, so it is taken off the mean
  // longitude correction here; otherwise it would count twice.
  const float orbital_longitude = FNR(to_single(
      widen(FND(v)) + (widen(FND(to_single(widen(c.mean_longitude) - widen(c.mean_anomaly)))) +
                       element[kPerihelion])));
  const float node = FNR(to_single(element[kNode]));
  const double u_exact = widen(orbital_longitude) - widen(node);
  const float u = to_single(u_exact);
  // The sine takes the unrounded difference and the cosine the rounded one; the two are not
  // interchangeable bit for bit.
  const float sin_u = to_single(elem::sin(u_exact));
  const float cos_u = to_single(elem::cos(widen(u)));
  const float inclination = FNR(to_single(element[kInclination]));
  r = to_single(widen(r) + widen(c.radius));

  // Heliocentric ecliptic position.
  const float p = to_single(elem::sin(widen(inclination)) * widen(sin_u));
  const float q = to_single(elem::cos(widen(inclination)) * widen(sin_u));
  const double latitude_exact = elem::asin(widen(p)) + widen(c.latitude);
  const float latitude = to_single(latitude_exact);
  const float sin_b = to_single(elem::sin(latitude_exact));
  const float cos_b = to_single(elem::cos(widen(latitude)));
  const double cu = guard_zero(widen(cos_u));
  const float k = FNR(c.longitude);
  // atan covers only half a turn, so a negative cos_u adds pi. With no inclination, node or
  // correction, u = 120 degrees gives atan(-1.732) = -60, then 120.
  float l = to_single(elem::atan(widen(q) / cu) + widen(k) + widen(node));
  if (cos_u < 0.0F) l = to_single(widen(l) + pi);
  if (widen(l) > two_pi) l = to_single(widen(l) - two_pi);

  // Motion indicator: the cosine of the body-Sun-Earth angle against its value at a station
  // for circular, coplanar orbits.
  const float big_r = moment.sun_distance;
  const float earth = moment.earth_longitude;
  const float projected = to_single(widen(r) * widen(cos_b));
  const float d = to_single(widen(l) - widen(earth));
  const double a = elem::pow(widen(r), 0.5);
  const float s = moment.sun_distance_root;
  const float g = to_single(elem::pow(widen(r), 1.5));
  const float h = moment.sun_distance_cubed_root;
  // For R = 1 and r = 4 this is 1 * 2 * 3 / (1 + 8) = 0.667; with the body at the Earth's
  // longitude the cosine is 1, so motion is -0.333, retrograde.
  const float w = to_single(widen(s) * a * (widen(s) + a) / (widen(h) + widen(g)));
  const float motion = to_single(widen(w) - elem::cos(widen(earth) - widen(l)));
  const float sd = to_single(elem::sin(widen(d)));
  const float cd = to_single(elem::cos(widen(d)));

  // Geocentric longitude and latitude: measured from the Sun's direction for the two inner
  // planets, from the body's heliocentric direction for all others.
  double longitude = 0.0;
  if (body == 3 || body == 4) {
    // n is positive while the projected radius is below R, so atan needs no quadrant step. For R =
    // 1, projected = 0.5 and d = 90 degrees the body stands 26.6 degrees short of the Sun's
    // direction.
    const double n = guard_zero(widen(big_r) - widen(projected) * widen(cd));
    longitude = elem::atan(-(widen(sd) * widen(projected)) / n) + widen(earth) + pi;
  } else {
    const double n = guard_zero(widen(projected) - widen(cd) * widen(big_r));
    longitude = elem::atan(widen(sd) * widen(big_r) / n) + widen(l);
  }
  const double n = guard_zero(widen(sd) * widen(cos_b) * widen(big_r));
  float geo_latitude = to_single(
      elem::atan(elem::sin(longitude - widen(l)) * (widen(projected) * widen(sin_b)) / n));

  // Apparent place: nutation, then the annual aberration in longitude.
  longitude = longitude + widen(FNR(moment.nutation_longitude));
  // The angle from the body to the Sun's direction, taken before aberration alters the longitude.
  // At 0 the longitude falls by the full constant, about 0.0057 degrees at latitude 0; at 180
  // degrees it rises by as much.
  const double x_exact = widen(earth) - longitude + pi;
  const float cx = to_single(elem::cos(x_exact));
  const float sx = to_single(elem::sin(widen(to_single(x_exact))));
  longitude = longitude - widen(cx) / elem::cos(widen(geo_latitude)) * kAberration;
  longitude = reduce_by_steps(longitude, two_pi);

  // The offset enters only the stored longitude; the declination and right ascension below use the
  // longitude without it.
  arrays.longitudes[b] = FNU(to_single(FNDDOUBLE(longitude) + widen(moment.offset)));
  arrays.motions[b] = FNR(motion);

  if (with_declination) {
    // Annual aberration in latitude, then the declination.
    geo_latitude =
        to_single(widen(geo_latitude) - elem::sin(widen(geo_latitude)) * widen(sx) * kAberration);
    float declination = 0.0F;
    DECLIN(moment.cos_obliquity, moment.sin_obliquity, geo_latitude, longitude, declination);
    const float correction = declination_correction(work, body, moment.t);
    arrays.declinations[b] =
        truncate_to_int16((widen(FND(declination)) - widen(correction)) * 100.0);
    if (arrays.geocentric != nullptr) {
      // The body's heliocentric place (r cos b at the longitude l, r sin b above the ecliptic)
      // less the Earth's (R at its longitude), from the values above.
      Geocentric& place = arrays.geocentric[b];
      place.latitude = widen(geo_latitude) * (180.0 / 3.14159265358979323846);
      const double height = widen(r) * widen(sin_b);
      // The law of cosines in the ecliptic plane, plus the height squared: projected 1.5, R 1, d 0
      // and height 0 give 0.5 AU.
      place.distance =
          elem::sqrt(widen(projected) * widen(projected) + widen(big_r) * widen(big_r) -
                     2.0 * widen(projected) * widen(big_r) * elem::cos(widen(d)) + height * height);
      place.right_ascension = right_ascension(moment.cos_obliquity, moment.sin_obliquity,
                                              widen(geo_latitude), longitude);
    }
  }
  return r;
}

}  // namespace astrekon::detail
