// The astrekon tool's command line: the subcommand and each option walked against the option
// table (cli_options.cpp, whose handlers read the values with cli_values.cpp), then what the
// options mean together (finish: the moment or the range, the chart, the wheel), the help's own
// walk and the lines of --batch.  Long because the checks that options make together are read
// as one.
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
#include "cli_place.hpp"
#include "cli_suggest.hpp"

namespace astrekon::cli {

// A moment that date_time cannot turn into a calendar date counts as outside. The comparison takes
// whole calendar years, so the first and the last trusted year both lie inside in full.
bool extrapolated(double jd) {
  const std::optional<astrekon::DateTime> d = astrekon::date_time(jd);
  return !d || d->year < kFirstTrustedYear || d->year > kLastTrustedYear;
}

// Refuses a moment outside the years the tool stands behind, unless --any-epoch was given.
void check_epoch(const Config& c, std::optional<double> jd, std::string_view text,
                 std::string_view what) {
  // An unset moment passes, so finish can hand over c.from or c.on without asking first whether
  // the option was given.
  if (c.any_epoch || !jd || !extrapolated(*jd)) return;
  throw UsageError(std::string(what) + " " + quoted(text) + " is outside the years " +
                   std::to_string(kFirstTrustedYear) + " to " + std::to_string(kLastTrustedYear) +
                   " that the positions are good for; --any-epoch computes it anyway");
}

namespace {

// A negative date such as -0500-03-01 is a moment, not an option.
bool looks_like_option(std::string_view arg) {
  // A lone "-" is one character long and so not an option: it stays a positional argument and
  // reaches finish, where it means standard input. The bare "--" does count as an option here, and
  // parse_arguments picks it out before looking it up.
  return arg.size() > 1 && arg[0] == '-' && !is_digit(arg[1]);
}

// The span of `events`, `graph`, `transits` and `return`: --from and --to, in order, no longer
// than the command's cap.
void check_span(Config& c, bool moment_given, std::string_view from_text,
                std::string_view to_text) {
  // The tests for missing ends must stay ahead of the comparisons below, which dereference both
  // optionals.
  const std::string command(command_row(c.command).name);
  if (moment_given) throw UsageError(command + " takes --from and --to, not a single moment");
  if (c.step_days) throw UsageError(command + " takes no --step");
  if (!c.from || !c.to) throw UsageError(command + " needs --from and --to");
  if (*c.to < *c.from) {
    throw UsageError("--to " + std::string(to_text) + " is before --from " +
                     std::string(from_text));
  }
  // Equal ends have passed the test above, as a span of a single instant; a graph is refused one,
  // since its time axis would have no width.
  if (c.command == Command::Graph && !(*c.to > *c.from)) {
    throw UsageError("graph needs --to after --from");
  }
  // The message gives the cap in years of 365.25 days with the fraction cut off, so a cap of 36525
  // days would read as 100 years.
  const double cap = c.command == Command::Graph ? kMaxGraphDays : kMaxEventDays;
  if (*c.to - *c.from > cap) {
    throw UsageError(command + " covers at most " + std::to_string(static_cast<int>(cap / 365.25)) +
                     " years: narrow --from/--to");
  }
}

// A moment as the user gave it: UT (or TT), with an offset from UTC, or a local time in the
// zone (the run's, or one given with the moment).
double moment_in(const Config& c, std::string_view zone, std::string_view text,
                 std::string_view what) {
  // With no zone there is nothing to resolve: the text is read as it stands and the number is
  // checked. The zone is a parameter, apart from c.zone, because a line of a batch may name its
  // own.
  if (zone.empty()) return checked_julian_day(parse_when(text, what), text, what);
  bool zoned = false;
  const double local = parse_when(text, what, &zoned);
  // A zone that merely came with a named place gives way to an offset written in the moment: with
  // a place in Berlin, 1987-06-14T14:30+05:00 keeps its +05:00. A zone the user asked for does not
  // give way, and the two together are refused below.
  if (zoned && c.zone_from_place && zone == c.zone)
    return checked_julian_day(local, text, what);  // its own offset
  if (zoned) {
    throw UsageError(std::string(what) + " " + quoted(text) + " gives its offset from UTC: it " +
                     "takes no time zone " + quoted(zone));
  }
  const std::string named = std::string(what) + " " + quoted(text);
  // Up to here the value is wall-clock time. A local time may occur twice when clocks go back,
  // which is why c.fold goes along; what is checked and returned is the UT moment.
  return checked_julian_day(resolve_local_time(local, zone, c.fold, named).jd_ut, text, what);
}

// Reads c.zone, so during parsing it gives the right answer only after finish_chart has settled
// the zone.
double moment_of(const Config& c, std::string_view text, std::string_view what) {
  return moment_in(c, c.zone, text, what);
}

// A zone's name after a moment: any word not taken for a number or an offset.
bool is_zone_word(std::string_view arg) {
  // This tests the form alone, not whether such a zone exists. Europe/Berlin and local pass; 14:30
  // and +02:00 do not, so a time split from its date by a space is not mistaken for a zone.
  return !arg.empty() && !is_digit(arg[0]) && arg[0] != '+' && arg[0] != '-';
}

// The zone, the place, the houses and the zodiac, checked together.  A place given by name
// brings its zone unless --tz (or a zone after the moment) gives another, or the times are TT
// or a Julian day.
void finish_chart(ParseState& s) {
  // The order matters: the zone written after the moment is taken first, a named place then fills
  // the zone only if it is still empty, "local" is replaced by a real name, and the exclusions are
  // tested last on the settled values.
  Config& c = s.c;
  if (s.zone_text) {
    if (!c.zone.empty()) throw UsageError("give the time zone once: --tz or after the moment");
    c.zone = std::string(*s.zone_text);
  }
  if (s.place_name) {
    const NamedPlace p = place_named(*s.place_name);
    c.place = astrekon::Place{};
    c.place->latitude = p.latitude;
    c.place->longitude = p.longitude;
    c.place_label = p.label;
    // Without these conditions a named place could not be used with --tt or --jd: the zone it
    // brought would run into the refusals below, though the user never gave one.
    if (c.zone.empty() && !c.tt && !s.jd_text) {
      c.zone = p.zone;
      // Remembered for moment_in, which lets a moment's own offset override a zone of this origin.
      c.zone_from_place = true;
    }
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
  // Tested after the place is resolved, so the zone of a named place is enough for --fold or
  // --dst, with no --tz.
  if ((c.fold.fold || c.fold.dst) && c.zone.empty()) {
    throw UsageError("--fold and --dst need a time zone (--tz)");
  }
  if (!c.place && (s.houses_given || c.houses_fallback)) {
    throw UsageError("--houses and --houses-fallback need a place (--at)");
  }
  // The comparison is exact, so 89.99 degrees passes and 90 does not, north or south. Subcommands
  // other than the one for positions accept a pole here.
  if (c.command == Command::Positions && c.place && std::fabs(c.place->latitude) == 90.0) {
    throw UsageError(c.place->latitude > 0.0
                         ? "--at: no angles or houses at a pole (latitude 90N)"
                         : "--at: no angles or houses at a pole (latitude 90S)");
  }
  if (c.sidereal && !c.offset_text.empty()) {
    throw UsageError("--sidereal and --offset exclude each other");
  }
  // The two lots are refused without a place; other chart points pass whether or not there is one.
  for (const astrekon::ChartPoint p : c.points) {
    if (!c.place && (p == astrekon::ChartPoint::Fortune || p == astrekon::ChartPoint::Spirit)) {
      throw UsageError("--points " + std::string(astrekon::key(p)) +
                       ": the lots need a place (--at)");
    }
  }
  // The value and the name are checked as a pair: "user" without a value is refused here, a value
  // beside a named ayanamsa just below, and a value on its own passes both tests.
  if (s.user_ayanamsa_named && !s.ayanamsa_value_given) {
    throw UsageError("--sidereal user needs --ayanamsa-value DEG@EPOCH");
  }
  if (s.ayanamsa_value_given && s.named_ayanamsa_given) {
    throw UsageError("--ayanamsa-value and a named --sidereal exclude each other");
  }
}

// `chart`: one moment (and the outer ring's), an SVG file to write.
void finish_wheel(ParseState& s, double now) {
  // Runs after finish_chart, because the moments read below go through moment_of and need the
  // settled zone.
  Config& c = s.c;
  if (c.from || c.to) throw UsageError("chart takes one moment, not --from and --to");
  if (c.step_days) throw UsageError("chart takes no --step");
  if (s.format_given) throw UsageError("chart writes SVG: it takes no --format");
  if (s.modulus_text) throw UsageError("--modulus is for graph only");
  if (!s.output_text) throw UsageError("chart needs -o FILE.svg (- for standard output)");
  if (s.output_text->empty()) throw UsageError("invalid -o '': an empty file name");
  c.output = std::string(*s.output_text);
  // Both options store their moment in c.transits, so without this test the second would silently
  // replace the first. c.synastry records which of the two it was.
  if (s.transits_text && s.synastry_text) {
    throw UsageError("--transits and --synastry exclude each other (one outer ring)");
  }
  if (s.transits_text) {
    c.transits = moment_of(c, *s.transits_text, "--transits");
    check_epoch(c, c.transits, *s.transits_text, "--transits");
  }
  if (s.synastry_text) {
    c.transits = moment_of(c, *s.synastry_text, "--synastry");
    check_epoch(c, c.transits, *s.synastry_text, "--synastry");
    c.synastry = true;
  }
  // Giving both a Julian day and a moment has already been refused in finish, so the order of
  // these branches hides no conflict. The fallback to the current time is taken without
  // check_epoch.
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
  // The zone is settled first, then the ends of the range are read again in it, then the years are
  // checked, and after that the subcommands branch off. Most branches return as soon as their own
  // rules are met, so a check meant for all of them belongs before the first branch.
  Config& c = s.c;
  if (c.command == Command::Places) {
    if (c.place_query.empty()) throw UsageError("places needs a QUERY: a place's name");
    return;
  }
  if (s.when_text && s.jd_text) throw UsageError("give either a moment or --jd, not both");
  if (c.tt && c.delta_t) throw UsageError("--tt and --delta-t exclude each other");
  finish_chart(s);
  // Options come in any order, so --from may have been read before the zone was known. Its kept
  // text is read again here: --from 2024-01-01 with --tz Europe/Berlin becomes 23:00 UT on 31
  // December 2023, an hour before the first reading.
  if (!c.zone.empty()) {
    if (c.from) c.from = moment_of(c, s.from_text, "--from");
    if (c.to) c.to = moment_of(c, s.to_text, "--to");
  }
  // Has to follow the second reading, since a zone can move a moment across a year's end and so in
  // or out of the accepted years.
  check_epoch(c, c.from, s.from_text, "--from");
  check_epoch(c, c.to, s.to_text, "--to");
  if (s.natal_text) check_epoch(c, c.natal, *s.natal_text, "--natal");
  if (s.on_text) check_epoch(c, c.on, *s.on_text, "--on");
  // These two subcommands work from two natal moments and nothing else in time, so they return
  // before any of the checks on ranges and single moments.
  if (c.command == Command::Synastry || c.command == Command::Composite) {
    const std::string name(command_row(c.command).name);
    if (!c.natal || !c.natal2) throw UsageError(name + " needs --natal WHEN twice");
    if (c.from || c.to || s.when_text || s.jd_text) {
      throw UsageError(name + " takes the two --natal moments only");
    }
    if (s.output_text) {
      if (s.output_text->empty()) throw UsageError("invalid -o '': an empty file name");
      if (s.format_given) throw UsageError("composite -o writes SVG: it takes no --format");
      c.output = std::string(*s.output_text);
    }
    return;
  }
  if (c.command == Command::Progressed || c.command == Command::Directed) {
    const std::string name(command_row(c.command).name);
    if (!c.natal) throw UsageError(name + " needs --natal WHEN");
    if (c.on && (c.from || c.to)) throw UsageError(name + ": give --on or --from and --to");
    if (s.when_text || s.jd_text) throw UsageError(name + ": the moment of life goes with --on");
    // With --on the request is complete. Otherwise one end of a range is enough to get past the
    // next line, and check_span further down insists on both.
    if (c.on) return;
    if (!c.from && !c.to) throw UsageError(name + " needs --on WHEN, or --from and --to");
  }
  if (c.command == Command::Transits || c.command == Command::Return) {
    if (!c.natal)
      throw UsageError(std::string(command_row(c.command).name) + " needs --natal WHEN");
    // A return can be to a body or to a chart point, and either one satisfies this.
    if (c.command == Command::Return && !c.body && !c.return_point) {
      throw UsageError("return needs --body BODY");
    }
  }
  if (c.command == Command::Chart) {
    finish_wheel(s, now);
    return;
  }
  if (c.command == Command::Aspects && (c.from || c.to)) {
    throw UsageError("aspects takes one moment, not --from and --to");
  }
  if (c.command == Command::Sectors) {
    if (c.from || c.to) throw UsageError("sectors takes one moment, not --from and --to");
    if (!c.place && !s.place_name) throw UsageError("sectors needs a place (--at)");
  }
  // What remains here works over a span: a progressed or directed run without --on also arrives at
  // this point and gets the same checks as events or transits.
  if (c.command != Command::Positions && c.command != Command::Aspects &&
      c.command != Command::Sectors) {
    check_span(c, s.when_text || s.jd_text, s.from_text, s.to_text);
    // Of the subcommands with a span, graph alone goes on, to its modulus and its output file; the
    // others are finished.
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
  // One end is enough to count as a range, so that a missing partner is reported as such below
  // instead of the run falling back to the current time. The subcommands for aspects and sectors
  // have refused both ends earlier.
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
    // One row a day unless --step says otherwise. It is filled in before the rows are counted,
    // because the count depends on it.
    if (!c.step_days) c.step_days = 1.0;
    const astrekon::Range r{*c.from, *c.to, *c.step_days};
    // Rows are counted, not computed, so an oversized request fails at once. A century is 36525
    // days: at one row a day it passes easily, while a step of 0.001 day gives about 36.5 million
    // rows and needs --force.
    const auto rows = static_cast<double>(r.count());
    if (rows > kMaxRowsWithoutForce && !c.force) {
      throw UsageError("the range has " + std::to_string(r.count()) +
                       " rows, more than 10000000: widen --step, narrow the range, or add --force");
    }
    return;
  }
  if (c.step_days) throw UsageError("--step needs --from and --to");
  // A "-" in place of the moment is the same as --batch. The run then returns with c.when unset,
  // as its moments come line by line through parse_batch_line.
  if (s.when_text && *s.when_text == "-") c.batch = true;
  if (c.batch) {
    if (s.jd_text || (s.when_text && *s.when_text != "-")) {
      throw UsageError("--batch reads its moments from standard input, not the command line");
    }
    return;
  }
  // Batch runs have returned by now, so the flag has nothing to act on if it is still set here.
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

// The long and the short spelling lead to the same row, and the test for options given twice
// relies on that by comparing row pointers. A row without a short name is guarded, since its empty
// string would otherwise match an empty name.
const OptionRow* find_option(std::string_view name) {
  for (const OptionRow& o : option_table()) {
    if (name == o.name || (!o.short_name.empty() && name == o.short_name)) return &o;
  }
  return nullptr;
}

// Returns null for an unknown name and leaves the verdict to the caller: as the first argument it
// may still be a moment, after "help" it is an error.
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
  // A single letter is not enough, and a leading hyphen is left to the options. A digit anywhere
  // rules the word out, so a date is not reported as a misspelt subcommand.
  if (arg.size() < 2 || arg[0] == '-') return false;
  for (const char ch : arg) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-')) return false;
  }
  return true;
}

// Letters, hyphens and commas only, as a list of names is (a moment or an option never is).
bool is_name_list(std::string_view arg) {
  // Guards the optional values in parse_arguments: a following option starts with a hyphen and a
  // following date has digits, so neither is swallowed as the list.
  if (arg.empty() || arg[0] == '-') return false;
  for (const char ch : arg) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' || ch == ',')) {
      return false;
    }
  }
  return true;
}

