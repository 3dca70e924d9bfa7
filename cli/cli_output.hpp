// The astrekon tool's output: one moment or a range of moments, as a table, CSV or JSON.
#ifndef ASTREKON_TOOLS_CLI_OUTPUT_HPP
#define ASTREKON_TOOLS_CLI_OUTPUT_HPP

#include <cstdio>
#include <optional>
#include <string>

#include "astrekon/astrekon.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {

// One moment and its positions.
struct Row {
  double jd = 0.0;                // the moment as given: Julian day, UT (or TT with --tt)
  std::optional<double> delta_t;  // TT - UT, seconds; unset with --tt
  double jd_tt = 0.0;
  astrekon::Positions positions;
};

// A longitude as degrees and minutes within its sign, minutes truncated: "10°27' Cap".
std::string sign_position(double longitude);

// The moment as an ISO 8601 date-time rounded to the second, "YYYY-MM-DDTHH:MM:SS" (with
// `separator` for the T), or with `minutes` to the minute, "YYYY-MM-DDTHH:MM".
std::string iso_time(double jd, char separator, bool minutes = false);

// The line of a table's header that names the ephemeris used, without a newline:
// "Ephemeris: refitted" or "Ephemeris: as written".
std::string ephemeris_line(astrekon::Ephemeris ephemeris);

// The footnote of a table whose asterisks mark minor bodies outside their fits in the
// ephemeris used, without a newline.
std::string fitted_range_note(astrekon::Ephemeris ephemeris);

// Writes rows as they come, in constant memory: a header before the first row, a footer after
// the last (the table's footnote, the end of the JSON array).
class Writer {
 public:
  Writer(std::FILE* out, const Config& config, bool range);
  void row(const Row& r);
  void finish();

 private:
  void table_single(const Row& r);
  void table_row(const Row& r);
  void csv_row(const Row& r);
  void json_row(const Row& r);

  std::FILE* out_;
  const Config& config_;
  bool range_;
  bool first_ = true;
  bool marked_ = false;  // a minor body outside its fitted range was shown
};

}  // namespace astrekon::cli

#endif
