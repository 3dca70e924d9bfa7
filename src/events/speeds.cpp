// The speeds of speed.hpp.  In the default ephemeris they are the derivatives that its
// evaluation carries (api/default_compute.hpp): one computation with speeds gives every body's.
// As written they are the five-point differences of the longitudes that the station search
// takes (events.hpp), shared between moments of a range a whole number of half days apart.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "events/events.hpp"

namespace astrekon {

namespace {

// The options of a computation of speeds in the default ephemeris: the bodies asked for all
// computed (minor_only does not leave the planets out of the speeds) and their speeds formed.
Options analytic(const Options& options) {
  Options o = options;
  o.minor_only = false;
  o.speeds = true;
  return o;
}

// The longitude speeds of the bodies of options.bodies from positions with speeds; NaN for the
// others.
void speeds_of(const Positions& p, const Options& options, Speeds& out) {
  for (int i = 0; i < kBodySlots; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const bool wanted = i >= kFirstBody && options.bodies.contains(static_cast<Body>(i));
    out[slot] = wanted ? p.slots[slot].longitude_speed : std::nan("");
  }
}

// Whether positions carry the speeds of every body of options.bodies.
bool carries_speeds(const Positions& p, const Options& options) {
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (options.bodies.contains(static_cast<Body>(i)) && !(b.computed && b.has_speeds))
      return false;
  }
  return true;
}

}  // namespace

double longitude_speed(Body body, double jd_tt, const Options& options) {
  if (!has_position(body, centuries_since_1900(jd_tt), options.ephemeris)) return std::nan("");
  if (options.ephemeris == Ephemeris::Refitted) {
    Options one = analytic(options);
    one.bodies = BodySet::none().with(body);
    return compute_body(body, Moment::from_julian_day(jd_tt), one).longitude_speed;
  }
  return detail::scan_speed(body, jd_tt, options);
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
        if (range_.at(first_ + k).julian_day() == jd && holds(known_[k], need)) {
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
  for (int i = 0; i < kBodySlots; ++i) {
    const auto body = static_cast<Body>(i);
    out[static_cast<std::size_t>(i)] = std::nan("");
    if (i < kFirstBody || !options.bodies.contains(body)) continue;
    const bool planet = i >= index(Body::Mercury) && i <= index(Body::Pluto);
    const double h = detail::scan_speed_half_width(body);
    const std::size_t near = speed_step_of(h);
    const std::size_t far = speed_step_of(2.0 * h);
    const double first = clock.ut ? node_tt[far][1] : jd_tt - 2.0 * h;
    const double last = clock.ut ? node_tt[far][0] : jd_tt + 2.0 * h;
    if ((options.minor_only && planet) || near == kSpeedSteps.size() || far == kSpeedSteps.size() ||
        !detail::scan_points_fit(body, options, first, last, jd_tt)) {
      // Not among the bodies compute gives, an unusual width, or near a segment's edge.
      out[static_cast<std::size_t>(i)] = longitude_speed(body, jd_tt, options);
      continue;
    }
    width[static_cast<std::size_t>(i)] = h;
    needed[near] = needed[near].with(body);
    needed[far] = needed[far].with(body);
  }
  // longitude[2k] at jd + kSpeedSteps[k], longitude[2k + 1] at jd - kSpeedSteps[k].
  // Copied, not referred to: an entry the cache found may be the next it reuses, for a later
  // offset of this same moment.
  std::array<Longitudes, 2 * kSpeedSteps.size()> longitude{};
  for (std::size_t k = 0; k < kSpeedSteps.size(); ++k) {
    if (needed[k].empty()) continue;
    longitude[2 * k] = nodes.at(jd + kSpeedSteps[k], needed[k], likely[k]);
    longitude[2 * k + 1] = nodes.at(jd - kSpeedSteps[k], needed[k], likely[k]);
  }
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const double h = width[slot];
    if (!(h > 0.0)) continue;
    const std::size_t near = speed_step_of(h);
    const std::size_t far = speed_step_of(2.0 * h);
    const double span = clock.ut ? (node_tt[near][0] - node_tt[near][1]) / 2.0 : h;
    out[slot] =
        detail::five_point_motion(longitude[2 * near][slot], longitude[2 * near + 1][slot],
                                  longitude[2 * far][slot], longitude[2 * far + 1][slot], span);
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
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const auto body = static_cast<Body>(i);
    if (!options.bodies.contains(body)) continue;
    const double h = detail::scan_speed_half_width(body);
    for (const double days : {h, 2.0 * h}) {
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
  if (options.ephemeris == Ephemeris::Refitted) {
    speeds_of(compute(Moment::from_julian_day(jd_tt), analytic(options)), options, out);
    return;
  }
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
  if (options.ephemeris == Ephemeris::Refitted) {
    for (std::size_t k = 0; k < count; ++k) {
      if (known != nullptr && carries_speeds(known[k], options)) {
        speeds_of(known[k], options, out[k]);
      } else {
        const double jd_tt = clock.tt(range.at(first + k).julian_day());
        speeds_of(compute(Moment::from_julian_day(jd_tt), analytic(options)), options, out[k]);
      }
    }
    return;
  }
  SpeedNodes nodes(clock, options);
  nodes.know(range, first, count, known);
  std::array<BodySet, kSpeedSteps.size()> likely;
  likely.fill(BodySet::none());
  if (count > 1) likely = shared_bodies(range.step, options);
  for (std::size_t k = 0; k < count; ++k) {
    speeds_at(range.at(first + k).julian_day(), clock, options, nodes, likely, out[k]);
  }
}

}  // namespace astrekon
