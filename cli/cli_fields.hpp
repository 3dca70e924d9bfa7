// The text of the fields that the table, CSV and JSON share: a longitude within its sign, numbers
// with JSON's null or CSV's empty field, padding to columns, and which mark a position carries.
// For the files that write positions (cli_output, cli_table, cli_csv, cli_json, cli_notes).
#ifndef ASTREKON_TOOLS_CLI_FIELDS_HPP
#define ASTREKON_TOOLS_CLI_FIELDS_HPP

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "astrekon/astrekon.hpp"
#include "cli_output.hpp"

namespace astrekon::cli {

struct SignPosition {
  int sign;     // 0 Aries .. 11 Pisces
  int degrees;  // 0..29
  int minutes;  // 0..59, truncated
};

// A longitude reduced to [0, 360) (NaN to 0).
double reduced(double longitude);

// The longitude in whole units of 1/per_degree degree, truncated, within [0, 360 per_degree).
long long units(double longitude, long long per_degree);

// The sign, degrees and minutes of a longitude, truncated.
SignPosition split(double longitude);

// The whole arcseconds within the minute, truncated (0..59).
int seconds_of(double longitude);

// printf into a string.
template <typename... Args>
std::string format(const char* form, Args... args) {
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, form, args...);
  return n < 0 ? std::string()
               : std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer
                                         ? static_cast<std::size_t>(n)
                                         : sizeof buffer - 1);
}

// Pads to a width in characters (UTF-8 continuation bytes take no column).
std::string pad(std::string s, std::size_t width);

// Numbers for CSV and JSON, JSON's null for a non-finite.  The put_ forms append to a row as it
// is made; the others return the text alone.
// A value of a position: every bit of it.  As written the values are single-precision ones
// widened, written in nine digits as before; a double of the default ephemeris in the fewest
// digits that read back as it.
void put_number(std::string& out, double x, const char* null_text);
// With `decimals` digits after the point.
void put_number(std::string& out, double x, int decimals, const char* null_text);
std::string number(double x, const char* null_text);
std::string number(double x, int decimals, const char* null_text);

// A minor body computed outside its fitted range (marked "*").
bool marked(const astrekon::BodyPosition& p);

// A computed position that is not a number: the moment is beyond what the series can give, or
// (outside_span) a minor body outside the span of its ephemeris.
bool is_unavailable(const astrekon::BodyPosition& p);

// A body that the default ephemeris places by the written tables at the moment
// (astrekon::source_of): Mars to Pluto outside their refitted span, the Moon outside that of its
// latitude.
bool written_tables(const astrekon::BodyPosition& p, double jd_tt, astrekon::Ephemeris ephemeris);

// A minor body without a position outside the span of its fits (astrekon::has_position).
bool withheld(const astrekon::BodyPosition& p);

// A number and its unit for the table, "-" alone when it is not a number.
std::string fixed(double x, int decimals, const char* unit = "");

// A fixed-point number right-aligned to `width` characters: printf's %{width}.{decimals}f, but
// a value that rounds to zero without a sign (0.00 for -0.004).
std::string fixed_width(double x, int decimals, std::size_t width);

// sign_position appended to s ("-" for a longitude that is not a number).
void put_sign_position(std::string& s, double longitude, TextStyle style);
// json_string and csv_field appended to out.
void put_json_string(std::string& out, std::string_view s);
void put_csv_field(std::string& out, std::string_view s);

}  // namespace astrekon::cli

#endif
