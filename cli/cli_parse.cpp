/*
 * Turns the command line into a checked Config, or throws a UsageError that names the offending
 * argument. parse_arguments picks the subcommand and walks the arguments; the matching row of
 * kOptions records each value in a ParseState. finish then makes the checks that need several
 * options at once and branches by subcommand. Some values are kept as views of the typed text
 * until then, because how they are read depends on options that may come later, so the argument
 * strings must outlive the parse. parse_batch_line reads single lines of batch input with the same
 * helpers, and closest_name supplies the spelling hints.
 */
#include "cli_parse.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/moment_text.hpp"

namespace astrekon::cli {
namespace {

// The Julian day of midnight at the start of 1970-01-01 UTC. It ends in a half because Julian days
// begin at noon.
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;

// A keyword as typed, in lower case: the names of formats, precisions and bodies ignore case.
std::string lower(std::string_view text) {
  std::string out(text);
  // Only the bytes A to Z change, whatever the locale, so the bytes of a UTF-8 sequence pass
  // through untouched.
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// A plain comparison is defined for negative char values too, which std::isdigit does not accept.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The failure path of parse_when. As it never returns, parse_when can read the Julian day right
// after calling it without another test.
[[noreturn]] void bad_when(std::string_view text, std::string_view what, const std::string& why) {
  std::string message = "invalid " + std::string(what) + " " + quoted(text) + ": " + why;
  throw UsageError(message);
}

}  // namespace

// True for a moment outside the supported years, both end years counting as inside, and also for a
// Julian day that has no calendar date. The empty case is tested first, since d must not be
// dereferenced then.
bool extrapolated(double jd) {
  const std::optional<astrekon::DateTime> d = astrekon::date_time(jd);
  return !d || d->year < kFirstTrustedYear || d->year > kLastTrustedYear;
}

// Refuses a moment outside the years the tool stands behind, unless --any-epoch was given.
void check_epoch(const Config& c, std::optional<double> jd, std::string_view text,
                 std::string_view what) {
  // An absent moment passes, so finish can hand over c.from and c.to whether or not they were
  // given. The call has to wait until every option is read, because --any-epoch may stand after
  // the moment it excuses.
  if (c.any_epoch || !jd || !extrapolated(*jd)) return;
  throw UsageError(std::string(what) + " " + quoted(text) + " is outside the years " +
                   std::to_string(kFirstTrustedYear) + " to " + std::to_string(kLastTrustedYear) +
                   " that the positions are good for; --any-epoch computes it anyway");
}

// Prepares text from the user for an error message: in single quotes, at most 80 characters, with
// anything unprintable as \xNN. Each turn of the loop takes one UTF-8 sequence, or one stray byte,
// and counts it as one character however many bytes it has or however long its escape is.
std::string quoted(std::string_view text) {
  constexpr std::size_t kMaxCharacters = 80;
  std::string out = "'";
  const auto escape = [&out](std::string_view bytes) {
    for (const char ch : bytes) {
      char hex[8];
      // The cast through unsigned char prevents sign extension where char is signed: the byte C3
      // gives \xC3 and not \xFFFFFFC3. Four characters and the terminator fit in hex.
      std::snprintf(hex, sizeof hex, "\\x%02X",
                    static_cast<unsigned>(static_cast<unsigned char>(ch)));
      out += hex;
    }
  };
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size() && characters < kMaxCharacters) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The length of a well-formed UTF-8 sequence starting here, 0 if it is not one.
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xF4) {
      // The lead byte sets the length: C2 to DF start two bytes, E0 to EF three and F0 to F4 four.
      // The mask on the next line keeps its 5, 4 or 3 payload bits. Other bytes from 80 up cannot
      // start a sequence and leave length at 0.
      length = lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
      code = lead & (lead < 0xE0 ? 0x1FU : (lead < 0xF0 ? 0x0FU : 0x07U));
      for (std::size_t k = 1; k < length; ++k) {
        // Past the end of the text a 0 stands in for the byte. It fails the continuation test
        // below, so a sequence cut short is refused without reading out of bounds.
        const auto next = at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0U;
        if ((next & 0xC0U) != 0x80U) {
          length = 0;
          break;
        }
        // Each continuation byte adds six bits. For C3 A9 the lead gives 3, shifted to C0, and A9
        // adds 29 (all in hexadecimal), which makes E9, the letter é.
        code = (code << 6U) | (next & 0x3FU);
      }
      // The smallest code point that needs each length, indexed by that length. E0 80 AF decodes
      // to 2F, below the 800 that three bytes must reach, so it is treated as three stray bytes
      // and not as a slash.
      const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (length != 0 &&
          (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
        length = 0;  // overlong, beyond Unicode, or a surrogate
      }
    }
    if (length == 0) {
      // Only one byte is skipped, so a valid sequence that starts right after the bad byte is
      // still recognised.
      escape(text.substr(at, 1));  // not UTF-8
      at += 1;
    } else {
      // Control characters (C0, DEL and C1) and the backslash are escaped, so that the message
      // stays one line and sends nothing to the terminal.
      const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0) || code == '\\';
      if (control) {
        // Every byte of the sequence is escaped: U+0085 appears as \xC2\x85. A typed backslash
        // becomes \x5C, so text that merely looks like an escape cannot be confused with a real
        // one.
        escape(text.substr(at, length));
      } else {
        out.append(text.substr(at, length));
      }
      at += length;
    }
    ++characters;
  }
  // The dots appear only if something was left out; a text of exactly 80 characters is shown
  // whole.
  if (at < text.size()) out += "...";
  return out + "'";
}

// Reads a moment into a Julian day and throws with the reader's own reason if that fails. A caller
// that passes zoned also learns whether the text states Z or an offset, which moment_of needs in
// order to refuse a second time zone. zoned is written only after a successful read.
double parse_when(std::string_view text, std::string_view what, bool* zoned) {
  const astrekon::MomentText read = astrekon::read_moment(text);
  if (!read.julian_day) bad_when(text, what, read.error);
  // Searching from the time of day onwards keeps the hyphens of the date from counting: 2024-03-20
  // is not zoned, while 2024-03-20T03:06-05:00 is.
  if (zoned != nullptr) {
    // Z or an offset can only follow the time of day, which starts at T, t or a space.
    const std::size_t time = text.find_first_of("Tt ");
    *zoned = time != std::string_view::npos &&
             text.substr(time).find_first_of("Zz+-") != std::string_view::npos;
  }
  return *read.julian_day;
}

// Accepts a text only if all of it is one finite decimal number. strtod alone would also take
// leading blanks, hexadecimal, inf and nan, so the characters are checked first. The end pointer
// then catches what has the right characters but the wrong form, such as 1e or 1-2.
double parse_number(std::string_view text, std::string_view what) {
  // strtod needs a terminated string, which a view into a longer argument or line does not
  // provide.
  const std::string s(text);
  const bool plain = !s.empty() && s.find_first_not_of("0123456789+-.eE") == std::string::npos;
  char* end = nullptr;
  const double value = plain ? std::strtod(s.c_str(), &end) : 0.0;
  if (!plain || end != s.c_str() + s.size()) {
    throw UsageError("invalid number for " + std::string(what) + ": " + quoted(text));
  }
  // A number such as 1e999 has a valid form but overflows to infinity, which the checks above let
  // through.
  if (!std::isfinite(value)) {
    throw UsageError("invalid number for " + std::string(what) + ": " + quoted(text) +
                     " is not finite");
  }
  return value;
}

