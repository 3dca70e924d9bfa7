// ASTREKON: the C++ API.
//
// Positions of the Sun, the Moon, Mercury to Pluto, Chiron, Ceres, Pallas, Juno and Vesta for
// one moment, as value types.  Every call owns its work area on the stack, so the API is
// reentrant and may be used from many threads at once; no call allocates on the heap (the
// batch helpers only size the caller's vector and start the threads asked for).  In the
// as-written ephemeris (Options::ephemeris, ephemeris.hpp) every result is bit-identical to what
// the C interface (astrekon.h) returns for the same inputs; the default, refitted ephemeris
// mends the written tables where they stray from a JPL-based ephemeris.  On Windows
// the DLL exports the C interface only: use the C++ API from the static library there.
//
// Units: longitudes, latitudes, declinations and offsets in degrees unless a name says
// otherwise; distances in AU, the Moon's in kilometres; times as Julian days (JD) in
// Terrestrial Time unless a name says UT.
//
// A short example:
//
//   const double jd_ut = *astrekon::julian_day({2024, 3, 20, 12, 0, 0.0});
//   const double jd_tt = jd_ut + astrekon::delta_t_at(jd_ut) / 86400.0;
//   const astrekon::Positions p = astrekon::compute(astrekon::Moment::from_julian_day(jd_tt));
//   float mars = p[astrekon::Body::Mars].longitude;
#ifndef ASTREKON_ASTREKON_HPP
#define ASTREKON_ASTREKON_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/astrekon.h"
#include "astrekon/chart.hpp"  // sidereal time, angles, houses, ayanamsas
#include "astrekon/ephemeris.hpp"

