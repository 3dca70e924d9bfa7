// Moments read from their ISO 8601 text: the one reader of the tool's date-times and the Python
// package's texts.
#include "astrekon/moment_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "astrekon/astrekon.hpp"
#include "engine/core/elementary.hpp"
#include "leap_second_table.hpp"

namespace astrekon {
namespace {

constexpr std::string_view kMonthNames[12] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

constexpr const char* kWhenForm =
    "expected YYYY-MM-DD, optionally followed by THH:MM[:SS[.fff]] and Z or an offset +HH:MM";

// A plain range test: unlike std::isdigit it ignores the locale and accepts negative char values.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A cursor over the text of a date-time.
struct Scanner {
  // The text is only viewed, so it must outlive the scanner. A take or digits that fails leaves
  // the cursor where it was, which lets callers try one alternative after another.
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at >= text.size(); }
  // The '\0' at the end lets callers compare without asking done() first. For that reason take
  // must not be given '\0': it would match there and move past the end.
  char peek() const { return done() ? '\0' : text[at]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at;
    return true;
  }
  // Exactly n digits (or at least n with at_least), as a number; nullopt if they are not there.
  std::optional<long long> digits(std::size_t n, bool at_least = false) {
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end]) && (at_least || end - at < n)) ++end;
    // At most nine digits, so the value cannot overflow; a longer year or fraction is refused.
    // Without at_least, surplus digits stay unread: two digits of "123" give 12 and leave "3" for
    // the next step to reject.
    if (end - at < n || end - at > 9) return std::nullopt;
    long long value = 0;
    for (std::size_t i = at; i < end; ++i) value = value * 10 + (text[i] - '0');
    at = end;
    return value;
  }
};

// month must be 1..12, as it indexes the table unchecked.
std::string month_name(int month) {
  return std::string(kMonthNames[month - 1]);
}

MomentText failed(std::string why) {
  return {std::nullopt, std::move(why)};
}

// The day delta (-1, 0 or 1) days after year-month-day, as YYYYMMDD.
int32_t shifted_day(int32_t year, int month, int day, int delta) {
  // The month and year move first, because the length needed is that of the month arrived at:
  // 2017-01-01 less a day becomes month 12 of 2016, then day 31, giving 20161231.
  day += delta;
  if (day < 1) {
    if (--month < 1) {
      month = 12;
      --year;
    }
    day = days_in_month(year, month);
  } else if (day > days_in_month(year, month)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return year * 10000 + month * 100 + day;
}

std::string day_text(int32_t yyyymmdd) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(yyyymmdd / 10000),
                static_cast<int>(yyyymmdd / 100 % 100), static_cast<int>(yyyymmdd % 100));
  return text;
}

// Why a time of second 60 is not a leap second, or "" when it is one.  Given: when, the local
// date and time as written (60 <= second < 61); offset_minutes, local time less UTC.  A leap
// second is 23:59:60 UTC (00:59:60 at +01:00, say) on a day of the IERS list.
std::string leap_second_refusal(const DateTime& when, double offset_minutes) {
  // Holds the minute of the UTC day, before any wrap to the neighbouring day. 00:59 at +01:00
  // gives 59 - 60 = -1, so day_shift is -1 and -1 + 1440 = 1439, which is 23:59. Offsets stay
  // under 24 hours, so one day's shift is enough.
  const int local = when.hour * 60 + when.minute - static_cast<int>(offset_minutes);
  const int day_shift = local < 0 ? -1 : (local >= 1440 ? 1 : 0);
  if (local - 1440 * day_shift != 23 * 60 + 59) {
    return "second 60 is not in 00..59: a leap second is 23:59:60 UTC";
  }
  const int32_t day = shifted_day(when.year, when.month, when.day, day_shift);
  const auto& days = detail::kLeapSecondDays;
  // The search needs the list in ascending order; YYYYMMDD numbers sort as their dates do.
  if (std::binary_search(days.begin(), days.end(), day)) return {};
  return "second 60: " + day_text(day) + " (UTC) ended with no leap second (the IERS list has " +
         std::to_string(days.size()) + ", " + day_text(days.front()) + " to " +
         day_text(days.back()) + ")";
}

}  // namespace