// Gives a step in days. The last character is the unit, in lower case, and the rest is the number:
// 6h is 6 times 1/24, or 0.25, and 90s is 90/86400, about 0.00104. A number without a unit is
// refused, since its last digit is then taken for the unit.
double parse_step_days(std::string_view text) {
  const std::string form = "expected a number and a unit s, m, h, d or w (1d, 6h, 30m, 90s)";
  if (text.empty()) throw UsageError("invalid step '': " + form);
  // back() is undefined on an empty view, so the test for an empty text has to come first.
  const char unit = text.back();
  double unit_days = 0.0;
  switch (unit) {
    case 's':
      unit_days = 1.0 / kSecondsPerDay;
      break;
    case 'm':
      unit_days = 1.0 / 1440.0;
      break;
    case 'h':
      unit_days = 1.0 / 24.0;
      break;
    case 'd':
      unit_days = 1.0;
      break;
    case 'w':
      unit_days = 7.0;
      break;
    default:
      throw UsageError("invalid step " + quoted(text) + ": " + form);
  }
  const std::string_view number = text.substr(0, text.size() - 1);
  const std::string s(number);
  // A unit on its own, such as d, leaves an empty number here and gets the message with the
  // expected form.
  const bool plain = !s.empty() && s.find_first_not_of("0123456789.eE+-") == std::string::npos;
  char* end = nullptr;
  const double value = plain ? std::strtod(s.c_str(), &end) : 0.0;
  if (!plain || end != s.c_str() + s.size()) {
    throw UsageError("invalid step " + quoted(text) + ": " + form);
  }
  const double days = value * unit_days;
  // Tested on the product, so that it catches both an infinite number and one that overflows only
  // when multiplied by 7 for weeks.
  if (!std::isfinite(days)) throw UsageError("invalid step " + quoted(text) + ": not finite");
  // Also refuses a number so small that the product underflows to zero. A step of zero or less
  // would not move a range forward.
  if (!(days > 0.0)) {
    throw UsageError("invalid step " + quoted(text) + ": the step must be above zero");
  }
  return days;
}

// Compares the text itself and not its value, so other spellings of the same number, such as 090
// or 90.0, are refused.
int parse_modulus(std::string_view text) {
  for (const int m : {360, 90, 45, 30}) {
    if (text == std::to_string(m)) return m;
  }
  throw UsageError("invalid --modulus " + quoted(text) + ": 360, 90, 45 or 30");
}

// Builds the set from left to right out of a comma-separated list. An empty text still yields one
// empty item and throws, so a list that is accepted names at least one body.
astrekon::BodySet parse_bodies(std::string_view text) {
  astrekon::BodySet set = astrekon::BodySet::none();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Spaces around a name are allowed: "sun, moon".
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (item.empty()) throw UsageError("invalid --bodies " + quoted(text) + ": an empty name");
    // This keyword is matched in any case and replaces what was gathered so far with the full set.
    // The items after it are still checked, so a misspelt name is reported even behind it.
    if (lower(item) == "all") {
      set = astrekon::BodySet::all();
    } else {
      const std::optional<astrekon::Body> body = astrekon::body_named(item);
      if (!body) {
        throw UsageError("unknown body " + quoted(item) +
                         " in --bodies (known: sun, moon, mercury, venus, mars, jupiter, saturn, "
                         "uranus, neptune, pluto, chiron, ceres, pallas, juno, vesta, all)");
      }
      set = set.with(*body);
    }
    if (comma == std::string_view::npos) break;
    // After a trailing comma start equals the size of the text. substr allows that and returns an
    // empty item, so a list like "sun," is refused on the next turn.
    start = comma + 1;
  }
  return set;
}

namespace {

// One coordinate of --at: a decimal number of degrees, signed or followed by one of the two
// hemisphere letters (N or S, E or W; the second one of each pair negates it).
double parse_coordinate(std::string_view item, std::string_view text, char plus, char minus,
                        double limit, const char* what) {
  // item is the one coordinate, while text is the whole value of --at and serves only the
  // messages. 74.01W is split into the number 74.01 and the sign -1, giving -74.01.
  std::string_view number = item;
  double sign = 1.0;
  if (!number.empty()) {
    // Clearing this bit also changes digits and the point (5 becomes 0x15), but none of them turns
    // into a letter, so a coordinate without a hemisphere letter passes on unchanged.
    const char last = static_cast<char>(number.back() & ~0x20);  // upper case
    if (last == plus || last == minus) {
      sign = last == minus ? -1.0 : 1.0;
      number.remove_suffix(1);
      // Two directions in one value, as in -74.01W, would cancel out or contradict each other, so
      // they are refused instead of interpreted.
      if (!number.empty() && (number[0] == '-' || number[0] == '+')) {
        throw UsageError("invalid --at " + quoted(text) + ": a sign and a hemisphere letter in " +
                         quoted(item));
      }
    }
  }
  const std::string s(number);
  // Unlike in parse_number, e and E are not allowed as an exponent, since E means east. A letter
  // of the wrong axis, such as the E in a latitude of 52.52E, is not stripped above and fails
  // here.
  const bool plain = !s.empty() && s.find_first_not_of("0123456789+-.") == std::string::npos;
  char* end = nullptr;
  const double value = plain ? std::strtod(s.c_str(), &end) : 0.0;
  if (!plain || end != s.c_str() + s.size()) {
    throw UsageError("invalid --at " + quoted(text) +
                     ": expected LATITUDE,LONGITUDE such as 52.52N,13.405E or 52.52,13.405");
  }
  // The limit itself is allowed, so 90 and 180 pass. Written as a negated comparison, the test
  // would also refuse a value that is not a number; a digit string long enough to overflow to
  // infinity fails it as well.
  if (!(std::fabs(value) <= limit)) {
    throw UsageError("invalid --at " + quoted(text) + ": the " + what + " " + quoted(item) +
                     " is beyond " + std::to_string(static_cast<int>(limit)) + " degrees");
  }
  return sign * value;
}

// The items of a comma-separated list, each non-empty.
std::vector<std::string_view> list_items(std::string_view text, std::string_view what) {
  // The items are views into text and are valid only as long as it is. Blanks are not trimmed as
  // they are in parse_bodies, so a space after a comma stays part of the next item.
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item.empty()) {
      throw UsageError("invalid " + std::string(what) + " " + quoted(text) + ": an empty item");
    }
    items.push_back(item);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

// Lists the names for an error message by casting 0 up to kAspectCount - 1 to Aspect, which relies
// on the enumerators being numbered from 0 without gaps.
std::string aspect_names() {
  std::string names;
  for (int k = 0; k < astrekon::kAspectCount; ++k) {
    names += std::string(k > 0 ? ", " : "") +
             std::string(astrekon::name(static_cast<astrekon::Aspect>(k)));
  }
  return names;
}

// Shared by --aspects and --orb; what is the option's name, so that the message points at the one
// the user typed.
astrekon::Aspect aspect_of(std::string_view item, std::string_view what) {
  const std::optional<astrekon::Aspect> aspect = astrekon::aspect_named(item);
  if (!aspect) {
    throw UsageError("unknown aspect " + quoted(item) + " in " + std::string(what) +
                     " (known: " + aspect_names() + ")");
  }
  return *aspect;
}

// Both ends of the interval are allowed. The test uses kMaxOrb but the message spells the bound
// out as 15, so the two have to be changed together.
double orb_degrees(std::string_view text) {
  const double orb = parse_number(text, "--orb");
  if (!(orb >= 0.0 && orb <= astrekon::kMaxOrb)) {
    throw UsageError("invalid --orb " + quoted(text) + ": an orb is 0 to 15 degrees");
  }
  return orb;
}

}  // namespace

// Builds the set from left to right. Unlike in parse_bodies, the keywords major and all are
// matched in lower case only. An empty text throws in list_items, so the handler of --aspects
// deals with a missing value before it calls this.
astrekon::AspectSet parse_aspects(std::string_view text) {
  astrekon::AspectSet set = astrekon::AspectSet::none();
  for (const std::string_view item : list_items(text, "--aspects")) {
    if (item == "major") {
      // The major aspects are added one at a time instead of replacing the set, so
      // "quincunx,major" keeps the quincunx.
      for (int k = 0; k < astrekon::kAspectCount; ++k) {
        const auto aspect = static_cast<astrekon::Aspect>(k);
        if (astrekon::AspectSet::major().contains(aspect)) set = set.with(aspect);
      }
    } else if (item == "all") {
      set = astrekon::AspectSet::all();
    } else {
      set = set.with(aspect_of(item, "--aspects"));
    }
  }
  return set;
}

