#include "cli_parse.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace astrekon::cli {
namespace {

constexpr std::string_view kMonthNames[12] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A cursor over the text of a date-time.
struct Scanner {
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at >= text.size(); }
  char peek() const { return done() ? '\0' : text[at]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at;
    return true;
  }
  // Exactly n digits (or at least n with at_least), as a number; nullopt if they are not there.
  std::optional<long long> digits(std::size_t n, bool at_least = false) {
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end]) && (at_least || end - at < n)) ++end;
    if (end - at < n || end - at > 9) return std::nullopt;
    long long value = 0;
    for (std::size_t i = at; i < end; ++i) value = value * 10 + (text[i] - '0');
    at = end;
    return value;
  }
};

[[noreturn]] void bad_when(std::string_view text, std::string_view what, const std::string& why) {
  std::string message = "invalid " + std::string(what) + " " + quoted(text) + ": " + why;
  throw UsageError(message);
}

constexpr const char* kWhenForm =
    "expected YYYY-MM-DD, optionally followed by THH:MM[:SS[.fff]] and Z or an offset +HH:MM";

std::string month_name(int month) {
  return std::string(kMonthNames[month - 1]);
}

}  // namespace

double parse_when(std::string_view text, std::string_view what) {
  if (text.empty()) bad_when(text, what, "empty");
  Scanner s{text};
  const bool negative = s.take('-');
  if (!negative) s.take('+');
  const std::optional<long long> year = s.digits(4, true);
  if (!year || !s.take('-')) bad_when(text, what, kWhenForm);
  const std::optional<long long> month = s.digits(2);
  if (!month || !s.take('-')) bad_when(text, what, kWhenForm);
  const std::optional<long long> day = s.digits(2);
  if (!day) bad_when(text, what, kWhenForm);

  astrekon::DateTime dt;
  const long long y = negative ? -*year : *year;
  if (y < astrekon::kMinYear || y > astrekon::kMaxYear) {
    bad_when(text, what,
             "year " + std::to_string(y) + " is outside " + std::to_string(astrekon::kMinYear) +
                 ".." + std::to_string(astrekon::kMaxYear));
  }
  dt.year = static_cast<int32_t>(y);
  if (*month < 1 || *month > 12) {
    bad_when(text, what, "month " + std::to_string(*month) + " does not exist");
  }
  dt.month = static_cast<int>(*month);
  dt.day = static_cast<int>(*day);
  const int month_days = astrekon::days_in_month(dt.year, dt.month);
  if (dt.day < 1 || dt.day > month_days) {
    bad_when(text, what,
             month_name(dt.month) + " " + std::to_string(dt.year) + " has " +
                 std::to_string(month_days) + " days");
  }
  if (!astrekon::date_exists(dt.year, dt.month, dt.day)) {
    bad_when(text, what,
             "the days 1582-10-05 to 1582-10-14 do not exist: the Gregorian 1582-10-15 follows "
             "the Julian 1582-10-04");
  }

  double offset_minutes = 0.0;
  if (!s.done()) {
    if (!(s.take('T') || s.take('t') || s.take(' '))) bad_when(text, what, kWhenForm);
    const std::optional<long long> hour = s.digits(2);
    if (!hour || !s.take(':')) bad_when(text, what, kWhenForm);
    const std::optional<long long> minute = s.digits(2);
    if (!minute) bad_when(text, what, kWhenForm);
    double second = 0.0;
    if (s.take(':')) {
      const std::optional<long long> whole = s.digits(2);
      if (!whole) bad_when(text, what, kWhenForm);
      second = static_cast<double>(*whole);
      if (s.take('.') || s.take(',')) {
        const std::size_t start = s.at;
        const std::optional<long long> fraction = s.digits(1, true);
        if (!fraction) bad_when(text, what, kWhenForm);
        second +=
            static_cast<double>(*fraction) / std::pow(10.0, static_cast<double>(s.at - start));
      }
    }
    if (*hour > 23) bad_when(text, what, "hour " + std::to_string(*hour) + " is not in 00..23");
    if (*minute > 59) {
      bad_when(text, what, "minute " + std::to_string(*minute) + " is not in 00..59");
    }
    const bool last_minute = *hour == 23 && *minute == 59;
    if (second >= (last_minute ? 61.0 : 60.0)) {
      bad_when(text, what,
               "second " + std::to_string(static_cast<int>(second)) +
                   " is not in 00..59 (60 only as the day's leap second)");
    }
    dt.hour = static_cast<int>(*hour);
    dt.minute = static_cast<int>(*minute);
    dt.second = second;
    if (s.take('Z') || s.take('z')) {
      // UTC
    } else if (s.peek() == '+' || s.peek() == '-') {
      const bool west = s.peek() == '-';
      s.take(s.peek());
      const std::optional<long long> oh = s.digits(2);
      if (!oh) bad_when(text, what, kWhenForm);
      long long om = 0;
      if (!s.done()) {
        s.take(':');
        const std::optional<long long> m = s.digits(2);
        if (!m) bad_when(text, what, kWhenForm);
        om = *m;
      }
      if (*oh > 23 || om > 59) bad_when(text, what, "the offset from UTC is out of range");
      offset_minutes = static_cast<double>((west ? -1 : 1) * (*oh * 60 + om));
    }
  }
  if (!s.done()) bad_when(text, what, kWhenForm);
  const std::optional<double> jd = astrekon::julian_day(dt);
  if (!jd) bad_when(text, what, kWhenForm);  // every field was checked above
  // Local time = UTC + offset.
  return *jd - offset_minutes / 1440.0;
}

