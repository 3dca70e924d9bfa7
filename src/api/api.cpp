// The C++ API's computations.  Each call builds its own work area on the stack and runs the
// same internal routines as the exported C functions, with the same inputs a host would pass,
// so that in the as-written ephemeris its results are bit-identical to theirs; calls may
// overlap freely.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "api/default_compute.hpp"
#include "api/time_scales.hpp"
#include "astrekon/astrekon.hpp"
#include "engine/core/nutation.hpp"
#include "engine/core/precision.hpp"
#include "engine/core/work_area.hpp"
#include "engine/driver/calc.hpp"
#include "engine/driver/declination_store.hpp"
#include "engine/moon/lunar_series.hpp"
#include "engine/moon/moonval.hpp"

namespace astrekon {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int16_t kSingleBodyMode = 1;
constexpr int16_t kMoonSlot = 2;
constexpr int16_t kTrueNodeMode = -1;
constexpr int kFirstMinorBody = 11;
constexpr double kKilometresPerAu = 149597870.7;  // the astronomical unit (IAU 2012)

// The host's three per-body arrays.
struct Arrays {
  std::array<float, kBodySlots> longitudes{};
  std::array<float, kBodySlots> motions{};
  std::array<int16_t, kBodySlots> declinations{};
  std::array<detail::Geocentric, kBodySlots> geocentric{};

  detail::BodyArrays view() {
    return {longitudes.data(), motions.data(), declinations.data(), geocentric.data()};
  }
};

detail::CalcInput calc_input(const Moment& moment, const Options& options, float obliquity) {
  detail::CalcInput in;
  in.t = moment.t();
  in.julian_day = moment.julian_day();
  in.hours = moment.hours();
  in.seconds = moment.seconds();
  in.offset = options.offset;
  in.obliquity = obliquity;
  return in;
}

// The obliquity for the declinations: the caller's, or the true obliquity of date in radians.
float obliquity_for(const Options& options, double tj2000) {
  if (options.obliquity_radians) return *options.obliquity_radians;
  return detail::to_single(detail::true_obliquity_tj2000(tj2000) * kRadiansPerDegree);
}

// A longitude as the API gives it, in 0 (included) .. 360 (excluded) degrees: the engine's, which
// the Sun's nutation and aberration (added after its reduction) or an offset may leave a hair
// outside, reduced in double and rounded to single; a sum that rounds up to 360 gives 0, NaN
// stays NaN.
float on_circle(float degrees) {
  const auto x = static_cast<float>(circle_degrees(static_cast<double>(degrees)));
  return x >= 360.0F ? 0.0F : x;
}

// A body the ephemeris gives no position at the moment (has_position): every value NaN, the
// declination's hundredths 0, as a position the engine cannot form.
void withhold(BodyPosition& p) {
  const double nan = std::nan("");
  p.longitude = nan;
  p.motion = nan;
  p.declination = nan;
  p.declination_hundredths = 0;
  p.latitude = nan;
  p.distance = nan;
  p.right_ascension = nan;
}

bool any_of(BodySet set, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (set.contains(static_cast<Body>(i))) return true;
  }
  return false;
}

BodyPosition from_slot(const Arrays& a, int i, bool with_declination, double t,
                       Ephemeris ephemeris) {
  const auto slot = static_cast<std::size_t>(i);
  BodyPosition p;
  p.body = static_cast<Body>(i);
  p.computed = true;
  p.longitude = on_circle(a.longitudes[slot]);
  p.motion = a.motions[slot];
  p.has_declination = with_declination;
  p.declination_hundredths = with_declination ? a.declinations[slot] : int16_t{0};
  p.declination = static_cast<double>(p.declination_hundredths) / 100.0;
  p.in_fitted_range = inside_fitted_range(p.body, t, ephemeris);
  if (with_declination) {
    p.latitude = a.geocentric[slot].latitude;
    p.distance = a.geocentric[slot].distance;
    p.right_ascension = a.geocentric[slot].right_ascension;
  }
  if (!has_position(p.body, t, ephemeris)) withhold(p);
  return p;
}

// CALC's single-body mode for `body` (1 or 3..15), or with `bodies` not 0 for each body of
// that mask (bit 1 << body) in turn; the results in a.
void single_body_mode(const Moment& moment, const Options& options, int16_t body, uint16_t bodies,
                      Arrays& a) {
  detail::CalcInput in = calc_input(moment, options, obliquity_for(options, moment.tj2000()));
  in.mode = kSingleBodyMode;
  in.body = body;
  in.bodies = bodies;
  detail::WorkArea work;
  work.amend_ceres = options.amend_ceres;
  work.refitted = options.ephemeris == Ephemeris::Refitted;
  float sun_longitude = 0.0F;
  float radius = 0.0F;
  detail::CALC(work, in, a.view(), sun_longitude, radius);
}

