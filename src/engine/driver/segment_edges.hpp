// The time segments of the bodies' corrections, for the searches above the engine, which must
// not take a difference across an edge where a correction steps without taking off the step.
#ifndef ASTREKON_ENGINE_DRIVER_SEGMENT_EDGES_HPP
#define ASTREKON_ENGINE_DRIVER_SEGMENT_EDGES_HPP

#include <cstddef>

namespace astrekon::detail {

// The edges of the time segments of one body's corrections.
// Given:   body      body index 1..15
//          edges     room for `capacity` values (may be null when capacity is 0)
// Returns: the number of edges the body has; the first min(that, capacity) of them are written
//          to edges, in Julian centuries since JD 2415020.0 (TT), in table order, repeats kept.
//          As written, bodies whose corrections are not segmented (all but Pluto, Chiron and
//          the four asteroids) have none; refitted, Mars to Neptune have those of their series.
//          refitted  true: the edges of the refitted ephemeris (minor/refitted.hpp), those of
//                    its series followed by the written ones outside their span
std::size_t correction_segment_edges(int body, double* edges, std::size_t capacity,
                                     bool refitted = false);

}  // namespace astrekon::detail

#endif
