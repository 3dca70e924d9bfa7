// The event search behind find_events, with the scan steps exposed so that a test can run it
// at finer steps and show that the ordinary steps miss nothing.
#ifndef ASTREKON_EVENTS_EVENTS_HPP
#define ASTREKON_EVENTS_EVENTS_HPP

#include <algorithm>
#include <cmath>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/astrekon.hpp"

namespace astrekon::detail {

// The scan of one body: the step between samples, and half the span of the central difference
// that gives the motion in longitude (days); and a bound on the rate of change of that motion,
// |d2 lambda / dt2| in degrees a day a day, with which the search for exact aspects shows where
// the difference of two longitudes cannot turn between two samples.
struct EventScan {
  double step;
  double half_width;
  double acceleration;
};

// The scan step of every body, in one table: the body, the step between samples and half the
// span of the central difference (days), and the bound on the motion's rate of change.  The
// manual's table of scan steps (docs/tool/scan-steps.md) is written from it by
// tools/docs/manual_tables.cpp.  Why each step misses nothing is said in events.cpp and on the
// manual's page of events.
struct ScanStepRow {
  Body body;
  EventScan scan;
};

// The accelerations are the largest |d2 lambda / dt2| of each body's apparent longitude over
// 1800-2200 (second differences at a day's step, a quarter day's for the Moon, Mercury and
// Venus, away from the segment edges) with half as much again as margin; measured: Sun 0.00073,
// Moon 0.517, Mercury 0.200, Venus 0.0479, Mars 0.0153, Jupiter 0.00357, Saturn 0.00195, Uranus
// 0.00102, Neptune 0.00070, Pluto 0.00069, Chiron 0.00209, Ceres 0.0077, Pallas 0.0137, Juno
// 0.0098, Vesta 0.0106.
inline constexpr ScanStepRow kScanSteps[] = {
    {Body::Sun, {5.0, 0.0, 0.0012}},      {Body::Moon, {0.5, 0.0, 0.8}},
    {Body::Mercury, {2.0, 0.5, 0.3}},     {Body::Venus, {5.0, 0.5, 0.075}},
    {Body::Mars, {5.0, 1.0, 0.025}},      {Body::Jupiter, {10.0, 2.0, 0.0055}},
    {Body::Saturn, {10.0, 2.0, 0.003}},   {Body::Uranus, {10.0, 2.0, 0.0016}},
    {Body::Neptune, {10.0, 2.0, 0.0011}}, {Body::Pluto, {10.0, 2.0, 0.0011}},
    {Body::Chiron, {10.0, 2.0, 0.0032}},  {Body::Ceres, {5.0, 1.0, 0.012}},
    {Body::Pallas, {5.0, 1.0, 0.021}},    {Body::Juno, {5.0, 1.0, 0.015}},
    {Body::Vesta, {5.0, 1.0, 0.016}},
};

// The scan used for a body (its row of kScanSteps).
EventScan event_scan(Body body);

// The moments a scan samples: kGridEpoch + k step for whole k.  The grid is anchored to a fixed
// epoch, not to the start of a search, so that every search of a body samples the same moments
// and brackets an event between the same two of them, and so finds it at the same time whatever
// its bounds and however its span is split on threads.  The searches' windows are cut on such a
// grid too (at a step of their own).
inline constexpr double kGridEpoch = 2451545.0;  // J2000.0, JD (TT)

class ScanGrid {
 public:
  explicit ScanGrid(double step) : step_(step) {}

  // The grid moment k, Julian day (TT).
  double at(double k) const { return kGridEpoch + k * step_; }

  // The number of the last grid moment at or before jd.  Where the days are coarser than the
  // step (beyond about 2^36 days) at() of it may lie past jd: callers start at the earlier of
  // the two.
  double last_at_or_before(double jd) const {
    double k = std::floor((jd - kGridEpoch) / step_);
    if (at(k) > jd && k - 1.0 < k) k -= 1.0;
    return k;
  }

  // The first grid moment after jd, or the next representable day where the days are coarser
  // than the step, so that a scan always moves on.
  double next_after(double jd) const {
    return std::max(at(last_at_or_before(jd) + 1.0), std::nextafter(jd, HUGE_VAL));
  }

