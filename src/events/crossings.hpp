// The moments at which sampled moving longitudes reach given values: the search behind the
// returns of the Moon's points and the time-keys' aspects, whose movers are few and slow.
#ifndef ASTREKON_EVENTS_CROSSINGS_HPP
#define ASTREKON_EVENTS_CROSSINGS_HPP

#include <cstddef>
#include <functional>
#include <vector>

namespace astrekon::detail {

// A value one of the movers' longitudes is to reach.
struct CrossingTarget {
  double value = 0.0;     // degrees
  std::size_t mover = 0;  // which longitude of the sampler
  std::size_t tag = 0;    // the caller's, passed back
};

// A moment a mover reaches a target.
struct Crossing {
  double jd = 0.0;                         // to a second
  const CrossingTarget* target = nullptr;  // into the targets given, which must outlive it
  double longitude = 0.0;                  // the mover's there, degrees
  bool backward = false;                   // it was moving backwards (decreasing longitude)
};

// Writes the movers' longitudes at a Julian day to out[0 .. movers) (NaN where none).
using Sampler = std::function<void(double jd, double* out)>;

// Receives the crossings in order of time, as the scan passes them.
using CrossingSink = std::function<void(const Crossing&)>;

// Every moment from `from` to `to` (Julian days, both included) at which a mover's longitude
// reaches one of the targets: the longitudes are sampled at `step` days from `from`, and each
// crossing (where a mover's difference from a target changes sign without wrapping round, both
// ends within a quarter turn of it) is bisected to a second.  With `acceleration` a bound on
// every mover's |d^2 longitude / dt^2| (degrees a day^2), a stretch between samples that the
// bound does not show to hold at most one crossing of a target is halved until it does, so that
// a mover turning on a target within a step shows both its crossings, but for a turn back within
// a minute that reaches less than acceleration (1 minute)^2 / 8 past it.  With 0 (movers that
// never turn, or whose turns are further apart than a step) two crossings closer together than
// a step cancel.  The crossings go to the sink in order of time, a stretch at a time.
void find_crossings(double from, double to, double step, std::size_t movers,
                    const Sampler& longitudes, const std::vector<CrossingTarget>& targets,
                    const CrossingSink& sink, double acceleration = 0.0);

}  // namespace astrekon::detail

#endif
