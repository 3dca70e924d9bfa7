// The search for exact aspects behind find_aspect_events and find_transits, with the sampling
// step exposed so that a test can run it finer and show that the ordinary step misses nothing.
#ifndef ASTREKON_EVENTS_ASPECT_SEARCH_HPP
#define ASTREKON_EVENTS_ASPECT_SEARCH_HPP

#include <cstddef>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"

namespace astrekon::detail {

// The step at which a body's longitude and motion are sampled for the aspect search, days: the
// body's event scan step (so that the difference of two longitudes moves under 180 degrees
// between samples).  The pairs of a search share the shortest step of their bodies.
double aspect_sample_step(Body body);

// find_aspect_events, find_transits with every step multiplied by step_scale (1 for the
// ordinary steps; a value below 1 samples more finely).
void find_aspect_events_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                               AspectSet aspects, const AspectEventSink& sink, unsigned threads,
                               double step_scale);
void find_transits_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                          const NatalPoint* natal, std::size_t count, AspectSet aspects,
                          const AspectEventSink& sink, unsigned threads, double step_scale);

}  // namespace astrekon::detail

#endif
