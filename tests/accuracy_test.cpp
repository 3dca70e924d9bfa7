// Accuracy against a JPL-based ephemeris: the reference set holds the peer's positions for a
// few hundred moments of 1800-2100 (its header says how they were made), and every body's
// error there must stay within its bound of tests/data/accuracy_bounds.tsv: the largest error
// measured by tools/accuracy/accuracy.py over the whole comparison (every 5 days) plus a small
// margin, written by that script with docs/accuracy.md, whose tables show the same bounds.  A
// wrong coefficient in any body's series moves its error past its bound.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/astrekon.hpp"

namespace {

using astrekon::Body;

// The largest error allowed, per century, arcminutes except the Moon's distance (km).
struct Bound {
  double longitude = 0.0;
  double declination = 0.0;
};

struct CenturyBounds {
  std::string period;
  std::array<Bound, astrekon::kBodySlots> bodies{};  // by body index, slot 0 unused
  double moon_latitude = 0.0;
  double moon_distance_km = 0.0;
};

// The bounds of tests/data/accuracy_bounds.tsv: for the as-written ephemeris per century (outside
// 1900-2000 Chiron and the asteroids follow their mean elements alone and are off by degrees),
// Ceres with the amendment in the span of its amended fit (T kAmendedFrom to kAmendedTo), and for
// the refitted ephemeris per century and the Moon's latitude over 1800-2400.  As written the
// declinations come truncated to hundredths of a degree, so no declination bound of that
// ephemeris is below 0.6'; the refitted one's are whole.
struct Bounds {
  std::vector<CenturyBounds> as_written;
  double amended_ceres = 0.0;
  std::vector<CenturyBounds> refitted;
  double refitted_moon_latitude = 0.0;
};

constexpr double kAmendedFrom = 0.124;
constexpr double kAmendedTo = 0.165;

// The century of `period` in `list`, added at its end when new.
CenturyBounds& century(std::vector<CenturyBounds>& list, const std::string& period) {
  for (CenturyBounds& c : list) {
    if (c.period == period) return c;
  }
  list.push_back({period, {}, 0.0, 0.0});
  return list.back();
}

Bounds load_bounds() {
  std::ifstream file(ASTREKON_SOURCE_DIR "/tests/data/accuracy_bounds.tsv");
  Bounds out;
  std::string line;
  bool header = true;
  std::size_t read = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {  // the names of the columns
      header = false;
      continue;
    }
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
    if (f.size() != 5) {
      ADD_FAILURE() << "unreadable bound: " << line;
      continue;
    }
    const double value = std::stod(f[4]);
    const std::optional<Body> body = astrekon::body_named(f[2]);
    const bool refitted = f[0] == "refitted";
    if (!body || (!refitted && f[0] != "as-written")) {
      ADD_FAILURE() << "unknown ephemeris or body: " << line;
      continue;
    }
    ++read;
    if (f[3] == "amended longitude") {
      out.amended_ceres = value;
    } else if (refitted && f[3] == "latitude") {
      out.refitted_moon_latitude = value;
    } else {
      CenturyBounds& c = century(refitted ? out.refitted : out.as_written, f[1]);
      Bound& b = c.bodies[static_cast<std::size_t>(astrekon::index(*body))];
      if (f[3] == "longitude") {
        b.longitude = value;
      } else if (f[3] == "declination") {
        b.declination = value;
      } else if (f[3] == "latitude") {
        c.moon_latitude = value;
      } else if (f[3] == "distance") {
        c.moon_distance_km = value;
      } else {
        ADD_FAILURE() << "unknown quantity: " << line;
      }
    }
  }
  // Each ephemeris's centuries with a longitude and a declination bound for every body, the
  // Moon's latitude and distance, Ceres amended, and the refitted Moon's latitude.
  EXPECT_EQ(read, 3 * (2 * 15 + 2) + 1 + 6 * 2 * 15 + 1U) << "tests/data/accuracy_bounds.tsv";
  return out;
}

const Bounds& bounds() {
  static const Bounds b = load_bounds();
  return b;
}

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
  for (const CenturyBounds& b : bounds().as_written) {
    if (b.period == period) return &b;
  }
  return nullptr;
}

TEST(Accuracy, ReferenceSetCoversEachCentury) {
  // 179 moments in each century, 205 days apart: a truncated or garbled file must not pass
  // the bounds test for want of moments.
  ASSERT_EQ(bounds().as_written.size(), 3U);
  for (const CenturyBounds& b : bounds().as_written) {
    std::size_t count = 0;
    for (const Reference& r : reference()) count += r.period == b.period ? 1U : 0U;
    EXPECT_EQ(count, 179U) << b.period;
  }
  for (const Reference& r : reference()) EXPECT_NE(bounds_of(r.period), nullptr) << r.period;
}

TEST(Accuracy, EveryBodyWithinItsBound) {
  for (const CenturyBounds& b : bounds().as_written) {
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
  EXPECT_LE(with_amendment.error, bounds().amended_ceres) << "at JD " << with_amendment.jd;
  EXPECT_GE(plain.error, 20.0) << "at JD " << plain.jd;
}

TEST(Accuracy, RefittedReferenceSetCoversEachCentury) {
  // About 88 moments in each century, 415 days apart, at every time of day.
  ASSERT_EQ(bounds().refitted.size(), 6U);
  for (const CenturyBounds& century : bounds().refitted) {
    const std::string& period = century.period;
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
  for (const CenturyBounds& century : bounds().refitted) {
    const std::string& period = century.period;
    const auto& limits = century.bodies;
    SCOPED_TRACE(period);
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
      EXPECT_LE(longitude[slot].error, limits[slot].longitude)
          << name << " longitude, arcminutes, at JD " << longitude[slot].jd;
      EXPECT_LE(declination[slot].error, limits[slot].declination)
          << name << " declination, arcminutes, at JD " << declination[slot].jd;
    }
    EXPECT_LE(moon_latitude.error, bounds().refitted_moon_latitude)
        << "Moon latitude, arcminutes, at JD " << moon_latitude.jd;
  }
}

}  // namespace
