// The records of the default evaluation: what a body's own routine adds to its mean orbit, and
// its mean orbit itself, over the arithmetic type T (double, or Dual for the speeds; dual.hpp).
// They carry the same quantities as the as-written CorrectionRecord and element table, in the
// same units, whole: nothing is rounded to single precision.
#ifndef ASTREKON_ENGINE_CORE_DEFAULT_RECORDS_HPP
#define ASTREKON_ENGINE_CORE_DEFAULT_RECORDS_HPP

#include "engine/core/dual.hpp"

namespace astrekon::detail {

// Corrections a body's routine supplies (CorrectionRecord's fields, in its units).
template <typename T>
struct Corrections {
  T longitude{};       // degrees
  T radius{};          // AU
  T mean_longitude{};  // radians
  T eccentricity{};    // pure number
  T mean_anomaly{};    // radians
  T latitude{};        // radians
};

// A body's mean orbital elements at one moment.
template <typename T>
struct OrbitElements {
  T mean_longitude{};            // degrees, 0..360
  T perihelion{};                // longitude of perihelion, degrees
  T node{};                      // longitude of the ascending node, degrees
  T eccentricity{};              // pure number
  T inclination{};               // degrees
  double semi_major_axis = 0.0;  // AU
};

}  // namespace astrekon::detail

#endif
