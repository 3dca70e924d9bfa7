// The Sun: the compiled Earth longitude series against the published data file, the Sun's
// geometric longitude, and the Sun record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/angles.hpp"
#include "engine/core/work_area.hpp"
#include "engine/driver/sunpos.hpp"
#include "engine/sun/earth_longitude_series.hpp"
#include "engine/sun/sunlong.hpp"

namespace {

using astrekon::detail::kEarthLongitudeSeries;
using astrekon::detail::SUNLONG;
using astrekon::detail::SUNPOS;
using astrekon::detail::WorkArea;

constexpr double kPiSlot = 3.14159265358979;
constexpr double kTwoPiSlot = 6.28318530717958;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct DataRow {
  std::string group;
  int n;
  std::string a, b, k;  // as written in the file
};

std::vector<DataRow> read_data_file() {
  std::ifstream in(ASTREKON_DATA_DIR "/vsop87-earth-longitude.tsv");
  std::vector<DataRow> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    DataRow r;
    std::string n;
    std::getline(fields, r.group, '\t');
    std::getline(fields, n, '\t');
    std::getline(fields, r.a, '\t');
    std::getline(fields, r.b, '\t');
    std::getline(fields, r.k, '\t');
    r.n = std::atoi(n.c_str());
    rows.push_back(r);
  }
  return rows;
}

double literal(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

float sunlong(double tj2000) {
  return SUNLONG(tj2000);
}

TEST(EarthSeries, CompiledTableIsTheDataFile) {
  const std::vector<DataRow> rows = read_data_file();
  ASSERT_EQ(rows.size(), kEarthLongitudeSeries.size()) << "the data file has 129 terms";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& want = rows[i];
    const auto& got = kEarthLongitudeSeries[i];
    SCOPED_TRACE(want.group + " " + std::to_string(want.n));
    EXPECT_EQ("L" + std::to_string(got.group), want.group);
    EXPECT_EQ(got.n, want.n);
    EXPECT_EQ(got.a, literal(want.a));
    EXPECT_EQ(got.b, literal(want.b));
    EXPECT_EQ(got.k, literal(want.k));
  }
  // Group sizes L0..L5.
  const int sizes[] = {64, 34, 20, 7, 3, 1};
  int count[6] = {};
  for (const auto& t : kEarthLongitudeSeries) ++count[t.group];
  for (int g = 0; g < 6; ++g) EXPECT_EQ(count[g], sizes[g]) << "L" << g;
}

TEST(SunLongitude, AtTheEpochIsTheConstantGroupPlusPi) {
  // At TJ2000 = 0 every power of tau vanishes: the sum of L0's A cos B, in the file's order,
  // over 1e8, plus the pi slot, reduced by whole steps of the two-pi slot.
  double l0 = 0.0;
  for (const auto& r : read_data_file()) {
    if (r.group == "L0") l0 = literal(r.a) * std::cos(literal(r.b)) + l0;
  }
  double lambda = l0 / 1e8 + kPiSlot;
  while (lambda > kTwoPiSlot) lambda -= kTwoPiSlot;
  EXPECT_EQ(sunlong(0.0), static_cast<float>(lambda));
  // The Sun's geometric longitude of date at JD 2451545.0 is 280.3778 degrees.
  EXPECT_NEAR(sunlong(0.0) * 57.29577951308232, 280.3778, 0.002);
}

TEST(SunLongitude, OneCenturyEitherSide) {
  // A century moves the Sun by 100 revolutions and about 0.74 degrees (precession and the
  // changing equation of the centre included); both results lie in one revolution.
  const double at0 = sunlong(0.0);
  const double plus = sunlong(1.0);
  const double minus = sunlong(-1.0);
  EXPECT_NEAR((plus - at0) * 57.29577951308232, 0.740, 0.01);
  EXPECT_NEAR((minus - at0) * 57.29577951308232, -0.733, 0.01);
  for (double v : {plus, minus}) {
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, static_cast<float>(kTwoPiSlot));
  }
}

TEST(SunLongitude, EveryTimeEndsInBoundedTime) {
  struct Case {
    const char* guards;
    double tj2000;
    bool nan;
  } cases[] = {
      {"a thousand centuries back, by whole steps", -1000.0, false},
      {"ten thousand centuries: about a million steps", 1e4, false},
      {"a million centuries: past the step bound, by a remainder", 1e6, false},
      {"minus a million centuries", -1e6, false},
      {"1e300: the powers overflow", 1e300, true},
      {"infinity", kInf, true},
      {"minus infinity", -kInf, true},
      {"NaN", kNaN, true},
  };
  for (const auto& c : cases) {
    const float l = sunlong(c.tj2000);
    if (c.nan) {
      EXPECT_TRUE(std::isnan(l)) << c.guards;
    } else {
      EXPECT_GE(l, 0.0F) << c.guards;
      EXPECT_LE(l, static_cast<float>(kTwoPiSlot)) << c.guards;
    }
  }
}

TEST(SunPosition, AtTheEpoch) {
  WorkArea work;
  float longitudes[16] = {};
  SUNPOS(work, 0.0F, longitudes, 2451545.0, 0.0F, 0.0F, 1.0);
  EXPECT_EQ(work.sun.tj2000, 0.0);
  EXPECT_EQ(work.eccentricity, 0.016708617);
  EXPECT_EQ(work.sun.mean_anomaly, astrekon::detail::FNRDOUBLE(357.5291));
  EXPECT_EQ(work.sun.geometric_longitude, sunlong(0.0));
  // The Sun's distance at J2000 is 0.98333 AU.
  EXPECT_NEAR(work.sun.radius, 0.98333, 1e-4);
  EXPECT_EQ(longitudes[1], work.sun.slot1_copy);
  EXPECT_NEAR(longitudes[1], 280.3778, 0.002);
  // Only slot 1 is written.
  for (int b = 0; b < 16; ++b) {
    if (b != 1) {
      EXPECT_EQ(longitudes[b], 0.0F) << b;
    }
  }
}

TEST(SunPosition, TimeAndOffset) {
  struct Case {
    const char* guards;
    float hours, seconds, offset;
    double days;  // days after JD 2451545.0 as the single-precision time factors count them
    double slot1;
  } cases[] = {
      // Near perihelion the Sun moves 1.0194 degrees a day.
      {"12 hours count as 0.5000000149011612 days", 12.0F, 0.0F, 0.0F, 0.5000000149011612,
       280.8875},
      {"43200 seconds likewise, by the single value of 1/86400", 0.0F, 43200.0F, 0.0F,
       43200.0 * 1.1574074051168282e-05, 280.8875},
      {"an offset that carries past 360 is reduced", 0.0F, 0.0F, 100.0F, 0.0, 20.3778},
      {"a negative offset", 0.0F, 0.0F, -290.0F, 0.0, 350.3778},
  };
  for (const auto& c : cases) {
    WorkArea work;
    float longitudes[16] = {};
    SUNPOS(work, c.offset, longitudes, 2451545.0, c.hours, c.seconds, 1.0);
    EXPECT_NEAR(work.sun.tj2000 * 36525.0, c.days, 1e-15) << c.guards;
    EXPECT_NEAR(longitudes[1], c.slot1, 0.002) << c.guards;
    EXPECT_EQ(longitudes[1], work.sun.slot1_copy) << c.guards;
  }
}

}  // namespace
