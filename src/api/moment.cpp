// The value types of the C++ API that need no computation: body names, the moment and the range
// of moments, and the version.
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "astrekon/astrekon.hpp"
#include "engine/core/epochs.hpp"

#ifndef ASTREKON_VERSION_STRING
#error "the build defines ASTREKON_VERSION_STRING"
#endif

namespace astrekon {
namespace {

constexpr std::array<std::string_view, kBodySlots> kNames = {
    "",       "Sun",     "Moon",  "Mercury", "Venus", "Mars",   "Jupiter", "Saturn",
    "Uranus", "Neptune", "Pluto", "Chiron",  "Ceres", "Pallas", "Juno",    "Vesta"};

// Days by which the last moment of a range may pass its end (under a millisecond).
constexpr double kEndTolerance = 1e-8;

// Days by which T and the Julian day with its hours and seconds may disagree in a moment made
// from its parts: one second of time.
constexpr double kAgreementDays = 1.0 / 86400.0;

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view version() {
  return ASTREKON_VERSION_STRING;
}

std::string_view name(Body body) {
  const int i = index(body);
  if (i < kFirstBody || i > kLastBody) return {};
  return kNames[static_cast<std::size_t>(i)];
}

std::optional<Body> body_named(std::string_view text) {
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    if (equal_ignoring_case(text, kNames[static_cast<std::size_t>(i)])) {
      return static_cast<Body>(i);
    }
  }
  return std::nullopt;
}

Moment Moment::from_julian_day(double jd_tt) {
  Moment m;
  m.t_ = centuries_since_1900(jd_tt);
  m.julian_day_ = jd_tt;
  return m;
}

std::optional<Moment> Moment::from_parts(double t, double julian_day, float hours, float seconds) {
  Moment m;
  m.t_ = t;
  m.julian_day_ = julian_day;
  m.hours_ = hours;
  m.seconds_ = seconds;
  // Both in days from the epoch of T, so that a far moment is not held to a tighter bound than
  // its own rounding; NaN and infinities fail the comparison.
  const double from_t = t * detail::kDaysPerCentury;
  const double from_day = m.jd_tt() - detail::kJulianDay1900;
  const double allowed = kAgreementDays + 1e-15 * std::fmax(std::fabs(from_t), std::fabs(from_day));
  if (!(std::fabs(from_t - from_day) <= allowed)) return std::nullopt;
  return m;
}

double Moment::jd_tt() const {
  return julian_day_ + static_cast<double>(hours_) / 24.0 + static_cast<double>(seconds_) / 86400.0;
}

double Moment::tj2000() const {
  return detail::engine_tj2000(julian_day_, hours_, seconds_);
}

std::size_t Range::count() const {
  if (!(std::isfinite(start) && std::isfinite(end) && std::isfinite(step))) return 0;
  if (!(step > 0.0) || end < start) return 0;
  // A moment that rounding puts a hair past the end still counts: the Julian days of a range
  // given in hours or minutes are not exact in binary.
  const double tolerance = std::fmin(kEndTolerance, step * 1e-3);
  const double steps = std::floor((end - start + tolerance) / step);
  // Beyond 2^53 moments the steps are no longer whole numbers in a double; saturate there.
  constexpr double kMaxSteps = 9007199254740992.0;
  if (steps >= kMaxSteps) return static_cast<std::size_t>(kMaxSteps);
  return static_cast<std::size_t>(steps) + 1;
}

Moment Range::at(std::size_t k) const {
  return Moment::from_julian_day(start + static_cast<double>(k) * step);
}

}  // namespace astrekon