 private:
  double step_;
};

// The edges of the segments of a body's corrections in the ephemeris, as Julian days (TT),
// ascending: no motion may be taken across one without taking off its step.
std::vector<double> correction_edges(Body body, Ephemeris ephemeris);

// Samples stay this far from an edge of a body's segments, days: on its side, in a known segment.
inline constexpr double kSegmentMargin = 1.0e-6;

// The span of a window of a search: the events whose time it holds are its own, so that an event
// that two windows both find (from the stretch between two samples that crosses their cut) is
// passed on once.
struct WindowSpan {
  double from = 0.0;  // Julian day (TT), included
  double to = 0.0;    // Julian day (TT), excluded, or included when `last`
  bool last = false;  // the search's last window

  bool holds(double t) const { return t >= from && (t < to || (last && t <= to)); }
};

// The Julian days (TT) over which the ephemeris gives a body a position (has_position), a margin
// inside the ends of the span of its fits: every moment from `first` to `last` has one.  The
// whole line for a body without such a limit, and in the as-written ephemeris.
struct PositionSpan {
  double first;
  double last;
};
PositionSpan position_span(Body body, Ephemeris ephemeris);

// A body's apparent longitude at jd (TT) as the searches take it, degrees: compute_moon's or
// compute_body's with the options; where the ephemeris gives the body no position (a minor body
// past an end of its fits in the default), the written tables', from which a difference
// continued across that end (continued_longitude) takes off the step.  Searches sample and
// report only moments with a position.
double search_longitude(Body body, double jd, const Options& options);

// A body's apparent longitude speed at jd (TT) in the default ephemeris, degrees a day: the
// derivative its evaluation carries (compute_body's longitude_speed), NaN where the body has no
// position.  The searches take it as the motion in the default ephemeris, so that a station is
// a root of it.
double search_speed(Body body, double jd, const Options& options);

// The longitude at x as the segment of a body's corrections that holds jd continues it: the
// longitude at x less the steps of the edges between jd and x, each step the longitude a margin
// after its edge less the one a margin before it.  So a difference of such longitudes about jd
// follows one segment, centred on jd, however near an edge.  A point within the margin of an
// edge is taken at the margin on its own side (a shift of a tenth of a second at most).
// Given:   edges      the body's edges (correction_edges), Julian days (TT), ascending
//          jd, x      Julian days (TT), x within a few days of jd
//          longitude  the body's longitude at a Julian day (TT), degrees
// Returns: degrees, the longitude at x itself where no edge lies between jd and x
template <typename Longitude>
double continued_longitude(const std::vector<double>& edges, double jd, double x,
                           const Longitude& longitude) {
  const auto step_at = [&longitude](double edge) {
    return signed_angle(longitude(edge + kSegmentMargin) - longitude(edge - kSegmentMargin));
  };
  double offset = 0.0;
  if (x > jd) {
    // The edges after jd up to x, each followed by the segment it opens.
    for (auto e = std::upper_bound(edges.begin(), edges.end(), jd);
         e != edges.end() && *e <= x + kSegmentMargin; ++e) {
      if (x < *e) {
        x = *e - kSegmentMargin;
        break;
      }
      offset -= step_at(*e);
      x = std::max(x, *e + kSegmentMargin);
    }
  } else {
    // The edges at or before jd down to x, each preceded by the segment it closes.
    for (auto e = std::upper_bound(edges.begin(), edges.end(), jd);
         e != edges.begin() && *(e - 1) > x - kSegmentMargin; --e) {
      const double edge = *(e - 1);
      if (x >= edge) {
        x = edge + kSegmentMargin;
        break;
      }
      offset += step_at(edge);
      x = std::min(x, edge - kSegmentMargin);
    }
  }
  return longitude(x) + offset;
}

// The as-written speeds' pieces (speeds.cpp), from the station scan's motion: a body's five-point
// motion at jd (longitude_speed as written), half the span of its difference (days), whether the
// moments first .. last lie in the segment of its corrections that holds jd, and the five-point
// difference from the longitudes at jd + h, jd - h, jd + 2h, jd - 2h.
double scan_speed(Body body, double jd_tt, const Options& options);
double scan_speed_half_width(Body body);
bool scan_points_fit(Body body, const Options& options, double first, double last, double jd);
double five_point_motion(double plus, double minus, double plus2, double minus2, double h);

// find_events with every body's scan step multiplied by step_scale (1 for the ordinary steps;
// a value below 1 samples more finely), on up to `threads` threads.
void find_events_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                        const EventSink& sink, double step_scale, unsigned threads = 1);

}  // namespace astrekon::detail

#endif
