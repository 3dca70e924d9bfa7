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
#include "cli_parse_state.hpp"

namespace astrekon::cli {

bool extrapolated(double jd) {
  const std::optional<astrekon::DateTime> d = astrekon::date_time(jd);
  return !d || d->year < kFirstTrustedYear || d->year > kLastTrustedYear;
}

// Refuses a moment outside the years the tool stands behind, unless --any-epoch was given.
void check_epoch(const Config& c, std::optional<double> jd, std::string_view text,
                 std::string_view what) {
  if (c.any_epoch || !jd || !extrapolated(*jd)) return;
  throw UsageError(std::string(what) + " " + quoted(text) + " is outside the years " +
                   std::to_string(kFirstTrustedYear) + " to " + std::to_string(kLastTrustedYear) +
                   " that the positions are good for; --any-epoch computes it anyway");
}

namespace {

// A negative date such as -0500-03-01 is a moment, not an option.
bool looks_like_option(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' && !is_digit(arg[1]);
}

// The span of `events`, `graph`, `transits` and `return`: --from and --to, in order, no longer
// than the command's cap.
void check_span(Config& c, bool moment_given, std::string_view from_text,
                std::string_view to_text) {
  const std::string command(command_row(c.command).name);
  if (moment_given) throw UsageError(command + " takes --from and --to, not a single moment");
  if (c.step_days) throw UsageError(command + " takes no --step");
  if (!c.from || !c.to) throw UsageError(command + " needs --from and --to");
  if (*c.to < *c.from) {
    throw UsageError("--to " + std::string(to_text) + " is before --from " +
                     std::string(from_text));
  }
  if (c.command == Command::Graph && !(*c.to > *c.from)) {
    throw UsageError("graph needs --to after --from");
  }
  const double cap = c.command == Command::Graph ? kMaxGraphDays : kMaxEventDays;
  if (*c.to - *c.from > cap) {
    throw UsageError(command + " covers at most " + std::to_string(static_cast<int>(cap / 365.25)) +
                     " years: narrow --from/--to");
  }
}

// A moment as the user gave it: UT (or TT), with an offset from UTC, or a local time in the
// run's zone.
double moment_of(const Config& c, std::string_view text, std::string_view what) {
  if (c.zone.empty()) return checked_julian_day(parse_when(text, what), text, what);
  bool zoned = false;
  const double local = parse_when(text, what, &zoned);
  if (zoned) {
    throw UsageError(std::string(what) + " " + quoted(text) + " gives its offset from UTC: it " +
                     "takes no time zone " + quoted(c.zone));
  }
  const std::string named = std::string(what) + " " + quoted(text);
  return checked_julian_day(resolve_local_time(local, c.zone, c.fold, named).jd_ut, text, what);
}

// The zone, the place, the houses and the zodiac, checked together.
void finish_chart(ParseState& s) {
  Config& c = s.c;
  if (s.zone_text) {
    if (!c.zone.empty()) throw UsageError("give the time zone once: --tz or after the moment");
    c.zone = std::string(*s.zone_text);
  }
  if (c.zone == "local") c.zone = local_zone_name();
  if (!c.zone.empty()) {
    if (c.tt) throw UsageError("--tt and a time zone exclude each other");
    if (s.jd_text) throw UsageError("--jd is UT: it takes no time zone");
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
  if (c.command == Command::Positions && c.place && std::fabs(c.place->latitude) == 90.0) {
    throw UsageError("--at: no angles or houses at a pole (latitude 90)");
  }
  if (c.sidereal && !c.offset_text.empty()) {
    throw UsageError("--sidereal and --offset exclude each other");
  }
}

// `chart`: one moment (and the outer ring's), an SVG file to write.
void finish_wheel(ParseState& s, double now) {
  Config& c = s.c;
  if (c.from || c.to) throw UsageError("chart takes one moment, not --from and --to");
  if (c.step_days) throw UsageError("chart takes no --step");
  if (s.format_given) throw UsageError("chart writes SVG: it takes no --format");
  if (s.modulus_text) throw UsageError("--modulus is for graph only");
  if (!s.output_text) throw UsageError("chart needs -o FILE.svg (- for standard output)");
  if (s.output_text->empty()) throw UsageError("invalid -o '': an empty file name");
  c.output = std::string(*s.output_text);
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
    c.when = now;
  }
}

// The checks across options, once every argument is read.
void finish(ParseState& s, double now) {
  Config& c = s.c;
  if (s.when_text && s.jd_text) throw UsageError("give either a moment or --jd, not both");
  if (c.tt && c.delta_t) throw UsageError("--tt and --delta-t exclude each other");
  finish_chart(s);
  if (!c.zone.empty()) {
    if (c.from) c.from = moment_of(c, s.from_text, "--from");
    if (c.to) c.to = moment_of(c, s.to_text, "--to");
  }
  check_epoch(c, c.from, s.from_text, "--from");
  check_epoch(c, c.to, s.to_text, "--to");
  if (s.natal_text) check_epoch(c, c.natal, *s.natal_text, "--natal");
  if (c.command == Command::Transits || c.command == Command::Return) {
    if (!c.natal)
      throw UsageError(std::string(command_row(c.command).name) + " needs --natal WHEN");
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
    if (!c.step_days) c.step_days = 1.0;
    const astrekon::Range r{*c.from, *c.to, *c.step_days};
    const auto rows = static_cast<double>(r.count());
    if (rows > kMaxRowsWithoutForce && !c.force) {
      throw UsageError("the range has " + std::to_string(r.count()) +
                       " rows, more than 10000000: widen --step, narrow the range, or add --force");
    }
    return;
  }
  if (c.step_days) throw UsageError("--step needs --from and --to");
  if (s.when_text && *s.when_text == "-") c.batch = true;
  if (c.batch) {
    if (s.jd_text || (s.when_text && *s.when_text != "-")) {
      throw UsageError("--batch reads its moments from standard input, not the command line");
    }
    return;
  }
  if (c.keep_going) throw UsageError("--keep-going is for --batch");
  if (s.jd_text) {
    c.when = checked_julian_day(parse_number(*s.jd_text, "--jd"), *s.jd_text, "--jd");
    check_epoch(c, c.when, *s.jd_text, "--jd");
  } else if (s.when_text) {
    c.when = moment_of(c, *s.when_text, "date-time");
    check_epoch(c, c.when, *s.when_text, "the moment");
  } else {
    c.when = now;
  }
}

const OptionRow* find_option(std::string_view name) {
  for (const OptionRow& o : option_table()) {
    if (name == o.name || (!o.short_name.empty() && name == o.short_name)) return &o;
  }
  return nullptr;
}

const CommandRow* find_command(std::string_view name) {
  for (const CommandRow& command : command_table()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

std::vector<std::string_view> command_names() {
  std::vector<std::string_view> names;
  for (const CommandRow& command : command_table()) names.push_back(command.name);
  return names;
}

// A word of letters and hyphens, as a subcommand's name is (a moment never is).
bool is_word(std::string_view arg) {
  if (arg.size() < 2 || arg[0] == '-') return false;
  for (const char ch : arg) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-')) return false;
  }
  return true;
}

// Letters, hyphens and commas only, as a list of names is (a moment or an option never is).
bool is_name_list(std::string_view arg) {
  if (arg.empty() || arg[0] == '-') return false;
  for (const char ch : arg) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' || ch == ',')) {
      return false;
    }
  }
  return true;
}

[[noreturn]] void unknown_command(std::string_view name) {
  const std::optional<std::string_view> hint = closest_name(name, command_names());
  std::string message = "unknown subcommand " + quoted(name);
  if (hint) message += ": did you mean '" + std::string(*hint) + "'?";
  throw UsageError(message);
}

// `astrekon help [SUBCOMMAND]`.
Config parse_help(const std::vector<std::string_view>& args) {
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
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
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
  const std::size_t start = name.find_first_not_of('-');
  return start == std::string_view::npos ? std::string_view() : name.substr(start);
}

}  // namespace

