#ifndef ASTREKON_ENGINE_MINOR_MINOR_BODIES_HPP
#define ASTREKON_ENGINE_MINOR_MINOR_BODIES_HPP

#include "engine/core/dual.hpp"

namespace astrekon::detail {

// CHIRON, CERES, PALLAS, JUNO, VESTA.  Fitted corrections of the minor bodies 11 to 15.
// Given:   t          Julian centuries since JD 2415020.0; the fits cover 0 <= t < 1
// Returns: longitude  longitude correction, degrees
//          latitude   latitude correction, radians
//          radius     radius correction, AU
void CHIRON(double t, float& longitude, float& latitude, float& radius);
void CERES(double t, float& longitude, float& latitude, float& radius);
void PALLAS(double t, float& longitude, float& latitude, float& radius);
void JUNO(double t, float& longitude, float& latitude, float& radius);
void VESTA(double t, float& longitude, float& latitude, float& radius);

// The written corrections of Chiron to Vesta in the default evaluation (fitted_corrections of
// the body's three series; Ceres's amended longitude when amend_ceres).
// Given:   body  11..15; t, Julian centuries since JD 2415020.0
// Returns: longitude degrees, latitude radians, radius AU
template <typename T>
void minor_body_corrections(int body, bool amend_ceres, T t, T& longitude, T& latitude, T& radius);

}  // namespace astrekon::detail

#endif
