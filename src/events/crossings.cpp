// The crossings of sampled moving longitudes (crossings.hpp).
#include "events/crossings.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "astrekon/angles.hpp"

namespace astrekon::detail {

namespace {
constexpr double kSecond = 1.0 / 86400.0;
// A stretch is halved no further than this, days (a minute): a turn on a target that reaches
// less than k h^2 / 8 past it (k the bound on the acceleration) and is back within h may hide.
constexpr double kShortestPart = 1.0 / 1440.0;

// A stretch between two moments, with a mover's differences from a target at its ends.
struct Stretch {
  double a, b;      // Julian days
  double d_a, d_b;  // degrees
};

bool changes_sign(double d_a, double d_b) {
  return (d_a < 0.0) != (d_b < 0.0) && std::fabs(d_a) < 90.0 && std::fabs(d_b) < 90.0;
}

// The parts of s, in order of time, each holding exactly one crossing of the target, for a
// difference d(t) with |d''| <= k (degrees a day^2); `difference` gives d at a moment.  A part
// whose ends differ by more than k h^2 (h its length) is monotonic, since d' can stray no
// further than k h from the mean slope, and crosses once if its ends' signs differ; a part
// whose ends lie on one side, both further than k h^2 / 8 from the target, never reaches it
// (d lies within k h^2 / 8 below its chord).  Any other part is halved, down to parts of
// kShortestPart, taken by their ends' signs.  With k = 0 the stretch is taken by its ends' signs
// alone.
template <typename Difference>
void single_crossings(const Stretch& s, double k, const Difference& difference,
                      std::vector<Stretch>& out) {
  const double h = s.b - s.a;
  const bool settled = k == 0.0 || h <= kShortestPart || !(s.a + h / 2.0 > s.a) ||
                       std::fabs(s.d_b - s.d_a) > k * h * h ||
                       std::fmin(std::fabs(s.d_a), std::fabs(s.d_b)) > k * h * h / 8.0 ||
                       !(std::fabs(s.d_a) < 90.0 && std::fabs(s.d_b) < 90.0);
  if (settled) {
    if (changes_sign(s.d_a, s.d_b)) out.push_back(s);
    return;
  }
  const double mid = s.a + h / 2.0;
  const double d_mid = difference(mid);
  single_crossings({s.a, mid, s.d_a, d_mid}, k, difference, out);
  single_crossings({mid, s.b, d_mid, s.d_b}, k, difference, out);
}

}  // namespace

// Given:   from, to  Julian days;  step  days;  movers  the sampler's count of longitudes;
//          acceleration  degrees a day^2 (0: the samples alone)
// Returns: the crossings, to the sink in order of time.
void find_crossings(double from, double to, double step, std::size_t movers,
                    const Sampler& longitudes, const std::vector<CrossingTarget>& targets,
                    const CrossingSink& sink, double acceleration) {
  if (!std::isfinite(from) || !std::isfinite(to) || !(from <= to) || !(step > 0.0) || movers == 0 ||
      targets.empty() || !(acceleration >= 0.0)) {
    return;
  }
  std::vector<double> at(movers);
  std::vector<double> d_a(targets.size());
  std::vector<double> d_b(targets.size());
  const auto differences = [&](double jd, std::vector<double>& d) {
    longitudes(jd, at.data());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      d[i] = signed_angle(at[targets[i].mover] - targets[i].value);
    }
  };
  std::vector<Crossing> stretch;  // the crossings between two samples
  std::vector<Stretch> parts;     // the parts of a stretch with one crossing of a target each
  double a = from;
  differences(a, d_a);
  for (double k = 1.0; a < to; k += 1.0) {
    // At least one representable day further, where the step is below the days' resolution.
    const double b = std::fmin(std::fmax(from + k * step, std::nextafter(a, HUGE_VAL)), to);
    differences(b, d_b);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const CrossingTarget& t = targets[i];
      const auto difference = [&](double jd) {
        longitudes(jd, at.data());
        return signed_angle(at[t.mover] - t.value);
      };
      parts.clear();
      single_crossings({a, b, d_a[i], d_b[i]}, acceleration, difference, parts);
      // A lone crossing of a stretch whose ends straddle the target is bisected over the whole
      // stretch, as where the samples alone are taken.
      if (parts.size() == 1 && changes_sign(d_a[i], d_b[i])) parts[0] = {a, b, d_a[i], d_b[i]};
      for (const Stretch& p : parts) {
        // Where the difference reaches the sign it has at the part's end.
        const bool forward = p.d_a < 0.0;
        double lo = p.a;
        double hi = p.b;
        while (hi - lo > kSecond) {
          const double mid = lo + (hi - lo) / 2.0;
          if (!(mid > lo && mid < hi)) break;
          (((difference(mid) >= 0.0) == forward) ? hi : lo) = mid;
        }
        Crossing c;
        c.jd = lo + (hi - lo) / 2.0;
        c.target = &t;
        longitudes(c.jd, at.data());
        c.longitude = circle_degrees(at[t.mover]);
        c.backward = !forward;
        stretch.push_back(c);
      }
    }
    std::stable_sort(stretch.begin(), stretch.end(),
                     [](const Crossing& x, const Crossing& y) { return x.jd < y.jd; });
    for (const Crossing& c : stretch) sink(c);
    stretch.clear();
    a = b;
    std::swap(d_a, d_b);
  }
}

}  // namespace astrekon::detail