// Changes options in place, item by item, so a later item overrides an earlier one: "6,sextile=4"
// sets every orb to 6 and then the sextile to 4, while "sextile=4,6" ends with 6 everywhere. A
// second --orb works on the same options and so continues from the first.
void parse_orbs(std::string_view text, astrekon::AspectOptions& options) {
  for (const std::string_view item : list_items(text, "--orb")) {
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      const double orb = orb_degrees(item);
      // An orb without a name fills both tables, so the wider default for the Sun and the Moon no
      // longer applies once the user has given a value.
      options.orbs.fill(orb);
      options.luminary_orbs.fill(orb);
      continue;
    }
    const auto k =
        static_cast<std::size_t>(astrekon::index(aspect_of(item.substr(0, eq), "--orb")));
    // Everything after the first equals sign must be a number: "square=" and "square=6=7" both
    // fail in parse_number.
    const double orb = orb_degrees(item.substr(eq + 1));
    options.orbs[k] = orb;
    options.luminary_orbs[k] = orb;
  }
}

astrekon::Place parse_place(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    throw UsageError("invalid --at " + quoted(text) +
                     ": expected LATITUDE,LONGITUDE such as 52.52N,13.405E or 52.52,13.405");
  }
  astrekon::Place place;
  place.latitude = parse_coordinate(text.substr(0, comma), text, 'N', 'S', 90.0, "latitude");
  place.longitude = parse_coordinate(text.substr(comma + 1), text, 'E', 'W', 180.0, "longitude");
  return place;
}

// Counts the seconds since the epoch as days of 86400 seconds: at noon on 1970-01-01 that is 43200
// seconds, or half a day, giving 2440588. Near this size a double resolves about 40 microseconds.
double julian_day_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(since_epoch).count();
  return kUnixEpochJulianDay + seconds / kSecondsPerDay;
}

namespace {

// A negative date such as -0500-03-01 is a moment, not an option.
bool looks_like_option(std::string_view arg) {
  // A lone hyphen is not an option either, as it stands for batch input in place of a moment. The
  // size test also guards the access to arg[1]. Two hyphens do count as an option here and are
  // handled in the walk.
  return arg.size() > 1 && arg[0] == '-' && !is_digit(arg[1]);
}

// A moment the tool takes must have a calendar date to show: its Julian day lies within the
// years kMinYear..kMaxYear, whether it was given as a Julian day or as a date with an offset.
double checked_julian_day(double jd, std::string_view text, std::string_view what) {
  // Unlike check_epoch, this bound also holds with --any-epoch. jd is returned unchanged, so the
  // call can wrap a parse directly.
  if (!astrekon::date_time(jd)) {
    throw UsageError("invalid " + std::string(what) + " " + quoted(text) +
                     ": outside the calendar's span of +-1000000 years");
  }
  return jd;
}

}  // namespace

// What the walk over the arguments has gathered: the run's Config, and the texts that are
// checked once every option is known.
struct ParseState {
  Config c;
  // The one moment given without an option, unread until finish because a zone may still follow. A
  // hyphen here asks for batch input.
  std::optional<std::string_view> when_text;
  std::optional<std::string_view> zone_text;  // a zone's name written after the moment
  std::optional<std::string_view> jd_text;
  // The typed text of --from, and below it that of --to. They serve the messages, and finish reads
  // them a second time when a time zone applies. Both stay empty if the option was not given.
  std::string_view from_text;
  std::string_view to_text;
  std::optional<std::string_view> modulus_text;
  std::optional<std::string_view> output_text;
  // Set whenever --format is typed, even with the default value, which the Format in Config could
  // not show. graph and chart refuse the option on the strength of it.
  bool format_given = false;
  // Set when --houses is typed. The system in Config cannot tell a choice from the default, and
  // finish_chart demands a place only for a choice.
  bool houses_given = false;
  const OptionRow* misplaced = nullptr;  // an option the subcommand does not take
  std::optional<std::string_view> natal_text;
  std::optional<std::string_view> transits_text;
};