namespace astrekon {

// The library's version, "major.minor.patch".
ASTREKON_API std::string_view version();

// ---------------------------------------------------------------------------------------------
// Bodies

// A body, numbered by its body index (the slot it takes in every per-body array).
enum class Body : std::int16_t {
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
};

inline constexpr int kFirstBody = 1;   // the Sun
inline constexpr int kLastBody = 15;   // Vesta
inline constexpr int kBodySlots = 16;  // slots of a per-body array, body index 0 unused

// The body index of a body, 1..15.
constexpr int index(Body body) {
  return static_cast<int>(body);
}

// Chiron and the four asteroids: their corrections are fitted only for 0 <= T < 1, that is
// from JD 2415020.0 to JD 2451545.0, 1899-12-31 12:00 to 2000-01-01 12:00 TT (T counts Julian
// centuries since JD 2415020.0).  Outside that
// span they fall back to mean elements and are wrong by degrees to tens of degrees (Chiron by
// up to 44 degrees in the 1800s).
constexpr bool has_fitted_range(Body body) {
  return index(body) >= index(Body::Chiron);
}
constexpr bool inside_fitted_range(double t) {
  return t >= 0.0 && t < 1.0;
}

// The span of T (Julian centuries since JD 2415020.0, from included, to excluded) over which
// a body's corrections are fitted in an ephemeris: for Chiron and the asteroids 0 to 1 as
// written, and their refitted spans (from 1800-01-01 TT to 2400-01-01 TT or earlier) in the
// refitted ephemeris; for the other bodies, which have no such limit, an empty span (0, 0).
struct FittedSpan {
  double from = 0.0;
  double to = 0.0;
};
ASTREKON_API FittedSpan fitted_span(Body body, Ephemeris ephemeris);

// Whether a body at T is inside the span of its fits in the ephemeris: always for the bodies
// without such a limit (has_fitted_range false); for Chiron and the asteroids, inside their
// fitted_span (in the refitted ephemeris also where the written fits apply).  False for NaN.
ASTREKON_API bool inside_fitted_range(Body body, double t, Ephemeris ephemeris);

// The English name of a body ("Sun", "Moon", "Mercury", ..., "Vesta").
ASTREKON_API std::string_view name(Body body);

// The body of a name, compared without regard to case; nullopt for an unknown name.
ASTREKON_API std::optional<Body> body_named(std::string_view name);

// A set of bodies.
class BodySet {
 public:
  constexpr BodySet() = default;
  static constexpr BodySet all() { return BodySet(0xFFFE); }
  static constexpr BodySet none() { return BodySet(0); }
  constexpr BodySet with(Body body) const { return BodySet(bits_ | bit(body)); }
  constexpr bool contains(Body body) const { return (bits_ & bit(body)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool operator==(BodySet other) const { return bits_ == other.bits_; }
  constexpr bool operator!=(BodySet other) const { return bits_ != other.bits_; }

 private:
  constexpr explicit BodySet(std::uint16_t bits) : bits_(bits) {}
  static constexpr std::uint16_t bit(Body body) {
    return static_cast<std::uint16_t>(1U << static_cast<unsigned>(index(body)));
  }
  std::uint16_t bits_ = 0xFFFE;  // every body
};

// ---------------------------------------------------------------------------------------------
// The moment

// A moment as the engine takes it: T and a Julian day with hours and seconds added to it.  The
// engine reads T for the element polynomials and the perturbations, and forms TJ2000 (Julian
// centuries since JD 2451545.0) from the Julian day, hours and seconds for the Sun's longitude
// series, the Moon and the nutation.  Both should describe the same moment in TT.
struct Moment {
  double t = 0.0;           // Julian centuries since JD 2415020.0
  double julian_day = 0.0;  // Julian day
  float hours = 0.0F;       // hours added to the Julian day
  float seconds = 0.0F;     // seconds added to the Julian day

  // The moment of a Julian day in TT: T from it, and the day itself with no hours or seconds.
  ASTREKON_API static Moment from_julian_day(double jd_tt);

  // TJ2000 exactly as the engine forms it from the Julian day, hours and seconds (the factors
  // for hours and seconds are the single-precision values of 1/24 and 1/86400).
  ASTREKON_API double tj2000() const;
};

// ---------------------------------------------------------------------------------------------
// Options and results

struct Options {
  // Degrees added to every longitude, the Moon's and its node's included.
  float offset = 0.0F;
  // The obliquity of the ecliptic used for every declination, radians.  Unset: the true
  // obliquity of date (mean_obliquity plus the nutation in obliquity) at the moment's Julian
  // day plus hours and seconds, converted to radians and rounded to single precision.
  std::optional<float> obliquity;
  // Compute only the Sun, the Moon and the minor bodies 11..15 (the engine's minor-only flag);
  // Mercury to Pluto are then not computed.
  bool minor_only = false;
  // The bodies to report.  The Moon is computed only when it is in the set; the Sun and the
  // other bodies are computed together in one pass whenever any of them is.
  BodySet bodies = BodySet::all();
  // The Moon's true node instead of its mean node.
  bool true_node = false;
  // Ceres's longitude fit from 1912-05 to 1916-07 is written with the time scale 0.09947;
  // measured against a JPL-based ephemeris that puts Ceres up to 63 arcminutes off in that
  // span, while 0.009947 brings its error there under 2 arcminutes, like the neighbouring
  // spans.  Off by default (the C interface always keeps 0.09947); set it to use 0.009947.
  // It is a variant of the as-written ephemeris: the refitted one covers that span itself.
  bool amend_ceres = false;
  // The tables to compute with (ephemeris.hpp): refitted by default; AsWritten gives the C
  // functions' bits.
  Ephemeris ephemeris = Ephemeris::Refitted;
};

// One body's position.
struct BodyPosition {
  Body body = Body::Sun;
  bool computed = false;  // false: the body was not asked for, and the other fields are 0
  // Apparent geocentric ecliptic longitude plus the offset, degrees, 0..360.  The Sun's is
  // reduced before its nutation and aberration are added, so it can lie slightly below 0.
  float longitude = 0.0F;
  // The motion indicator: negative while the body moves retrograde.  The engine gives none for
  // the Sun and the Moon, which never move retrograde; theirs is 0.
  float motion = 0.0F;
  // The declination as the engine stores it: degrees times 100, truncated toward zero.
  std::int16_t declination_hundredths = 0;
  bool has_declination = false;  // false in the single-body computation (compute_body)
  // False only for a minor body (has_fitted_range) at a moment outside the span of its fits in
  // the ephemeris used (inside_fitted_range).
  bool in_fitted_range = true;
  // The geocentric place beside the longitude, formed with the declination (has_declination)
  // from the same values, in double precision: the apparent ecliptic latitude (degrees; the
  // Sun's is 0 as in its declination), the distance from the Earth's centre (AU; the Moon's
  // from its kilometres) and the apparent right ascension (degrees 0..360, on the obliquity of
  // the declinations, without the offset; the Moon's from its latitude in hundredths of a
  // degree, as its declination).  0 where the declination is not formed.
  double latitude = 0.0;
  double distance = 0.0;
  double right_ascension = 0.0;

  bool retrograde() const { return motion < 0.0F; }
  // The declination in degrees, from the hundredths.
  double declination() const { return static_cast<double>(declination_hundredths) / 100.0; }
};

// The Moon's own quantities.
struct Moon {
  double longitude = 0.0;  // apparent geocentric ecliptic longitude + offset, degrees 0..360
  float latitude = 0.0F;   // geocentric ecliptic latitude, degrees
  float distance = 0.0F;   // geocentric distance of the Moon's centre, kilometres
  float node = 0.0F;       // longitude of the ascending node + offset, degrees 0..360
  bool true_node = false;  // the node is the true node (else the mean node)
};

// Nutation, degrees.
struct Nutation {
  float longitude = 0.0F;
  float obliquity = 0.0F;
};

// The positions for one moment.
struct Positions {
  std::array<BodyPosition, kBodySlots> slots{};  // by body index; slot 0 unused
  Moon moon;                                     // valid when the Moon was computed
  Nutation nutation;                             // at the moment's TJ2000
  float obliquity = 0.0F;                        // the obliquity used for the declinations, radians
  float sun_geometric_longitude = 0.0F;  // radians 0..2 pi; 0 when no body but the Moon is asked
  float radius = 0.0F;  // heliocentric distance of the last body computed (with its radius
                        // correction), AU; 0 when no body but the Moon is asked

  const BodyPosition& operator[](Body body) const {
    return slots[static_cast<std::size_t>(index(body))];
  }
};

// ---------------------------------------------------------------------------------------------
// Computation

// The positions for one moment: the Sun and bodies 3..15 (11..15 with minor_only) with
// longitude, motion indicator and declination, as the C function CALC gives them in its
// all-bodies mode; the Moon from MOONVAL, its declination through CALC's Moon-declination mode
// exactly as a host does it: MOONVAL's longitude (which includes the offset) goes into slot 2
// of the longitude array rounded to single precision, and its latitude into slot 2 of the
// declination array in hundredths of a degree, the latitude in degrees times 100 truncated
// toward zero (so 5.1234 degrees is 512 and -5.1234 is -512; a NaN latitude gives 0).
ASTREKON_API Positions compute(const Moment& moment, const Options& options = {});

// One body, 1 or 3..15, as CALC's single-body mode gives it: longitude and motion indicator,
// no declination (has_declination false).  The Sun comes from the same computation.  The Moon
// is computed as in compute, with its declination.
ASTREKON_API BodyPosition compute_body(Body body, const Moment& moment,
                                       const Options& options = {});

// The Moon alone, as MOONVAL gives it, with the options' offset and node choice.
ASTREKON_API Moon compute_moon(const Moment& moment, const Options& options = {});

// The nutation in longitude and in obliquity, degrees, as NUTATION gives it.
ASTREKON_API Nutation nutation(double tj2000);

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

// ---------------------------------------------------------------------------------------------
// Events: ingresses, stations, the Moon's nodes and phases over a span of time

// What happens at an event.
enum class EventKind : std::uint8_t {
  Ingress,            // the longitude crosses a multiple of 30 degrees into another sign
  StationRetrograde,  // the motion in longitude turns from direct to retrograde
  StationDirect,      // the motion in longitude turns from retrograde to direct
  AscendingNode,      // the Moon's latitude crosses zero going north
  DescendingNode,     // the Moon's latitude crosses zero going south
  NewMoon,            // the Moon's longitude minus the Sun's crosses 0 degrees
  FirstQuarter,       // ... 90 degrees
  FullMoon,           // ... 180 degrees
  LastQuarter,        // ... 270 degrees
};

// One event.
struct Event {
  double jd_tt = 0.0;  // the moment, Julian day (TT), within half a second of the bisection's
                       // crossing of the engine's positions
  Body body = Body::Sun;
  EventKind kind = EventKind::Ingress;
  // The body's apparent longitude (plus the offset) at the moment, degrees 0..360; for the
  // Moon's nodes and phases, the Moon's.
  double longitude = 0.0;
  // For an ingress, the sign entered, 0 Aries .. 11 Pisces (a retrograde ingress enters the
  // sign before); otherwise the sign the longitude lies in.
  int sign = 0;
  bool retrograde = false;      // an ingress made while moving retrograde
  bool in_fitted_range = true;  // false only for a minor body outside its fits (as in compute)
};

// A short lower-case name of an event kind: "ingress", "station retrograde", "station direct",
// "ascending node", "descending node", "new moon", "first quarter", "full moon",
// "last quarter".
ASTREKON_API std::string_view name(EventKind kind);

// Receives the events of find_events in order of time.
using EventSink = std::function<void(const Event&)>;

// The events of the bodies in options.bodies from from_jd_tt to to_jd_tt (Julian days, TT,
// both included): every body's ingresses (with options.offset added to the longitudes, so the
// signs are those of the offset zodiac), the stations of Mercury to Pluto, Chiron and the four
// asteroids, and the Moon's node crossings and phases.  options.minor_only leaves out Mercury
// to Pluto, options.amend_ceres moves Ceres as in compute; the node and obliquity choices play
// no part.  Each event is bracketed by a scan of the body's positions at a step too short for
// two events of one kind to fall within it, and then bisected to one second.  Stations are
// where the apparent longitude's own motion (a central difference of longitudes) changes sign;
// the motion indicator plays no part.  The events go to the sink in order of time (by body
// index for equal times), a year of the range at a time, so memory does not grow with the
// range.  With `threads` above 1 the years of the range are searched on that many threads
// (each year on its own, as one thread searches it) and the sink, called on the calling thread
// only, receives exactly the same events in the same order; memory stays bounded by a few
// years' events a thread.  Nothing happens when a bound is not finite or to_jd_tt is before
// from_jd_tt.  The call returns for every finite range: every scan and bisection moves on by at
// least one representable Julian day, and where the days are coarser than one second (beyond
// about 2^36 days) an event is placed to that coarser resolution.  Calls share no state and may
// run on many threads at once.
ASTREKON_API void find_events(double from_jd_tt, double to_jd_tt, const Options& options,
                              const EventSink& sink, unsigned threads = 1);

// The same events as a list, in order of time.
ASTREKON_API std::vector<Event> find_events(double from_jd_tt, double to_jd_tt,
                                            const Options& options = {}, unsigned threads = 1);

// ---------------------------------------------------------------------------------------------
// Host-side quantities: calendar, time scales, obliquity

// A calendar date and time of day.  Years are astronomical: year 0 is 1 BC, year -1 is 2 BC.
// Dates from 1582-10-15 on are Gregorian; earlier dates are Julian (so 1582-10-15 follows
// 1582-10-04, and the days between do not exist).  Both calendars run on proleptically.
struct DateTime {
  std::int32_t year = 2000;
  int month = 1;        // 1..12
  int day = 1;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  double second = 0.0;  // 0 <= second < 60, or up to 61 for a leap second
};

// Years the calendar functions accept; a wider span would not fit the 32-bit year or the
// exact day count.
inline constexpr std::int32_t kMinYear = -1000000;
inline constexpr std::int32_t kMaxYear = 1000000;

// The number of days in a month of the calendar in force (0 for a month outside 1..12).
// February 1582 and earlier follows the Julian rule, so 1500 is a leap year and 1700 is not.
ASTREKON_API int days_in_month(std::int32_t year, int month);

// True when the date exists: the year within kMinYear..kMaxYear, the month 1..12, the day
// within its month, and not one of 1582-10-05 to 1582-10-14.
ASTREKON_API bool date_exists(std::int32_t year, int month, int day);

// The Julian day of a date and time, or nullopt when the date does not exist or a time field
// is outside its range.  2000-01-01 12:00 is JD 2451545.0; -4712-01-01 12:00 is JD 0.0.
ASTREKON_API std::optional<double> julian_day(const DateTime& when);

// The calendar date and time of a Julian day, or nullopt when it is not finite or its year lies
// outside kMinYear..kMaxYear.  The second is the remainder of the day, so it may show the
// rounding of the Julian day (about 40 microseconds in the present era).
ASTREKON_API std::optional<DateTime> date_time(double julian_day);

// T: Julian centuries of 36525 days since JD 2415020.0 (1900 January 0.5).
ASTREKON_API double centuries_since_1900(double julian_day);

// TJ2000: Julian centuries of 36525 days since JD 2451545.0 (J2000.0).
ASTREKON_API double centuries_since_2000(double julian_day);

// The mean obliquity of the ecliptic (IAU 1980), degrees, for a Julian day in TT.
ASTREKON_API double mean_obliquity(double jd_tt);

// The true obliquity of date, degrees: mean_obliquity plus the engine's nutation in obliquity.
ASTREKON_API double true_obliquity(double jd_tt);

// Delta T = TT - UT in seconds for a decimal year y, the moment JD 2451544.5 + (y - 2000) *
// 365.2425 (y.0 is January 1, 0h, in the modern era): observed values from 1955 to the last
// year of the table, the 2016 spline of Stephenson, Morrison and Hohenkerk from -700 to 1955,
// interpolated smoothly; their long-term parabola before, and after the table a curve that
// leaves the last value with its slope of the last ten years (see docs/delta-t.md).  NaN for NaN.
ASTREKON_API double delta_t(double decimal_year);

// Delta T in seconds for a Julian day in UT: delta_t of its decimal year; 0 when the day has no
// calendar date (see date_time).
ASTREKON_API double delta_t_at(double jd_ut);

// The Julian day in TT of a Julian day in UT: jd_ut + Delta T / 86400, Delta T being delta_t
// seconds or, when NaN, delta_t_at(jd_ut).  The tool, the Python module and the speeds of a
// moment in UT all take a UT moment to TT by it.
ASTREKON_API double tt_of_ut(double jd_ut, double delta_t);

// The Julian day in UT of a Julian day in TT: jd_tt - delta_t / 86400 for a given Delta T;
// when delta_t is NaN, Delta T is taken at the UT moment, which one correction of the first
// guess (delta_t_at(jd_tt)) finds well within a millisecond.
ASTREKON_API double ut_of_tt(double jd_tt, double delta_t);

}  // namespace astrekon

// Aspects, exact aspects over a span of time, transits and returns.
#include "astrekon/aspects.hpp"  // IWYU pragma: export
// Several bodies' longitudes at one moment.
#include "astrekon/longitudes.hpp"  // IWYU pragma: export

#endif
