// Time zones through the atlas library's reader of the system's zone files (tzdata,
// /usr/share/zoneinfo or TZDIR): every historical change they list and, after the last one, the
// zone's closing rule, so that local times are right in every year; a local time is told to be
// unique, skipped or given twice.  The C library's zone functions were not taken: they work
// through the process-wide TZ variable and guess silently at skipped and doubled times.
#include "cli_zone.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse.hpp"
#include "cli_suggest.hpp"

#include "astrekon/time_zone.hpp"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace astrekon::cli {
namespace {

// "+02:00", "-05:30", "+00:53:28".
std::string offset_text(int seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  const int s = std::abs(seconds);
  std::string text = sign + std::to_string(100 + s / 3600).substr(1) + ":" +
                     std::to_string(100 + s / 60 % 60).substr(1);
  if (s % 60 != 0) text += ":" + std::to_string(100 + s % 60).substr(1);
  return text;
}

}  // namespace

namespace {

constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;
// The zone database's rules reach back to the 19th century (before them, local mean time);
// the moments it is asked for stay within years 1..9999 of its calendar.
constexpr double kFirstJulianDay = 1721425.5;  // 0001-01-01 (Gregorian)
constexpr double kLastJulianDay = 5373484.5;   // 10000-01-01 (Gregorian)

// The names of the zones and their links, as the zone database's summary (tzdata.zi, in the
// folder of the zone files) lists them ("Z NAME ..." and "L TARGET NAME"); none when it is not
// there.
std::vector<std::string> zone_names() {
  std::vector<std::string> names;
  std::FILE* in = std::fopen((TimeZone::folder() + "/tzdata.zi").c_str(), "r");
  if (in == nullptr) return names;
  char line[512];
  while (names.size() < 4096 && std::fgets(line, sizeof line, in) != nullptr) {
    // The first three words of the line.
    std::array<std::string, 3> words;
    std::size_t n = 0;
    for (const char* c = line; *c != '\0' && n < words.size(); ++c) {
      if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r') {
        if (!words[n].empty()) ++n;
      } else {
        words[n] += *c;
      }
    }
    if (words[0] == "Z" && !words[1].empty()) names.push_back(words[1]);
    if (words[0] == "L" && !words[2].empty()) names.push_back(words[2]);
  }
  std::fclose(in);
  return names;
}

// The zone of a name, loaded once per name for the run (a batch asks for it at every line).
const TimeZone& find_zone(std::string_view name) {
  thread_local std::optional<TimeZone> last;
  if (last && last->name() == name) return *last;
  std::string why;
  last = TimeZone::load(name, &why);
  if (!last) {
    const std::vector<std::string> known = zone_names();
    const std::vector<std::string_view> views(known.begin(), known.end());
    throw UsageError(why + did_you_mean(name, views) +
                     " (an IANA name such as Europe/Berlin, America/New_York or UTC)");
  }
  return *last;
}

std::int64_t seconds_of(double jd) {
  return static_cast<std::int64_t>(std::llround((jd - kUnixEpochJulianDay) * kSecondsPerDay));
}

ZonedTime zoned(double jd_ut, double local_jd, const ZoneOffset& info, std::string_view zone) {
  ZonedTime z;
  z.jd_ut = jd_ut;
  z.local_jd = local_jd;
  z.offset_seconds = info.offset_seconds;
  z.daylight_saving = info.daylight_saving;
  z.abbreviation = std::string(info.abbreviation);
  z.zone = std::string(zone);
  return z;
}

}  // namespace

bool zones_available() {
  return true;
}

ZonedTime resolve_local_time(double local_jd, std::string_view zone, const FoldChoice& choice,
                             std::string_view what) {
  if (!(local_jd >= kFirstJulianDay && local_jd < kLastJulianDay)) {
    throw UsageError("a time zone applies to the years 1 to 9999 only: " + std::string(what) +
                     " is outside them");
  }
  const TimeZone& tz = find_zone(zone);
  const LocalTimeInfo info = tz.at_local(seconds_of(local_jd));
  ZoneOffset chosen = info.first;
  if (info.kind != LocalTimeInfo::Kind::unique) {
    const bool skipped = info.kind == LocalTimeInfo::Kind::skipped;
    const std::string change =
        offset_text(info.first.offset_seconds) + " to " + offset_text(info.second.offset_seconds);
    if (choice.fold) {
      chosen = *choice.fold == Fold::Before ? info.first : info.second;
    } else if (choice.dst) {
      if (info.first.daylight_saving == info.second.daylight_saving) {
        throw UsageError(std::string(what) + " " + (skipped ? "is skipped" : "occurs twice") +
                         " in " + std::string(zone) + " (" + change +
                         ", no change of daylight saving): give --fold before|after");
      }
      chosen = (info.first.daylight_saving == *choice.dst) ? info.first : info.second;
    } else {
      throw UsageError(std::string(what) + " " + (skipped ? "does not exist" : "occurs twice") +
                       " in " + std::string(zone) + " (" + change +
                       "): give --fold before|after or --dst yes|no");
    }
  }
  const double jd_ut = local_jd - static_cast<double>(chosen.offset_seconds) / kSecondsPerDay;
  return zoned(jd_ut, local_jd, chosen, zone);
}

// The zone of the system: the name /etc/localtime links to below a zoneinfo folder, else the
// one /etc/timezone names.
std::string local_zone_name() {
  const char* tz = std::getenv("TZ");
  if (tz != nullptr && *tz != '\0') return std::string(tz[0] == ':' ? tz + 1 : tz);
    // The C library's calls, not the C++ file system and streams, which would bring their
    // locales into every build of the tool (a tenth of the WebAssembly module).
#if !defined(_WIN32)
  std::string link(4096, '\0');
  const ssize_t length = readlink("/etc/localtime", link.data(), link.size());
  link.resize(length > 0 ? static_cast<std::size_t>(length) : 0U);
  const std::size_t at = link.find("zoneinfo/");
  if (at != std::string::npos) return link.substr(at + 9);
#endif
  if (std::FILE* named = std::fopen("/etc/timezone", "r")) {
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, named) != nullptr;
    std::fclose(named);
    std::string name = read ? std::string(line) : std::string();
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) return name;
  }
  throw UsageError("--tz local: neither the TZ variable nor the system names a time zone");
}

ZonedTime local_time_at(double jd_ut, std::string_view zone) {
  const ZoneOffset info = find_zone(zone).at_utc(seconds_of(jd_ut));
  return zoned(jd_ut, jd_ut + static_cast<double>(info.offset_seconds) / kSecondsPerDay, info,
               zone);
}

std::string utc_offset_text(int seconds) {
  return offset_text(seconds);
}

}  // namespace astrekon::cli
