#include "engine/driver/segment_edges.hpp"

#include <cmath>

#include "engine/minor/fitted_series.hpp"
#include "engine/minor/minor_tables.hpp"
#include "engine/planets/pluto_segments.hpp"

namespace astrekon::detail {

namespace {

// Appends to edges while there is room; counts every value.
class EdgeWriter {
 public:
  EdgeWriter(double* edges, std::size_t capacity) : edges_(edges), capacity_(capacity) {}
  void add(double t) {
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
  std::size_t count_ = 0;
};

}  // namespace

std::size_t correction_segment_edges(int body, double* edges, std::size_t capacity) {
  EdgeWriter out(edges, capacity);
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
  return out.count();
}

}  // namespace astrekon::detail