namespace {

// The subcommands, the implicit one first.  The usage and the description are the help's.
constexpr CommandRow kCommands[] = {
    {Command::Positions, "positions", true,
     "[OPTIONS] [WHEN]\n[OPTIONS] --from WHEN --to WHEN [--step STEP]",
     "positions of the bodies at a moment or over a range of moments",
     "Apparent geocentric ecliptic longitudes (with sign, degree and minute, R when retrograde),"
     "\ndeclinations and speeds (degrees a day) of the Sun, the Moon, Mercury to Pluto, Chiron, "
     "Ceres,\nPallas, Juno and Vesta, and in CSV and JSON their ecliptic latitudes, distances "
     "and right\nascensions; the Moon's node; the nutation.\n"},
    {Command::Events, "events", false, "[OPTIONS] --from WHEN --to WHEN",
     "sign ingresses, stations, the Moon's node crossings and phases over a range",
     "events lists the sign ingresses (offset included) of every body, the stations of Mercury "
     "to\nPluto, Chiron and the asteroids, and the Moon's node crossings and phases, in order of "
     "time, to\nthe minute (table, CSV or JSON; at most 1000 years).\n"
     "  astrekon events --from 2024-01-01 --to 2024-12-31 --bodies sun,moon,mercury\n"},
    {Command::Graph, "graph", false,
     "[OPTIONS] --from WHEN --to WHEN [--modulus 360|90|45|30] -o FILE.svg",
     "the graphic ephemeris of a range as SVG",
     "graph writes the graphic ephemeris as SVG: each body's longitude modulo 360 (the signs), "
     "90, 45\nor 30 degrees against time, retrograde stretches dashed and thick.  Without "
     "--bodies it draws\nthe Sun and Mercury to Pluto.  At most 50 years.\n"
     "  astrekon graph --from 2024-01-01 --to 2025-01-01 --modulus 90 -o 2024.svg\n"},
    {Command::Aspects, "aspects", false,
     "[OPTIONS] [WHEN] [--at LAT,LON] [--aspects SET] [--orb ORBS]",
     "the aspects of a chart: every pair of bodies (and angles) within an orb",
     "aspects lists every pair of bodies within an orb of an aspect at a moment: the aspect, the "
     "angle\nbetween them, the orb and whether it is applying or separating.  With --at the "
     "Ascendant and the\nMidheaven take part.  Default orbs: conjunction and opposition 8 "
     "degrees (10 with the Sun or\nthe Moon), trine and square 7 (8), sextile 5 (6), quincunx "
     "3, the other minor aspects 2.\n"
     "  astrekon aspects 2024-03-20T03:06 --at 52.52,13.405 --aspects all --orb square=6\n"},
    {Command::Transits, "transits", false,
     "[OPTIONS] --natal WHEN [--at LAT,LON] --from WHEN --to WHEN [--aspects SET]",
     "the exact aspects of moving bodies to a natal chart over a range",
     "transits lists the moments a moving body (--bodies; default the Sun and Mercury to "
     "Pluto)\nforms an aspect exactly with a body of the natal chart (the Sun to Pluto) or, "
     "with --at, its\nAscendant or Midheaven: every pass, those around a station marked (R) "
     "when made retrograde.\nAt most 1000 years.\n"
     "  astrekon transits --natal 1990-05-17T14:30 --from 2024-01-01 --to 2025-01-01 "
     "--bodies jupiter,saturn\n"},
    {Command::Return, "return", false, "[OPTIONS] --natal WHEN --body BODY --from WHEN --to WHEN",
     "the moments a body comes back to its natal longitude",
     "return lists the moments a body (--body sun, moon, ...) comes back to its longitude at "
     "the\nnatal moment, every pass; with --at the return chart's Ascendant and Midheaven at "
     "that place.\nAt most 1000 years.\n"
     "  astrekon return --natal 1990-05-17T14:30 --body sun --from 2024-01-01 --to 2026-01-01\n"},
    {Command::Chart, "chart", false,
     "[OPTIONS] [WHEN] [--at LAT,LON] [--houses SYSTEM] [--transits WHEN] -o FILE.svg",
     "the wheel of a chart as SVG, with a second moment's bodies around it",
     "chart draws the wheel of a moment as SVG: the zodiac with its signs and degrees, with --at "
     "the\nhouses and the four angles, each body at its longitude with its degree, minute and "
     "retrograde\nmark, and the aspects between the bodies (--aspects, --orb) in colour.  "
     "--transits adds the\nbodies of another moment in a ring outside and their aspects to the "
     "chart's.\n"
     "  astrekon chart 1987-06-14T14:30 --tz Europe/Berlin --at 52.52N,13.405E -o chart.svg\n"},
    {Command::Help, "help", false, "[SUBCOMMAND]", "the help of the tool or of one subcommand",
     "help shows this text, or given a subcommand's name the help of that subcommand.\n"
     "  astrekon help events\n"},
};

// One of three keywords, in any case: the value of the first, second or third name.
template <typename T>
T keyword(std::string_view v, const char* what, const std::string_view (&names)[3],
          const T (&values)[3]) {
  // names[i] belongs to values[i], so both arrays must keep the same order, and the names must be
  // in lower case because v is lowered before it is compared. The count of three is built into the
  // parameter types, the loop and the message, so a fourth keyword means changing all of them.
  const std::string name = lower(v);
  for (std::size_t i = 0; i < 3; ++i) {
    if (name == names[i]) return values[i];
  }
  throw UsageError("unknown " + std::string(what) + " " + quoted(v) + " (" + std::string(names[0]) +
                   ", " + std::string(names[1]) + " or " + std::string(names[2]) + ")");
}

// Paired by position with the values below, as keyword requires; the precisions follow the same
// pattern.
constexpr std::string_view kFormatNames[3] = {"table", "csv", "json"};
constexpr Format kFormats[3] = {Format::Table, Format::Csv, Format::Json};
constexpr std::string_view kPrecisionNames[3] = {"minutes", "seconds", "decimal"};
constexpr Precision kPrecisions[3] = {Precision::Minutes, Precision::Seconds, Precision::Decimal};

void set_format(ParseState& s, std::string_view v) {
  s.format_given = true;
  s.c.format = keyword(v, "format", kFormatNames, kFormats);
}

void set_precision(ParseState& s, std::string_view v) {
  s.c.precision = keyword(v, "precision", kPrecisionNames, kPrecisions);
}

// --offset: a shift of the zodiac, one turn at most either way (a larger one only loses the
// longitudes' precision, to 1/16 degree from about 8.5e5).
void set_offset(ParseState& s, std::string_view v) {
  const double offset = parse_number(v, "--offset");
  if (std::fabs(offset) > kMaxOffsetDegrees) {
    throw UsageError("invalid --offset " + quoted(v) + ": at most 360 degrees either way");
  }
  // The text is kept next to the value because finish_chart uses it to see whether the option was
  // given at all: --offset 0 leaves a value of 0 but a text that is not empty.
  s.c.options.offset = static_cast<float>(offset);
  s.c.offset_text = std::string(v);
}

// The names --houses and --sidereal take, for their messages and their completions.
constexpr std::string_view kSystemNames =
    "placidus koch regiomontanus campanus porphyry alcabitius equal whole-sign morinus";
constexpr std::string_view kAyanamsaNames = "lahiri fagan-bradley raman krishnamurti";

// Serves both --houses and --houses-fallback; what is the option that the message names.
astrekon::HouseSystem parse_house_system(std::string_view v, const char* what) {
  const std::optional<astrekon::HouseSystem> system = astrekon::house_system_named(v);
  if (!system) {
    throw UsageError("unknown house system " + quoted(v) + " for " + what + " (one of " +
                     std::string(kSystemNames) + ")");
  }
  return *system;
}

// The conflict with --offset cannot be checked here, since the two may come in either order.
// finish_chart does that.
void set_sidereal(ParseState& s, std::string_view v) {
  const std::optional<astrekon::Ayanamsa> a = astrekon::ayanamsa_named(v);
  if (!a) {
    throw UsageError("unknown ayanamsa " + quoted(v) + " for --sidereal (one of " +
                     std::string(kAyanamsaNames) + ")");
  }
  s.c.sidereal = *a;
}

// The two words are compared exactly, so unlike the formats and precisions they must be in lower
// case; set_dst works the same way. Whether a time zone is present is checked in finish_chart.
void set_fold(ParseState& s, std::string_view v) {
  if (v == "before") {
    s.c.fold.fold = Fold::Before;
  } else if (v == "after") {
    s.c.fold.fold = Fold::After;
  } else {
    throw UsageError("invalid --fold " + quoted(v) + ": before or after");
  }
}

void set_dst(ParseState& s, std::string_view v) {
  if (v == "yes") {
    s.c.fold.dst = true;
  } else if (v == "no") {
    s.c.fold.dst = false;
  } else {
    throw UsageError("invalid --dst " + quoted(v) + ": yes or no");
  }
}

// --delta-t: TT - UT, a day at most either way (values from the historical record stay far
// below that; a far larger one carried the moment beyond what the series give).
void set_delta_t(ParseState& s, std::string_view v) {
  // Negative values are allowed, and the limit itself is accepted with either sign. finish refuses
  // the option together with --tt.
  const double seconds = parse_number(v, "--delta-t");
  if (std::fabs(seconds) > kMaxDeltaTSeconds) {
    throw UsageError("invalid --delta-t " + quoted(v) +
                     ": at most 86400 seconds (one day) either way");
  }
  s.c.delta_t = seconds;
}

void set_threads(ParseState& s, std::string_view v) {
  // Read as a floating-point number, so 1e2 is accepted as 100 while 8.5 fails the comparison with
  // floor. The range has to be checked before the cast, as converting a double that does not fit
  // into unsigned is undefined.
  const double n = parse_number(v, "--threads");
  if (n != std::floor(n) || n < 1.0 || n > 256.0) {
    throw UsageError("invalid --threads " + quoted(v) + ": a whole number 1..256");
  }
  s.c.threads = static_cast<unsigned>(n);
}

// Sets of subcommands for the option table. only() gives the set of a single one; sets are joined
// with | and tested with &, as parse_arguments does to find a misplaced option.
constexpr Commands kPositions = only(Command::Positions);
constexpr Commands kGraph = only(Command::Graph);
constexpr Commands kChart = only(Command::Chart);
constexpr Commands kAspectCommands =
    only(Command::Aspects) | only(Command::Transits) | only(Command::Return);

// The options, in the order of the help.  To add one: a row here, and its effect.  The row
// gives the name (and a short name or empty), the value's placeholder (empty for a flag), the
// subcommands that take it, the help as its lines are shown (the example goes after the last
// line when that line is short, else on a line of its own), an example, a handler that checks
// the value (throwing UsageError) and records it in the ParseState, usually in a new field of
// Config, and optionally the values shell completion offers.  Checks across options go into
// finish() below.  The walk in parse_arguments, --help, "did you mean", the manual page and
// the bash, zsh and fish completions (cli_docs.cpp, written at build time) all read this table.
constexpr OptionRow kOptions[] = {
    {"--jd", "", "JD", kPositions, "the moment as a Julian day (UT)", "astrekon --jd 2451545.0",
     [](ParseState& s, std::string_view v) { s.jd_text = v; }},
    {"--tt", "", "", kComputing, "the times given are TT, not UT", "astrekon --tt 2000-01-01T12:00",
     [](ParseState& s, std::string_view) { s.c.tt = true; }},
    {"--delta-t", "", "SECONDS", kComputing, "Delta T instead of the model",
     "astrekon --delta-t 69.2 2024-03-20", set_delta_t},
    {"--offset", "", "DEG", kComputing, "degrees added to every longitude",
     "astrekon --offset -24.1 2024-03-20", set_offset},
    {"--sidereal", "", "NAME", kPositions | kChart,
     "a sidereal zodiac: the ayanamsa (lahiri, fagan-bradley, raman,\nkrishnamurti) of each "
     "moment subtracted from every longitude",
     "astrekon --sidereal lahiri 2024-03-20", set_sidereal, kAyanamsaNames},
    {"--houses", "", "SYSTEM", kPositions | kChart,
     "the house system with --at: placidus (default), koch, regiomontanus,\ncampanus, "
     "porphyry, alcabitius, equal, whole-sign or morinus",
     "astrekon --at 40.71N,74.01W --houses whole-sign 2024-03-20",
     [](ParseState& s, std::string_view v) {
       // The value is checked before the flag below is set, because the parser throws on an
       // unknown name.
       s.c.houses = parse_house_system(v, "--houses");
       s.houses_given = true;
     },
     kSystemNames},
    {"--houses-fallback", "", "SYSTEM", kPositions | kChart,
     "the system to use where the house system has no answer (Placidus\nand Koch inside the "
     "polar circles), named in the output",
     "astrekon --at 69.65N,18.96E --houses-fallback porphyry 2024-03-20",
     [](ParseState& s, std::string_view v) {
       s.c.houses_fallback = parse_house_system(v, "--houses-fallback");
     },
     kSystemNames},
    {"--tz", "", "ZONE", kComputing,
     "the times given are local times in this zone (an IANA name such as\nEurope/Berlin, with "
     "its historical rules; local: the TZ variable's zone, else\nthe system's); the zone may "
     "also follow the time",
     "astrekon --tz Europe/Berlin 1987-06-14T14:30",
     [](ParseState& s, std::string_view v) {
       // An empty zone means "no time zone" in all the later checks, so without this test --tz=
       // would be ignored silently.
       if (v.empty()) throw UsageError("invalid --tz '': an empty zone name");
       s.c.zone = std::string(v);
     }},
    {"--fold", "", "WHICH", kComputing,
     "a local time that a change of offset skips or gives twice: read it\nwith the offset "
     "before or after the change",
     "astrekon --tz Europe/Berlin --fold before 2024-10-27T02:30", set_fold, "before after"},
    {"--dst", "", "YES|NO", kComputing,
     "such a local time read as daylight saving time (yes) or standard\ntime (no)",
     "astrekon --tz Europe/Berlin --dst no 2024-10-27T02:30", set_dst, "yes no"},
    {"--bodies", "", "LIST", kComputing,
     "the bodies to show, comma-separated (sun, moon, mercury, venus, mars,\njupiter, saturn, "
     "uranus, neptune, pluto, chiron, ceres, pallas, juno,\nvesta, all)",
     "astrekon --bodies sun,moon,mars",
     [](ParseState& s, std::string_view v) {
       s.c.options.bodies = parse_bodies(v);
       // Recorded separately because the set alone does not show whether the user chose it, and by
       // the help graph and transits have a default of their own.
       s.c.bodies_given = true;
     },
     "@bodies"},
    {"--true-node", "", "", kComputing, "the Moon's true node instead of the mean",
     "astrekon --true-node 2024-03-20",
     [](ParseState& s, std::string_view) { s.c.options.true_node = true; }},
    {"--format", "", "FORMAT", kPositions | only(Command::Events) | kAspectCommands,
     "table (default), csv (a header row, one row per moment) or json (stable\nfield names; an "
     "array for a range)",
     "astrekon --format json 2024-03-20", set_format, "table csv json"},
    {"--precision", "", "PRECISION", kPositions | only(Command::Events),
     "positions to the minute (minutes, the default), the second (seconds)\nor in decimal "
     "degrees within the sign (decimal), always truncated",
     "astrekon --precision seconds 2024-03-20", set_precision, "minutes seconds decimal"},
    {"--ascii", "", "", kPositions | only(Command::Events),
     "d and deg for the degree sign, dT for Delta T (tables are ASCII\nwithout it too when the "
     "locale's character set is not UTF-8)",
     "astrekon --ascii 2024-03-20", [](ParseState& s, std::string_view) { s.c.ascii = true; }},
    {"--from", "", "WHEN", kComputing, "first moment of a range",
     "astrekon --from 2024-01-01 --to 2024-12-31",
     [](ParseState& s, std::string_view v) {
       // Read at once, before it is known whether a time zone applies, so a malformed date is
       // reported here. If a zone turns out to be set, finish reads the kept text again and
       // replaces this value. --to works the same way.
       s.c.from = checked_julian_day(parse_when(v, "--from"), v, "--from");
       s.from_text = v;
     }},
    {"--to", "", "WHEN", kComputing, "last moment of a range (included)",
     "astrekon --from 2024-01-01 --to 2024-01-02 --step 6h",
     [](ParseState& s, std::string_view v) {
       s.c.to = checked_julian_day(parse_when(v, "--to"), v, "--to");
       s.to_text = v;
     }},
    {"--step", "", "STEP", kPositions, "step of a range: a number and s, m, h, d or w (default 1d)",
     "astrekon --from 2024-01-01 --to 2024-01-01T12:00 --step 30m",
     [](ParseState& s, std::string_view v) { s.c.step_days = parse_step_days(v); }},
    {"--batch", "", "", kPositions,
     "one moment a line from standard input (a date-time or --jd JD; blank\nlines and # "
     "comments skipped), one result a line; also the moment -",
     "astrekon --batch --format json < moments.txt",
     [](ParseState& s, std::string_view) { s.c.batch = true; }},
    {"--keep-going", "", "", kPositions,
     "with --batch: a bad line is reported and skipped, not the end of the run\n(the exit "
     "status is 2 all the same)",
     "astrekon --batch --keep-going < moments.txt",
     [](ParseState& s, std::string_view) { s.c.keep_going = true; }},
    {"--any-epoch", "", "", kComputing,
     "compute moments beyond the years the positions are good for too,\nevery body marked as "
     "extrapolated",
     "astrekon --any-epoch -9000-01-01",
     [](ParseState& s, std::string_view) { s.c.any_epoch = true; }},
    {"--no-speed", "", "", kPositions,
     "leave out the speeds (a moment alone takes about three more computations of\nthe bodies "
     "for them, a daily range a third of one a row)",
     "astrekon --no-speed --from 1900-01-01 --to 2000-01-01 --format csv",
     [](ParseState& s, std::string_view) { s.c.speed = false; }},
    {"--force", "", "", kPositions, "allow a range of more than 10000000 rows",
     "astrekon --from 1900-01-01 --to 2000-01-01 --step 1m --force",
     [](ParseState& s, std::string_view) { s.c.force = true; }},
    {"--threads", "", "N", kComputing,
     "compute a range or search events on N threads (default: the machine's cores)",
     "astrekon --threads 4 --from 1900-01-01 --to 2100-01-01", set_threads},
    {"--amend-ceres", "", "", kComputing,
     "Ceres's longitude fit of 1912-05 to 1916-07 with the time scale 0.009947\ninstead of the "
     "0.09947 as written: under 2 arcminutes off there instead of\nup to 63 (measured against a "
     "JPL-based ephemeris)",
     "astrekon --amend-ceres 1914-06-28",
     [](ParseState& s, std::string_view) { s.c.options.amend_ceres = true; }},
    {"--as-written", "", "", kComputing,
     "the written tables alone, bit for bit what the C functions give, instead of\nthe refitted "
     "ephemeris (the default, fitted to a JPL-based ephemeris over\n1800-2400); Chiron and the "
     "asteroids are then fitted over 1900-2000 only",
     "astrekon --as-written 1950-01-01",
     [](ParseState& s, std::string_view) {
       s.c.options.ephemeris = astrekon::Ephemeris::AsWritten;
     }},
    {"--modulus", "", "DEG", kGraph,
     "graph: the longitude axis, 360 (default), 90, 45 or 30 degrees",
     "astrekon graph --modulus 30 ...",
     [](ParseState& s, std::string_view v) { s.modulus_text = v; }, "360 90 45 30"},
    {"--output", "-o", "FILE", kGraph | kChart,
     "graph, chart: the SVG file (- for standard output), written whole or not at\nall",
     "astrekon graph -o 2024.svg ...", [](ParseState& s, std::string_view v) { s.output_text = v; },
     "@file"},
    {"--aspects", "", "[SET]",
     only(Command::Events) | only(Command::Aspects) | only(Command::Transits) | kChart,
     "the aspects: major (the default: conjunction, sextile, square, trine,\nopposition), all, "
     "or a list of names (also semisextile, semisquare,\nsesquiquadrate, quincunx, quintile, "
     "biquintile); events lists exact aspects\nbetween the bodies only with it",
     "astrekon events --aspects --from 2024-01-01 --to 2024-02-01",
     [](ParseState& s, std::string_view v) {
       // The value is empty when --aspects stands without a set, or is written as --aspects=, and
       // then means the major aspects.
       s.c.aspects = v.empty() ? astrekon::AspectSet::major() : parse_aspects(v);
     }},
    {"--orb", "", "ORBS", only(Command::Aspects) | kChart,
     "aspects: one orb for all (6) or by aspect (square=6,trine=5), 0 to 15 degrees",
     "astrekon aspects --orb 6,sextile=4 2024-03-20",
     [](ParseState& s, std::string_view v) { parse_orbs(v, s.c.aspect_options); }},
    {"--at", "", "LAT,LON", kPositions | kAspectCommands | kChart,
     "a place (52.52N,13.405E or signed degrees, north and east positive): its\nsidereal time, "
     "angles, houses and each body's house; for aspects, transits\nand return the Ascendant "
     "and Midheaven take part",
     "astrekon --at 52.52N,13.405E 1987-06-14T14:30+02:00",
     [](ParseState& s, std::string_view v) { s.c.place = parse_place(v); }},
    {"--natal", "", "WHEN", only(Command::Transits) | only(Command::Return),
     "transits, return: the natal moment", "astrekon return --natal 1990-05-17T14:30 ...",
     [](ParseState& s, std::string_view v) {
       s.c.natal = checked_julian_day(parse_when(v, "--natal"), v, "--natal");
       s.natal_text = v;
     }},
    {"--body", "", "BODY", only(Command::Return), "return: the returning body (sun, moon, ...)",
     "astrekon return --body moon ...",
     [](ParseState& s, std::string_view v) {
       const std::optional<astrekon::Body> body = astrekon::body_named(v);
       if (!body) throw UsageError("unknown body " + quoted(v) + " in --body");
       s.c.body = *body;
     }},
    {"--transits", "", "WHEN", kChart,
     "chart: the moment whose bodies stand in a ring outside the chart's",
     "astrekon chart 1990-05-17T14:30 --transits 2024-03-20 -o transits.svg",
     [](ParseState& s, std::string_view v) { s.transits_text = v; }},
    {"--help", "-h", "", kComputing, "this text", "astrekon --help",
     [](ParseState& s, std::string_view) { s.c.help = true; }},
    {"--version", "", "", kComputing, "the version", "astrekon --version",
     [](ParseState& s, std::string_view) { s.c.version = true; }},
};

// The span of `events`, `graph`, `transits` and `return`: --from and --to, in order, no longer
// than the command's cap.
void check_span(Config& c, bool moment_given, std::string_view from_text,
                std::string_view to_text) {
  // finish calls this after it has applied the time zone, so the comparisons below are between the
  // final moments. Both ends must be known to be present before they are dereferenced, which fixes
  // the order of the tests.
  const std::string command(command_row(c.command).name);
  if (moment_given) throw UsageError(command + " takes --from and --to, not a single moment");
  if (c.step_days) throw UsageError(command + " takes no --step");
  if (!c.from || !c.to) throw UsageError(command + " needs --from and --to");
  if (*c.to < *c.from) {
    throw UsageError("--to " + std::string(to_text) + " is before --from " +
                     std::string(from_text));
  }
  // For the other subcommands a range of a single instant is allowed, but a graph needs some width
  // on its time axis.
  if (c.command == Command::Graph && !(*c.to > *c.from)) {
    throw UsageError("graph needs --to after --from");
  }
  // The caps are held in days; the message divides by 365.25 and cuts off the fraction to name
  // them in years.
  const double cap = c.command == Command::Graph ? kMaxGraphDays : kMaxEventDays;
  if (*c.to - *c.from > cap) {
    throw UsageError(command + " covers at most " + std::to_string(static_cast<int>(cap / 365.25)) +
                     " years: narrow --from/--to");
  }
}

// A moment as the user gave it: UT (or TT), with an offset from UTC, or a local time in the
// run's zone.
double moment_of(const Config& c, std::string_view text, std::string_view what) {
  // Without a zone the text is read as it stands, along with any offset it carries. With one, the
  // text is first read as a local time, and resolve_local_time turns it into UT using --fold or
  // --dst. c.zone must therefore be settled by finish_chart before this is called.
  if (c.zone.empty()) return checked_julian_day(parse_when(text, what), text, what);
  bool zoned = false;
  const double local = parse_when(text, what, &zoned);
  // An offset in the text already fixes the moment, and a zone could contradict it, so the
  // combination is refused.
  if (zoned) {
    throw UsageError(std::string(what) + " " + quoted(text) + " gives its offset from UTC: it " +
                     "takes no time zone " + quoted(c.zone));
  }
  const std::string named = std::string(what) + " " + quoted(text);
  // The calendar's limits are checked on the UT result and not on the local reading, since the
  // conversion shifts the moment.
  return checked_julian_day(resolve_local_time(local, c.zone, c.fold, named).jd_ut, text, what);
}

// The zone, the place, the houses and the zodiac, checked together.
void finish_chart(ParseState& s) {
  // finish runs this before it applies the time zone to any moment, because it is here that c.zone
  // gets its final value: from --tz, from the word after the moment, or from the system for
  // "local". The order matters within it too, as the checks below look at the merged zone.
  Config& c = s.c;
  if (s.zone_text) {
    // Refused even if both give the same zone.
    if (!c.zone.empty()) throw UsageError("give the time zone once: --tz or after the moment");
    c.zone = std::string(*s.zone_text);
  }
  // Replaced by the real name before the checks, so that the later code and the messages work with
  // an actual zone.
  if (c.zone == "local") c.zone = local_zone_name();
  if (!c.zone.empty()) {
    // A zone's offset leads from local time to UT, so a time read through it cannot be meant as
    // TT.
    if (c.tt) throw UsageError("--tt and a time zone exclude each other");
    if (s.jd_text) throw UsageError("--jd is UT: it takes no time zone");
    // Checked before moment_of passes the name on to be resolved. The message leaves out the
    // overlong name.
    if (c.zone.size() > 64) {
      throw UsageError("invalid time zone: an IANA name such as Europe/Berlin");
    }
  }
  if (c.fold.fold && c.fold.dst) throw UsageError("--fold and --dst exclude each other");
  if ((c.fold.fold || c.fold.dst) && c.zone.empty()) {
    throw UsageError("--fold and --dst need a time zone (--tz)");
  }
  if (!c.place && (s.houses_given || c.houses_fallback)) {
    throw UsageError("--houses and --houses-fallback need a place (--at)");
  }
  // An exact comparison is enough: the text 90 converts to exactly 90.0, and parse_coordinate has
  // already refused anything beyond it. A latitude just short of the pole passes.
  if (c.command == Command::Positions && c.place && std::fabs(c.place->latitude) == 90.0) {
    throw UsageError("--at: no angles or houses at a pole (latitude 90)");
  }
  // Looks at the text of the offset and not its value, so --offset 0 conflicts with --sidereal
  // too.
  if (c.sidereal && !c.offset_text.empty()) {
    throw UsageError("--sidereal and --offset exclude each other");
  }
}

// `chart`: one moment (and the outer ring's), an SVG file to write.
void finish_wheel(ParseState& s, double now) {
  // finish has already settled the zone and refused a moment given together with --jd, so at most
  // one of the two is present when the branches at the end choose the chart's time.
  Config& c = s.c;
  if (c.from || c.to) throw UsageError("chart takes one moment, not --from and --to");
  if (c.step_days) throw UsageError("chart takes no --step");
  if (s.format_given) throw UsageError("chart writes SVG: it takes no --format");
  if (s.modulus_text) throw UsageError("--modulus is for graph only");
  if (!s.output_text) throw UsageError("chart needs -o FILE.svg (- for standard output)");
  // Covers -o= as well as an empty argument. A hyphen is not empty and is stored like a file name.
  if (s.output_text->empty()) throw UsageError("invalid -o '': an empty file name");
  c.output = std::string(*s.output_text);
  // The handler of --transits only stored the text, because the zone that applies to it may be
  // given later on the command line.
  if (s.transits_text) {
    c.transits = moment_of(c, *s.transits_text, "--transits");
    check_epoch(c, c.transits, *s.transits_text, "--transits");
  }
  if (s.jd_text) {
    c.when = checked_julian_day(parse_number(*s.jd_text, "--jd"), *s.jd_text, "--jd");
    check_epoch(c, c.when, *s.jd_text, "--jd");
  } else if (s.when_text) {
    c.when = moment_of(c, *s.when_text, "date-time");
    check_epoch(c, c.when, *s.when_text, "the moment");
  } else {
    // With no moment at all the chart is for the current time, which the caller supplies as a
    // Julian day.
    c.when = now;
  }
}

// The checks across options, once every argument is read.
void finish(ParseState& s, double now) {
  // The order is fixed: finish_chart settles the zone, then --from and --to are read again in it,
  // and only then are the years checked. After that each subcommand takes its own branch, and
  // chart, events, graph, transits and return leave the function early.
  Config& c = s.c;
  if (s.when_text && s.jd_text) throw UsageError("give either a moment or --jd, not both");
  if (c.tt && c.delta_t) throw UsageError("--tt and --delta-t exclude each other");
  finish_chart(s);
  if (!c.zone.empty()) {
    // Replaces the values the option handlers read without a zone, such as 2024-01-01T00:00 taken
    // as UT, by the same text read as local time.
    if (c.from) c.from = moment_of(c, s.from_text, "--from");
    if (c.to) c.to = moment_of(c, s.to_text, "--to");
  }
  check_epoch(c, c.from, s.from_text, "--from");
  check_epoch(c, c.to, s.to_text, "--to");
  if (s.natal_text) check_epoch(c, c.natal, *s.natal_text, "--natal");
  if (c.command == Command::Transits || c.command == Command::Return) {
    if (!c.natal)
      throw UsageError(std::string(command_row(c.command).name) + " needs --natal WHEN");
    // natal has just been found present for both subcommands; only return also needs the body that
    // comes back.
    if (c.command == Command::Return && !c.body) throw UsageError("return needs --body BODY");
  }
  if (c.command == Command::Chart) {
    finish_wheel(s, now);
    return;
  }
  if (c.command == Command::Aspects && (c.from || c.to)) {
    throw UsageError("aspects takes one moment, not --from and --to");
  }
  if (c.command != Command::Positions && c.command != Command::Aspects) {
    // events, graph, transits and return share the rules for a span. All but graph are complete
    // after it, while graph goes on to its axis and its output file.
    check_span(c, s.when_text || s.jd_text, s.from_text, s.to_text);
    if (c.command != Command::Graph) {
      if (s.modulus_text || s.output_text) {
        throw UsageError("--modulus and -o are for graph only");
      }
      return;
    }
    if (s.format_given) throw UsageError("graph writes SVG: it takes no --format");
    if (s.modulus_text) c.modulus = parse_modulus(*s.modulus_text);
    if (!s.output_text) throw UsageError("graph needs -o FILE.svg");
    if (s.output_text->empty()) throw UsageError("invalid -o '': an empty file name");
    c.output = std::string(*s.output_text);
    return;
  }
  // Only positions and aspects get this far, and aspects has already been refused a range, so the
  // range branch below is for positions alone.
  if (s.modulus_text || s.output_text) throw UsageError("--modulus and -o are for graph only");
  const bool range = c.from || c.to;
  if (range) {
    if (c.batch || (s.when_text && *s.when_text == "-")) {
      throw UsageError("--batch reads its moments from standard input, not a range");
    }
    if (s.when_text || s.jd_text) {
      throw UsageError("a range (--from/--to) takes no other moment");
    }
    if (!c.from) throw UsageError("--to needs --from");
    if (!c.to) throw UsageError("--from needs --to");
    if (*c.to < *c.from) {
      throw UsageError("--to " + std::string(s.to_text) + " is before --from " +
                       std::string(s.from_text));
    }
    // A step of one day is filled in, so that whoever uses the range finds a step in Config.
    if (!c.step_days) c.step_days = 1.0;
    const astrekon::Range r{*c.from, *c.to, *c.step_days};
    // The rows are counted before one is computed, so a slip such as a step of 1s over a century,
    // more than three billion rows, is refused at once. The limit itself is allowed without
    // --force.
    const auto rows = static_cast<double>(r.count());
    if (rows > kMaxRowsWithoutForce && !c.force) {
      throw UsageError("the range has " + std::to_string(r.count()) +
                       " rows, more than 10000000: widen --step, narrow the range, or add --force");
    }
    return;
  }
  if (c.step_days) throw UsageError("--step needs --from and --to");
  // The lone hyphen is another spelling of --batch. Setting the flag here lets the rest of the
  // checks and the run look at one thing only.
  if (s.when_text && *s.when_text == "-") c.batch = true;
  if (c.batch) {
    if (s.jd_text || (s.when_text && *s.when_text != "-")) {
      throw UsageError("--batch reads its moments from standard input, not the command line");
    }
    // c.when is not set in this case; the moments come line by line through parse_batch_line.
    return;
  }
  if (c.keep_going) throw UsageError("--keep-going is for --batch");
  if (s.jd_text) {
    // The handler kept only the text, so a malformed Julian day is reported here, after conflicts
    // between options.
    c.when = checked_julian_day(parse_number(*s.jd_text, "--jd"), *s.jd_text, "--jd");
    check_epoch(c, c.when, *s.jd_text, "--jd");
  } else if (s.when_text) {
    c.when = moment_of(c, *s.when_text, "date-time");
    check_epoch(c, c.when, *s.when_text, "the moment");
  } else {
    c.when = now;
  }
}

// Matches whole names only, without abbreviations, and returns null for an unknown one. The
// pointer refers to the static table and stays valid for the whole run. Rows without a short name
// are skipped in the second comparison, so an empty string cannot match them.
const OptionRow* find_option(std::string_view name) {
  for (const OptionRow& o : kOptions) {
    if (name == o.name || (!o.short_name.empty() && name == o.short_name)) return &o;
  }
  return nullptr;
}

// Exact and case-sensitive; null means the word is no subcommand, and the caller decides whether
// that is an error.
const CommandRow* find_command(std::string_view name) {
  for (const CommandRow& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// The views point at the literals of the static table, so the list may outlive this call. It gives
// closest_name its candidates.
std::vector<std::string_view> command_names() {
  std::vector<std::string_view> names;
  for (const CommandRow& command : kCommands) names.push_back(command.name);
  return names;
}

// A word of letters and hyphens, as a subcommand's name is (a moment never is).
bool is_word(std::string_view arg) {
  // A dated moment contains digits and so fails, which keeps parse_arguments from suggesting a
  // subcommand for it. A single letter is too short to judge.
  if (arg.size() < 2 || arg[0] == '-') return false;
  for (const char ch : arg) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-')) return false;
  }
  return true;
}

// Letters, hyphens and commas only, as a list of names is (a moment or an option never is).
bool is_name_list(std::string_view arg) {
  // Decides whether the argument after --aspects is its value: "square,trine" is taken, while
  // 2024-03-20 has digits and is left to be the moment.
  if (arg.empty() || arg[0] == '-') return false;
  for (const char ch : arg) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' || ch == ',')) {
      return false;
    }
  }
  return true;
}

