// ASTREKON: the two ephemerides the C++ API computes with.
#ifndef ASTREKON_EPHEMERIS_HPP
#define ASTREKON_EPHEMERIS_HPP

#include <cstdint>
#include <string_view>

#include "astrekon/astrekon.h"

namespace astrekon {

// The tables a computation uses.
enum class Ephemeris : std::uint8_t {
  // The default.  The written tables, with residual corrections of the heliocentric orbits of
  // Mars to Pluto, Chiron, Ceres, Pallas, Juno and Vesta fitted to a JPL-based ephemeris
  // (DE431-based files) from 1800-01-01 to 2400-01-01 TT: there the apparent longitudes of those
  // bodies are within about 0.3 arcminutes of that ephemeris, and every body's within one
  // (docs/accuracy.md); and further terms of the Moon's latitude series fitted over the same
  // span, from whose latitude its declination is formed whole (within 0.82 arcminutes).
  // fitted_span gives each body's span; outside it the written tables apply.
  Refitted,
  // The written tables alone, bit for bit what the C functions give (Ceres's amendment stays
  // available as a variant of them).  Chiron and the asteroids are fitted over 1900-2000 only.
  AsWritten,
};

// The years the tool and the Python package stand behind: within them the default ephemeris's
// apparent longitude and declination of the Sun, the Moon and Mercury to Pluto stay within
// kTrustedArcminutes of the reference (the peer's JPL files over 1800-2400, its analytical
// ephemeris outside; docs/epoch-span.md, measured by tools/reference_span.py and held by
// tests/check_epoch_span.py).  Outside them a moment is refused unless the caller asks for any
// epoch, and its results are then marked as extrapolated.
inline constexpr int kFirstTrustedYear = 0;
inline constexpr int kLastTrustedYear = 2999;
inline constexpr double kTrustedArcminutes = 1.0;

// "refitted" or "as written".
ASTREKON_API std::string_view name(Ephemeris ephemeris);

}  // namespace astrekon

#endif
