// Time zones through H. Hinnant's date/tz library (Debian's libhowardhinnant-date-dev), which
// reads the system's zone database (tzdata, /usr/share/zoneinfo) with every historical rule it
// holds and tells, for a local time, whether it is unique, skipped or given twice.  The C
// library's zone functions were not taken: they work through the process-wide TZ variable and
// guess silently at skipped and doubled times.  Built without the library (the Windows
// cross-build), the tool takes UTC offsets only and says so for a zone name.
#include "cli_zone.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli_parse.hpp"

#if defined(ASTREKON_HAVE_TZ)
#include <date/tz.h>
#include <chrono>
#include <exception>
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

#if defined(ASTREKON_HAVE_TZ)

namespace {

constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;
// The zone database's rules reach back to the 19th century (before them, local mean time);
// the moments it is asked for stay within years 1..9999 of its calendar.
constexpr double kFirstJulianDay = 1721425.5;  // 0001-01-01 (Gregorian)
constexpr double kLastJulianDay = 5373484.5;   // 10000-01-01 (Gregorian)

const date::time_zone* find_zone(std::string_view name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    throw UsageError("unknown time zone " + quoted(name) +
                     " (an IANA name such as Europe/Berlin, America/New_York or UTC)");
  }
}

std::chrono::seconds seconds_of(double jd) {
  return std::chrono::seconds(
      static_cast<long long>(std::llround((jd - kUnixEpochJulianDay) * kSecondsPerDay)));
}

ZonedTime zoned(double jd_ut, double local_jd, const date::sys_info& info, std::string_view zone) {
  ZonedTime z;
  z.jd_ut = jd_ut;
  z.local_jd = local_jd;
  z.offset_seconds = static_cast<int>(info.offset.count());
  z.daylight_saving = info.save.count() != 0;
  z.abbreviation = info.abbrev;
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
  const date::time_zone* tz = find_zone(zone);
  const date::local_seconds local{seconds_of(local_jd)};
  date::local_info info;
  try {
    info = tz->get_info(local);
  } catch (const std::exception& e) {
    throw UsageError("the time zone database cannot resolve " + std::string(what) + ": " +
                     e.what());
  }
  date::sys_info chosen = info.first;
  if (info.result != date::local_info::unique) {
    const bool skipped = info.result == date::local_info::nonexistent;
    const std::string change = offset_text(static_cast<int>(info.first.offset.count())) + " to " +
                               offset_text(static_cast<int>(info.second.offset.count()));
    if (choice.fold) {
      chosen = *choice.fold == Fold::Before ? info.first : info.second;
    } else if (choice.dst) {
      const bool first_dst = info.first.save.count() != 0;
      const bool second_dst = info.second.save.count() != 0;
      if (first_dst == second_dst) {
        throw UsageError(std::string(what) + " " + (skipped ? "is skipped" : "occurs twice") +
                         " in " + std::string(zone) + " (" + change +
                         ", no change of daylight saving): give --fold before|after");
      }
      chosen = (first_dst == *choice.dst) ? info.first : info.second;
    } else {
      throw UsageError(std::string(what) + " " + (skipped ? "does not exist" : "occurs twice") +
                       " in " + std::string(zone) + " (" + change +
                       "): give --fold before|after or --dst yes|no");
    }
  }
  const double jd_ut = local_jd - static_cast<double>(chosen.offset.count()) / kSecondsPerDay;
  return zoned(jd_ut, local_jd, chosen, zone);
}

std::string local_zone_name() {
  const char* tz = std::getenv("TZ");
  if (tz != nullptr && *tz != '\0') return std::string(tz[0] == ':' ? tz + 1 : tz);
  try {
    return std::string(date::current_zone()->name());
  } catch (const std::exception&) {
    throw UsageError("--tz local: neither the TZ variable nor the system names a time zone");
  }
}

ZonedTime local_time_at(double jd_ut, std::string_view zone) {
  const date::time_zone* tz = find_zone(zone);
  const date::sys_seconds when{seconds_of(jd_ut)};
  const date::sys_info info = tz->get_info(when);
  return zoned(jd_ut, jd_ut + static_cast<double>(info.offset.count()) / kSecondsPerDay, info,
               zone);
}

#else

bool zones_available() {
  return false;
}

ZonedTime resolve_local_time(double, std::string_view zone, const FoldChoice&, std::string_view) {
  throw UsageError("this astrekon was built without the time-zone library: give " + quoted(zone) +
                   " as an offset from UTC (+HH:MM) instead");
}

std::string local_zone_name() {
  throw UsageError("this astrekon was built without the time-zone library: no local zone");
}

ZonedTime local_time_at(double, std::string_view zone) {
  throw UsageError("this astrekon was built without the time-zone library: no zone " +
                   quoted(zone));
}

#endif

std::string utc_offset_text(int seconds) {
  return offset_text(seconds);
}

}  // namespace astrekon::cli
