#ifndef ASTREKON_ENGINE_MINOR_MINOR_BODIES_HPP
#define ASTREKON_ENGINE_MINOR_MINOR_BODIES_HPP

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

}  // namespace astrekon::detail

#endif
