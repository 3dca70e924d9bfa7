// Events over a span of time: sign ingresses, stations, the Moon's node crossings and phases.
//
// Each body is sampled at a fixed step, at moments anchored to a fixed epoch (detail::ScanGrid),
// not to the search's start: every search brackets an event between the same two samples and
// refines it the same way, so its time does not depend on the search's bounds or on how the span
// is split among threads.  Between two samples a quantity that changes sign (the
// motion in longitude, the Moon's latitude) or crosses a multiple of a grid (the longitude at
// 30 degrees, the Moon's elongation from the Sun at 90 degrees) is bisected to one second.  The
// steps (kScanSteps in events.hpp) are chosen so that no two events of one kind of a body fall
// within one step; the README's table of scan steps gives each body's step and why it misses
// nothing (its shortest stretch between two stations, its fastest motion), and a test keeps
// that table equal to kScanSteps.  So between two samples a body stations at most once.  A step
// that holds a station is split at it, and each part is then monotonic in longitude: every multiple
// of 30 degrees between its ends is crossed exactly once, and no ingress can hide between samples,
// however close to a sign's edge the body turns.  The motion is the five-point central difference
// of the longitudes half a day to two days and twice that either side (wide enough that the
// longitudes' single-precision rounding, about 0.00003 degrees, does not blur its sign; of an order
// high enough that it moves a station by under a minute for Mercury and a few for Saturn, measured
// on the peer's longitudes rounded the same way).
//
// The corrections of Pluto and of the minor bodies are polynomials and fitted series cut into
// time segments, and the longitude may step by a fraction of a degree where one segment gives
// way to the next (and by degrees at the ends of the minor bodies' fitted span).  The motion is
// never taken across such an edge as it stands: near one, the longitudes beyond it are taken
// less the edge's step, so that the difference follows the segment that holds the moment, is
// still centred on it, and a step is not mistaken for a station.  A longitude that a step
// carries over a sign's edge enters the sign at that moment.
#include "events/events.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "engine/core/epochs.hpp"
#include "engine/driver/segment_edges.hpp"

namespace astrekon {
namespace {

using detail::kDaysPerCentury;
using detail::kJulianDay1900;
constexpr double kSecond = 1.0 / 86400.0;
// The bisection stops when the bracket is this narrow; the event is its middle.
constexpr double kResolution = kSecond;
using detail::kSegmentMargin;
// The range is searched a window at a time, the windows cut at multiples of this many days from
// the grid's epoch (detail::ScanGrid), each window on its own (so windows may be searched on many
// threads), and each window's events are sorted and passed on before the next.
constexpr double kWindow = 366.0;
// The half-width of the speed's difference for the bodies without stations, days.
constexpr double kSpeedHalfWidth = 0.5;

double circle(double degrees) {
  return circle_degrees(degrees);
}

int sign_of(double longitude) {
  return static_cast<int>(std::floor(circle(longitude) / 30.0)) % 12;
}

bool has_stations(Body body) {
  return body != Body::Sun && body != Body::Moon;
}

// The edges of the segments of a body's corrections in the ephemeris, as Julian days (TT),
// ascending.
std::vector<double> segment_edges(Body body, Ephemeris ephemeris) {
  const int index = static_cast<int>(body);
  const bool refitted = ephemeris == Ephemeris::Refitted;
  std::vector<double> t(detail::correction_segment_edges(index, nullptr, 0, refitted));
  detail::correction_segment_edges(index, t.data(), t.size(), refitted);
  std::vector<double> jd;
  jd.reserve(t.size());
  for (const double x : t) jd.push_back(kJulianDay1900 + x * kDaysPerCentury);
  std::sort(jd.begin(), jd.end());
  jd.erase(std::unique(jd.begin(), jd.end()), jd.end());
  return jd;
}

// The same edges, made once for every body and both ephemerides and then shared: a scan, and
// every call of longitude_speed, takes them from here without allocating or sorting.
const std::vector<double>& shared_segment_edges(Body body, Ephemeris ephemeris) {
  using PerEphemeris = std::array<std::vector<double>, 2>;
  static const std::array<PerEphemeris, kBodySlots> kEdges = [] {
    std::array<PerEphemeris, kBodySlots> edges;
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      const auto b = static_cast<Body>(i);
      edges[static_cast<std::size_t>(i)] = {segment_edges(b, Ephemeris::Refitted),
                                            segment_edges(b, Ephemeris::AsWritten)};
    }
    return edges;
  }();
  return kEdges[static_cast<std::size_t>(index(body))][ephemeris == Ephemeris::Refitted ? 0 : 1];
}

// The Moon's quantities that its events follow.
struct MoonSample {
  double longitude;   // degrees, offset included
  double latitude;    // degrees
  double elongation;  // the Moon's longitude minus the Sun's, 0..360 degrees
};

// One body's scan through the range.
class BodyScan {
 public:
  BodyScan(Body body, const Options& options, double step_scale, std::vector<Event>& out)
      : body_(body),
        options_(options),
        scan_(detail::event_scan(body)),
        edges_(shared_segment_edges(body, options.ephemeris)),
        out_(out) {
    scan_.step *= step_scale;
  }

