// The command line of the astrekon tool: its options, and the parsers of dates, numbers, steps
// and body lists.  Every parser throws UsageError with a one-line message naming the bad value.
#ifndef ASTREKON_TOOLS_CLI_PARSE_HPP
#define ASTREKON_TOOLS_CLI_PARSE_HPP

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/astrekon.hpp"

namespace astrekon::cli {

// A bad command line; what() is the message, without the program's name.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

enum class Format { Table, Csv, Json };

// What a run does: positions (no subcommand), `events` or `graph`.
enum class Command { Positions, Events, Graph };

// Ranges longer than this need --force.
inline constexpr double kMaxRowsWithoutForce = 10'000'000.0;
// The longest range of `events` and of `graph`, days (1000 and 50 Julian years).
inline constexpr double kMaxEventDays = 365250.0;
inline constexpr double kMaxGraphDays = 18262.5;

// The options of one run.
struct Config {
  Command command = Command::Positions;
  bool help = false;
  bool version = false;
  std::optional<double> when;  // the single moment, Julian day (UT, or TT with --tt)
  std::optional<double> from;  // the range, Julian days (UT, or TT with --tt)
  std::optional<double> to;
  std::optional<double> step_days;
  bool tt = false;                // the times are TT already
  std::optional<double> delta_t;  // seconds; unset: the model
  Format format = Format::Table;
  astrekon::Options options;  // offset, bodies, true node, Ceres amendment
  bool force = false;
  unsigned threads = 1;
  bool bodies_given = false;  // --bodies was on the command line
  int modulus = 360;          // graph: the longitude axis, degrees (360, 90, 45 or 30)
  std::string output;         // graph: the SVG file to write
};

// Parses the arguments (without the program's name).  `now` gives the current Julian day (UT)
// for a run without a moment.
Config parse_arguments(const std::vector<std::string_view>& args, double now);

// The parsers, one per kind of value.  `what` names the option in messages.
double parse_when(std::string_view text, std::string_view what);  // ISO 8601, UTC -> JD
double parse_number(std::string_view text, std::string_view what);
double parse_step_days(std::string_view text);
int parse_modulus(std::string_view text);  // 360, 90, 45 or 30
astrekon::BodySet parse_bodies(std::string_view text);

// The Julian day (UT) of the present moment from the system clock.
double julian_day_now();

}  // namespace astrekon::cli

#endif
