// Accuracy against a JPL-based ephemeris: the reference set holds the peer's positions for a
// few hundred moments of 1800-2100 (its header says how they were made), and every body's
// error there must stay within the bound of docs/accuracy.md, the largest error measured by
// tools/accuracy/accuracy.py over the whole comparison (every 5 days) plus a small margin.  A
// wrong coefficient in any body's series moves its error past its bound.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astrekon/astrekon.hpp"

namespace {

using astrekon::Body;

// The largest error allowed, per century, arcminutes except the Moon's distance (km).
struct Bound {
  double longitude;
  double declination;
};

struct CenturyBounds {
  std::string_view period;
  std::array<Bound, astrekon::kBodySlots> bodies;  // by body index, slot 0 unused
  double moon_latitude;
  double moon_distance_km;
};

// The as-written ephemeris's table of docs/accuracy.md.  Declinations come truncated to hundredths
// of a degree, so no declination bound is below 0.6'.  Outside 1900-2000 Chiron and the asteroids
// follow their mean elements alone and are off by degrees.
constexpr std::array<CenturyBounds, 3> kBounds{{
    {"1800-1900",
     {{{0.0, 0.0},
       {0.20, 0.80},  // Sun
       {0.40, 2.30},  // Moon
       {1.00, 1.10},  // Mercury
       {0.90, 1.00},  // Venus
       {1.00, 1.00},  // Mars
       {1.00, 1.10},  // Jupiter
       {3.70, 1.60},  // Saturn
       {0.70, 1.00},  // Uranus
       {0.50, 0.90},  // Neptune
       {4.50, 4.10},  // Pluto
       {2792, 635},   // Chiron
       {689, 419},    // Ceres
       {1188, 379},   // Pallas
       {747, 182},    // Juno
       {361, 166}}},  // Vesta
     1.70,
     18.0},
    {"1900-2000",
     {{{0.0, 0.0},
       {0.20, 0.80},     // Sun
       {0.40, 2.20},     // Moon
       {0.90, 1.10},     // Mercury
       {0.80, 1.00},     // Venus
       {2.30, 1.60},     // Mars
       {1.00, 1.20},     // Jupiter
       {3.50, 1.50},     // Saturn
       {0.80, 0.90},     // Uranus
       {0.60, 0.90},     // Neptune
       {1.40, 3.70},     // Pluto
       {1.70, 3.20},     // Chiron
       {66.40, 19.50},   // Ceres, 63' from its fit of 1912-05 to 1916-07 as written
       {26.60, 32.00},   // Pallas
       {12.40, 19.80},   // Juno
       {6.60, 17.40}}},  // Vesta
     1.70,
     14.0},
    {"2000-2100",
     {{{0.0, 0.0},
       {0.20, 0.80},   // Sun
       {0.40, 2.30},   // Moon
       {0.90, 1.10},   // Mercury
       {0.70, 1.00},   // Venus
       {3.10, 1.90},   // Mars
       {1.00, 1.10},   // Jupiter
       {3.10, 1.80},   // Saturn
       {0.60, 0.90},   // Uranus
       {0.80, 1.00},   // Neptune
       {1.90, 10.60},  // Pluto
       {518, 203},     // Chiron
       {414, 713},     // Ceres
       {1250, 458},    // Pallas
       {741, 192},     // Juno
       {407, 889}}},   // Vesta
     1.60,
     14.0},
}};

// Ceres's longitude segment whose time scale the amendment replaces, and the bound there with
// the amendment.
constexpr double kAmendedFrom = 0.124;
constexpr double kAmendedTo = 0.165;
constexpr double kAmendedBound = 1.80;

// One line of the reference set: the peer's values, degrees (the Moon's distance in km).
struct Reference {
  std::string period;
  double jd_tt = 0.0;
  std::array<double, astrekon::kBodySlots> longitude{};
  std::array<double, astrekon::kBodySlots> declination{};
  double moon_latitude = 0.0;
  double moon_distance_km = 0.0;
};

std::vector<Reference> load_reference(const char* path) {
  std::ifstream file(path);
  std::vector<Reference> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    Reference r;
    in >> r.period >> r.jd_tt;
    for (int body = astrekon::kFirstBody; body <= astrekon::kLastBody; ++body) {
      const auto slot = static_cast<std::size_t>(body);
      in >> r.longitude[slot] >> r.declination[slot];
      if (body == astrekon::index(Body::Moon)) in >> r.moon_latitude >> r.moon_distance_km;
    }
    std::string rest;
    if (in.fail() || (in >> rest)) {
      ADD_FAILURE() << "unreadable reference line: " << line;
      continue;
    }
    rows.push_back(r);
  }
  return rows;
}