// It never returns, which is what lets parse_help use the looked-up row right after calling it for
// a null one.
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
  // args[0] is the word "help" itself, so a topic makes two arguments and a third is one too many.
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

}  // namespace

// Reads one line of a batch: nothing for a line that is blank or holds just a comment, a Julian
// day otherwise, and a UsageError for a line it cannot accept. With a null config the defaults
// apply: "1987-06-14T14:30 Europe/Berlin # first" loses its comment, splits into two words and is
// resolved in that zone.
std::optional<double> parse_batch_line(std::string_view line, const Config* config) {
  const std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  // The carriage return is among the blanks so that lines ending in CR LF read like any others.
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  if (line.empty()) return std::nullopt;
  // The words of the line: the moment, and perhaps a zone's name after it.
  std::string_view words[3];
  // The third slot exists to show that there is too much: splitting stops at three words, so a
  // line of ten also counts as three and is refused below.
  std::size_t count = 0;
  for (std::string_view rest = line; !rest.empty() && count < 3;) {
    std::size_t end = 0;
    while (end < rest.size() && !blank(rest[end])) ++end;
    words[count++] = rest.substr(0, end);
    rest.remove_prefix(end);
    while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
  }
  if (words[0] == "--jd" || words[0].substr(0, 5) == "--jd=") {
    const std::string_view number = words[0] == "--jd" ? words[1] : words[0].substr(5);
    // "--jd N" takes two words and "--jd=N" one, hence the different limits. With "--jd" alone
    // words[1] is still empty, and the next test reports the missing value.
    if (words[0] == "--jd" ? count > 2 : count > 1) {
      throw UsageError("unexpected text after the Julian day: one moment a line");
    }
    if (number.empty()) throw UsageError("option --jd needs a value");
    return checked_julian_day(parse_number(number, "--jd"), number, "--jd");
  }
  // A date and a time with a space between them fail here: in "1987-06-14 14:30" the second word
  // starts with a digit and cannot be a zone.
  if (count > 2 || (count == 2 && !is_zone_word(words[1]))) {
    throw UsageError("unexpected text after the moment " + quoted(words[0]) +
                     ": one moment a line, and perhaps its time zone");
  }
  static const Config defaults;  // built once: a Config asks the machine for its cores
  const Config& c = config != nullptr ? *config : defaults;
  if (count == 2) {
    if (!c.zone.empty()) throw UsageError("give the time zone once: --tz or after the moment");
    if (c.tt) throw UsageError("--tt and a time zone exclude each other");
    const std::string zone = words[1] == "local" ? local_zone_name() : std::string(words[1]);
    if (zone.size() > 64) throw UsageError("invalid time zone: an IANA name such as Europe/Berlin");
    // The line's zone is passed along and not stored in the config, so it holds for this line and
    // the next one starts again without it.
    return moment_in(c, zone, words[0], "date-time");
  }
  return moment_of(c, words[0], "date-time");
}

