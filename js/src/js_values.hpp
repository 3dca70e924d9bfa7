// The values the JavaScript package reads from the library in one call, as arrays of doubles:
// shared by the WebAssembly bindings and by the native program the package's bit test compares
// them with, so that both sides gather them by the same code.
#ifndef ASTREKON_JS_VALUES_HPP
#define ASTREKON_JS_VALUES_HPP

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"

namespace astrekon::js {

// The values of each body in positions(), in this order.
inline constexpr std::size_t kBodyFields = 6;  // longitude, latitude, distance, RA, dec, speed
using PositionValues = std::array<double, 15 * kBodyFields>;
using ChartValues = std::array<double, 19>;

// The positions of the fifteen bodies at a moment in TT.
// Given:   jd_tt       Julian day (TT)
//          as_written  the written tables instead of the default ephemeris
// Returns: 15 x 6 values, body index 1 first: apparent longitude (degrees 0..360), ecliptic
//          latitude (degrees), distance (AU), right ascension (degrees), declination (degrees),
//          speed in longitude (degrees a day); NaN where a body has no value.
inline PositionValues positions(double jd_tt, bool as_written) {
  Options options;
  options.ephemeris = as_written ? Ephemeris::AsWritten : Ephemeris::Refitted;
  const Positions p = compute(Moment::from_julian_day(jd_tt), options);
  // The default carries its speeds in the same pass; the written tables have them from the
  // speed functions' differences.
  Speeds speeds{};
  if (as_written) longitude_speeds(jd_tt, options, speeds);
  PositionValues out{};
  const double nan = std::nan("");
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const BodyPosition& b = p[static_cast<Body>(i)];
    const std::size_t k = static_cast<std::size_t>(i - 1) * kBodyFields;
    out[k + 0] = b.computed ? static_cast<double>(b.longitude) : nan;
    out[k + 1] = b.computed ? b.latitude : nan;
    out[k + 2] = b.computed ? b.distance : nan;
    out[k + 3] = b.computed ? b.right_ascension : nan;
    out[k + 4] = b.computed && b.has_declination ? b.declination : nan;
    out[k + 5] = as_written ? speeds[static_cast<std::size_t>(i)] : b.longitude_speed;
  }
  return out;
}

// The angles and cusps of a place.
// Given:   jd_ut, jd_tt         the moment in UT and in TT, Julian days
//          latitude, longitude  the place, degrees (north and east positive)
//          system               a house system's name as the tool takes it ("placidus", ...)
// Returns: status (0 ok, 1 no houses, 2 pole, 3 invalid), ARMC, obliquity, ascendant,
//          midheaven, vertex, east point (degrees), then the twelve cusps; NaN where the chart
//          has no value.
inline ChartValues chart(double jd_ut, double jd_tt, double latitude, double longitude,
                         std::string_view system) {
  ChartValues out{};
  out.fill(std::nan(""));
  const std::optional<HouseSystem> named = house_system_named(system);
  if (!named) {
    out[0] = static_cast<double>(ChartStatus::InvalidArguments);
    return out;
  }
  ChartOptions options;
  options.system = *named;
  const Chart c = compute_chart(jd_ut, jd_tt, {latitude, longitude}, options);
  out[0] = static_cast<double>(c.status);
  out[1] = c.armc;
  out[2] = c.obliquity;
  if (c.status == ChartStatus::Ok || c.status == ChartStatus::NoHouses) {
    out[3] = c.angles.ascendant;
    out[4] = c.angles.midheaven;
    out[5] = c.angles.vertex;
    out[6] = c.angles.east_point;
  }
  if (c.status == ChartStatus::Ok) {
    for (std::size_t i = 0; i < 12; ++i) out[7 + i] = c.cusps[i];
  }
  return out;
}

// Moment k of the bit test's sequence: TT spread over 1800-2400 by the golden ratio, UT a
// fixed 69.2 s before it, and a place anywhere between the polar circles.
struct Sample {
  double jd_tt, jd_ut, latitude, longitude;
};
inline Sample sample(long k) {
  const auto fraction = [](double x) { return x - std::floor(x); };
  const double n = static_cast<double>(k + 1);
  Sample s{};
  s.jd_tt = 2378496.5 + fraction(n * 0.6180339887498949) * 219146.0;
  s.jd_ut = s.jd_tt - 69.2 / 86400.0;
  s.latitude = -66.0 + fraction(n * 0.7548776662466927) * 132.0;
  s.longitude = -180.0 + fraction(n * 0.5698402909980532) * 360.0;
  return s;
}

}  // namespace astrekon::js

#endif