const std::vector<Reference>& reference() {
  static const std::vector<Reference> rows = load_reference(ASTREKON_ACCURACY_REFERENCE);
  return rows;
}

// The refitted ephemeris's reference set: moments from 1800 to 2400 at every time of day.
const std::vector<Reference>& refitted_reference() {
  static const std::vector<Reference> rows = load_reference(ASTREKON_ACCURACY_REFITTED_REFERENCE);
  return rows;
}

double arcminutes(double degrees) {
  return 60.0 * degrees;
}

// A longitude difference reduced to -180..180 degrees, in arcminutes.
double longitude_error(double mine, double theirs) {
  return arcminutes(std::remainder(mine - theirs, 360.0));
}

// The largest absolute error seen and the moment it was seen at.
struct Worst {
  double error = 0.0;
  double jd = 0.0;
  void add(double e, double at) {
    if (std::fabs(e) > error) {
      error = std::fabs(e);
      jd = at;
    }
  }
};

// The written tables, which the bounds above measure.
astrekon::Options as_written() {
  astrekon::Options o;
  o.ephemeris = astrekon::Ephemeris::AsWritten;
  return o;
}

const CenturyBounds* bounds_of(std::string_view period) {
  for (const CenturyBounds& b : kBounds) {
    if (b.period == period) return &b;
  }
  return nullptr;
}

TEST(Accuracy, ReferenceSetCoversEachCentury) {
  // 179 moments in each century, 205 days apart: a truncated or garbled file must not pass
  // the bounds test for want of moments.
  for (const CenturyBounds& b : kBounds) {
    std::size_t count = 0;
    for (const Reference& r : reference()) count += r.period == b.period ? 1U : 0U;
    EXPECT_EQ(count, 179U) << b.period;
  }
  for (const Reference& r : reference()) EXPECT_NE(bounds_of(r.period), nullptr) << r.period;
}

TEST(Accuracy, EveryBodyWithinItsBound) {
  for (const CenturyBounds& b : kBounds) {
    SCOPED_TRACE(std::string(b.period));
    std::array<Worst, astrekon::kBodySlots> longitude{};
    std::array<Worst, astrekon::kBodySlots> declination{};
    Worst moon_latitude;
    Worst moon_distance;
    for (const Reference& r : reference()) {
      if (r.period != b.period) continue;
      const astrekon::Positions p =
          astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt), as_written());
      for (int body = astrekon::kFirstBody; body <= astrekon::kLastBody; ++body) {
        const auto slot = static_cast<std::size_t>(body);
        const double mine =
            body == astrekon::index(Body::Moon) ? p.moon.longitude : p.slots[slot].longitude;
        longitude[slot].add(longitude_error(mine, r.longitude[slot]), r.jd_tt);
        declination[slot].add(arcminutes(p.slots[slot].declination - r.declination[slot]), r.jd_tt);
      }
      moon_latitude.add(arcminutes(p.moon.latitude - r.moon_latitude), r.jd_tt);
      moon_distance.add(p.moon.distance - r.moon_distance_km, r.jd_tt);
    }
    for (int body = astrekon::kFirstBody; body <= astrekon::kLastBody; ++body) {
      const auto slot = static_cast<std::size_t>(body);
      const std::string_view name = astrekon::name(static_cast<Body>(body));
      EXPECT_LE(longitude[slot].error, b.bodies[slot].longitude)
          << name << " longitude, arcminutes, at JD " << longitude[slot].jd;
      EXPECT_LE(declination[slot].error, b.bodies[slot].declination)
          << name << " declination, arcminutes, at JD " << declination[slot].jd;
    }
    EXPECT_LE(moon_latitude.error, b.moon_latitude)
        << "Moon latitude, arcminutes, at JD " << moon_latitude.jd;
    EXPECT_LE(moon_distance.error, b.moon_distance_km)
        << "Moon distance, km, at JD " << moon_distance.jd;
  }
}

