// The C++ API's computations in the default (refitted) ephemeris: the engine's evaluation in
// double (engine/driver/default_ephemeris.hpp), its values as the public types carry them.
#ifndef ASTREKON_API_DEFAULT_COMPUTE_HPP
#define ASTREKON_API_DEFAULT_COMPUTE_HPP

#include "astrekon/longitudes.hpp"
#include "astrekon/moment.hpp"
#include "astrekon/positions.hpp"

namespace astrekon::detail {

// compute, compute_body, compute_moon and compute_longitudes in the default ephemeris: every
// value a double, the speeds (with options.speeds) from the same evaluation, the declination
// formed in the single-body computation too.
Positions default_compute(const Moment& moment, const Options& options);
BodyPosition default_compute_body(Body body, const Moment& moment, const Options& options);
Moon default_compute_moon(const Moment& moment, const Options& options);
void default_compute_longitudes(const Moment& moment, const Options& options, Longitudes& out);

}  // namespace astrekon::detail

#endif
