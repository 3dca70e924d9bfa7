// Exact aspects over a span of time: between two moving bodies, and from moving bodies to the
// fixed points of a natal chart (transits, returns).
//
// Long because the sampling, the turns of the relative motion between samples and the
// refinement of each root serve both searches; each is a function of its own.
//
// An aspect is exact when the difference D of two longitudes (or of a longitude and a natal
// point's) equals one of the aspect's angles, +a or -a modulo 360 degrees.  Each body's
// longitude and motion are sampled at the shortest event scan step of the bodies searched
// (half a day with the Moon, else two days with Mercury, else five or ten), at moments anchored
// to a fixed epoch (detail::ScanGrid) so that every search finds an aspect from the same samples
// and at the same time whatever its bounds and threads, so that D moves
// less than 180 degrees between two samples (the Moon under 8 degrees and any other body under
// 12 in half a day).  Between samples D may turn where the relative motion V = dD/dt changes
// sign, and two bodies can come within hours of each other's speed twice (Mercury and Venus,
// Neptune and Pluto, measured over 1800-2200), so no fixed step holds a single turn.  Instead
// each stretch between samples is shown monotonic by a bound K on |dV/dt|, the sum of the two
// bodies' acceleration bounds (in the table of scan steps, detail::kScanSteps): when V has the same
// sign at both ends and |V(a)| + |V(b)| > K (b - a), V cannot reach zero in between.  A stretch
// that this does not clear is halved until it is so short that a turn inside it could carry D no
// more than 0.00001 degrees (K h^2 / 8, below the longitudes' single-precision rounding) beyond its
// ends; a stretch that short whose ends move opposite ways is split where V changes sign.  Each
// monotonic part crosses every aspect angle between its ends exactly once, and the crossing is
// bisected to one second.  The motions are central differences of the longitudes over the
// event scan's half-widths (at least six hours either side), cut at the edges of Pluto's and
// the minor bodies' correction segments as in the event search.
#include "events/aspect_search.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <thread>
#include <tuple>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "engine/core/angles.hpp"
#include "events/events.hpp"

namespace astrekon {
namespace {

constexpr double kSecond = 1.0 / 86400.0;
// The span is searched a window at a time, the windows cut at multiples of this many days (ten
// years) from the grid's epoch, and each window's events are sorted and passed on before the
// next: few windows, so that the threads meet seldom, and the memory a window takes (its samples
// and events) stays small.
constexpr double kWindow = 3660.0;
// The least half-width of a motion's central difference, days.
constexpr double kLeastHalfWidth = 0.25;
// What the single-precision rounding of the longitudes can add to one body's motion, degrees
// a day: 0.000015 degrees at each end of a difference at least half a day wide.
constexpr double kMotionNoise = 1.0e-4;
// A stretch is halved until a turn inside it could carry the difference no further than this
// beyond its ends, degrees.
constexpr double kHiddenTurn = 1.0e-5;
// ... or until it is this short, days.
constexpr double kShortestStretch = 1.0 / 1024.0;
// Where the relative motion changes sign is found to this, days.
constexpr double kTurnResolution = 1.0e-4;
// The samples a job takes, and the stretches between them a job searches: a window of ten years
// at the Moon's half-day step holds some 7300, at ten days 366.
constexpr std::size_t kPartStretches = 64;

double circle(double degrees) {
  return circle_degrees(degrees);
}

// Bisects [a, b] to the moment where `past` turns true; past(a) is false, past(b) true.
template <typename Past>
double bisect(double a, double b, double resolution, Past past) {
  while (b - a > resolution) {
    const double mid = a + (b - a) / 2.0;
    if (!(mid > a && mid < b)) break;  // the days are too coarse here for the resolution
    if (past(mid)) {
      b = mid;
    } else {
      a = mid;
    }
  }
  return a + (b - a) / 2.0;
}

// A longitude and the motion in longitude at one moment.
struct Sample {
  double longitude = 0.0;  // degrees
  double motion = 0.0;     // degrees a day
};

// One moving body: its longitude and its motion at any moment.
class Mover {
 public:
  Mover(Body body, const Options& options)
      : body_(body),
        options_(options),
        bound_(detail::event_scan(body).acceleration),
        half_width_(std::max(detail::event_scan(body).half_width, kLeastHalfWidth)),
        edges_(detail::correction_edges(body, options.ephemeris)) {}