  // The motion in longitude at jd, degrees a day (longitude_speed).  The Sun and the Moon,
  // whose scans look for no station, take the difference over half a day and a day.
  double speed(double jd) {
    use_speed_width();
    return motion(jd);
  }

  // Whether the five points of the motion about jd lie inside the segment that holds it.
  bool five_points_fit(double jd) const {
    double lower = 0.0;
    double upper = 0.0;
    segment(jd, lower, upper);
    const double h = scan_.half_width;
    return jd - 2.0 * h >= lower && jd + 2.0 * h <= upper;
  }

  // Whether the moments from `first` to `last` (TT) lie inside the segment that holds jd.
  bool fits(double first, double last, double jd) const {
    double lower = 0.0;
    double upper = 0.0;
    segment(jd, lower, upper);
    return first >= lower && last <= upper;
  }

  // The five-point difference from the longitudes at jd + h, jd - h, jd + 2h and jd - 2h.
  static double five_point(double plus, double minus, double plus2, double minus2, double h) {
    return (8.0 * signed_angle(plus - minus) - signed_angle(plus2 - minus2)) / (12.0 * h);
  }

  // The half-width of the motion's difference, days (the speed's after use_speed_width).
  double half_width() const { return scan_.half_width; }

  // The Sun and the Moon take the speed's half-width, their scans having none.
  void use_speed_width() {
    if (!(scan_.half_width > 0.0)) scan_.half_width = kSpeedHalfWidth;
  }

  // Appends the events from `from` (included) to `to` (excluded; included when `last`) to the
  // output, in order of time.  The body is sampled on its grid (detail::ScanGrid), from the
  // last grid moment at or before `from` to the first at or after `to`, so each event is found
  // from the same two samples by every search that contains it, and is kept by the one window
  // whose span holds its time.
  void run(double from, double to, bool last) {
    keep_from_ = from;
    keep_to_ = to;
    keep_last_ = last;
    const detail::ScanGrid grid(scan_.step);
    double k = grid.last_at_or_before(from);
    double a = std::min(grid.at(k), from);
    double lon_a = longitude(a);
    double motion_a = has_stations(body_) ? motion(a) : 0.0;
    MoonSample moon_a = body_ == Body::Moon ? moon(a) : MoonSample{};
    while (a < to) {
      // Far from the present a step may be below a Julian day's resolution: the sample then
      // moves on to the next representable day.
      k += 1.0;
      const double b = std::max(grid.at(k), std::nextafter(a, HUGE_VAL));
      const double lon_b = longitude(b);
      if (has_stations(body_)) {
        const double motion_b = motion(b);
        if ((motion_a < 0.0) != (motion_b < 0.0)) {
          const double s = station(a, b, motion_a < 0.0);
          const double lon_s = longitude(s);
          ingresses(a, lon_a, s, lon_s);
          add(s, motion_a < 0.0 ? EventKind::StationDirect : EventKind::StationRetrograde, lon_s);
          ingresses(s, lon_s, b, lon_b);
        } else {
          ingresses(a, lon_a, b, lon_b);
        }
        motion_a = motion_b;
      } else {
        ingresses(a, lon_a, b, lon_b);
      }
      if (body_ == Body::Moon) {
        const MoonSample moon_b = moon(b);
        nodes(a, moon_a, b, moon_b);
        phases(a, moon_a, b, moon_b);
        moon_a = moon_b;
      }
      a = b;
      lon_a = lon_b;
    }
  }

 private:
  double longitude(double jd) const {
    const Moment m = Moment::from_julian_day(jd);
    if (body_ == Body::Moon) return compute_moon(m, options_).longitude;
    return static_cast<double>(compute_body(body_, m, options_).longitude);
  }

