// astrekon._astrekon's many moments: the positions of an array of Julian days filled into the
// record arrays the package makes (only the bodies and fields it asks for), on threads of their
// own, giving up the interpreter lock for calls long enough to gain by it.
#include "module_common.hpp"

namespace astrekon_py {
namespace {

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
    m.put(k, kObliquity, static_cast<double>(p.obliquity_radians));
    m.put(k, kNutationLongitude, static_cast<double>(p.nutation.longitude));
    m.put(k, kNutationObliquity, static_cast<double>(p.nutation.obliquity));
    m.put(k, kSunGeometricLongitude,
          others ? static_cast<double>(p.sun_geometric_longitude_radians) : kNaN);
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

void bind_arrays(py::module_& m) {
  m.def("compute_many", &compute_many);
  m.def("release_moments", [](std::size_t n) {
    const std::size_t was = g_release_moments;
    g_release_moments = n;
    return was;
  });
}

}  // namespace astrekon_py
