// astrekon._astrekon: the C++ API for the astrekon Python package (python/astrekon), which adds
// the reading of moments and the checks of arguments around it.  Every computing call works on
// its own stack, as the C++ API does, and lets other Python threads run while it computes.
//
// pybind11 (Debian's pybind11-dev): the C++ value types become Python classes with little code,
// C++ exceptions become Python ones, NumPy arrays are filled in place through the buffer
// protocol without NumPy's C API, and the interpreter lock is released with a guard object; it
// is headers only, so the module needs nothing at run time beyond the interpreter.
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
#include "atlas_module.hpp"
#include "render/wheel.hpp"
#include "render/wheel_aspects.hpp"

namespace py = pybind11;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The Python enums (astrekon.Body, astrekon.Sign, astrekon.EventKind), made at import.  They
// are kept for the life of the process: the interpreter owns them until it ends.
PyObject* g_body = nullptr;
PyObject* g_sign = nullptr;
PyObject* g_event_kind = nullptr;

py::object enum_member(PyObject* type, int value) {
  return py::reinterpret_borrow<py::object>(type)(value);
}

// The shortest decimal text that reads back as the same value: for a single, the digits a
// single carries (280.3681, not 280.36810302734375).
// A double that holds a single exactly (the as-written ephemeris's values) is written as that
// single, as the tool writes it.
template <typename T>
std::string shortest(T value) {
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}
template <>
std::string shortest(double value) {
  const auto single = static_cast<float>(value);
  if (static_cast<double>(single) == value) return shortest(single);
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

// An angle reduced to 0 (included) .. 360 (excluded) degrees; NaN stays NaN.
double circle(double degrees) {
  double x = std::fmod(degrees, 360.0);
  if (x < 0.0) x += 360.0;
  return x < 360.0 ? x : 0.0;
}

// The body names, "Sun, Moon, ..., Vesta", for messages.
std::string body_names() {
  std::string names;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    if (!names.empty()) names += ", ";
    names += astrekon::name(static_cast<astrekon::Body>(i));
  }
  return names;
}

