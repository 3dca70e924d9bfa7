// The ephemerides of the C++ API and the spans over which the bodies' fits hold in each.
#include "astrekon/ephemeris.hpp"

#include <cstdint>

#include "astrekon/astrekon.hpp"
#include "engine/minor/refitted.hpp"
#include "engine/moon/lunar_series.hpp"

namespace astrekon {

std::string_view name(Ephemeris ephemeris) {
  return ephemeris == Ephemeris::AsWritten ? "as written" : "refitted";
}

FittedSpan fitted_span(Body body, Ephemeris ephemeris) {
  if (!has_fitted_range(body)) return {};
  if (ephemeris == Ephemeris::AsWritten) return {0.0, 1.0};
  const detail::RefittedSpan span = detail::refitted_span(static_cast<std::int16_t>(index(body)));
  return {span.from, span.to};
}

std::string_view source_of(Body body, double t, Ephemeris ephemeris) {
  if (ephemeris == Ephemeris::AsWritten) return "as written";
  if (!has_position(body, t, ephemeris)) return "none";
  const auto b = static_cast<std::int16_t>(index(body));
  const bool refitted = body == Body::Moon ? detail::inside_lunar_series_span(t)
                        : detail::refitted_series(b) != nullptr ? detail::inside_refitted_span(b, t)
                                                                : true;
  return refitted ? "refitted" : "written tables";
}

bool has_position(Body body, double t, Ephemeris ephemeris) {
  return ephemeris == Ephemeris::AsWritten || inside_fitted_range(body, t, ephemeris);
}

bool inside_fitted_range(Body body, double t, Ephemeris ephemeris) {
  if (!has_fitted_range(body)) return true;
  const FittedSpan span = fitted_span(body, ephemeris);
  // Outside its refitted span a body takes the written fits, which hold over 0 <= T < 1.
  return (span.from <= t && t < span.to) || inside_fitted_range(t);
}

}  // namespace astrekon
