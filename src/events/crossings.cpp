// The crossings of sampled moving longitudes (crossings.hpp).
#include "events/crossings.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "astrekon/angles.hpp"

namespace astrekon::detail {

namespace {
constexpr double kSecond = 1.0 / 86400.0;
}  // namespace

// Given:   from, to  Julian days;  step  days;  movers  the sampler's count of longitudes
// Returns: the crossings, to the sink in order of time.
void find_crossings(double from, double to, double step, std::size_t movers,
                    const Sampler& longitudes, const std::vector<CrossingTarget>& targets,
                    const CrossingSink& sink) {
  if (!std::isfinite(from) || !std::isfinite(to) || !(from <= to) || !(step > 0.0) || movers == 0 ||
      targets.empty()) {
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
  double a = from;
  differences(a, d_a);
  for (double k = 1.0; a < to; k += 1.0) {
    // At least one representable day further, where the step is below the days' resolution.
    const double b = std::fmin(std::fmax(from + k * step, std::nextafter(a, HUGE_VAL)), to);
    differences(b, d_b);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const bool forward = d_a[i] < 0.0 && d_b[i] >= 0.0;
      const bool backward = d_a[i] >= 0.0 && d_b[i] < 0.0;
      if (!(forward || backward) || !(std::fabs(d_a[i]) < 90.0 && std::fabs(d_b[i]) < 90.0)) {
        continue;
      }
      // Where the difference reaches the sign it has at b.
      const CrossingTarget& t = targets[i];
      const auto past = [&](double jd) {
        longitudes(jd, at.data());
        return (signed_angle(at[t.mover] - t.value) >= 0.0) == forward;
      };
      double lo = a;
      double hi = b;
      while (hi - lo > kSecond) {
        const double mid = lo + (hi - lo) / 2.0;
        if (!(mid > lo && mid < hi)) break;
        (past(mid) ? hi : lo) = mid;
      }
      Crossing c;
      c.jd = lo + (hi - lo) / 2.0;
      c.target = &t;
      longitudes(c.jd, at.data());
      c.longitude = circle_degrees(at[t.mover]);
      c.backward = backward;
      stretch.push_back(c);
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