TEST(Accuracy, CeresAmendmentInItsSpan) {
  // From 1912-05 to 1916-07 Ceres's longitude fit as written is tens of arcminutes off; the
  // amended time scale brings it within its neighbours' accuracy.
  const astrekon::Options written = as_written();
  astrekon::Options amended = written;
  amended.amend_ceres = true;
  const auto ceres = static_cast<std::size_t>(astrekon::index(Body::Ceres));
  Worst plain;
  Worst with_amendment;
  int moments = 0;
  for (const Reference& r : reference()) {
    const double t = astrekon::centuries_since_1900(r.jd_tt);
    if (r.period != "1900-2000" || t < kAmendedFrom || t >= kAmendedTo) continue;
    const astrekon::Moment moment = astrekon::Moment::from_julian_day(r.jd_tt);
    plain.add(longitude_error(astrekon::compute(moment, written).slots[ceres].longitude,
                              r.longitude[ceres]),
              r.jd_tt);
    with_amendment.add(longitude_error(astrekon::compute(moment, amended).slots[ceres].longitude,
                                       r.longitude[ceres]),
                       r.jd_tt);
    ++moments;
  }
  EXPECT_GE(moments, 5);
  EXPECT_LE(with_amendment.error, kAmendedBound) << "at JD " << with_amendment.jd;
  EXPECT_GE(plain.error, 20.0) << "at JD " << plain.jd;
}

// The refitted ephemeris's bounds of docs/accuracy.md, per century: the largest errors
// tools/accuracy/accuracy.py measured over its grid of 1800-2400 (every 14935 minutes, at every
// time of day) plus a small margin.  Declinations come truncated to hundredths of a degree (up
// to 0.6' of the error).
constexpr std::array<std::pair<std::string_view, std::array<Bound, astrekon::kBodySlots>>, 6>
    kRefittedBounds{{
        {"1800-1900",
         {{{0.0, 0.0},
           {0.20, 0.80},     // Sun
           {0.40, 1.00},     // Moon
           {0.90, 1.10},     // Mercury
           {0.90, 1.00},     // Venus
           {0.30, 0.80},     // Mars
           {0.40, 0.90},     // Jupiter
           {0.30, 0.90},     // Saturn
           {0.30, 0.80},     // Uranus
           {0.30, 0.80},     // Neptune
           {0.30, 0.90},     // Pluto
           {0.30, 0.90},     // Chiron
           {0.40, 0.90},     // Ceres
           {0.40, 0.90},     // Pallas
           {0.30, 0.90},     // Juno
           {0.30, 0.90}}}},  // Vesta
        {"1900-2000",
         {{{0.0, 0.0},
           {0.20, 0.80},     // Sun
           {0.40, 0.90},     // Moon
           {0.90, 1.00},     // Mercury
           {0.80, 1.00},     // Venus
           {0.30, 0.90},     // Mars
           {0.40, 0.90},     // Jupiter
           {0.40, 0.90},     // Saturn
           {0.30, 0.80},     // Uranus
           {0.30, 0.80},     // Neptune
           {0.20, 0.90},     // Pluto
           {0.30, 0.90},     // Chiron
           {0.30, 0.90},     // Ceres
           {0.40, 1.00},     // Pallas
           {0.30, 0.90},     // Juno
           {0.30, 0.90}}}},  // Vesta
        {"2000-2100",
         {{{0.0, 0.0},
           {0.20, 0.80},     // Sun
           {0.30, 1.00},     // Moon
           {0.90, 1.10},     // Mercury
           {0.70, 1.00},     // Venus
           {0.40, 0.90},     // Mars
           {0.40, 0.90},     // Jupiter
           {0.40, 0.90},     // Saturn
           {0.30, 0.80},     // Uranus
           {0.30, 0.80},     // Neptune
           {0.20, 0.90},     // Pluto
           {0.30, 0.90},     // Chiron
           {0.30, 0.90},     // Ceres
           {0.40, 0.90},     // Pallas
           {0.40, 0.90},     // Juno
           {0.30, 0.90}}}},  // Vesta
        {"2100-2200",
         {{{0.0, 0.0},
           {0.20, 0.80},     // Sun
           {0.40, 1.00},     // Moon
           {0.80, 1.00},     // Mercury
           {0.60, 0.90},     // Venus
           {0.40, 0.90},     // Mars
           {0.40, 0.80},     // Jupiter
           {0.30, 0.80},     // Saturn
           {0.40, 0.80},     // Uranus
           {0.30, 0.80},     // Neptune
           {0.20, 0.90},     // Pluto
           {0.30, 0.90},     // Chiron
           {0.30, 0.90},     // Ceres
           {0.40, 0.90},     // Pallas
           {0.30, 0.90},     // Juno
           {0.30, 0.90}}}},  // Vesta
        {"2200-2300",
         {{{0.0, 0.0},
           {0.20, 0.80},     // Sun
           {0.50, 0.90},     // Moon
           {0.80, 1.00},     // Mercury
           {0.60, 0.90},     // Venus
           {0.30, 0.90},     // Mars
           {0.40, 0.80},     // Jupiter
           {0.30, 0.80},     // Saturn
           {0.30, 0.80},     // Uranus
           {0.30, 0.80},     // Neptune
           {0.20, 0.90},     // Pluto
           {0.30, 0.90},     // Chiron
           {0.30, 0.90},     // Ceres
           {0.40, 1.00},     // Pallas
           {0.30, 0.90},     // Juno
           {0.30, 0.90}}}},  // Vesta
        {"2300-2400",
         {{{0.0, 0.0},
           {0.20, 0.80},     // Sun
           {0.70, 1.00},     // Moon
           {0.80, 1.10},     // Mercury
           {0.60, 0.90},     // Venus
           {0.40, 0.90},     // Mars
           {0.30, 0.80},     // Jupiter
           {0.40, 0.80},     // Saturn
           {0.40, 0.80},     // Uranus
           {0.30, 0.80},     // Neptune
           {0.20, 0.90},     // Pluto
           {0.40, 0.90},     // Chiron
           {0.50, 1.00},     // Ceres
           {0.80, 1.00},     // Pallas
           {0.40, 0.90},     // Juno
           {0.40, 1.00}}}},  // Vesta
    }};

