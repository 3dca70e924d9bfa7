/*
 * Builds, at compile time, a copy of Ceres's longitude table with one scale replaced, and
 * evaluates it with the shared routine and the unchanged latitude and radius tables. The written
 * table itself is never modified, so both versions can be used side by side.
 */
#include "engine/minor/ceres_amendment.hpp"

#include <cstddef>

#include "engine/minor/minor_tables.hpp"

namespace astrekon::detail {
namespace {

constexpr std::size_t kCeresLongitudeRows =
    sizeof(kCeresLongitudeSeries) / sizeof(kCeresLongitudeSeries[0]);
constexpr std::size_t kSegment4 = 3;  // rows count from 0

struct CeresLongitudeRows {
  SeriesSegment rows[kCeresLongitudeRows];
};

constexpr CeresLongitudeRows amend() {
  CeresLongitudeRows amended{};
  for (std::size_t i = 0; i < kCeresLongitudeRows; ++i) amended.rows[i] = kCeresLongitudeSeries[i];
  amended.rows[kSegment4].scale = kCeresSegment4AmendedScale;
  return amended;
}

// A namespace-scope constant, so the view returned below, which only points at these rows, stays
// valid for the whole run.
constexpr CeresLongitudeRows kAmended = amend();

// The amendment replaces the scale of the segment that starts in 1912 and nothing else.
static_assert(kCeresLongitudeSeries[kSegment4].from == 0.124 &&
                  kCeresLongitudeSeries[kSegment4].to == 0.165,
              "segment 4 of Ceres's longitude covers 0.124 <= t < 0.165");
// Together with the bounds check above, this stops the build if the table's rows shift or the
// scale changes, before the wrong row could be amended.
static_assert(kCeresLongitudeSeries[kSegment4].scale == kCeresSegment4Scale,
              "segment 4 of Ceres's longitude is written with the scale 0.09947");

}  // namespace

SegmentList ceres_amended_longitude_series() {
  return SegmentList(kAmended.rows);
}

void ceres_amended(double t, float& longitude, float& latitude, float& radius) {
  fitted_series_corrections(t, ceres_amended_longitude_series(), kCeresLatitudeSeries,
                            kCeresRadiusSeries, longitude, latitude, radius);
}

}  // namespace astrekon::detail
