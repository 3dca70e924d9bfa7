#include "engine/driver/default_ephemeris.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/default_records.hpp"
#include "engine/core/dual.hpp"
#include "engine/core/epochs.hpp"
#include "engine/core/hand_over.hpp"
#include "engine/core/nutation.hpp"
#include "engine/minor/minor_bodies.hpp"
#include "engine/minor/refitted.hpp"
#include "engine/moon/lunar_series.hpp"
#include "engine/moon/lunar_series_refit_tables.hpp"
#include "engine/planets/elements.hpp"
#include "engine/planets/giants.hpp"
#include "engine/planets/inner_planet_term.hpp"
#include "engine/planets/inner_planets.hpp"
#include "engine/planets/kepler.hpp"
#include "engine/planets/pluto.hpp"
#include "engine/sun/sunlong.hpp"

namespace astrekon::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr double kEccentricityBound = 0.8;
constexpr double kAberration = 9.9387e-05;        // radians, the constant of aberration
constexpr double kSunAberration = 0.0056916;      // degrees AU: the Sun's aberration times R
constexpr double kKilometresPerAu = 149597870.7;  // the astronomical unit (IAU 2012)
constexpr int kFirstPlanet = 3;
constexpr int kLastBody = 15;

bool wanted(const DefaultInput& in, int body) {
  return (in.bodies & (1U << static_cast<unsigned>(body))) != 0;
}

// What every body of the moment shares.
template <typename T>
struct Shared {
  T t;
  T tj2000;
  T sun_longitude;       // geometric, radians (not reduced)
  T sun_distance;        // R, AU
  T sun_mean_anomaly;    // radians
  T nutation_longitude;  // degrees
  T sin_sun;             // of the Sun's geometric longitude
  T cos_sun;
  T sin_nutation;  // of the nutation in longitude
  T cos_nutation;
  T cos_obliquity;
  T sin_obliquity;
  std::array<T, kAnomalyCount> anomalies{};  // Mercury .. Jupiter, the Sun (inner planets)
};

// An eccentricity held within the bound Kepler's equation is solved for: the polynomials leave
// 0 .. 1 hundreds of centuries from now.
template <typename T>
T bounded_eccentricity(T e) {
  const double size = std::fabs(num::value(e));
  return size > kEccentricityBound ? e * (kEccentricityBound / size) : e;
}

// The Sun as SUNPOS forms it: the eccentricity and mean anomaly of the Earth's orbit, Kepler's
// equation, the five perturbations of the radius vector, and the longitude series.
template <typename T>
void sun_of(Shared<T>& s) {
  const T& tj = s.tj2000;
  const T j2 = tj * tj;
  const T e = bounded_eccentricity((0.016708617 - 4.2037e-05 * tj) - 1.236e-07 * j2);
  const T m =
      ((num::revolution_degrees(tj * 99.99736194) - (4.8e-06 * tj + 0.0001559) * j2) + 357.5291) *
      kRadiansPerDegree;
  const T v = true_anomaly(m, e);
  const auto argument = [&s](double rate, double constant) {
    return (num::revolution_degrees(s.t * rate) + constant) * kRadiansPerDegree;
  };
  const T p1 = argument(62.55209472, 153.23);
  const T p2 = argument(125.1041894, 216.57);
  const T p3 = argument(91.56766028, 312.69);
  const T p4 = argument(1236.853095, 350.74) - 0.00144 * s.t * s.t * kRadiansPerDegree;
  const T p5 = argument(183.1353208, 353.4);
  const T dr = 9.27e-06 * num::sin(p5) + 1.627e-05 * num::sin(p3) + 1.575e-05 * num::sin(p2) +
               5.43e-06 * num::sin(p1) + 3.076e-05 * num::cos(p4);
  s.sun_distance = (1.0 - e * e) / (1.0 + e * num::cos(v)) * 1.000001018 + dr;
  s.sun_longitude = sun_series_longitude(tj);
  s.sun_mean_anomaly = m;
}