// Takes the arguments without the program's name. One pass applies them to the state in their
// order, and finish then judges them together; now is the moment used when none is given. What the
// user got wrong is thrown as a UsageError.
Config parse_arguments(const std::vector<std::string_view>& args, double now) {
  ParseState s;
  std::size_t first = 0;
  // A subcommand is recognised in first place alone. A word there that is close to a known name is
  // reported as a misspelling; anything else stays in the list and is read by the loop as a
  // positional argument.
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
  std::vector<const OptionRow*> given;  // the options with a value seen so far
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Positional arguments are told apart by what came before: for places the argument is the
    // query, after a moment a word may be its zone, and otherwise the first one is the moment and
    // a second is refused.
    if (options_done || !looks_like_option(arg)) {
      if (s.c.command == Command::Places) {
        if (!s.c.place_query.empty() || arg.empty()) {
          throw UsageError(arg.empty() ? "places: an empty place name"
                                       : "places takes one QUERY (quote a name of several words)");
        }
        s.c.place_query = std::string(arg);
        continue;
      }
      // A zone's name may follow the moment: "1987-06-14T14:30 Europe/Berlin".
      if (s.when_text && !s.zone_text && is_zone_word(arg)) {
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
    // The split is at the first equals sign, so a value may contain more of them. Short options
    // are not split: "-o=x" is looked up whole and is not found.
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
    if (!option->value.empty()) {
      // An option with a value is given once: a second would only override the first (but for
      // the two persons' --natal and --at of synastry and composite, which count them).
      const bool per_person =
          (s.c.command == Command::Synastry || s.c.command == Command::Composite) &&
          (option->name == "--natal" || option->name == "--at");
      // Comparing rows catches a repeat in mixed spelling too, such as the short form followed by
      // the long one.
      for (const OptionRow* seen : given) {
        if (seen == option && !per_person) {
          throw UsageError(std::string(name) + " is given twice: give it once");
        }
      }
      given.push_back(option);
    }
    // A value column that starts with a bracket marks the value as optional, an empty column marks
    // a plain flag, and anything else is a required value.
    if (!option->value.empty() && option->value.front() == '[') {
      // An optional value: after '=', or the next argument when it is a list of names (or
      // empty, which is refused by its name rather than taken for a moment).
      if (!value && i + 1 < args.size() && (is_name_list(args[i + 1]) || args[i + 1].empty())) {
        value = args[++i];
      }
      if (value && value->empty()) {
        throw UsageError("invalid " + std::string(option->name) + " '': an empty list (" +
                         std::string(option->name) + " alone takes the default)");
      }
    } else if (!option->value.empty()) {
      if (!value) {
        if (i + 1 >= args.size()) {
          throw UsageError("option " + std::string(name) + " needs a value");
        }
        // A required value is the next argument whatever it looks like, which is how "-o -" and
        // negative numbers get through. Advancing i keeps the loop from reading it again.
        value = args[++i];
      }
    } else if (value) {
      throw UsageError("option " + std::string(name) + " takes no value");
    }
    // A missing optional value arrives as an empty string. Since an empty one written out was
    // refused above, the handler of such an option can take empty to mean its default.
    option->apply(s, value.value_or(std::string_view()));
    // Noted and not thrown, so that help still works and the more telling errors from finish come
    // first. With several misplaced options the last one is reported.
    if ((option->commands & only(s.c.command)) == 0) s.misplaced = option;
  }
  // Leaves before finish, so help can be asked for on a command line that is still incomplete.
  // With a subcommand in first place the help is about that one.
  if (s.c.help || s.c.version) {
    if (s.c.help && first == 1) s.c.help_topic = s.c.command;
    return s.c;
  }
  finish(s, now);
  if (s.misplaced != nullptr) {
    // Collects the names of the subcommands whose bit is set in the option's mask, so the message
    // can say where the option does belong.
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
