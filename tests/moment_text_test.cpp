// Moments read from their text (read_moment): the Julian days of published dates, the calendar
// in force on each side of the reform, offsets from UTC, and the field each refusal names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "astrekon/moment_text.hpp"

namespace {

// One accepted text and the Julian day it must give; source goes only into the failure message, to
// show where the expected value comes from.
struct Read {
  std::string_view text;
  // Julian days turn over at noon, so a text at 12:00 UTC expects a whole number and a bare date,
  // read as midnight, one ending in .5.
  double julian_day;
  const char* source;
};

TEST(MomentText, PublishedJulianDays) {
  // An offset is subtracted to reach UTC: 13:00+01:00 is 12:00 UTC, hence 2451545.0. A leap second
  // 23:59:60 shares its value with the following midnight, and a fraction counts on from there, so
  // 60.5 expects 0.5/86400 more.
  const Read cases[] = {
      {"2000-01-01T12:00", 2451545.0, "J2000.0, by definition"},
      {"1957-10-04T19:26:24", 2436116.31, "Meeus, Astronomical Algorithms, ex. 7.a"},
      {"0333-01-27T12:00", 1842713.0, "Meeus ex. 7.b, on the Julian calendar"},
      {"1582-10-04", 2299159.5, "the last Julian day of the reform (Meeus, chapter 7)"},
      {"1582-10-15", 2299160.5, "the first Gregorian day"},
      {"-4712-01-01T12:00", 0.0, "the origin of Julian days"},
      {"2000-01-01T13:00+01:00", 2451545.0, "an offset east of UTC is taken away"},
      {"2000-01-01t06:30-0530", 2451545.0, "west, without the colon"},
      {"2000-01-01 12:00:00Z", 2451545.0, "a space and Z"},
      {"2016-12-31T23:59:60", 2457754.5, "the leap second ends the day (IERS Bulletin C 52)"},
      {"1972-06-30T23:59:60.5Z", 2441499.5 + 0.5 / 86400, "the first leap second (IERS)"},
      {"2017-01-01T00:59:60+01:00", 2457754.5, "the same leap second at +01:00"},
      {"2016-12-31T18:59:60-05:00", 2457754.5, "and at -05:00"},
  };
  for (const Read& c : cases) {
    const astrekon::MomentText read = astrekon::read_moment(c.text);
    // Must be an ASSERT: the next check dereferences julian_day, which holds no value after a
    // refusal.
    ASSERT_TRUE(read.julian_day) << c.text << ": " << read.error;
    // 1e-8 day is just under a millisecond, while doubles of this size lie about 5e-10 day apart,
    // so rounding passes but a lost half second (5.8e-6 day) fails.
    EXPECT_NEAR(*read.julian_day, c.julian_day, 1e-8) << c.text << " (" << c.source << ")";
    EXPECT_TRUE(read.error.empty());
  }
}

TEST(MomentText, RefusalsNameTheField) {
  // Each text is paired with a fragment its message must contain. With an offset the UTC time
  // decides: 23:59:60+01:00 is 22:59:60 UTC, so it is refused even on a date that had a leap
  // second.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "empty"},
      {"1582-10-10", "1582-10-05 to 1582-10-14 do not exist"},
      {"2023-02-29", "February 2023 has 28 days"},
      {"2024-13-01", "month 13 does not exist"},
      {"2024-03-20T24:00", "hour 24"},
      {"2024-03-20T12:60", "minute 60"},
      {"2024-03-20T12:00:60", "second 60"},
      {"2016-12-31T23:59:61", "second 61"},
      // The IERS list: no leap second ended 2024-01-01, 1990-01-01 or 2023-12-31 (the one of
      // 1989 closed 1989-12-31), nor 2017-12-31.
      {"2024-01-01T23:59:60", "2024-01-01 (UTC) ended with no leap second"},
      {"1990-01-01T23:59:60", "1990-01-01 (UTC) ended with no leap second"},
      {"2023-12-31T23:59:60Z", "2023-12-31 (UTC) ended with no leap second"},
      {"2017-12-31T23:59:60", "2017-12-31 (UTC) ended with no leap second"},
      {"2016-12-31T23:59:60+01:00", "a leap second is 23:59:60 UTC"},
      {"2017-01-01T00:59:60-01:00", "a leap second is 23:59:60 UTC"},
      {"2024-03-20T12:00+24:00", "offset from UTC"},
      {"1000001-01-01", "year 1000001 is outside"},
      {"20 March 2024", "expected YYYY-MM-DD"},
      {"2024-03-20T12:00junk", "expected YYYY-MM-DD"},
  };
  for (const auto& [text, why] : cases) {
    const astrekon::MomentText read = astrekon::read_moment(text);
    EXPECT_FALSE(read.julian_day) << text;
    // The fragment may stand anywhere in the message, so the wording around it can change freely.
    EXPECT_NE(read.error.find(why), std::string::npos) << text << ": " << read.error;
  }
}

}  // namespace