  MoonSample moon(double jd) const {
    const Moment m = Moment::from_julian_day(jd);
    const Moon moon = compute_moon(m, options_);
    const double sun = static_cast<double>(compute_body(Body::Sun, m, options_).longitude);
    return {moon.longitude, static_cast<double>(moon.latitude), circle(moon.longitude - sun)};
  }

  // The segment of the corrections that holds jd, kept a margin inside its edges.
  void segment(double jd, double& lower, double& upper) const {
    lower = -HUGE_VAL;
    upper = HUGE_VAL;
    const auto next = std::upper_bound(edges_.begin(), edges_.end(), jd);
    if (next != edges_.end()) upper = *next - kSegmentMargin;
    if (next != edges_.begin()) lower = *(next - 1) + kSegmentMargin;
  }

  // The longitude at x as the segment of the corrections that holds jd continues it, degrees
  // (detail::continued_longitude).
  double continued_longitude(double jd, double x) const {
    return detail::continued_longitude(edges_, jd, x, [this](double t) { return longitude(t); });
  }

  // The motion in longitude, degrees a day.  Given jd (TT), it returns the five-point central
  // difference over h and 2h either side, h the scan's half-width:
  //   (8 (L(jd + h) - L(jd - h)) - (L(jd + 2h) - L(jd - 2h))) / 12h,
  // exact for a longitude of degree four, where the three-point difference (L(jd + h) -
  // L(jd - h)) / 2h errs by h^2 / 6 times the third derivative and so moves a station by
  // minutes, opposite ways for retrograde and direct.  Near an edge of the segment that holds
  // jd, where the five points do not fit, the same difference of the longitudes continued from
  // that segment (continued_longitude): a difference cut at the edge would be centred off jd,
  // by up to h, and move a station by hours.
  double motion(double jd) const {
    const double h = scan_.half_width;
    if (five_points_fit(jd)) {
      return five_point(longitude(jd + h), longitude(jd - h), longitude(jd + 2.0 * h),
                        longitude(jd - 2.0 * h), h);
    }
    return five_point(continued_longitude(jd, jd + h), continued_longitude(jd, jd - h),
                      continued_longitude(jd, jd + 2.0 * h), continued_longitude(jd, jd - 2.0 * h),
                      h);
  }

  // Bisects [a, b] to the moment where `past` turns true; past(a) is false, past(b) true.  It
  // stops at a bracket of kResolution, or sooner where the Julian days are too coarse for that
  // (beyond about 2^36 days) and the middle is one of the ends.
  template <typename Past>
  static double bisect(double a, double b, Past past) {
    while (b - a > kResolution) {
      const double mid = a + (b - a) / 2.0;
      if (!(mid > a && mid < b)) break;
      if (past(mid)) {
        b = mid;
      } else {
        a = mid;
      }
    }
    return a + (b - a) / 2.0;
  }

  double station(double a, double b, bool retrograde_at_a) const {
    return bisect(a, b, [&](double t) { return (motion(t) < 0.0) != retrograde_at_a; });
  }

  // The ingresses of a stretch in which the longitude is monotonic.
  void ingresses(double a, double lon_a, double b, double lon_b) {
    const double d = signed_angle(lon_b - lon_a);
    if (d > 0.0) {
      // Direct: every edge in (lon_a, lon_a + d].
      for (double edge = (std::floor(lon_a / 30.0) + 1.0) * 30.0; edge <= lon_a + d; edge += 30.0) {
        const double t =
            bisect(a, b, [&](double x) { return signed_angle(longitude(x) - edge) >= 0.0; });
        add_ingress(t, edge, false);
      }
    } else if (d < 0.0) {
      // Retrograde: every edge in (lon_a + d, lon_a], each entering the sign below it.
      for (double edge = std::floor(lon_a / 30.0) * 30.0; edge > lon_a + d; edge -= 30.0) {
        const double t =
            bisect(a, b, [&](double x) { return signed_angle(longitude(x) - edge) < 0.0; });
        add_ingress(t, edge, true);
      }
    }
  }

  // Whether an event at t belongs to the span being searched.
  bool kept(double t) const {
    return t >= keep_from_ && (t < keep_to_ || (keep_last_ && t <= keep_to_));
  }

  void add_ingress(double t, double edge, bool retrograde) {
    if (!kept(t)) return;
    Event e = make(t, EventKind::Ingress, longitude(t));
    const int edge_sign = static_cast<int>(std::lround(circle(edge) / 30.0)) % 12;
    e.sign = retrograde ? (edge_sign + 11) % 12 : edge_sign;
    e.retrograde = retrograde;
    out_.push_back(e);
  }