// Reads from left to right and returns at the first failure. The date is fully checked before the
// time is looked at, so a wrong month is reported even if the time is malformed too.
MomentText read_moment(std::string_view text) {
  if (text.empty()) return failed("empty");
  Scanner s{text};
  const bool negative = s.take('-');
  if (!negative) s.take('+');
  // Four digits or more, so that years past 9999 can be written; the hyphen ends them.
  const std::optional<long long> year = s.digits(4, true);
  if (!year || !s.take('-')) return failed(kWhenForm);
  const std::optional<long long> month = s.digits(2);
  if (!month || !s.take('-')) return failed(kWhenForm);
  const std::optional<long long> day = s.digits(2);
  if (!day) return failed(kWhenForm);

  DateTime dt;
  // Astronomical numbering: "-0044" is year -44, which is 45 BC.
  const long long y = negative ? -*year : *year;
  if (y < kMinYear || y > kMaxYear) {
    return failed("year " + std::to_string(y) + " is outside " + std::to_string(kMinYear) + ".." +
                  std::to_string(kMaxYear));
  }
  dt.year = static_cast<int32_t>(y);
  if (*month < 1 || *month > 12) {
    return failed("month " + std::to_string(*month) + " does not exist");
  }
  dt.month = static_cast<int>(*month);
  dt.day = static_cast<int>(*day);
  const int month_days = days_in_month(dt.year, dt.month);
  if (dt.day < 1 || dt.day > month_days) {
    return failed(month_name(dt.month) + " " + std::to_string(dt.year) + " has " +
                  std::to_string(month_days) + " days");
  }
  // Year, month and day of the month have passed by now, so only the ten days dropped in October
  // 1582 can fail here.
  if (!date_exists(dt.year, dt.month, dt.day)) {
    return failed(
        "the days 1582-10-05 to 1582-10-14 do not exist: the Gregorian 1582-10-15 follows "
        "the Julian 1582-10-04");
  }

  // Stays 0 when no zone is written, so such a time is read as UTC; a date alone means its
  // midnight.
  double offset_minutes = 0.0;
  if (!s.done()) {
    if (!(s.take('T') || s.take('t') || s.take(' '))) return failed(kWhenForm);
    const std::optional<long long> hour = s.digits(2);
    if (!hour || !s.take(':')) return failed(kWhenForm);
    const std::optional<long long> minute = s.digits(2);
    if (!minute) return failed(kWhenForm);
    double second = 0.0;
    if (s.take(':')) {
      const std::optional<long long> whole = s.digits(2);
      if (!whole) return failed(kWhenForm);
      second = static_cast<double>(*whole);
      if (s.take('.') || s.take(',')) {
        const std::size_t start = s.at;
        const std::optional<long long> fraction = s.digits(1, true);
        if (!fraction) return failed(kWhenForm);
        // The divisor counts the digits read, leading zeros included: ".05" is 5 / 10^2 = 0.05.
        second += static_cast<double>(*fraction) /
                  detail::elem::pow(10.0, static_cast<double>(s.at - start));
      }
    }
    if (*hour > 23) return failed("hour " + std::to_string(*hour) + " is not in 00..23");
    if (*minute > 59) {
      return failed("minute " + std::to_string(*minute) + " is not in 00..59");
    }
    // Seconds from 60 up to 61 pass for now, as judging them needs the offset, which is read
    // below.
    if (second >= 61.0) {
      return failed("second " + std::to_string(static_cast<int>(second)) +
                    " is not in 00..59 (60 only in a leap second)");
    }
    dt.hour = static_cast<int>(*hour);
    dt.minute = static_cast<int>(*minute);
    dt.second = second;
    if (s.take('Z') || s.take('z')) {
      // UTC
    } else if (s.peek() == '+' || s.peek() == '-') {
      const bool west = s.peek() == '-';
      s.take(s.peek());
      const std::optional<long long> oh = s.digits(2);
      if (!oh) return failed(kWhenForm);
      long long om = 0;
      // The minutes may be left out, and so may the colon: "+01", "+0100" and "+01:00" are the
      // same offset.
      if (!s.done()) {
        s.take(':');
        const std::optional<long long> m = s.digits(2);
        if (!m) return failed(kWhenForm);
        om = *m;
      }
      if (*oh > 23 || om > 59) return failed("the offset from UTC is out of range");
      // The sign covers hours and minutes together: "-03:30" gives -210.
      offset_minutes = static_cast<double>((west ? -1 : 1) * (*oh * 60 + om));
    }
  }
  if (!s.done()) return failed(kWhenForm);
  std::optional<double> jd;
  if (dt.second >= 60.0) {
    const std::string why = leap_second_refusal(dt, offset_minutes);
    if (!why.empty()) return failed(why);
    if (dt.hour == 23 && dt.minute == 59) {
      // julian_day accepts second 60 at 23:59 only. The result equals that of the next midnight,
      // since a Julian day has no room for the extra second.
      jd = julian_day(dt);
    } else {  // the leap second in another zone's time: the second before it, and one more
      // 00:59:60 at +01:00 is computed as 00:59:59 plus 1/86400 of a day, because julian_day would
      // refuse it as written.
      DateTime before = dt;
      before.second -= 1.0;
      jd = julian_day(before);
      if (jd) *jd += 1.0 / 86400.0;
    }
  } else {
    jd = julian_day(dt);
  }
  if (!jd) return failed(kWhenForm);  // every field was checked above
  // Local time = UTC + offset.
  return {*jd - offset_minutes / 1440.0, {}};
}

}  // namespace astrekon
