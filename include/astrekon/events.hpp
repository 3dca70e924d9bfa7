// ASTREKON: ingresses, stations, the Moon's nodes and phases over a span of time.
#ifndef ASTREKON_EVENTS_HPP
#define ASTREKON_EVENTS_HPP

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "astrekon/astrekon.h"
#include "astrekon/bodies.hpp"
#include "astrekon/positions.hpp"

namespace astrekon {

// What happens at an event.
enum class EventKind : std::uint8_t {
  Ingress,            // the longitude crosses a multiple of 30 degrees into another sign
  StationRetrograde,  // the motion in longitude turns from direct to retrograde
  StationDirect,      // the motion in longitude turns from retrograde to direct
  AscendingNode,      // the Moon's latitude crosses zero going north
  DescendingNode,     // the Moon's latitude crosses zero going south
  NewMoon,            // the Moon's longitude minus the Sun's crosses 0 degrees
  FirstQuarter,       // ... 90 degrees
  FullMoon,           // ... 180 degrees
  LastQuarter,        // ... 270 degrees
};

// One event.
struct Event {
  double jd_tt = 0.0;  // the moment, Julian day (TT), within half a second of the bisection's
                       // crossing of the engine's positions
  Body body = Body::Sun;
  EventKind kind = EventKind::Ingress;
  // The body's apparent longitude (plus the offset) at the moment, degrees 0..360; for the
  // Moon's nodes and phases, the Moon's.  Where the longitude steps rather than moves (as
  // written, far outside a minor body's fitted span) an ingress is the one into the sign it
  // lands in, with the longitude just past the step.
  double longitude = 0.0;
  // For an ingress, the sign entered, 0 Aries .. 11 Pisces (a retrograde ingress enters the
  // sign before); otherwise the sign the longitude lies in.
  int sign = 0;
  bool retrograde = false;      // an ingress made while moving retrograde
  bool in_fitted_range = true;  // false only for a minor body outside its fits (as in compute)
};

// A short lower-case name of an event kind: "ingress", "station retrograde", "station direct",
// "ascending node", "descending node", "new moon", "first quarter", "full moon",
// "last quarter".
ASTREKON_API std::string_view name(EventKind kind);

// Receives the events of find_events in order of time.
using EventSink = std::function<void(const Event&)>;

// The events of the bodies in options.bodies from from_jd_tt to to_jd_tt (Julian days, TT,
// both included): every body's ingresses (with options.offset added to the longitudes, so the
// signs are those of the offset zodiac), the stations of Mercury to Pluto, Chiron and the four
// asteroids, and the Moon's node crossings and phases.  options.minor_only leaves out Mercury
// to Pluto, options.amend_ceres moves Ceres as in compute; the node and obliquity choices play
// no part.  Each event is bracketed by a scan of the body's positions at a step too short for
// two events of one kind to fall within it, and then bisected to one second.  Stations are
// where the apparent longitude's own motion (a central difference of longitudes) changes sign;
// the motion indicator plays no part.  The events go to the sink in order of time (by body
// index for equal times), a year of the range at a time, so memory does not grow with the
// range.  With `threads` above 1 the years of the range are searched on that many threads
// (each year on its own, as one thread searches it) and the sink, called on the calling thread
// only, receives exactly the same events in the same order; memory stays bounded by a few
// years' events a thread.  Nothing happens when a bound or the offset is not finite or to_jd_tt is
// before from_jd_tt.  The call returns for every finite range: every scan and bisection moves on by
// at least one representable Julian day, and where the days are coarser than one second (beyond
// about 2^36 days) an event is placed to that coarser resolution.  Calls share no state and may
// run on many threads at once.
ASTREKON_API void find_events(double from_jd_tt, double to_jd_tt, const Options& options,
                              const EventSink& sink, unsigned threads = 1);

// The same events as a list, in order of time.
ASTREKON_API std::vector<Event> find_events(double from_jd_tt, double to_jd_tt,
                                            const Options& options = {}, unsigned threads = 1);

}  // namespace astrekon

#endif