  Body body() const { return body_; }
  double bound() const { return bound_; }

  double longitude(double jd) const { return detail::search_longitude(body_, jd, options_); }

  // The moments at which the body has a position (detail::position_span).
  detail::PositionSpan span() const { return detail::position_span(body_, options_.ephemeris); }

  // The motion in longitude, degrees a day: the central difference over the half-width either
  // side, of the longitudes continued from the segment that holds jd (detail::continued_longitude:
  // a difference cut at an edge would be centred off jd and put a turn up to half a day off).
  double motion(double jd) const {
    if (options_.ephemeris == Ephemeris::Refitted) return detail::search_speed(body_, jd, options_);
    const auto at = [this](double t) { return longitude(t); };
    const double a = jd - half_width_;
    const double b = jd + half_width_;
    return signed_angle(detail::continued_longitude(edges_, jd, b, at) -
                        detail::continued_longitude(edges_, jd, a, at)) /
           (b - a);
  }

  Sample sample(double jd) const { return {longitude(jd), motion(jd)}; }

  bool in_fitted_range(double jd) const {
    return inside_fitted_range(body_, centuries_since_1900(jd), options_.ephemeris);
  }

 private:
  Body body_;
  const Options& options_;
  double bound_;
  double half_width_;
  std::vector<double> edges_;
};

// A value of the difference at which an aspect is exact.
struct Target {
  double value = 0.0;  // degrees 0..360
  Aspect aspect = Aspect::Conjunction;
  const NatalPoint* natal = nullptr;  // the natal point, for a transit
};

// The values of the difference at which each aspect of the set is exact, around `base`.
void add_targets(std::vector<Target>& out, double base, AspectSet aspects,
                 const NatalPoint* natal) {
  for (int k = 0; k < kAspectCount; ++k) {
    const auto aspect = static_cast<Aspect>(k);
    if (!aspects.contains(aspect)) continue;
    const double angle = definition(aspect).angle;
    out.push_back({circle(base + angle), aspect, natal});
    if (angle != 0.0 && angle != 180.0) out.push_back({circle(base - angle), aspect, natal});
  }
}

// The difference followed through a window: the longitude of `b` minus that of `a` for a pair,
// or the longitude of `a` alone (against the natal points' targets) for transits.
class Line {
 public:
  Line(const Mover& a, const Mover* b, const std::vector<Target>& targets,
       std::vector<AspectEvent>& out)
      : a_(a),
        b_(b),
        bound_(a.bound() + (b != nullptr ? b->bound() : 0.0)),
        noise_(kMotionNoise * (b != nullptr ? 2.0 : 1.0)),
        targets_(targets),
        out_(out) {}

  // The events between the window's samples t[k] and t[k + 1] for k in [first, end), where the
  // bodies' samples are sa[k], sb[k], that lie from `from` (included) to `to` (excluded;
  // included when `last`).  Each stretch between two samples is searched by itself, so the
  // stretches of a window may be searched in parts, each part's events in the order of its
  // stretches.
  void run(const std::vector<double>& t, const std::vector<Sample>& sa,
           const std::vector<Sample>* sb, double from, double to, bool last, std::size_t first,
           std::size_t end) {
    window_ = {from, to, last};
    // Only where both bodies have a position: a stretch across an end of it is cut there.
    detail::PositionSpan has = a_.span();
    if (b_ != nullptr) {
      has.first = std::max(has.first, b_->span().first);
      has.last = std::min(has.last, b_->span().last);
    }
    for (std::size_t k = first; k < end && k + 1 < t.size(); ++k) {
      double ta = t[k];
      double tb = t[k + 1];
      if (!(tb > has.first && ta < has.last)) continue;
      Sample at_a = of(sa[k], sb != nullptr ? &(*sb)[k] : nullptr);
      Sample at_b = of(sa[k + 1], sb != nullptr ? &(*sb)[k + 1] : nullptr);
      if (ta < has.first) {
        ta = has.first;
        at_a = at(ta);
      }
      if (tb > has.last) {
        tb = has.last;
        at_b = at(tb);
      }
      stretch(ta, at_a, tb, at_b);
    }
  }