// A body from a Python key: a Body (or its body index) or a name in any case.  Raises KeyError
// naming the bodies.
astrekon::Body body_of(const py::handle& key) {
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

// One computation's result with the moment it was made for.
struct Result {
  astrekon::Positions positions;
  double jd_tt = 0.0;
  double jd_ut = kNaN;        // NaN: the moment was given in TT
  double delta_t = kNaN;      // TT - UT, seconds; NaN: the moment was given in TT
  bool extrapolated = false;  // outside the years kFirstTrustedYear..kLastTrustedYear
};

// One body of a result as Python sees it: the engine's position with the body's longitude in
// double precision (the Moon's own double longitude; the others' single one widened, exactly)
// and the result's extrapolated mark.
struct BodyValue {
  astrekon::BodyPosition position;
  double longitude = kNaN;  // degrees 0..360
  bool extrapolated = false;
};

// The double longitude of a computed body of p, degrees.
double longitude_of(const astrekon::Positions& p, const astrekon::BodyPosition& b) {
  return b.body == astrekon::Body::Moon ? p.moon.longitude : b.longitude;
}

BodyValue body_value(const Result& r, const astrekon::BodyPosition& b) {
  return {b, longitude_of(r.positions, b), r.extrapolated};
}

// The moment in TT of a Julian day `jd` given in UT (ut) or TT, with ΔT `delta_t` seconds or,
// when NaN, the model's ΔT at the UT moment, as the tool takes it.  Raises ValueError naming
// `what` for a day that is not finite or has no calendar date.
struct TimeScale {
  double jd_tt;
  double delta_t;  // NaN for a moment given in TT
};

TimeScale to_tt(double jd, bool ut, double delta_t, const char* what) {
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
bool extrapolated(double jd) {
  const std::optional<astrekon::DateTime> d = astrekon::date_time(jd);
  return !d || d->year < astrekon::kFirstTrustedYear || d->year > astrekon::kLastTrustedYear;
}

[[noreturn]] void throw_outside_years(const std::string& what, double jd) {
  throw py::value_error(what + "=" + shortest(jd) + " is outside the years " +
                        std::to_string(astrekon::kFirstTrustedYear) + " to " +
                        std::to_string(astrekon::kLastTrustedYear) +
                        " the positions are good for (any_epoch=True computes it, marked as "
                        "extrapolated)");
}

// The options of one moment: with a sidereal zodiac (an ayanamsa's index, or -1 for none), the
// negated true ayanamsa of the moment is the offset, as the tool's --sidereal makes it.
astrekon::Options options_at(const astrekon::Options& options, int sidereal, double jd_tt) {
  if (sidereal < 0) return options;
  astrekon::Options o = options;
  o.offset = static_cast<float>(
      -astrekon::true_ayanamsa(static_cast<astrekon::Ayanamsa>(sidereal), jd_tt));
  return o;
}

// The UT moment of a Julian day in TT, ΔT taken at the UT moment (as the tool's events do).
double ut_of_tt(double jd_tt) {
  return astrekon::ut_of_tt(jd_tt, kNaN);
}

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

// The members of an enum the binding declares, as (name, value) pairs for the package's
// IntEnums: the C++ names.
template <typename E>
py::list members(std::initializer_list<std::pair<const char*, E>> list) {
  py::list out;
  for (const auto& [name, value] : list) out.append(py::make_tuple(name, static_cast<int>(value)));
  return out;
}

PyObject* g_house_system = nullptr;
PyObject* g_aspect = nullptr;
PyObject* g_chart_point = nullptr;

// The aspects to look for and their orbs: a set as the indexes of its aspects, and the orbs by
// aspect index (kDefaultOrb where the definition's holds).
astrekon::AspectOptions make_aspect_options(const std::vector<int>& aspects,
                                            const std::vector<double>& orbs,
                                            const std::vector<double>& luminary_orbs) {
  astrekon::AspectOptions o;
  o.aspects = astrekon::AspectSet::none();
  for (const int a : aspects) o.aspects = o.aspects.with(static_cast<astrekon::Aspect>(a));
  for (std::size_t i = 0; i < o.orbs.size() && i < orbs.size(); ++i) o.orbs[i] = orbs[i];
  for (std::size_t i = 0; i < o.luminary_orbs.size() && i < luminary_orbs.size(); ++i) {
    o.luminary_orbs[i] = luminary_orbs[i];
  }
  return o;
}

astrekon::AspectSet aspect_set(const std::vector<int>& aspects) {
  astrekon::AspectSet set = astrekon::AspectSet::none();
  for (const int a : aspects) set = set.with(static_cast<astrekon::Aspect>(a));
  return set;
}
PyObject* g_chart_status = nullptr;

astrekon::Options make_options(float offset, std::optional<float> obliquity, bool minor_only,
                               const std::vector<int>& bodies, bool true_node, bool amend_ceres,
                               bool as_written) {
  astrekon::Options o;
  o.offset = offset;
  o.obliquity = obliquity;
  o.minor_only = minor_only;
  o.true_node = true_node;
  o.amend_ceres = amend_ceres;
  o.ephemeris = as_written ? astrekon::Ephemeris::AsWritten : astrekon::Ephemeris::Refitted;
  astrekon::BodySet set = astrekon::BodySet::none();
  for (const int i : bodies) set = set.with(static_cast<astrekon::Body>(i));
  o.bodies = set;
  return o;
}

std::string body_repr(const BodyValue& v) {
  const astrekon::BodyPosition& b = v.position;
  std::string s = "BodyPosition(" + std::string(astrekon::name(b.body));
  if (!b.computed) return s + ", not computed)";
  // A single's digits for a longitude the as-written engine holds in single precision.
  s += ", longitude=" +
       (b.body == astrekon::Body::Moon ? shortest(v.longitude) : shortest(b.longitude));
  if (b.has_declination) s += ", declination=" + shortest(b.declination);
  if (b.retrograde()) s += ", retrograde";
  if (!b.in_fitted_range) s += ", outside its fitted range";
  if (v.extrapolated) s += ", extrapolated";
  return s + ")";
}

std::string moon_repr(const astrekon::Moon& m) {
  return "Moon(longitude=" + shortest(m.longitude) + ", latitude=" + shortest(m.latitude) +
         ", distance=" + shortest(m.distance) + ", node=" + shortest(m.node) +
         (m.true_node ? ", true node)" : ", mean node)");
}

// The same bits: equal results compare equal, NaN included, and -0 differs from +0.
template <typename T>
bool same_bits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const astrekon::BodyPosition& a, const astrekon::BodyPosition& b) {
  return a.body == b.body && a.computed == b.computed && same_bits(a.longitude, b.longitude) &&
         same_bits(a.motion, b.motion) && a.declination_hundredths == b.declination_hundredths &&
         a.has_declination == b.has_declination && a.in_fitted_range == b.in_fitted_range;
}

bool same(const astrekon::Moon& a, const astrekon::Moon& b) {
  return same_bits(a.longitude, b.longitude) && same_bits(a.latitude, b.latitude) &&
         same_bits(a.distance, b.distance) && same_bits(a.node, b.node) &&
         a.true_node == b.true_node;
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

py::list computed_bodies(const Result& r) {
  py::list out;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = r.positions.slots[static_cast<std::size_t>(i)];
    if (b.computed) out.append(py::cast(body_value(r, b)));
  }
  return out;
}

// The fields of the arrays positions() returns for many moments, in the order the package
// names them (astrekon/_positions.py); the package makes a record type of the fields asked for
// and gives each one's byte offset in it, or -1 for a field left out.
enum BodyField : std::size_t {
  kLongitude,  // float64, degrees; NaN where not computed (and so on)
  kMotion,
  kDeclination,
  kDegreeInSign,
  kLatitude,
  kDistance,
  kRightAscension,
  kDeclinationHundredths,  // int16
  kSign,                   // int8, 0 Aries .. 11 Pisces; -1 where not computed or NaN
  kRetrograde,             // bool
  kComputed,
  kInFittedRange,
  kLongitudeSpeed,  // float64, degrees a day; NaN where the speeds are not formed (as written)
  kLatitudeSpeed,
  kDistanceSpeed,  // AU a day
  kBodyFields
};
enum MoonField : std::size_t { kMoonLongitude, kMoonLatitude, kMoonDistance, kNode, kMoonFields };
enum MomentField : std::size_t {
  kJdTt,
  kJdUt,
  kDeltaT,
  kObliquity,
  kNutationLongitude,
  kNutationObliquity,
  kSunGeometricLongitude,
  kRadius,
  kOffset,        // float64, degrees: the offset the longitudes carry (the sidereal one)
  kExtrapolated,  // bool
  kMomentFields
};

// The size in bytes of each field, in the order above.
constexpr std::array<std::size_t, kBodyFields> kBodyFieldSizes{8, 8, 8, 8, 8, 8, 8, 2,
                                                               1, 1, 1, 1, 8, 8, 8};
constexpr std::array<std::size_t, kMoonFields> kMoonFieldSizes{8, 8, 8, 8};
constexpr std::array<std::size_t, kMomentFields> kMomentFieldSizes{8, 8, 8, 8, 8, 8, 8, 8, 8, 1};

// A record array to fill: its first byte, the size of a record, and the offsets of its fields.
struct Records {
  char* data = nullptr;
  std::size_t itemsize = 0;
  std::vector<py::ssize_t> offsets;

  template <typename T>
  void put(std::size_t record, std::size_t field, T value) const {
    if (data == nullptr || offsets[field] < 0) return;
    std::memcpy(data + record * itemsize + static_cast<std::size_t>(offsets[field]), &value,
                sizeof value);
  }
};

// The records of `array`, a writable C-contiguous record array of `records` records; ValueError
// when it is none or its offsets do not fit it.
template <std::size_t N>
Records records_of(const py::object& array, std::size_t records, std::vector<py::ssize_t> offsets,
                   const std::array<std::size_t, N>& sizes) {
  Records r;
  if (array.is_none()) return r;
  auto a = array.cast<py::array>();
  if (!(a.flags() & py::array::c_style) || !a.writeable() ||
      static_cast<std::size_t>(a.size()) != records || offsets.size() != N) {
    throw py::value_error("compute_many: records of another shape");
  }
  r.itemsize = static_cast<std::size_t>(a.itemsize());
  for (std::size_t f = 0; f < N; ++f) {
    if (offsets[f] >= 0 && static_cast<std::size_t>(offsets[f]) + sizes[f] > r.itemsize) {
      throw py::value_error("compute_many: a field outside its record");
    }
  }
  r.data = static_cast<char*>(a.mutable_data());
  r.offsets = std::move(offsets);
  return r;
}

// The sign 0..11 of a longitude, -1 for NaN.
int sign_of(double longitude) {
  const double x = circle(longitude);
  return std::isnan(x) ? -1 : static_cast<int>(x / 30.0) % 12;
}

// Whether a body besides the Moon was computed (the Sun's geometric longitude and the radius
// are then those of the pass that computed it).
bool any_but_the_moon(const astrekon::Positions& p) {
  for (const astrekon::BodyPosition& b : p.slots) {
    if (b.computed && b.body != astrekon::Body::Moon) return true;
  }
  return false;
}

// The number of moments from which positions() of many moments lets other threads run while it
// computes: about the interpreter's switch interval (5 ms) of work on one thread, so that a call
// holds off other threads no longer than the interpreter would, while below it the wait to take
// the lock back (up to that interval when another thread runs Python) would cost the caller
// several times its work (python/bench/threads_bench.py measures both ways).
constexpr std::size_t kReleaseMoments = 256;
std::size_t g_release_moments = kReleaseMoments;  // the benchmark sets it to measure both ways

// Positions for every Julian day of `jd` (UT when ut, else TT), with ΔT `delta_t` (NaN: the
// model's), the offset of a sidereal zodiac (an ayanamsa index, or -1), into the records the
// package made: `bodies` (moments x the body indexes `slots`), `moon` and `moments` (one record
// a moment, or None).  Every moment is checked before any is computed: ValueError naming the
// first that is not finite, outside the calendar, or (unless any_epoch) outside the years the
// package stands behind.  Computed on up to `threads` threads, each moment on its own; nothing
// is allocated a moment.
void compute_many(const py::array_t<double, py::array::c_style>& jd, bool ut, double delta_t,
                  const astrekon::Options& options, int sidereal, bool any_epoch, unsigned threads,
                  const std::string& what, const std::vector<int>& slots, const py::object& bodies,
                  std::vector<py::ssize_t> body_offsets, const py::object& moon,
                  std::vector<py::ssize_t> moon_offsets, const py::object& moments,
                  std::vector<py::ssize_t> moment_offsets) {
  if (jd.ndim() != 1) throw py::value_error(what + " must be one-dimensional");
  const auto n = static_cast<std::size_t>(jd.shape(0));
  const double* days = jd.data();
  const Records body_records =
      records_of(bodies, n * slots.size(), std::move(body_offsets), kBodyFieldSizes);
  const Records moon_records = records_of(moon, n, std::move(moon_offsets), kMoonFieldSizes);
  const Records moment_records =
      records_of(moments, n, std::move(moment_offsets), kMomentFieldSizes);
  for (std::size_t k = 0; k < n; ++k) {
    const bool bad = !std::isfinite(days[k]) || !astrekon::date_time(days[k]);
    if (bad || (!any_epoch && extrapolated(days[k]))) {
      const std::string label = what + "[" + std::to_string(k) + "]";
      if (bad) to_tt(days[k], ut, 0.0, label.c_str());
      throw_outside_years(label, days[k]);
    }
  }
  const bool moon_asked = std::find(slots.begin(), slots.end(), 2) != slots.end();
  const auto store = [&](std::size_t k) {
    const TimeScale scale = to_tt(days[k], ut, delta_t, "");
    const astrekon::Options o = options_at(options, sidereal, scale.jd_tt);
    const astrekon::Positions p =
        astrekon::compute(astrekon::Moment::from_julian_day(scale.jd_tt), o);
    for (std::size_t j = 0; j < slots.size(); ++j) {
      const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(slots[j])];
      const double longitude = b.computed ? longitude_of(p, b) : kNaN;
      const int sign = sign_of(longitude);
      const bool place = b.computed && b.has_declination;
      const std::size_t at = k * slots.size() + j;
      const Records& r = body_records;
      r.put(at, kLongitude, longitude);
      r.put(at, kMotion, b.computed ? static_cast<double>(b.motion) : kNaN);
      r.put(at, kDeclination, place ? b.declination : kNaN);
      r.put(at, kDegreeInSign, sign < 0 ? kNaN : circle(longitude) - 30.0 * sign);
      r.put(at, kLatitude, place ? static_cast<double>(b.latitude) : kNaN);
      r.put(at, kDistance, place ? static_cast<double>(b.distance) : kNaN);
      r.put(at, kRightAscension, place ? static_cast<double>(b.right_ascension) : kNaN);
      r.put(at, kDeclinationHundredths, b.declination_hundredths);
      r.put(at, kSign, static_cast<std::int8_t>(sign));
      r.put(at, kRetrograde, b.retrograde());
      r.put(at, kComputed, b.computed);
      r.put(at, kInFittedRange, b.in_fitted_range);
      const bool speeds = b.computed && b.has_speeds;
      r.put(at, kLongitudeSpeed, speeds ? b.longitude_speed : kNaN);
      r.put(at, kLatitudeSpeed, speeds ? b.latitude_speed : kNaN);
      r.put(at, kDistanceSpeed, speeds ? b.distance_speed : kNaN);
    }
    const bool has_moon = moon_asked && p[astrekon::Body::Moon].computed;
    moon_records.put(k, kMoonLongitude, has_moon ? p.moon.longitude : kNaN);
    moon_records.put(k, kMoonLatitude, has_moon ? static_cast<double>(p.moon.latitude) : kNaN);
    moon_records.put(k, kMoonDistance, has_moon ? static_cast<double>(p.moon.distance) : kNaN);
    moon_records.put(k, kNode, has_moon ? static_cast<double>(p.moon.node) : kNaN);
    const bool others = any_but_the_moon(p);
    const Records& m = moment_records;
    m.put(k, kJdTt, scale.jd_tt);
    m.put(k, kJdUt, ut ? days[k] : kNaN);
    m.put(k, kDeltaT, scale.delta_t);
    m.put(k, kObliquity, static_cast<double>(p.obliquity));
    m.put(k, kNutationLongitude, static_cast<double>(p.nutation.longitude));
    m.put(k, kNutationObliquity, static_cast<double>(p.nutation.obliquity));
    m.put(k, kSunGeometricLongitude,
          others ? static_cast<double>(p.sun_geometric_longitude) : kNaN);
    m.put(k, kRadius, others ? static_cast<double>(p.radius) : kNaN);
    m.put(k, kOffset, static_cast<double>(o.offset));
    m.put(k, kExtrapolated, extrapolated(days[k]));
  };
  // Each thread takes its own run of the moments and writes their records only.
  const auto run = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) store(k);
  };
  std::optional<py::gil_scoped_release> release;
  if (n >= g_release_moments) release.emplace();
  const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, n / 16));
  if (parts == 1) return run(0, n);
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < parts; ++t) {
    workers.emplace_back(run, n * t / parts, n * (t + 1) / parts);
  }
  run(0, n / parts);
  for (std::thread& w : workers) w.join();
}

}  // namespace

