#include "engine/minor/refitted.hpp"

#include "engine/minor/refitted_tables.hpp"

namespace astrekon::detail {
namespace {

constexpr RefittedSeries kPluto{kRefitPlutoLongitudeSeries, kRefitPlutoLatitudeSeries,
                                kRefitPlutoRadiusSeries, true};
constexpr RefittedSeries kMars{kRefitMarsLongitudeSeries, kRefitMarsLatitudeSeries,
                               kRefitMarsRadiusSeries, false};
constexpr RefittedSeries kSaturn{kRefitSaturnLongitudeSeries, kRefitSaturnLatitudeSeries,
                                 kRefitSaturnRadiusSeries, false};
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

static_assert(covers_alike(kPluto) && covers_alike(kMars) && covers_alike(kSaturn) &&
                  covers_alike(kChiron) && covers_alike(kCeres) && covers_alike(kPallas) &&
                  covers_alike(kJuno) && covers_alike(kVesta),
              "each body's refitted series cover one span without gaps");

}  // namespace

const RefittedSeries* refitted_series(int16_t body) {
  switch (body) {
    case 5:
      return &kMars;
    case 7:
      return &kSaturn;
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