// The mean anomaly of a body, radians.
template <typename T>
T mean_anomaly(const OrbitElements<T>& e) {
  return (e.mean_longitude - e.perihelion) * kRadiansPerDegree;
}

// The corrections of a body's own routine: its refitted series inside their span (in place of
// or added to the written ones), else the written ones.
template <typename T>
Corrections<T> corrections_of(int body, const Shared<T>& s, const OrbitElements<T>& e,
                              bool amend_ceres, bool refitted) {
  Corrections<T> c;
  const auto b16 = static_cast<int16_t>(body);
  if (refitted) {
    const RefittedSeries& series = *refitted_series(b16);
    T longitude;
    T latitude;
    T radius;
    refitted_corrections_of(s.t, series, longitude, latitude, radius);
    if (!series.replaces) c = corrections_of(body, s, e, amend_ceres, false);
    c.longitude = c.longitude + longitude;
    c.latitude = c.latitude + latitude;
    c.radius = c.radius + radius;
    return c;
  }
  if (body <= 5) return inner_planet_corrections(body, s.t, s.anomalies);
  if (body <= 9) return giant_corrections(body, s.t, e.eccentricity);
  if (body == 10) {
    c.longitude = pluto_longitude_correction(s.t);
    return c;
  }
  minor_body_corrections(body, amend_ceres, s.t, c.longitude, c.latitude, c.radius);
  return c;
}

// Just outside a refitted span (Mars to Pluto; Chiron and the asteroids have no default place
// there), the refitted corrections' difference from the written ones at the span's end, added
// to the written corrections with its weight (hand_over_weight), so that the place does not step
// at the end.  Returns the weight (0 where nothing is added).
template <typename T>
T hand_over(int body, T t, Corrections<T>& c) {
  const RefittedSeries* series = body <= 10 ? refitted_series(static_cast<int16_t>(body)) : nullptr;
  if (series == nullptr) return T(0.0);
  double edge = 0.0;
  const T w = hand_over_weight(t, series->span.from, series->span.to, edge);
  if (num::value(w) == 0.0) return w;
  // The span's last moment is the double before its end.
  const double at = edge == series->span.to ? std::nextafter(edge, -HUGE_VAL) : edge;
  double longitude = 0.0;
  double latitude = 0.0;
  double radius = 0.0;
  refitted_corrections_of(at, *series, longitude, latitude, radius);
  // Pluto's refitted corrections replace its written one; the others' are added to theirs.
  if (series->replaces) longitude -= pluto_longitude_correction(at);
  c.longitude = c.longitude + w * longitude;
  c.latitude = c.latitude + w * latitude;
  c.radius = c.radius + w * radius;
  return w;
}

// The place of a body from its apparent longitude and latitude (radians), with the
// declination and right ascension on the moment's obliquity.
template <typename T>
struct Apparent {
  T longitude;        // radians
  T latitude;         // radians
  T distance;         // AU
  T declination;      // radians
  T right_ascension;  // radians
};

// The declination and right ascension from the sines and cosines of the apparent longitude
// and latitude.
template <typename T>
void equatorial(const Shared<T>& s, Apparent<T>& a, const T& sin_l, const T& cos_l, const T& sin_b,
                const T& cos_b) {
  a.declination = num::asin(s.cos_obliquity * sin_b + s.sin_obliquity * cos_b * sin_l);
  a.right_ascension =
      num::atan2(sin_l * cos_b * s.cos_obliquity - sin_b * s.sin_obliquity, cos_l * cos_b);
}

template <typename T>
void equatorial(const Shared<T>& s, Apparent<T>& a) {
  T sin_l;
  T cos_l;
  num::sincos(a.longitude, sin_l, cos_l);
  T sin_b;
  T cos_b;
  num::sincos(a.latitude, sin_b, cos_b);
  equatorial(s, a, sin_l, cos_l, sin_b, cos_b);
}

