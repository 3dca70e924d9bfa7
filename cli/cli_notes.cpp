// The moment's fields of CSV and JSON, the schema of a JSON record, and the notes and lines
// that say where positions come from (which ephemeris, which tables, which span, which years).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli_fields.hpp"
#include "cli_output.hpp"

namespace astrekon::cli {

std::string extrapolated_note() {
  return "~ extrapolated: outside the years " + std::to_string(kFirstTrustedYear) + " to " +
         std::to_string(kLastTrustedYear) + ", where the positions are within " +
         format("%g", kTrustedArcminutes) + "' of the reference";
}

// Throws if any earlier write to the stream failed, as the stream's error flag stays set until
// cleared. Text still in the buffer has not been tried yet, so flush before calling.
void check_written(std::FILE* out) {
  if (std::ferror(out) != 0) {
    // Saved first, because building the message may itself change errno. A zero gives the plain
    // words instead of a system message.
    const int error = errno;
    throw std::runtime_error(std::string("cannot write the output: ") +
                             (error != 0 ? std::strerror(error) : "write error"));
  }
}

// Members only, with no braces and no comma at either end: the kind "positions" gives
// "schema":"astrekon.positions" and then the version.
std::string json_schema(const char* kind) {
  return format("\"schema\":\"astrekon.%s\",\"version\":%d", kind, kJsonSchemaVersion);
}

// The moment's members, to be joined into an object by the caller. With c.tt the given jd is
// itself on the TT scale, so jd_ut is null. An empty ephemeris stands for the configured one.
std::string json_moment(const Config& c, double jd, std::optional<double> delta_t, double jd_tt,
                        bool minutes, std::string_view ephemeris) {
  std::string s = "\"time\":" + json_string(iso_time(jd, 'T', minutes)) +
                  ",\"time_scale\":" + json_string(c.tt ? "TT" : "UT");
  s += ",\"jd_ut\":" + (c.tt ? std::string("null") : number(jd, 8, "null"));
  s += ",\"delta_t\":" + (delta_t ? number(*delta_t, 3, "null") : std::string("null"));
  s += ",\"jd_tt\":" + number(jd_tt, 8, "null");
  return s + ",\"ephemeris\":" +
         json_string(ephemeris.empty() ? astrekon::name(c.options.ephemeris) : ephemeris);
}

// The same six fields in the same order as json_moment, but a value that is absent leaves an empty
// cell, so the columns never shift. Nothing is quoted here.
std::string csv_moment(const Config& c, double jd, std::optional<double> delta_t, double jd_tt,
                       bool minutes, std::string_view ephemeris) {
  std::string s = iso_time(jd, 'T', minutes) + (c.tt ? ",TT," : ",UT,");
  s += c.tt ? std::string() : number(jd, 8, "");
  s += "," + (delta_t ? number(*delta_t, 3, "") : std::string());
  return s + "," + number(jd_tt, 8, "") + "," +
         std::string(ephemeris.empty() ? astrekon::name(c.options.ephemeris) : ephemeris);
}

// The dates are fixed text, not read from the spans, so they must be changed by hand along with
// them.
std::string written_tables_note() {
  return "+ from the written tables, outside the refitted span (Mercury to Pluto 0000-01-01 to "
         "3000-01-01 TT, the Moon 0000-01-01 to 4000-01-01 TT)";
}

// Names one source for an event of one or two bodies: if either comes from the written tables, the
// whole event is said to. The test compares the text returned by source_of, so that wording must
// match in both places.
std::string_view event_ephemeris(const Config& c, double jd_tt, astrekon::Body body,
                                 std::optional<astrekon::Body> other) {
  const double t = astrekon::centuries_since_1900(jd_tt);
  for (const std::optional<astrekon::Body> b : {std::optional<astrekon::Body>(body), other}) {
    if (b && astrekon::source_of(*b, t, c.options.ephemeris) == "written tables") {
      return "written tables";
    }
  }
  return astrekon::name(c.options.ephemeris);
}

std::string ephemeris_line(astrekon::Ephemeris ephemeris) {
  return "Ephemeris: " + std::string(astrekon::name(ephemeris));
}

std::string outside_span_reason() {
  // Chiron's span under the default ephemeris stands here for all the minor bodies.
  const astrekon::FittedSpan span = astrekon::fitted_span(astrekon::Body::Chiron, {});
  // T counts centuries of 36525 days from JD 2415020.0: T = 1 is JD 2451545.0, which gives "2000".
  // Taking four characters relies on a year of four digits without a sign.
  const auto year = [](double t) { return iso_time(2415020.0 + t * 36525.0, ' ').substr(0, 4); };
  return "outside " + year(span.from) + "-" + year(span.to) + ", the span of its ephemeris";
}

std::string fitted_range_note(astrekon::Ephemeris ephemeris) {
  if (ephemeris == astrekon::Ephemeris::AsWritten) return std::string(astrekon::kFittedRangeNote);
  // The refitted spans start on 1800-01-01; those that end before 2400 are named.
  std::string ends;
  // Relies on the minor bodies being numbered without a gap from Chiron to kLastBody.
  for (int i = astrekon::index(astrekon::Body::Chiron); i <= astrekon::kLastBody; ++i) {
    const auto body = static_cast<astrekon::Body>(i);
    const astrekon::FittedSpan span = astrekon::fitted_span(body, ephemeris);
    const std::string end = iso_time(2415020.0 + span.to * 36525.0, ' ', true).substr(0, 10);
    if (end != "2400-01-01") {
      // The first exception follows a semicolon and later ones a comma; with none, ends stays
      // empty and the sentence closes after the common span.
      ends += (ends.empty() ? "; " : ", ") + std::string(astrekon::name(body)) + " to " + end;
    }
  }
  return "* no position " + outside_span_reason() + " (1800-01-01 to 2400-01-01 TT" + ends +
         "; --as-written places it by the written tables, off by degrees)";
}

}  // namespace astrekon::cli