  void nodes(double a, const MoonSample& at_a, double b, const MoonSample& at_b) {
    const bool north_a = at_a.latitude >= 0.0;
    if (north_a == (at_b.latitude >= 0.0)) return;
    const double t = bisect(a, b, [&](double x) { return (moon(x).latitude >= 0.0) != north_a; });
    add(t, north_a ? EventKind::DescendingNode : EventKind::AscendingNode, moon(t).longitude);
  }

  void phases(double a, const MoonSample& at_a, double b, const MoonSample& at_b) {
    static constexpr std::array<EventKind, 4> kPhases = {
        EventKind::NewMoon, EventKind::FirstQuarter, EventKind::FullMoon, EventKind::LastQuarter};
    const double d = signed_angle(at_b.elongation - at_a.elongation);
    for (double edge = (std::floor(at_a.elongation / 90.0) + 1.0) * 90.0;
         d > 0.0 && edge <= at_a.elongation + d; edge += 90.0) {
      const double t =
          bisect(a, b, [&](double x) { return signed_angle(moon(x).elongation - edge) >= 0.0; });
      const auto quarter = static_cast<std::size_t>(std::lround(circle(edge) / 90.0)) % 4;
      add(t, kPhases[quarter], moon(t).longitude);
    }
  }

  Event make(double t, EventKind kind, double lon) const {
    Event e;
    e.jd_tt = t;
    e.body = body_;
    e.kind = kind;
    e.longitude = circle(lon);
    e.sign = sign_of(lon);
    e.in_fitted_range = inside_fitted_range(body_, centuries_since_1900(t), options_.ephemeris);
    return e;
  }

  void add(double t, EventKind kind, double lon) {
    if (kept(t)) out_.push_back(make(t, kind, lon));
  }

  Body body_;
  const Options& options_;
  detail::EventScan scan_;
  const std::vector<double>& edges_;
  std::vector<Event>& out_;
  double keep_from_ = 0.0;
  double keep_to_ = 0.0;
  bool keep_last_ = false;
};

bool wanted(Body body, const Options& options) {
  if (!options.bodies.contains(body)) return false;
  const int i = index(body);
  return !(options.minor_only && i >= index(Body::Mercury) && i <= index(Body::Pluto));
}

bool earlier(const Event& x, const Event& y) {
  if (x.jd_tt != y.jd_tt) return x.jd_tt < y.jd_tt;
  if (x.body != y.body) return index(x.body) < index(y.body);
  return static_cast<int>(x.kind) < static_cast<int>(y.kind);
}

// The end of the window that starts at `start`: the next cut of the windows' grid, and at least
// one representable day further where a window is below the days' resolution; never past `to`.
double window_end(double start, double to) {
  return std::min(detail::ScanGrid(kWindow).next_after(start), to);
}

// The scans of every wanted body, and the events of one window at a time.
class Scans {
 public:
  Scans(const Options& options, double step_scale) {
    scans_.reserve(kBodySlots);
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      const auto body = static_cast<Body>(i);
      if (wanted(body, options)) scans_.emplace_back(body, options, step_scale, events_);
    }
  }
  Scans(const Scans&) = delete;
  Scans& operator=(const Scans&) = delete;

  std::size_t bodies() const { return scans_.size(); }

  // The events from `start` to `end` (TT; `end` included when `last`), in order of time; valid
  // until the next call.
  std::vector<Event>& run(double start, double end, bool last) {
    events_.clear();
    for (BodyScan& scan : scans_) scan.run(start, end, last);
    std::sort(events_.begin(), events_.end(), earlier);
    return events_;
  }

  // The events of the i-th wanted body alone from `start` to `end`, in the order its scan
  // finds them.
  std::vector<Event> run_one(std::size_t i, double start, double end, bool last) {
    events_.clear();
    scans_[i].run(start, end, last);
    return std::move(events_);
  }

 private:
  std::vector<Event> events_;
  std::vector<BodyScan> scans_;
};

// The search on the calling thread: window by window, each window's events sorted and passed on.
void search_alone(double from, double to, const Options& options, const EventSink& sink,
                  double step_scale) {
  Scans scans(options, step_scale);
  for (double start = from; start < to;) {
    const double end = window_end(start, to);
    for (const Event& e : scans.run(start, end, !(end < to))) sink(e);
    start = end;
  }
}