// The sine and cosine of x - d from those of x, for |d| below kSmallTurn (the aberration, up
// to 1e-4 radian over the cosine of the latitude), by the Taylor series of the sine and cosine
// of d to the fifth order (the next terms, d^6 / 720 and d^7 / 5040, below 2e-21).
constexpr double kSmallTurn = 1e-3;
template <typename T>
void turned_back(const T& sin_x, const T& cos_x, const T& d, T& sin_out, T& cos_out) {
  const T d2 = d * d;
  const T c = 1.0 - d2 * (0.5 - d2 * (1.0 / 24.0));
  const T sd = d * (1.0 - d2 * ((1.0 / 6.0) - d2 * (1.0 / 120.0)));
  sin_out = sin_x * c - cos_x * sd;
  cos_out = cos_x * c + sin_x * sd;
}

// A rate per Julian century as a rate per day; NaN where no rates are carried.
double per_day(double) {
  return std::numeric_limits<double>::quiet_NaN();
}
double per_day(Dual x) {
  return x.d / kDaysPerCentury;
}

template <typename T>
void store(const Apparent<T>& a, double offset, DefaultPlace& p) {
  const T longitude = a.longitude * kDegreesPerRadian + offset;
  const T latitude = a.latitude * kDegreesPerRadian;
  const T declination = a.declination * kDegreesPerRadian;
  const T right_ascension = a.right_ascension * kDegreesPerRadian;
  p.longitude = num::circle_degrees(num::value(longitude));
  p.latitude = num::value(latitude);
  p.distance = num::value(a.distance);
  p.declination = num::value(declination);
  p.right_ascension = num::circle_degrees(num::value(right_ascension));
  p.longitude_speed = per_day(longitude);
  p.latitude_speed = per_day(latitude);
  p.distance_speed = per_day(a.distance);
  p.declination_speed = per_day(declination);
  p.right_ascension_speed = per_day(right_ascension);
}

// A body's heliocentric ecliptic place from its mean elements and corrections, and what its
// Keplerian velocity is made from.
template <typename T>
struct Heliocentric {
  T longitude;  // radians (not reduced)
  T latitude;   // radians
  T radius;     // AU
  T eccentricity;
  T true_anomaly;  // radians
  T sin_u, cos_u;  // of the argument of latitude
  T sin_i, cos_i;  // of the inclination
};

// The orbit of the mean elements el with the corrections c: Kepler's equation on the corrected
// eccentricity and mean anomaly, the radius, latitude and longitude with their corrections.
template <typename T>
Heliocentric<T> heliocentric(const OrbitElements<T>& el, const Corrections<T>& c) {
  Heliocentric<T> h;
  h.eccentricity = bounded_eccentricity(el.eccentricity + c.eccentricity);
  const T& e = h.eccentricity;
  h.true_anomaly = true_anomaly(mean_anomaly(el) + c.mean_anomaly, e);
  const T& v = h.true_anomaly;
  h.radius = el.semi_major_axis * (1.0 - e * e) / (1.0 + e * num::cos(v)) + c.radius;
  const T node = el.node * kRadiansPerDegree;
  const T u = (v + (c.mean_longitude - c.mean_anomaly) + el.perihelion * kRadiansPerDegree) - node;
  num::sincos(u, h.sin_u, h.cos_u);
  num::sincos(el.inclination * kRadiansPerDegree, h.sin_i, h.cos_i);
  h.longitude = num::atan2(h.cos_i * h.sin_u, h.cos_u) + c.longitude * kRadiansPerDegree + node;
  h.latitude = num::asin(h.sin_i * h.sin_u) + c.latitude;
  return h;
}

constexpr double kGauss = 0.01720209895;          // radians a day, the Gaussian constant
constexpr double kLightDaysPerAu = 0.0057755183;  // days, the light time of one AU

