/*
 * Lists the times at which a body's segmented corrections switch from one segment to the next. One
 * writer puts down the edges of the refitted series, and a second continues in the room left with
 * the edges of the written tables that fall outside the refitted span. The two counts are added,
 * so the result can exceed the capacity and tells the caller how much room a complete list needs.
 */
#include "engine/driver/segment_edges.hpp"

#include <cmath>
#include <cstdint>

#include "engine/minor/fitted_series.hpp"
#include "engine/minor/minor_tables.hpp"
#include "engine/minor/refitted.hpp"
#include "engine/planets/pluto_segments.hpp"

namespace astrekon::detail {

namespace {

// Appends to edges while there is room; counts every value.
class EdgeWriter {
 public:
  // Only the edges outside [skip_from, skip_to) are written (none is skipped by default).
  EdgeWriter(double* edges, std::size_t capacity, RefittedSpan skip)
      : edges_(edges), capacity_(capacity), skip_(skip) {}
  void add(double t) {
    // The span is half-open, so the default of 0 to 0 skips nothing, not even t = 0, and a written
    // edge exactly at the span's end is kept. A skipped edge is not counted either.
    if (skip_.from <= t && t < skip_.to) return;
    if (count_ < capacity_) edges_[count_] = t;
    ++count_;
  }
  void add(SegmentList list) {
    for (std::size_t i = 0; i < list.count; ++i) {
      add(list.segments[i].from);
      add(list.segments[i].to);
    }
  }
  void add(SegmentList longitude, SegmentList latitude, SegmentList radius) {
    add(longitude);
    add(latitude);
    add(radius);
  }
  std::size_t count() const { return count_; }

 private:
  double* edges_;
  std::size_t capacity_;
  RefittedSpan skip_;
  std::size_t count_ = 0;
};

}  // namespace

std::size_t correction_segment_edges(int body, double* edges, std::size_t capacity, bool refitted) {
  const auto index = static_cast<int16_t>(body);
  const RefittedSeries* series = refitted ? refitted_series(index) : nullptr;
  const RefittedSpan span = series == nullptr ? RefittedSpan{0.0, 0.0} : refitted_span(index);
  // The refitted series' edges, then the written ones outside their span.
  EdgeWriter refit(edges, capacity, RefittedSpan{0.0, 0.0});
  if (series != nullptr) refit.add(series->longitude, series->latitude, series->radius);
  // The refitted count can exceed the capacity, and without this clamp the unsigned subtraction
  // below would wrap to a huge room. With 10 refitted edges and a capacity of 4, first is 4 and
  // the second writer has room for 0, so it only counts.
  const std::size_t first = refit.count() < capacity ? refit.count() : capacity;
  EdgeWriter out(edges == nullptr ? nullptr : edges + first, capacity - first, span);
  switch (body) {
    case 10:  // Pluto: the lower bounds of its longitude segments (the first is unbounded)
      for (const PlutoSegment& s : kPlutoLongitude) {
        if (std::isfinite(s.lower)) out.add(s.lower);
      }
      break;
    case 11:
      out.add(kChironLongitudeSeries, kChironLatitudeSeries, kChironRadiusSeries);
      break;
    case 12:
      out.add(kCeresLongitudeSeries, kCeresLatitudeSeries, kCeresRadiusSeries);
      break;
    case 13:
      out.add(kPallasLongitudeSeries, kPallasLatitudeSeries, kPallasRadiusSeries);
      break;
    case 14:
      out.add(kJunoLongitudeSeries, kJunoLatitudeSeries, kJunoRadiusSeries);
      break;
    case 15:
      out.add(kVestaLongitudeSeries, kVestaLatitudeSeries, kVestaRadiusSeries);
      break;
    default:
      break;
  }
  return refit.count() + out.count();
}

}  // namespace astrekon::detail
