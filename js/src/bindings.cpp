// The JavaScript package's direct calls into the library (WebAssembly, through embind).
//
// The package's higher-level calls (charts with their tables, aspects, events, transits,
// returns, the wheel) run the astrekon tool itself inside the module (its main, through
// callMain) and read its JSON or SVG, so that their text is the tool's byte for byte.  These
// calls are the fast path beside it: the numbers of one moment as arrays of doubles, with no
// text between, for programs that compute many moments.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"

namespace {

using emscripten::val;

// The values of each body in the array positions() returns, in this order.
constexpr std::size_t kBodyFields = 6;  // longitude, latitude, distance, RA, declination, speed

// A typed array of doubles copied out of `values` (the view is copied before the memory of
// the module can move).
template <std::size_t N>
val float64_array(const std::array<double, N>& values) {
  const val view = val(emscripten::typed_memory_view(N, values.data()));
  val out = val::global("Float64Array").new_(N);
  out.call<void>("set", view);
  return out;
}

astrekon::Options options_of(bool as_written) {
  astrekon::Options options;
  options.ephemeris = as_written ? astrekon::Ephemeris::AsWritten : astrekon::Ephemeris::Refitted;
  return options;
}

// The positions of the fifteen bodies at a moment in TT.
// Given:   jd_tt       Julian day (TT)
//          as_written  the written tables instead of the default ephemeris
// Returns: a Float64Array of 15 x 6 values, body index 1 first: apparent longitude (degrees
//          0..360), ecliptic latitude (degrees), distance (AU), right ascension (degrees),
//          declination (degrees), speed in longitude (degrees a day); NaN where a body has no
//          value.
val positions(double jd_tt, bool as_written) {
  const astrekon::Options options = options_of(as_written);
  const astrekon::Positions p = astrekon::compute(astrekon::Moment::from_julian_day(jd_tt), options);
  astrekon::Speeds speeds{};
  astrekon::longitude_speeds(jd_tt, options, speeds);
  std::array<double, 15 * kBodyFields> out{};
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p[static_cast<astrekon::Body>(i)];
    const std::size_t k = static_cast<std::size_t>(i - 1) * kBodyFields;
    const double nan = std::nan("");
    out[k + 0] = b.computed ? static_cast<double>(b.longitude) : nan;
    out[k + 1] = b.computed ? b.latitude : nan;
    out[k + 2] = b.computed ? b.distance : nan;
    out[k + 3] = b.computed ? b.right_ascension : nan;
    out[k + 4] = b.computed && b.has_declination ? b.declination() : nan;
    out[k + 5] = speeds[static_cast<std::size_t>(i)];
  }
  return float64_array(out);
}

// The angles and cusps of a place.
// Given:   jd_ut, jd_tt  the moment in UT and in TT, Julian days
//          latitude, longitude  the place, degrees (north and east positive)
//          system        a house system's name as the tool takes it ("placidus", ...)
// Returns: a Float64Array: status (0 ok, 1 no houses, 2 pole, 3 invalid), ARMC, obliquity,
//          ascendant, midheaven, vertex, east point (degrees), then the twelve cusps (NaN
//          when the system has no answer).
val chart(double jd_ut, double jd_tt, double latitude, double longitude, std::string system) {
  std::array<double, 19> out{};
  out.fill(std::nan(""));
  const std::optional<astrekon::HouseSystem> named = astrekon::house_system_named(system);
  if (!named) {
    out[0] = static_cast<double>(astrekon::ChartStatus::InvalidArguments);
    return float64_array(out);
  }
  astrekon::ChartOptions options;
  options.system = *named;
  const astrekon::Chart c = astrekon::compute_chart(jd_ut, jd_tt, {latitude, longitude}, options);
  out[0] = static_cast<double>(c.status);
  out[1] = c.armc;
  out[2] = c.obliquity;
  if (c.status == astrekon::ChartStatus::Ok || c.status == astrekon::ChartStatus::NoHouses) {
    out[3] = c.angles.ascendant;
    out[4] = c.angles.midheaven;
    out[5] = c.angles.vertex;
    out[6] = c.angles.east_point;
  }
  if (c.status == astrekon::ChartStatus::Ok) {
    for (std::size_t i = 0; i < 12; ++i) out[7 + i] = c.cusps[i];
  }
  return float64_array(out);
}

// Delta T (TT - UT, seconds) of a moment in UT, and the moment's TT.
double delta_t_at(double jd_ut) {
  return astrekon::delta_t_at(jd_ut);
}
double tt_of_ut(double jd_ut) {
  return astrekon::tt_of_ut(jd_ut, std::nan(""));
}

std::string version() {
  return std::string(astrekon::version());
}

}  // namespace

EMSCRIPTEN_BINDINGS(astrekon) {
  emscripten::function("positions", &positions);
  emscripten::function("chart", &chart);
  emscripten::function("deltaTAt", &delta_t_at);
  emscripten::function("ttOfUt", &tt_of_ut);
  emscripten::function("version", &version);
}
