// The zone reader against Python's zoneinfo over the same zone files: every row of a table the
// script tools/zoneinfo_offsets.py wrote (offsets at moments and the readings of wall-clock
// times, gaps and folds among them, 1800-2399), and the cases that the table cannot show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "astrekon/time_zone.hpp"

namespace {

using astrekon::LocalTimeInfo;
using astrekon::TimeZone;

// The tzdata version that a table or the system's zone files say they are.
std::string version_in(const std::string& path, const std::string& mark) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find(mark);
    if (at != std::string::npos) return line.substr(at + mark.size());
  }
  return "";
}

// The table: the committed one, or the fresh one that ASTREKON_ZONE_TABLE names (the test run
// writes it from zoneinfo with another seed where Python is installed).
TEST(TimeZone, AgreesWithZoneinfo) {
  const char* fresh = std::getenv("ASTREKON_ZONE_TABLE");
  const std::string path = fresh != nullptr && *fresh != '\0'
                               ? std::string(fresh)
                               : std::string(ASTREKON_SOURCE_DIR) + "/tests/data/zone_offsets.tsv";
  const std::string table = version_in(path, "; tzdata ");
  const std::string system = version_in(TimeZone::folder() + "/tzdata.zi", "# version ");
  if (table != system) {
    GTEST_SKIP() << path << " is of tzdata " << table << ", the system's zone files of "
                 << (system.empty() ? "none" : system);
  }
  std::ifstream in(path);
  std::string line;
  std::optional<TimeZone> zone;
  int rows = 0, gaps = 0, folds = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string tag;
    f >> tag;
    if (tag == "Z") {
      std::string name;
      f >> name;
      std::string why;
      zone = TimeZone::load(name, &why);
      ASSERT_TRUE(zone) << why;
      continue;
    }
    ASSERT_TRUE(zone);
    long long when = 0;
    f >> when;
    if (tag == "U") {
      int offset = 0;
      std::string abbreviation;
      f >> offset >> abbreviation;
      const auto got = zone->at_utc(when);
      EXPECT_EQ(got.offset_seconds, offset) << zone->name() << " at " << when;
      EXPECT_EQ(got.abbreviation, abbreviation) << zone->name() << " at " << when;
    } else {
      std::string kind;
      int before = 0, after = 0;
      f >> kind >> before >> after;
      const LocalTimeInfo got = zone->at_local(when);
      const char k = got.kind == LocalTimeInfo::Kind::unique    ? 'N'
                     : got.kind == LocalTimeInfo::Kind::skipped ? 'S'
                                                                : 'R';
      EXPECT_EQ(std::string(1, k), kind) << zone->name() << " local " << when;
      EXPECT_EQ(got.first.offset_seconds, before) << zone->name() << " local " << when;
      EXPECT_EQ(got.second.offset_seconds, after) << zone->name() << " local " << when;
      gaps += kind == "S";
      folds += kind == "R";
    }
    ++rows;
  }
  EXPECT_GT(rows, 5000);  // the table was read whole
  EXPECT_GT(gaps, 100);
  EXPECT_GT(folds, 100);
}

std::int64_t seconds(int y, int m, int d, int h, int min) {
  // days from 1970-01-01 by the proleptic Gregorian calendar
  const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  const long long jdn = d + (153 * mm + 2) / 5 + 365LL * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
  return (jdn - 2440588) * 86400 + h * 3600 + min * 60;
}

