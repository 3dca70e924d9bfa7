// The astrekon tool's subcommands and options: the one table that the parser, --help, "did you
// mean", the manual page, the manual's pages and the shell completions all read.  Long because
// it is a table: one row an option, with its help and its handler.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse.hpp"
#include "cli_parse_state.hpp"
#include "cli_suggest.hpp"
#include "render/wheel_aspects.hpp"

namespace astrekon::cli {
namespace {

// The subcommands, the implicit one first.  The usage and the description are the help's.
constexpr CommandRow kCommands[] = {
    {Command::Positions, "positions", true,
     "[OPTIONS] [WHEN]\n[OPTIONS] --from WHEN --to WHEN [--step STEP]\n[OPTIONS] --batch (or -) < "
     "MOMENTS",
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
     "[OPTIONS] [WHEN] [--at PLACE] [--aspects SET] [--orb ORBS]",
     "the aspects of a chart: every pair of bodies (and angles) within an orb",
     "aspects lists every pair of bodies within an orb of an aspect at a moment: the aspect, the "
     "angle\nbetween them, the orb and whether it is applying or separating.  With --at the "
     "Ascendant and the\nMidheaven take part.  Default orbs: conjunction and opposition 8 "
     "degrees (10 with the Sun or\nthe Moon), trine and square 7 (8), sextile 5 (6), quincunx "
     "3, the other minor aspects 2.\n"
     "  astrekon aspects 2024-03-20T03:06 --at 52.52,13.405 --aspects all --orb square=6\n"},
    {Command::Transits, "transits", false,
     "[OPTIONS] --natal WHEN [--at PLACE] --from WHEN --to WHEN [--aspects SET]",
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
    {Command::Progressed, "progressed", false,
     "[OPTIONS] --natal WHEN [--at PLACE] --on WHEN\n[OPTIONS] --natal WHEN [--at PLACE] --from "
     "WHEN --to WHEN [--aspects SET]",
     "secondary progressions: the chart a day after birth for each year of life",
     "progressed gives with --on the progressed chart of a moment of life: each body where it "
     "stood a\nday after birth for each tropical year since, and with --at the angles moved by "
     "the solar arc in\nright ascension (--naibod: by Naibod's 59'08\" a year) and their "
     "houses; with --from and --to\nthe moments a progressed body (with --at the progressed "
     "Ascendant or Midheaven too) forms\nan exact aspect with a natal point (the Sun to Pluto, "
     "with --at the Ascendant and Midheaven,\n--points).\n"
     "  astrekon progressed --natal 1990-05-17T14:30 --at 52.52N,13.405E --on 2024-03-20\n"},
    {Command::Directed, "directed", false,
     "[OPTIONS] --natal WHEN [--at PLACE] --on WHEN\n[OPTIONS] --natal WHEN [--at PLACE] --from "
     "WHEN --to WHEN [--aspects SET]",
     "solar-arc directions: every natal point moved by the progressed Sun's arc",
     "directed gives with --on every natal body and angle moved forward by the solar arc of a "
     "moment of\nlife (the progressed Sun less the natal Sun; --naibod: Naibod's arc); with "
     "--from and --to the\nmoments a directed point (a body, an angle or one of --points) "
     "forms an exact aspect with a\nnatal point.\n"
     "  astrekon directed --natal 1990-05-17T14:30 --from 2024-01-01 --to 2030-01-01\n"},
    {Command::Synastry, "synastry", false,
     "[OPTIONS] --natal WHEN [--at PLACE] --natal WHEN [--at PLACE] [--aspects SET]",
     "the aspects between two persons' charts and each one's bodies in the other's houses",
     "synastry lists the aspects between the points of two natal charts (the Sun to Pluto, with "
     "--at\nthe Ascendant and Midheaven, --points), each with its orb and the person it belongs "
     "to (A the\nfirst --natal, B the second), and with the places each person's bodies in "
     "the other's houses.\nThe first --at is A's place, the second (coordinates) B's.\n"
     "  astrekon synastry --natal 1990-05-17T14:30 --at 52.52N,13.405E --natal "
     "1992-11-03T08:10 --at 48.85N,2.35E\n"},
    {Command::Composite, "composite", false,
     "[OPTIONS] --natal WHEN [--at PLACE] --natal WHEN [--at PLACE]",
     "the midpoint composite of two charts",
     "composite gives each body at the midpoint of the two persons' places of it (on the "
     "shorter arc),\nand with both places the composite MC at the midpoint of the two MCs, its "
     "right ascension the\ncomposite meridian, and the houses of that meridian at the mean of "
     "the two latitudes.\n"
     "  astrekon composite --natal 1990-05-17T14:30 --at 52.52N,13.405E --natal "
     "1992-11-03T08:10 --at 48.85N,2.35E\n"},
    {Command::Sectors, "sectors", false, "[OPTIONS] [WHEN] --at PLACE",
     "Gauquelin's 36 sectors of a chart and the sector of each body",
     "sectors divides each degree's diurnal and nocturnal semi-arcs in nine at a place, as "
     "Placidus\ndivides them in three: sector 1 begins at the Ascendant, 10 at the MC, 19 at "
     "the Descendant\nand 28 at the IC, and the sectors follow the sky's daily turn, going "
     "backwards through the\nzodiac.  It lists each body (the Sun to Pluto, or --bodies) and "
     "point (--points) with its\nlongitude and sector, and in the table and JSON the 36 "
     "sectors' beginnings.  None inside the\npolar circles.\n"
     "  astrekon sectors 1987-06-14T14:30 --tz Europe/Berlin --at 52.52N,13.405E\n"},
    {Command::Chart, "chart", false,
     "[OPTIONS] [WHEN] [--at PLACE] [--houses SYSTEM] [--transits WHEN] -o FILE.svg",
     "the wheel of a chart as SVG, with a second moment's bodies around it",
     "chart draws the wheel of a moment as SVG: the zodiac with its signs and degrees, with --at "
     "the\nhouses and the four angles, each body at its longitude with its degree, minute and "
     "retrograde\nmark, and the aspects between the bodies (--aspects, --orb) in colour.  "
     "--transits adds the\nbodies of another moment in a ring outside and their aspects to the "
     "chart's.\n"
     "  astrekon chart 1987-06-14T14:30 --tz Europe/Berlin --at 52.52N,13.405E -o chart.svg\n"},
    {Command::Places, "places", false, "[--format FORMAT] QUERY",
     "the atlas's places of a name, with their coordinates and zones",
     "places lists the places of a name in the atlas (GeoNames' places of about 1,000 people "
     "or more),\nthe most populous first: country and first-level region, population, "
     "coordinates and time\nzone.  Case and accents do not count; \"Paris, FR\", "
     "\"Springfield, US-IL\" or \"Springfield, Illinois\"\nnarrow it down.  A name no place "
     "bears lists the places whose names begin with it.\n"
     "  astrekon places springfield --format csv\n"},
    {Command::Help, "help", false, "[SUBCOMMAND]", "the help of the tool or of one subcommand",
     "help shows this text, or given a subcommand's name the help of that subcommand.\n"
     "  astrekon help events\n"},
};

// One of N keywords, in any case: the value of that name.
template <typename T, std::size_t N>
T keyword(std::string_view v, const char* what, const std::string_view (&names)[N],
          const T (&values)[N]) {
  // The name is folded to lower case before the comparison, so the entries of names must
  // themselves be in lower case to be found: "JSON" matches "json", while an entry written "Json"
  // would never match.
  const std::string name = lower(v);
  for (std::size_t i = 0; i < N; ++i) {
    // names and values are parallel arrays: the match at place i of one picks place i of the
    // other. Both take the same N, so arrays of different lengths don't compile, but a wrong order
    // within them does.
    if (name == names[i]) return values[i];
  }
  // Reached only when no name matched, so the list of choices is built for the message alone.
  std::string choices;
  for (std::size_t i = 0; i < N; ++i) {
    // The separator goes before each name. With four names the result is "table, csv, json or
    // jsonl"; with two it is "a or b". Testing i == 0 first keeps a list of one name from
    // beginning with " or ".
    choices += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
  }
  // The message quotes v as it was typed, not the folded copy, so users see their own spelling.
  // The names are handed to did_you_mean as a list of their own, separate from the joined choices.
  throw UsageError("unknown " + std::string(what) + " " + quoted(v) +
                   did_you_mean(v, {std::begin(names), std::end(names)}) + " (" + choices + ")");
}

// Each place here belongs to the same place in kFormats, and the order is also the one in which an
// error lists the choices. The words shell completion offers are written out again in the --format
// row, so a new format needs an entry in all three.
constexpr std::string_view kFormatNames[4] = {"table", "csv", "json", "jsonl"};
constexpr Format kFormats[4] = {Format::Table, Format::Csv, Format::Json, Format::JsonLines};
// Paired by place with kPrecisions, as the formats are; the completion words of the --precision
// row repeat these names.
constexpr std::string_view kPrecisionNames[3] = {"minutes", "seconds", "decimal"};
constexpr Precision kPrecisions[3] = {Precision::Minutes, Precision::Seconds, Precision::Decimal};

// format_given records that the option was used at all, which the stored format can't show when
// the user asks for a value that is also the default.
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
  // The number is checked while still a double, and narrowed to float only once it is known to be
  // within the limit.
  const double offset = parse_number(v, "--offset");
  // The bound itself is allowed: 360 and -360 pass, 360.5 does not. The messages here and in
  // set_ayanamsa_value write the limit out in words, so a change to kMaxOffsetDegrees has to be
  // made in both texts too.
  if (std::fabs(offset) > kMaxOffsetDegrees) {
    throw UsageError("invalid --offset " + quoted(v) + ": at most 360 degrees either way");
  }
  // The float is what the computation gets. It can't hold most decimal fractions: 24.1 becomes
  // about 24.1000004.
  s.c.options.offset = static_cast<float>(offset);
  // The text is kept beside the float so that the offset is still available exactly as it was
  // typed, without the digits the narrowing brings in.
  s.c.offset_text = std::string(v);
}

// The library's names of `count` values of an enumeration, for a message: as a list to choose
// from and to find the one a mistyped name was meant to be.
template <typename T>
std::vector<std::string_view> names_of(int count) {
  // This counts on the enumeration's values running from 0 to count - 1 without gaps, since each k
  // is cast straight to T. The vector holds views, not copies, so the names must outlive the list;
  // the callers here use it at once, for a message or a joined string.
  std::vector<std::string_view> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) names.push_back(astrekon::name(static_cast<T>(k)));
  return names;
}

// Puts one space between names and none at the ends; an empty list gives an empty string. help_of
// splits such a string at its spaces again, so a name with a space in it would come out there as
// two.
std::string joined(const std::vector<std::string_view>& names) {
  std::string out;
  for (const std::string_view n : names) out += (out.empty() ? "" : " ") + std::string(n);
  return out;
}

// Shared by --houses and --houses-fallback; what is the option's name, for the message. The list
// of all systems is built only on the failing path, where it serves twice: for the suggestion and
// for the full list of choices.
astrekon::HouseSystem parse_house_system(std::string_view v, const char* what) {
  const std::optional<astrekon::HouseSystem> system = astrekon::house_system_named(v);
  if (!system) {
    const auto names = names_of<astrekon::HouseSystem>(astrekon::kHouseSystems);
    throw UsageError("unknown house system " + quoted(v) + " for " + what + did_you_mean(v, names) +
                     " (one of " + joined(names) + ")");
  }
  return *system;
}

// --sidereal NAME[:mean|:true]: a named ayanamsa, or "user" for --ayanamsa-value's, from the
// true equinox (the default) or the mean one.
void set_sidereal(ParseState& s, std::string_view v) {
  // Without a colon the whole value is the name and the true equinox stands. "lahiri:mean" is cut
  // at the first colon into "lahiri" and "mean".
  std::string_view name = v;
  bool true_equinox = true;
  if (const std::size_t colon = v.find(':'); colon != std::string_view::npos) {
    name = v.substr(0, colon);
    const std::string_view equinox = v.substr(colon + 1);
    if (equinox == "mean") {
      true_equinox = false;
    } else if (equinox != "true") {
      // Whatever follows the colon must be exactly mean or true. "lahiri:" leaves an empty word
      // and is refused, and so is "lahiri:true:mean", whose second part is "true:mean".
      throw UsageError("invalid --sidereal " + quoted(v) + ": NAME, NAME:mean or NAME:true");
    }
  }
  // Starting from the zodiac already recorded, if there is one, keeps the degrees and epoch of an
  // earlier --ayanamsa-value. A fresh SiderealZodiac here would drop them, and "--ayanamsa-value
  // 23.85@J2000 --sidereal user:mean" would work in one order only.
  astrekon::SiderealZodiac zodiac = s.c.sidereal.value_or(astrekon::SiderealZodiac{});
  zodiac.true_equinox = true_equinox;
  if (name == "user") {
    // "user" is not one of the library's names and is handled before the lookup. Only the fact
    // that it was named is recorded: whether a value goes with it can't be judged here, because
    // --ayanamsa-value may still follow on the command line.
    s.user_ayanamsa_named = true;
    zodiac.user_defined = true;
  } else {
    const std::optional<astrekon::Ayanamsa> a = astrekon::ayanamsa_named(name);
    if (!a) {
      // "user" is added to the library's names so that the suggestion and the list of choices
      // cover everything this option accepts.
      auto names = names_of<astrekon::Ayanamsa>(astrekon::kAyanamsas);
      names.push_back("user");
      throw UsageError("unknown ayanamsa " + quoted(name) + " for --sidereal" +
                       did_you_mean(name, names) + " (one of " + joined(names) + ")");
    }
    zodiac.ayanamsa = *a;
    // user_defined follows whichever of the two options came last, but named_ayanamsa_given and
    // ayanamsa_value_given both stay set. Together the flags show that a named ayanamsa and a
    // value of one's own were both given, in whatever order.
    zodiac.user_defined = false;
    s.named_ayanamsa_given = true;
  }
  s.c.sidereal = zodiac;
}

// --ayanamsa-value DEG@EPOCH: the user's own mean ayanamsa at an epoch (a date, or JD and a
// Julian day, or J2000), carried to each moment by the precession; a sidereal zodiac of its own
// (--sidereal user:mean for the mean equinox).
void set_ayanamsa_value(ParseState& s, std::string_view v) {
  // The value is cut at the first '@': "23.85@J2000" gives the degrees 23.85 and the epoch
  // "J2000".
  const std::size_t at = v.find('@');
  if (at == std::string_view::npos) {
    throw UsageError("invalid --ayanamsa-value " + quoted(v) + ": DEG@EPOCH, as 24.1@2000-01-01");
  }
  const double degrees = parse_number(v.substr(0, at), "--ayanamsa-value");
  // The same limit as for --offset, tested on the double; here the value stays a double and is not
  // narrowed.
  if (std::fabs(degrees) > kMaxOffsetDegrees) {
    throw UsageError("invalid --ayanamsa-value " + quoted(v) + ": at most 360 degrees either way");
  }
  const std::string_view epoch = v.substr(at + 1);
  // Three spellings of the epoch end in one Julian day. J2000 is the standard epoch, JD 2451545.0
  // by definition, and needs no check. The other two go through checked_julian_day, which is given
  // the epoch's text and the option's name along with the number.
  double jd = 0.0;
  if (epoch == "J2000") {
    jd = 2451545.0;
  } else if (epoch.substr(0, 2) == "JD") {
    // substr(0, 2) is well defined for an epoch shorter than two characters, even an empty one: it
    // gives what there is, which then doesn't equal "JD", and the text goes on to parse_when. For
    // "JD2451545" the number parsed is what follows the two letters.
    jd = checked_julian_day(parse_number(epoch.substr(2), "--ayanamsa-value"), epoch,
                            "--ayanamsa-value");
  } else {
    jd = checked_julian_day(parse_when(epoch, "--ayanamsa-value"), epoch, "--ayanamsa-value");
  }
  // The counterpart of the same step in set_sidereal: an earlier ":mean" or ":true" is kept,
  // because true_equinox is not touched here. Without an earlier --sidereal the zodiac has the
  // defaults of SiderealZodiac.
  astrekon::SiderealZodiac zodiac = s.c.sidereal.value_or(astrekon::SiderealZodiac{});
  zodiac.user_defined = true;
  zodiac.degrees = degrees;
  zodiac.epoch_jd_tt = jd;
  s.c.sidereal = zodiac;
  s.ayanamsa_value_given = true;
}

// --points LIST: the chart's points, comma-separated keys (or all); the lots need a place.
void set_points(ParseState& s, std::string_view v) {
  // A second --points replaces the first list and does not add to it.
  s.c.points.clear();
  std::size_t start = 0;
  // The test is <= so that the piece after a last comma is looked at too, as an empty item, and
  // not passed over. For "fortune,spirit" (14 characters) the comma at 7 ends the first item and
  // start becomes 8; no further comma is found, so min gives 14, the item is "spirit", and start
  // becomes 15, which ends the loop.
  while (start <= v.size()) {
    const std::size_t comma = std::min(v.find(',', start), v.size());
    const std::string_view item = v.substr(start, comma - start);
    if (item == "all") {
      // The upper bound is included, unlike the one in names_of: kChartPointCount is taken as the
      // value of the last point. point_words runs over the same range, so the keys it lists are
      // the points that "all" stands for.
      for (int k = static_cast<int>(astrekon::ChartPoint::MeanNode);
           k <= astrekon::kChartPointCount; ++k) {
        s.c.points.push_back(static_cast<astrekon::ChartPoint>(k));
      }
    } else {
      const std::optional<astrekon::ChartPoint> p = astrekon::chart_point_named(item);
      // The library's lookup also knows points whose values lie below MeanNode. They are refused
      // with the same message as an unknown word, in keeping with "all" and point_words, which
      // begin at MeanNode. The test of p comes first, so an empty optional is never read.
      if (!p || static_cast<int>(*p) < static_cast<int>(astrekon::ChartPoint::MeanNode)) {
        throw UsageError("unknown point " + quoted(item) + " for --points (one of " +
                         point_words() + ")");
      }
      // A key that is already in the list is not added again, so "fortune,spirit,fortune" gives
      // fortune and spirit, in the order of their first mention.
      if (std::find(s.c.points.begin(), s.c.points.end(), *p) == s.c.points.end()) {
        s.c.points.push_back(*p);
      }
    }
    start = comma + 1;
  }
}

// --body BODY: the returning body, or one of the Moon's points (the lots turn with the sky and
// come back every day: no return of theirs is sought).
void set_return_body(ParseState& s, std::string_view v) {
  // Bodies are tried before points. Each accepted value sets one of body and return_point and
  // resets the other, so at most one of them is set after this handler and the last --body wins.
  if (const std::optional<astrekon::Body> body = astrekon::body_named(v)) {
    s.c.body = *body;
    s.c.return_point.reset();
    return;
  }
  const std::optional<astrekon::ChartPoint> p = astrekon::chart_point_named(v);
  // Being a known chart point is not enough: only those in the library's kLunarPoints are taken.
  if (p && std::find(std::begin(astrekon::kLunarPoints), std::end(astrekon::kLunarPoints), *p) !=
               std::end(astrekon::kLunarPoints)) {
    s.c.return_point = *p;
    s.c.body.reset();
    return;
  }
  // Here p is a point the library knows but not one of the Moon's, so the message can give the
  // reason for the refusal. A word that names neither a body nor a point falls through to the
  // general message below, with its hint.
  if (p) {
    throw UsageError("--body " + quoted(v) +
                     ": a lot or an angle turns with the sky and comes back every day");
  }
  throw UsageError("unknown body " + quoted(v) + " in --body" + body_hint(v));
}

// The words are compared as typed, so "Before" is refused, unlike the values that go through
// keyword. The choice is stored beside the one of --dst in the same structure; neither handler
// touches the other's field, so a use of both can still be seen afterwards.
void set_fold(ParseState& s, std::string_view v) {
  if (v == "before") {
    s.c.fold.fold = Fold::Before;
  } else if (v == "after") {
    s.c.fold.fold = Fold::After;
  } else {
    throw UsageError("invalid --fold " + quoted(v) + ": before or after");
  }
}

// As with --fold, only the exact words count, and the fold field of the structure is left alone.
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
  const double seconds = parse_number(v, "--delta-t");
  // A day exactly, in either direction, is still accepted. The message writes the limit out as
  // 86400 seconds and has to follow kMaxDeltaTSeconds if that changes.
  if (std::fabs(seconds) > kMaxDeltaTSeconds) {
    throw UsageError("invalid --delta-t " + quoted(v) +
                     ": at most 86400 seconds (one day) either way");
  }
  s.c.delta_t = seconds;
}