// The body's heliocentric ecliptic vector (AU) as the light seen at the moment left it: its
// place less the light time times its velocity on the Keplerian orbit of its elements, the light
// time that of its distance from the Earth, taken with the weight given (1 for the planets
// inside their refitted span, fading to 0 as they hand over to the written tables outside it,
// 0 for Chiron and the asteroids, whose series carry the light time themselves).  The
// perturbations and corrections move a planet by under 1e-5 degrees in its light time (some
// 0.006 days for Mercury, 0.24 for Pluto), which the refitted series take up.
// Given:   s  the moment's Sun; el the elements; h the place; sin_l .. cos_b those of its
//          longitude and latitude; weight as above
// Returns: x, y, z; distance, the body's true distance from the Earth (AU), that of its place
//          at the moment (the light time's own)
template <typename T>
void seen_vector(const Shared<T>& s, const OrbitElements<T>& el, const Heliocentric<T>& h,
                 const T& sin_l, const T& cos_l, const T& sin_b, const T& cos_b, const T& weight,
                 T& x, T& y, T& z, T& distance) {
  const T projected = h.radius * cos_b;
  x = projected * cos_l;
  y = projected * sin_l;
  z = h.radius * sin_b;
  const T gx = x + s.sun_distance * s.cos_sun;
  const T gy = y + s.sun_distance * s.sin_sun;
  distance = num::sqrt(gx * gx + gy * gy + z * z);
  if (num::value(weight) == 0.0) return;
  const T tau = distance * (kLightDaysPerAu * weight);
  // The rates of the true anomaly, the radius, the longitude and the latitude (per day).
  const T& e = h.eccentricity;
  T sin_v;
  T cos_v;
  num::sincos(h.true_anomaly, sin_v, cos_v);
  const T a = el.semi_major_axis;
  const T q = 1.0 + e * cos_v;
  const T p = 1.0 - e * e;
  const T v_rate = kGauss / (a * num::sqrt(a)) * q * q / (p * num::sqrt(p));
  const T r_rate = a * p * e * sin_v / (q * q) * v_rate;
  const T orbit_sin_b = h.sin_i * h.sin_u;
  const T cos2_b = 1.0 - orbit_sin_b * orbit_sin_b;
  const T l_rate = v_rate * h.cos_i / cos2_b;
  const T b_rate = v_rate * h.sin_i * h.cos_u / num::sqrt(cos2_b);
  const T r_l = projected * l_rate;
  const T r_b = h.radius * b_rate;
  x = x - tau * (r_rate * cos_b * cos_l - r_b * sin_b * cos_l - r_l * sin_l);
  y = y - tau * (r_rate * cos_b * sin_l - r_b * sin_b * sin_l + r_l * cos_l);
  z = z - tau * (r_rate * sin_b + r_b * cos_b);
}