std::optional<std::string_view> closest_name(std::string_view typed,
                                             const std::vector<std::string_view>& names) {
  // Bounded, so that a long argument costs no more than a short one.
  if (typed.size() > 64) return std::nullopt;
  std::optional<std::string_view> best;
  std::size_t best_distance = 0;
  std::optional<std::string_view> prefix_of;
  std::size_t prefixes = 0;
  for (const std::string_view name : names) {
    if (letters(typed).size() >= 2 && name.size() > typed.size() &&
        name.substr(0, typed.size()) == typed) {
      prefix_of = name;
      ++prefixes;
    }
    const std::size_t distance = edit_distance(typed, name);
    // Close: at most two edits, and fewer than half the letters of the name.
    if (distance > 2 || 2 * distance >= letters(name).size()) continue;
    if (!best || distance < best_distance) {
      best = name;
      best_distance = distance;
    }
  }
  if (best) return best;
  if (prefixes == 1) return prefix_of;
  return std::nullopt;
}

std::optional<double> parse_batch_line(std::string_view line, const Config* config) {
  const std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  if (line.empty()) return std::nullopt;
  if (line.substr(0, 4) == "--jd" && line.size() > 4 && blank(line[4])) {
    std::string_view number = line.substr(5);
    while (!number.empty() && blank(number.front())) number.remove_prefix(1);
    return checked_julian_day(parse_number(number, "--jd"), number, "--jd");
  }
  if (config != nullptr && !config->zone.empty()) return moment_of(*config, line, "date-time");
  return checked_julian_day(parse_when(line, "date-time"), line, "date-time");
}

