// ASTREKON: calendar dates, Julian days and Julian centuries.
#ifndef ASTREKON_CALENDAR_HPP
#define ASTREKON_CALENDAR_HPP

#include <cstdint>
#include <optional>

#include "astrekon/astrekon.h"

namespace astrekon {

// A calendar date and time of day.  Years are astronomical: year 0 is 1 BC, year -1 is 2 BC.
// Dates from 1582-10-15 on are Gregorian; earlier dates are Julian (so 1582-10-15 follows
// 1582-10-04, and the days between do not exist).  Both calendars run on proleptically.
struct DateTime {
  std::int32_t year = 2000;
  int month = 1;        // 1..12
  int day = 1;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  double second = 0.0;  // 0 <= second < 60, or up to 61 for a leap second
};

// Years the calendar functions accept; a wider span would not fit the 32-bit year or the
// exact day count.
inline constexpr std::int32_t kMinYear = -1000000;
inline constexpr std::int32_t kMaxYear = 1000000;

// The number of days in a month of the calendar in force (0 for a month outside 1..12).
// February 1582 and earlier follows the Julian rule, so 1500 is a leap year and 1700 is not.
ASTREKON_API int days_in_month(std::int32_t year, int month);

// True when the date exists: the year within kMinYear..kMaxYear, the month 1..12, the day
// within its month, and not one of 1582-10-05 to 1582-10-14.
ASTREKON_API bool date_exists(std::int32_t year, int month, int day);

// The Julian day of a date and time, or nullopt when the date does not exist or a time field
// is outside its range.  2000-01-01 12:00 is JD 2451545.0; -4712-01-01 12:00 is JD 0.0.
ASTREKON_API std::optional<double> julian_day(const DateTime& when);

// The calendar date and time of a Julian day, or nullopt when it is not finite or its year lies
// outside kMinYear..kMaxYear.  The second is the remainder of the day, so it may show the
// rounding of the Julian day (about 40 microseconds in the present era).
ASTREKON_API std::optional<DateTime> date_time(double julian_day);

// T: Julian centuries of 36525 days since JD 2415020.0 (1900 January 0.5).
ASTREKON_API double centuries_since_1900(double julian_day);

// TJ2000: Julian centuries of 36525 days since JD 2451545.0 (J2000.0).
ASTREKON_API double centuries_since_2000(double julian_day);

}  // namespace astrekon

#endif