// A range searched on several threads.  The work is one body's scan through one window: each
// window is searched on its own, on the bodies' grids, and each body's scan on its own, exactly as
// one thread searches them, so the events are the same; a window's events are put together in
// the order of the bodies and sorted as one thread sorts them.  The calling thread hands them
// to the sink window by window in order of time, while the workers run at most two windows
// a thread ahead of it, so memory does not grow with the range.  Should a thread fail to
// start, the others take its share; with none started the calling thread searches alone.
class WindowSearch {
 public:
  WindowSearch(double from, double to, const Options& options, const EventSink& sink,
               double step_scale, unsigned threads)
      : to_(to),
        options_(options),
        sink_(sink),
        step_scale_(step_scale),
        threads_(threads),
        ahead_(2 * static_cast<std::size_t>(threads)),
        next_start_(from) {}

  void run() {
    // No more workers than there are windows to search (a few hundred at most at a time).
    const double windows = std::ceil((to_ - next_start_) / kWindow) + 1.0;
    const auto wanted_workers =
        static_cast<unsigned>(std::min({static_cast<double>(threads_), windows, 1024.0}));
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < wanted_workers; ++i) {
      try {
        workers.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    if (workers.empty()) {
      search_alone(next_start_, to_, options_, sink_, step_scale_);
      return;
    }
    std::exception_ptr failure;
    try {
      deliver();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers) t.join();
    if (!failure) failure = failure_;
    if (failure) std::rethrow_exception(failure);
  }

 private:
  // One window: its span, each body's events, and the scans still running in it.
  struct Window {
    double start = 0.0;
    double end = 0.0;
    std::vector<std::vector<Event>> by_body;
    std::size_t running = 0;
  };

  // Whether every unit of work has been handed out.  Called with the mutex held.
  bool all_taken() const { return !(next_start_ < to_) && next_body_ == 0; }

  // A worker: takes the next body of the next window while that window is not too far ahead,
  // runs its scan, files its events.
  void work() {
    try {
      Scans scans(options_, step_scale_);
      const std::size_t bodies = scans.bodies();
      for (;;) {
        std::size_t index = 0;
        std::size_t body = 0;
        double start = 0.0;
        double end = 0.0;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          changed_.wait(lock, [this] {
            return stop_ || all_taken() || next_window_ < delivered_ + ahead_ || next_body_ != 0;
          });
          if (stop_ || all_taken()) return;
          if (next_body_ == 0) {
            Window& w = windows_[next_window_];
            w.start = next_start_;
            w.end = window_end(next_start_, to_);
            w.by_body.resize(bodies);
            w.running = bodies;
            next_start_ = w.end;
          }
          index = next_window_;
          body = next_body_;
          start = windows_[index].start;
          end = windows_[index].end;
          if (++next_body_ == bodies) {
            next_body_ = 0;
            ++next_window_;
          }
        }
        std::vector<Event> events = scans.run_one(body, start, end, !(end < to_));
        {
          const std::lock_guard<std::mutex> lock(mutex_);
          Window& w = windows_[index];
          w.by_body[body] = std::move(events);
          --w.running;
        }
        changed_.notify_all();
      }
    } catch (...) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
      }
      changed_.notify_all();
    }
  }

  // The calling thread: passes the windows on in order until every window has gone.
  void deliver() {
    std::vector<Event> events;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] {
          const auto w = windows_.find(delivered_);
          return stop_ || (w != windows_.end() && w->second.running == 0) ||
                 (all_taken() && delivered_ == next_window_);
        });
        const auto w = windows_.find(delivered_);
        if (stop_ || w == windows_.end()) return;
        events.clear();
        for (const std::vector<Event>& part : w->second.by_body) {
          events.insert(events.end(), part.begin(), part.end());
        }
        windows_.erase(w);
        ++delivered_;
      }
      changed_.notify_all();
      std::sort(events.begin(), events.end(), earlier);
      for (const Event& e : events) sink_(e);
    }
  }

  const double to_;
  const Options& options_;
  const EventSink& sink_;
  const double step_scale_;
  const unsigned threads_;
  const std::size_t ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  double next_start_;
  std::size_t next_window_ = 0;  // the window whose bodies are being handed out
  std::size_t next_body_ = 0;    // the next of its bodies to hand out
  std::size_t delivered_ = 0;    // the windows passed to the sink
  std::map<std::size_t, Window> windows_;
  bool stop_ = false;
  std::exception_ptr failure_;
};

}  // namespace