void set_threads(ParseState& s, std::string_view v) {
  const double n = parse_number(v, "--threads");
  // The number is read as a double, so whole numbers have to be told from fractions: 2.5 differs
  // from its floor, 2, and is refused. Not-a-number differs from itself and fails the same test,
  // and an infinity fails the range.
  if (n != std::floor(n) || n < 1.0 || n > 256.0) {
    throw UsageError("invalid --threads " + quoted(v) + ": a whole number 1..256");
  }
  // The checks above must come before this cast: converting a double outside the range of unsigned
  // is undefined, and 1 to 256 always fits.
  s.c.threads = static_cast<unsigned>(n);
}

// A Commands value is a set of subcommands, one bit each: only() makes a set of one, | joins sets,
// and & ~ takes members out. These names serve the third-last kind of question an option row
// answers, namely which subcommands accept it.
constexpr Commands kPositions = only(Command::Positions);
constexpr Commands kGraph = only(Command::Graph);
constexpr Commands kChart = only(Command::Chart);
constexpr Commands kTimeKeys = only(Command::Progressed) | only(Command::Directed);
constexpr Commands kTwoCharts = only(Command::Synastry) | only(Command::Composite);
// The --points, --format and --at rows all use this set, so a subcommand added here takes all
// three options at once.
constexpr Commands kAspectCommands = only(Command::Aspects) | only(Command::Transits) |
                                     only(Command::Return) | kTimeKeys | kTwoCharts;
