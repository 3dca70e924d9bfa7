// How the default ephemeris hands over from a refitted span to the written tables outside it,
// and from one written segment of Pluto's corrections to the next: over a stretch of time
// rather than at an instant, so that no default place steps where one gives way to the other.
#ifndef ASTREKON_ENGINE_CORE_HAND_OVER_HPP
#define ASTREKON_ENGINE_CORE_HAND_OVER_HPP

#include "engine/core/dual.hpp"

namespace astrekon::detail {

// Beyond an end of a refitted span, the refitted corrections' difference from the written ones
// at that end fades out over this many Julian centuries (one year): the places there stepped by
// up to 0.93' (Mars at 2400-01-01), so the hand-over adds at most 0.003' a day to a speed.
inline constexpr double kHandOverCenturies = 365.25 / 36525.0;

// The weight of the refitted corrections at t.
// Given:   t     Julian centuries since JD 2415020.0 (TT)
//          from  the span's start (included), Julian centuries
//          to    its end (excluded)
// Returns: 1 inside the span, falling linearly to 0 over kHandOverCenturies outside it, and 0
//          beyond (a NaN t gives 0), with its rate where T carries one
//          edge  the end of the span nearer t (from, or to), Julian centuries
template <typename T>
T hand_over_weight(T t, double from, double to, double& edge) {
  const double x = num::value(t);
  edge = x < from ? from : to;
  if (from <= x && x < to) return T(1.0);
  if (!(x > from - kHandOverCenturies && x < to + kHandOverCenturies)) return T(0.0);
  if (x < from) return 1.0 - (from - t) * (1.0 / kHandOverCenturies);
  return 1.0 - (t - to) * (1.0 / kHandOverCenturies);
}

// Where one written segment of Pluto's corrections gives way to the next, the polynomial of the
// segment before still weighs in, falling linearly from 1 to 0 over this many Julian centuries
// after the join (2000 days): the written segments step by up to 130' (in 500), so the hand-over
// adds at most 0.07' a day to Pluto's speed.
inline constexpr double kPlutoHandOverCenturies = 2000.0 / 36525.0;

}  // namespace astrekon::detail

#endif
