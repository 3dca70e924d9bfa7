// ASTREKON: aspects.  The aspects of one chart (every pair of points within an orb of an
// aspect, applying or separating), the moments two moving bodies form an aspect exactly, the
// transits of moving bodies to the points of a natal chart, and a body's returns to its natal
// longitude.
//
// Every type here is a plain struct or enum.  The computing calls of one chart (chart_aspects,
// aspects_among, aspects_between, body_motions) are reentrant and allocate nothing; the
// searches over a span of time share no state between calls and may run on many threads at
// once.
#ifndef ASTREKON_ASPECTS_HPP
#define ASTREKON_ASPECTS_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "astrekon/astrekon.h"
#include "astrekon/bodies.hpp"
#include "astrekon/member_set.hpp"
#include "astrekon/moment.hpp"
#include "astrekon/positions.hpp"

namespace astrekon {

// ---------------------------------------------------------------------------------------------
// The aspects

// An aspect: an angle between two longitudes.  The first five are the major aspects.
enum class Aspect : std::uint8_t {
  Conjunction,     //   0 degrees
  Sextile,         //  60
  Square,          //  90
  Trine,           // 120
  Opposition,      // 180
  Semisextile,     //  30
  Semisquare,      //  45
  Sesquiquadrate,  // 135
  Quincunx,        // 150
  Quintile,        //  72
  Biquintile,      // 144
};

inline constexpr int kAspectCount = 11;

// The index of an aspect, 0..kAspectCount-1 (its row in the table of definitions).
constexpr int index(Aspect aspect) {
  return static_cast<int>(aspect);
}

// One row of the table of aspects.
struct AspectDefinition {
  Aspect aspect = Aspect::Conjunction;
  std::string_view name;      // lower case: "conjunction", "sextile", ...
  std::string_view symbol;    // the usual glyph, UTF-8
  double angle = 0.0;         // degrees, 0..180
  double orb = 0.0;           // default orb between two planets, degrees
  double luminary_orb = 0.0;  // default orb when one of the two is the Sun or the Moon, degrees
  std::string_view colour;    // the colour a chart draws it in, "#rrggbb"
};

// The definition of an aspect.  The default orbs follow common modern Western practice:
// conjunction and opposition 8 degrees (10 with the Sun or the Moon), trine and square 7 (8),
// sextile 5 (6), quincunx 3 (3), semisextile, semisquare, sesquiquadrate, quintile and
// biquintile 2 (2).
ASTREKON_API const AspectDefinition& definition(Aspect aspect);

// The lower-case name of an aspect ("conjunction", ..., "biquintile").
ASTREKON_API std::string_view name(Aspect aspect);

// The aspect of a name, compared without regard to case; nullopt for an unknown name.
ASTREKON_API std::optional<Aspect> aspect_named(std::string_view name);

// A set of aspects.  The default set is the five major aspects.
class AspectSet : public MemberSet<AspectSet, Aspect, 0x7FF, 0x1F> {
 public:
  static constexpr AspectSet major() { return of_bits(0x1F); }
};

// An orb that takes the default of the aspect's definition.
inline constexpr double kDefaultOrb = -1.0;
// Orbs above this are refused (orb_of gives NaN for them).
inline constexpr double kMaxOrb = 15.0;

// The aspects to look for in a chart and their orbs.
struct AspectOptions {
  AspectSet aspects = AspectSet::major();
  // The orb of each aspect between two planets (by index(aspect)), degrees 0..kMaxOrb;
  // kDefaultOrb takes the definition's orb.
  std::array<double, kAspectCount> orbs = {kDefaultOrb, kDefaultOrb, kDefaultOrb, kDefaultOrb,
                                           kDefaultOrb, kDefaultOrb, kDefaultOrb, kDefaultOrb,
                                           kDefaultOrb, kDefaultOrb, kDefaultOrb};
  // The orb of each aspect when one of the two is the Sun or the Moon; kDefaultOrb takes the
  // definition's luminary orb.
  std::array<double, kAspectCount> luminary_orbs = {
      kDefaultOrb, kDefaultOrb, kDefaultOrb, kDefaultOrb, kDefaultOrb, kDefaultOrb,
      kDefaultOrb, kDefaultOrb, kDefaultOrb, kDefaultOrb, kDefaultOrb};
};

// The orb in force for an aspect, degrees: the option's, or the definition's for kDefaultOrb;
// NaN when the option's orb is neither kDefaultOrb nor within 0..kMaxOrb.
ASTREKON_API double orb_of(const AspectOptions& options, Aspect aspect, bool luminary);

// ---------------------------------------------------------------------------------------------
// The aspects of one chart

// A point of a chart: a body (numbered as Body), one of the chart's angles, or one of the
// points of points.hpp (the Moon's nodes and apogees, the lots).
enum class ChartPoint : std::int16_t {
  Sun = 1,
  Moon = 2,
  Mercury = 3,
  Venus = 4,
  Mars = 5,
  Jupiter = 6,
  Saturn = 7,
  Uranus = 8,
  Neptune = 9,
  Pluto = 10,
  Chiron = 11,
  Ceres = 12,
  Pallas = 13,
  Juno = 14,
  Vesta = 15,
  Ascendant = 16,
  Midheaven = 17,
  MeanNode = 18,          // the Moon's mean ascending (north) node
  TrueNode = 19,          // its true ascending node
  MeanSouthNode = 20,     // opposite the mean node
  TrueSouthNode = 21,     // opposite the true node
  MeanApogee = 22,        // Black Moon Lilith: the apogee of the Moon's mean orbit
  OsculatingApogee = 23,  // the apogee of its osculating orbit ("true" Lilith)
  Fortune = 24,           // the lot of Fortune
  Spirit = 25,            // the lot of Spirit
};

inline constexpr int kChartPointCount = 25;

// The point of a body.
constexpr ChartPoint point(Body body) {
  return static_cast<ChartPoint>(index(body));
}

// The name of a point: the body's name, "Ascendant", "Midheaven", "Mean Node", "True Node",
// "Mean South Node", "True South Node", "Lilith", "True Lilith", "Fortune", "Spirit".
ASTREKON_API std::string_view name(ChartPoint point);

// A point of a chart with its longitude and its motion.
struct PointMotion {
  ChartPoint point = ChartPoint::Sun;
  double longitude = 0.0;  // degrees
  double speed = 0.0;      // degrees a day, negative while retrograde
};

// One aspect of a chart.
struct ChartAspect {
  ChartPoint first = ChartPoint::Sun;  // the earlier of the two in the points given
  ChartPoint second = ChartPoint::Sun;
  Aspect aspect = Aspect::Conjunction;
  double separation = 0.0;  // the angle between the two longitudes, degrees 0..180
  double orb = 0.0;         // |separation - the aspect's angle|, degrees
  // The separation is moving toward the aspect's angle (from the points' speeds); false when it
  // moves away from it or does not move.
  bool applying = false;
};

// Each pair of points holds at most one aspect (the closest of those within their orbs).
inline constexpr std::size_t kMaxChartAspects =
    static_cast<std::size_t>(kChartPointCount * (kChartPointCount - 1) / 2);

// The aspects of a chart, in order of the pairs (first point, then second, as given).
struct ChartAspects {
  std::array<ChartAspect, kMaxChartAspects> items{};
  std::size_t count = 0;