double parse_number(std::string_view text, std::string_view what) {
  const std::string s(text);
  const bool plain = !s.empty() && s.find_first_not_of("0123456789+-.eE") == std::string::npos;
  char* end = nullptr;
  const double value = plain ? std::strtod(s.c_str(), &end) : 0.0;
  if (!plain || end != s.c_str() + s.size()) {
    throw UsageError("invalid number for " + std::string(what) + ": " + quoted(text));
  }
  if (!std::isfinite(value)) {
    throw UsageError("invalid number for " + std::string(what) + ": " + quoted(text) +
                     " is not finite");
  }
  return value;
}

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
  if (!std::isfinite(days)) throw UsageError("invalid step " + quoted(text) + ": not finite");
  if (!(days > 0.0)) {
    throw UsageError("invalid step " + quoted(text) + ": the step must be above zero");
  }
  return days;
}

int parse_modulus(std::string_view text) {
  for (const int m : {360, 90, 45, 30}) {
    if (text == std::to_string(m)) return m;
  }
  throw UsageError("invalid --modulus " + quoted(text) + ": 360, 90, 45 or 30");
}

astrekon::BodySet parse_bodies(std::string_view text) {
  astrekon::BodySet set = astrekon::BodySet::none();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item.empty()) throw UsageError("invalid --bodies " + quoted(text) + ": an empty name");
    if (item == "all") {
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
    start = comma + 1;
  }
  return set;
}

double julian_day_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(since_epoch).count();
  return kUnixEpochJulianDay + seconds / kSecondsPerDay;
}

namespace {

// The options that take a value.
bool takes_value(std::string_view name) {
  for (const std::string_view o :
       {"--jd", "--delta-t", "--offset", "--bodies", "--format", "--from", "--to", "--step",
        "--threads", "--modulus", "-o", "--output"}) {
    if (name == o) return true;
  }
  return false;
}

// A negative date such as -0500-03-01 is a moment, not an option.
bool looks_like_option(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' && !is_digit(arg[1]);
}

// A moment the tool takes must have a calendar date to show: its Julian day lies within the
// years kMinYear..kMaxYear, whether it was given as a Julian day or as a date with an offset.
double checked_julian_day(double jd, std::string_view text, std::string_view what) {
  if (!astrekon::date_time(jd)) {
    throw UsageError("invalid " + std::string(what) + " " + quoted(text) +
                     ": outside the calendar's span of +-1000000 years");
  }
  return jd;
}

}  // namespace

namespace {

// The span of `events` and `graph`: --from and --to, in order, no longer than the command's cap.
void check_span(Config& c, bool moment_given, std::string_view from_text,
                std::string_view to_text) {
  const char* command = c.command == Command::Events ? "events" : "graph";
  if (moment_given) {
    throw UsageError(std::string(command) + " takes --from and --to, not a single moment");
  }
  if (c.step_days) throw UsageError(std::string(command) + " takes no --step");
  if (!c.from || !c.to) throw UsageError(std::string(command) + " needs --from and --to");
  if (*c.to < *c.from) {
    throw UsageError("--to " + std::string(to_text) + " is before --from " +
                     std::string(from_text));
  }
  if (c.command == Command::Graph && !(*c.to > *c.from)) {
    throw UsageError("graph needs --to after --from");
  }
  const double cap = c.command == Command::Events ? kMaxEventDays : kMaxGraphDays;
  if (*c.to - *c.from > cap) {
    throw UsageError(std::string(command) + " covers at most " +
                     std::to_string(static_cast<int>(cap / 365.25)) + " years: narrow --from/--to");
  }
}

}  // namespace

