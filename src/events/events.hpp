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

// The scan used for a body.
EventScan event_scan(Body body);

// find_events with every body's scan step multiplied by step_scale (1 for the ordinary steps;
// a value below 1 samples more finely).
void find_events_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                        const EventSink& sink, double step_scale);

}  // namespace astrekon::detail

#endif