// The Moon's latitude in the refitted ephemeris over 1800-2400, arcminutes: the largest error
// tools/accuracy/accuracy.py measured over the same grid (0.41', docs/accuracy.md) plus a small
// margin.  The refitted rows of the latitude bring it there from 1.6' as written; its
// declination follows from it.
constexpr double kRefittedMoonLatitudeBound = 0.60;

TEST(Accuracy, RefittedReferenceSetCoversEachCentury) {
  // About 88 moments in each century, 415 days apart, at every time of day.
  for (const auto& [period, unused] : kRefittedBounds) {
    std::size_t count = 0;
    std::size_t off_noon = 0;
    for (const Reference& r : refitted_reference()) {
      if (r.period != period) continue;
      ++count;
      if (r.jd_tt - std::floor(r.jd_tt) > 1e-6) ++off_noon;  // a Julian day's .0 is noon
    }
    EXPECT_GE(count, 85U) << period;
    EXPECT_EQ(off_noon, count) << period;
  }
}

TEST(Accuracy, RefittedEveryBodyWithinItsBound) {
  astrekon::Options refitted;
  refitted.ephemeris = astrekon::Ephemeris::Refitted;
  for (const auto& [period, bounds] : kRefittedBounds) {
    SCOPED_TRACE(std::string(period));
    std::array<Worst, astrekon::kBodySlots> longitude{};
    std::array<Worst, astrekon::kBodySlots> declination{};
    Worst moon_latitude;
    for (const Reference& r : refitted_reference()) {
      if (r.period != period) continue;
      const astrekon::Positions p =
          astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt), refitted);
      moon_latitude.add(arcminutes(p.moon.latitude - r.moon_latitude), r.jd_tt);
      for (int body = astrekon::kFirstBody; body <= astrekon::kLastBody; ++body) {
        const auto slot = static_cast<std::size_t>(body);
        const double mine =
            body == astrekon::index(Body::Moon) ? p.moon.longitude : p.slots[slot].longitude;
        longitude[slot].add(longitude_error(mine, r.longitude[slot]), r.jd_tt);
        declination[slot].add(arcminutes(p.slots[slot].declination - r.declination[slot]), r.jd_tt);
      }
    }
    for (int body = astrekon::kFirstBody; body <= astrekon::kLastBody; ++body) {
      const auto slot = static_cast<std::size_t>(body);
      const std::string_view name = astrekon::name(static_cast<Body>(body));
      EXPECT_LE(longitude[slot].error, bounds[slot].longitude)
          << name << " longitude, arcminutes, at JD " << longitude[slot].jd;
      EXPECT_LE(declination[slot].error, bounds[slot].declination)
          << name << " declination, arcminutes, at JD " << declination[slot].jd;
    }
    EXPECT_LE(moon_latitude.error, kRefittedMoonLatitudeBound)
        << "Moon latitude, arcminutes, at JD " << moon_latitude.jd;
  }
}

}  // namespace
