/*
 * Binds each of five minor bodies to its own three tables and passes them to one shared evaluator,
 * so the functions differ only in their data and keep no state between calls.
 */
#include "engine/minor/minor_bodies.hpp"

#include "engine/minor/fitted_series.hpp"
#include "engine/minor/minor_tables.hpp"

namespace astrekon::detail {

// The order longitude, latitude, radius matters: all three parameters have the same type, so a
// swap would compile, yet the evaluator negates the first, converts the second to radians and
// carries the segment number from one to the next.
void CHIRON(double t, float& longitude, float& latitude, float& radius) {
  fitted_series_corrections(t, kChironLongitudeSeries, kChironLatitudeSeries, kChironRadiusSeries,
                            longitude, latitude, radius);
}

void CERES(double t, float& longitude, float& latitude, float& radius) {
  fitted_series_corrections(t, kCeresLongitudeSeries, kCeresLatitudeSeries, kCeresRadiusSeries,
                            longitude, latitude, radius);
}

void PALLAS(double t, float& longitude, float& latitude, float& radius) {
  fitted_series_corrections(t, kPallasLongitudeSeries, kPallasLatitudeSeries, kPallasRadiusSeries,
                            longitude, latitude, radius);
}

void JUNO(double t, float& longitude, float& latitude, float& radius) {
  fitted_series_corrections(t, kJunoLongitudeSeries, kJunoLatitudeSeries, kJunoRadiusSeries,
                            longitude, latitude, radius);
}

void VESTA(double t, float& longitude, float& latitude, float& radius) {
  fitted_series_corrections(t, kVestaLongitudeSeries, kVestaLatitudeSeries, kVestaRadiusSeries,
                            longitude, latitude, radius);
}

}  // namespace astrekon::detail