// One body 3..15: its heliocentric orbit, the geocentric vector, the apparent place.
template <typename T>
void body_of(int body, const Shared<T>& s, const DefaultInput& in, DefaultPlace& p) {
  const OrbitElements<T> el = mean_elements(body, s.t);
  const bool refitted = inside_refitted_span(static_cast<int16_t>(body), num::value(s.t));
  Corrections<T> c = corrections_of(body, s, el, in.amend_ceres, refitted);
  const T handed = refitted ? T(1.0) : hand_over(body, s.t, c);
  const Heliocentric<T> h = heliocentric(el, c);
  const T& l = h.longitude;
  const T& r = h.radius;

  // The geocentric vector: the body's heliocentric one less the Earth's, which lies at R
  // opposite the Sun.  The distance given is the true one, of the body's place at the moment;
  // the direction is that of the light seen.
  T sin_l;
  T cos_l;
  num::sincos(l, sin_l, cos_l);
  T sin_b;
  T cos_b;
  num::sincos(h.latitude, sin_b, cos_b);
  T x;
  T y;
  T z;
  Apparent<T> a;
  seen_vector(s, el, h, sin_l, cos_l, sin_b, cos_b, body <= 10 ? handed : T(0.0), x, y, z,
              a.distance);
  x = x + s.sun_distance * s.cos_sun;
  y = y + s.sun_distance * s.sin_sun;
  const T rho = num::sqrt(x * x + y * y);
  const T seen_distance = num::sqrt(rho * rho + z * z);
  const T longitude = num::atan2(y, x) + s.nutation_longitude * kRadiansPerDegree;
  const T latitude = num::atan2(z, rho);

  // The annual aberration in longitude and in latitude, by the angle of the Sun from the body:
  // its sine and cosine from the vector's direction turned by the nutation.
  const T cos_lambda = (x * s.cos_nutation - y * s.sin_nutation) / rho;
  const T sin_lambda = (y * s.cos_nutation + x * s.sin_nutation) / rho;
  const T cos_x = s.cos_sun * cos_lambda + s.sin_sun * sin_lambda;
  const T sin_x = s.sin_sun * cos_lambda - s.cos_sun * sin_lambda;
  const T sin_beta = z / seen_distance;
  const T cos_beta = rho / seen_distance;
  const T d_longitude = cos_x / cos_beta * kAberration;
  const T d_latitude = sin_beta * sin_x * kAberration;
  a.longitude = longitude - d_longitude;
  a.latitude = latitude - d_latitude;
  if (std::fabs(num::value(d_longitude)) < kSmallTurn) {
    // The apparent place's sines and cosines turned from the geometric ones.
    T sin_apparent_l;
    T cos_apparent_l;
    turned_back(sin_lambda, cos_lambda, d_longitude, sin_apparent_l, cos_apparent_l);
    T sin_apparent_b;
    T cos_apparent_b;
    turned_back(sin_beta, cos_beta, d_latitude, sin_apparent_b, cos_apparent_b);
    equatorial(s, a, sin_apparent_l, cos_apparent_l, sin_apparent_b, cos_apparent_b);
  } else {
    equatorial(s, a);
  }
  if (body == 10 && !refitted) {
    // The written declination correction, which the refitted span does without, weighs in as
    // the refitted corrections hand over.
    a.declination =
        a.declination - (1.0 - handed) * pluto_declination_correction(s.t) * kRadiansPerDegree;
  }
  store(a, in.offset, p);

  // The motion indicator, as the written engine forms it, in double.
  const double rv = num::value(r);
  const double big_r = num::value(s.sun_distance);
  const double sr = elem::sqrt(big_r);
  const double a_root = elem::sqrt(rv);
  const double w = sr * a_root * (sr + a_root) / (big_r * sr + rv * a_root);
  p.motion = w - elem::cos(num::value(s.sun_longitude) + kPi - num::value(l));
  p.heliocentric_distance = rv;
}

// The Sun and what the planets share with it: its orbit, the mean anomalies of the inner
// planets' perturbations, the sines and cosines of its longitude.
template <typename T>
void sun_and_anomalies_of(Shared<T>& s) {
  sun_of(s);
  num::sincos(s.sun_longitude, s.sin_sun, s.cos_sun);
  for (int b = kFirstPlanet; b <= 6; ++b) {
    s.anomalies[static_cast<std::size_t>(b - kFirstPlanet)] = mean_anomaly(mean_elements(b, s.t));
  }
  s.anomalies[kSu] = s.sun_mean_anomaly;
}