namespace detail {

EventScan event_scan(Body body) {
  for (const ScanStepRow& row : kScanSteps) {
    if (row.body == body) return row.scan;
  }
  return kScanSteps[0].scan;  // every body has a row (the test of the table shows it)
}

std::vector<double> correction_edges(Body body, Ephemeris ephemeris) {
  return segment_edges(body, ephemeris);
}

void find_events_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                        const EventSink& sink, double step_scale, unsigned threads) {
  if (!std::isfinite(from_jd_tt) || !std::isfinite(to_jd_tt) || to_jd_tt < from_jd_tt ||
      !(step_scale > 0.0)) {
    return;
  }
  bool any = false;
  for (int i = kFirstBody; i <= kLastBody; ++i) any = any || wanted(static_cast<Body>(i), options);
  if (!any) return;
  if (threads > 1) {
    WindowSearch(from_jd_tt, to_jd_tt, options, sink, step_scale, threads).run();
    return;
  }
  search_alone(from_jd_tt, to_jd_tt, options, sink, step_scale);
}

}  // namespace detail

std::string_view name(EventKind kind) {
  switch (kind) {
    case EventKind::Ingress:
      return "ingress";
    case EventKind::StationRetrograde:
      return "station retrograde";
    case EventKind::StationDirect:
      return "station direct";
    case EventKind::AscendingNode:
      return "ascending node";
    case EventKind::DescendingNode:
      return "descending node";
    case EventKind::NewMoon:
      return "new moon";
    case EventKind::FirstQuarter:
      return "first quarter";
    case EventKind::FullMoon:
      return "full moon";
    case EventKind::LastQuarter:
      return "last quarter";
  }
  return "event";
}

void find_events(double from_jd_tt, double to_jd_tt, const Options& options, const EventSink& sink,
                 unsigned threads) {
  detail::find_events_scaled(from_jd_tt, to_jd_tt, options, sink, 1.0, threads);
}

double longitude_speed(Body body, double jd_tt, const Options& options) {
  std::vector<Event> unused;
  BodyScan scan(body, options, 1.0, unused);
  return scan.speed(jd_tt);
}

namespace {

// Every half-width of the speeds is one of these, and twice one of them is the next: the
// differences take the longitudes at jd +- 0.5, 1, 2 and 4 days.
constexpr std::array<double, 4> kSpeedSteps = {0.5, 1.0, 2.0, 4.0};

std::size_t speed_step_of(double days) {
  const auto found = std::find(kSpeedSteps.begin(), kSpeedSteps.end(), days);
  return found == kSpeedSteps.end() ? kSpeedSteps.size()
                                    : static_cast<std::size_t>(found - kSpeedSteps.begin());
}

// How the Julian days of the moments are taken to TT: as they are, or from UT by a fixed Delta T
// or, NaN, by delta_t_at of each (as the tool and the Python module take a moment given in UT).
struct SpeedClock {
  bool ut = false;
  double delta_t = 0.0;  // seconds

  double tt(double jd) const { return ut ? tt_of_ut(jd, delta_t) : jd; }
};

// The longitudes at the moments the differences take, kept so that moments that share some
// (a table's moments a day apart take each other's) compute each of them once, and for each
// body once: a body's longitude is the same whichever bodies are computed with it.  Fixed
// storage, so that no call allocates.
class SpeedNodes {
 public:
  SpeedNodes(const SpeedClock& clock, const Options& options) : clock_(clock), options_(options) {}

  // Positions the caller has computed (compute with the same options) at moments
  // first .. first + count - 1 of a range: where a node is one of them, its longitudes are
  // taken from there (the Moon's from the Moon's record, which holds its longitude unrounded).
  void know(const Range& range, std::size_t first, std::size_t count, const Positions* known) {
    range_ = range;
    first_ = first;
    count_ = count;
    known_ = known;
  }

  // The longitudes at jd (on the clock's scale), holding at least the bodies of `need` (the
  // other slots may hold bodies computed for other moments' needs).
  const Longitudes& at(double jd, BodySet need, BodySet likely) {
    if (known_ != nullptr) {
      const double steps =
          std::round((jd - range_.start) / range_.step) - static_cast<double>(first_);
      if (steps >= 0.0 && steps < static_cast<double>(count_)) {
        const auto k = static_cast<std::size_t>(steps);
        if (range_.at(first_ + k).julian_day == jd && holds(known_[k], need)) {
          Entry& e = entries_[next_];
          next_ = (next_ + 1) % entries_.size();
          if (used_ < entries_.size()) ++used_;
          e.jd = jd;
          e.have = need;
          for (int i = kFirstBody; i <= kLastBody; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            if (!need.contains(static_cast<Body>(i))) continue;
            e.longitudes[slot] = i == index(Body::Moon)
                                     ? known_[k].moon.longitude
                                     : static_cast<double>(known_[k].slots[slot].longitude);
          }
          return e.longitudes;
        }
      }
    }
    for (std::size_t k = 0; k < used_; ++k) {
      Entry& e = entries_[k];
      if (e.jd == jd) {
        const BodySet missing = minus(need, e.have);
        if (!missing.empty()) add(e, missing);
        return e.longitudes;
      }
    }
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    if (used_ < entries_.size()) ++used_;
    e.jd = jd;
    e.have = BodySet::none();
    add(e, union_of(need, likely));
    return e.longitudes;
  }

