// The astrekon tool's output: one moment or a range of moments, as a table, CSV or JSON.
#ifndef ASTREKON_TOOLS_CLI_OUTPUT_HPP
#define ASTREKON_TOOLS_CLI_OUTPUT_HPP

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "cli_numbers.hpp"
#include "cli_parse.hpp"
#include "cli_row.hpp"

namespace astrekon::cli {

// How positions and degrees are written: the precision of a position within its sign, and
// ASCII ("d", "deg", "dT") in place of the degree sign and Delta T's letter.
struct TextStyle {
  Precision precision = Precision::Minutes;
  bool ascii = false;
};

// The style of one format: --precision; ASCII with --ascii, and for tables also when the
// locale's character set is not UTF-8 (CSV and JSON do not change with the locale).
TextStyle text_style(const Config& c, Format format);

// A longitude within its sign, truncated: "10°27' Cap", "10°27'41\" Cap" or "10.4614° Cap"
// (with ASCII "10d27' Cap").
std::string sign_position(double longitude, TextStyle style = {});
// The columns the widest sign_position of a style takes ("29°59' Cap" is 10).
std::size_t position_columns(TextStyle style);
// Pads on the left to a width in columns (a UTF-8 character takes one), so that degrees of one
// and two digits line up.
std::string pad_left(const std::string& s, std::size_t width);
// The degree sign after a number, "°" or " deg".
const char* degree_unit(TextStyle style);

// The line of a table's header that names the ephemeris used, without a newline:
// "Ephemeris: refitted" or "Ephemeris: as written".
std::string ephemeris_line(astrekon::Ephemeris ephemeris);

// The footnote of a table whose asterisks mark minor bodies outside their fits in the
// ephemeris used, without a newline.
std::string fitted_range_note(astrekon::Ephemeris ephemeris);

// JSON written by every subcommand.  Each record opens with its schema, "astrekon.KIND", and
// the schema's version (docs/output.md); a moment is given by the same fields everywhere.
inline constexpr int kJsonSchemaVersion = 2;
// "\"schema\":\"astrekon.KIND\",\"version\":2"
std::string json_schema(const char* kind);
// The moment's fields: time (ISO 8601, to the second or with `minutes` to the minute),
// time_scale, jd_ut (null with --tt), delta_t (seconds, null when unset, as with --tt), jd_tt,
// and the ephemeris the positions come from ("refitted" or "as written"; for an event, when
// `ephemeris` is given, the tables that gave its bodies' values, event_ephemeris).
// `jd` is the moment as given (UT, or TT with --tt).
std::string json_moment(const Config& c, double jd, std::optional<double> delta_t, double jd_tt,
                        bool minutes, std::string_view ephemeris = {});
// The same fields for CSV: time,time_scale,jd_ut,delta_t,jd_tt,ephemeris (empty where JSON has
// null).
std::string csv_moment(const Config& c, double jd, std::optional<double> delta_t, double jd_tt,
                       bool minutes, std::string_view ephemeris = {});
// The tables that gave the values of an event of `body` (and of `other`, a second body, for an
// exact aspect) at jd_tt: "written tables" where the default takes them for either
// (astrekon::source_of), else the ephemeris's name.
std::string_view event_ephemeris(const Config& c, double jd_tt, astrekon::Body body,
                                 std::optional<astrekon::Body> other = std::nullopt);
// The note under a table that shows a body placed by the written tables (marked "+").
std::string written_tables_note();
// The object of one body, the same fields in every subcommand: name, longitude, position, sign,
// sign_degrees, sign_minutes, sign_seconds, retrograde, declination, speed (degrees a day),
// latitude (degrees), distance_au, right_ascension (degrees), in_fitted_range (null for a body
// without a fitted range), ephemeris (the tables that gave the value, astrekon::source_of at
// jd_tt); the Moon's adds distance_km, node and node_kind.
std::string json_body(const astrekon::Positions& p, astrekon::Body body, double speed, double jd_tt,
                      astrekon::Ephemeris ephemeris, TextStyle style);
// A JSON string of the tool's own text (its quotes and backslashes escaped; it holds no
// control byte).
std::string json_string(std::string_view s);
// A CSV field: quoted, its quotes doubled, when it holds a quote, a comma or a line break
// (10°02'37" Cap with --precision seconds).
std::string csv_field(std::string_view s);

// The moment as an ISO 8601 date-time rounded to the second, "YYYY-MM-DDTHH:MM:SS" (with
// `separator` for the T), or with `minutes` to the minute, "YYYY-MM-DDTHH:MM".
std::string iso_time(double jd, char separator, bool minutes = false);

// Why a position is unavailable, for the message of a run that met one.
inline constexpr const char* kUnavailableReason = "the moment is beyond what the series give";

// Why the default ephemeris gives a minor body no position (astrekon::has_position), for the
// note of a run that shows one: "outside 1800-2400, the span of its ephemeris", the years
// those of the refitted spans.
std::string outside_span_reason();

// The note under a table that shows positions outside the years the tool stands behind
// (each marked "~").
std::string extrapolated_note();

// How JSON records are framed: --format json writes one document, an array of them (or the
// single moment's object), and --format jsonl one object a line, with nothing around them.
inline bool is_json(Format f) {
  return f == Format::Json || f == Format::JsonLines;
}
// What goes before a record: the array's opening or the comma after the last record.
inline const char* json_record_start(Format f, bool first) {
  return f == Format::JsonLines ? "" : (first ? "[\n" : ",\n");
}
// What goes after a record: the end of its line with jsonl.
inline const char* json_record_end(Format f) {
  return f == Format::JsonLines ? "\n" : "";
}
// What ends the records: the array's end (an empty array when there were none).
inline const char* json_records_end(Format f, bool none) {
  return f == Format::JsonLines ? "" : (none ? "[]\n" : "\n]\n");
}

// Throws std::runtime_error ("cannot write the output: WHY", a failed run) once a write to
// out has failed, so that nothing more is computed for output that cannot be written.
void check_written(std::FILE* out);

// What writing a row has noted: a minor body shown outside its fitted range (the table's
// footnote), and the first position that could not be computed.
struct RowNotes {
  bool marked = false;
  bool written = false;       // a body placed by the written tables in the default (marked "+")
  bool extrapolated = false;  // outside the years the tool stands behind (--any-epoch)
  std::string unavailable;
  // The first minor body shown without a position outside the span of its ephemeris (not a
  // failure): "Chiron at 1799-06-01 00:00:00 UT"; empty when none was.
  std::string outside_span;
  std::size_t rows = 0;
  std::size_t houseless = 0;    // rows of a place whose houses have no answer there and then
  std::string first_houseless;  // the first such row's moment: "2024-01-01 07:00:00 UT"
};

// Writes rows as they come, in constant memory: a header before the first row, a footer after
// the last (the table's footnote, the end of the JSON array).  The text of a row of a range, of
// CSV or of JSON may also be made apart, on any thread (text is const), and written in order
// with write.
class Writer {
 public:
  // `range`: rows of a range or a batch (a table row, or an element of a JSON array, each);
  // JSON Lines (--format jsonl) writes each row as one line and no array around them.
  Writer(std::FILE* out, const Config& config, bool range);
  void row(const Row& r);
  // Appends the text of a row (not of the single moment's table) to `out`, with the header if
  // it is the first, and notes on it.
  void text(const Row& r, bool first, std::string& out, RowNotes& notes) const;
  // Writes the text of rows made by text, in their order, with their notes.
  void write(const std::string& text, const RowNotes& notes);
  // Whether no row has been written yet.
  bool first() const { return first_; }
  void finish();
  // The first body and moment whose position could not be computed (NaN), shown as
  // unavailable: "Mars at 2024-01-01 00:00:00 UT"; empty when every position was.
  const std::string& unavailable() const { return unavailable_; }
  // The first minor body and moment shown without a position outside the span of its
  // ephemeris (RowNotes::outside_span); empty when none was.
  const std::string& outside_span() const { return outside_span_; }
  // The rows written, and those among them of a place but without houses (the first's moment).
  std::size_t rows() const { return rows_; }
  std::size_t houseless() const { return houseless_; }
  const std::string& first_houseless() const { return first_houseless_; }

 private:
  void table_single(const Row& r, RowNotes& notes) const;
  void table_row(const Row& r, bool first, std::string& out, RowNotes& notes) const;
  void csv_row(const Row& r, bool first, std::string& out, RowNotes& notes) const;
  void json_row(const Row& r, bool first, std::string& out, RowNotes& notes) const;
  // Longitude, position, R when retrograde, declination, speed: a body's row of the single
  // table.
  std::string body_cells(const astrekon::BodyPosition& b, double speed) const;
  // Notes the first position that is unavailable; true when b's is.
  bool note_unavailable(const Row& r, const astrekon::BodyPosition& b, RowNotes& notes) const;

  std::FILE* out_;
  const Config& config_;
  TextStyle style_;
  bool range_;
  bool lines_;
  bool first_ = true;
  bool marked_ = false;        // a minor body outside its fitted range was shown
  bool written_ = false;       // a body placed by the written tables in the default was shown
  bool extrapolated_ = false;  // a moment outside the trusted years was shown
  std::string unavailable_;
  std::string outside_span_;
  std::size_t rows_ = 0;
  std::size_t houseless_ = 0;
  std::string first_houseless_;
};

}  // namespace astrekon::cli

#endif
