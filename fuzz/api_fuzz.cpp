// Fuzzes the C++ API with arbitrary moments and options.
// Invariants:
//  - compute, compute_body, compute_moon and nutation give the bits of the C interface for the
//    same inputs (CALC in the all-bodies and single-body modes, MOONVAL, NUTATION);
//  - a body is marked computed exactly when it was asked for and the options compute it, and
//    a body not computed has all fields zero;
//  - for an ordinary moment every computed longitude lies in its range and every declination
//    within +-9000 hundredths;
//  - compute_range of a short range equals compute at each of its moments, on several threads;
//  - the calendar round trip of a Julian day keeps the day, and a date that exists comes back
//    from its Julian day;
//  - no input trips a sanitizer or runs long.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "astrekon/astrekon.h"
#include "astrekon/astrekon.hpp"
#include "fuzz_input.hpp"

namespace {

using astrekon::Body;
using astrekon::fuzz::bits_of;

// A single-precision value of the C interface as the C++ API holds it: widened to double, which
// keeps its bits.
double widened(float x) {
  return static_cast<double>(x);
}

// A longitude of the C interface as the C++ API gives it: brought onto the circle 0..360 in
// double and rounded to single (where the Sun's nutation and aberration or an offset leave the
// C interface's a hair outside), then widened.
double on_circle(float x) {
  const auto y = static_cast<float>(astrekon::circle_degrees(static_cast<double>(x)));
  return y >= 360.0F ? 0.0 : widened(y);
}
using astrekon::fuzz::Input;

// Floats are compared by bit pattern rather than with ==, so a NaN matches the same NaN and 0 does
// not match -0. The check asks for identical results, not close ones.
bool same_position(const astrekon::BodyPosition& a, const astrekon::BodyPosition& b) {
  return a.body == b.body && a.computed == b.computed &&
         bits_of(a.longitude) == bits_of(b.longitude) && bits_of(a.motion) == bits_of(b.motion) &&
         a.declination_hundredths == b.declination_hundredths &&
         a.has_declination == b.has_declination && a.in_fitted_range == b.in_fitted_range;
}

bool same_positions(const astrekon::Positions& a, const astrekon::Positions& b) {
  for (std::size_t i = 0; i < a.slots.size(); ++i) {
    if (!same_position(a.slots[i], b.slots[i])) return false;
  }
  return bits_of(a.moon.longitude) == bits_of(b.moon.longitude) &&
         bits_of(a.moon.node) == bits_of(b.moon.node) &&
         bits_of(a.obliquity_radians) == bits_of(b.obliquity_radians) &&
         bits_of(a.sun_geometric_longitude_radians) == bits_of(b.sun_geometric_longitude_radians) &&
         bits_of(a.radius) == bits_of(b.radius);
}

// Body numbers 1..15 index the arrays directly, so slot 0 is spare. The zero start matters: a slot
// that CALC does not write reads as 0 in later comparisons.
struct CArrays {
  float longitudes[16] = {};
  float motions[16] = {};
  int16_t declinations[16] = {};
  float sun_longitude = 0.0F;
  float radius = 0.0F;
};

CArrays c_calc(const astrekon::Moment& m, float offset, float obliquity, int16_t mode, int16_t body,
               int16_t minor_only) {
  CArrays c;
  const double t = m.t();
  const double julian_day = m.julian_day();
  const float hours = m.hours();
  const float seconds = m.seconds();
  CALC(&t, &julian_day, &hours, &seconds, &c.sun_longitude, &offset, &mode, &body, &c.radius,
       &obliquity, &minor_only, c.longitudes, c.motions, c.declinations);
  return c;
}

void check_compute(const astrekon::Moment& m, const astrekon::Options& o, bool ordinary, int pick) {
  const astrekon::Positions p = astrekon::compute(m, o);
  const CArrays c = c_calc(m, o.offset, p.obliquity_radians, 0, 0, o.minor_only ? 1 : 0);
  bool any_calc_body = o.bodies.contains(Body::Sun);
  for (int i = 3; i <= 15; ++i)
    any_calc_body = any_calc_body || o.bodies.contains(static_cast<Body>(i));
  for (int i = 1; i <= 15; ++i) {
    const auto body = static_cast<Body>(i);
    const astrekon::BodyPosition& b = p[body];
    const bool by_calc = i == 1 || (i >= 3 && (!o.minor_only || i >= 11));
    const bool want = o.bodies.contains(body) && (i == 2 || by_calc);
    FUZZ_CHECK(b.computed == want, "a body is computed exactly when asked for and computable");
    FUZZ_CHECK(b.body == body, "each slot names its body");
    if (!want) {
      FUZZ_CHECK(b.longitude == 0.0F && b.motion == 0.0F && b.declination_hundredths == 0,
                 "a body not computed has zero fields");
      continue;
    }
    if (i != 2 && !o.amend_ceres) {
      FUZZ_CHECK(bits_of(b.longitude) == bits_of(on_circle(c.longitudes[i])) &&
                     bits_of(b.motion) == bits_of(widened(c.motions[i])) &&
                     b.declination_hundredths == c.declinations[i],
                 "compute gives CALC's bits");
    }
    if (ordinary) {
      const double slack = i <= 2 ? 0.02 : 0.0;
      FUZZ_CHECK(b.longitude >= -slack && b.longitude <= 360.0 + slack, "longitude within 0..360");
      FUZZ_CHECK(std::abs(b.declination_hundredths) <= 9000, "declination within +-90 degrees");
    }
  }
  if (any_calc_body && !o.amend_ceres) {
    FUZZ_CHECK(bits_of(p.sun_geometric_longitude_radians) == bits_of(widened(c.sun_longitude)) &&
                   bits_of(p.radius) == bits_of(widened(c.radius)),
               "compute gives CALC's Sun and radius");
  }
  if (o.bodies.contains(Body::Moon)) {
    double longitude = 0.0;
    float node = 0.0F;
    float latitude = 0.0F;
    float distance = 0.0F;
    const int16_t node_mode = o.true_node ? -1 : 0;
    const double tj2000 = m.tj2000();
    MOONVAL(nullptr, &longitude, &o.offset, &node, &latitude, &distance, &node_mode, &tj2000);
    FUZZ_CHECK(bits_of(p.moon.longitude) == bits_of(astrekon::circle_degrees(longitude)) &&
                   bits_of(p.moon.node) == bits_of(widened(node)) &&
                   bits_of(p.moon.latitude) == bits_of(widened(latitude)) &&
                   bits_of(p.moon.distance) == bits_of(widened(distance)),
               "compute gives MOONVAL's bits");
  }

  // One body through the single-body mode.
  const Body one = static_cast<Body>(pick == 0 ? 1 : 3 + pick % 13);
  const astrekon::BodyPosition single = astrekon::compute_body(one, m, o);
  if (!o.amend_ceres) {
    const CArrays s =
        c_calc(m, o.offset, p.obliquity_radians, 1, static_cast<int16_t>(astrekon::index(one)), 0);
    const auto k = static_cast<std::size_t>(astrekon::index(one));
    FUZZ_CHECK(single.computed && !single.has_declination &&
                   bits_of(single.longitude) == bits_of(on_circle(s.longitudes[k])) &&
                   bits_of(single.motion) == bits_of(widened(s.motions[k])),
               "compute_body gives CALC's single-body bits");
  }

  const astrekon::Nutation n = astrekon::nutation(m.tj2000());
  float dpsi = 0.0F;
  float deps = 0.0F;
  const double tj2000 = m.tj2000();
  NUTATION(&tj2000, &dpsi, &deps);
  FUZZ_CHECK(bits_of(n.longitude) == bits_of(widened(dpsi)) &&
                 bits_of(n.obliquity) == bits_of(widened(deps)),
             "nutation gives NUTATION's bits");
}

void check_range(const astrekon::Range& r, const astrekon::Options& o, unsigned threads) {
  const std::size_t count = r.count();
  // Up to 2^53 a double holds every whole number exactly; beyond it neighbouring counts would
  // merge.
  FUZZ_CHECK(count <= 9007199254740992ULL, "a range counts at most 2^53 moments");
  // Each moment costs a second compute below, so long ranges are left out to keep one input quick.
  // A span of 30 days at a step of 1 is already too long.
  if (count == 0 || count > 24) return;
  std::vector<astrekon::Positions> out;
  astrekon::compute_range(r, o, out, threads);
  FUZZ_CHECK(out.size() == count, "compute_range fills one entry per moment");
  for (std::size_t k = 0; k < count; ++k) {
    // The entry at k must belong to the moment r.at(k), whichever thread filled it, so this checks
    // the order as well as the values.
    FUZZ_CHECK(same_positions(out[k], astrekon::compute(r.at(k), o)),
               "compute_range equals compute at each moment");
  }
}

void check_calendar(Input& in) {
  const double jd = in.real(-1e8, 1e8);
  const auto when = astrekon::date_time(jd);
  if (when) {
    FUZZ_CHECK(astrekon::date_exists(when->year, when->month, when->day),
               "date_time gives a real date");
    FUZZ_CHECK(when->hour >= 0 && when->hour <= 23 && when->minute >= 0 && when->minute <= 59 &&
                   when->second >= 0.0 && when->second < 60.0,
               "date_time gives a time of day");
    const auto back = astrekon::julian_day(*when);
    FUZZ_CHECK(back.has_value(), "the date of a Julian day has a Julian day");
    // The tolerance grows with the day because the spacing of doubles does. At 2451545 it is about
    // 0.00245 day, or 212 seconds.
    FUZZ_CHECK(std::fabs(*back - jd) <= 1e-9 * (1.0 + std::fabs(jd)),
               "the round trip keeps the day");
  }
  astrekon::DateTime d;
  d.year = static_cast<int32_t>(in.u32());
  // Half the dates keep a year from the full 32-bit range; the others fall in -2999..2999.
  if (in.byte() % 2) d.year %= 3000;
  // A byte becomes -128..127, so months and days outside the calendar are tried too. When
  // julian_day gives no value the round trip is skipped.
  d.month = static_cast<int8_t>(in.byte());
  d.day = static_cast<int8_t>(in.byte());
  d.hour = static_cast<int8_t>(in.byte());
  d.minute = static_cast<int8_t>(in.byte());
  d.second = in.real(0.0, 60.0);
  const auto j = astrekon::julian_day(d);
  if (j) {
    const auto again = astrekon::date_time(*j);
    // Only the date is compared. One double holds day and time together and steps by about 40
    // microseconds near the year 2000, so the seconds need not return exactly.
    FUZZ_CHECK(again && again->year == d.year && again->month == d.month && again->day == d.day,
               "a date that exists comes back from its Julian day");
  }
  // The time-scale helpers take any value.
  const double x = in.real(-1e6, 1e6);
  (void)astrekon::delta_t(x);
  (void)astrekon::delta_t_at(x);
  (void)astrekon::true_obliquity(x);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const bool tame = in.byte() % 2 == 0;
  const auto real = [&](double lo, double hi) {
    return tame ? in.uniform(lo, hi) : in.real(lo, hi);
  };
  const double jd = real(2305447.5, 2597641.5);
  astrekon::Moment m = astrekon::Moment::from_julian_day(jd);
  if (in.byte() % 4 == 0) {
    // CALC's four time arguments, T formed from the day with its hours and seconds as a host
    // forms it: taken as they are; the same with T a day off: refused.
    const auto hours = static_cast<float>(real(0.0, 24.0));
    const auto seconds = static_cast<float>(real(0.0, 60.0));
    const double t = (jd + static_cast<double>(hours) / 24.0 +
                      static_cast<double>(seconds) / 86400.0 - 2415020.0) /
                     36525.0;
    const std::optional<astrekon::Moment> parts =
        astrekon::Moment::from_parts(t, jd, hours, seconds);
    FUZZ_CHECK(parts || !std::isfinite(t) || std::fabs(t) > 1e300,
               "a moment of parts that agree is taken");
    FUZZ_CHECK(!(std::fabs(t) < 1e6) ||
                   !astrekon::Moment::from_parts(t + 1.0 / 36525.0, jd, hours, seconds),
               "a moment of parts a day apart is refused");
    if (parts) m = *parts;
  }
  astrekon::Options o;
  o.ephemeris = astrekon::Ephemeris::AsWritten;  // the tables whose bits the C interface gives
  o.offset = static_cast<float>(real(-360.0, 360.0));
  if (in.byte() % 2) o.obliquity_radians = static_cast<float>(real(0.38, 0.43));
  const uint8_t flags = in.byte();
  o.minor_only = (flags & 1) != 0;
  o.true_node = (flags & 2) != 0;
  o.amend_ceres = (flags & 4) != 0;
  if (flags & 8) {
    o.bodies = astrekon::BodySet::none();
    const uint16_t bits = in.u16();
    for (int i = 1; i <= 15; ++i) {
      if (bits & (1U << i)) o.bodies = o.bodies.with(static_cast<Body>(i));
    }
  }
  const bool ordinary = tame && std::fabs(m.t()) <= 100.0;
  check_compute(m, o, ordinary, in.byte() % 14);

  astrekon::Range r;
  r.start = real(2451000.0, 2452000.0);
  r.end = r.start + real(0.0, 30.0);
  r.step = real(1.0, 10.0);
  check_range(r, o, 1 + in.byte() % 3);

  check_calendar(in);
  return 0;
}