template <typename T>
void evaluate(const DefaultInput& in, DefaultPositions& out) {
  Shared<T> s;
  s.t = num::variable<T>(in.t);
  s.tj2000 = num::variable<T>(in.tj2000);
  T nutation_obliquity;
  nutation_of(s.tj2000, s.nutation_longitude, nutation_obliquity);
  const T obliquity = in.obliquity_given
                          ? T(in.obliquity)
                          : (mean_obliquity_of(s.tj2000) + nutation_obliquity) * kRadiansPerDegree;
  num::sincos(obliquity, s.sin_obliquity, s.cos_obliquity);
  out.nutation_longitude = num::value(s.nutation_longitude);
  out.nutation_obliquity = num::value(nutation_obliquity);
  out.obliquity = num::value(obliquity);

  num::sincos(s.nutation_longitude * kRadiansPerDegree, s.sin_nutation, s.cos_nutation);
  if ((in.bodies & ~(1U << 2)) != 0) {
    sun_and_anomalies_of(s);
    out.sun_geometric_longitude =
        num::circle_degrees(num::value(s.sun_longitude) * kDegreesPerRadian) * kRadiansPerDegree;
  }

  if (wanted(in, 1)) {
    // The Sun: its geometric longitude with the nutation and the aberration of its distance.
    Apparent<T> a;
    a.longitude = s.sun_longitude +
                  (s.nutation_longitude - kSunAberration / s.sun_distance) * kRadiansPerDegree;
    a.latitude = T(0.0);
    a.distance = s.sun_distance;
    equatorial(s, a);
    store(a, in.offset, out.places[1]);
  }
  if (wanted(in, 2)) {
    double edge = 0.0;
    const T refitted = hand_over_weight(s.t, kLunarSeriesFrom, kLunarSeriesTo, edge);
    const LunarPlace<T> moon = moon_place(s.tj2000, s.nutation_longitude, refitted);
    Apparent<T> a;
    a.longitude = moon.longitude * kRadiansPerDegree;
    a.latitude = moon.latitude * kRadiansPerDegree;
    a.distance = moon.distance * (1.0 / kKilometresPerAu);
    equatorial(s, a);
    store(a, in.offset, out.places[2]);
    out.moon_distance_km = num::value(moon.distance);
    out.moon_node =
        num::circle_degrees(num::value(in.true_node ? moon.true_node : moon.mean_node) + in.offset);
  }
  for (int b = kFirstPlanet; b <= kLastBody; ++b) {
    if (wanted(in, b)) body_of(b, s, in, out.places[static_cast<std::size_t>(b)]);
  }
}

}  // namespace

DefaultOrbit default_orbit(int body, double t, double tj2000) {
  Shared<double> s;
  s.t = t;
  s.tj2000 = tj2000;
  double nutation_obliquity = 0.0;
  nutation_of(s.tj2000, s.nutation_longitude, nutation_obliquity);
  sun_and_anomalies_of(s);
  const OrbitElements<double> el = mean_elements(body, t);
  const RefittedSeries* series = refitted_series(static_cast<int16_t>(body));
  const Corrections<double> c = series != nullptr && series->replaces
                                    ? Corrections<double>{}
                                    : corrections_of(body, s, el, false, false);
  const Heliocentric<double> h = heliocentric(el, c);
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double distance = 0.0;
  seen_vector(s, el, h, elem::sin(h.longitude), elem::cos(h.longitude), elem::sin(h.latitude),
              elem::cos(h.latitude), body <= 10 ? 1.0 : 0.0, x, y, z, distance);
  return {s.sun_longitude + kPi,
          s.sun_distance,
          s.nutation_longitude * kRadiansPerDegree,
          elem::atan2(y, x),
          elem::atan2(z, elem::sqrt(x * x + y * y)),
          elem::sqrt(x * x + y * y + z * z)};
}

void default_positions(const DefaultInput& in, DefaultPositions& out) {
  if (!(std::fabs(in.t) < kDefaultCenturies)) {
    DefaultInput unavailable = in;
    unavailable.t = std::numeric_limits<double>::quiet_NaN();
    unavailable.tj2000 = unavailable.t;
    evaluate<double>(unavailable, out);
    return;
  }
  if (in.speeds) {
    evaluate<Dual>(in, out);
  } else {
    evaluate<double>(in, out);
  }
}

}  // namespace astrekon::detail
