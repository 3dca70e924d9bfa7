// The epochs and time units of the library's two time scales, in one place: T counts Julian
// centuries since JD 2415020.0 (1900 January 0.5), TJ2000 since JD 2451545.0 (J2000.0), each
// century 36525 days.  Also the factors with which the engine turns a Julian day, hours and
// seconds into TJ2000: the single-precision values of 1/24 and 1/86400 and the double nearest
// 1/36525, exactly as the engine multiplies by them (not the quotients by 24, 86400, 36525).
#ifndef ASTREKON_ENGINE_CORE_EPOCHS_HPP
#define ASTREKON_ENGINE_CORE_EPOCHS_HPP

namespace astrekon::detail {

inline constexpr double kJulianDay1900 = 2415020.0;  // T = 0, 1900 January 0.5
inline constexpr double kJulianDay2000 = 2451545.0;  // TJ2000 = 0, J2000.0
inline constexpr double kDaysPerCentury = 36525.0;   // one Julian century

inline constexpr double kDaysPerHour = 0.0416666679084301;          // single 1/24
inline constexpr double kDaysPerSecond = 1.1574074051168282e-05;    // single 1/86400
inline constexpr double kCenturiesPerDay = 2.7378507871321012e-05;  // double 1/36525

// TJ2000 from a Julian day, hours and seconds, as the engine forms it for the Sun's longitude.
inline double engine_tj2000(double julian_day, float hours, float seconds) {
  return ((julian_day - kJulianDay2000) + static_cast<double>(hours) * kDaysPerHour +
          static_cast<double>(seconds) * kDaysPerSecond) *
         kCenturiesPerDay;
}

}  // namespace astrekon::detail

#endif
