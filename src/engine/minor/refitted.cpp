#include "engine/minor/refitted.hpp"

#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/minor/refitted_tables.hpp"

namespace astrekon::detail {
namespace {

constexpr RefittedSeries kPluto{kRefitPlutoLongitudeSeries, kRefitPlutoLatitudeSeries,
                                kRefitPlutoRadiusSeries, true};
constexpr RefittedSeries kMars{kRefitMarsLongitudeSeries, kRefitMarsLatitudeSeries,
                               kRefitMarsRadiusSeries, false};
constexpr RefittedSeries kJupiter{kRefitJupiterLongitudeSeries, kRefitJupiterLatitudeSeries,
                                  kRefitJupiterRadiusSeries, false};
constexpr RefittedSeries kSaturn{kRefitSaturnLongitudeSeries, kRefitSaturnLatitudeSeries,
                                 kRefitSaturnRadiusSeries, false};
constexpr RefittedSeries kUranus{kRefitUranusLongitudeSeries, kRefitUranusLatitudeSeries,
                                 kRefitUranusRadiusSeries, false};
constexpr RefittedSeries kNeptune{kRefitNeptuneLongitudeSeries, kRefitNeptuneLatitudeSeries,
                                  kRefitNeptuneRadiusSeries, false};
constexpr RefittedSeries kChiron{kRefitChironLongitudeSeries, kRefitChironLatitudeSeries,
                                 kRefitChironRadiusSeries, true};
constexpr RefittedSeries kCeres{kRefitCeresLongitudeSeries, kRefitCeresLatitudeSeries,
                                kRefitCeresRadiusSeries, true};
constexpr RefittedSeries kPallas{kRefitPallasLongitudeSeries, kRefitPallasLatitudeSeries,
                                 kRefitPallasRadiusSeries, true};
constexpr RefittedSeries kJuno{kRefitJunoLongitudeSeries, kRefitJunoLatitudeSeries,
                               kRefitJunoRadiusSeries, true};
constexpr RefittedSeries kVesta{kRefitVestaLongitudeSeries, kRefitVestaLatitudeSeries,
                                kRefitVestaRadiusSeries, true};

// The span of a series: its first segment's start to its last segment's end.
constexpr RefittedSpan span_of(const SegmentList& list) {
  return {list.segments[0].from, list.segments[list.count - 1].to};
}

// The three series of a body cover one span, each without a gap or an overlap, so that every
// t of the span finds its segment in each series and the shared segment number never decides.
constexpr bool covers_alike(const RefittedSeries& s) {
  const SegmentList lists[] = {s.longitude, s.latitude, s.radius};
  const RefittedSpan span = span_of(s.longitude);
  for (const SegmentList& list : lists) {
    if (span_of(list).from != span.from || span_of(list).to != span.to) return false;
    for (std::size_t n = 1; n < list.count; ++n) {
      if (list.segments[n].from != list.segments[n - 1].to) return false;
    }
  }
  return true;
}

static_assert(covers_alike(kPluto) && covers_alike(kMars) && covers_alike(kJupiter) &&
                  covers_alike(kSaturn) && covers_alike(kUranus) && covers_alike(kNeptune) &&
                  covers_alike(kChiron) && covers_alike(kCeres) && covers_alike(kPallas) &&
                  covers_alike(kJuno) && covers_alike(kVesta),
              "each body's refitted series cover one span without gaps");

// The value of the series at t: its segment with from <= t < to, found by bisection over the
// segments' starts (t inside the series' span).
float series_value(const SegmentList& list, double t) {
  std::size_t low = 0;
  std::size_t high = list.count;  // the segment lies in [low, high)
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (list.segments[middle].from <= t) {
      low = middle;
    } else {
      high = middle;
    }
  }
  const SeriesSegment& row = list.segments[low];
  float value = 0.0F;
  SERIESTERM(t, row.t0, row.scale, row.divisor, value, row.coefficients);
  return value;
}

}  // namespace

void refitted_corrections(double t, const RefittedSeries& series, float& longitude, float& latitude,
                          float& radius) {
  longitude = -series_value(series.longitude, t);
  latitude = FNR(series_value(series.latitude, t));
  radius = series_value(series.radius, t);
}

const RefittedSeries* refitted_series(int16_t body) {
  switch (body) {
    case 5:
      return &kMars;
    case 6:
      return &kJupiter;
    case 7:
      return &kSaturn;
    case 8:
      return &kUranus;
    case 9:
      return &kNeptune;
    case 10:
      return &kPluto;
    case 11:
      return &kChiron;
    case 12:
      return &kCeres;
    case 13:
      return &kPallas;
    case 14:
      return &kJuno;
    case 15:
      return &kVesta;
    default:
      return nullptr;
  }
}

RefittedSpan refitted_span(int16_t body) {
  const RefittedSeries* s = refitted_series(body);
  return s == nullptr ? RefittedSpan{0.0, 0.0} : span_of(s->longitude);
}

bool inside_refitted_span(int16_t body, double t) {
  const RefittedSpan span = refitted_span(body);
  return span.from <= t && t < span.to;
}

}  // namespace astrekon::detail
