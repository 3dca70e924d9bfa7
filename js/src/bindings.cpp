// The JavaScript package's direct calls into the library (WebAssembly): plain C functions, which
// js/src/calls.js turns into the module's calls (positions, chart, version, ...).
//
// The package's higher-level calls (charts with their tables, aspects, events, transits,
// returns, the wheel) run the astrekon tool itself inside the module (its main, through
// callMain) and read its JSON or SVG, so that their text is the tool's byte for byte.  These
// calls are the fast path beside it: the numbers of one moment as arrays of doubles
// (js_values.hpp), with no text between, for programs that compute many moments.  Each result
// lies in a buffer of this file, which the next call of the same function overwrites (the
// module runs on one thread); calls.js copies it out at once.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/minor/refitted.hpp"
#include "js_values.hpp"

namespace {

astrekon::js::PositionValues positions_out;
astrekon::js::ChartValues chart_out;
std::array<char, 64> name_out;  // a name, NUL-terminated (the longest is under 40 bytes)

// `text` copied into name_out with a NUL after it.
const char* c_string(std::string_view text) {
  const std::size_t n = std::min(text.size(), name_out.size() - 1);
  std::copy_n(text.data(), n, name_out.begin());
  name_out[n] = '\0';
  return name_out.data();
}

}  // namespace

extern "C" {

// The positions of the fifteen bodies at jd_tt (Julian day, TT), from the written tables when
// as_written is not 0: 15 x 6 doubles (astrekon::js::positions).
EMSCRIPTEN_KEEPALIVE const double* astrekon_js_positions(double jd_tt, int as_written) {
  positions_out = astrekon::js::positions(jd_tt, as_written != 0);
  return positions_out.data();
}

// The angles and cusps of a place (astrekon::js::chart): 19 doubles.  The house system's name
// is `length` bytes at `system` (UTF-8, not NUL-terminated).
EMSCRIPTEN_KEEPALIVE const double* astrekon_js_chart(double jd_ut, double jd_tt, double latitude,
                                                     double longitude, const char* system,
                                                     int length) {
  const std::string_view name(system, static_cast<std::size_t>(std::max(length, 0)));
  chart_out = astrekon::js::chart(jd_ut, jd_tt, latitude, longitude, name);
  return chart_out.data();
}

// Delta T (TT - UT, seconds) of a moment in UT (Julian day), and the moment's TT.
EMSCRIPTEN_KEEPALIVE double astrekon_js_delta_t_at(double jd_ut) {
  return astrekon::delta_t_at(jd_ut);
}
EMSCRIPTEN_KEEPALIVE double astrekon_js_tt_of_ut(double jd_ut) {
  return astrekon::tt_of_ut(jd_ut, std::nan(""));
}

// A name, NUL-terminated: list 0 the house systems, 1 the ayanamsas (as the tool takes them, in
// the library's order; index from 0), 2 the library's version (index 0); NULL past the end.
EMSCRIPTEN_KEEPALIVE const char* astrekon_js_name(int list, int index) {
  if (index < 0) return nullptr;
  if (list == 0 && index < astrekon::kHouseSystems) {
    return c_string(astrekon::name(static_cast<astrekon::HouseSystem>(index)));
  }
  if (list == 1 && index < astrekon::kAyanamsas) {
    return c_string(astrekon::name(static_cast<astrekon::Ayanamsa>(index)));
  }
  if (list == 2 && index == 0) return c_string(astrekon::version());
  return nullptr;
}

// The refitted corrections' tables in the module's memory, for js/tools/assemble.mjs, which
// packs them into fewer bytes (js/tools/tables.mjs): table k (0, 1, ... over the bodies'
// longitude, latitude and radius series; NULL past the last) as eight 32-bit numbers: its
// address, its rows, the size of a row, and the offsets in a row of from, to, t0, scale and
// divisor (the sixteen-bit coefficients follow the divisor).
EMSCRIPTEN_KEEPALIVE const std::uint32_t* astrekon_js_table(int k) {
  using astrekon::detail::SeriesSegment;
  static std::array<std::uint32_t, 8> out;
  int n = 0;
  for (int body = astrekon::kFirstBody; body <= astrekon::kLastBody; ++body) {
    const astrekon::detail::RefittedSeries* s =
        astrekon::detail::refitted_series(static_cast<std::int16_t>(body));
    if (s == nullptr) continue;
    for (const astrekon::detail::SegmentList* list : {&s->longitude, &s->latitude, &s->radius}) {
      if (n++ != k) continue;
      out = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(list->segments)),
             static_cast<std::uint32_t>(list->count),
             sizeof(SeriesSegment),
             offsetof(SeriesSegment, from),
             offsetof(SeriesSegment, to),
             offsetof(SeriesSegment, t0),
             offsetof(SeriesSegment, scale),
             offsetof(SeriesSegment, divisor)};
      return out.data();
    }
  }
  return nullptr;
}

// The tables' indexes (their SegmentCells), for the same packing: index k as its address and
// its number of sixteen-bit cells; NULL past the last.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* astrekon_js_index(int k) {
  static std::array<std::uint32_t, 2> out;
  int n = 0;
  for (int body = astrekon::kFirstBody; body <= astrekon::kLastBody; ++body) {
    const astrekon::detail::RefittedSeries* s =
        astrekon::detail::refitted_series(static_cast<std::int16_t>(body));
    if (s == nullptr) continue;
    for (const astrekon::detail::SegmentCells* cells :
         {&s->longitude_cells, &s->latitude_cells, &s->radius_cells}) {
      if (n++ != k) continue;
      out = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(cells->first)),
             static_cast<std::uint32_t>(cells->count)};
      return out.data();
    }
  }
  return nullptr;
}

}  // extern "C"