  static BodySet minus(BodySet a, BodySet b) {
    BodySet out = BodySet::none();
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      const auto body = static_cast<Body>(i);
      if (a.contains(body) && !b.contains(body)) out = out.with(body);
    }
    return out;
  }

  // Whether positions hold every body of `need`.
  static bool holds(const Positions& p, BodySet need) {
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      if (need.contains(static_cast<Body>(i)) && !p.slots[static_cast<std::size_t>(i)].computed)
        return false;
    }
    return true;
  }

  static BodySet union_of(BodySet a, BodySet b) {
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      const auto body = static_cast<Body>(i);
      if (b.contains(body)) a = a.with(body);
    }
    return a;
  }

 private:
  struct Entry {
    double jd = 0.0;
    BodySet have = BodySet::none();
    Longitudes longitudes{};
  };

  void add(Entry& e, BodySet bodies) {
    Options some = options_;
    some.bodies = bodies;
    compute_longitudes(Moment::from_julian_day(clock_.tt(e.jd)), some, e.longitudes);
    e.have = union_of(e.have, bodies);
  }

  SpeedClock clock_;
  const Options& options_;
  // Enough for the moments that a table a day apart still needs: each moment brings four new
  // ones (jd + 0.5, 1, 2 and 4), and each is needed again until eight moments later.
  std::array<Entry, 48> entries_{};
  std::size_t used_ = 0;
  std::size_t next_ = 0;
  Range range_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  const Positions* known_ = nullptr;
};

// longitude_speeds at the moment jd on the clock's scale, the longitudes from `nodes`.  In TT
// every body's is its longitude_speed bit for bit.  In UT the differences are taken over
// moments spaced in UT, jd +- h and 2h each taken to TT with its own Delta T, and divided by
// their span in TT, so that a table's moments share them; a body whose five points do not fit
// in its segment takes its longitude_speed at the moment's TT.  `likely`: the bodies each
// offset is expected to be needed for at other moments of the same call (computed along).
void speeds_at(double jd, const SpeedClock& clock, const Options& options, SpeedNodes& nodes,
               const std::array<BodySet, kSpeedSteps.size()>& likely, Speeds& out) {
  const double jd_tt = clock.tt(jd);
  // The TT of jd + kSpeedSteps[k] (side 0) and jd - kSpeedSteps[k] (side 1), each taken once.
  std::array<std::array<double, 2>, kSpeedSteps.size()> node_tt{};
  if (clock.ut) {
    for (std::size_t k = 0; k < kSpeedSteps.size(); ++k) {
      node_tt[k] = {clock.tt(jd + kSpeedSteps[k]), clock.tt(jd - kSpeedSteps[k])};
    }
  }
  std::array<double, kBodySlots> width{};  // 0: this body's speed is its own longitude_speed
  std::array<BodySet, kSpeedSteps.size()> needed;
  needed.fill(BodySet::none());
  std::vector<Event> unused;
  for (int i = 0; i < kBodySlots; ++i) {
    const auto body = static_cast<Body>(i);
    out[static_cast<std::size_t>(i)] = std::nan("");
    if (i < kFirstBody || !options.bodies.contains(body)) continue;
    const bool planet = i >= index(Body::Mercury) && i <= index(Body::Pluto);
    BodyScan scan(body, options, 1.0, unused);
    scan.use_speed_width();
    const double h = scan.half_width();
    const std::size_t near = speed_step_of(h);
    const std::size_t far = speed_step_of(2.0 * h);
    if ((options.minor_only && planet) || near == kSpeedSteps.size() || far == kSpeedSteps.size() ||
        !(clock.ut ? scan.fits(node_tt[far][1], node_tt[far][0], jd_tt)
                   : scan.five_points_fit(jd_tt))) {
      // Not among the bodies compute gives, an unusual width, or near a segment's edge.
      out[static_cast<std::size_t>(i)] = longitude_speed(body, jd_tt, options);
      continue;
    }
    width[static_cast<std::size_t>(i)] = h;
    needed[near] = needed[near].with(body);
    needed[far] = needed[far].with(body);
  }
  // longitude[2k] at jd + kSpeedSteps[k], longitude[2k + 1] at jd - kSpeedSteps[k].
  std::array<const Longitudes*, 2 * kSpeedSteps.size()> longitude{};
  for (std::size_t k = 0; k < kSpeedSteps.size(); ++k) {
    if (needed[k].empty()) continue;
    longitude[2 * k] = &nodes.at(jd + kSpeedSteps[k], needed[k], likely[k]);
    longitude[2 * k + 1] = &nodes.at(jd - kSpeedSteps[k], needed[k], likely[k]);
  }
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const double h = width[slot];
    if (!(h > 0.0)) continue;
    const std::size_t near = speed_step_of(h);
    const std::size_t far = speed_step_of(2.0 * h);
    const double span = clock.ut ? (node_tt[near][0] - node_tt[near][1]) / 2.0 : h;
    out[slot] =
        BodyScan::five_point((*longitude[2 * near])[slot], (*longitude[2 * near + 1])[slot],
                             (*longitude[2 * far])[slot], (*longitude[2 * far + 1])[slot], span);
  }
}