 private:
  Sample of(const Sample& a, const Sample* b) const {
    if (b == nullptr) return a;
    return {b->longitude - a.longitude, b->motion - a.motion};
  }

  double difference(double jd) const {
    const double a = a_.longitude(jd);
    return b_ != nullptr ? b_->longitude(jd) - a : a;
  }

  Sample at(double jd) const {
    const Sample a = a_.sample(jd);
    if (b_ == nullptr) return a;
    const Sample b = b_->sample(jd);
    return {b.longitude - a.longitude, b.motion - a.motion};
  }

  // A stretch between two samples: cleared as monotonic, halved, or split at its turn.
  void stretch(double a, const Sample& at_a, double b, const Sample& at_b) {
    const double h = b - a;
    const bool same_way = (at_a.motion < 0.0) == (at_b.motion < 0.0);
    if (same_way && std::fabs(at_a.motion) + std::fabs(at_b.motion) > bound_ * h + noise_) {
      monotonic(a, at_a.longitude, b, at_b.longitude);
      return;
    }
    const double m = a + h / 2.0;
    if (bound_ * h * h / 8.0 > kHiddenTurn && h > kShortestStretch && m > a && m < b) {
      const Sample at_m = at(m);
      stretch(a, at_a, m, at_m);
      stretch(m, at_m, b, at_b);
      return;
    }
    if (same_way) {
      monotonic(a, at_a.longitude, b, at_b.longitude);
      return;
    }
    const bool backward_at_a = at_a.motion < 0.0;
    const double s = bisect(a, b, kTurnResolution,
                            [&](double x) { return (at(x).motion < 0.0) != backward_at_a; });
    const double d_s = difference(s);
    monotonic(a, at_a.longitude, s, d_s);
    monotonic(s, d_s, b, at_b.longitude);
  }

  // The crossings of a stretch in which the difference moves one way only: moving forward,
  // every target in (d_a, d_a + d]; moving back, every target in (d_a + d, d_a].
  void monotonic(double a, double d_a, double b, double d_b) {
    const double d = signed_angle(d_b - d_a);
    if (d == 0.0) return;
    for (const Target& target : targets_) {
      if (d > 0.0) {
        const double x = circle(target.value - d_a);
        if (!(x > 0.0 && x <= d)) continue;
        add(bisect(a, b, kSecond,
                   [&](double t) { return signed_angle(difference(t) - target.value) >= 0.0; }),
            target);
      } else {
        const double x = circle(d_a - target.value);
        if (!(x < -d)) continue;
        add(bisect(a, b, kSecond,
                   [&](double t) { return signed_angle(difference(t) - target.value) < 0.0; }),
            target);
      }
    }
  }

  void add(double t, const Target& target) {
    if (!window_.holds(t)) return;
    AspectEvent e;
    e.jd_tt = t;
    e.body = a_.body();
    e.moving = point(a_.body());
    e.aspect = target.aspect;
    e.longitude = circle(a_.longitude(t));
    e.retrograde = a_.motion(t) < 0.0;
    e.in_fitted_range = a_.in_fitted_range(t);
    if (b_ != nullptr) {
      e.other = point(b_->body());
      e.other_longitude = circle(b_->longitude(t));
      e.other_retrograde = b_->motion(t) < 0.0;
      e.in_fitted_range = e.in_fitted_range && b_->in_fitted_range(t);
    } else {
      e.other = target.natal->point;
      e.natal = true;
      e.other_longitude = circle(target.natal->longitude);
    }
    out_.push_back(e);
  }

