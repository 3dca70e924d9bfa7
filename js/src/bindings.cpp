// The JavaScript package's direct calls into the library (WebAssembly, through embind).
//
// The package's higher-level calls (charts with their tables, aspects, events, transits,
// returns, the wheel) run the astrekon tool itself inside the module (its main, through
// callMain) and read its JSON or SVG, so that their text is the tool's byte for byte.  These
// calls are the fast path beside it: the numbers of one moment as arrays of doubles
// (js_values.hpp), with no text between, for programs that compute many moments.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "js_values.hpp"

namespace {

using emscripten::val;

// A Float64Array holding a copy of `values` (copied before the module's memory can move).
template <std::size_t N>
val float64_array(const std::array<double, N>& values) {
  const val view = val(emscripten::typed_memory_view(N, values.data()));
  val out = val::global("Float64Array").new_(N);
  out.call<void>("set", view);
  return out;
}

val positions(double jd_tt, bool as_written) {
  return float64_array(astrekon::js::positions(jd_tt, as_written));
}

val chart(double jd_ut, double jd_tt, double latitude, double longitude,
          const std::string& system) {
  return float64_array(astrekon::js::chart(jd_ut, jd_tt, latitude, longitude, system));
}

// Delta T (TT - UT, seconds) of a moment in UT, and the moment's TT.
double delta_t_at(double jd_ut) {
  return astrekon::delta_t_at(jd_ut);
}
double tt_of_ut(double jd_ut) {
  return astrekon::tt_of_ut(jd_ut, std::nan(""));
}

// The names the tool takes for the house systems and the ayanamsas, in the library's order.
val house_systems() {
  val out = val::array();
  for (int i = 0; i < astrekon::kHouseSystems; ++i) {
    out.call<void>("push", std::string(astrekon::name(static_cast<astrekon::HouseSystem>(i))));
  }
  return out;
}
val ayanamsas() {
  val out = val::array();
  for (int i = 0; i < astrekon::kAyanamsas; ++i) {
    out.call<void>("push", std::string(astrekon::name(static_cast<astrekon::Ayanamsa>(i))));
  }
  return out;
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
  emscripten::function("houseSystems", &house_systems);
  emscripten::function("ayanamsas", &ayanamsas);
  emscripten::function("version", &version);
}