[[noreturn]] void unknown_command(std::string_view name) {
  // The hint may be missing: parse_help comes here with any word it does not know, however far
  // from a real name.
  const std::optional<std::string_view> hint = closest_name(name, command_names());
  std::string message = "unknown subcommand " + quoted(name);
  if (hint) message += ": did you mean '" + std::string(*hint) + "'?";
  throw UsageError(message);
}

// `astrekon help [SUBCOMMAND]`.
Config parse_help(const std::vector<std::string_view>& args) {
  // args[0] is the word help itself, so the topic is args[1] and anything from args[2] on is too
  // much. Setting c.help gives the same result as --help; without a topic help_topic is left as it
  // was.
  Config c;
  c.command = Command::Help;
  c.help = true;
  if (args.size() > 2) throw UsageError("unexpected argument " + quoted(args[2]));
  if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
    c.help_topic = Command::Help;  // astrekon help --help
  } else if (args.size() == 2) {
    const CommandRow* topic = find_command(args[1]);
    if (topic == nullptr) unknown_command(args[1]);
    c.help_topic = topic->command;
  }
  return c;
}

// The optimal string alignment distance: the fewest letters put in, left out, changed or two
// neighbours swapped that turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b. The first row
  // and column are the cost of building a prefix from nothing or removing it, each further cell
  // extends its neighbours, and the answer ends up in the last corner.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two neighbours in swapped order count as one edit, on top of the cell before the pair. For
      // "mras" and "mars" this gives 1, where two changed letters would give 2. The bounds on i
      // and j keep the look back inside the table.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[i - 2][j - 2] + 1);
      }
      d[i][j] = best;
    }
  }
  return d[a.size()][b.size()];
}

