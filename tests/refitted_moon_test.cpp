// The default ephemeris's Moon against the references its refitted series is fitted to, over
// the years 0 to 3000: the peer's JPL files over 1800-2400 and its analytical ephemeris outside,
// at 20 random moments (TT, the time of day varying) of every century, in
// tests/data/refitted_moon_reference.tsv (made by tools/fit/fit_lunar_series.py --check, which
// takes the peer's values from its library).  The bounds are the largest differences that
// script finds on 10000 random moments a century (300000 in all: longitude 0.213', latitude
// 0.245', declination 0.245'; on half of them 0.213', 0.242', 0.245'), and the fit's own
// 450000 moments (latitude 0.249'), with about a tenth added: a fault in a correction of the
// arguments or in a row moves the Moon by far more (the written series alone miss by up to 6.9' in
// longitude in these years, and by 1.7' in latitude).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "reference_table.hpp"

namespace astrekon {
namespace {

struct Row {
  double jd_tt = 0.0;
  double longitude = 0.0, latitude = 0.0, declination = 0.0;
};

std::vector<Row> read_reference() {
  return testing::read_reference_table<Row>(
      ASTREKON_SOURCE_DIR "/tests/data/refitted_moon_reference.tsv",
      [](std::istringstream& fields, Row& r) {
        fields >> r.jd_tt >> r.longitude >> r.latitude >> r.declination;
      });
}

TEST(RefittedMoon, WithinItsBoundsOfTheReferencesOverTheYears0To3000) {
  const std::vector<Row> rows = read_reference();
  ASSERT_EQ(rows.size(), 600U);  // 20 moments in each of 30 centuries
  Options options;
  options.bodies = BodySet::none().with(Body::Moon);
  double worst[3] = {};
  double worst_jd[3] = {};
  for (const Row& r : rows) {
    const BodyPosition p = compute(Moment::from_julian_day(r.jd_tt), options)[Body::Moon];
    const double d[3] = {std::fabs(std::remainder(p.longitude - r.longitude, 360.0)) * 60.0,
                         std::fabs(p.latitude - r.latitude) * 60.0,
                         std::fabs(p.declination - r.declination) * 60.0};
    for (int k = 0; k < 3; ++k) {
      if (!(d[k] <= worst[k])) {
        worst[k] = d[k];
        worst_jd[k] = r.jd_tt;
      }
    }
  }
  EXPECT_LE(worst[0], 0.24) << "longitude, arcminutes, at JD " << worst_jd[0];
  EXPECT_LE(worst[1], 0.28) << "latitude, arcminutes, at JD " << worst_jd[1];
  EXPECT_LE(worst[2], 0.28) << "declination, arcminutes, at JD " << worst_jd[2];
}

}  // namespace
}  // namespace astrekon
