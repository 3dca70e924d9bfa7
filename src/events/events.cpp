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
// carries over a sign's edge enters the sign at that moment.  As written, far outside a minor
// body's fitted span, the longitude may also step by half a turn (BodyScan::ingresses): one
// ingress into the sign it lands in, and no station.
//
// Long because one body's scan (BodyScan) and the search of the windows on many threads
// (WindowSearch) are read together: the threads run exactly the scans one thread runs.
#include "events/events.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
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
// The middle of a sign edge's last bracket lies within half a second's motion of the edge (the
// Moon's is under 1e-4 degrees); one farther away than this is at a step of the longitude.
constexpr double kStepDegrees = 1.0;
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
  // Room for every body's edges today, so that the table is walked once (left unset: written).
  std::size_t room = 4096;
  std::unique_ptr<double[]> t(new double[room]);
  const std::size_t n = detail::correction_segment_edges(index, t.get(), room, refitted);
  if (n > room) {
    room = n;
    t.reset(new double[room]);
    detail::correction_segment_edges(index, t.get(), room, refitted);
  }
  std::vector<double> jd;
  jd.reserve(n);
  for (std::size_t k = 0; k < n; ++k) jd.push_back(kJulianDay1900 + t[k] * kDaysPerCentury);
  // The table order is a few ascending runs (a series' segments, then the written ones): merge
  // each run into those before it rather than sort them all.
  std::vector<double> sorted, merged;
  std::size_t run = 0;
  for (std::size_t k = 1; k <= jd.size(); ++k) {
    if (k == jd.size() || jd[k] < jd[k - 1]) {
      merged.clear();
      std::merge(sorted.begin(), sorted.end(), jd.begin() + static_cast<std::ptrdiff_t>(run),
                 jd.begin() + static_cast<std::ptrdiff_t>(k), std::back_inserter(merged));
      sorted.swap(merged);
      run = k;
    }
  }
  jd.swap(sorted);
  jd.erase(std::unique(jd.begin(), jd.end()), jd.end());
  return jd;
}

