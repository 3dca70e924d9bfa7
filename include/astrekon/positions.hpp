// ASTREKON: the options of a computation and the positions it gives.
#ifndef ASTREKON_POSITIONS_HPP
#define ASTREKON_POSITIONS_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "astrekon/bodies.hpp"
#include "astrekon/ephemeris.hpp"

namespace astrekon {

struct Options {
  // Degrees added to every longitude, the Moon's and its node's included.
  float offset = 0.0F;
  // The obliquity of the ecliptic used for every declination, radians.  Unset: the true
  // obliquity of date (mean_obliquity plus the nutation in obliquity) at the moment's Julian
  // day plus hours and seconds, converted to radians and rounded to single precision.
  std::optional<float> obliquity_radians;
  // Compute only the Sun, the Moon and the minor bodies 11..15 (the engine's minor-only flag);
  // Mercury to Pluto are then not computed.
  bool minor_only = false;
  // The bodies to report.  The Moon is computed only when it is in the set; the Sun and the
  // other bodies are computed together in one pass whenever any of them is.
  BodySet bodies = BodySet::all();
  // The Moon's true node instead of its mean node.
  bool true_node = false;
  // Ceres's longitude fit from 1912-05 to 1916-07 is written with the time scale 0.09947;
  // measured against a JPL-based ephemeris that puts Ceres up to 63 arcminutes off in that
  // span, while 0.009947 brings its error there under 2 arcminutes, like the neighbouring
  // spans.  Off by default (the C interface always keeps 0.09947); set it to use 0.009947.
  // It is a variant of the as-written ephemeris: the refitted one covers that span itself.
  bool amend_ceres = false;
  // The tables to compute with (ephemeris.hpp): refitted by default; AsWritten gives the C
  // functions' bits.
  Ephemeris ephemeris = Ephemeris::Refitted;
  // The default ephemeris forms every position's speeds in the same evaluation (at most a
  // third more time); false leaves them out (NaN).  The as-written ephemeris never forms them.
  bool speeds = true;
};

// One body's position.  In the default (refitted) ephemeris every value is a double of the
// evaluation in double, with the speeds carried through it; in the as-written ephemeris the
// values are the C functions' single-precision ones widened to double, bit for bit, and the
// speeds are not formed (NaN; the speed functions of speed.hpp give them).
struct BodyPosition {
  Body body = Body::Sun;
  bool computed = false;  // false: the body was not asked for, and the other fields are 0
  // Apparent geocentric ecliptic longitude plus the offset, degrees, 0..360.  As written the
  // Sun's is reduced before its nutation and aberration are added, so it can lie slightly
  // below 0.
  double longitude = 0.0;
  // The motion indicator: negative while the body moves retrograde.  The engine gives none for
  // the Sun and the Moon, which never move retrograde; theirs is 0.
  double motion = 0.0;
  // The apparent declination, degrees: as written the engine's hundredths of a degree (below)
  // over 100.
  double declination = 0.0;
  // The declination as the C functions store it: degrees times 100, truncated toward zero (in
  // the default ephemeris the truncation of the declination above).
  std::int16_t declination_hundredths = 0;
  bool has_declination = false;  // false in the as-written single-body computation (compute_body)
  // False only for a minor body (has_fitted_range) at a moment outside the span of its fits in
  // the ephemeris used (inside_fitted_range).
  bool in_fitted_range = true;
  // The geocentric place beside the longitude, formed with the declination (has_declination)
  // from the same values, in double precision: the apparent ecliptic latitude (degrees; the
  // Sun's is 0 as in its declination), the distance from the Earth's centre (AU; the Moon's
  // from its kilometres) and the apparent right ascension (degrees 0..360, on the obliquity of
  // the declinations, without the offset; as written the Moon's from its latitude in
  // hundredths of a degree, as its declination).  0 where the declination is not formed.
  double latitude = 0.0;
  double distance = 0.0;
  double right_ascension = 0.0;
  // The rates of change of the apparent place, per day of TT: degrees a day for the
  // longitude, latitude, declination and right ascension, AU a day for the distance.  Formed
  // in the default ephemeris (Options::speeds), from the derivatives of the same evaluation;
  // NaN otherwise.
  bool has_speeds = false;
  double longitude_speed = 0.0;
  double latitude_speed = 0.0;
  double distance_speed = 0.0;
  double declination_speed = 0.0;
  double right_ascension_speed = 0.0;

  // Whether the body moves retrograde.  In the default ephemeris, where the speeds are formed
  // (has_speeds), exactly while its apparent longitude speed is negative: the R of the tool, the
  // wheel's mark and Python's retrograde, which change at the stations find_events gives.  As
  // written (and without the speeds), while the written motion indicator is negative, which
  // follows the geometry of circular orbits and lags a station by up to 9 days (Mars).
  bool retrograde() const { return has_speeds ? longitude_speed < 0.0 : motion < 0.0; }
};

// The Moon's own quantities (as written the single-precision values widened).
struct Moon {
  double longitude = 0.0;  // apparent geocentric ecliptic longitude + offset, degrees 0..360
  double latitude = 0.0;   // geocentric ecliptic latitude, degrees
  double distance = 0.0;   // geocentric distance of the Moon's centre, kilometres
  double node = 0.0;       // longitude of the ascending node + offset, degrees 0..360
  bool true_node = false;  // the node is the true node (else the mean node)
};

// Nutation, degrees.
struct Nutation {
  double longitude = 0.0;
  double obliquity = 0.0;
};

// The positions for one moment.
struct Positions {
  std::array<BodyPosition, kBodySlots> slots{};  // by body index; slot 0 unused
  Moon moon;                                     // valid when the Moon was computed
  Nutation nutation;                             // at the moment's TJ2000
  double obliquity_radians = 0.0;                // the obliquity used for the declinations, radians
  double sun_geometric_longitude_radians = 0.0;  // 0..2 pi; 0 when no body but the Moon is asked
  double radius = 0.0;  // heliocentric distance of the last body computed (with its radius
                        // correction), AU; 0 when no body but the Moon is asked

  const BodyPosition& operator[](Body body) const {
    return slots[static_cast<std::size_t>(index(body))];
  }
};

}  // namespace astrekon

#endif