  const Mover& a_;
  const Mover* b_;
  double bound_;
  double noise_;
  const std::vector<Target>& targets_;
  std::vector<AspectEvent>& out_;
  detail::WindowSpan window_;
};

bool wanted(Body body, const Options& options) {
  if (!options.bodies.contains(body)) return false;
  const int i = index(body);
  return !(options.minor_only && i >= index(Body::Mercury) && i <= index(Body::Pluto));
}

bool earlier(const AspectEvent& x, const AspectEvent& y) {
  return std::make_tuple(x.jd_tt, index(x.body), static_cast<int>(x.other), index(x.aspect)) <
         std::make_tuple(y.jd_tt, index(y.body), static_cast<int>(y.other), index(y.aspect));
}

// Runs job(i) for i = 0..n-1 on up to `threads` threads, the calling thread among them.  Should
// a thread fail to start, the others take its share.
template <typename Job>
void share(std::size_t n, unsigned threads, Job job) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  const std::size_t helpers = std::min<std::size_t>(threads > 1 ? threads - 1 : 0, n);
  pool.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      pool.emplace_back(work);
    } catch (const std::exception&) {
      break;
    }
  }
  work();
  for (std::thread& th : pool) th.join();
}

// The search of a span: the movers sampled a window at a time, and each line run through it.
// Each line keeps its own list of events, so the lines may run on many threads at once.
class Search {
 public:
  Search(const Options& options, unsigned threads, double step_scale)
      : options_(options), threads_(threads) {
    for (int i = kFirstBody; i <= kLastBody; ++i) {
      const auto body = static_cast<Body>(i);
      if (!wanted(body, options)) continue;
      movers_.emplace_back(body, options_);
      step_ = std::min(step_, detail::aspect_sample_step(body) * step_scale);
    }
  }

  const std::vector<Mover>& movers() const { return movers_; }

  // A line: mover a against mover b (b < 0: against the natal targets alone).
  void add_line(std::size_t a, long b, std::vector<Target> targets) {
    lines_.push_back({a, b, std::move(targets)});
  }

  void run(double from, double to, const AspectEventSink& sink) {
    if (lines_.empty()) return;
    std::vector<std::vector<AspectEvent>> found;
    std::vector<AspectEvent> window;
    for (double start = from; start < to;) {
      // At least one representable day further, where a window is below the days' resolution.
      const double end = std::min(detail::ScanGrid(kWindow).next_after(start), to);
      const bool last = !(end < to);
      sample(start, end);
      // Each line's stretches in parts of kPartStretches, one job a part, so that the threads
      // share the work however few the lines; the parts' events are gathered in the order of
      // the lines and their stretches, as one thread finds them.
      const std::size_t stretches = times_.size() - 1;
      const std::size_t parts = (stretches + kPartStretches - 1) / kPartStretches;
      found.resize(lines_.size() * parts);
      share(found.size(), threads_, [&](std::size_t job) {
        const LineOfPair& wanted = lines_[job / parts];
        const std::size_t part = job % parts;
        found[job].clear();
        const Mover* b = wanted.b >= 0 ? &movers_[static_cast<std::size_t>(wanted.b)] : nullptr;
        Line line(movers_[wanted.a], b, wanted.targets, found[job]);
        line.run(times_, samples_[wanted.a],
                 wanted.b >= 0 ? &samples_[static_cast<std::size_t>(wanted.b)] : nullptr, start,
                 end, last, part * kPartStretches, (part + 1) * kPartStretches);
      });
      window.clear();
      for (const std::vector<AspectEvent>& f : found)
        window.insert(window.end(), f.begin(), f.end());
      std::sort(window.begin(), window.end(), earlier);
      for (const AspectEvent& e : window) sink(e);
      start = end;
    }
  }

 private:
  struct LineOfPair {
    std::size_t a;
    long b;
    std::vector<Target> targets;
  };

  // Every mover's samples at the window's moments: the moments of the grid at the common step
  // (detail::ScanGrid) from the last at or before start to the first at or after end, so that
  // every search brackets an aspect between the same two samples whatever its bounds.
  void sample(double start, double end) {
    const detail::ScanGrid grid(step_);
    double n = grid.last_at_or_before(start);
    times_.clear();
    times_.push_back(std::min(grid.at(n), start));
    while (times_.back() < end) {
      n += 1.0;
      times_.push_back(std::max(grid.at(n), std::nextafter(times_.back(), HUGE_VAL)));
    }
    samples_.resize(movers_.size());
    for (std::vector<Sample>& s : samples_) s.resize(times_.size());
    // One job a mover's part of kPartStretches samples, so that every thread has work.
    const std::size_t parts = (times_.size() + kPartStretches - 1) / kPartStretches;
    share(movers_.size() * parts, threads_, [&](std::size_t job) {
      const std::size_t i = job / parts;
      const std::size_t first = job % parts * kPartStretches;
      const std::size_t last = std::min(times_.size(), first + kPartStretches);
      for (std::size_t k = first; k < last; ++k) samples_[i][k] = movers_[i].sample(times_[k]);
    });
  }

