#include "engine/minor/refitted.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/core/angles.hpp"
#include "engine/minor/refitted_planet_tables.hpp"
#include "engine/minor/refitted_tables.hpp"

namespace astrekon::detail {
namespace {

// Four cells to a segment: from a cell's segment the search takes about a tenth of a step over
// the segments' starts on average over these tables (10 at most, among the day-long segments
// of Ceres and Vesta where their mean orbits pass near the ecliptic pole), and the refitted
// all-bodies computation is some 0.3 % faster than with two (27 KB of cells in all, against 13 KB).
constexpr std::size_t kCellsPerSegment = 4;

// The index of one series (SegmentCells), built when the library is compiled.
template <std::size_t N>
struct CellTable {
  std::uint16_t first[kCellsPerSegment * N] = {};
  double origin = 0.0;
  double per_century = 0.0;

  constexpr explicit CellTable(const SeriesSegment (&rows)[N])
      : origin(rows[0].from),
        per_century(static_cast<double>(kCellsPerSegment * N) / (rows[N - 1].to - rows[0].from)) {
    static_assert(N <= 65536, "a segment index fits in 16 bits");
    std::size_t k = 0;
    for (std::size_t c = 0; c < kCellsPerSegment * N; ++c) {
      const double start = origin + static_cast<double>(c) / per_century;
      while (k + 1 < N && rows[k + 1].from <= start) ++k;
      first[c] = static_cast<std::uint16_t>(k);
    }
  }
};

// The index of each table, one per table.
template <const auto& Rows>
inline constexpr CellTable kCells{Rows};

template <const auto& Rows>
constexpr SegmentCells cells_of() {
  return {kCells<Rows>.first, std::size(kCells<Rows>.first), kCells<Rows>.origin,
          kCells<Rows>.per_century};
}

// A body's refitted series from its three tables, with their indexes.
template <const auto& Longitude, const auto& Latitude, const auto& Radius>
constexpr RefittedSeries series_of(bool replaces) {
  return {Longitude,
          Latitude,
          Radius,
          cells_of<Longitude>(),
          cells_of<Latitude>(),
          cells_of<Radius>(),
          {Longitude[0].from, Longitude[std::size(Longitude) - 1].to},
          replaces};
}

constexpr RefittedSeries kMercury =
    series_of<kRefitMercuryLongitudeSeries, kRefitMercuryLatitudeSeries, kRefitMercuryRadiusSeries>(
        false);
constexpr RefittedSeries kVenus =
    series_of<kRefitVenusLongitudeSeries, kRefitVenusLatitudeSeries, kRefitVenusRadiusSeries>(
        false);
constexpr RefittedSeries kPluto =
    series_of<kRefitPlutoLongitudeSeries, kRefitPlutoLatitudeSeries, kRefitPlutoRadiusSeries>(true);
constexpr RefittedSeries kMars =
    series_of<kRefitMarsLongitudeSeries, kRefitMarsLatitudeSeries, kRefitMarsRadiusSeries>(false);
constexpr RefittedSeries kJupiter =
    series_of<kRefitJupiterLongitudeSeries, kRefitJupiterLatitudeSeries, kRefitJupiterRadiusSeries>(
        false);
constexpr RefittedSeries kSaturn =
    series_of<kRefitSaturnLongitudeSeries, kRefitSaturnLatitudeSeries, kRefitSaturnRadiusSeries>(
        false);
constexpr RefittedSeries kUranus =
    series_of<kRefitUranusLongitudeSeries, kRefitUranusLatitudeSeries, kRefitUranusRadiusSeries>(
        false);
constexpr RefittedSeries kNeptune =
    series_of<kRefitNeptuneLongitudeSeries, kRefitNeptuneLatitudeSeries, kRefitNeptuneRadiusSeries>(
        false);
constexpr RefittedSeries kChiron =
    series_of<kRefitChironLongitudeSeries, kRefitChironLatitudeSeries, kRefitChironRadiusSeries>(
        true);
constexpr RefittedSeries kCeres =
    series_of<kRefitCeresLongitudeSeries, kRefitCeresLatitudeSeries, kRefitCeresRadiusSeries>(true);
constexpr RefittedSeries kPallas =
    series_of<kRefitPallasLongitudeSeries, kRefitPallasLatitudeSeries, kRefitPallasRadiusSeries>(
        true);
constexpr RefittedSeries kJuno =
    series_of<kRefitJunoLongitudeSeries, kRefitJunoLatitudeSeries, kRefitJunoRadiusSeries>(true);
constexpr RefittedSeries kVesta =
    series_of<kRefitVestaLongitudeSeries, kRefitVestaLatitudeSeries, kRefitVestaRadiusSeries>(true);

// The span of a series: its first segment's start to its last segment's end.
constexpr RefittedSpan span_of(const SegmentList& list) {
  return {list.segments[0].from, list.segments[list.count - 1].to};
}

// The three series of a body cover one span, each without a gap or an overlap and with its
// segments ascending, so that every t of the span finds its segment in each series and the
// shared segment number never decides.
constexpr bool covers_alike(const RefittedSeries& s) {
  const SegmentList lists[] = {s.longitude, s.latitude, s.radius};
  const RefittedSpan span = s.span;
  for (const SegmentList& list : lists) {
    if (span_of(list).from != span.from || span_of(list).to != span.to) return false;
    for (std::size_t n = 0; n < list.count; ++n) {
      if (!(list.segments[n].from < list.segments[n].to)) return false;
      if (n > 0 && list.segments[n].from != list.segments[n - 1].to) return false;
    }
  }
  return true;
}

static_assert(covers_alike(kMercury) && covers_alike(kVenus) && covers_alike(kPluto) &&
                  covers_alike(kMars) && covers_alike(kJupiter) && covers_alike(kSaturn) &&
                  covers_alike(kUranus) && covers_alike(kNeptune) && covers_alike(kChiron) &&
                  covers_alike(kCeres) && covers_alike(kPallas) && covers_alike(kJuno) &&
                  covers_alike(kVesta),
              "each body's refitted series cover one span without gaps");

// The value of a segment's series at t.
float segment_value(const SeriesSegment& row, double t) {
  float value = 0.0F;
  SERIESTERM(t, row.t0, row.scale, row.divisor, value, row.coefficients);
  return value;
}

}  // namespace

std::size_t segment_at(const SegmentList& list, const SegmentCells& cells, double t) {
  // The cell of t, the last one for the span's end and anything beyond it, the first for
  // anything before the span.
  const double position = (t - cells.origin) * cells.per_century;
  std::size_t k = 0;
  if (position >= static_cast<double>(cells.count)) {
    k = cells.first[cells.count - 1];
  } else if (position > 0.0) {
    k = cells.first[static_cast<std::size_t>(position)];
  }
  // The cell's segment may start after t where the cell's start rounds differently; then the
  // last segment that starts at or before t.
  while (k > 0 && list.segments[k].from > t) --k;
  while (k + 1 < list.count && list.segments[k + 1].from <= t) ++k;
  return k;
}

void refitted_corrections(double t, const RefittedSeries& series, float& longitude, float& latitude,
                          float& radius) {
  // The three segments first, so that their reads from memory overlap.
  const SeriesSegment& l =
      series.longitude.segments[segment_at(series.longitude, series.longitude_cells, t)];
  const SeriesSegment& b =
      series.latitude.segments[segment_at(series.latitude, series.latitude_cells, t)];
  const SeriesSegment& r =
      series.radius.segments[segment_at(series.radius, series.radius_cells, t)];
  longitude = -segment_value(l, t);
  latitude = FNR(segment_value(b, t));
  radius = segment_value(r, t);
}

template <typename T>
void refitted_corrections_of(T t, const RefittedSeries& series, T& longitude, T& latitude,
                             T& radius) {
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const double tv = num::value(t);
  const SeriesSegment& l =
      series.longitude.segments[segment_at(series.longitude, series.longitude_cells, tv)];
  const SeriesSegment& b =
      series.latitude.segments[segment_at(series.latitude, series.latitude_cells, tv)];
  const SeriesSegment& r =
      series.radius.segments[segment_at(series.radius, series.radius_cells, tv)];
  longitude = -series_value(l, t);
  latitude = series_value(b, t) * kRadiansPerDegree;
  radius = series_value(r, t);
}

template void refitted_corrections_of(double, const RefittedSeries&, double&, double&, double&);
template void refitted_corrections_of(Dual, const RefittedSeries&, Dual&, Dual&, Dual&);

const RefittedSeries* refitted_series(int16_t body) {
  switch (body) {
    case 3:
      return &kMercury;
    case 4:
      return &kVenus;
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
  return s == nullptr ? RefittedSpan{0.0, 0.0} : s->span;
}

bool inside_refitted_span(int16_t body, double t) {
  const RefittedSpan span = refitted_span(body);
  return span.from <= t && t < span.to;
}

}  // namespace astrekon::detail
