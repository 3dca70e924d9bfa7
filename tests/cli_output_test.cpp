// The tool's output of positions that could not be computed (NaN, from a moment far beyond
// the series): shown as unavailable in every format, never as a place in a sign, and named
// so that the run can fail; and of a minor body outside the span of its ephemeris, shown
// unavailable with the reason, which is no failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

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
  std::string outside_span;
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
    p.outside_span = w.outside_span();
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
    // of 0.00.  (Ceres, outside the span of its ephemeris at such a moment, is marked so.)
    for (const char* wrong : {"Ari", "nan", "0.00"}) {
      EXPECT_EQ(p.text.find(wrong), std::string::npos) << c.what << ": '" << wrong << "' in\n"
                                                       << p.text;
    }
    EXPECT_EQ(p.unavailable, "Sun at 2024-01-01 00:00:00 UT") << c.what;
  }
}

// A minor body outside the span of its ephemeris (1799-06-01, before the refitted spans begin
// on 1800-01-01) has no default position: shown unavailable in every format with the reason
// (the table's footnote on the body's mark, JSON's note, CSV's in_fitted_range 0), named apart
// from the positions that could not be computed, so that the run does not fail; Mars, which
// has a position there, is shown as usual.  With --as-written the written value is shown,
// marked as outside the written fits.
TEST(UnavailablePositions, MinorBodyOutsideTheSpanOfItsEphemeris) {
  Row row;
  row.jd = 2378282.5;  // 1799-06-01 0h UT
  row.delta_t = 18.0;
  row.jd_tt = row.jd + 18.0 / 86400.0;
  Config c = config(Format::Table);
  c.options.bodies = astrekon::BodySet::none().with(Body::Mars).with(Body::Chiron);
  row.positions = astrekon::compute(astrekon::Moment::from_julian_day(row.jd_tt), c.options);
  ASSERT_TRUE(std::isnan(row.positions[Body::Chiron].longitude));
  ASSERT_FALSE(std::isnan(row.positions[Body::Mars].longitude));
  struct Case {
    const char* what;
    Format format;
    bool range;
    std::vector<std::string> present;
  } cases[] = {
      {"table, one moment",
       Format::Table,
       false,
       {"\nChiron*           -", "* no position outside 1800-2400, the span of its ephemeris"}},
      {"table, a range", Format::Table, true, {"-*", "* no position outside 1800-2400"}},
      {"CSV", Format::Csv, true, {",,,,,,,,,none,0\n"}},
      {"JSON",
       Format::Json,
       false,
       {"\"in_fitted_range\":false,\"ephemeris\":null,\"note\":\"outside 1800-2400, the span of "
        "its ephemeris\""}},
  };
  for (const auto& k : cases) {
    c.format = k.format;
    const Printed p = print(c, row, k.range);
    for (const std::string& text : k.present) {
      EXPECT_NE(p.text.find(text), std::string::npos) << k.what << ": no '" << text << "' in\n"
                                                      << p.text;
    }
    EXPECT_EQ(p.unavailable, "") << k.what;
    EXPECT_EQ(p.outside_span, "Chiron at 1799-06-01 00:00:00 UT") << k.what;
  }
  c.format = Format::Table;
  c.options.ephemeris = astrekon::Ephemeris::AsWritten;
  row.positions = astrekon::compute(astrekon::Moment::from_julian_day(row.jd_tt), c.options);
  const Printed written = print(c, row, false);
  EXPECT_NE(written.text.find("\nChiron*    264."), std::string::npos) << written.text;
  EXPECT_NE(written.text.find(astrekon::kFittedRangeNote), std::string::npos) << written.text;
  EXPECT_EQ(written.outside_span, "");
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

// The single moment's table writes a declination that rounds to zero as 0.00, not -0.00 (the
// value is zero to the digits shown), and one that rounds to a hundredth below zero with its
// sign; the Sun's declination is set by hand in an ordinary row.
TEST(Table, ADeclinationThatRoundsToZeroHasNoSign) {
  Row row = nan_row();
  row.positions = astrekon::compute(astrekon::Moment::from_julian_day(row.jd_tt));
  const struct {
    double declination;
    const char* cell;
  } cases[] = {{-0.004, "    0.00 "}, {-1e-300, "    0.00 "}, {-0.0, "    0.00 "},
               {-0.006, "   -0.01 "}, {0.004, "    0.00 "},   {-23.44, "  -23.44 "}};
  for (const auto& c : cases) {
    row.positions.slots[static_cast<std::size_t>(astrekon::index(Body::Sun))].declination =
        c.declination;
    const std::string text = print(config(Format::Table), row, false).text;
    const std::size_t sun = text.find("\nSun ");
    ASSERT_NE(sun, std::string::npos) << text;
    const std::string line = text.substr(sun + 1, text.find('\n', sun + 1) - sun - 1);
    EXPECT_NE(line.find(c.cell), std::string::npos) << c.declination << ": " << line;
  }
}

// The numbers of the tables, CSV and JSON are written with std::to_chars; the text must be
// printf's, byte for byte (the C locale), so that the output did not change when printf left
// the hot path.  printf itself is the reference: every precision the tool uses, over values of
// every size it prints (longitudes, Julian days, Delta T, declinations, tiny and huge numbers),
// exact halves that printf rounds to even, negative zero and small negatives that round to it,
// and the values about each power of ten where %g's notation and number of decimals change.
TEST(Numbers, TheSameTextAsPrintf) {
  std::mt19937_64 rng(19);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> values = {0.0,       -0.0,  0.5,    1.5,     2.5,    -2.5,
                                0.125,     0.375, -0.125, 1e-9,    -1e-9,  -0.004,
                                359.99995, 1e15,  -1e300, 1.7e308, 5e-324, 2451545.0};
  // About each power of ten, where %g changes its number of decimals, and where rounding to
  // nine digits carries into the next power.
  for (int k = -6; k <= 10; ++k) {
    const double p = std::pow(10.0, k);
    for (const double near :
         {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), p * (1.0 - 5e-10),
          p * (1.0 - 4.9e-10), p * (1.0 - 5.1e-10), p * (1.0 + 5e-9), -p * (1.0 - 5e-10)}) {
      values.push_back(near);
    }
  }
  for (int k = 0; k < 20000; ++k) {
    values.push_back(360.0 * unit(rng));                         // longitudes
    values.push_back(-1.0e8 + 5.0e8 * unit(rng));                // Julian days
    values.push_back(std::pow(10.0, -12.0 + 20.0 * unit(rng)));  // every size
    values.push_back(-90.0 + 180.0 * unit(rng));                 // declinations, latitudes
    values.push_back(static_cast<float>(360.0 * unit(rng)));     // single-precision values
    // An exact half at the last digit of some precision: m / 2^(d + 1) has d + 1 binary places.
    const int d = static_cast<int>(unit(rng) * 9.0);
    values.push_back(std::floor(unit(rng) * 1.0e6) / std::ldexp(1.0, d + 1));
  }
  char expected[512];
  for (const double x : values) {
    for (const int decimals : {1, 2, 3, 4, 5, 6, 8}) {
      std::snprintf(expected, sizeof expected, "%.*f", decimals, x);
      ASSERT_EQ(astrekon::cli::fixed_text(x, decimals), expected) << decimals << " decimals";
    }
    std::snprintf(expected, sizeof expected, "%.9g", x);
    ASSERT_EQ(astrekon::cli::general_text(x, 9), expected);
  }
}

}  // namespace