// True when the moment takes the refitted ephemeris's rows of the Moon's latitude: that
// ephemeris chosen and the moment inside their span.
bool refitted_moon(const Moment& moment, const Options& options) {
  return options.ephemeris == Ephemeris::Refitted && detail::inside_refitted_lunar_span(moment.t());
}

// The Moon as MOONVAL gives it, with the options' offset and node choice, its longitude and
// node not yet brought to the API's 0 .. 360.
Moon moon_record(const Moment& moment, const Options& options) {
  Moon moon;
  moon.true_node = options.true_node;
  const int16_t node_mode = options.true_node ? kTrueNodeMode : int16_t{0};
  const detail::MoonRecord m =
      detail::MOONVAL(options.offset, node_mode, moment.tj2000(), refitted_moon(moment, options));
  moon.longitude = m.longitude;
  moon.node = m.node;
  moon.latitude = m.latitude;
  moon.distance = m.distance;
  return moon;
}

// The Moon with its declination, the way a host obtains it: MOONVAL, then CALC in the
// Moon-declination mode with the longitude and the latitude in hundredths in slot 2.  Where
// the refitted rows apply the declination is formed from the whole latitude instead, whose
// truncation to hundredths alone would cost up to 0.6' of it.
BodyPosition moon_position(const Moment& moment, const Options& options, float obliquity,
                           Moon& moon) {
  moon = moon_record(moment, options);
  Arrays a;
  a.longitudes[kMoonSlot] = detail::to_single(moon.longitude);
  a.declinations[kMoonSlot] = detail::truncate_to_int16(static_cast<double>(moon.latitude) * 100.0);
  detail::CalcInput in = calc_input(moment, options, obliquity);
  in.body = kMoonSlot;
  in.moon_latitude_given = refitted_moon(moment, options);
  in.moon_latitude = static_cast<float>(moon.latitude);  // MOONVAL's single, as it was
  detail::WorkArea work;
  float unused_sun_longitude = 0.0F;
  float unused_radius = 0.0F;
  detail::CALC(work, in, a.view(), unused_sun_longitude, unused_radius);
  BodyPosition p = from_slot(a, kMoonSlot, true, moment.t(), options.ephemeris);
  moon.longitude = circle_degrees(moon.longitude);
  moon.node = on_circle(static_cast<float>(moon.node));
  p.latitude = static_cast<double>(moon.latitude);
  p.distance = static_cast<double>(moon.distance) / kKilometresPerAu;
  return p;
}

// Runs compute over [begin, end) of the moments, handing each result to store(k, positions).
template <typename MomentAt, typename Store>
void compute_block(MomentAt moment_at, std::size_t begin, std::size_t end, const Options& options,
                   Store& store) {
  for (std::size_t k = begin; k < end; ++k) store(k, compute(moment_at(k), options));
}

// compute for moments 0..count-1 on up to `threads` threads, each result to store(k, ...) on the
// thread that computed it.
template <typename MomentAt, typename Store>
void compute_parallel(MomentAt moment_at, std::size_t count, const Options& options, Store& store,
                      unsigned threads) {
  std::size_t workers = threads == 0 ? 1 : threads;
  if (workers > count) workers = count == 0 ? 1 : count;
  if (workers == 1) {
    // On the calling thread alone: nothing to start, and nothing allocated beyond out.
    compute_block(moment_at, 0, count, options, store);
    return;
  }
  const std::size_t block = (count + workers - 1) / workers;
  std::vector<std::thread> pool;
  std::vector<std::size_t> unstarted;
  pool.reserve(workers);  // no reallocation, which could throw, once threads run
  unstarted.reserve(workers);
  for (std::size_t w = 1; w < workers; ++w) {
    const std::size_t begin = w * block;
    const std::size_t end = begin + block < count ? begin + block : count;
    if (begin >= end) break;
    try {
      pool.emplace_back([&moment_at, &options, &store, begin, end] {
        compute_block(moment_at, begin, end, options, store);
      });
    } catch (const std::system_error&) {
      unstarted.push_back(w);
    }
  }
  compute_block(moment_at, 0, block < count ? block : count, options, store);
  for (const std::size_t w : unstarted) {
    const std::size_t begin = w * block;
    compute_block(moment_at, begin, begin + block < count ? begin + block : count, options, store);
  }
  for (std::thread& t : pool) t.join();
}

// The store of the vector forms: out[k], out sized before any thread starts.
struct IntoVector {
  std::vector<Positions>& out;
  void operator()(std::size_t k, const Positions& p) const { out[k] = p; }
};

}  // namespace

Nutation nutation(double tj2000) {
  float longitude = 0.0F;
  float obliquity = 0.0F;
  detail::NUTATION(tj2000, longitude, obliquity);
  Nutation n;
  n.longitude = longitude;
  n.obliquity = obliquity;
  return n;
}

Moon compute_moon(const Moment& moment, const Options& options) {
  if (options.ephemeris == Ephemeris::Refitted)
    return detail::default_compute_moon(moment, options);
  Moon moon = moon_record(moment, options);
  moon.longitude = circle_degrees(moon.longitude);
  moon.node = on_circle(static_cast<float>(moon.node));
  return moon;
}