// The subcommands that compute at moments (all but places and help), and those of them that
// take a span of time (--from and --to; not the one moment of chart and aspects).
constexpr Commands kMoments = kComputing & ~only(Command::Places);
// Made by taking away, not by listing: a new subcommand that is in kComputing accepts --from and
// --to unless it is struck out here as well.
constexpr Commands kSpans =
    kMoments & ~(only(Command::Chart) | only(Command::Aspects) | only(Command::Sectors));

// The options, in the order of the help.  To add one: a row here, and its effect.  The row
// gives the name (and a short name or empty), the value's placeholder (empty for a flag), the
// subcommands that take it, the help as its lines are shown (the example goes after the last
// line when that line is short, else on a line of its own), an example, a handler that checks
// the value (throwing UsageError) and records it in the ParseState, usually in a new field of
// Config, and optionally the values shell completion offers.  Checks across options go into
// finish() below.  The walk in parse_arguments, --help, "did you mean", the manual page and
// the bash, zsh and fish completions (cli_docs.cpp, written at build time) all read this table.
// Text joined at compile time, for a help that quotes a constant written as text elsewhere; the
// array ends in a NUL (text_of leaves it out).
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> concatenated(const char (&... parts)[N]) {
  // Each N counts its literal's closing NUL, so the sum less the number of parts is the length of
  // the text, and one more is for a single NUL at the end. For "ab" and "c" that is 3 + 2 - 2 + 1
  // = 4: a, b, c and NUL. The {} fills the array with zeros, which is where the last NUL comes
  // from, as the loop never writes it.
  std::array<char, (N + ...) - sizeof...(N) + 1> out{};
  std::size_t k = 0;
  // Each part is viewed with length N - 1, which leaves its own NUL out. Copying it would put a
  // NUL in the middle of the joined text.
  for (const std::string_view part : {std::string_view(parts, N - 1)...}) {
    for (const char ch : part) out[k++] = ch;
  }
  return out;
}
template <std::size_t N>
constexpr std::string_view text_of(const std::array<char, N>& text) {
  // This is a view into the array, so the array must outlive it. kOrbHelp is a constant at
  // namespace scope for that reason: the --orb row keeps the view for as long as the program runs.
  return {text.data(), N - 1};
}

