// The command line of the astrekon tool: its subcommands and options, the walk over the
// arguments, and the run's Config.  The values' parsers are in cli_values.hpp.
#ifndef ASTREKON_TOOLS_CLI_PARSE_HPP
#define ASTREKON_TOOLS_CLI_PARSE_HPP

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "astrekon/points.hpp"
#include "cli_values.hpp"
#include "cli_zone.hpp"

namespace astrekon::cli {

enum class Format { Table, Csv, Json, JsonLines };

// How a position within its sign is written: degrees and minutes (10°02' Cap), degrees,
// minutes and seconds (10°02'37" Cap), or decimal degrees (10.0436° Cap); always truncated,
// so that a body is never shown in the next sign.
enum class Precision { Minutes, Seconds, Decimal };

// What a run does: positions (no subcommand, or `positions`), `events`, `graph` or `help`.
// A new subcommand is a value here, a row of kCommands (cli_parse.cpp) and its run in
// astrekon.cpp.
enum class Command {
  Positions,
  Events,
  Graph,
  Aspects,
  Transits,
  Return,
  Chart,
  Progressed,
  Directed,
  Synastry,
  Composite,
  Sectors,
  Places,
  Help
};

// A set of subcommands: the ones an option is for.
using Commands = unsigned;
constexpr Commands only(Command c) {
  return 1U << static_cast<unsigned>(c);
}
// Every subcommand that computes something (all but `help`).
inline constexpr Commands kComputing = ~only(Command::Help);

// A subcommand: its name, how it is called, and what it does, for the parser, --help, the
// manual and the completions.
struct CommandRow {
  Command command;
  std::string_view name;         // as typed: "events"
  bool implicit;                 // the run without a subcommand's name
  std::string_view usage;        // the arguments after "astrekon NAME", one form a line
  std::string_view summary;      // one line: what it does
  std::string_view description;  // the help's paragraph, examples on lines of their own
};

struct ParseState;  // the parser's working state (cli_parse.cpp)

// An option of the command line.
struct OptionRow {
  std::string_view name;        // "--bodies"
  std::string_view short_name;  // "-o", or empty
  std::string_view value;       // the value's placeholder in the help ("LIST"), empty for a flag
  Commands commands;            // the subcommands that take it
  std::string_view help;        // the help, one line of the help text per '\n'-separated line
  std::string_view example;     // a whole command line using it
  void (*apply)(ParseState& state, std::string_view value);  // its effect (value empty: a flag)
  // The values shell completion offers, separated by spaces; "@file" for a file name, "@bodies"
  // for the bodies' names, "@houses", "@ayanamsas" and "@points" for the library's names of
  // those (house_system_words() ...); empty for none.
  std::string_view choices = {};
};

// A view of one of the tables.
template <typename T>
struct Table {
  const T* first;
  std::size_t size;
  const T* begin() const { return first; }
  const T* end() const { return first + size; }
};

// The subcommands and the options, in the order of the help.
Table<CommandRow> command_table();
Table<OptionRow> option_table();
const CommandRow& command_row(Command command);

// The library's names that --houses, --sidereal and --points take, separated by spaces, for
// their messages and the completions ("@houses", "@ayanamsas", "@points"): every house system;
// every ayanamsa and "user"; "all" and the keys of the points beside the bodies and angles.
std::string house_system_words();
std::string ayanamsa_words();
std::string point_words();
// An option's help as the help, the manual page, the manual and the completions show it: its
// lines, with a line "@houses" or "@ayanamsas" replaced by those names, comma-separated, in
// lines of at most 70 columns.
std::string help_of(const OptionRow& o);

// Ranges longer than this need --force.
inline constexpr double kMaxRowsWithoutForce = 10'000'000.0;
// The longest range of `events` and of `graph`, days (1000 and 50 Julian years).
inline constexpr double kMaxEventDays = 365250.0;
// The years the tool stands behind are kFirstTrustedYear..kLastTrustedYear (ephemeris.hpp): a
// moment outside them is refused unless --any-epoch is given, and every body is then marked as
// extrapolated.

// Whether a moment (Julian day, UT or TT) lies outside the years the tool stands behind.
bool extrapolated(double jd);

// The bounds of --offset (degrees) and --delta-t (seconds), either way.
inline constexpr double kMaxOffsetDegrees = 360.0;
inline constexpr double kMaxDeltaTSeconds = 86400.0;
inline constexpr double kMaxGraphDays = 18262.5;

// The threads a range and an event search run on unless --threads says otherwise: the
// machine's cores (1 when it does not say), at most 256.
inline unsigned machine_threads() {
  return std::clamp(std::thread::hardware_concurrency(), 1U, 256U);
}

// The options of one run.
struct Config {
  Command command = Command::Positions;
  bool help = false;
  std::optional<Command> help_topic;  // the subcommand whose help is asked; unset: the whole
  bool version = false;
  std::optional<double> when;  // the single moment, Julian day (UT, or TT with --tt)
  std::optional<double> from;  // the range, Julian days (UT, or TT with --tt)
  std::optional<double> to;
  std::optional<double> step_days;
  bool tt = false;                // the times are TT already
  std::optional<double> delta_t;  // seconds; unset: the model
  Format format = Format::Table;
  Precision precision = Precision::Minutes;
  bool ascii = false;         // --ascii: d and deg for the degree sign, dT for Delta T
  bool locale_utf8 = true;    // the locale's character set is UTF-8 (else tables are ASCII)
  astrekon::Options options;  // offset, bodies, true node, Ceres amendment
  bool force = false;
  bool batch = false;       // --batch or the moment "-": one moment a line from standard input
  bool keep_going = false;  // --keep-going: a bad line of the batch is skipped, not the end
  bool speed = true;        // the bodies' speeds (--no-speed: left out)
  // --threads; by default the machine's cores
  unsigned threads = machine_threads();
  bool bodies_given = false;  // --bodies was on the command line
  bool any_epoch = false;     // --any-epoch: moments outside the trusted years, extrapolated
  int modulus = 360;          // graph: the longitude axis, degrees (360, 90, 45 or 30)
  std::string output;         // graph: the SVG file to write
  std::string offset_text;    // --offset as typed, for the output
  // A chart for a place (--at): its houses, the fallback where they have no answer, and the
  // sidereal zodiac whose ayanamsa becomes the offset of each moment.
  astrekon::HouseSystem houses = astrekon::HouseSystem::Placidus;
  std::optional<astrekon::HouseSystem> houses_fallback;
  std::optional<astrekon::SiderealZodiac> sidereal;  // --sidereal, --ayanamsa-value
  // --points: the chart's points beside the bodies (the Moon's nodes and apogees, the lots).
  std::vector<astrekon::ChartPoint> points;
  // The zone of the times given (--tz, or a name after the moment) and how to read a local
  // time that a change of its offset skips or gives twice.
  std::string zone;
  FoldChoice fold;
  // events, aspects, transits: the aspects asked for (events lists aspects only when set) and
  // their orbs (aspects).
  std::optional<astrekon::AspectSet> aspects;
  astrekon::AspectOptions aspect_options;
  // The place (--at): with positions its chart; with aspects, transits and return the place
  // of the angles.
  std::optional<astrekon::Place> place;
  std::string place_label;       // a place given by name (--at Berlin): "Berlin, DE-16"
  bool zone_from_place = false;  // the zone is the named place's, not --tz's
  std::string place_query;       // places: the name asked for
  std::optional<double> natal;   // transits, return: the natal moment, Julian day
  std::optional<double> on;      // progressed, directed: the moment of life (--on)
  // synastry, composite: the second person's moment and place (a second --natal and --at).
  std::optional<double> natal2;
  std::optional<astrekon::Place> place2;
  bool naibod = false;                 // progressed: the angles by Naibod's arc
  std::optional<astrekon::Body> body;  // return: the returning body
  // return: or the returning point, one of the Moon's (--body mean_node, ...)
  std::optional<astrekon::ChartPoint> return_point;
  std::optional<double> transits;  // chart: the moment of the outer ring (as --when)
  bool synastry = false;           // chart: the outer ring is a second person's (--synastry)
};

// Parses the arguments (without the program's name).  `now` gives the current Julian day (UT)
// for a run without a moment.
Config parse_arguments(const std::vector<std::string_view>& args, double now);

// Throws UsageError for a moment outside the years the tool stands behind (text and what name
// it in the message), unless c.any_epoch; an unset moment passes.
void check_epoch(const Config& c, std::optional<double> jd, std::string_view text,
                 std::string_view what);

// The longest line of --batch input, characters.
inline constexpr std::size_t kMaxBatchLine = 256;

// One line of --batch input: nullopt for a blank line or a comment (from '#' to the line's
// end; spaces, tabs and a carriage return around the words are dropped); else the moment as
// the command line takes it, as a Julian day (UT, or TT with --tt): a date-time, perhaps with
// a time zone's name after it (1987-06-14T14:30 Europe/Berlin), or --jd and a Julian day
// (--jd=JD too); with the run's zone (config, --tz) a date-time is a local time there.  Throws
// UsageError naming what is wrong.
std::optional<double> parse_batch_line(std::string_view line, const Config* config = nullptr);

}  // namespace astrekon::cli

#endif
