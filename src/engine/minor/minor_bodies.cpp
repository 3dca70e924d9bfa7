/*
 * Supplies the corrections of bodies 11 to 15 by pairing each body with its three fitted tables.
 * The named functions evaluate them in single precision through fitted_series_corrections, the
 * template in double or Dual through fitted_corrections. A body's tables go into one call, in the
 * order longitude, latitude, radius, because a series without a segment at t reuses the number an
 * earlier one chose.
 */
#include "engine/minor/minor_bodies.hpp"

#include "engine/minor/ceres_amendment.hpp"
#include "engine/minor/fitted_series.hpp"
#include "engine/minor/minor_tables.hpp"

namespace astrekon::detail {

void CHIRON(double t, float& longitude, float& latitude, float& radius) {
  fitted_series_corrections(t, kChironLongitudeSeries, kChironLatitudeSeries, kChironRadiusSeries,
                            longitude, latitude, radius);
}

// Takes the longitude table as written; the amended scale is reached through ceres_amended or the
// template below.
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

// A body outside 11..15 leaves the three outputs untouched, so a caller that may pass one must set
// them beforehand.
template <typename T>
void minor_body_corrections(int body, bool amend_ceres, T t, T& longitude, T& latitude, T& radius) {
  switch (body) {
    case 11:
      fitted_corrections(t, kChironLongitudeSeries, kChironLatitudeSeries, kChironRadiusSeries,
                         longitude, latitude, radius);
      break;
    case 12:
      // Only the longitude list is swapped. At t = 0.14, in segment 4, the amended scale 0.009947
      // makes theta ten times what 0.09947 gives; in the other segments both choices agree.
      fitted_corrections(
          t, amend_ceres ? ceres_amended_longitude_series() : SegmentList(kCeresLongitudeSeries),
          kCeresLatitudeSeries, kCeresRadiusSeries, longitude, latitude, radius);
      break;
    case 13:
      fitted_corrections(t, kPallasLongitudeSeries, kPallasLatitudeSeries, kPallasRadiusSeries,
                         longitude, latitude, radius);
      break;
    case 14:
      fitted_corrections(t, kJunoLongitudeSeries, kJunoLatitudeSeries, kJunoRadiusSeries, longitude,
                         latitude, radius);
      break;
    case 15:
      fitted_corrections(t, kVestaLongitudeSeries, kVestaLatitudeSeries, kVestaRadiusSeries,
                         longitude, latitude, radius);
      break;
    default:
      break;
  }
}

// The template body is visible only in this source file, so a further type for T needs its own
// instantiation here, and one of fitted_corrections too.
template void minor_body_corrections(int, bool, double, double&, double&, double&);
template void minor_body_corrections(int, bool, Dual, Dual&, Dual&, Dual&);

}  // namespace astrekon::detail
