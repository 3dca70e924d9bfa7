// ASTREKON: the longitudes of several bodies at one moment, for less than a computation each.
#ifndef ASTREKON_LONGITUDES_HPP
#define ASTREKON_LONGITUDES_HPP

#include <array>

#include "astrekon/astrekon.h"
#include "astrekon/bodies.hpp"
#include "astrekon/moment.hpp"
#include "astrekon/positions.hpp"

namespace astrekon {

// The apparent longitudes of the bodies of options.bodies at one moment, each bit for bit what
// the body's own computation gives: the Sun's and Mercury's to Vesta's compute_body longitude
// (CALC's single-body mode, each body computed in turn from the moment's one set of elements,
// Sun and nutation, so the moment's common work is done once), the Moon's compute_moon
// longitude.  minor_only is not read.  Reentrant, allocation-free.
// Given:   moment    the moment
//          options   as for compute_body: the bodies, ephemeris, offset, Ceres' amendment
// Returned: out      degrees (offset included) by body index; the slots of the bodies not in
//                    options.bodies are left as they were
using Longitudes = std::array<double, kBodySlots>;
ASTREKON_API void compute_longitudes(const Moment& moment, const Options& options, Longitudes& out);

}  // namespace astrekon

#endif
