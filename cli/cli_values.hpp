// The values of the astrekon tool's command line: dates, numbers, steps, places, body and
// aspect lists, orbs.  Every parser throws UsageError with a one-line message naming the bad
// value.
#ifndef ASTREKON_TOOLS_CLI_VALUES_HPP
#define ASTREKON_TOOLS_CLI_VALUES_HPP

#include <stdexcept>
#include <string>
#include <string_view>

#include "astrekon/aspects.hpp"
#include "astrekon/bodies.hpp"
#include "astrekon/chart.hpp"

namespace astrekon::cli {

// A bad command line; what() is the message, without the program's name.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// An argument echoed in a message: in single quotes, at most 80 of its characters (then
// "..."), with control characters, the backslash and bytes that are not UTF-8 written as
// \xHH, so that a message is always one line and sends nothing to the terminal.
std::string quoted(std::string_view text);

// "; did you mean 'mars'?" for a mistyped body's name, or "".
std::string body_hint(std::string_view typed);

// A keyword as typed, in lower case: the names of formats, precisions and bodies ignore case.
std::string lower(std::string_view text);

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The parsers, one per kind of value.  `what` names the option in messages.
// ISO 8601, UTC -> JD.  With `zoned`, also whether the text gave Z or an offset from UTC.
double parse_when(std::string_view text, std::string_view what, bool* zoned = nullptr);
// A place "52.52N,13.405E" or "52.52,-13.405" (degrees, north and east positive).
astrekon::Place parse_place(std::string_view text);
double parse_number(std::string_view text, std::string_view what);
double parse_step_days(std::string_view text);
int parse_modulus(std::string_view text);  // 360, 90, 45 or 30
astrekon::BodySet parse_bodies(std::string_view text);
astrekon::AspectSet parse_aspects(std::string_view text);  // major, all, or a list of names
// One orb for every aspect ("6") or orbs by aspect ("square=6,trine=5"), 0..15 degrees, set for
// the planets' and the luminaries' pairs alike.
void parse_orbs(std::string_view text, astrekon::AspectOptions& options);

// jd itself when it has a calendar date to show (within the years kMinYear..kMaxYear), whether
// given as a Julian day or as a date with an offset; else throws UsageError naming text.
double checked_julian_day(double jd, std::string_view text, std::string_view what);

// The Julian day (UT) of the present moment from the system clock.
double julian_day_now();

}  // namespace astrekon::cli

#endif