Config parse_arguments(const std::vector<std::string_view>& args, double now) {
  Config c;
  std::optional<std::string_view> when_text;
  std::optional<std::string_view> jd_text;
  std::string_view from_text;
  std::string_view to_text;
  std::optional<std::string_view> modulus_text;
  std::optional<std::string_view> output_text;
  bool format_given = false;
  bool options_done = false;
  std::size_t first = 0;
  if (!args.empty() && (args[0] == "events" || args[0] == "graph")) {
    c.command = args[0] == "events" ? Command::Events : Command::Graph;
    first = 1;
  }
  for (std::size_t i = first; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (options_done || !looks_like_option(arg)) {
      if (when_text) throw UsageError("unexpected argument " + quoted(arg) + ": one moment only");
      when_text = arg;
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    const std::size_t eq = arg.find('=');
    if (eq != std::string_view::npos && arg.substr(0, 2) == "--") {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (takes_value(name)) {
      if (!value) {
        if (i + 1 >= args.size())
          throw UsageError("option " + std::string(name) + " needs a value");
        value = args[++i];
      }
    } else if (value) {
      throw UsageError("option " + std::string(name) + " takes no value");
    }

    if (name == "--help" || name == "-h") {
      c.help = true;
    } else if (name == "--version") {
      c.version = true;
    } else if (name == "--tt") {
      c.tt = true;
    } else if (name == "--true-node") {
      c.options.true_node = true;
    } else if (name == "--amend-ceres") {
      c.options.amend_ceres = true;
    } else if (name == "--force") {
      c.force = true;
    } else if (name == "--jd") {
      jd_text = *value;
    } else if (name == "--delta-t") {
      c.delta_t = parse_number(*value, "--delta-t");
    } else if (name == "--offset") {
      const double offset = parse_number(*value, "--offset");
      if (std::fabs(offset) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw UsageError("invalid number for --offset: " + quoted(*value) + " is out of range");
      }
      c.options.offset = static_cast<float>(offset);
    } else if (name == "--bodies") {
      c.options.bodies = parse_bodies(*value);
      c.bodies_given = true;
    } else if (name == "--modulus") {
      modulus_text = *value;
    } else if (name == "-o" || name == "--output") {
      output_text = *value;
    } else if (name == "--format") {
      format_given = true;
      if (*value == "table") {
        c.format = Format::Table;
      } else if (*value == "csv") {
        c.format = Format::Csv;
      } else if (*value == "json") {
        c.format = Format::Json;
      } else {
        throw UsageError("unknown format " + quoted(*value) + " (table, csv or json)");
      }
    } else if (name == "--from") {
      c.from = checked_julian_day(parse_when(*value, "--from"), *value, "--from");
      from_text = *value;
    } else if (name == "--to") {
      c.to = checked_julian_day(parse_when(*value, "--to"), *value, "--to");
      to_text = *value;
    } else if (name == "--step") {
      c.step_days = parse_step_days(*value);
    } else if (name == "--threads") {
      const double n = parse_number(*value, "--threads");
      if (n != std::floor(n) || n < 1.0 || n > 256.0) {
        throw UsageError("invalid --threads " + quoted(*value) + ": a whole number 1..256");
      }
      c.threads = static_cast<unsigned>(n);
    } else {
      throw UsageError("unknown option " + quoted(arg));
    }
  }
  if (c.help || c.version) return c;

  if (when_text && jd_text) throw UsageError("give either a moment or --jd, not both");
  if (c.tt && c.delta_t) throw UsageError("--tt and --delta-t exclude each other");
  if (c.command != Command::Positions) {
    check_span(c, when_text || jd_text, from_text, to_text);
    if (c.command == Command::Events) {
      if (modulus_text || output_text) throw UsageError("--modulus and -o are for graph only");
      return c;
    }
    if (format_given) throw UsageError("graph writes SVG: it takes no --format");
    if (modulus_text) c.modulus = parse_modulus(*modulus_text);
    if (!output_text) throw UsageError("graph needs -o FILE.svg");
    if (output_text->empty()) throw UsageError("invalid -o '': an empty file name");
    c.output = std::string(*output_text);
    return c;
  }
  if (modulus_text || output_text) throw UsageError("--modulus and -o are for graph only");
  const bool range = c.from || c.to;
  if (range) {
    if (when_text || jd_text) throw UsageError("a range (--from/--to) takes no other moment");
    if (!c.from) throw UsageError("--to needs --from");
    if (!c.to) throw UsageError("--from needs --to");
    if (*c.to < *c.from) {
      throw UsageError("--to " + std::string(to_text) + " is before --from " +
                       std::string(from_text));
    }
    if (!c.step_days) c.step_days = 1.0;
    const astrekon::Range r{*c.from, *c.to, *c.step_days};
    const auto rows = static_cast<double>(r.count());
    if (rows > kMaxRowsWithoutForce && !c.force) {
      throw UsageError("the range has " + std::to_string(r.count()) +
                       " rows, more than 10000000: widen --step, narrow the range, or add --force");
    }
    return c;
  }
  if (c.step_days) throw UsageError("--step needs --from and --to");
  if (jd_text) {
    c.when = checked_julian_day(parse_number(*jd_text, "--jd"), *jd_text, "--jd");
  } else if (when_text) {
    c.when = checked_julian_day(parse_when(*when_text, "date-time"), *when_text, "date-time");
  } else {
    c.when = now;
  }
  return c;
}

}  // namespace astrekon::cli
