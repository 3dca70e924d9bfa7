/*
 * Turns a moment and options into public results through at most one call of default_positions per
 * request. input_of packs the request with a mask of bodies, the engine fills a DefaultPositions,
 * and from_place and moon_of copy its places, indexed by body, into the public types. The entry
 * points differ in the bodies they ask for and in how much they copy. A place is read only if its
 * bit was in the mask. No state is kept between calls.
 */
#include "api/default_compute.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astrekon/bodies.hpp"
#include "astrekon/ephemeris.hpp"
#include "engine/driver/declination_store.hpp"
#include "engine/driver/default_ephemeris.hpp"

namespace astrekon::detail {
namespace {

// Both the Moon's index in DefaultPositions::places and its bit in the mask.
constexpr int kMoonSlot = 2;

// Body n is bit n: the Moon, 2, gives 4, and Vesta, 15, gives 0x8000, the highest bit the type
// holds.
std::uint16_t bit(int body) {
  return static_cast<std::uint16_t>(1U << static_cast<unsigned>(body));
}

// The engine's bodies mask of a set: minor_only leaves out Mercury to Pluto.
std::uint16_t mask_of(BodySet set, bool minor_only) {
  std::uint16_t mask = 0;
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const bool planet = i >= index(Body::Mercury) && i <= index(Body::Pluto);
    if (set.contains(static_cast<Body>(i)) && !(minor_only && planet)) {
      mask = static_cast<std::uint16_t>(mask | bit(i));
    }
  }
  return mask;
}

DefaultInput input_of(const Moment& moment, const Options& options, std::uint16_t bodies,
                      bool speeds) {
  DefaultInput in;
  in.t = moment.t();
  in.tj2000 = moment.tj2000();
  in.offset = static_cast<double>(options.offset);
  // The flag is what tells an obliquity of zero from the 0.0 filled in when none is given.
  in.obliquity_given = options.obliquity_radians.has_value();
  in.obliquity = options.obliquity_radians ? static_cast<double>(*options.obliquity_radians) : 0.0;
  in.amend_ceres = options.amend_ceres;
  in.true_node = options.true_node;
  in.speeds = speeds;
  in.bodies = bodies;
  return in;
}

BodyPosition from_place(const DefaultPlace& d, int i, double t, bool speeds) {
  BodyPosition p;
  p.body = static_cast<Body>(i);
  p.computed = true;
  p.longitude = d.longitude;
  p.motion = d.motion;
  p.declination = d.declination;
  p.declination_hundredths = truncate_to_int16(d.declination * 100.0);
  p.has_declination = true;
  p.in_fitted_range = inside_fitted_range(p.body, t, Ephemeris::Refitted);
  p.latitude = d.latitude;
  p.distance = d.distance;
  p.right_ascension = d.right_ascension;
  p.has_speeds = speeds;
  p.longitude_speed = d.longitude_speed;
  p.latitude_speed = d.latitude_speed;
  p.distance_speed = d.distance_speed;
  p.declination_speed = d.declination_speed;
  p.right_ascension_speed = d.right_ascension_speed;
  // Runs after the copying so that NaN replaces the engine's numbers. For Refitted this is the
  // same test as in_fitted_range, so that flag is false exactly when the values are NaN; computed
  // stays true.
  if (!has_position(p.body, t, Ephemeris::Refitted)) {
    // A minor body outside its fits has no position (bodies.hpp): every value NaN.
    const double nan = std::nan("");
    p.longitude = p.motion = p.declination = p.latitude = p.distance = p.right_ascension = nan;
    p.longitude_speed = p.latitude_speed = p.distance_speed = nan;
    p.declination_speed = p.right_ascension_speed = nan;
    // An integer has no NaN, so only declination tells this 0 from a real one.
    p.declination_hundredths = 0;
  }
  return p;
}

Moon moon_of(const DefaultPositions& d, const Options& options) {
  Moon moon;
  moon.longitude = d.places[kMoonSlot].longitude;
  moon.latitude = d.places[kMoonSlot].latitude;
  moon.distance = d.moon_distance_km;
  moon.node = d.moon_node;
  moon.true_node = options.true_node;
  return moon;
}

}  // namespace

Positions default_compute(const Moment& moment, const Options& options) {
  Positions p;
  for (int i = 0; i < kBodySlots; ++i)
    p.slots[static_cast<std::size_t>(i)].body = static_cast<Body>(i);
  const std::uint16_t mask = mask_of(options.bodies, options.minor_only);
  DefaultPositions d;
  // Called even with an empty mask, since the nutation and obliquity below come from it.
  default_positions(input_of(moment, options, mask, options.speeds), d);
  p.nutation.longitude = d.nutation_longitude;
  p.nutation.obliquity = d.nutation_obliquity;
  p.obliquity_radians = d.obliquity;
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    if ((mask & bit(i)) == 0) continue;
    const auto slot = static_cast<std::size_t>(i);
    p.slots[slot] = from_place(d.places[slot], i, moment.t(), options.speeds);
    if (i != kMoonSlot) p.sun_geometric_longitude_radians = d.sun_geometric_longitude;
    // Each body from Mercury on overwrites it, so the last one in index order stays: Vesta's when
    // Mars and Vesta are asked for.
    if (i >= index(Body::Mercury)) p.radius = d.places[slot].heliocentric_distance;
  }
  if ((mask & bit(kMoonSlot)) != 0) p.moon = moon_of(d, options);
  return p;
}

BodyPosition default_compute_body(Body body, const Moment& moment, const Options& options) {
  const int i = index(body);
  // Must come before bit(i), where a negative index would make the shift undefined.
  if (i < kFirstBody || i > kLastBody) {
    BodyPosition none;
    none.body = body;
    return none;
  }
  DefaultPositions d;
  default_positions(input_of(moment, options, bit(i), options.speeds), d);
  return from_place(d.places[static_cast<std::size_t>(i)], i, moment.t(), options.speeds);
}

Moon default_compute_moon(const Moment& moment, const Options& options) {
  DefaultPositions d;
  default_positions(input_of(moment, options, bit(kMoonSlot), false), d);
  return moon_of(d, options);
}

// Writes only the entries of the bodies asked for and leaves the others in out as the caller had
// them. minor_only has no effect here.
void default_compute_longitudes(const Moment& moment, const Options& options, Longitudes& out) {
  const std::uint16_t mask = mask_of(options.bodies, false);
  if (mask == 0) return;
  DefaultPositions d;
  default_positions(input_of(moment, options, mask, false), d);
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if ((mask & bit(i)) == 0) continue;
    out[slot] = has_position(static_cast<Body>(i), moment.t(), Ephemeris::Refitted)
                    ? d.places[slot].longitude
                    : std::nan("");
  }
}

}  // namespace astrekon::detail
