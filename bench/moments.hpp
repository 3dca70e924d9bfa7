// The moments every CALC and MOONVAL benchmark cycles through, and the floors are measured on:
// sixteen days spread over 1900-2000, where every body, the minor ones included, is inside its
// fits.
#ifndef ASTREKON_BENCH_MOMENTS_HPP
#define ASTREKON_BENCH_MOMENTS_HPP

#include <array>
#include <cstddef>
#include <cstdint>

#include "astrekon/astrekon.h"

namespace astrekon::bench {

struct HostMoment {
  double t;           // Julian centuries since JD 2415020.0
  double julian_day;  // Julian day
  float hours;
  float seconds;
};

inline constexpr std::size_t kMomentCount = 16;

// JD 2415020.5 + 2283 k + 0.375 (a step that is not a multiple of any short period), 9:00 TT.
inline std::array<HostMoment, kMomentCount> bench_moments() {
  std::array<HostMoment, kMomentCount> moments{};
  for (std::size_t k = 0; k < kMomentCount; ++k) {
    HostMoment& m = moments[k];
    m.julian_day = 2415020.5 + 2283.0 * static_cast<double>(k);
    m.hours = 9.0F;
    m.seconds = 0.0F;
    m.t = (m.julian_day + 9.0 / 24.0 - 2415020.0) / 36525.0;
  }
  return moments;
}

// The host's arrays for one call.
struct HostArrays {
  std::array<float, 16> longitudes{};
  std::array<float, 16> motions{};
  std::array<int16_t, 16> declinations{};
  float sun_longitude = 0.0F;
  float radius = 0.0F;
};

inline constexpr float kObliquity = 0.40909F;  // radians

// The Moon as the exported MOONVAL gives it.
struct HostMoon {
  double longitude = 0.0;
  float node = 0.0F;
  float latitude = 0.0F;
  float distance = 0.0F;
};

// One exported MOONVAL at moment m, without an offset, with the given node mode.
inline void moonval(const HostMoment& m, int16_t node_mode, HostMoon& moon) {
  const float offset = 0.0F;
  const double tj2000 = (m.julian_day + 9.0 / 24.0 - 2451545.0) / 36525.0;
  MOONVAL(nullptr, &moon.longitude, &offset, &moon.node, &moon.latitude, &moon.distance, &node_mode,
          &tj2000);
}

// One exported CALC in the given mode.
inline void calc(const HostMoment& m, int16_t mode, int16_t body, int16_t minor_only,
                 HostArrays& a) {
  const float offset = 0.0F;
  const float obliquity = kObliquity;
  CALC(&m.t, &m.julian_day, &m.hours, &m.seconds, &a.sun_longitude, &offset, &mode, &body,
       &a.radius, &obliquity, &minor_only, a.longitudes.data(), a.motions.data(),
       a.declinations.data());
}

}  // namespace astrekon::bench

#endif