// The letters of an option's or subcommand's name, without the leading hyphens.
std::string_view letters(std::string_view name) {
  // A name made only of hyphens, or an empty one, gives an empty view.
  const std::size_t start = name.find_first_not_of('-');
  return start == std::string_view::npos ? std::string_view() : name.substr(start);
}

}  // namespace

// Finds a suggestion for a mistyped name in two ways. A name within two edits wins; failing that,
// a typed beginning is completed if just one name starts with it. So --modu leads to --modulus,
// though three letters are missing, but --hou fits both --houses and --houses-fallback and gives
// no hint.
std::optional<std::string_view> closest_name(std::string_view typed,
                                             const std::vector<std::string_view>& names) {
  // Bounded, so that a long argument costs no more than a short one.
  if (typed.size() > 64) return std::nullopt;
  std::optional<std::string_view> best;
  std::size_t best_distance = 0;
  std::optional<std::string_view> prefix_of;
  std::size_t prefixes = 0;
  for (const std::string_view name : names) {
    // At least two letters are required besides the hyphens, so that a bare "--" or a single
    // letter does not count as the beginning of a name.
    if (letters(typed).size() >= 2 && name.size() > typed.size() &&
        name.substr(0, typed.size()) == typed) {
      prefix_of = name;
      ++prefixes;
    }
    // The limit below leaves very short names out: --tz has two letters, so even one edit is not
    // fewer than half of them. For graph one or two edits are close enough, as 4 is below 5.
    const std::size_t distance = edit_distance(typed, name);
    // Close: at most two edits, and fewer than half the letters of the name.
    if (distance > 2 || 2 * distance >= letters(name).size()) continue;
    // On a tie the earlier name in the list is kept.
    if (!best || distance < best_distance) {
      best = name;
      best_distance = distance;
    }
  }
  if (best) return best;
  if (prefixes == 1) return prefix_of;
  return std::nullopt;
}