// Europe/Dublin's winter time is a negative daylight saving in the zone files (its summer time
// is its legal standard time); the zone reports summer time as the daylight-saving time.
// Offsets from the zone's rule text "IST-1GMT0,M10.5.0,M3.5.0/1".
TEST(TimeZone, DublinSummerTimeIsDaylightSaving) {
  const auto dublin = TimeZone::load("Europe/Dublin");
  ASSERT_TRUE(dublin);
  struct Case {
    std::int64_t utc;
    int offset;
    bool summer;
    const char* note;
  };
  const Case cases[] = {
      {seconds(2024, 1, 15, 12, 0), 0, false, "January: GMT, winter"},
      {seconds(2024, 7, 1, 12, 0), 3600, true, "July: IST, summer"},
      {seconds(2300, 1, 15, 12, 0), 0, false, "January 2300, from the closing rule"},
      {seconds(2300, 7, 1, 12, 0), 3600, true, "July 2300, from the closing rule"},
      {seconds(1969, 7, 1, 12, 0), 3600, false, "1968-71: IST all year, standard time"},
  };
  for (const Case& c : cases) {
    const auto z = dublin->at_utc(c.utc);
    EXPECT_EQ(z.offset_seconds, c.offset) << c.note;
    EXPECT_EQ(z.daylight_saving, c.summer) << c.note;
  }
  // The October fold: 01:30 is IST (summer) then GMT; --dst yes must find IST as the summer one.
  const auto fold = dublin->at_local(seconds(2024, 10, 27, 1, 30));
  ASSERT_EQ(fold.kind, LocalTimeInfo::Kind::repeated);
  EXPECT_EQ(fold.first.offset_seconds, 3600);
  EXPECT_TRUE(fold.first.daylight_saving);
  EXPECT_FALSE(fold.second.daylight_saving);
}

// After 2037 the offsets come from each zone's closing rule: summer time in Berlin and New
// York in July, in Sydney in January (the rules of the zone files' last lines).
TEST(TimeZone, ClosingRuleAfterTheLastListedChange) {
  struct Case {
    const char* zone;
    std::int64_t utc;
    int offset;
    bool summer;
  };
  const Case cases[] = {
      {"Europe/Berlin", seconds(2100, 7, 1, 10, 0), 7200, true},
      {"Europe/Berlin", seconds(2100, 1, 1, 10, 0), 3600, false},
      {"America/New_York", seconds(2399, 7, 4, 12, 0), -4 * 3600, true},
      {"Australia/Sydney", seconds(2250, 1, 10, 0, 0), 11 * 3600, true},
      {"Australia/Sydney", seconds(2250, 7, 10, 0, 0), 10 * 3600, false},
      {"Asia/Kolkata", seconds(2200, 7, 1, 0, 0), 19800, false},
  };
  for (const Case& c : cases) {
    const auto zone = TimeZone::load(c.zone);
    ASSERT_TRUE(zone) << c.zone;
    const auto z = zone->at_utc(c.utc);
    EXPECT_EQ(z.offset_seconds, c.offset) << c.zone << " " << c.utc;
    EXPECT_EQ(z.daylight_saving, c.summer) << c.zone << " " << c.utc;
  }
  // Berlin's spring gap of 2100 (28 March, 02:00-03:00 local) from the rule M3.5.0.
  const auto gap = TimeZone::load("Europe/Berlin")->at_local(seconds(2100, 3, 28, 2, 30));
  EXPECT_EQ(gap.kind, LocalTimeInfo::Kind::skipped);
  EXPECT_EQ(gap.first.offset_seconds, 3600);
  EXPECT_EQ(gap.second.offset_seconds, 7200);
}

// Names that must not reach the file system: unknown, climbing out of the folder, empty,
// over-long, binary.
TEST(TimeZone, RefusesBadNames) {
  const char* names[] = {"Mars/Olympus",   "../../etc/passwd", "/etc/passwd", "",
                         "Europe//Berlin", "Europe/Berlin\n",  "Europe/\x01", "Europe/./Berlin"};
  for (const char* name : names) {
    std::string why;
    EXPECT_FALSE(TimeZone::load(name, &why)) << name;
    EXPECT_NE(why.find("unknown time zone"), std::string::npos) << why;
  }
  EXPECT_FALSE(TimeZone::load(std::string(300, 'A')));
}

}  // namespace
