// Local times in a named time zone (IANA names such as Europe/Berlin, from the system's zone
// database with its historical rules), turned into UT.
#ifndef ASTREKON_TOOLS_CLI_ZONE_HPP
#define ASTREKON_TOOLS_CLI_ZONE_HPP

#include <optional>
#include <string>
#include <string_view>

namespace astrekon::cli {

// Which reading of a local time that a change of the zone's offset skips or gives twice.
enum class Fold {
  Before,  // the UTC offset in force before the change
  After,   // the one in force after it
};

// How the user said which reading to take: --fold, or --dst (the reading with or without
// daylight saving time).
struct FoldChoice {
  std::optional<Fold> fold;
  std::optional<bool> dst;
};

// A local time resolved in its zone.
struct ZonedTime {
  double jd_ut = 0.0;      // the moment, Julian day (UT)
  double local_jd = 0.0;   // the local wall-clock time as a Julian day
  int offset_seconds = 0;  // local time minus UT
  bool daylight_saving = false;
  std::string abbreviation;  // "CEST", "LMT", "+0530", ...
  std::string zone;          // the zone's name as given
};

// True when the tool was built with the time-zone library.
bool zones_available();

// The moment of a local wall-clock time (given as a Julian day, as if it were UT) in a zone.
// Throws UsageError for an unknown zone, for a time the zone skips or gives twice unless
// `choice` says which reading to take, and when the tool has no zone database.
ZonedTime resolve_local_time(double local_jd, std::string_view zone, const FoldChoice& choice,
                             std::string_view what);

// The zone of `--tz local`: the TZ variable's (a leading ':' dropped) when it is set, else the
// system's own (/etc/localtime).  Throws UsageError when neither names one.
std::string local_zone_name();

// An offset from UTC as "+02:00" ("+00:53:28" with seconds).
std::string utc_offset_text(int seconds);

// The local time in a zone at a moment (UT), for the output.
ZonedTime local_time_at(double jd_ut, std::string_view zone);

}  // namespace astrekon::cli

#endif
