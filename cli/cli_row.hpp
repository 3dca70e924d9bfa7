// One moment of the astrekon tool's output: its times, positions, speeds and chart.
#ifndef ASTREKON_TOOLS_CLI_ROW_HPP
#define ASTREKON_TOOLS_CLI_ROW_HPP

#include <array>
#include <optional>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "cli_parse.hpp"
#include "cli_zone.hpp"

namespace astrekon::cli {

// One moment and its positions.
struct Row {
  double jd = 0.0;                // the moment as given: Julian day, UT (or TT with --tt)
  std::optional<double> delta_t;  // TT - UT, seconds; unset with --tt
  double jd_tt = 0.0;
  double jd_ut = 0.0;  // the moment in UT (from TT by the model with --tt)
  astrekon::Positions positions;
  // The speed in longitude of each body computed, degrees a day (add_speeds).
  std::array<double, astrekon::kBodySlots> speed{};
  std::optional<double> ayanamsa;             // with --sidereal: the true ayanamsa, degrees
  std::optional<astrekon::Chart> chart;       // with --at
  std::optional<ZonedTime> local;             // with a zone: the local time of the moment
  std::vector<astrekon::PointMotion> points;  // --points, in their order, where they can be had
};

// The speeds of a row whose positions are set: `given` (range_speeds of the row's moment, for
// a range), or else those of the moment (longitude_speeds_ut of its UT, or longitude_speeds
// with --tt).  With --no-speed, NaN for each: shown as null, an empty field and -.
void add_speeds(Row& r, const Config& c, const astrekon::Speeds* given = nullptr);

// The row of a moment of the command line (Julian day, UT or TT with --tt): its times, Delta T,
// ayanamsa (--sidereal) and local time (a zone); its positions are not yet computed.
Row make_row(const Config& c, double jd);
// The name of a sidereal zodiac as the output gives it: the ayanamsa's ("lahiri"), or "user" for
// --ayanamsa-value's, with ":mean" when reckoned from the mean equinox.
std::string zodiac_name(const astrekon::SiderealZodiac& zodiac);

// The options of a row's moment: with --sidereal, its ayanamsa is the offset.
astrekon::Options options_for(const Config& c, const Row& r);
// The chart of a row's moment with --at, in the zodiac of its bodies, and the points of
// --points.
void add_chart(const Config& c, Row& r);
// Throws UsageError, a one-line message, for a row's chart whose houses have no answer.
void check_chart(const Config& c, const Row& r);

}  // namespace astrekon::cli

#endif