Positions compute(const Moment& moment, const Options& options) {
  if (options.ephemeris == Ephemeris::Refitted) return detail::default_compute(moment, options);
  Positions p;
  for (int i = 0; i < kBodySlots; ++i)
    p.slots[static_cast<std::size_t>(i)].body = static_cast<Body>(i);
  const double tj2000 = moment.tj2000();
  p.nutation = nutation(tj2000);
  const float obliquity = obliquity_for(options, tj2000);
  p.obliquity_radians = obliquity;

  const BodySet wanted = options.bodies;
  if (wanted.contains(Body::Sun) || any_of(wanted, index(Body::Mercury), kLastBody)) {
    Arrays a;
    detail::CalcInput in = calc_input(moment, options, obliquity);
    in.minor_only = options.minor_only ? int16_t{1} : int16_t{0};
    detail::WorkArea work;
    work.amend_ceres = options.amend_ceres;
    float sun_geometric_longitude = 0.0F;
    float radius = 0.0F;
    detail::CALC(work, in, a.view(), sun_geometric_longitude, radius);
    p.sun_geometric_longitude_radians = sun_geometric_longitude;
    p.radius = radius;
    const int first = options.minor_only ? kFirstMinorBody : index(Body::Mercury);
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      const bool computed = i == index(Body::Sun) || i >= first;
      if (computed && wanted.contains(static_cast<Body>(i))) {
        p.slots[static_cast<std::size_t>(i)] = from_slot(a, i, true, moment.t(), options.ephemeris);
      }
    }
  }
  if (wanted.contains(Body::Moon)) {
    p.slots[kMoonSlot] = moon_position(moment, options, obliquity, p.moon);
  }
  return p;
}

BodyPosition compute_body(Body body, const Moment& moment, const Options& options) {
  if (options.ephemeris == Ephemeris::Refitted) {
    return detail::default_compute_body(body, moment, options);
  }
  const int i = index(body);
  if (body == Body::Moon) {
    Moon moon;
    return moon_position(moment, options, obliquity_for(options, moment.tj2000()), moon);
  }
  if (i != index(Body::Sun) && (i < index(Body::Mercury) || i > kLastBody)) {
    BodyPosition none;
    none.body = body;
    return none;
  }
  Arrays a;
  single_body_mode(moment, options, static_cast<int16_t>(i), 0, a);  // the Sun (1): it alone
  return from_slot(a, i, false, moment.t(), options.ephemeris);
}

void compute_longitudes(const Moment& moment, const Options& options, Longitudes& out) {
  if (options.ephemeris == Ephemeris::Refitted) {
    detail::default_compute_longitudes(moment, options, out);
    return;
  }
  const BodySet bodies = options.bodies;
  if (bodies.contains(Body::Moon)) {
    // compute_moon's longitude, which neither the node mode nor the refitted rows of the
    // latitude touch, so MOONVAL is asked without those rows.
    out[static_cast<std::size_t>(kMoonSlot)] =
        circle_degrees(detail::MOONVAL(options.offset, 0, moment.tj2000()).longitude);
  }
  uint16_t mask = 0;
  for (int i = index(Body::Mercury); i <= kLastBody; ++i) {
    if (bodies.contains(static_cast<Body>(i))) mask = static_cast<uint16_t>(mask | (1U << i));
  }
  const bool sun = bodies.contains(Body::Sun);
  if (mask == 0 && !sun) return;
  Arrays a;
  single_body_mode(moment, options, static_cast<int16_t>(index(Body::Sun)), mask, a);
  for (int i = index(Body::Sun); i <= kLastBody; ++i) {
    const bool wanted = i == index(Body::Sun) ? sun : (mask & (1U << i)) != 0;
    if (wanted) {
      const auto slot = static_cast<std::size_t>(i);
      out[slot] = has_position(static_cast<Body>(i), moment.t(), options.ephemeris)
                      ? static_cast<double>(on_circle(a.longitudes[slot]))
                      : std::nan("");
    }
  }
}

void compute_range(const Range& range, const Options& options, std::vector<Positions>& out,
                   unsigned threads) {
  out.resize(range.count());
  IntoVector store{out};
  compute_parallel([&range](std::size_t k) { return range.at(k); }, out.size(), options, store,
                   threads);
}

void compute_each(const std::vector<Moment>& moments, const Options& options,
                  std::vector<Positions>& out, unsigned threads) {
  out.resize(moments.size());
  IntoVector store{out};
  compute_parallel([&moments](std::size_t k) { return moments[k]; }, moments.size(), options, store,
                   threads);
}

void compute_each(const std::vector<Moment>& moments, const Options& options,
                  const PositionsSink& sink, unsigned threads) {
  compute_parallel([&moments](std::size_t k) { return moments[k]; }, moments.size(), options, sink,
                   threads);
}

}  // namespace astrekon
