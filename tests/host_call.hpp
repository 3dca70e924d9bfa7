// The host's side of a CALC call, shared by the tests that drive CALC the way a host does: its
// three 16-slot arrays and its two out arguments, and the call through the exported function.
#ifndef ASTREKON_TESTS_HOST_CALL_HPP
#define ASTREKON_TESTS_HOST_CALL_HPP

#include <array>
#include <cstdint>

#include "astrekon/astrekon.h"
#include "engine/driver/calc.hpp"

namespace astrekon::testing {

struct Host {
  std::array<float, 16> longitudes{};
  std::array<float, 16> motions{};
  std::array<int16_t, 16> declinations{};
  float sun_longitude = 0.0F;
  float radius = 0.0F;

  Host() = default;
  // Every slot and both out arguments start at the given host values.
  Host(float value, int16_t declination) : Host(value, declination, value) {}
  // Every slot starts at value and declination, the two out arguments at out.
  Host(float value, int16_t declination, float out) : sun_longitude(out), radius(out) {
    longitudes.fill(value);
    motions.fill(value);
    declinations.fill(declination);
  }

  detail::BodyArrays arrays() { return {longitudes.data(), motions.data(), declinations.data()}; }

  // CALC through the exported function, every argument by reference as a host passes it.
  void call(const detail::CalcInput& in) {
    CALC(&in.t, &in.julian_day, &in.hours, &in.seconds, &sun_longitude, &in.offset, &in.mode,
         &in.body, &radius, &in.obliquity, &in.minor_only, longitudes.data(), motions.data(),
         declinations.data());
  }

  // The same with the moment's inputs and the mode, body and flag given apart.
  void call(double t, double julian_day, float hours, float seconds, float offset, float obliquity,
            int16_t mode, int16_t body, int16_t minor_only) {
    detail::CalcInput in;
    in.t = t;
    in.julian_day = julian_day;
    in.hours = hours;
    in.seconds = seconds;
    in.offset = offset;
    in.obliquity = obliquity;
    in.mode = mode;
    in.body = body;
    in.minor_only = minor_only;
    call(in);
  }
};

}  // namespace astrekon::testing

#endif