// Returns no value for a line that is blank or only a comment, and throws UsageError for one that
// cannot be read, so the caller can tell skipping from failing. config supplies the time zone and
// may be null, in which case the line is read without one.
std::optional<double> parse_batch_line(std::string_view line, const Config* config) {
  // A # ends the line wherever it stands, so a comment may also follow a moment.
  const std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  // The carriage return is included so that lines ending in CR LF read like any others.
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  if (line.empty()) return std::nullopt;
  // A blank must follow the option here: the form --jd=2451545 goes on to the moment reader
  // instead. As the line is already trimmed, a bare --jd without a number goes the same way.
  if (line.substr(0, 4) == "--jd" && line.size() > 4 && blank(line[4])) {
    std::string_view number = line.substr(5);
    while (!number.empty() && blank(number.front())) number.remove_prefix(1);
    return checked_julian_day(parse_number(number, "--jd"), number, "--jd");
  }
  if (config != nullptr && !config->zone.empty()) return moment_of(*config, line, "date-time");
  return checked_julian_day(parse_when(line, "date-time"), line, "date-time");
}

// Hands out the static array with its length, not a copy, so the rows stay valid for the whole
// run. option_table does the same.
Table<CommandRow> command_table() {
  return {kCommands, sizeof kCommands / sizeof kCommands[0]};
}

