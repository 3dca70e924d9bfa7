// Labels spread along a ring: clusters of labels that would touch are spread evenly about the
// mean of their longitudes (the least squares placement that keeps them apart and in order),
// within the room between the lines they keep clear of.
#include "render/wheel_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace astrekon::render {
namespace {

double circle(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

// The places x_i, in the order of `want` (ascending), that lie closest to want in the least
// squares sense with x_{i+1} - x_i >= separation and, when bounded, low <= x_i <= high.  Given
// y_i = x_i - i * separation, that is the isotonic regression of want_i - i * separation (pool
// adjacent violators), clipped to the bounds.
std::vector<double> spread_on_line(const std::vector<double>& want, double separation, bool bounded,
                                   double low, double high) {
  struct Block {
    double sum;
    std::size_t count;
    double mean() const { return sum / static_cast<double>(count); }
  };
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < want.size(); ++i) {
    blocks.push_back({want[i] - separation * static_cast<double>(i), 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
      blocks[blocks.size() - 2].sum += blocks.back().sum;
      blocks[blocks.size() - 2].count += blocks.back().count;
      blocks.pop_back();
    }
  }
  std::vector<double> out;
  out.reserve(want.size());
  const double top = high - separation * static_cast<double>(want.size() - 1);
  for (const Block& b : blocks) {
    double y = b.mean();
    if (bounded) y = std::min(std::max(y, low), top);
    for (std::size_t j = 0; j < b.count; ++j) {
      out.push_back(y + separation * static_cast<double>(out.size()));
    }
  }
  return out;
}

}  // namespace

std::vector<double> spread_labels(const std::vector<double>& longitudes, double separation) {
  const std::size_t n = longitudes.size();
  std::vector<double> out(n);
  if (n == 0) return out;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<double> lon(n);
  for (std::size_t i = 0; i < n; ++i) lon[i] = circle(longitudes[i]);
  std::stable_sort(order.begin(), order.end(),
                   [&lon](std::size_t a, std::size_t b) { return lon[a] < lon[b]; });
  if (static_cast<double>(n) * separation >= 360.0) {
    const double step = 360.0 / static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k)
      out[order[k]] = circle(lon[order[0]] + step * static_cast<double>(k));
    return out;
  }
  // Open the circle at its widest gap, so that the labels form a line from there.
  std::size_t start = 0;
  double widest = -1.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double gap = circle(lon[order[k]] - lon[order[(k + n - 1) % n]]);
    const double g = n == 1 ? 360.0 : (gap == 0.0 && k != 0 ? 0.0 : gap);
    if (g > widest) {
      widest = g;
      start = k;
    }
  }
  std::vector<double> want(n);  // the wanted places along the line, ascending
  std::vector<std::size_t> index(n);
  for (std::size_t k = 0; k < n; ++k) {
    index[k] = order[(start + k) % n];
    want[k] = lon[index[k]];
    if (k > 0) {
      while (want[k] < want[k - 1]) want[k] += 360.0;
    }
  }
  std::vector<double> placed = spread_on_line(want, separation, false, 0.0, 0.0);
  // The line's two ends meet across the widest gap: close them up if they come too near.
  if (placed.back() - placed.front() + separation > 360.0) {
    const double mean = std::accumulate(want.begin(), want.end(), 0.0) / static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
      placed[k] =
          mean + separation * (static_cast<double>(k) - (static_cast<double>(n) - 1.0) / 2.0);
    }
  }
  for (std::size_t k = 0; k < n; ++k) out[index[k]] = circle(placed[k]);
  return out;
}

std::vector<double> spread_labels(const std::vector<double>& longitudes, double separation,
                                  const std::vector<double>& keep_clear, double clearance) {
  const std::size_t n = longitudes.size();
  if (n == 0 || keep_clear.empty()) return spread_labels(longitudes, separation);
  std::vector<double> lines(keep_clear.size());
  std::transform(keep_clear.begin(), keep_clear.end(), lines.begin(), circle);
  std::sort(lines.begin(), lines.end());
  const std::size_t m = lines.size();
  // The room k runs from line k to line k + 1 (round the circle): its span from line k, and how
  // many labels it holds between its clearances.
  struct Room {
    double start, span;
    std::size_t capacity;
    std::vector<std::pair<double, std::size_t>> labels;  // (wanted offset from start, label)
  };
  std::vector<Room> rooms(m);
  std::size_t total = 0;
  for (std::size_t k = 0; k < m; ++k) {
    Room& r = rooms[k];
    r.start = lines[k];
    r.span = m == 1 ? 360.0 : circle(lines[(k + 1) % m] - lines[k]);
    const double free = r.span - 2.0 * clearance;
    r.capacity =
        free < 0.0 ? 0 : static_cast<std::size_t>(std::floor(free / separation + 1e-9)) + 1;
    total += r.capacity;
  }
  if (total < n) return spread_labels(longitudes, separation);
  for (std::size_t i = 0; i < n; ++i) {
    const double lon = circle(longitudes[i]);
    std::size_t k = m - 1;  // the last line at or before the longitude (the last one before 0)
    for (std::size_t j = 0; j < m; ++j) {
      if (lines[j] <= lon) k = j;
    }
    rooms[k].labels.emplace_back(circle(lon - rooms[k].start), i);
  }
  // A room with more labels than room passes its first or last to the neighbour on that side,
  // towards the nearest room with space to spare.
  for (std::size_t pass = 0; pass < 4 * n * m; ++pass) {
    std::size_t k = 0;
    while (k < m && rooms[k].labels.size() <= rooms[k].capacity) ++k;
    if (k == m) break;
    Room& r = rooms[k];
    std::sort(r.labels.begin(), r.labels.end());
    std::size_t forward = 1;
    while (forward < m &&
           rooms[(k + forward) % m].labels.size() >= rooms[(k + forward) % m].capacity)
      ++forward;
    std::size_t backward = 1;
    while (backward < m &&
           rooms[(k + m - backward) % m].labels.size() >= rooms[(k + m - backward) % m].capacity)
      ++backward;
    if (forward <= backward) {
      Room& next = rooms[(k + 1) % m];
      next.labels.emplace_back(r.labels.back().first - r.span, r.labels.back().second);
      r.labels.pop_back();
    } else {
      Room& before = rooms[(k + m - 1) % m];
      before.labels.emplace_back(r.labels.front().first + before.span, r.labels.front().second);
      r.labels.erase(r.labels.begin());
    }
  }
  std::vector<double> out(n);
  for (Room& r : rooms) {
    if (r.labels.size() > r.capacity) return spread_labels(longitudes, separation);
    if (r.labels.empty()) continue;
    std::stable_sort(r.labels.begin(), r.labels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> want;
    for (const auto& label : r.labels) want.push_back(label.first);
    const std::vector<double> placed =
        spread_on_line(want, separation, true, clearance, r.span - clearance);
    for (std::size_t j = 0; j < placed.size(); ++j) {
      out[r.labels[j].second] = circle(r.start + placed[j]);
    }
  }
  return out;
}

}  // namespace astrekon::render
