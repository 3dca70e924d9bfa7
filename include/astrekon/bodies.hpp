// ASTREKON: the bodies, their names, the spans their corrections are fitted for, and sets of
// them.
#ifndef ASTREKON_BODIES_HPP
#define ASTREKON_BODIES_HPP

#include <cstdint>
#include <optional>
#include <string_view>

#include "astrekon/astrekon.h"
#include "astrekon/ephemeris.hpp"
#include "astrekon/member_set.hpp"

namespace astrekon {

// A body, numbered by its body index (the slot it takes in every per-body array).
enum class Body : std::int16_t {
  Sun = 1,
  Moon = 2,
  Mercury = 3,
  Venus = 4,
  Mars = 5,
  Jupiter = 6,
  Saturn = 7,
  Uranus = 8,
  Neptune = 9,
  Pluto = 10,
  Chiron = 11,
  Ceres = 12,
  Pallas = 13,
  Juno = 14,
  Vesta = 15,
};

inline constexpr int kFirstBody = 1;   // the Sun
inline constexpr int kLastBody = 15;   // Vesta
inline constexpr int kBodySlots = 16;  // slots of a per-body array, body index 0 unused

// The body index of a body, 1..15.
constexpr int index(Body body) {
  return static_cast<int>(body);
}

// Chiron and the four asteroids: their corrections are fitted only for 0 <= T < 1, that is
// from JD 2415020.0 to JD 2451545.0, 1899-12-31 12:00 to 2000-01-01 12:00 TT (T counts Julian
// centuries since JD 2415020.0).  Outside that
// span they fall back to mean elements and are wrong by degrees to tens of degrees (Chiron by
// up to 44 degrees in the 1800s).
constexpr bool has_fitted_range(Body body) {
  return index(body) >= index(Body::Chiron);
}
constexpr bool inside_fitted_range(double t) {
  return t >= 0.0 && t < 1.0;
}

// The span of T (Julian centuries since JD 2415020.0, from included, to excluded) over which
// a body's corrections are fitted in an ephemeris: for Chiron and the asteroids 0 to 1 as
// written, and their refitted spans (from 1800-01-01 TT to 2400-01-01 TT or earlier) in the
// refitted ephemeris; for the other bodies, which have no such limit, an empty span (0, 0).
struct FittedSpan {
  double from = 0.0;
  double to = 0.0;
};
ASTREKON_API FittedSpan fitted_span(Body body, Ephemeris ephemeris);

// Whether a body at T is inside the span of its fits in the ephemeris: always for the bodies
// without such a limit (has_fitted_range false); for Chiron and the asteroids, inside their
// fitted_span (in the refitted ephemeris also where the written fits apply).  False for NaN.
ASTREKON_API bool inside_fitted_range(Body body, double t, Ephemeris ephemeris);

// Whether the ephemeris gives a body a position at T.  As written, always.  In the default
// (refitted) ephemeris a minor body (has_fitted_range) has one only inside the span of its fits
// (inside_fitted_range): outside it the written tables would place it degrees off, so compute
// gives it no position there (every value NaN, in_fitted_range false) and the searches do not
// follow it.  The other bodies always have one.  False for NaN where the body has such a limit.
ASTREKON_API bool has_position(Body body, double t, Ephemeris ephemeris);

// The tables that give a body's place at T in an ephemeris, to name beside the value: "as
// written" in the as-written ephemeris; in the default, "refitted" where its own fits hold (and
// for the Sun, Mercury and Venus, which it takes from the written series everywhere), "written
// tables" where it falls back to the written tables (Mars to Pluto outside their refitted span,
// the Moon outside the span of its refitted latitude; in the year beyond a span's end the
// refitted corrections hand over to them, and the name is already theirs), and "none" where the
// body has no position (has_position).
ASTREKON_API std::string_view source_of(Body body, double t, Ephemeris ephemeris);

// The English name of a body ("Sun", "Moon", "Mercury", ..., "Vesta").
ASTREKON_API std::string_view name(Body body);

// The body of a name, compared without regard to case; nullopt for an unknown name.
ASTREKON_API std::optional<Body> body_named(std::string_view name);

// A set of bodies, every body by default.
class BodySet : public MemberSet<BodySet, Body, 0xFFFE, 0xFFFE> {};

}  // namespace astrekon

#endif
