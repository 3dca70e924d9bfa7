// astrekon._astrekon's calendar and time scales: Julian days of dates on the three calendars,
// of datetime64 arrays and of texts, Delta T, the obliquities.
#include "module_common.hpp"

namespace astrekon_py {
namespace {

// The calendar date of a day count since 1970-01-01 on the proleptic Gregorian calendar, NumPy's
// datetime64 calendar (H. Hinnant's civil_from_days,
// http://howardhinnant.github.io/date_algorithms.html).
astrekon::DateTime civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  astrekon::DateTime d;
  d.year = static_cast<std::int32_t>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  d.month = static_cast<int>(month);
  d.day = static_cast<int>(day);
  return d;
}

// The calendars a date may be read on: as the tool reads it (Julian before 1582-10-15,
// Gregorian from then), the proleptic Gregorian calendar (Python's datetime and NumPy's
// datetime64 are on it), or the Julian calendar throughout.
enum class Calendar { Tool = 0, Gregorian = 1, Julian = 2 };

// The Julian day number (the day count from noon of -4712-01-01 on the Julian calendar) of a
// date that exists on the Gregorian or the Julian calendar, by their day counts (Meeus,
// Astronomical Algorithms, ch. 7, in whole numbers: years of 365 days, a leap day every fourth,
// and on the Gregorian calendar none in three centuries of four).
std::int64_t day_number(Calendar calendar, std::int64_t year, int month, int day) {
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  const auto floor_div = [](std::int64_t x, std::int64_t d) { return x / d - (x % d < 0 ? 1 : 0); };
  std::int64_t n = day + (153 * m + 2) / 5 + 365 * y + floor_div(y, 4);
  if (calendar == Calendar::Gregorian) return n - floor_div(y, 100) + floor_div(y, 400) - 32045;
  return n - 32083;
}

// The Julian day of a date and time on a calendar, as astrekon::julian_day forms it (the day's
// midnight plus the seconds of the day over 86400); none for a date the calendar does not have
// or a year outside -1000000..1000000.
std::optional<double> julian_day_on(Calendar calendar, const astrekon::DateTime& d) {
  if (calendar == Calendar::Tool) return astrekon::julian_day(d);
  const bool leap = calendar == Calendar::Julian
                        ? d.year % 4 == 0
                        : d.year % 4 == 0 && (d.year % 100 != 0 || d.year % 400 == 0);
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < -1000000 || d.year > 1000000 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0) || d.hour < 0 || d.hour > 23 ||
      d.minute < 0 || d.minute > 59 || !(d.second >= 0.0 && d.second < 60.0)) {
    return std::nullopt;
  }
  const double seconds = static_cast<double>(d.hour * 3600 + d.minute * 60) + d.second;
  return (static_cast<double>(day_number(calendar, d.year, d.month, d.day)) - 0.5) +
         seconds / 86400.0;
}

// The Julian days of datetime64 values given as microseconds since 1970-01-01: their calendar
// fields (NumPy's, proleptic Gregorian) read on `calendar`, as a datetime's are.  Raises
// ValueError naming `what` and the element for NaT or a date the calendar does not have.
py::array_t<double> julian_days_of_datetime64(
    const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>& microseconds,
    int calendar, const char* what) {
  constexpr std::int64_t kMicrosecondsPerDay = 86400000000;
  const auto n = static_cast<std::size_t>(microseconds.size());
  py::array_t<double> out(static_cast<py::ssize_t>(n));
  const std::int64_t* us = microseconds.data();
  double* jd = out.mutable_data();
  for (std::size_t k = 0; k < n; ++k) {
    const std::int64_t v = us[k];
    std::optional<double> day;
    if (v != std::numeric_limits<std::int64_t>::min()) {  // NaT
      const std::int64_t days = v / kMicrosecondsPerDay - (v % kMicrosecondsPerDay < 0 ? 1 : 0);
      const std::int64_t within = v - days * kMicrosecondsPerDay;
      day = julian_day_on(static_cast<Calendar>(calendar), civil_from_days(days));
      if (day) *day += static_cast<double>(within) / static_cast<double>(kMicrosecondsPerDay);
    }
    if (!day) {
      throw py::value_error(std::string(what) + "[" + std::to_string(k) +
                            "] is not a date of the calendar (NaT, a year outside "
                            "-1000000..1000000, or on the tool's calendar one of the days "
                            "1582-10-05 to 1582-10-14, which do not exist)");
    }
    jd[k] = *day;
  }
  return out;
}

}  // namespace

void bind_calendar(py::module_& m) {
  // Calendar and time scales.
  m.def("julian_day", [](std::int32_t year, int month, int day, int hour, int minute, double second,
                         int calendar) {
    return julian_day_on(static_cast<Calendar>(calendar), {year, month, day, hour, minute, second});
  });
  m.def("date_time", [](double jd) -> py::object {
    const std::optional<astrekon::DateTime> d = astrekon::date_time(jd);
    if (!d) return py::none();
    return py::make_tuple(d->year, d->month, d->day, d->hour, d->minute, d->second);
  });
  m.def("read_moment", [](std::string_view text, const char* what) {
    const astrekon::MomentText read = astrekon::read_moment(text);
    if (!read.julian_day) {
      throw py::value_error(std::string(what) + "=" +
                            py::repr(py::str(std::string(text))).cast<std::string>() + ": " +
                            read.error);
    }
    return *read.julian_day;
  });
  m.def("julian_days_of_datetime64", &julian_days_of_datetime64);
  m.def("date_exists", &astrekon::date_exists);
  m.def("days_in_month", &astrekon::days_in_month);
  m.def("delta_t", &astrekon::delta_t);
  m.def("delta_t_at", &astrekon::delta_t_at);
  m.def("mean_obliquity", &astrekon::mean_obliquity);
  m.def("true_obliquity", &astrekon::true_obliquity);
  m.def("centuries_since_1900", &astrekon::centuries_since_1900);
  m.def("centuries_since_2000", &astrekon::centuries_since_2000);
  m.def("to_tt", [](double jd, bool ut, double delta_t, const char* what) {
    const TimeScale s = to_tt(jd, ut, delta_t, what);
    return py::make_tuple(s.jd_tt, s.delta_t);
  });
}

}  // namespace astrekon_py