// --orb's help: the orbs between the rings of a bi-wheel are the renderer's.
constexpr auto kOrbHelp = concatenated(
    "aspects, chart: one orb for all (6) or by aspect (square=6,trine=5), 0 to 15\ndegrees; "
    "between the rings of chart --transits ",
    astrekon::render::kTransitOrbText, " (", astrekon::render::kTransitLuminaryOrbText,
    " with the Sun or the Moon)\nunless given");

// Flags have an empty placeholder, and their handlers ignore the value. Help lines such as
// "@houses" are filled in by help_of. Some rows (--jd, --modulus, --output, --synastry,
// --transits) only store the text, so an error in it can't show up in the handler. The handlers of
// --at and --natal depend on s.c.command and on what earlier options stored, so the subcommand
// must be known before they run, and they must run in the order of the command line.
constexpr OptionRow kOptions[] = {
    {"--jd", "", "JD", kPositions, "the moment as a Julian day (UT)", "astrekon --jd 2451545.0",
     [](ParseState& s, std::string_view v) { s.jd_text = v; }},
    {"--tt", "", "", kMoments, "the times given are TT, not UT", "astrekon --tt 2000-01-01T12:00",
     [](ParseState& s, std::string_view) { s.c.tt = true; }},
    {"--delta-t", "", "SECONDS", kMoments, "Delta T instead of the model",
     "astrekon --delta-t 69.2 2024-03-20", set_delta_t},
    {"--offset", "", "DEG", kMoments, "degrees added to every longitude",
     "astrekon --offset -24.1 2024-03-20", set_offset},
    {"--sidereal", "", "NAME[:mean]", kPositions | kChart,
     "a sidereal zodiac: the ayanamsa of each moment subtracted from every\nlongitude "
     "(true-* and galactic-centre from the star's place of date,\nuser from "
     "--ayanamsa-value); :mean for the mean equinox's (the\nnutation left in), :true (the "
     "default) for the true one's:\n@ayanamsas",
     "astrekon --sidereal lahiri:mean 2024-03-20", set_sidereal, "@ayanamsas"},
    {"--ayanamsa-value", "", "DEG@EPOCH", kPositions | kChart,
     "a sidereal zodiac of your own: its mean ayanamsa DEG at EPOCH (a date,\nJD and a Julian "
     "day, or J2000), carried by the precession",
     "astrekon --ayanamsa-value 23.85@J2000 2024-03-20", set_ayanamsa_value},
    {"--houses", "", "SYSTEM", kPositions | kChart | only(Command::Composite),
     "the house system with --at (placidus by default):\n@houses",
     "astrekon --at 40.71N,74.01W --houses whole-sign 2024-03-20",
     [](ParseState& s, std::string_view v) {
       // The flag is set only after the name has been accepted, and tells a placidus that was
       // asked for from the placidus that is the default.
       s.c.houses = parse_house_system(v, "--houses");
       s.houses_given = true;
     },
     "@houses"},
    {"--houses-fallback", "", "SYSTEM", kPositions | kChart,
     "the system to use where the house system has no answer (Placidus\nand Koch inside the "
     "polar circles), named in the output",
     "astrekon --at 69.65N,18.96E --houses-fallback porphyry 2024-03-20",
     [](ParseState& s, std::string_view v) {
       s.c.houses_fallback = parse_house_system(v, "--houses-fallback");
     },
     "@houses"},
    {"--tz", "", "ZONE", kMoments,
     "the times given are local times in this zone (an IANA name such as\nEurope/Berlin, with "
     "its historical rules; local: the TZ variable's zone, else\nthe system's); the zone may "
     "also follow the time",
     "astrekon --tz Europe/Berlin 1987-06-14T14:30",
     [](ParseState& s, std::string_view v) {
       // Only an empty name is caught here; any other text is stored as it stands, without being
       // looked up.
       if (v.empty()) throw UsageError("invalid --tz '': an empty zone name");
       s.c.zone = std::string(v);
     }},
    {"--fold", "", "WHICH", kMoments,
     "a local time that a change of offset skips or gives twice: read it\nwith the offset "
     "before or after the change",
     "astrekon --tz Europe/Berlin --fold before 2024-10-27T02:30", set_fold, "before after"},
    {"--dst", "", "YES|NO", kMoments,
     "such a local time read as daylight saving time (yes) or standard\ntime (no)",
     "astrekon --tz Europe/Berlin --dst no 2024-10-27T02:30", set_dst, "yes no"},
    {"--bodies", "", "LIST", kMoments,
     "the bodies to show, comma-separated (sun, moon, mercury, venus, mars,\njupiter, saturn, "
     "uranus, neptune, pluto, chiron, ceres, pallas, juno,\nvesta, all)",
     "astrekon --bodies sun,moon,mars",
     [](ParseState& s, std::string_view v) {
       s.c.options.bodies = parse_bodies(v);
       // The flag marks an explicit choice, as some subcommands have a default selection of their
       // own: graph and transits, by their help, take the Sun and Mercury to Pluto when --bodies
       // is absent.
       s.c.bodies_given = true;
     },
     "@bodies"},
    {"--points", "", "LIST", kPositions | kChart | kAspectCommands | only(Command::Sectors),
     "the chart's points beside the bodies, comma-separated: mean_node, true_node,\n"
     "mean_south_node, true_south_node, mean_lilith (the Moon's mean apogee),\ntrue_lilith "
     "(its osculating apogee), fortune, spirit (need --at), all",
     "astrekon --points mean_node,mean_lilith,fortune --at 52.52N,13.405E 2024-03-20", set_points,
     "@points"},
    {"--true-node", "", "", kMoments, "the Moon's true node instead of the mean",
     "astrekon --true-node 2024-03-20",
     [](ParseState& s, std::string_view) { s.c.options.true_node = true; }},
    {"--format", "", "FORMAT",
     kPositions | only(Command::Events) | kAspectCommands | only(Command::Places) |
         only(Command::Sectors),
     "table (default), csv (a header row, one row per moment), json (stable\nfield names; one "
     "document: an array for a range, events, aspects or a batch) or\njsonl (JSON Lines: the "
     "same objects, one a line, nothing around them)",
     "astrekon --format json 2024-03-20", set_format, "table csv json jsonl"},
    {"--precision", "", "PRECISION", kPositions | only(Command::Events),
     "positions to the minute (minutes, the default), the second (seconds)\nor in decimal "
     "degrees within the sign (decimal), always truncated",
     "astrekon --precision seconds 2024-03-20", set_precision, "minutes seconds decimal"},
    {"--ascii", "", "", kPositions | only(Command::Events),
     "d and deg for the degree sign, dT for Delta T (tables are ASCII\nwithout it too when the "
     "locale's character set is not UTF-8)",
     "astrekon --ascii 2024-03-20", [](ParseState& s, std::string_view) { s.c.ascii = true; }},
    {"--from", "", "WHEN", kSpans, "first moment of a range",
     "astrekon --from 2024-01-01 --to 2024-12-31",
     [](ParseState& s, std::string_view v) {
       // parse_when is handed the text and the option's name but not the ParseState, so --tz, --tt
       // and --delta-t have no part in this value, wherever they stand on the command line. The
       // text is stored next to the Julian day, and only once it has parsed, so that it can be
       // read again when all the options are known.
       s.c.from = checked_julian_day(parse_when(v, "--from"), v, "--from");
       s.from_text = v;
     }},
    {"--to", "", "WHEN", kSpans, "last moment of a range (included)",
     "astrekon --from 2024-01-01 --to 2024-01-02 --step 6h",
     [](ParseState& s, std::string_view v) {
       // Handled like --from. That the range runs forwards is not checked here, since --to may be
       // given before --from.
       s.c.to = checked_julian_day(parse_when(v, "--to"), v, "--to");
       s.to_text = v;
     }},
    {"--step", "", "STEP", kPositions, "step of a range: a number and s, m, h, d or w (default 1d)",
     "astrekon --from 2024-01-01 --to 2024-01-01T12:00 --step 30m",
     [](ParseState& s, std::string_view v) { s.c.step_days = parse_step_days(v); }},
    {"--batch", "", "", kPositions,
     "one moment a line from standard input, as the command line takes it (a\ndate-time, "
     "perhaps with its zone after it, or --jd JD; blank lines and #\ncomments skipped), one "
     "result a line, in the order read; also the moment -",
     "astrekon --batch --format json < moments.txt",
     [](ParseState& s, std::string_view) { s.c.batch = true; }},
    {"--keep-going", "", "", kPositions,
     "with --batch: a bad line is reported and skipped, not the end of the run\n(the exit "
     "status is 2 all the same)",
     "astrekon --batch --keep-going < moments.txt",
     [](ParseState& s, std::string_view) { s.c.keep_going = true; }},
    {"--any-epoch", "", "", kMoments,
     "compute moments beyond the years the positions are good for too,\nevery body marked as "
     "extrapolated",
     "astrekon --any-epoch -9000-01-01",
     [](ParseState& s, std::string_view) { s.c.any_epoch = true; }},
    {"--no-speed", "", "", kPositions,
     "leave out the speeds (in the default ephemeris they cost about a fifth of a\n"
     "computation; with --as-written a moment alone takes about three more\ncomputations "
     "of the bodies for them, a daily range a third of one a row)",
     "astrekon --no-speed --from 1900-01-01 --to 2000-01-01 --format csv",
     [](ParseState& s, std::string_view) {
       // Two switches go off together: one in the tool's own Config, the other in the options that
       // also carry the offset, the bodies and the ephemeris. Clearing just one would leave the
       // two at odds about whether there are speeds.
       s.c.speed = false;
       s.c.options.speeds = false;
     }},
    {"--force", "", "", kPositions, "allow a range of more than 10000000 rows",
     "astrekon --from 1900-01-01 --to 2000-01-01 --step 1m --force",
     [](ParseState& s, std::string_view) { s.c.force = true; }},
    {"--threads", "", "N", kMoments,
     "compute a range or search events on N threads (default: the machine's cores)",
     "astrekon --threads 4 --from 1900-01-01 --to 2100-01-01", set_threads},
    {"--amend-ceres", "", "", kMoments,
     "Ceres's longitude fit of 1912-05 to 1916-07 with the time scale 0.009947\ninstead of the "
     "0.09947 as written: under 2 arcminutes off there instead of\nup to 63 (measured against a "
     "JPL-based ephemeris)",
     "astrekon --amend-ceres 1914-06-28",
     [](ParseState& s, std::string_view) { s.c.options.amend_ceres = true; }},
    {"--as-written", "", "", kMoments,
     "the written tables alone, bit for bit what the C functions give, instead of\nthe refitted "
     "ephemeris (the default, fitted to a JPL-based ephemeris over\n1800-2400, Mercury to Pluto "
     "over 0-3000); Chiron and the "
     "asteroids are then fitted over 1900-2000 only",
     "astrekon --as-written 1950-01-01",
     [](ParseState& s, std::string_view) {
       // The ephemeris and the amend_ceres flag are separate fields, so --as-written and
       // --amend-ceres can be given in either order without one undoing the other.
       s.c.options.ephemeris = astrekon::Ephemeris::AsWritten;
     }},
    {"--modulus", "", "DEG", kGraph,
     "graph: the longitude axis, 360 (default), 90, 45 or 30 degrees",
     "astrekon graph --modulus 30 ...",
     [](ParseState& s, std::string_view v) { s.modulus_text = v; }, "360 90 45 30"},
    {"--output", "-o", "FILE", kGraph | kChart | only(Command::Composite),
     "graph, chart, composite: the SVG file (- for standard output), written whole or not at\nall",
     "astrekon graph -o 2024.svg ...", [](ParseState& s, std::string_view v) { s.output_text = v; },
     "@file"},
    {"--aspects", "", "[SET]",
     only(Command::Events) | only(Command::Aspects) | only(Command::Transits) | kChart,
     "the aspects: major (the default: conjunction, sextile, square, trine,\nopposition), all, "
     "or a list of names (also semisextile, semisquare,\nsesquiquadrate, quincunx, quintile, "
     "biquintile); events lists exact aspects\nbetween the bodies only with it",
     "astrekon events --aspects --from 2024-01-01 --to 2024-02-01",
     [](ParseState& s, std::string_view v) {
       // SET is optional, as the brackets of the placeholder show, and an empty value stands for
       // the major aspects. The field is thus assigned even for a bare --aspects, which matters
       // for events: by its help it lists aspects between bodies only when the option is given.
       s.c.aspects = v.empty() ? astrekon::AspectSet::major() : parse_aspects(v);
     }},
    {"--orb", "", "ORBS", only(Command::Aspects) | kChart, text_of(kOrbHelp),
     "astrekon aspects --orb 6,sextile=4 2024-03-20",
     [](ParseState& s, std::string_view v) { parse_orbs(v, s.c.aspect_options); }},
    {"--at", "", "PLACE", kPositions | kAspectCommands | kChart | only(Command::Sectors),
     "a place (52.52N,13.405E or signed degrees, north and east positive), or\nits name in the "
     "atlas (Berlin, \"Paris, FR\", \"Springfield, US-IL\"), whose zone then\nreads the "
     "times given: its sidereal time, angles, houses and each body's\nhouse; for aspects, "
     "transits and return the Ascendant and Midheaven take part",
     "astrekon --at Berlin 1987-06-14T14:30",
     [](ParseState& s, std::string_view v) {
       // The second person's place (synastry, composite): coordinates.
       if ((only(s.c.command) & kTwoCharts) != 0 && (s.c.place || s.place_name)) {
         // For synastry and composite the second --at fills place2 once a first place exists, as
         // coordinates or as a name. With "--at Berlin --at 48.85N,2.35E" the first value sets
         // place_name and the second goes to place2; a third is refused. The other subcommands
         // skip this branch, so a repeated --at does not count as a second person's place.
         if (s.c.place2) throw UsageError(std::string("--at: two places at most"));
         s.c.place2 = parse_place(v);
         return;
       }
       // A value with a digit is coordinates; any other a place's name.
       if (v.find_first_of("0123456789") != std::string_view::npos) {
         // parse_place runs before the reset, so an earlier name is dropped only when the
         // coordinates are valid. Without the reset both would be set, and the name given first
         // could still compete with the later coordinates.
         s.c.place = parse_place(v);
         s.place_name.reset();
       } else {
         // The name is only noted here and not looked up in the atlas. By the help its zone reads
         // the times given, and those may stand before or after --at.
         s.place_name = v;
       }
     }},
    {"--natal", "", "WHEN",
     only(Command::Transits) | only(Command::Return) | kTimeKeys | kTwoCharts,
     "transits, return, progressed, directed: the natal moment; synastry,\ncomposite: given "
     "twice, the two persons'",
     "astrekon return --natal 1990-05-17T14:30 ...",
     [](ParseState& s, std::string_view v) {
       // The moment is parsed before the choice between first and second person, so both pass the
       // same checks.
       const double jd = checked_julian_day(parse_when(v, "--natal"), v, "--natal");
       // In synastry and composite the first --natal fills natal and the second natal2, and a
       // third is refused. The return keeps the second one from overwriting the first person's
       // natal and natal_text. In the other subcommands that take the option, a repeated --natal
       // replaces both the moment and its text.
       if ((only(s.c.command) & kTwoCharts) != 0 && s.c.natal) {
         if (s.c.natal2) throw UsageError(std::string("--natal: two persons at most"));
         s.c.natal2 = jd;
         return;
       }
       s.c.natal = jd;
       s.natal_text = v;
     }},
    {"--body", "", "BODY", only(Command::Return),
     "return: the returning body (sun, moon, ...) or one of the Moon's points\n(mean_node, "
     "true_node, mean_south_node, true_south_node, mean_lilith,\ntrue_lilith)",
     "astrekon return --body moon ...", set_return_body},
    {"--on", "", "WHEN", kTimeKeys, "progressed, directed: the moment of life to show",
     "astrekon progressed --natal 1990-05-17T14:30 --on 2024-03-20",
     [](ParseState& s, std::string_view v) {
       // Value and text are kept together, as for --from.
       s.c.on = checked_julian_day(parse_when(v, "--on"), v, "--on");
       s.on_text = v;
     }},
    {"--naibod", "", "", kTimeKeys,
     "progressed, directed: the arc by Naibod's rate (59'08\" a year), not the Sun's",
     "astrekon progressed --naibod --natal 1990-05-17T14:30 --at Berlin --on 2024-03-20",
     [](ParseState& s, std::string_view) { s.c.naibod = true; }},
    {"--synastry", "", "WHEN", kChart,
     "chart: a second person's birth, whose bodies stand in a ring outside\n(a bi-wheel of the "
     "two charts, with the aspects between them)",
     "astrekon chart 1990-05-17T14:30 --synastry 1992-11-03T08:10 -o synastry.svg",
     [](ParseState& s, std::string_view v) { s.synastry_text = v; }},
    {"--transits", "", "WHEN", kChart,
     "chart: the moment whose bodies stand in a ring outside the chart's",
     "astrekon chart 1990-05-17T14:30 --transits 2024-03-20 -o transits.svg",
     [](ParseState& s, std::string_view v) { s.transits_text = v; }},
    {"--help", "-h", "", kComputing, "this text", "astrekon --help",
     [](ParseState& s, std::string_view) { s.c.help = true; }},
    {"--version", "", "", kComputing, "the version", "astrekon --version",
     [](ParseState& s, std::string_view) { s.c.version = true; }},
};

}  // namespace