Table<OptionRow> option_table() {
  return {kOptions, sizeof kOptions / sizeof kOptions[0]};
}

// A value without a row falls back to the first one, positions, so that there is a reference to
// return in every case.
const CommandRow& command_row(Command command) {
  for (const CommandRow& row : kCommands) {
    if (row.command == command) return row;
  }
  return kCommands[0];
}

// args starts after the program's name, and now is the Julian day used when no moment is given.
// Handlers run in the order of the arguments and throw at the first bad value; when an option is
// repeated, its handler simply runs again. The checks across options come after the walk.
Config parse_arguments(const std::vector<std::string_view>& args, double now) {
  ParseState s;
  std::size_t first = 0;
  if (!args.empty() && !looks_like_option(args[0])) {
    if (const CommandRow* command = find_command(args[0])) {
      // help has its own small grammar, so the option walk is bypassed.
      if (command->command == Command::Help) return parse_help(args);
      s.c.command = command->command;
      first = 1;
    } else if (is_word(args[0]) && closest_name(args[0], command_names())) {
      // Only a word close to a subcommand's name is refused here, such as evnts for events. Any
      // other first argument is left to the walk and is treated as the moment.
      unknown_command(args[0]);
    }
  }
  bool options_done = false;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_done || !looks_like_option(arg)) {
      // A zone's name may follow the moment: "1987-06-14T14:30 Europe/Berlin".
      if (s.when_text && !s.zone_text && !arg.empty() && !is_digit(arg[0]) && arg[0] != '+' &&
          arg[0] != '-') {
        // The test above lets only an argument that starts with neither a digit nor a sign count
        // as a zone, so a second date falls through to the "one moment only" error.
        s.zone_text = arg;
        continue;
      }
      if (s.when_text) {
        throw UsageError("unexpected argument " + quoted(arg) + ": one moment only");
      }
      s.when_text = arg;
      continue;
    }
    if (arg == "--") {
      // From here on every argument is positional, even one that starts with a hyphen and a
      // letter.
      options_done = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Only the first equals sign separates name and value, so --orb=square=6 passes on "square=6".
    // A short option is not split: its value has to be the next argument.
    const std::size_t eq = arg.find('=');
    if (eq != std::string_view::npos && arg.substr(0, 2) == "--") {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const OptionRow* option = find_option(name);
    if (option == nullptr) {
      std::vector<std::string_view> names;
      for (const OptionRow& o : kOptions) names.push_back(o.name);
      // The name is compared without its "=value" part, which would otherwise add edits and hide a
      // near match. The message still quotes the whole argument.
      const std::optional<std::string_view> hint = closest_name(name, names);
      throw UsageError("unknown option " + quoted(arg) +
                       (hint ? "; did you mean " + std::string(*hint) + "?" : std::string()));
    }
    // A placeholder in square brackets, such as [SET], is what marks the value as optional in the
    // table.
    if (!option->value.empty() && option->value.front() == '[') {
      // An optional value: after '=', or the next argument when it is a list of names.
      if (!value && i + 1 < args.size() && is_name_list(args[i + 1])) value = args[++i];
    } else if (!option->value.empty()) {
      if (!value) {
        if (i + 1 >= args.size()) {
          throw UsageError("option " + std::string(name) + " needs a value");
        }
        // The next argument is taken whatever it looks like, which lets negative values such as
        // --offset -24.1 through. Advancing i keeps it from being read again as an argument of its
        // own.
        value = args[++i];
      }
    } else if (value) {
      throw UsageError("option " + std::string(name) + " takes no value");
    }
    option->apply(s, value.value_or(std::string_view()));
    // Only noted, not thrown: --help should still work next to a misplaced option, and finish may
    // have a more helpful message. If there are several, the last one is reported.
    if ((option->commands & only(s.c.command)) == 0) s.misplaced = option;
  }
  // Leaves before finish, so "graph --help" works without the --from, --to and -o that graph
  // otherwise demands. first is 1 only if a subcommand was typed, and only then is the help
  // narrowed to it.
  if (s.c.help || s.c.version) {
    if (s.c.help && first == 1) s.c.help_topic = s.c.command;
    return s.c;
  }
  finish(s, now);
  // Comes after finish so that its specific messages win: for "graph --format csv" with a valid
  // range the user reads that graph writes SVG, not just that the option belongs elsewhere.
  if (s.misplaced != nullptr) {
    std::string takers;  // the subcommands that do take it
    for (const CommandRow& command : kCommands) {
      if ((s.misplaced->commands & only(command.command)) == 0) continue;
      takers += (takers.empty() ? "" : ", ") + std::string(command.name);
    }
    throw UsageError(std::string(s.misplaced->name) + " is not an option of " +
                     std::string(command_row(s.c.command).name) + " (it is one of " + takers + ")");
  }
  return s.c;
}

}  // namespace astrekon::cli
