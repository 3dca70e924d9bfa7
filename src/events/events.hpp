// The event search behind find_events, with the scan steps exposed so that a test can run it
// at finer steps and show that the ordinary steps miss nothing.
#ifndef ASTREKON_EVENTS_EVENTS_HPP
#define ASTREKON_EVENTS_EVENTS_HPP

#include "astrekon/astrekon.hpp"

namespace astrekon::detail {

// The scan of one body: the step between samples, and half the span of the central difference
// that gives the motion in longitude (days).
struct EventScan {
  double step;
  double half_width;
};

// The scan step of every body, in one table: the body, the step between samples and half the
// span of the central difference (days).  The README's table of scan steps is kept equal to it
// by the test EventScan.ReadmeTableMatchesTheStepTable.  Why each step misses nothing is said in
// events.cpp and the README.
struct ScanStepRow {
  Body body;
  EventScan scan;
};

inline constexpr ScanStepRow kScanSteps[] = {
    {Body::Sun, {5.0, 0.0}},     {Body::Moon, {0.5, 0.0}},    {Body::Mercury, {2.0, 0.5}},
    {Body::Venus, {5.0, 0.5}},   {Body::Mars, {5.0, 1.0}},    {Body::Jupiter, {10.0, 2.0}},
    {Body::Saturn, {10.0, 2.0}}, {Body::Uranus, {10.0, 2.0}}, {Body::Neptune, {10.0, 2.0}},
    {Body::Pluto, {10.0, 2.0}},  {Body::Chiron, {10.0, 2.0}}, {Body::Ceres, {5.0, 1.0}},
    {Body::Pallas, {5.0, 1.0}},  {Body::Juno, {5.0, 1.0}},    {Body::Vesta, {5.0, 1.0}},
};

// The scan used for a body (its row of kScanSteps).
EventScan event_scan(Body body);

// find_events with every body's scan step multiplied by step_scale (1 for the ordinary steps;
// a value below 1 samples more finely).
void find_events_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                        const EventSink& sink, double step_scale);

}  // namespace astrekon::detail

#endif
