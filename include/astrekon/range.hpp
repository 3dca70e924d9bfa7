// ASTREKON: the positions for many moments, on the threads asked for.
#ifndef ASTREKON_RANGE_HPP
#define ASTREKON_RANGE_HPP

#include <cstddef>
#include <functional>
#include <vector>

#include "astrekon/astrekon.h"
#include "astrekon/moment.hpp"
#include "astrekon/positions.hpp"

namespace astrekon {

// A range of moments in TT: start, start + step, start + 2 step, ..., up to and including end.
struct Range {
  double start = 0.0;  // Julian day, TT
  double end = 0.0;    // Julian day, TT
  double step = 1.0;   // days, above 0

  // The number of moments: floor((end - start) / step) + 1, where a last moment that rounding
  // puts less than a millisecond past the end still counts; 0 when end is before start, the
  // step is not above 0, or a value is not finite.
  ASTREKON_API std::size_t count() const;
  // Moment k of the range, start + k step (each moment is computed from start, so no error
  // accumulates along the range).
  ASTREKON_API Moment at(std::size_t k) const;
};

// The positions for every moment of a range, into out (resized to range.count()), computed on
// up to `threads` threads (0 or 1: on the calling thread).  Bit-identical to calling compute
// for each moment.
ASTREKON_API void compute_range(const Range& range, const Options& options,
                                std::vector<Positions>& out, unsigned threads = 1);

// The positions for every moment in `moments`, into out (resized to moments.size()), on up to
// `threads` threads.  Bit-identical to calling compute for each moment.
ASTREKON_API void compute_each(const std::vector<Moment>& moments, const Options& options,
                               std::vector<Positions>& out, unsigned threads = 1);

// Receives the positions of moment k of a batch (compute_each with a sink): called once for each
// k, on the thread that computed it, with no order between threads, so it must only write to
// storage of its own for k (such as slot k of an array sized beforehand).
using PositionsSink = std::function<void(std::size_t k, const Positions&)>;

// The positions for every moment in `moments`, each handed to sink as it is computed, on up to
// `threads` threads: for callers that keep the results in storage of their own.  Bit-identical
// to calling compute for each moment; nothing is allocated beyond the threads.
ASTREKON_API void compute_each(const std::vector<Moment>& moments, const Options& options,
                               const PositionsSink& sink, unsigned threads = 1);

}  // namespace astrekon

#endif