// The bodies that each offset of the differences serves at moments a whole number of `step`
// apart: at a node jd + kSpeedSteps[k], the other moments of the table take it as another
// offset, so the node is computed at once for their bodies too.  None where the step is not
// a whole number of half days (no two moments then share a node).
std::array<BodySet, kSpeedSteps.size()> shared_bodies(double step, const Options& options) {
  std::array<BodySet, kSpeedSteps.size()> likely;
  likely.fill(BodySet::none());
  if (!(step > 0.0) || step > 8.0 || std::floor(2.0 * step) != 2.0 * step) return likely;
  std::array<BodySet, kSpeedSteps.size()> by_step;
  by_step.fill(BodySet::none());
  std::vector<Event> unused;
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const auto body = static_cast<Body>(i);
    if (!options.bodies.contains(body)) continue;
    BodyScan scan(body, options, 1.0, unused);
    scan.use_speed_width();
    for (const double days : {scan.half_width(), 2.0 * scan.half_width()}) {
      const std::size_t k = speed_step_of(days);
      if (k < kSpeedSteps.size()) by_step[k] = by_step[k].with(body);
    }
  }
  // Node jd + a (a = +-kSpeedSteps[k]) is, for the moment jd + m step, the offset a - m step.
  for (std::size_t k = 0; k < kSpeedSteps.size(); ++k) {
    for (std::size_t j = 0; j < kSpeedSteps.size(); ++j) {
      for (const double sign : {1.0, -1.0}) {
        const double m = (kSpeedSteps[k] - sign * kSpeedSteps[j]) / step;
        if (m == std::floor(m)) likely[k] = SpeedNodes::union_of(likely[k], by_step[j]);
      }
    }
  }
  return likely;
}

}  // namespace

void longitude_speeds(double jd_tt, const Options& options, Speeds& out) {
  const SpeedClock clock;
  SpeedNodes nodes(clock, options);
  std::array<BodySet, kSpeedSteps.size()> likely;
  likely.fill(BodySet::none());
  speeds_at(jd_tt, clock, options, nodes, likely, out);
}

void longitude_speeds_ut(double jd_ut, double delta_t, const Options& options, Speeds& out) {
  range_speeds(Range{jd_ut, jd_ut, 1.0}, 0, 1, true, delta_t, options, &out);
}

void range_speeds(const Range& range, std::size_t first, std::size_t count, bool ut, double delta_t,
                  const Options& options, Speeds* out, const Positions* known) {
  const SpeedClock clock{ut, delta_t};
  SpeedNodes nodes(clock, options);
  nodes.know(range, first, count, known);
  std::array<BodySet, kSpeedSteps.size()> likely;
  likely.fill(BodySet::none());
  if (count > 1) likely = shared_bodies(range.step, options);
  for (std::size_t k = 0; k < count; ++k) {
    speeds_at(range.at(first + k).julian_day, clock, options, nodes, likely, out[k]);
  }
}

std::vector<Event> find_events(double from_jd_tt, double to_jd_tt, const Options& options,
                               unsigned threads) {
  std::vector<Event> events;
  find_events(
      from_jd_tt, to_jd_tt, options, [&events](const Event& e) { events.push_back(e); }, threads);
  return events;
}

}  // namespace astrekon