// The names are separated by single spaces, the form in which help_of takes them apart again.
std::string house_system_words() {
  return joined(names_of<astrekon::HouseSystem>(astrekon::kHouseSystems));
}

// "user" is appended by hand because set_sidereal accepts it beside the library's names; its error
// message adds the same word to its own list.
std::string ayanamsa_words() {
  return joined(names_of<astrekon::Ayanamsa>(astrekon::kAyanamsas)) + " user";
}

// Goes through the help line by line, copies ordinary lines as they are, and replaces a line that
// is exactly "@houses" or "@ayanamsas" by the library's current names, wrapped. The lists in the
// help therefore follow the library without a change to the table.
std::string help_of(const OptionRow& o) {
  constexpr std::size_t kWidth = 70;
  std::string out;
  std::string_view help = o.help;
  while (true) {
    const std::size_t end = help.find('\n');
    // On the last line end is npos, and substr(0, npos) takes all that is left, so a help without
    // any line break needs no case of its own.
    const std::string_view line = help.substr(0, end);
    std::string words;
    // The whole line has to match: "@houses" with other words on the same line is copied
    // literally. That is why the rows put these marks on lines of their own. An empty words also
    // serves as the sign of an ordinary line.
    if (line == "@houses") words = house_system_words();
    if (line == "@ayanamsas") words = ayanamsa_words();
    if (words.empty()) {
      out += std::string(line);
    } else {
      // The names, comma-separated, in lines of at most kWidth.
      std::string row;
      std::size_t start = 0;
      while (start < words.size()) {
        const std::size_t space = std::min(words.find(' ', start), words.size());
        // The comma is made part of the word, so it counts towards the width and a row never
        // begins with one. For "placidus koch" the first space is at 8 of 13 characters, which
        // gives "placidus,"; the second search finds none, min gives 13, and "koch" gets no comma.
        const std::string word =
            words.substr(start, space - start) + (space < words.size() ? "," : "");
        // The 1 is the space that would join the word to the row: a row of 60 characters takes a
        // word of 9 (70 in all) but not one of 10. With an empty row the test is skipped, so a
        // word longer than kWidth gets a line to itself and no blank line comes before it.
        if (!row.empty() && row.size() + 1 + word.size() > kWidth) {
          out += row + "\n";
          row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
        start = space + 1;
      }
      // The last row is still pending when the words run out. It is added without a line break,
      // because the step below adds one if more help follows.
      out += row;
    }
    // Leaving before the break is added means the result ends without one when the help does; the
    // caller decides what follows the text.
    if (end == std::string_view::npos) break;
    out += "\n";
    help = help.substr(end + 1);
  }
  return out;
}

// The words --points accepts: "all", then the key of each point from MeanNode to the last, the
// same range as in set_points, whose error message prints this list. Extending one range without
// the other would make the message and the parser disagree.
std::string point_words() {
  std::string out = "all";
  for (int k = static_cast<int>(astrekon::ChartPoint::MeanNode); k <= astrekon::kChartPointCount;
       ++k) {
    out += " " + std::string(astrekon::key(static_cast<astrekon::ChartPoint>(k)));
  }
  return out;
}

// Hands out a pointer to the constant table and its row count. The count comes from the array's
// size, so adding a row needs no change here.
Table<CommandRow> command_table() {
  return {kCommands, sizeof kCommands / sizeof kCommands[0]};
}

// The same for the options; the rows keep the order of kOptions, which is the order of the help.
Table<OptionRow> option_table() {
  return {kOptions, sizeof kOptions / sizeof kOptions[0]};
}

// Searches the table by value, so the rows need not follow the order of the enumeration. A command
// without a row gets the first one, positions, which is also the implicit subcommand; the
// reference is therefore always valid, and another row put first would change that fallback.
const CommandRow& command_row(Command command) {
  for (const CommandRow& row : kCommands) {
    if (row.command == command) return row;
  }
  return kCommands[0];
}

}  // namespace astrekon::cli
