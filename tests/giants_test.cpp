// The giant planets: which outputs each planet writes, the Uranus and Neptune sums and Saturn's
// latitude against sums written out from the printed tables, the division by the eccentricity,
// and defined results for bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/angles.hpp"
#include "engine/planets/giants.hpp"

namespace {

using namespace astrekon::detail;
using std::cos;
using std::sin;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// 12345 is exact in single precision, so comparing a field with it needs no tolerance. Every
// Outputs field starts from this value until it is assigned.
constexpr float kSentinel = 12345.0F;

// Marks a rounding point: whatever stands inside is worked out in double and rounded to single
// once, here. Moving a call to this helper, or splitting the expression inside it, can change the
// last bit of a result, and the comparisons below are exact.
float single(double x) {
  return static_cast<float>(x);
}

// One set of the six corrections, held as floats like the engine's results so that both sides of a
// comparison have the same precision. Both the wrapper around GIANTS and the reference functions
// return it, which lets expect_same compare them field by field.
struct Outputs {
  float longitude = kSentinel;
  float radius = kSentinel;
  float mean_longitude = kSentinel;
  float eccentricity = kSentinel;
  float mean_anomaly = kSentinel;
  float latitude = kSentinel;
};

// Copies the record by field name, so the order of fields in CorrectionRecord does not matter to
// the tests. The body numbers used with it are 6 for Jupiter, 7 for Saturn, 8 for Uranus and 9 for
// Neptune.
Outputs giants(double t, int16_t body, double e) {
  const astrekon::detail::CorrectionRecord c = GIANTS(t, body, e);
  Outputs o;
  o.longitude = c.longitude;
  o.radius = c.radius;
  o.mean_longitude = c.mean_longitude;
  o.eccentricity = c.eccentricity;
  o.mean_anomaly = c.mean_anomaly;
  o.latitude = c.latitude;
  return o;
}

// The common auxiliary angles as single values widened to double.
struct Common {
  // The fields are double although they hold single values. As floats, 2 * h and nu * nu would be
  // evaluated in single, and sin and cos would pick their float overloads, so the reference sums
  // would no longer agree to the last bit.
  double nu, p, q, s, w, g, h;
};

// Each linear angle is rounded to single before FNUNEG sees it, while w and h are combined in
// double from the finished angles and rounded afterwards. The order matters: w needs p, q and s,
// and h needs g and s. The angles are in radians, since they go straight into sin and cos.
Common common(double t) {
  Common c{};
  c.nu = single(t * 0.2 + 0.1);
  c.p = FNUNEG(single(52.9691 * t + 4.14473));
  c.q = FNUNEG(single(21.32991 * t + 4.641118));
  c.s = FNUNEG(single(7.478172 * t + 4.250177));
  // This is 3s - 6q + 2p. It is not passed through FNUNEG again, so it can be negative or exceed a
  // full turn, which makes no difference to the sine taken of it.
  c.w = single(3.0 * (c.s - 2.0 * c.q) + 2.0 * c.p);
  c.g = FNUNEG(single(3.81337 * t + 1.46205));
  c.h = single(2.0 * c.g - c.s);
  return c;
}

// The six outputs from the six sums (degrees, degrees, 1e-7, degrees, degrees, 1e-6 AU).
Outputs from_sums(double a, double b, double q, double lon, double lat, double rad, double e) {
  // A corrects the mean longitude and B / e the perihelion; the mean anomaly takes the difference.
  // With a = 0.3, b = 0.05 and e = 0.05 the perihelion term is one degree, so the mean anomaly
  // moves by 0.3 - 1 = -0.7 degrees, stored as about -0.0122 radians. The longitude stays in
  // degrees, while the latitude goes through FNR. The eccentricity e must be finite and not 0,
  // because this function does not handle the special cases.
  Outputs o;
  o.mean_longitude = FNR(single(a));
  // Both FNR values are single, but the division and the subtraction run in double and are rounded
  // once at the end. Rounding the quotient on its own first could change the last bit.
  o.mean_anomaly = single(FNR(single(a)) - static_cast<double>(FNR(single(b))) / e);
  o.eccentricity = single(q * 1e-07);
  o.longitude = single(lon);
  o.latitude = FNR(single(lat));
  o.radius = single(rad * 1e-06);
  return o;
}

// Uranus, written out term by term from its four tables.
Outputs uranus_reference(double t, double e) {
  const Common c = common(t);
  const double nu = c.nu, s = c.s, h = c.h;
  // For Uranus zeta stays in double while eta and theta are rounded to single. The difference is
  // deliberate and part of what the sweep checks, so the three lines must not be made uniform.
  const double zeta = s - c.p;
  const double eta = single(s - c.q);
  const double theta = single(c.g - s);
  // The amplitudes drift with nu: at T = 0, where nu is 0.1, the first one is 0.864319 - 0.0001583
  // = 0.8641607 degrees. Floating-point addition is not associative, so the order of the terms and
  // the brackets must stay as they are for the exact comparison to hold.
  const double a = (0.864319 - 0.001583 * nu) * sin(h) + (0.082222 - 0.006833 * nu) * cos(h) +
                   0.036017 * sin(2 * h) - 0.003019 * cos(2 * h) + 0.008122 * sin(c.w);
  const double b = 0.120303 * sin(h) + (0.019472 - 0.000947 * nu) * cos(h) + 0.006197 * sin(2 * h);
  // In units of 1e-7, scaled in from_sums: the 20981 cos(h) term alone reaches 0.0020981 in
  // eccentricity.
  const double q = (-3349 + 163 * nu) * sin(h) + 20981 * cos(h) + 1311 * cos(2 * h);
  const double lon = (0.010122 - 0.000988 * nu) * sin(s + eta) +
                     (-0.038581 + 0.002031 * nu - 0.00191 * (nu * nu)) * cos(s + eta) +
                     (0.034964 - 0.001038 * nu + 0.000868 * (nu * nu)) * cos(2 * s + eta) +
                     0.005594 * sin(s + 3 * theta) - 0.014808 * sin(zeta) - 0.005794 * sin(eta) +
                     0.002347 * cos(eta) + 0.009872 * sin(theta) + 0.008803 * sin(2 * theta) -
                     0.004308 * sin(3 * theta);
  // The bracketed products of sines and cosines are formed before the coefficient is applied. The
  // last two terms add up to 0.000403 sin(2s + 2 theta) on paper, but merging them would round
  // differently.
  const double lat = 0.000458 * (sin(eta) * sin(s)) - 0.000642 * (cos(eta) * sin(s)) -
                     0.000517 * (cos(4 * theta) * sin(s)) - 0.000347 * (sin(eta) * cos(s)) -
                     0.000853 * (cos(eta) * cos(s)) - 0.000517 * (sin(4 * eta) * cos(s)) +
                     0.000403 * (cos(2 * theta) * sin(2 * s)) +
                     0.000403 * (sin(2 * theta) * cos(2 * s));
  const double rad = -25948 + 4985 * cos(zeta) + 3354 * cos(eta) + 894 * cos(theta) +
                     904 * cos(2 * theta) - 894 * cos(3 * theta) - 1230 * cos(s) +
                     1351 * (cos(eta) * cos(s)) + 5702 * (cos(eta) * sin(s)) +
                     1388 * (cos(eta) * sin(2 * s)) + 5795 * (sin(eta) * cos(s)) -
                     1165 * (sin(eta) * sin(s)) + 1388 * (sin(eta) * cos(2 * s));
  return from_sums(a, b, q, lon, lat, rad, e);
}

// Neptune, written out term by term from its four tables.
Outputs neptune_reference(double t, double e) {
  const Common c = common(t);
  const double nu = c.nu, g = c.g, h = c.h;
  // Here zeta and eta both stay in double and only theta is rounded, unlike Uranus, whose eta is
  // rounded too. The differences are taken from g, Neptune's own angle, instead of s.
  const double zeta = g - c.p;
  const double eta = g - c.q;
  const double theta = single(g - c.s);
  const double a = (-0.589833 + 0.001089 * nu) * sin(h) + (-0.056094 + 0.004658 * nu) * cos(h) -
                   0.024286 * sin(2 * h);
  const double b =
      0.024039 * sin(h) - 0.025303 * cos(h) + 0.006206 * sin(2 * h) - 0.005992 * cos(2 * h);
  const double q = 4389 * sin(h) + 4262 * cos(h) + 1129 * sin(2 * h) + 1089 * cos(2 * h);
  // No coefficient of the longitude, latitude or radius depends on nu here; for Neptune the slow
  // drift enters only through A.
  const double lon = -0.009556 * sin(zeta) - 0.005178 * sin(eta) + 0.002572 * sin(2 * theta) -
                     0.002833 * (sin(2 * theta) * cos(g)) - 0.002972 * (cos(2 * theta) * sin(g));
  const double lat = 0.000364 * (sin(2 * theta) * cos(g)) + 0.000336 * (cos(2 * theta) * sin(g));
  const double rad =
      -40596 + 4992 * cos(zeta) + 2744 * cos(eta) + 2044 * cos(theta) + 1051 * cos(2 * theta);
  return from_sums(a, b, q, lon, lat, rad, e);
}

// Saturn's latitude, the six-term sum as printed.
float saturn_latitude_reference(double t) {
  // The whole sum is held in double and rounded once before FNR. Its two angles, q and the rounded
  // difference q - p, are the ones saturn_reference uses for the same six terms.
  const Common c = common(t);
  const double zeta = single(c.q - c.p), q = c.q;
  return FNR(
      single(0.000747 * (cos(zeta) * sin(q)) + 0.001069 * (cos(zeta) * cos(q)) +
             0.002108 * (sin(2 * zeta) * sin(2 * q)) + 0.001261 * (cos(2 * zeta) * sin(2 * q)) +
             0.001236 * (sin(2 * zeta) * cos(2 * q)) - 0.002075 * (cos(2 * zeta) * cos(2 * q))));
}

// Jupiter's A, B and q, written out row by row from its printed table.
Outputs jupiter_reference(double t, double e) {
  // The angle v = 5q - 2p carries the largest terms of A. It is formed in double from the single
  // angles and then rounded. At T = 0 the amplitude of sin(v) in A is 0.331364 - 0.0010281 -
  // 0.0000469 = 0.330289 degrees.
  const Common c = common(t);
  const double nu = c.nu, nu2 = nu * nu, v = single(5.0 * c.q - 2.0 * c.p), w = c.w, q = c.q;
  const double zeta = single(q - c.p);
  const double a =
      (0.331364 - 0.010281 * nu - 0.004692 * nu2) * sin(v) +
      (0.003228 - 0.06443601 * nu + 0.002075 * nu2) * cos(v) +
      (-0.003083 - 0.000275 * nu + 0.000489 * nu2) * sin(2 * v) + (0.002472) * sin(w) +
      (0.013619) * sin(zeta) + (0.018472) * sin(2 * zeta) + (0.006717) * sin(3 * zeta) +
      (0.002775) * sin(4 * zeta) + (0.002178) * cos(q) +
      (0.007275 - 0.001253 * nu) * (sin(zeta) * sin(q)) + (0.006417) * (sin(2 * zeta) * sin(q)) +
      (0.002439) * (sin(3 * zeta) * sin(q)) + (-0.033839 - 0.001125 * nu) * (cos(zeta) * sin(q)) +
      (-0.003767) * (cos(2 * zeta) * sin(q)) + (-0.035681 - 0.001208 * nu) * (sin(zeta) * cos(q)) +
      (-0.004261) * (sin(2 * zeta) * cos(q)) + (-0.006333 + 0.001161 * nu) * (cos(zeta) * cos(q)) +
      (-0.006675) * (cos(2 * zeta) * cos(q)) + (-0.002664) * (cos(3 * zeta) * cos(q)) +
      (-0.002572) * (sin(zeta) * sin(2 * q)) + (-0.003567) * (sin(2 * zeta) * sin(2 * q)) +
      (0.002094) * (cos(zeta) * cos(2 * q)) + (0.003342) * (cos(2 * zeta) * cos(2 * q));
  const double b =
      (0.007192 - 0.003147 * nu) * sin(v) + (-0.020428 - 0.000675 * nu + 0.000197 * nu2) * cos(v) +
      (-0.004344) * sin(q) + (0.007269 + 0.000672 * nu) * (sin(zeta) * sin(q)) +
      (0.034036) * (cos(zeta) * sin(q)) + (0.005614) * (cos(2 * zeta) * sin(q)) +
      (0.002964) * (cos(3 * zeta) * sin(q)) + (0.037761) * (sin(zeta) * cos(q)) +
      (0.006158) * (sin(2 * zeta) * cos(q)) + (-0.006603) * (cos(zeta) * cos(q)) +
      (-0.005356) * (sin(zeta) * sin(2 * q)) + (0.002722) * (sin(2 * zeta) * sin(2 * q)) +
      (0.004483) * (cos(zeta) * sin(2 * q)) + (-0.002642) * (cos(2 * zeta) * sin(2 * q)) +
      (0.004403) * (sin(zeta) * cos(2 * q)) + (-0.002536) * (sin(2 * zeta) * cos(2 * q)) +
      (0.005547) * (cos(zeta) * cos(2 * q)) + (-0.002689) * (cos(2 * zeta) * cos(2 * q));
  // Named q_sum because q already stands for the angle in this function. The term (1590 + nu) has
  // a drift coefficient of 1, so its amplitude is 1590.1 at T = 0.
  const double q_sum =
      (3606 + 130 * nu - 43 * nu2) * sin(v) + (1289 - 580 * nu) * cos(v) + (-817) * cos(q) +
      (-204) * sin(q) + (-6764) * (sin(zeta) * sin(q)) + (-1110) * (sin(2 * zeta) * sin(q)) +
      (-224) * (sin(3 * zeta) * sin(q)) + (1284 + 116 * nu) * (cos(zeta) * sin(q)) +
      (188) * (cos(2 * zeta) * sin(q)) + (1590 + nu) * (sin(zeta) * cos(q)) +
      (224) * (sin(2 * zeta) * cos(q)) + (6074) * (cos(zeta) * cos(q)) +
      (992) * (cos(2 * zeta) * cos(q)) + (508) * (cos(3 * zeta) * cos(q)) +
      (230) * (cos(4 * zeta) * cos(q)) + (108) * (cos(5 * zeta) * cos(q)) + (179) * cos(2 * q) +
      (-956 - 73 * nu) * (sin(zeta) * sin(2 * q)) + (448) * (sin(2 * zeta) * sin(2 * q)) +
      (137) * (sin(3 * zeta) * sin(2 * q)) + (-997 + 108 * nu) * (cos(zeta) * sin(2 * q)) +
      (480) * (cos(2 * zeta) * sin(2 * q)) + (148) * (cos(3 * zeta) * sin(2 * q)) +
      (-956 + 99 * nu) * (sin(zeta) * cos(2 * q)) + (490) * (sin(2 * zeta) * cos(2 * q)) +
      (158) * (sin(3 * zeta) * cos(2 * q)) + (1024 + 75 * nu) * (cos(zeta) * cos(2 * q)) +
      (-437) * (cos(2 * zeta) * cos(2 * q)) + (-132) * (cos(3 * zeta) * cos(2 * q));
  // Jupiter has only element corrections, so the longitude, latitude and radius sums are passed as
  // 0. The latitude is then set outright, so the expected 0 does not rest on what FNR returns for
  // 0.
  Outputs o = from_sums(a, b, q_sum, 0.0, 0.0, 0.0, e);
  o.latitude = 0.0F;
  return o;
}

// Saturn's A, B, q and latitude, written out row by row from its printed table.
Outputs saturn_reference(double t, double e) {
  const Common c = common(t);
  const double nu = c.nu, nu2 = nu * nu, v = single(5.0 * c.q - 2.0 * c.p), w = c.w, q = c.q;
  // The difference psi = s - q enters only through its double and triple multiples, in A and in
  // the eccentricity sum. Both differences are rounded to single before they are multiplied, so 3
  // * psi is three times the rounded value.
  const double zeta = single(q - c.p), psi = single(c.s - q);
  // The leading amplitude has the opposite sign to Jupiter's and is larger: at T = 0 it is
  // -0.814181 + 0.001815 - 0.000167 = -0.812533 degrees.
  const double a =
      (-0.814181 + 0.01815 * nu - 0.016714 * nu2) * sin(v) + (0.007581) * sin(2 * v) +
      (-0.010497 + 0.160906 * nu - 0.0041 * nu2) * cos(v) + (-0.007986) * sin(w) +
      (-0.148811) * sin(zeta) + (-0.040786) * sin(2 * zeta) + (-0.015208) * sin(3 * zeta) +
      (-0.006339) * sin(4 * zeta) + (-0.006244) * sin(q) +
      (0.008931 + 0.002728 * nu) * (sin(zeta) * sin(q)) + (-0.0165) * (sin(2 * zeta) * sin(q)) +
      (-0.005775) * (sin(3 * zeta) * sin(q)) + (0.081344 + 0.003206 * nu) * (cos(zeta) * sin(q)) +
      (0.015019) * (cos(2 * zeta) * sin(q)) + (0.085581 + 0.002494 * nu) * (sin(zeta) * cos(q)) +
      (0.025328 - 0.003117 * nu) * (cos(zeta) * cos(q)) + (0.014394) * (cos(2 * zeta) * cos(q)) +
      (0.006319) * (cos(3 * zeta) * cos(q)) + (0.006369) * (sin(zeta) * sin(2 * q)) +
      (0.009156) * (sin(2 * zeta) * sin(2 * q)) + (0.007525) * (sin(3 * psi) * sin(2 * q)) +
      (-0.005236) * (cos(zeta) * cos(2 * q)) + (-0.007736) * (cos(2 * zeta) * cos(2 * q)) +
      (-0.007528) * (cos(3 * psi) * cos(2 * q));
  const double b = (0.07710801 + 0.007186 * nu - 0.001533 * nu2) * sin(v) +
                   (0.045803 - 0.014766 * nu - 0.000536 * nu2) * cos(v) + (-0.007075) * sin(zeta) +
                   (-0.075825) * (sin(zeta) * sin(q)) + (-0.024839) * (sin(2 * zeta) * sin(q)) +
                   (-0.008631) * (sin(3 * zeta) * sin(q)) + (-0.072586) * cos(q) +
                   (-0.150383) * (cos(zeta) * cos(q)) + (0.026897) * (cos(2 * zeta) * cos(q)) +
                   (0.010053) * (cos(3 * zeta) * cos(q)) +
                   (-0.013597 - 0.001719 * nu) * (sin(zeta) * sin(2 * q)) +
                   (-0.007742 + 0.001517 * nu) * (cos(zeta) * sin(2 * q)) +
                   (0.013586 - 0.001375 * nu) * (cos(2 * zeta) * sin(2 * q)) +
                   (-0.013667 + 0.001239 * nu) * (sin(zeta) * cos(2 * q)) +
                   (0.011981) * (sin(2 * zeta) * cos(2 * q)) +
                   (0.014861 + 0.001136 * nu) * (cos(zeta) * cos(2 * q)) +
                   (-0.013064 - 0.001628 * nu) * (cos(2 * zeta) * cos(2 * q));
  const double q_sum =
      (-7927 + 2548 * nu + 91 * nu2) * sin(v) + (248 - 121 * nu) * sin(2 * v) +
      (13381 + 1226 * nu - 253 * nu2) * cos(v) + (-305 - 91 * nu) * cos(2 * v) +
      (412) * sin(2 * zeta) + (12415) * sin(q) + (390 - 617 * nu) * (sin(zeta) * sin(q)) +
      (165 - 204 * nu) * (sin(2 * zeta) * sin(q)) + (26599) * (cos(zeta) * sin(q)) +
      (-4687) * (cos(2 * zeta) * sin(q)) + (-1870) * (cos(3 * zeta) * sin(q)) +
      (-821) * (cos(4 * zeta) * sin(q)) + (-377) * (cos(5 * zeta) * sin(q)) +
      (497) * (cos(2 * psi) * sin(q)) + (163 - 611 * nu) * cos(q) +
      (-12696) * (sin(zeta) * cos(q)) + (-4200) * (sin(2 * zeta) * cos(q)) +
      (-1503) * (sin(3 * zeta) * cos(q)) + (-619) * (sin(4 * zeta) * cos(q)) +
      (-268) * (sin(5 * zeta) * cos(q)) + (-282 - 1306 * nu) * (cos(zeta) * cos(q)) +
      (-86 + 230 * nu) * (cos(2 * zeta) * cos(q)) + (461) * (sin(2 * psi) * cos(q)) +
      (-350) * sin(2 * q) + (2211 - 286 * nu) * (sin(zeta) * sin(2 * q)) +
      (-2208) * (sin(2 * zeta) * sin(2 * q)) + (-568) * (sin(3 * zeta) * sin(2 * q)) +
      (-346) * (sin(4 * zeta) * sin(2 * q)) + (-2780 - 222 * nu) * (cos(zeta) * sin(2 * q)) +
      (2022 + 263 * nu) * (cos(2 * zeta) * sin(2 * q)) + (248) * (cos(3 * zeta) * sin(2 * q)) +
      (242) * (sin(3 * psi) * sin(2 * q)) + (467) * (cos(3 * psi) * sin(2 * q)) +
      (-490) * cos(2 * q) + (-2842 - 279 * nu) * (sin(zeta) * cos(2 * q)) +
      (128 + 226 * nu) * (sin(2 * zeta) * cos(2 * q)) + (224) * (sin(3 * zeta) * cos(2 * q)) +
      (-1594 + 282 * nu) * (cos(zeta) * cos(2 * q)) +
      (2162 - 207 * nu) * (cos(2 * zeta) * cos(2 * q)) + (561) * (cos(3 * zeta) * cos(2 * q)) +
      (343) * (cos(4 * zeta) * cos(2 * q)) + (469) * (sin(3 * psi) * cos(2 * q)) +
      (-242) * (cos(3 * psi) * cos(2 * q)) + (-205) * (sin(zeta) * sin(3 * q)) +
      (262) * (sin(3 * zeta) * sin(3 * q)) + (208) * (cos(zeta) * cos(3 * q)) +
      (-271) * (cos(3 * zeta) * cos(3 * q)) + (-382) * (cos(3 * zeta) * sin(4 * q)) +
      (-376) * (sin(3 * zeta) * cos(4 * q));
  const double lat =
      (0.000747) * (cos(zeta) * sin(q)) + (0.001069) * (cos(zeta) * cos(q)) +
      (0.002108) * (sin(2 * zeta) * sin(2 * q)) + (0.001261) * (cos(2 * zeta) * sin(2 * q)) +
      (0.001236) * (sin(2 * zeta) * cos(2 * q)) + (-0.002075) * (cos(2 * zeta) * cos(2 * q));
  // Saturn passes a latitude sum but 0 for longitude and radius.
  return from_sums(a, b, q_sum, 0.0, lat, 0.0, e);
}

// Equality is exact, with no tolerance, because the references repeat the rounding points. Two
// NaNs do not compare equal, so this helper suits only times and eccentricities that give finite
// outputs; -0 and 0 do compare equal.
void expect_same(const Outputs& got, const Outputs& want, const char* what, double t) {
  EXPECT_EQ(got.longitude, want.longitude) << what << " longitude, T = " << t;
  EXPECT_EQ(got.radius, want.radius) << what << " radius, T = " << t;
  EXPECT_EQ(got.mean_longitude, want.mean_longitude) << what << " mean longitude, T = " << t;
  EXPECT_EQ(got.eccentricity, want.eccentricity) << what << " eccentricity, T = " << t;
  EXPECT_EQ(got.mean_anomaly, want.mean_anomaly) << what << " mean anomaly, T = " << t;
  EXPECT_EQ(got.latitude, want.latitude) << what << " latitude, T = " << t;
}

TEST(Giants, UranusAndNeptuneMatchTheirPrintedTables) {
  // T = 0 and T = 1 pin nu at 0.1 and 0.3.  A rounding put in the wrong place changes a bit
  // in a few percent of calls only, hence the dense sweep over twenty centuries.
  for (double t : {0.0, 1.0, -0.37, 0.9, 2.5, -5.0, 0.123456}) {
    // The same eccentricity goes to both sides, since it divides B in each; a mismatch would show
    // up in the mean anomaly alone.
    expect_same(giants(t, 8, 0.047), uranus_reference(t, 0.047), "Uranus", t);
    expect_same(giants(t, 9, 0.0086), neptune_reference(t, 0.0086), "Neptune", t);
  }
  for (int i = -1000; i <= 1000; ++i) {
    // Gives 2001 times from -9.9963 to 10.0037. The offset of 0.0037 keeps the sweep off the round
    // values already tried above.
    const double t = i * 0.01 + 0.0037;
    expect_same(giants(t, 8, 0.047), uranus_reference(t, 0.047), "Uranus", t);
    expect_same(giants(t, 9, 0.0086), neptune_reference(t, 0.0086), "Neptune", t);
  }
  // Checks the premise of the T = 0 and T = 1 cases. In double, 1.0 * 0.2 + 0.1 is
  // 0.30000000000000004, not 0.3; only rounding to single brings it to 0.3F.
  EXPECT_EQ(single(0.0 * 0.2 + 0.1), 0.1F);
  EXPECT_EQ(single(1.0 * 0.2 + 0.1), 0.3F);
}

TEST(Giants, JupiterAndSaturnMatchTheirPrintedTables) {
  for (double t : {0.0, 1.0, -0.37, 0.9, 2.5, -5.0}) {
    expect_same(giants(t, 6, 0.048), jupiter_reference(t, 0.048), "Jupiter", t);
    expect_same(giants(t, 7, 0.056), saturn_reference(t, 0.056), "Saturn", t);
  }
  for (int i = -1000; i <= 1000; ++i) {
    const double t = i * 0.01 + 0.0037;
    // Reaching an exact match here needs every row of the A, B and eccentricity tables to have the
    // right coefficient, drift and angle, as well as the right place in the sum.
    expect_same(giants(t, 6, 0.048), jupiter_reference(t, 0.048), "Jupiter", t);
    expect_same(giants(t, 7, 0.056), saturn_reference(t, 0.056), "Saturn", t);
  }
}

TEST(Giants, SaturnLatitudeIsItsSixTermSum) {
  for (int i = -1000; i <= 1000; ++i) {
    const double t = i * 0.01 + 0.0037;
    EXPECT_EQ(giants(t, 7, 0.056).latitude, saturn_latitude_reference(t)) << "T = " << t;
  }
}

TEST(Giants, WhichOutputsEachPlanetWrites) {
  for (double t : {0.0, 0.9, -3.2}) {
    const Outputs ju = giants(t, 6, 0.048);
    const Outputs sa = giants(t, 7, 0.056);
    struct Case {
      const char* guards;
      float got;
    } zeros[] = {
        {"Jupiter longitude is cleared", ju.longitude},
        {"Jupiter radius is cleared", ju.radius},
        {"Jupiter latitude is cleared", ju.latitude},
        {"Saturn longitude is cleared", sa.longitude},
        {"Saturn radius is cleared", sa.radius},
    };
    for (const auto& c : zeros) {
      EXPECT_EQ(c.got, 0.0F) << c.guards << ", T = " << t;
      // The equality above also accepts -0.0F, so the sign bit is checked separately to require a
      // plain positive zero.
      EXPECT_FALSE(std::signbit(c.got)) << c.guards << ", T = " << t;
    }
    // The element corrections are written and of the size of the great inequality.
    for (const Outputs& o : {ju, sa}) {
      EXPECT_NE(o.mean_longitude, 0.0F);
      EXPECT_NE(o.eccentricity, 0.0F);
      // FND turns the stored radians back into degrees for the limit. The limit for the
      // eccentricity below, 0.006, corresponds to a sum of 60000 in the table's units of 1e-7.
      EXPECT_LT(std::fabs(FND(o.mean_longitude)), 1.2F) << "T = " << t;
      EXPECT_LT(std::fabs(o.eccentricity), 0.006F) << "T = " << t;
    }
    EXPECT_NE(sa.latitude, 0.0F);
    for (int16_t body : {int16_t{8}, int16_t{9}}) {
      const Outputs o = giants(t, body, 0.03);
      for (float v :
           {o.longitude, o.radius, o.mean_longitude, o.eccentricity, o.mean_anomaly, o.latitude}) {
        EXPECT_NE(v, kSentinel) << "body " << body;
        // An exact 0 would mean that a field had been cleared, as Jupiter's longitude is; for
        // Uranus and Neptune all six must carry a value.
        EXPECT_NE(v, 0.0F) << "body " << body;
        EXPECT_TRUE(std::isfinite(v)) << "body " << body;
      }
    }
  }
  // The radius is its constant term, in units of 1e-6 AU, give or take the sum of the
  // periodic amplitudes.
  for (double t : {-2.0, 0.0, 0.9, 3.1}) {
    EXPECT_NEAR(giants(t, 8, 0.047).radius, -0.025948, 0.02705) << "T = " << t;
    // Neptune's amplitudes add up to 4992 + 2744 + 2044 + 1051 = 10831, so the radius correction
    // must lie between -0.051427 and -0.029765 AU.
    EXPECT_NEAR(giants(t, 9, 0.0086).radius, -0.040596, 0.010831) << "T = " << t;
  }
}

TEST(Giants, BodyOutsideTheGiantsClearsAllSix) {
  // The numbers 5 and 10 lie directly outside the range 6 to 9, and the last two are the limits of
  // int16_t.
  for (int16_t body : {int16_t{-1}, int16_t{0}, int16_t{3}, int16_t{5}, int16_t{10}, int16_t{15},
                       int16_t{32767}, int16_t{-32768}}) {
    const Outputs o = giants(0.9, body, 0.05);
    for (float v :
         {o.longitude, o.radius, o.mean_longitude, o.eccentricity, o.mean_anomaly, o.latitude}) {
      EXPECT_EQ(v, 0.0F) << "body " << body;
    }
  }
}

TEST(Giants, MeanAnomalyCorrectionDividesByTheEccentricityGiven) {
  // The same B with another eccentricity gives another mean-anomaly correction; nothing else
  // moves.
  for (double t : {0.0, 0.9}) {
    for (double e : {0.048, 0.0484, 0.06, 0.2}) {
      expect_same(giants(t, 8, e), uranus_reference(t, e), "Uranus", t);
    }
    const Outputs a = giants(t, 6, 0.048);
    const Outputs b = giants(t, 6, 0.0484);
    // Only the mean anomaly contains B / e, so a change of e from 0.048 to 0.0484 must move it and
    // leave the other corrections alone. The mean longitude minus the mean anomaly is FNR(B) / e,
    // and multiplying by e recovers FNR(B).
    EXPECT_NE(a.mean_anomaly, b.mean_anomaly);
    EXPECT_EQ(a.mean_longitude, b.mean_longitude);
    EXPECT_EQ(a.eccentricity, b.eccentricity);
    // Backing out FNR(B) from either call gives the same value.
    EXPECT_NEAR((a.mean_longitude - a.mean_anomaly) * 0.048,
                (b.mean_longitude - b.mean_anomaly) * 0.0484, 1e-9);
  }
}

TEST(Giants, EccentricityWithoutPerihelionGivesMeanLongitudeOnly) {
  // An eccentricity of 0 or one that is not a number would divide B into inf or NaN: the
  // perihelion term is left out and every other output is the ordinary one.
  struct Case {
    const char* guards;
    double e;
  } cases[] = {
      {"zero", 0.0},           {"negative zero", -0.0},   {"NaN", kNaN},
      {"plus infinity", kInf}, {"minus infinity", -kInf},
  };
  for (int16_t body : {int16_t{6}, int16_t{7}, int16_t{8}, int16_t{9}}) {
    const Outputs ordinary = giants(0.9, body, 0.05);
    for (const auto& c : cases) {
      const Outputs o = giants(0.9, body, c.e);
      // Without the perihelion term the mean anomaly correction is FNR(A) alone, which is already
      // a single value, so the two fields must match exactly. For an infinite eccentricity the
      // plain division would give 0 and the same result.
      EXPECT_EQ(o.mean_anomaly, o.mean_longitude) << c.guards << ", body " << body;
      EXPECT_EQ(o.mean_longitude, ordinary.mean_longitude) << c.guards;
      EXPECT_EQ(o.eccentricity, ordinary.eccentricity) << c.guards;
      EXPECT_EQ(o.longitude, ordinary.longitude) << c.guards;
      EXPECT_EQ(o.latitude, ordinary.latitude) << c.guards;
      EXPECT_EQ(o.radius, ordinary.radius) << c.guards;
    }
  }
}

TEST(Giants, BadTimeGivesDefinedOutputs) {
  // Non-finite or huge T: every output is written, Jupiter's and Saturn's cleared fields stay
  // 0, and no operation traps.  Beyond the single-precision range the angles are NaN.
  for (double t : {kNaN, kInf, -kInf, 1e300, -1e300, 1e38}) {
    // For 1e38 even the slowest angle overflows: 3.81337 * 1e38 exceeds the single maximum of
    // about 3.4e38. The rounded angle is then infinite and its sine NaN, which is why the mean
    // longitude is expected to be NaN for all four planets.
    for (int16_t body : {int16_t{6}, int16_t{7}, int16_t{8}, int16_t{9}}) {
      const Outputs o = giants(t, body, 0.05);
      for (float v :
           {o.longitude, o.radius, o.mean_longitude, o.eccentricity, o.mean_anomaly, o.latitude}) {
        EXPECT_NE(v, kSentinel) << "T = " << t << ", body " << body;
      }
      EXPECT_TRUE(std::isnan(o.mean_longitude)) << "T = " << t << ", body " << body;
      // The cleared longitude of Jupiter and Saturn must not pick up the NaN from the angles.
      if (body <= 7) {
        EXPECT_EQ(o.longitude, 0.0F);
      }
    }
  }
  // Large but representable T, beyond the 32-bit revolution count of the angles: finite.
  for (double t : {1e9, -1e9}) {
    // At T = 1e9 the fastest angle is about 5.3e10 radians, or 8.4e9 turns, beyond what 32 bits
    // can count. The mean anomaly is a good probe because it combines A and B, so a non-finite
    // value in either would reach it.
    for (int16_t body : {int16_t{6}, int16_t{7}, int16_t{8}, int16_t{9}}) {
      const Outputs o = giants(t, body, 0.05);
      EXPECT_TRUE(std::isfinite(o.mean_anomaly)) << "T = " << t << ", body " << body;
      EXPECT_TRUE(std::isfinite(o.radius)) << "T = " << t << ", body " << body;
    }
  }
}

}  // namespace
