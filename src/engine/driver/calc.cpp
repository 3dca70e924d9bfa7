#include "engine/driver/calc.hpp"

#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/core/nutation.hpp"
#include "engine/driver/body_position.hpp"
#include "engine/driver/declin.hpp"
#include "engine/driver/declination_store.hpp"
#include "engine/driver/sunpos.hpp"
#include "engine/planets/elements.hpp"

namespace astrekon::detail {

namespace {

constexpr int16_t kFirstBody = 3;
constexpr int16_t kFirstMinorBody = 11;
constexpr int16_t kLastBody = 15;

double widen(float x) {
  return static_cast<double>(x);
}

// The Moon-declination mode: the host's latitude in slot 2 of the declinations (hundredths of
// a degree), or the latitude the input gives whole, becomes the declination of the Moon's
// longitude in slot 2 of the longitudes.
void moon_declination(const CalcInput& in, BodyArrays arrays, double cos_obliquity,
                      double sin_obliquity) {
  const float latitude = in.moon_latitude_given
                             ? FNR(in.moon_latitude)
                             : FNR(to_single(arrays.declinations[2] * 0.009999999776482582));
  const double longitude = FNR(to_single(widen(arrays.longitudes[2]) - widen(in.offset)));
  float declination = 0.0F;
  DECLIN(cos_obliquity, sin_obliquity, latitude, longitude, declination);
  arrays.declinations[2] = truncate_to_int16(widen(FND(declination)) * 100.0);
  if (arrays.geocentric != nullptr) {
    arrays.geocentric[2].right_ascension =
        right_ascension(cos_obliquity, sin_obliquity, widen(latitude), longitude);
  }
}

}  // namespace

void CALC(WorkArea& work, const CalcInput& in, BodyArrays arrays, float& sun_longitude,
          float& radius) {
  const double obliquity = in.obliquity;
  Moment moment;
  moment.sin_obliquity = elem::sin(obliquity);
  moment.cos_obliquity = elem::cos(obliquity);
  moment.offset = in.offset;
  moment.t = in.t;

  const bool single_body = in.mode == 1;
  if (!single_body && in.body == 2) {
    moon_declination(in, arrays, moment.cos_obliquity, moment.sin_obliquity);
    return;
  }

  ELEMENTS(work, in.t);
  SUNPOS(work, in.offset, arrays.longitudes, in.julian_day, in.hours, in.seconds, in.t);
  moment.sun_mean_anomaly = work.sun.mean_anomaly;
  float unused_nutation_obliquity = 0.0F;
  NUTATION(work.sun.tj2000, moment.nutation_longitude, unused_nutation_obliquity);
  moment.sun_distance = work.sun.radius;
  // The powers of R that the motion indicator of every body uses, formed once for the moment.
  moment.sun_distance_root = to_single(elem::pow(widen(moment.sun_distance), 0.5));
  moment.sun_distance_cubed_root = to_single(elem::pow(widen(moment.sun_distance), 1.5));
  moment.earth_longitude = to_single(widen(work.sun.geometric_longitude) + kPiSlot);

  if (!single_body) {
    // The Sun's declination, with a fixed aberration of 0.00569 degrees.
    const double longitude = FNR(to_single(widen(FND(work.sun.geometric_longitude)) +
                                           widen(moment.nutation_longitude) - 0.00569));
    float declination = 0.0F;
    DECLIN(moment.cos_obliquity, moment.sin_obliquity, 0.0F, longitude, declination);
    arrays.declinations[1] = truncate_to_int16(widen(FND(declination)) * 100.0);
    if (arrays.geocentric != nullptr) {
      arrays.geocentric[1].latitude = 0.0;
      arrays.geocentric[1].distance = widen(moment.sun_distance);
      arrays.geocentric[1].right_ascension =
          right_ascension(moment.cos_obliquity, moment.sin_obliquity, 0.0, longitude);
    }
  }

  // Mean anomalies of bodies 3..15; slots 0..2 hold no body and are kept at 0.
  for (std::size_t b = 0; b < static_cast<std::size_t>(kFirstBody); ++b) {
    work.mean_anomaly[b] = 0.0F;
  }
  for (auto b = static_cast<std::size_t>(kFirstBody); b <= static_cast<std::size_t>(kLastBody);
       ++b) {
    work.mean_anomaly[b] =
        FNR(to_single(work.elements[b][kMeanLongitude] - work.elements[b][kPerihelion]));
  }

  // Bodies in ascending index.  In the single-body mode a body outside 3..15 is not placed:
  // no slot of the arrays is written for it and the radius keeps the host's value.
  bool placed = false;
  float last_radius = 0.0F;
  if (single_body && in.bodies != 0) {
    for (int16_t b = kFirstBody; b <= kLastBody; ++b) {
      if ((in.bodies & (1U << static_cast<unsigned>(b))) == 0) continue;
      last_radius = body_position(work, moment, b, arrays, false);
      placed = true;
    }
  } else if (single_body) {
    if (in.body >= kFirstBody && in.body <= kLastBody) {
      last_radius = body_position(work, moment, in.body, arrays, false);
      placed = true;
    }
  } else {
    const int16_t first = in.minor_only == 1 ? kFirstMinorBody : kFirstBody;
    for (int16_t b = first; b <= kLastBody; ++b) {
      last_radius = body_position(work, moment, b, arrays, true);
      placed = true;
    }
  }

  // The Sun's apparent longitude: nutation and aberration added to slot 1, not reduced again.
  if (arrays.longitudes[1] == work.sun.slot1_copy) {
    arrays.longitudes[1] =
        to_single(-(0.0056916 / widen(moment.sun_distance)) + widen(moment.nutation_longitude) +
                  widen(arrays.longitudes[1]));
  }

  sun_longitude = work.sun.geometric_longitude;
  if (placed) radius = last_radius;
}

}  // namespace astrekon::detail