  const Options& options_;
  unsigned threads_;
  double step_ = HUGE_VAL;
  std::vector<Mover> movers_;
  std::vector<LineOfPair> lines_;
  std::vector<double> times_;
  std::vector<std::vector<Sample>> samples_;
};

bool valid_span(double from, double to, double step_scale) {
  return std::isfinite(from) && std::isfinite(to) && from <= to && step_scale > 0.0;
}

}  // namespace

namespace detail {

double aspect_sample_step(Body body) {
  return event_scan(body).step;
}

void find_aspect_events_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                               AspectSet aspects, const AspectEventSink& sink, unsigned threads,
                               double step_scale) {
  if (!valid_span(from_jd_tt, to_jd_tt, step_scale) || aspects.empty()) return;
  Search search(options, threads, step_scale);
  std::vector<Target> targets;
  add_targets(targets, 0.0, aspects, nullptr);
  const std::size_t n = search.movers().size();
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) search.add_line(a, static_cast<long>(b), targets);
  }
  search.run(from_jd_tt, to_jd_tt, sink);
}

void find_transits_scaled(double from_jd_tt, double to_jd_tt, const Options& options,
                          const NatalPoint* natal, std::size_t count, AspectSet aspects,
                          const AspectEventSink& sink, unsigned threads, double step_scale) {
  if (!valid_span(from_jd_tt, to_jd_tt, step_scale) || aspects.empty() || count == 0) return;
  std::vector<Target> targets;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::isfinite(natal[i].longitude))
      add_targets(targets, natal[i].longitude, aspects, &natal[i]);
  }
  if (targets.empty()) return;
  Search search(options, threads, step_scale);
  for (std::size_t a = 0; a < search.movers().size(); ++a) search.add_line(a, -1, targets);
  search.run(from_jd_tt, to_jd_tt, sink);
}

}  // namespace detail

void find_aspect_events(double from_jd_tt, double to_jd_tt, const Options& options,
                        AspectSet aspects, const AspectEventSink& sink, unsigned threads) {
  detail::find_aspect_events_scaled(from_jd_tt, to_jd_tt, options, aspects, sink, threads, 1.0);
}

std::vector<AspectEvent> find_aspect_events(double from_jd_tt, double to_jd_tt,
                                            const Options& options, AspectSet aspects,
                                            unsigned threads) {
  std::vector<AspectEvent> events;
  find_aspect_events(
      from_jd_tt, to_jd_tt, options, aspects,
      [&events](const AspectEvent& e) { events.push_back(e); }, threads);
  return events;
}

void find_transits(double from_jd_tt, double to_jd_tt, const Options& options,
                   const NatalPoint* natal, std::size_t count, AspectSet aspects,
                   const AspectEventSink& sink, unsigned threads) {
  detail::find_transits_scaled(from_jd_tt, to_jd_tt, options, natal, count, aspects, sink, threads,
                               1.0);
}

std::vector<AspectEvent> find_transits(double from_jd_tt, double to_jd_tt, const Options& options,
                                       const std::vector<NatalPoint>& natal, AspectSet aspects,
                                       unsigned threads) {
  std::vector<AspectEvent> events;
  find_transits(
      from_jd_tt, to_jd_tt, options, natal.data(), natal.size(), aspects,
      [&events](const AspectEvent& e) { events.push_back(e); }, threads);
  return events;
}

std::vector<AspectEvent> find_returns(double from_jd_tt, double to_jd_tt, Body body,
                                      double natal_longitude, const Options& options) {
  Options one = options;
  one.bodies = BodySet::none().with(body);
  const NatalPoint natal{point(body), natal_longitude};
  return find_transits(from_jd_tt, to_jd_tt, one, std::vector<NatalPoint>{natal},
                       AspectSet::none().with(Aspect::Conjunction));
}

}  // namespace astrekon
