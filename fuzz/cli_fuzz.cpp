// Fuzzes the command-line tool's parsing: dates, numbers, steps, body and aspect lists, orbs,
// places and whole argument lists.  Invariants: every parser returns or throws UsageError, nothing
// else; what it returns is sound (a finite number; a step above 0; a Julian day within the
// calendar's span; a run with exactly one moment or one well-ordered range, a thread count 1..256,
// and no more rows than the limit without --force); a date-time written from fields comes back from
// its Julian day with those fields; and no input trips a sanitizer or runs long.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "cli_parse.hpp"
#include "fuzz_input.hpp"

namespace {

namespace cli = astrekon::cli;
using astrekon::fuzz::Input;

// The Julian days of the calendar's first and last moments, with a day's slack for the offset
// from UTC that a date-time may carry.
double span_start() {
  static const double jd = *astrekon::julian_day({astrekon::kMinYear, 1, 1, 0, 0, 0.0}) - 1.0;
  return jd;
}
double span_end() {
  static const double jd = *astrekon::julian_day({astrekon::kMaxYear, 12, 31, 23, 59, 59.0}) + 1.0;
  return jd;
}

template <typename F>
void expect_value_or_usage_error(F&& parse) {
  try {
    parse();
  } catch (const cli::UsageError&) {
    // A bad value, reported as such.
  }
}

void check_token(std::string_view text) {
  expect_value_or_usage_error([&] {
    const double x = cli::parse_number(text, "--offset");
    FUZZ_CHECK(std::isfinite(x), "parse_number gives a finite number");
  });
  expect_value_or_usage_error([&] {
    const double d = cli::parse_step_days(text);
    FUZZ_CHECK(std::isfinite(d) && d > 0.0, "parse_step_days gives a step above 0");
  });
  expect_value_or_usage_error([&] {
    const double jd = cli::parse_when(text, "date-time");
    FUZZ_CHECK(std::isfinite(jd) && jd >= span_start() && jd <= span_end(),
               "parse_when gives a Julian day of the calendar's span");
  });
  expect_value_or_usage_error([&] { (void)cli::parse_bodies(text); });
  expect_value_or_usage_error([&] { (void)cli::parse_aspects(text); });
  expect_value_or_usage_error([&] {
    FUZZ_CHECK(astrekon::place_is_valid(cli::parse_place(text)), "parse_place gives a place");
  });
  expect_value_or_usage_error([&] {
    astrekon::AspectOptions orbs;
    cli::parse_orbs(text, orbs);
    for (int k = 0; k < astrekon::kAspectCount; ++k) {
      for (const bool luminary : {false, true}) {
        const double orb = astrekon::orb_of(orbs, static_cast<astrekon::Aspect>(k), luminary);
        FUZZ_CHECK(orb >= 0.0 && orb <= astrekon::kMaxOrb, "parse_orbs gives orbs of 0..15");
      }
    }
  });
  expect_value_or_usage_error([&] {
    const std::optional<double> jd = cli::parse_batch_line(text);
    FUZZ_CHECK(!jd || (std::isfinite(*jd) && *jd >= span_start() && *jd <= span_end()),
               "parse_batch_line gives nothing or a Julian day of the calendar's span");
  });
}

void check_arguments(const std::vector<std::string>& tokens) {
  std::vector<std::string_view> args(tokens.begin(), tokens.end());
  expect_value_or_usage_error([&] {
    const cli::Config c = cli::parse_arguments(args, 2451545.0);
    FUZZ_CHECK(c.threads >= 1 && c.threads <= 256, "a thread count 1..256");
    if (c.help || c.version) return;
    if (c.delta_t) FUZZ_CHECK(std::fabs(*c.delta_t) <= cli::kMaxDeltaTSeconds, "Delta T bounded");
    FUZZ_CHECK(std::fabs(static_cast<double>(c.options.offset)) <= cli::kMaxOffsetDegrees,
               "the offset bounded");
    for (const std::optional<double>& jd : {c.when, c.from, c.to}) {
      FUZZ_CHECK(c.any_epoch || !jd || !cli::extrapolated(*jd),
                 "a moment beyond the trusted years only with --any-epoch");
    }
    if (c.batch) {
      FUZZ_CHECK(!c.when && !c.from && !c.to, "a batch takes its moments from standard input");
      return;
    }
    const bool range = c.from || c.to;
    FUZZ_CHECK(range != c.when.has_value(), "one moment or one range");
    if (c.when) {
      FUZZ_CHECK(astrekon::date_time(*c.when).has_value(), "the moment has a calendar date");
    } else {
      FUZZ_CHECK(c.from && c.to && c.step_days, "a range has both ends and a step");
      FUZZ_CHECK(*c.from <= *c.to, "a range is well ordered");
      FUZZ_CHECK(astrekon::date_time(*c.from) && astrekon::date_time(*c.to),
                 "both ends have a calendar date");
      FUZZ_CHECK(*c.step_days > 0.0, "a range steps forward");
      const astrekon::Range r{*c.from, *c.to, *c.step_days};
      FUZZ_CHECK(c.force || static_cast<double>(r.count()) <= cli::kMaxRowsWithoutForce,
                 "no more rows than the limit without --force");
    }
    if (c.delta_t) FUZZ_CHECK(std::isfinite(*c.delta_t), "a finite Delta T");
    FUZZ_CHECK(std::isfinite(c.options.offset), "a finite offset");
  });
}

// A date-time written from fuzzed fields: when it parses, its Julian day gives the fields back.
void check_written_date(Input& in) {
  const int year = static_cast<int>(in.u32() % 6001) - 3000;
  const int month = 1 + in.byte() % 12;
  const int day = 1 + in.byte() % 31;
  const int hour = in.byte() % 24;
  const int minute = in.byte() % 60;
  const int second = in.byte() % 60;
  char text[64];
  std::snprintf(text, sizeof text, "%s%04d-%02d-%02dT%02d:%02d:%02dZ", year < 0 ? "-" : "",
                year < 0 ? -year : year, month, day, hour, minute, second);
  double jd = 0.0;
  try {
    jd = cli::parse_when(text, "date-time");
  } catch (const cli::UsageError&) {
    FUZZ_CHECK(!astrekon::date_exists(year, month, day), "an existing date is accepted");
    return;
  }
  FUZZ_CHECK(astrekon::date_exists(year, month, day), "a date that does not exist is refused");
  const auto back = astrekon::date_time(jd);
  FUZZ_CHECK(back.has_value(), "the Julian day of a date has a date");
  // The Julian day keeps the time to about 40 microseconds, so the second may come back a
  // hair below the whole second, in the minute before.
  const double written = ((day * 24.0 + hour) * 60.0 + minute) * 60.0 + second;
  const double read = ((back->day * 24.0 + back->hour) * 60.0 + back->minute) * 60.0 + back->second;
  FUZZ_CHECK(back->year == year && back->month == month &&
                 (std::fabs(read - written) <= 1e-3 || back->day != day),
             "a written date-time comes back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as an argument list, split at zero bytes.
  std::vector<std::string> tokens(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      tokens.emplace_back();
    } else {
      tokens.back().push_back(static_cast<char>(data[i]));
    }
  }
  for (const std::string& t : tokens) check_token(t);
  check_arguments(tokens);
  Input in(data, size);
  check_written_date(in);
  return 0;
}
