/*
 * Turns the text of command-line options into Julian days, numbers, steps, sets, orbs and places,
 * and throws UsageError with the offending text quoted when it cannot. The number parsers share
 * one pattern: a check of the characters allowed, a conversion that must use up the entire text,
 * then a test of the range. Lists are split at commas and an empty item is an error, not skipped.
 * Nothing is kept between calls; parse_orbs alone changes an object of the caller's.
 */
#include "cli_values.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/calendar.hpp"
#include "astrekon/moment_text.hpp"
#include "cli_suggest.hpp"

namespace astrekon::cli {
namespace {

// Julian days begin at noon, so midnight at the start of 1970 falls on a half.
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;

// Being noreturn, it lets parse_when dereference the day after its check without another branch.
[[noreturn]] void bad_when(std::string_view text, std::string_view what, const std::string& why) {
  std::string message = "invalid " + std::string(what) + " " + quoted(text) + ": " + why;
  throw UsageError(message);
}

}  // namespace

// A keyword as typed, in lower case: the names of formats, precisions and bodies ignore case.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    // The arithmetic covers ASCII letters only, so the locale has no influence and the bytes of a
    // UTF-8 character pass through unchanged.
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// Makes typed text fit for an error message. It decodes one UTF-8 character at a time, copies the
// printable ones, escapes the rest byte by byte and stops after 80 characters. An escaped byte or
// character counts as one, so the result can be longer than 80.
std::string quoted(std::string_view text) {
  constexpr std::size_t kMaxCharacters = 80;
  std::string out = "'";
  const auto escape = [&out](std::string_view bytes) {
    for (const char ch : bytes) {
      char hex[8];
      // The cast to unsigned char comes first because a plain char may be negative: 0xE9 would
      // otherwise widen to FFFFFFE9 instead of giving \xE9.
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
      // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 would pass
      // 0x10FFFF, so they keep length 0 and are escaped.
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xF4) {
      length = lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
      // The mask keeps the lead byte's payload bits, and each following byte adds six. For C3 A9,
      // C3 gives 3, and 3 shifted by six plus 0x29 is 0xE9.
      code = lead & (lead < 0xE0 ? 0x1FU : (lead < 0xF0 ? 0x0FU : 0x07U));
      for (std::size_t k = 1; k < length; ++k) {
        // Past the end of the text the byte reads as 0, which fails the continuation test, so a
        // sequence cut short is rejected without reading beyond the view.
        const auto next = at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0U;
        if ((next & 0xC0U) != 0x80U) {
          length = 0;
          break;
        }
        code = (code << 6U) | (next & 0x3FU);
      }
      // The smallest code that needs each length, indexed by that length. E0 80 80 decodes to 0,
      // below 0x800, and is therefore refused as overlong.
      const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (length != 0 &&
          (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
        length = 0;  // overlong, beyond Unicode, or a surrogate
      }
    }
    if (length == 0) {
      // Only one byte is consumed, so the next one gets its own chance to start a character: C3
      // followed by 41 gives \xC3 and then A.
      escape(text.substr(at, 1));  // not UTF-8
      at += 1;
    } else {
      // Control characters (C0, DEL and C1) and the backslash are escaped, so that the message
      // stays one line and sends nothing to the terminal.
      const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0) || code == '\\';
      if (control) {
        // All bytes of the character are escaped, not its code: U+0085 appears as \xC2\x85.
        escape(text.substr(at, length));
      } else {
        out.append(text.substr(at, length));
      }
      at += length;
    }
    ++characters;
  }
  // Text is left over only if the limit ended the loop, so a text of exactly 80 characters gets no
  // dots.
  if (at < text.size()) out += "...";
  return out + "'";
}

// The zoned flag is optional and is written only after a successful read, since bad_when throws
// first. It tells the caller whether the text carried its own zone.
double parse_when(std::string_view text, std::string_view what, bool* zoned) {
  const astrekon::MomentText read = astrekon::read_moment(text);
  if (!read.julian_day) bad_when(text, what, read.error);
  if (zoned != nullptr) {
    // Z or an offset can only follow the time of day, which starts at T, t or a space.
    const std::size_t time = text.find_first_of("Tt ");
    *zoned = time != std::string_view::npos &&
             text.substr(time).find_first_of("Zz+-") != std::string_view::npos;
  }
  return *read.julian_day;
}

double parse_number(std::string_view text, std::string_view what) {
  const std::string s(text);
  // The list of characters shuts out forms that strtod would accept by itself: leading spaces,
  // "inf", "nan" and hexadecimal.
  const bool plain = !s.empty() && s.find_first_not_of("0123456789+-.eE") == std::string::npos;
  char* end = nullptr;
  const double value = plain ? std::strtod(s.c_str(), &end) : 0.0;
  // The end pointer is compared only if the text was plain, because otherwise strtod never set it.
  // "1-2" passes the character check but stops after the 1 and is refused here.
  if (!plain || end != s.c_str() + s.size()) {
    throw UsageError("invalid number for " + std::string(what) + ": " + quoted(text));
  }
  // An exponent can overflow although the text is well formed: 1e999 becomes infinity.
  if (!std::isfinite(value)) {
    throw UsageError("invalid number for " + std::string(what) + ": " + quoted(text) +
                     " is not finite");
  }
  return value;
}

// The last character is the unit and all before it is the number: 6h is 6/24 = 0.25 days, and 90s
// is 90/86400, about 0.00104. A bare number fails because its last digit is not a unit, and a bare
// unit because the number is then empty.
double parse_step_days(std::string_view text) {
  const std::string form = "expected a number and a unit s, m, h, d or w (1d, 6h, 30m, 90s)";
  if (text.empty()) throw UsageError("invalid step '': " + form);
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
  const bool plain = !s.empty() && s.find_first_not_of("0123456789.eE+-") == std::string::npos;
  char* end = nullptr;
  const double value = plain ? std::strtod(s.c_str(), &end) : 0.0;
  if (!plain || end != s.c_str() + s.size()) {
    throw UsageError("invalid step " + quoted(text) + ": " + form);
  }
  const double days = value * unit_days;
  // Both tests look at the product, not the typed number. 1e308w overflows only when multiplied by
  // 7, and a tiny count of seconds can round down to zero days.
  if (!std::isfinite(days)) throw UsageError("invalid step " + quoted(text) + ": not finite");
  if (!(days > 0.0)) {
    throw UsageError("invalid step " + quoted(text) + ": the step must be above zero");
  }
  return days;
}

int parse_modulus(std::string_view text) {
  for (const int m : {360, 90, 45, 30}) {
    // The text is compared, not its value, so 045 and 90.0 are refused.
    if (text == std::to_string(m)) return m;
  }
  throw UsageError("invalid --modulus " + quoted(text) + ": 360, 90, 45 or 30");
}

std::string body_hint(std::string_view typed) {
  std::vector<std::string_view> names;
  for (int b = astrekon::kFirstBody; b <= astrekon::kLastBody; ++b) {
    names.push_back(astrekon::name(static_cast<astrekon::Body>(b)));
  }
  std::string hint = did_you_mean(typed, names);
  // The message names the bodies in lower case, as they are typed.
  for (char& ch : hint) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return hint;
}

// Names add up from left to right in a set, so order and repeats do not matter, and "all" may
// stand among other names.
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
    // This also catches an empty text and a trailing comma: after "sun," the start equals the
    // text's size, which substr allows and answers with an empty view.
    if (item.empty()) throw UsageError("invalid --bodies " + quoted(text) + ": an empty name");
    if (lower(item) == "all") {
      set = astrekon::BodySet::all();
    } else {
      const std::optional<astrekon::Body> body = astrekon::body_named(item);
      if (!body) {
        throw UsageError("unknown body " + quoted(item) + " in --bodies" + body_hint(item) +
                         " (known: sun, moon, mercury, venus, mars, jupiter, saturn, "
                         "uranus, neptune, pluto, chiron, ceres, pallas, juno, vesta, all)");
      }
      set = set.with(*body);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return set;
}

namespace {

// One coordinate of --at: a decimal number of degrees, signed or followed by one of the two
// hemisphere letters (N or S, E or W; the second one of each pair negates it).
double parse_coordinate(std::string_view item, std::string_view text, char plus, char minus,
                        double limit, const char* what) {
  std::string_view number = item;
  double sign = 1.0;
  if (!number.empty()) {
    // Clearing bit 0x20 turns n (0x6E) into N (0x4E). Digits and the point also change, but into
    // control codes, which match neither letter.
    const char last = static_cast<char>(number.back() & ~0x20);  // upper case
    if (last == plus || last == minus) {
      sign = last == minus ? -1.0 : 1.0;
      number.remove_suffix(1);
      // A letter already gives the sign, so -52S is refused rather than negated twice, while 52S
      // gives -52.
      if (!number.empty() && (number[0] == '-' || number[0] == '+')) {
        throw UsageError("invalid --at " + quoted(text) + ": a sign and a hemisphere letter in " +
                         quoted(item));
      }
    }
  }
  const std::string s(number);
  // Exponents are not allowed here, unlike in parse_number. The E of 13.405E has already been
  // removed as a hemisphere letter.
  const bool plain = !s.empty() && s.find_first_not_of("0123456789+-.") == std::string::npos;
  char* end = nullptr;
  const double value = plain ? std::strtod(s.c_str(), &end) : 0.0;
  if (!plain || end != s.c_str() + s.size()) {
    throw UsageError("invalid --at " + quoted(text) +
                     ": expected LATITUDE,LONGITUDE such as 52.52N,13.405E or 52.52,13.405");
  }
  // The limit itself is valid, so 90 and 180 pass. The absolute value covers both a typed minus
  // and a hemisphere letter.
  if (!(std::fabs(value) <= limit)) {
    throw UsageError("invalid --at " + quoted(text) + ": the " + what + " " + quoted(item) +
                     " is beyond " + std::to_string(static_cast<int>(limit)) + " degrees");
  }
  return sign * value;
}

// The items of a comma-separated list, each non-empty.
std::vector<std::string_view> list_items(std::string_view text, std::string_view what) {
  // The items are views into the caller's text, which must outlive them. Spaces are not trimmed,
  // unlike in parse_bodies, so they stay part of the item.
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

std::string aspect_names() {
  std::string names;
  for (int k = 0; k < astrekon::kAspectCount; ++k) {
    names += std::string(k > 0 ? ", " : "") +
             std::string(astrekon::name(static_cast<astrekon::Aspect>(k)));
  }
  return names;
}

// The what argument carries the option's name, so that --aspects and --orb can share the lookup
// and its message.
astrekon::Aspect aspect_of(std::string_view item, std::string_view what) {
  const std::optional<astrekon::Aspect> aspect = astrekon::aspect_named(item);
  if (!aspect) {
    std::vector<std::string_view> names;
    names.reserve(astrekon::kAspectCount);
    for (int k = 0; k < astrekon::kAspectCount; ++k) {
      names.push_back(astrekon::name(static_cast<astrekon::Aspect>(k)));
    }
    throw UsageError("unknown aspect " + quoted(item) + " in " + std::string(what) +
                     did_you_mean(item, names) + " (known: " + aspect_names() + ")");
  }
  return *aspect;
}

double orb_degrees(std::string_view text) {
  const double orb = parse_number(text, "--orb");
  // Both ends are included, so an orb of 0 is valid. The message spells out 15 and must be changed
  // together with kMaxOrb.
  if (!(orb >= 0.0 && orb <= astrekon::kMaxOrb)) {
    throw UsageError("invalid --orb " + quoted(text) + ": an orb is 0 to 15 degrees");
  }
  return orb;
}

}  // namespace

// Each item adds to the set, so "major" can be combined with single aspects. Its members are added
// one by one, which keeps those named before it.
astrekon::AspectSet parse_aspects(std::string_view text) {
  astrekon::AspectSet set = astrekon::AspectSet::none();
  for (const std::string_view item : list_items(text, "--aspects")) {
    if (item == "major") {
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

// Items apply from left to right and later ones win: "3,trine=5" gives the trine 5 and the others
// 3, while "trine=5,3" leaves 3 everywhere. If an item throws, the changes made by those before it
// remain in options.
void parse_orbs(std::string_view text, astrekon::AspectOptions& options) {
  for (const std::string_view item : list_items(text, "--orb")) {
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      const double orb = orb_degrees(item);
      options.orbs.fill(orb);
      options.luminary_orbs.fill(orb);
      continue;
    }
    const auto k =
        static_cast<std::size_t>(astrekon::index(aspect_of(item.substr(0, eq), "--orb")));
    const double orb = orb_degrees(item.substr(eq + 1));
    // The orb for the luminaries is set to the same value, so a typed orb replaces both defaults.
    options.orbs[k] = orb;
    options.luminary_orbs[k] = orb;
  }
}

astrekon::Place parse_place(std::string_view text) {
  const std::size_t comma = text.find(',');
  // Exactly one comma is required, so decimal commas such as 52,52,13,4 are refused instead of
  // being split in the wrong place.
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    throw UsageError("invalid --at " + quoted(text) +
                     ": expected LATITUDE,LONGITUDE such as 52.52N,13.405E or 52.52,13.405");
  }
  astrekon::Place place;
  // North and east are positive. Each half is checked by itself, but the entire text is passed
  // along so that an error can quote it.
  place.latitude = parse_coordinate(text.substr(0, comma), text, 'N', 'S', 90.0, "latitude");
  place.longitude = parse_coordinate(text.substr(comma + 1), text, 'E', 'W', 180.0, "longitude");
  return place;
}

// Returns the day unchanged if the calendar can turn it into a date; the date itself is not kept.
// This lets a caller check a value in the middle of an expression.
double checked_julian_day(double jd, std::string_view text, std::string_view what) {
  if (!astrekon::date_time(jd)) {
    throw UsageError("invalid " + std::string(what) + " " + quoted(text) +
                     ": outside the calendar's span of +-1000000 years");
  }
  return jd;
}

double julian_day_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(since_epoch).count();
  // The fraction of a second is kept in the day. At 43200 seconds after the epoch the sum is
  // 2440587.5 + 0.5 = 2440588.0, a noon.
  return kUnixEpochJulianDay + seconds / kSecondsPerDay;
}

}  // namespace astrekon::cli
