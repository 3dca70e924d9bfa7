// ASTREKON atlas library: time zones.
//
// A zone of the IANA database (Europe/Berlin, America/New_York, ...) read from the system's
// compiled zone files (TZif, /usr/share/zoneinfo or the folder the TZDIR variable names), with
// every listed change of its offset and, after the last one, the zone's closing rule (the POSIX
// TZ text at the file's end), so that a local time is right in any year: 2100-07-01 in Berlin is
// summer time.  Before the first listed change a zone keeps its first offset (local mean time).
//
// Times are whole seconds since 1970-01-01T00:00 (UT for a moment, the wall clock for a local
// time); offsets are seconds of local time minus UT.  A loaded zone is immutable: its calls are
// reentrant and allocation-free.  Part of the atlas library (astrekon_atlas), not of the
// ephemeris library.
#ifndef ASTREKON_TIME_ZONE_HPP
#define ASTREKON_TIME_ZONE_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace astrekon {

// The local time of a zone over one stretch of moments.
struct ZoneOffset {
  int offset_seconds = 0;  // local time minus UT
  // Summer time: the clock is ahead of the zone's other time of that season pair.  Where the
  // database marks winter time as daylight saving with a negative amount (Europe/Dublin since
  // 1971, whose legal standard time is its summer time), summer time is still reported here as
  // the daylight-saving time, as a user of the zone means it.
  bool daylight_saving = false;
  std::string_view abbreviation;  // "CEST", "LMT", "+0530", ... (held by the zone)
};

// What a wall-clock time is in a zone: one moment, none (skipped by a change of offset) or two
// (given twice).  `first` is the offset before the change, `second` the one after it; for a
// unique time both are the same.
struct LocalTimeInfo {
  enum class Kind { unique, skipped, repeated };
  Kind kind = Kind::unique;
  ZoneOffset first;
  ZoneOffset second;
};

class TimeZone {
 public:
  // The zone of an IANA name, read from the zone files.  Returns nothing for a malformed or
  // unknown name or an unreadable file, with a one-line reason in `why` when it is given.
  static std::optional<TimeZone> load(std::string_view name, std::string* why = nullptr);

  // The folder of the zone files: TZDIR when it is set, else /usr/share/zoneinfo.
  static std::string folder();

  const std::string& name() const { return name_; }

  // The offset in force at a moment (seconds since 1970, UT).
  ZoneOffset at_utc(std::int64_t utc_seconds) const;

  // The reading(s) of a wall-clock time (seconds since 1970 as if the clock were UT).
  LocalTimeInfo at_local(std::int64_t local_seconds) const;

  // One stretch of constant local time: from `start` (UT seconds) up to `end`.
  struct Span {
    std::int64_t start;
    std::int64_t end;
    ZoneOffset offset;
  };
  Span span_at(std::int64_t utc_seconds) const;

  // The closing rule as one period of the year.
  struct Rule {
    struct When {
      int kind = 0;  // 'J' (day 1..365 without 29 February), 'D' (day 0..365), 'M' (month.week.day)
      int day = 0, week = 0, month = 0;
      int time = 7200;  // local seconds after midnight (may be negative or past a day)
    };
    int std_offset = 0, dst_offset = 0;
    bool has_dst = false;
    When start, end;  // of daylight saving, in local standard and in daylight time
    std::uint16_t std_name = 0, dst_name = 0;  // into the zone's abbreviations
  };

 private:
  struct Type {
    int offset;
    bool summer;
    std::uint16_t name;
  };
  ZoneOffset offset_of(const Type& t) const;
  Span rule_span(std::int64_t utc_seconds) const;

  std::string name_;
  std::vector<std::int64_t> transitions_;  // UT seconds, ascending
  std::vector<Type> types_;                // the type of each transition's period
  Type first_;                             // before the first transition
  std::string names_;                      // abbreviations, each ended by '\0'
  std::optional<Rule> rule_;               // after the last transition
};

}  // namespace astrekon

#endif