  const ChartAspect* begin() const { return items.data(); }
  const ChartAspect* end() const { return items.data() + count; }
};

// The aspects among `count` points: for every pair, the aspect of options.aspects whose angle
// lies closest to the pair's separation, when it lies within the orb (orb_of, the luminary orb
// when one of the two is the Sun or the Moon).  Pairs of two angles are left out.  Writes at
// most `capacity` aspects to out and returns the number written; out may be null when capacity
// is 0.  Reentrant, allocates nothing.
ASTREKON_API std::size_t aspects_among(const PointMotion* points, std::size_t count,
                                       const AspectOptions& options, ChartAspect* out,
                                       std::size_t capacity);

// The aspects between two sets of points (a natal chart and the transits of a moment, or two
// persons' charts): for every point of `first` with every point of `second`, as aspects_among
// takes a pair (first from `first`, second from `second`).  Writes at most `capacity` aspects
// and returns the number written.  Reentrant, allocates nothing.
ASTREKON_API std::size_t aspects_between(const PointMotion* first, std::size_t first_count,
                                         const PointMotion* second, std::size_t second_count,
                                         const AspectOptions& options, ChartAspect* out,
                                         std::size_t capacity);

// The positions and speeds of the bodies in options.bodies at a moment (the speed a central
// difference of the apparent longitudes six hours either side).  Writes at most `capacity`
// points, in body order, and returns the number written.  Reentrant, allocates nothing.
ASTREKON_API std::size_t body_motions(const Moment& moment, const Options& options,
                                      PointMotion* out, std::size_t capacity);

// The aspects among the bodies in options.bodies at a moment (body_motions, then
// aspects_among).  Reentrant, allocates nothing.
ASTREKON_API ChartAspects chart_aspects(const Moment& moment, const Options& options = {},
                                        const AspectOptions& aspects = {});

// ---------------------------------------------------------------------------------------------
// Exact aspects over a span of time: between moving bodies, to a natal chart, returns

// The moment a moving body forms an aspect exactly, with another moving body or with a point
// of a natal chart.
struct AspectEvent {
  double jd_tt = 0.0;     // Julian day (TT), within a second of the crossing of the positions
  Body body = Body::Sun;  // the moving body
  ChartPoint other = ChartPoint::Sun;   // the other body, or the natal point
  bool natal = false;                   // other is a point of the natal chart
  Aspect aspect = Aspect::Conjunction;  // the separation equals the aspect's angle
  double longitude = 0.0;               // the body's longitude at the moment, degrees 0..360
  double other_longitude = 0.0;         // the other's (the natal point's), degrees 0..360
  bool retrograde = false;              // the body moves retrograde at the moment
  bool other_retrograde = false;        // the other body does (false for a natal point)
  bool in_fitted_range = true;          // false when a minor body is outside 0 <= T < 1
  // The moving point: point(body) for a body.  The searches of other moving points give that
  // point here and as `body` the body it derives from: the Moon for the returns of the Moon's
  // points (find_point_returns), the Sun for the progressed and directed angles and points
  // (find_time_key_aspects, techniques.hpp), which the solar arc moves.
  ChartPoint moving = ChartPoint::Sun;
};

// Receives aspect events in order of time.
using AspectEventSink = std::function<void(const AspectEvent&)>;

// Every moment from from_jd_tt to to_jd_tt (Julian days, TT) at which two bodies of
// options.bodies form an aspect of `aspects` exactly, to one second.  A pair is given with the
// lower body index as `body`.  The events go to the sink in order of time, ten years of the
// span at a time (so that many threads share out few windows); the pairs are searched on up to
// `threads` threads (0 or 1: the calling thread).
// Nothing happens when a bound is not finite or to_jd_tt is before from_jd_tt.
ASTREKON_API void find_aspect_events(double from_jd_tt, double to_jd_tt, const Options& options,
                                     AspectSet aspects, const AspectEventSink& sink,
                                     unsigned threads = 1);

// The same events as a list, in order of time.
ASTREKON_API std::vector<AspectEvent> find_aspect_events(double from_jd_tt, double to_jd_tt,
                                                         const Options& options,
                                                         AspectSet aspects = AspectSet::major(),
                                                         unsigned threads = 1);

// A fixed point of a natal chart.
struct NatalPoint {
  ChartPoint point = ChartPoint::Sun;
  double longitude = 0.0;  // degrees
};

// Every moment from from_jd_tt to to_jd_tt at which a body of options.bodies forms an aspect
// of `aspects` exactly with one of the `count` natal points: every pass, those made retrograde
// around a station included.  Order, threads and empty spans as in find_aspect_events.
ASTREKON_API void find_transits(double from_jd_tt, double to_jd_tt, const Options& options,
                                const NatalPoint* natal, std::size_t count, AspectSet aspects,
                                const AspectEventSink& sink, unsigned threads = 1);

// The same transits as a list, in order of time.
ASTREKON_API std::vector<AspectEvent> find_transits(double from_jd_tt, double to_jd_tt,
                                                    const Options& options,
                                                    const std::vector<NatalPoint>& natal,
                                                    AspectSet aspects = AspectSet::major(),
                                                    unsigned threads = 1);

// The returns of a body from from_jd_tt to to_jd_tt: the moments its longitude comes back to
// natal_longitude (degrees), each pass listed, as conjunctions with the natal point of the body.
ASTREKON_API std::vector<AspectEvent> find_returns(double from_jd_tt, double to_jd_tt, Body body,
                                                   double natal_longitude,
                                                   const Options& options = {});

}  // namespace astrekon

#endif
