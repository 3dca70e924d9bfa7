// The calendar of the C++ API: Julian days of calendar dates and back.  Dates from 1582-10-15
// on are Gregorian and earlier dates Julian, both proleptic, with astronomical year numbering
// (year 0 is 1 BC).  Day counts are exact integer arithmetic after H. Hinnant's
// days-from-civil and civil-from-days algorithms ("chrono-Compatible Low-Level Date
// Algorithms", 2013): the year is shifted to start on 1 March, so that the leap day ends it, and
// split into whole cycles (400 Gregorian years of 146097 days; for the Julian calendar the same
// scheme with 4 years of 1461 days).  Julian day numbers count from the day that starts at noon
// of -4712-01-01 (Julian).
#include <cmath>
#include <cstdint>
#include <optional>

#include "astrekon/astrekon.hpp"

namespace astrekon {
namespace {

// Julian day numbers (the day beginning at noon) of the first day of the first whole cycle:
// 1 March of year 0 in each calendar.
constexpr int64_t kGregorianEpoch = 1721120;  // 0000-03-01 Gregorian
constexpr int64_t kJulianEpoch = 1721118;     // 0000-03-01 Julian
// The first Gregorian day, 1582-10-15, which follows the Julian 1582-10-04.
constexpr int64_t kFirstGregorianDay = 2299161;

constexpr int64_t kGregorianCycle = 146097;  // days in 400 Gregorian years
constexpr int64_t kJulianCycle = 1461;       // days in 4 Julian years

// A Julian day this far from 0 has no calendar date within kMinYear..kMaxYear (checked again
// on the year), and its day number still converts to an integer exactly.
constexpr double kMaxAbsJulianDay = 4.0e8;

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool is_gregorian(int32_t year, int month, int day) {
  if (year != 1582) return year > 1582;
  if (month != 10) return month > 10;
  return day >= 15;
}

bool gregorian_leap(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
bool julian_leap(int64_t year) {
  return year % 4 == 0;
}

// Day of the March-based year of a month and day, 0..365.
int64_t day_of_shifted_year(int month, int day) {
  const int64_t shifted_month = (month + 9) % 12;  // March 0 .. February 11
  return (153 * shifted_month + 2) / 5 + day - 1;
}

int64_t gregorian_day_number(int64_t year, int month, int day) {
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = floor_div(y, 400);
  const int64_t year_of_era = y - era * 400;
  const int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_shifted_year(month, day);
  return era * kGregorianCycle + day_of_era + kGregorianEpoch;
}

int64_t julian_day_number(int64_t year, int month, int day) {
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = floor_div(y, 4);
  const int64_t year_of_era = y - era * 4;
  return era * kJulianCycle + year_of_era * 365 + day_of_shifted_year(month, day) + kJulianEpoch;
}

struct CalendarDay {
  int64_t year;
  int month;
  int day;
};

// Month and day of a day of the March-based year, and the calendar year it falls in.
CalendarDay from_shifted(int64_t shifted_year, int64_t day_of_year) {
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const auto day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const auto month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  return {month <= 2 ? shifted_year + 1 : shifted_year, month, day};
}

CalendarDay gregorian_from_day_number(int64_t day_number) {
  const int64_t z = day_number - kGregorianEpoch;
  const int64_t era = floor_div(z, kGregorianCycle);
  const int64_t day_of_era = z - era * kGregorianCycle;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  return from_shifted(era * 400 + year_of_era, day_of_year);
}

CalendarDay julian_from_day_number(int64_t day_number) {
  const int64_t z = day_number - kJulianEpoch;
  const int64_t era = floor_div(z, kJulianCycle);
  const int64_t day_of_era = z - era * kJulianCycle;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460) / 365;
  return from_shifted(era * 4 + year_of_era, day_of_era - 365 * year_of_era);
}

}  // namespace

int days_in_month(int32_t year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month != 2) return kDays[month - 1];
  const bool leap = year > 1582 ? gregorian_leap(year) : julian_leap(year);
  return leap ? 29 : 28;
}

bool date_exists(int32_t year, int month, int day) {
  if (year < kMinYear || year > kMaxYear) return false;
  if (day < 1 || day > days_in_month(year, month)) return false;
  return !(year == 1582 && month == 10 && day > 4 && day < 15);
}

std::optional<double> julian_day(const DateTime& when) {
  if (!date_exists(when.year, when.month, when.day)) return std::nullopt;
  if (when.hour < 0 || when.hour > 23 || when.minute < 0 || when.minute > 59) return std::nullopt;
  // A leap second (second 60) can only close the last minute of a day.
  const double second_limit = (when.hour == 23 && when.minute == 59) ? 61.0 : 60.0;
  if (!(when.second >= 0.0 && when.second < second_limit)) return std::nullopt;
  const int64_t day_number = is_gregorian(when.year, when.month, when.day)
                                 ? gregorian_day_number(when.year, when.month, when.day)
                                 : julian_day_number(when.year, when.month, when.day);
  const double seconds_of_day =
      static_cast<double>(when.hour * 3600 + when.minute * 60) + when.second;
  // The day number is exact in a double; the midnight that starts the day is half a day before.
  return (static_cast<double>(day_number) - 0.5) + seconds_of_day / 86400.0;
}

std::optional<DateTime> date_time(double julian_day) {
  if (!(std::fabs(julian_day) < kMaxAbsJulianDay)) return std::nullopt;  // NaN too
  auto day_number = static_cast<int64_t>(std::floor(julian_day + 0.5));
  // The midnight that starts the day is exact, and so is the difference to it.
  double fraction = julian_day - (static_cast<double>(day_number) - 0.5);
  if (fraction < 0.0) {  // julian_day + 0.5 rounded up to the next day number
    --day_number;
    fraction += 1.0;
  }
  double seconds_of_day = fraction * 86400.0;
  if (seconds_of_day >= 86400.0) {
    ++day_number;
    seconds_of_day = 0.0;
  }
  const CalendarDay date = day_number >= kFirstGregorianDay ? gregorian_from_day_number(day_number)
                                                            : julian_from_day_number(day_number);
  if (date.year < kMinYear || date.year > kMaxYear) return std::nullopt;
  DateTime out;
  out.year = static_cast<int32_t>(date.year);
  out.month = date.month;
  out.day = date.day;
  double whole_minutes = std::floor(seconds_of_day / 60.0);
  double second = seconds_of_day - 60.0 * whole_minutes;
  if (second < 0.0) {  // the division rounded up to a whole minute
    whole_minutes -= 1.0;
    second += 60.0;
  }
  out.hour = static_cast<int>(whole_minutes / 60.0);
  out.minute = static_cast<int>(whole_minutes - 60.0 * out.hour);
  out.second = second;
  return out;
}

}  // namespace astrekon