Config parse_arguments(const std::vector<std::string_view>& args, double now) {
  ParseState s;
  std::size_t first = 0;
  if (!args.empty() && !looks_like_option(args[0])) {
    if (const CommandRow* command = find_command(args[0])) {
      if (command->command == Command::Help) return parse_help(args);
      s.c.command = command->command;
      first = 1;
    } else if (is_word(args[0]) && closest_name(args[0], command_names())) {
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
    const OptionRow* option = find_option(name);
    if (option == nullptr) {
      std::vector<std::string_view> names;
      for (const OptionRow& o : option_table()) names.push_back(o.name);
      const std::optional<std::string_view> hint = closest_name(name, names);
      throw UsageError("unknown option " + quoted(arg) +
                       (hint ? "; did you mean " + std::string(*hint) + "?" : std::string()));
    }
    if (!option->value.empty() && option->value.front() == '[') {
      // An optional value: after '=', or the next argument when it is a list of names.
      if (!value && i + 1 < args.size() && is_name_list(args[i + 1])) value = args[++i];
    } else if (!option->value.empty()) {
      if (!value) {
        if (i + 1 >= args.size()) {
          throw UsageError("option " + std::string(name) + " needs a value");
        }
        value = args[++i];
      }
    } else if (value) {
      throw UsageError("option " + std::string(name) + " takes no value");
    }
    option->apply(s, value.value_or(std::string_view()));
    if ((option->commands & only(s.c.command)) == 0) s.misplaced = option;
  }
  if (s.c.help || s.c.version) {
    if (s.c.help && first == 1) s.c.help_topic = s.c.command;
    return s.c;
  }
  finish(s, now);
  if (s.misplaced != nullptr) {
    std::string takers;  // the subcommands that do take it
    for (const CommandRow& command : command_table()) {
      if ((s.misplaced->commands & only(command.command)) == 0) continue;
      takers += (takers.empty() ? "" : ", ") + std::string(command.name);
    }
    throw UsageError(std::string(s.misplaced->name) + " is not an option of " +
                     std::string(command_row(s.c.command).name) + " (it is one of " + takers + ")");
  }
  return s.c;
}

}  // namespace astrekon::cli
