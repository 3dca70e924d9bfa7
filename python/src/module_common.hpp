// The helpers the bindings of astrekon._astrekon share (module.cpp and the *_module.cpp files):
// the package's enums, the reading of bodies and Julian days, the span of years, the options of
// a moment, and what makes a result type a value (its bits compared and pickled).
#ifndef ASTREKON_PYTHON_MODULE_COMMON_HPP
#define ASTREKON_PYTHON_MODULE_COMMON_HPP

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "astrekon/moment_text.hpp"
#include "astrekon/speed.hpp"
#include "astrekon/zodiac.hpp"

namespace py = pybind11;

namespace astrekon_py {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The Python enums (astrekon.Body, astrekon.Sign, astrekon.EventKind), made at import.  They
// are kept for the life of the process: the interpreter owns them until it ends.
inline PyObject* g_body = nullptr;
inline PyObject* g_sign = nullptr;
inline PyObject* g_event_kind = nullptr;

inline py::object enum_member(PyObject* type, int value) {
  return py::reinterpret_borrow<py::object>(type)(value);
}

// The shortest decimal text that reads back as the same value: for a single, the digits a
// single carries (280.3681, not 280.36810302734375).
// A double that holds a single exactly (the as-written ephemeris's values) is written as that
// single, as the tool writes it.
template <typename T>
inline std::string shortest(T value) {
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}
template <>
inline std::string shortest(double value) {
  const auto single = static_cast<float>(value);
  if (static_cast<double>(single) == value) return shortest(single);
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

// An angle reduced to 0 (included) .. 360 (excluded) degrees; NaN stays NaN.
inline double circle(double degrees) {
  double x = std::fmod(degrees, 360.0);
  if (x < 0.0) x += 360.0;
  return x < 360.0 ? x : 0.0;
}

// The body names, "Sun, Moon, ..., Vesta", for messages.
inline std::string body_names() {
  std::string names;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    if (!names.empty()) names += ", ";
    names += astrekon::name(static_cast<astrekon::Body>(i));
  }
  return names;
}

// A body from a Python key: a Body (or its body index) or a name in any case.  Raises KeyError
// naming the bodies.
inline astrekon::Body body_of(const py::handle& key) {
  if (py::isinstance<py::str>(key)) {
    const std::string text = key.cast<std::string>();
    if (const std::optional<astrekon::Body> body = astrekon::body_named(text)) return *body;
    throw py::key_error("no body named '" + text + "'; the bodies are " + body_names());
  }
  if (py::isinstance<py::int_>(key) && !py::isinstance<py::bool_>(key)) {
    const long long i = key.cast<long long>();
    if (i >= astrekon::kFirstBody && i <= astrekon::kLastBody) {
      return static_cast<astrekon::Body>(i);
    }
  }
  throw py::key_error("a body is an astrekon.Body or one of the names " + body_names() + ", not " +
                      py::repr(key).cast<std::string>());
}

// The moment in TT of a Julian day `jd` given in UT (ut) or TT, with ΔT `delta_t` seconds or,
// when NaN, the model's ΔT at the UT moment, as the tool takes it.  Raises ValueError naming
// `what` for a day that is not finite or has no calendar date.
struct TimeScale {
  double jd_tt;
  double delta_t;  // NaN for a moment given in TT
};

inline TimeScale to_tt(double jd, bool ut, double delta_t, const char* what) {
  if (!std::isfinite(jd)) {
    throw py::value_error(std::string(what) + "=" + shortest(jd) + " is not a finite Julian day");
  }
  if (!astrekon::date_time(jd)) {
    throw py::value_error(std::string(what) + "=" + shortest(jd) +
                          " is outside the calendar's span of years -1000000..1000000");
  }
  if (!ut) return {jd, kNaN};
  const double dt = std::isnan(delta_t) ? astrekon::delta_t_at(jd) : delta_t;
  return {astrekon::tt_of_ut(jd, dt), dt};
}

// Whether a Julian day (UT or TT, as given) lies outside the years the package stands behind,
// as the tool judges it.
inline bool extrapolated(double jd) {
  const std::optional<astrekon::DateTime> d = astrekon::date_time(jd);
  return !d || d->year < astrekon::kFirstTrustedYear || d->year > astrekon::kLastTrustedYear;
}

[[noreturn]] inline void throw_outside_years(const std::string& what, double jd) {
  throw py::value_error(what + "=" + shortest(jd) + " is outside the years " +
                        std::to_string(astrekon::kFirstTrustedYear) + " to " +
                        std::to_string(astrekon::kLastTrustedYear) +
                        " the positions are good for (any_epoch=True computes it, marked as "
                        "extrapolated)");
}

// The options of one moment: with a sidereal zodiac (an ayanamsa's index, or -1 for none), the
// negated true ayanamsa of the moment is the offset, as the tool's --sidereal makes it.
inline astrekon::Options options_at(const astrekon::Options& options, int sidereal, double jd_tt) {
  if (sidereal < 0) return options;
  astrekon::Options o = options;
  o.offset = static_cast<float>(
      -astrekon::true_ayanamsa(static_cast<astrekon::Ayanamsa>(sidereal), jd_tt));
  return o;
}

// The UT moment of a Julian day in TT, ΔT taken at the UT moment (as the tool's events do).
inline double ut_of_tt(double jd_tt) {
  return astrekon::ut_of_tt(jd_tt, kNaN);
}

inline astrekon::Options make_options(float offset, std::optional<float> obliquity, bool minor_only,
                                      const std::vector<int>& bodies, bool true_node,
                                      bool amend_ceres, bool as_written) {
  astrekon::Options o;
  o.offset = offset;
  o.obliquity_radians = obliquity;
  o.minor_only = minor_only;
  o.true_node = true_node;
  o.amend_ceres = amend_ceres;
  o.ephemeris = as_written ? astrekon::Ephemeris::AsWritten : astrekon::Ephemeris::Refitted;
  astrekon::BodySet set = astrekon::BodySet::none();
  for (const int i : bodies) set = set.with(static_cast<astrekon::Body>(i));
  o.bodies = set;
  return o;
}

// The same bits: equal results compare equal, NaN included, and -0 differs from +0.
template <typename T>
inline bool same_bits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Pickling of the plain value types: their bytes, for the same build of the module (a pickle
// carries results between processes of one installation, as multiprocessing does).
template <typename T>
auto bytes_pickle() {
  static_assert(std::is_trivially_copyable_v<T>, "a value type copied by its bytes");
  return py::pickle(
      [](const T& value) { return py::bytes(reinterpret_cast<const char*>(&value), sizeof value); },
      [](const py::bytes& bytes) {
        const std::string data = bytes;
        if (data.size() != sizeof(T)) throw py::value_error("a pickle of another build");
        T value;
        std::memcpy(&value, data.data(), sizeof value);
        return value;
      });
}

// The sign 0..11 of a longitude, -1 for NaN.
inline int sign_of(double longitude) {
  const double x = circle(longitude);
  return std::isnan(x) ? -1 : static_cast<int>(x / 30.0) % 12;
}

// The Python enums of the charts and aspects (astrekon.HouseSystem, ChartStatus, Aspect,
// ChartPoint), made at import and kept, as those above, for the life of the process.
inline PyObject* g_house_system = nullptr;
inline PyObject* g_chart_status = nullptr;
inline PyObject* g_aspect = nullptr;
inline PyObject* g_chart_point = nullptr;

// The double longitude of a computed body of p, degrees.
inline double longitude_of(const astrekon::Positions& p, const astrekon::BodyPosition& b) {
  return b.body == astrekon::Body::Moon ? p.moon.longitude : b.longitude;
}

// The bindings of each part, called once at import.
void bind_calendar(py::module_& m);
void bind_positions(py::module_& m);
void bind_arrays(py::module_& m);
void bind_charts(py::module_& m);
void bind_aspects(py::module_& m);

}  // namespace astrekon_py

#endif
