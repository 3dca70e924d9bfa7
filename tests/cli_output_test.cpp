// The tool's output of positions that could not be computed (NaN, from a moment far beyond
// the series): shown as unavailable in every format, never as a place in a sign, and named
// so that the run can fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astrekon/astrekon.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace {

using astrekon::Body;
using astrekon::cli::Config;
using astrekon::cli::Format;
using astrekon::cli::Row;
using astrekon::cli::Writer;

// What a Writer prints for the rows, and the first unavailable position it names.
struct Printed {
  std::string text;
  std::string unavailable;
};

Printed print(const Config& c, const Row& row, bool range) {
  std::FILE* out = std::tmpfile();
  Printed p;
  {
    Writer w(out, c, range);
    w.row(row);
    if (range) w.row(row);
    w.finish();
    p.unavailable = w.unavailable();
  }
  std::rewind(out);
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) p.text.append(buffer, n);
  std::fclose(out);
  return p;
}

// A row of 2024-01-01 0h UT whose positions are all NaN (those of Julian day 1e300, TT),
// with the bodies of a run with --bodies sun,moon,mars,ceres.
Row nan_row() {
  Row r;
  r.jd = 2460310.5;
  r.delta_t = 69.0;
  r.jd_tt = r.jd + 69.0 / 86400.0;
  r.positions = astrekon::compute(astrekon::Moment::from_julian_day(1e300));
  return r;
}

Config config(Format format) {
  Config c;
  c.format = format;
  c.options.bodies =
      astrekon::BodySet::none().with(Body::Sun).with(Body::Moon).with(Body::Mars).with(Body::Ceres);
  return c;
}

TEST(UnavailablePositions, NeverShownAsAPlace) {
  const Row row = nan_row();
  ASSERT_TRUE(std::isnan(row.positions[Body::Mars].longitude)) << "the fixture must give NaN";
  struct Case {
    const char* what;
    Format format;
    bool range;
    std::vector<std::string> present;  // texts the output must hold
  } cases[] = {
      {"table, one moment", Format::Table, false, {"\nMars              -", "latitude -"}},
      {"table, a range", Format::Table, true, {"       -           -         -"}},
      {"CSV", Format::Csv, true, {",,,,"}},
      {"JSON",
       Format::Json,
       false,
       {"\"mars\":{\"name\":\"Mars\",\"longitude\":null,\"position\":null,\"sign\":null,"
        "\"sign_degrees\":null",
        "\"retrograde\":null,\"declination\":null"}},
  };
  for (const auto& c : cases) {
    const Printed p = print(config(c.format), row, c.range);
    for (const std::string& text : c.present) {
      EXPECT_NE(p.text.find(text), std::string::npos) << c.what << ": no '" << text << "' in\n"
                                                      << p.text;
    }
    // The fault this guards: NaN printed as 0 degrees of Aries, as "nan", or as a declination
    // of 0.00.
    for (const char* wrong : {"Ari", "nan", "0.00", "*"}) {
      EXPECT_EQ(p.text.find(wrong), std::string::npos) << c.what << ": '" << wrong << "' in\n"
                                                       << p.text;
    }
    EXPECT_EQ(p.unavailable, "Sun at 2024-01-01 00:00:00 UT") << c.what;
  }
}

TEST(UnavailablePositions, OrdinaryPositionsNameNothing) {
  Row row = nan_row();
  row.positions = astrekon::compute(astrekon::Moment::from_julian_day(row.jd_tt));
  for (const Format format : {Format::Table, Format::Csv, Format::Json}) {
    const Printed p = print(config(format), row, true);
    EXPECT_EQ(p.unavailable, "");
    EXPECT_EQ(p.text.find(" -  "), std::string::npos) << p.text;
  }
}

}  // namespace