// The same edges, made once for every body of an ephemeris (at its first use: a single chart
// needs one) and then shared: a scan, and every call of longitude_speed, takes them from here
// without allocating or sorting.
const std::vector<double>& shared_segment_edges(Body body, Ephemeris ephemeris) {
  using PerBody = std::array<std::vector<double>, kBodySlots>;
  const auto make = [](Ephemeris e) {
    PerBody edges;
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      edges[static_cast<std::size_t>(i)] = segment_edges(static_cast<Body>(i), e);
    }
    return edges;
  };
  const auto slot = static_cast<std::size_t>(index(body));
  if (ephemeris == Ephemeris::Refitted) {
    static const PerBody kRefitted = make(Ephemeris::Refitted);
    return kRefitted[slot];
  }
  static const PerBody kAsWritten = make(Ephemeris::AsWritten);
  return kAsWritten[slot];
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
    return (8.0 * motion_angle(plus - minus) - motion_angle(plus2 - minus2)) / (12.0 * h);
  }

  // A difference of two longitudes for a motion, degrees: signed_angle's, within a quarter turn
  // either way, which no body moves over a difference's span (four days at most; the Moon's
  // 15 degrees a day over one); beyond it, the half turn taken off.  So a longitude that steps
  // by half a turn between the points (as written, far outside a minor body's fitted span:
  // ingresses) gives the motion on either side, not a station pair at the step.
  static double motion_angle(double degrees) {
    const double x = signed_angle(degrees);
    if (x > 90.0) return x - 180.0;
    if (x < -90.0) return x + 180.0;
    return x;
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
    window_ = {from, to, last};
    // Only where the body has a position: its appearance there is no ingress.
    const detail::PositionSpan has = detail::position_span(body_, options_.ephemeris);
    if (!(from <= has.last && to >= has.first)) return;
    const detail::ScanGrid grid(scan_.step);
    double k = grid.last_at_or_before(from);
    double a = std::max(std::min(grid.at(k), from), has.first);
    double lon_a = longitude(a);
    double motion_a = has_stations(body_) ? motion(a) : 0.0;
    MoonSample moon_a = body_ == Body::Moon ? moon(a) : MoonSample{};
    while (a < to && a < has.last) {
      // Far from the present a step may be below a Julian day's resolution: the sample then
      // moves on to the next representable day.
      k += 1.0;
      const double b = std::min(std::max(grid.at(k), std::nextafter(a, HUGE_VAL)), has.last);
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
  double longitude(double jd) const { return detail::search_longitude(body_, jd, options_); }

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

  // The motion in longitude, degrees a day.  Given jd (TT), it returns in the default
  // ephemeris the body's longitude speed, the derivative its evaluation carries
  // (detail::search_speed), so that a station is a root of the speed itself and the retrograde
  // flag of compute (its sign) changes exactly there.  As written, whose single-precision
  // longitudes have no derivative, the five-point central difference over h and 2h either side,
  // h the scan's half-width:
  //   (8 (L(jd + h) - L(jd - h)) - (L(jd + 2h) - L(jd - 2h))) / 12h,
  // exact for a longitude of degree four, where the three-point difference (L(jd + h) -
  // L(jd - h)) / 2h errs by h^2 / 6 times the third derivative and so moves a station by
  // minutes, opposite ways for retrograde and direct.  Near an edge of the segment that holds
  // jd, where the five points do not fit, the same difference of the longitudes continued from
  // that segment (continued_longitude): a difference cut at the edge would be centred off jd,
  // by up to h, and move a station by hours.
  double motion(double jd) const {
    if (options_.ephemeris == Ephemeris::Refitted) return detail::search_speed(body_, jd, options_);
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

  // The ingresses of a stretch in which the longitude is monotonic.  A longitude that steps
  // rather than moves does not pass the signs it jumps over: as written, far outside a minor
  // body's fitted span, the geocentric longitude's arctangent turns half a circle where the
  // body's projected distance from the Sun falls below the Earth's, and every edge between the
  // two longitudes is bisected to that moment; of those only the ingress into the sign the
  // longitude lands in is kept (add_ingress).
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
  bool kept(double t) const { return window_.holds(t); }

  void add_ingress(double t, double edge, bool retrograde) {
    if (!kept(t)) return;
    const double lon = longitude(t);
    const int edge_sign = static_cast<int>(std::lround(circle(edge) / 30.0)) % 12;
    const int entered = retrograde ? (edge_sign + 11) % 12 : edge_sign;
    // At a step of the longitude (ingresses) the middle of the last bracket lies far from the
    // edge, or the longitude just past it far from the middle's: only the ingress into the sign
    // the longitude lands in is kept, with the longitude it lands at.  (Just past an ordinary
    // crossing the single-precision longitude as written may still round to the edge's side.)
    const double after = longitude(t + kResolution);
    double shown = lon;
    if (std::fabs(signed_angle(lon - edge)) > kStepDegrees ||
        std::fabs(signed_angle(after - lon)) > kStepDegrees) {
      if (!(std::isfinite(after) && sign_of(after) == entered)) return;
      shown = after;
    }
    Event e = make(t, EventKind::Ingress, shown);
    e.sign = entered;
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

  // An event only where the body has a longitude (far from the present the positions may
  // lose every digit).
  void add(double t, EventKind kind, double lon) {
    if (kept(t) && std::isfinite(lon)) out_.push_back(make(t, kind, lon));
  }

  Body body_;
  const Options& options_;
  detail::EventScan scan_;
  const std::vector<double>& edges_;
  std::vector<Event>& out_;
  detail::WindowSpan window_;
};

bool wanted(Body body, const Options& options) {
  if (!options.bodies.contains(body)) return false;
  const int i = index(body);
  return !(options.minor_only && i >= index(Body::Mercury) && i <= index(Body::Pluto));
}

// The order of the events: by time, body and kind, and then by sign (where a longitude steps
// across several signs at once), so that every standard library's sort gives the same order.
bool earlier(const Event& x, const Event& y) {
  if (x.jd_tt != y.jd_tt) return x.jd_tt < y.jd_tt;
  if (x.body != y.body) return index(x.body) < index(y.body);
  if (x.kind != y.kind) return static_cast<int>(x.kind) < static_cast<int>(y.kind);
  return x.sign < y.sign;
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

PositionSpan position_span(Body body, Ephemeris ephemeris) {
  if (ephemeris == Ephemeris::AsWritten || !has_fitted_range(body)) return {-HUGE_VAL, HUGE_VAL};
  const FittedSpan span = fitted_span(body, ephemeris);
  return {kJulianDay1900 + span.from * kDaysPerCentury + kSegmentMargin,
          kJulianDay1900 + span.to * kDaysPerCentury - kSegmentMargin};
}

double search_longitude(Body body, double jd, const Options& options) {
  const Moment m = Moment::from_julian_day(jd);
  if (body == Body::Moon) return compute_moon(m, options).longitude;
  if (has_position(body, m.t(), options.ephemeris)) {
    return static_cast<double>(compute_body(body, m, options).longitude);
  }
  Options written = options;
  written.ephemeris = Ephemeris::AsWritten;
  return static_cast<double>(compute_body(body, m, written).longitude);
}

double search_speed(Body body, double jd, const Options& options) {
  Options one = options;
  one.speeds = true;
  one.minor_only = false;
  one.bodies = BodySet::none().with(body);
  return compute_body(body, Moment::from_julian_day(jd), one).longitude_speed;
}

EventScan event_scan(Body body) {
  for (const ScanStepRow& row : kScanSteps) {
    if (row.body == body) return row.scan;
  }
  return kScanSteps[0].scan;  // every body has a row (the test of the table shows it)
}

std::vector<double> correction_edges(Body body, Ephemeris ephemeris) {
  return segment_edges(body, ephemeris);
}

double scan_speed(Body body, double jd_tt, const Options& options) {
  std::vector<Event> unused;
  BodyScan scan(body, options, 1.0, unused);
  return scan.speed(jd_tt);
}

double scan_speed_half_width(Body body) {
  const double h = event_scan(body).half_width;
  return h > 0.0 ? h : kSpeedHalfWidth;
}

bool scan_points_fit(Body body, const Options& options, double first, double last, double jd) {
  std::vector<Event> unused;
  const BodyScan scan(body, options, 1.0, unused);
  return scan.fits(first, last, jd);
}

double five_point_motion(double plus, double minus, double plus2, double minus2, double h) {
  return BodyScan::five_point(plus, minus, plus2, minus2, h);
}

void find_events_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                        const EventSink& sink, double step_scale, unsigned threads) {
  // An offset that is not finite leaves no longitude to search (every one would be NaN).
  if (!std::isfinite(from_jd_tt) || !std::isfinite(to_jd_tt) || to_jd_tt < from_jd_tt ||
      !(step_scale > 0.0) || !std::isfinite(options.offset)) {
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

std::vector<Event> find_events(double from_jd_tt, double to_jd_tt, const Options& options,
                               unsigned threads) {
  std::vector<Event> events;
  find_events(
      from_jd_tt, to_jd_tt, options, [&events](const Event& e) { events.push_back(e); }, threads);
  return events;
}

}  // namespace astrekon