PYBIND11_MODULE(_astrekon, m) {
  m.doc() = "The C++ API of astrekon for the astrekon package; use the package, not this module.";
  bind_atlas(m);

  m.def("version", [] { return std::string(astrekon::version()); });
  m.def("body_names", [] {
    py::list names;
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      names.append(std::string(astrekon::name(static_cast<astrekon::Body>(i))));
    }
    return names;
  });
  m.def("sign_names", [] {
    py::list names;
    for (const std::string_view name : astrekon::kSignNames) names.append(std::string(name));
    return names;
  });
  m.def("event_kind_names", [] {
    py::list names;
    for (int k = 0; k <= static_cast<int>(astrekon::EventKind::LastQuarter); ++k) {
      names.append(std::string(astrekon::name(static_cast<astrekon::EventKind>(k))));
    }
    return names;
  });
  m.def("set_enums", [](const py::object& body, const py::object& sign, const py::object& kind) {
    for (const py::object* o : {&body, &sign, &kind}) o->inc_ref();
    g_body = body.ptr();
    g_sign = sign.ptr();
    g_event_kind = kind.ptr();
  });
  m.def("body_of", [](const py::handle& key) { return static_cast<int>(body_of(key)); });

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

  py::class_<astrekon::Options>(m, "Options")
      .def(py::init(&make_options), py::arg("offset"), py::arg("obliquity"), py::arg("minor_only"),
           py::arg("bodies"), py::arg("true_node"), py::arg("amend_ceres"), py::arg("as_written"));

  py::class_<astrekon::Nutation>(m, "Nutation")
      .def(bytes_pickle<astrekon::Nutation>())
      .def_property_readonly("longitude",
                             [](const astrekon::Nutation& n) { return double{n.longitude}; })
      .def_property_readonly("obliquity",
                             [](const astrekon::Nutation& n) { return double{n.obliquity}; })
      .def("__repr__", [](const astrekon::Nutation& n) {
        return "Nutation(longitude=" + shortest(n.longitude) +
               ", obliquity=" + shortest(n.obliquity) + ")";
      });
  m.def("nutation", &astrekon::nutation);

  using astrekon::BodyPosition;
  const auto optional = [](bool has, double value) -> py::object {
    return has ? py::object(py::float_(value)) : py::object(py::none());
  };
  py::class_<BodyValue>(m, "BodyPosition",
                        "One body's place at a moment, as positions() gives it (immutable).")
      .def(bytes_pickle<BodyValue>())
      .def_property_readonly(
          "body",
          [](const BodyValue& v) { return enum_member(g_body, astrekon::index(v.position.body)); },
          "The body, an astrekon.Body.")
      .def_property_readonly(
          "name", [](const BodyValue& v) { return std::string(name(v.position.body)); },
          "The body's name, \"Sun\" .. \"Vesta\".")
      .def_property_readonly(
          "computed", [](const BodyValue& v) { return v.position.computed; },
          "Always True for a body a result holds (a body not computed is not in it).")
      .def_readonly("longitude", &BodyValue::longitude,
                    "Apparent geocentric ecliptic longitude plus the offset, degrees 0..360, in "
                    "double precision (the Moon's as the engine forms it; the others' single "
                    "value exactly).")
      .def_property_readonly(
          "motion", [](const BodyValue& v) { return double{v.position.motion}; },
          "The engine's motion indicator: negative while the body moves retrograde (its size "
          "is no speed; see longitude_speed).")
      .def_property_readonly(
          "retrograde", [](const BodyValue& v) { return v.position.retrograde(); },
          "True while the body moves retrograde.")
      .def_property_readonly(
          "declination",
          [optional](const BodyValue& v) {
            return optional(v.position.has_declination, v.position.declination);
          },
          "Declination, degrees (hundredths truncated toward zero, as the engine keeps it); "
          "None where the engine gives none.")
      .def_property_readonly(
          "latitude",
          [optional](const BodyValue& v) {
            return optional(v.position.has_declination, v.position.latitude);
          },
          "Geocentric ecliptic latitude, degrees; None where the engine gives none.")
      .def_property_readonly(
          "distance",
          [optional](const BodyValue& v) {
            return optional(v.position.has_declination, v.position.distance);
          },
          "Geocentric distance, AU; None where the engine gives none.")
      .def_property_readonly(
          "right_ascension",
          [optional](const BodyValue& v) {
            return optional(v.position.has_declination, v.position.right_ascension);
          },
          "Right ascension, degrees 0..360; None where the engine gives none.")
      .def_property_readonly(
          "declination_hundredths",
          [](const BodyValue& v) { return v.position.declination_hundredths; },
          "The declination as the engine stores it, hundredths of a degree.")
      .def_property_readonly(
          "has_declination", [](const BodyValue& v) { return v.position.has_declination; },
          "Whether declination, latitude, distance and right ascension are given.")
      .def_property_readonly(
          "in_fitted_range", [](const BodyValue& v) { return v.position.in_fitted_range; },
          "False only for a minor body outside the span its tables were fitted over.")
      .def_readonly("extrapolated", &BodyValue::extrapolated,
                    "True for a moment outside the years the package stands behind "
                    "(any_epoch=True).")
      .def_property_readonly(
          "longitude_speed",
          [optional](const BodyValue& v) {
            return optional(v.position.has_speeds, v.position.longitude_speed);
          },
          "The longitude's rate of change, degrees a day of TT, from the same evaluation as the "
          "longitude (the default ephemeris); None as written.")
      .def_property_readonly(
          "latitude_speed",
          [optional](const BodyValue& v) {
            return optional(v.position.has_speeds, v.position.latitude_speed);
          },
          "The latitude's rate of change, degrees a day; None as written.")
      .def_property_readonly(
          "distance_speed",
          [optional](const BodyValue& v) {
            return optional(v.position.has_speeds, v.position.distance_speed);
          },
          "The distance's rate of change, AU a day; None as written.")
      .def_property_readonly(
          "declination_speed",
          [optional](const BodyValue& v) {
            return optional(v.position.has_speeds, v.position.declination_speed);
          },
          "The declination's rate of change, degrees a day; None as written.")
      .def_property_readonly(
          "right_ascension_speed",
          [optional](const BodyValue& v) {
            return optional(v.position.has_speeds, v.position.right_ascension_speed);
          },
          "The right ascension's rate of change, degrees a day; None as written.")
      .def_property_readonly(
          "sign",
          [](const BodyValue& v) -> py::object {
            const int sign = sign_of(v.longitude);
            return sign < 0 ? py::object(py::none()) : enum_member(g_sign, sign);
          },
          "The sign the longitude lies in, an astrekon.Sign; None where the engine has no "
          "longitude (NaN).")
      .def_property_readonly(
          "degree_in_sign",
          [](const BodyValue& v) {
            const int sign = sign_of(v.longitude);
            return sign < 0 ? kNaN : circle(v.longitude) - 30.0 * sign;
          },
          "Degrees past the start of the sign, 0 <= x < 30; NaN where the longitude is.")
      .def("__repr__", &body_repr)
      .def("__eq__",
           [](const BodyValue& a, const BodyValue& b) {
             return same(a.position, b.position) && same_bits(a.longitude, b.longitude) &&
                    a.extrapolated == b.extrapolated;
           })
      .def("__hash__", [](const BodyValue& v) {
        return py::hash(py::make_tuple(static_cast<int>(v.position.body), v.longitude));
      });

  py::class_<astrekon::Moon>(m, "Moon")
      .def(bytes_pickle<astrekon::Moon>())
      .def_readonly("longitude", &astrekon::Moon::longitude)
      .def_property_readonly("latitude", [](const astrekon::Moon& x) { return double{x.latitude}; })
      .def_property_readonly("distance", [](const astrekon::Moon& x) { return double{x.distance}; })
      .def_property_readonly("node", [](const astrekon::Moon& x) { return double{x.node}; })
      .def_readonly("true_node", &astrekon::Moon::true_node)
      .def("__repr__", &moon_repr)
      .def("__eq__", [](const astrekon::Moon& a, const astrekon::Moon& b) { return same(a, b); });

  py::class_<Result>(m, "Positions")
      .def(bytes_pickle<Result>())
      .def("__len__",
           [](const Result& r) {
             std::size_t n = 0;
             for (const astrekon::BodyPosition& b : r.positions.slots) n += b.computed ? 1 : 0;
             return n;
           })
      .def("__iter__", [](const Result& r) { return py::iter(computed_bodies(r)); })
      .def("__getitem__",
           [](const Result& r, const py::handle& key) {
             const astrekon::Body body = body_of(key);
             const astrekon::BodyPosition& b = r.positions[body];
             if (!b.computed) {
               throw py::key_error(std::string(astrekon::name(body)) +
                                   " was not computed (see bodies= and minor_only=)");
             }
             return body_value(r, b);
           })
      .def("__contains__",
           [](const Result& r, const py::handle& key) {
             try {
               return r.positions[body_of(key)].computed;
             } catch (const py::key_error&) {
               return false;
             }
           })
      .def_property_readonly("bodies",
                             [](const Result& r) {
                               py::list out;
                               for (const astrekon::BodyPosition& b : r.positions.slots) {
                                 if (b.computed) {
                                   out.append(enum_member(g_body, astrekon::index(b.body)));
                                 }
                               }
                               return py::tuple(out);
                             })
      .def_property_readonly("moon",
                             [](const Result& r) -> py::object {
                               if (!r.positions[astrekon::Body::Moon].computed) return py::none();
                               return py::cast(r.positions.moon);
                             })
      .def_property_readonly("nutation", [](const Result& r) { return r.positions.nutation; })
      .def_property_readonly("obliquity",
                             [](const Result& r) { return double{r.positions.obliquity}; })
      .def_property_readonly(
          "sun_geometric_longitude",
          [](const Result& r) { return double{r.positions.sun_geometric_longitude}; })
      .def_property_readonly("radius", [](const Result& r) { return double{r.positions.radius}; })
      .def_readonly("jd_tt", &Result::jd_tt)
      .def_property_readonly("jd_ut",
                             [](const Result& r) -> py::object {
                               if (std::isnan(r.jd_ut)) return py::none();
                               return py::float_(r.jd_ut);
                             })
      .def_property_readonly("delta_t",
                             [](const Result& r) -> py::object {
                               if (std::isnan(r.delta_t)) return py::none();
                               return py::float_(r.delta_t);
                             })
      .def("__repr__",
           [](const Result& r) {
             std::string s = "Positions(jd_tt=" + shortest(r.jd_tt);
             for (const astrekon::BodyPosition& b : r.positions.slots) {
               if (b.computed) {
                 s += ", " + std::string(astrekon::name(b.body)) + "=" + shortest(b.longitude);
               }
             }
             return s + ")";
           })
      .def("__eq__",
           [](const Result& a, const Result& b) {
             for (std::size_t i = 0; i < a.positions.slots.size(); ++i) {
               if (!same(a.positions.slots[i], b.positions.slots[i])) return false;
             }
             const astrekon::Positions& p = a.positions;
             const astrekon::Positions& q = b.positions;
             return same(p.moon, q.moon) && same_bits(p.obliquity, q.obliquity) &&
                    same_bits(p.nutation.longitude, q.nutation.longitude) &&
                    same_bits(p.nutation.obliquity, q.nutation.obliquity) &&
                    same_bits(p.sun_geometric_longitude, q.sun_geometric_longitude) &&
                    same_bits(p.radius, q.radius) && same_bits(a.jd_tt, b.jd_tt) &&
                    same_bits(a.jd_ut, b.jd_ut) && same_bits(a.delta_t, b.delta_t) &&
                    a.extrapolated == b.extrapolated;
           })
      .def_readonly("extrapolated", &Result::extrapolated,
                    "True for a moment outside the years the package stands behind "
                    "(any_epoch=True).")
      .def("__hash__", [](const Result& r) {
        return py::hash(py::make_tuple(r.jd_tt, r.positions.moon.longitude));
      });

  // Computations of one moment keep the interpreter lock: they take microseconds, and giving
  // the lock up costs a wait for it of up to the interpreter's switch interval (5 ms) while
  // another thread runs Python (python/bench/threads_bench.py).
  m.def("compute", [](double jd, bool ut, double delta_t, const astrekon::Options& options,
                      int sidereal, bool any_epoch, const char* what) {
    Result r;
    const TimeScale s = to_tt(jd, ut, delta_t, what);
    r.jd_tt = s.jd_tt;
    r.jd_ut = ut ? jd : kNaN;
    r.delta_t = s.delta_t;
    r.extrapolated = extrapolated(jd);
    if (r.extrapolated && !any_epoch) throw_outside_years(what, jd);
    r.positions = astrekon::compute(astrekon::Moment::from_julian_day(s.jd_tt),
                                    options_at(options, sidereal, s.jd_tt));
    return r;
  });
  m.def("compute_body", [](int body, double jd_tt, const astrekon::Options& options) {
    return astrekon::compute_body(static_cast<astrekon::Body>(body),
                                  astrekon::Moment::from_julian_day(jd_tt), options);
  });
  m.def("longitude_speed", [](int body, double jd_tt, const astrekon::Options& options) {
    return astrekon::longitude_speed(static_cast<astrekon::Body>(body), jd_tt, options);
  });
  m.def("longitude_speed_ut",
        [](int body, double jd_ut, double delta_t, astrekon::Options options) {
          const auto b = static_cast<astrekon::Body>(body);
          options.bodies = astrekon::BodySet::none().with(b);  // each body's speed is its own
          astrekon::Speeds speeds{};
          astrekon::longitude_speeds_ut(jd_ut, delta_t, options, speeds);
          return speeds[static_cast<std::size_t>(astrekon::index(b))];
        });
  m.def("longitude_speeds", [](double jd_tt, const astrekon::Options& options) {
    astrekon::Speeds speeds{};
    astrekon::longitude_speeds(jd_tt, options, speeds);
    return speeds;
  });
  m.def("longitude_speeds_ut", [](double jd_ut, double delta_t, const astrekon::Options& options) {
    astrekon::Speeds speeds{};
    astrekon::longitude_speeds_ut(jd_ut, delta_t, options, speeds);
    return speeds;
  });
  m.def("compute_moon", [](double jd_tt, const astrekon::Options& options) {
    return astrekon::compute_moon(astrekon::Moment::from_julian_day(jd_tt), options);
  });
  m.def("trusted_years",
        [] { return py::make_tuple(astrekon::kFirstTrustedYear, astrekon::kLastTrustedYear); });
  m.def("extrapolated", &extrapolated);
  m.def("compute_many", &compute_many);
  m.def("release_moments", [](std::size_t n) {
    const std::size_t was = g_release_moments;
    g_release_moments = n;
    return was;
  });

  // Events.
  py::class_<astrekon::Event>(m, "Event")
      .def(bytes_pickle<astrekon::Event>())
      .def_readonly("jd_tt", &astrekon::Event::jd_tt)
      .def_property_readonly("jd_ut", [](const astrekon::Event& e) { return ut_of_tt(e.jd_tt); })
      .def_property_readonly(
          "body", [](const astrekon::Event& e) { return enum_member(g_body, index(e.body)); })
      .def_property_readonly("kind",
                             [](const astrekon::Event& e) {
                               return enum_member(g_event_kind, static_cast<int>(e.kind));
                             })
      .def_readonly("longitude", &astrekon::Event::longitude)
      .def_property_readonly("sign",
                             [](const astrekon::Event& e) { return enum_member(g_sign, e.sign); })
      .def_readonly("retrograde", &astrekon::Event::retrograde)
      .def_readonly("in_fitted_range", &astrekon::Event::in_fitted_range)
      .def("__repr__", [](const astrekon::Event& e) {
        return "Event(" + std::string(astrekon::name(e.body)) + ", " +
               std::string(astrekon::name(e.kind)) + ", jd_tt=" + shortest(e.jd_tt) +
               ", longitude=" + shortest(e.longitude) + ")";
      });
  m.def("find_events",
        [](double from_tt, double to_tt, const astrekon::Options& options, unsigned threads) {
          py::gil_scoped_release release;
          return astrekon::find_events(from_tt, to_tt, options, threads);
        });
  // The chart: sidereal time, angles, houses, ayanamsas.
  m.def("chart_enums", [] {
    using astrekon::Ayanamsa;
    using astrekon::ChartStatus;
    using astrekon::HouseSystem;
    return py::make_tuple(
        members<HouseSystem>({{"Placidus", HouseSystem::Placidus},
                              {"Koch", HouseSystem::Koch},
                              {"Regiomontanus", HouseSystem::Regiomontanus},
                              {"Campanus", HouseSystem::Campanus},
                              {"Porphyry", HouseSystem::Porphyry},
                              {"Alcabitius", HouseSystem::Alcabitius},
                              {"Equal", HouseSystem::Equal},
                              {"WholeSign", HouseSystem::WholeSign},
                              {"Morinus", HouseSystem::Morinus},
                              {"Topocentric", HouseSystem::Topocentric},
                              {"Meridian", HouseSystem::Meridian},
                              {"Vehlow", HouseSystem::Vehlow},
                              {"Sripati", HouseSystem::Sripati},
                              {"EqualMidheaven", HouseSystem::EqualMidheaven},
                              {"Horizontal", HouseSystem::Horizontal},
                              {"Apc", HouseSystem::Apc},
                              {"Krusinski", HouseSystem::Krusinski},
                              {"Carter", HouseSystem::Carter}}),
        members<ChartStatus>({{"Ok", ChartStatus::Ok},
                              {"NoHouses", ChartStatus::NoHouses},
                              {"Pole", ChartStatus::Pole},
                              {"InvalidArguments", ChartStatus::InvalidArguments}}),
        members<Ayanamsa>({{"Lahiri", Ayanamsa::Lahiri},
                           {"FaganBradley", Ayanamsa::FaganBradley},
                           {"Raman", Ayanamsa::Raman},
                           {"Krishnamurti", Ayanamsa::Krishnamurti},
                           {"TrueChitrapaksha", Ayanamsa::TrueChitrapaksha},
                           {"TrueRevati", Ayanamsa::TrueRevati},
                           {"TruePushya", Ayanamsa::TruePushya},
                           {"TrueMula", Ayanamsa::TrueMula},
                           {"GalacticCentre", Ayanamsa::GalacticCentre},
                           {"Yukteshwar", Ayanamsa::Yukteshwar},
                           {"Bhasin", Ayanamsa::Bhasin},
                           {"Sassanian", Ayanamsa::Sassanian},
                           {"UshaShashi", Ayanamsa::UshaShashi},
                           {"Suryasiddhanta", Ayanamsa::Suryasiddhanta},
                           {"Aryabhata", Ayanamsa::Aryabhata}}));
  });
  m.def("set_chart_enums", [](const py::object& system, const py::object& status) {
    system.inc_ref();
    status.inc_ref();
    g_house_system = system.ptr();
    g_chart_status = status.ptr();
  });
  m.def("house_system_named", [](const std::string& text) -> py::object {
    const std::optional<astrekon::HouseSystem> s = astrekon::house_system_named(text);
    if (!s) return py::none();
    return py::int_(static_cast<int>(*s));
  });
  m.def("ayanamsa_named", [](const std::string& text) -> py::object {
    const std::optional<astrekon::Ayanamsa> a = astrekon::ayanamsa_named(text);
    if (!a) return py::none();
    return py::int_(static_cast<int>(*a));
  });
  m.def("mean_ayanamsa", [](int a, double jd_tt) {
    return astrekon::mean_ayanamsa(static_cast<astrekon::Ayanamsa>(a), jd_tt);
  });
  m.def("true_ayanamsa", [](int a, double jd_tt) {
    return astrekon::true_ayanamsa(static_cast<astrekon::Ayanamsa>(a), jd_tt);
  });
  m.def("ut_of_tt", &ut_of_tt);

  py::class_<astrekon::SiderealTime>(m, "SiderealTime")
      .def(bytes_pickle<astrekon::SiderealTime>())
      .def_readonly("mean", &astrekon::SiderealTime::mean)
      .def_readonly("apparent", &astrekon::SiderealTime::apparent)
      .def_readonly("equation_of_the_equinoxes", &astrekon::SiderealTime::equation_of_the_equinoxes)
      .def("__repr__", [](const astrekon::SiderealTime& t) {
        return "SiderealTime(mean=" + shortest(t.mean) + ", apparent=" + shortest(t.apparent) + ")";
      });
  m.def("sidereal_time", &astrekon::sidereal_time);

  py::class_<astrekon::Angles>(m, "Angles")
      .def(bytes_pickle<astrekon::Angles>())
      .def_readonly("ascendant", &astrekon::Angles::ascendant)
      .def_readonly("midheaven", &astrekon::Angles::midheaven)
      .def_readonly("descendant", &astrekon::Angles::descendant)
      .def_readonly("imum_coeli", &astrekon::Angles::imum_coeli)
      .def_readonly("vertex", &astrekon::Angles::vertex)
      .def_readonly("antivertex", &astrekon::Angles::antivertex)
      .def_readonly("east_point", &astrekon::Angles::east_point)
      .def_readonly("ascendant_reversed", &astrekon::Angles::ascendant_reversed)
      .def("__repr__", [](const astrekon::Angles& a) {
        return "Angles(ascendant=" + shortest(a.ascendant) +
               ", midheaven=" + shortest(a.midheaven) + ")";
      });

  py::class_<astrekon::HousePosition>(m, "HousePosition")
      .def(bytes_pickle<astrekon::HousePosition>())
      .def_readonly("house", &astrekon::HousePosition::house)
      .def_readonly("degrees", &astrekon::HousePosition::degrees)
      .def_readonly("fraction", &astrekon::HousePosition::fraction)
      .def("__repr__", [](const astrekon::HousePosition& h) {
        return "HousePosition(house=" + std::to_string(h.house) +
               ", degrees=" + shortest(h.degrees) + ")";
      });

  py::class_<astrekon::Chart>(m, "HouseChart")
      .def(bytes_pickle<astrekon::Chart>())
      .def_property_readonly("status",
                             [](const astrekon::Chart& c) {
                               return enum_member(g_chart_status, static_cast<int>(c.status));
                             })
      .def_property_readonly("system",
                             [](const astrekon::Chart& c) {
                               return enum_member(g_house_system, static_cast<int>(c.system));
                             })
      .def_readonly("fallback_used", &astrekon::Chart::fallback_used)
      .def_property_readonly("latitude", [](const astrekon::Chart& c) { return c.place.latitude; })
      .def_property_readonly("longitude",
                             [](const astrekon::Chart& c) { return c.place.longitude; })
      .def_readonly("jd_ut", &astrekon::Chart::jd_ut)
      .def_readonly("jd_tt", &astrekon::Chart::jd_tt)
      .def_readonly("greenwich", &astrekon::Chart::greenwich)
      .def_readonly("local_sidereal_time", &astrekon::Chart::local_sidereal_time)
      .def_readonly("armc", &astrekon::Chart::armc)
      .def_readonly("obliquity", &astrekon::Chart::obliquity)
      .def_readonly("offset", &astrekon::Chart::offset)
      .def_property_readonly("angles",
                             [](const astrekon::Chart& c) -> py::object {
                               if (c.status != astrekon::ChartStatus::Ok &&
                                   c.status != astrekon::ChartStatus::NoHouses) {
                                 return py::none();
                               }
                               return py::cast(c.angles);
                             })
      .def_property_readonly("cusps",
                             [](const astrekon::Chart& c) -> py::object {
                               if (c.status != astrekon::ChartStatus::Ok) return py::none();
                               return py::cast(c.cusps);
                             })
      .def(
          "house_of",
          [](const astrekon::Chart& c, double longitude) {
            if (c.status != astrekon::ChartStatus::Ok) {
              throw py::value_error("the chart has no houses (status " +
                                    std::string(astrekon::name(c.status)) + ")");
            }
            if (!std::isfinite(longitude)) {
              throw py::value_error("longitude=" + shortest(longitude) + " is not finite");
            }
            const astrekon::HousePosition h = astrekon::house_of(c, longitude);
            if (h.house < 1) throw py::value_error("no house holds " + shortest(longitude));
            return h;
          },
          py::arg("longitude"),
          "The house a longitude (degrees, in the chart's zodiac) falls in, a HousePosition; "
          "ValueError for a chart without houses or a longitude that is not finite.")
      .def("__repr__", [](const astrekon::Chart& c) {
        return "Chart(" + std::string(astrekon::name(c.system)) + ", " +
               std::string(astrekon::name(c.status)) + ", jd_ut=" + shortest(c.jd_ut) + ")";
      });
  m.def("compute_chart", [](double jd_ut, double jd_tt, double latitude, double longitude,
                            int system, std::optional<int> fallback, double offset) {
    astrekon::ChartOptions o;
    o.system = static_cast<astrekon::HouseSystem>(system);
    if (fallback) o.fallback = static_cast<astrekon::HouseSystem>(*fallback);
    o.offset = offset;
    return astrekon::compute_chart(jd_ut, jd_tt, {latitude, longitude}, o);
  });
  // Aspects: of one chart, exact between moving bodies, transits to a natal chart, returns.
  m.def("aspect_definitions", [] {
    py::list out;
    for (int a = 0; a < astrekon::kAspectCount; ++a) {
      const astrekon::AspectDefinition& d = astrekon::definition(static_cast<astrekon::Aspect>(a));
      out.append(py::make_tuple(std::string(d.name), std::string(d.symbol), d.angle, d.orb,
                                d.luminary_orb, std::string(d.colour)));
    }
    return out;
  });
  m.def("chart_point_names", [] {
    py::list out;
    for (int p = 1; p <= astrekon::kChartPointCount; ++p) {
      out.append(std::string(astrekon::name(static_cast<astrekon::ChartPoint>(p))));
    }
    return out;
  });
  m.def("set_aspect_enums", [](const py::object& aspect, const py::object& point) {
    aspect.inc_ref();
    point.inc_ref();
    g_aspect = aspect.ptr();
    g_chart_point = point.ptr();
  });
  m.def("aspect_named", [](const std::string& text) -> py::object {
    const std::optional<astrekon::Aspect> a = astrekon::aspect_named(text);
    if (!a) return py::none();
    return py::int_(static_cast<int>(*a));
  });
  m.def("orb_of", [](const astrekon::AspectOptions& o, int aspect, bool luminary) {
    return astrekon::orb_of(o, static_cast<astrekon::Aspect>(aspect), luminary);
  });
  py::class_<astrekon::AspectOptions>(m, "AspectOptions")
      .def(py::init(&make_aspect_options), py::arg("aspects"), py::arg("orbs"),
           py::arg("luminary_orbs"));

  py::class_<astrekon::ChartAspect>(m, "ChartAspect")
      .def(bytes_pickle<astrekon::ChartAspect>())
      .def_property_readonly("first",
                             [](const astrekon::ChartAspect& a) {
                               return enum_member(g_chart_point, static_cast<int>(a.first));
                             })
      .def_property_readonly("second",
                             [](const astrekon::ChartAspect& a) {
                               return enum_member(g_chart_point, static_cast<int>(a.second));
                             })
      .def_property_readonly("aspect",
                             [](const astrekon::ChartAspect& a) {
                               return enum_member(g_aspect, static_cast<int>(a.aspect));
                             })
      .def_readonly("separation", &astrekon::ChartAspect::separation)
      .def_readonly("orb", &astrekon::ChartAspect::orb)
      .def_readonly("applying", &astrekon::ChartAspect::applying)
      .def("__repr__", [](const astrekon::ChartAspect& a) {
        return "ChartAspect(" + std::string(astrekon::name(a.first)) + " " +
               std::string(astrekon::name(a.aspect)) + " " + std::string(astrekon::name(a.second)) +
               ", orb=" + shortest(a.orb) + (a.applying ? ", applying)" : ", separating)");
      });
  m.def("chart_aspects",
        [](double jd_tt, const astrekon::Options& options, const astrekon::AspectOptions& aspects) {
          const astrekon::ChartAspects found =
              astrekon::chart_aspects(astrekon::Moment::from_julian_day(jd_tt), options, aspects);
          return std::vector<astrekon::ChartAspect>(found.begin(), found.end());
        });

  m.def("body_motions", [](double jd_tt, const astrekon::Options& options) {
    std::array<astrekon::PointMotion, astrekon::kLastBody> points{};
    const std::size_t n = astrekon::body_motions(astrekon::Moment::from_julian_day(jd_tt), options,
                                                 points.data(), points.size());
    py::list out;
    for (std::size_t k = 0; k < n; ++k) {
      out.append(
          py::make_tuple(static_cast<int>(points[k].point), points[k].longitude, points[k].speed));
    }
    return out;
  });
  m.def("aspects_among", [](const std::vector<std::tuple<int, double, double>>& given,
                            const astrekon::AspectOptions& options) {
    std::vector<astrekon::PointMotion> points;
    for (const auto& [point, longitude, speed] : given) {
      points.push_back({static_cast<astrekon::ChartPoint>(point), longitude, speed});
    }
    std::vector<astrekon::ChartAspect> found(astrekon::kMaxChartAspects);
    found.resize(
        astrekon::aspects_among(points.data(), points.size(), options, found.data(), found.size()));
    return found;
  });

  py::class_<astrekon::AspectEvent>(m, "AspectEvent")
      .def(bytes_pickle<astrekon::AspectEvent>())
      .def_readonly("jd_tt", &astrekon::AspectEvent::jd_tt)
      .def_property_readonly("jd_ut",
                             [](const astrekon::AspectEvent& e) { return ut_of_tt(e.jd_tt); })
      .def_property_readonly(
          "body", [](const astrekon::AspectEvent& e) { return enum_member(g_body, index(e.body)); })
      .def_property_readonly("other",
                             [](const astrekon::AspectEvent& e) {
                               return enum_member(g_chart_point, static_cast<int>(e.other));
                             })
      .def_readonly("natal", &astrekon::AspectEvent::natal)
      .def_property_readonly("aspect",
                             [](const astrekon::AspectEvent& e) {
                               return enum_member(g_aspect, static_cast<int>(e.aspect));
                             })
      .def_readonly("longitude", &astrekon::AspectEvent::longitude)
      .def_readonly("other_longitude", &astrekon::AspectEvent::other_longitude)
      .def_readonly("retrograde", &astrekon::AspectEvent::retrograde)
      .def_readonly("other_retrograde", &astrekon::AspectEvent::other_retrograde)
      .def_readonly("in_fitted_range", &astrekon::AspectEvent::in_fitted_range)
      .def("__repr__", [](const astrekon::AspectEvent& e) {
        return "AspectEvent(" + std::string(astrekon::name(e.body)) + " " +
               std::string(astrekon::name(e.aspect)) + (e.natal ? " natal " : " ") +
               std::string(astrekon::name(e.other)) + ", jd_tt=" + shortest(e.jd_tt) + ")";
      });
  // The chart wheel, drawn by the tool's own writer with its own aspect lines: the title
  // lines, the bodies of the inner ring and of an outer one (none: a single wheel) as (body
  // index, longitude in degrees, retrograde, speed in degrees a day), the houses as (twelve
  // cusps, ascendant, midheaven) or None, and the aspects to draw.
  m.def("wheel_svg",
        [](const std::vector<std::string>& title,
           const std::vector<std::tuple<int, double, bool, double>>& inner,
           const std::vector<std::tuple<int, double, bool, double>>& outer,
           const std::optional<std::tuple<std::array<double, 12>, double, double>>& houses,
           const astrekon::AspectOptions& options) {
          namespace render = astrekon::render;
          render::WheelInput in;
          in.title = title;
          std::vector<astrekon::PointMotion> inner_motions, outer_motions;
          for (const auto& [body, longitude, retrograde, speed] : inner) {
            in.inner.push_back({body, longitude, retrograde});
            inner_motions.push_back({static_cast<astrekon::ChartPoint>(body), longitude, speed});
          }
          for (const auto& [body, longitude, retrograde, speed] : outer) {
            in.outer.push_back({body, longitude, retrograde});
            outer_motions.push_back({static_cast<astrekon::ChartPoint>(body), longitude, speed});
          }
          if (houses) {
            in.houses = render::WheelHouses{std::get<0>(*houses), std::get<1>(*houses),
                                            std::get<2>(*houses)};
          }
          render::add_wheel_aspects(in, inner_motions, outer_motions, options);
          return render::wheel_svg(in);
        });
  m.def("aspects_between", [](const std::vector<std::tuple<int, double, double>>& first,
                              const std::vector<std::tuple<int, double, double>>& second,
                              const astrekon::AspectOptions& options) {
    std::vector<astrekon::PointMotion> a, b;
    for (const auto& [point, longitude, speed] : first) {
      a.push_back({static_cast<astrekon::ChartPoint>(point), longitude, speed});
    }
    for (const auto& [point, longitude, speed] : second) {
      b.push_back({static_cast<astrekon::ChartPoint>(point), longitude, speed});
    }
    std::vector<astrekon::ChartAspect> found(a.size() * b.size());
    found.resize(astrekon::aspects_between(a.data(), a.size(), b.data(), b.size(), options,
                                           found.data(), found.size()));
    return found;
  });
  m.def("find_aspect_events", [](double from_tt, double to_tt, const astrekon::Options& options,
                                 const std::vector<int>& aspects, unsigned threads) {
    py::gil_scoped_release release;
    return astrekon::find_aspect_events(from_tt, to_tt, options, aspect_set(aspects), threads);
  });
  m.def("find_transits", [](double from_tt, double to_tt, const astrekon::Options& options,
                            const std::vector<std::pair<int, double>>& natal,
                            const std::vector<int>& aspects, unsigned threads) {
    std::vector<astrekon::NatalPoint> points;
    for (const auto& [point, longitude] : natal) {
      points.push_back({static_cast<astrekon::ChartPoint>(point), longitude});
    }
    py::gil_scoped_release release;
    return astrekon::find_transits(from_tt, to_tt, options, points, aspect_set(aspects), threads);
  });
  m.def("find_returns", [](double from_tt, double to_tt, int body, double natal_longitude,
                           const astrekon::Options& options) {
    py::gil_scoped_release release;
    return astrekon::find_returns(from_tt, to_tt, static_cast<astrekon::Body>(body),
                                  natal_longitude, options);
  });
}
