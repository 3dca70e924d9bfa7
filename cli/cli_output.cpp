// The output of positions: the Writer of the table, CSV and JSON, and the text of the fields
// they share (positions in a sign, moments, a body's JSON object).  Long because the three
// formats of one row share their field helpers; numbers are written by cli_numbers.cpp, a row
// is made by cli_row.cpp.
#include "cli_output.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "astrekon/speed.hpp"
#include "astrekon/zodiac.hpp"
#include "cli_chart.hpp"

namespace astrekon::cli {
namespace {

struct SignPosition {
  int sign;     // 0 Aries .. 11 Pisces
  int degrees;  // 0..29
  int minutes;  // 0..59, truncated
};

// A longitude reduced to [0, 360) (NaN to 0).
double reduced(double longitude) {
  double x = std::fmod(longitude, 360.0);
  if (x < 0.0) x += 360.0;
  if (!(x < 360.0)) x = 0.0;  // NaN too
  return x;
}

// The longitude in whole units of 1/per_degree degree, truncated, within [0, 360 per_degree).
long long units(double longitude, long long per_degree) {
  return static_cast<long long>(std::floor(reduced(longitude) * static_cast<double>(per_degree))) %
         (360LL * per_degree);
}

SignPosition split(double longitude) {
  const long long total_minutes = units(longitude, 60);
  const auto within = static_cast<int>(total_minutes % 1800);
  return {static_cast<int>(total_minutes / 1800), within / 60, within % 60};
}

// The whole arcseconds within the minute, truncated (0..59).
int seconds_of(double longitude) {
  return static_cast<int>(units(longitude, 3600) % 60);
}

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
std::string pad(std::string s, std::size_t width) {
  std::size_t columns = 0;
  for (const char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++columns;
  }
  if (columns < width) s.append(width - columns, ' ');
  return s;
}

// Numbers for CSV and JSON, JSON's null for a non-finite.  The put_ forms append to a row as it
// is made; the others return the text alone.
// A value of a position: every bit of it.  As written the values are single-precision ones
// widened, written in nine digits as before; a double of the default ephemeris in the fewest
// digits that read back as it.
void put_number(std::string& out, double x, const char* null_text) {
  if (!std::isfinite(x)) {
    out += null_text;
  } else if (static_cast<double>(static_cast<float>(x)) == x) {
    put_general(out, x, 9);
  } else {
    put_shortest(out, x);
  }
}
void put_number(std::string& out, double x, int decimals, const char* null_text) {
  if (std::isfinite(x)) {
    put_fixed(out, x, decimals);
  } else {
    out += null_text;
  }
}
std::string number(double x, const char* null_text) {
  std::string s;
  put_number(s, x, null_text);
  return s;
}
std::string number(double x, int decimals, const char* null_text) {
  std::string s;
  put_number(s, x, decimals, null_text);
  return s;
}

// A body's house and the degrees it lies past the house's cusp, for the single table.
std::string house_cells(const astrekon::HousePosition& h) {
  return h.house > 0 ? format("  %5d  %5.2f", h.house, h.degrees) : std::string("      -");
}

bool marked(const astrekon::BodyPosition& p) {
  return p.computed && !p.in_fitted_range;
}

// A computed position that is not a number: the moment is beyond what the series can give, or
// (outside_span) a minor body outside the span of its ephemeris.
bool is_unavailable(const astrekon::BodyPosition& p) {
  return p.computed && !std::isfinite(p.longitude);
}

// A body that the default ephemeris places by the written tables at the moment
// (astrekon::source_of): Mars to Pluto outside their refitted span, the Moon outside that of its
// latitude.
bool written_tables(const astrekon::BodyPosition& p, double jd_tt, astrekon::Ephemeris ephemeris) {
  return p.computed && astrekon::source_of(p.body, astrekon::centuries_since_1900(jd_tt),
                                           ephemeris) == "written tables";
}

// A minor body without a position outside the span of its fits (astrekon::has_position).
bool withheld(const astrekon::BodyPosition& p) {
  return is_unavailable(p) && astrekon::has_fitted_range(p.body) && !p.in_fitted_range;
}

// A number and its unit for the table, "-" alone when it is not a number.
std::string fixed(double x, int decimals, const char* unit = "") {
  return std::isfinite(x) ? fixed_text(x, decimals) + unit : std::string("-");
}

// A fixed-point number right-aligned to `width` characters: printf's %{width}.{decimals}f.
std::string fixed_width(double x, int decimals, std::size_t width) {
  std::string text = fixed_text(x, decimals);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string extrapolated_note() {
  return "~ extrapolated: outside the years " + std::to_string(kFirstTrustedYear) + " to " +
         std::to_string(kLastTrustedYear) + ", where the positions are good to " +
         format("%g", kTrustedDegrees) + " degree";
}

void check_written(std::FILE* out) {
  if (std::ferror(out) != 0) {
    const int error = errno;
    throw std::runtime_error(std::string("cannot write the output: ") +
                             (error != 0 ? std::strerror(error) : "write error"));
  }
}

std::string iso_time(double jd, char separator, bool minutes) {
  // Rounded to the nearest second (or minute): half of one on, then the rest truncated.
  const double half = minutes ? 30.0 / 86400.0 : 0.5 / 86400.0;
  const std::optional<astrekon::DateTime> d = astrekon::date_time(jd + half);
  if (!d) return "?";
  std::string s;
  if (d->year >= 0 && d->year <= 9999) {
    put_int(s, d->year, 4);  // %04d
  } else {
    if (d->year >= 0) s += '+';  // %+05d: the sign and at least four digits
    put_int(s, d->year, 4);
  }
  s += '-';
  put_int(s, d->month, 2);
  s += '-';
  put_int(s, d->day, 2);
  s += separator;
  put_int(s, d->hour, 2);
  s += ':';
  put_int(s, d->minute, 2);
  if (!minutes) {
    s += ':';
    put_int(s, static_cast<int>(d->second), 2);
  }
  return s;
}

std::string pad_left(const std::string& s, std::size_t width) {
  const std::string padded = pad(s, width);
  const std::size_t fill = padded.size() - s.size();
  return std::string(fill, ' ') + s;
}

TextStyle text_style(const Config& c, Format format) {
  return {c.precision, c.ascii || (format == Format::Table && !c.locale_utf8)};
}

void put_sign_position(std::string& s, double longitude, TextStyle style) {
  if (!std::isfinite(longitude)) {
    s += '-';  // unavailable, never a place in Aries
    return;
  }
  const char* degree = style.ascii ? "d" : "\xC2\xB0";
  switch (style.precision) {
    case Precision::Seconds: {
      const long long total = units(longitude, 3600);
      const auto sign = static_cast<int>(total / 108000);
      const auto within = static_cast<int>(total % 108000);
      // %d%s%02d'%02d" %s
      put_int(s, within / 3600);
      s += degree;
      put_int(s, within / 60 % 60, 2);
      s += '\'';
      put_int(s, within % 60, 2);
      s += "\" ";
      s.append(astrekon::kSignAbbreviations[sign]);
      return;
    }
    case Precision::Decimal: {
      const long long total = units(longitude, 10000);
      const auto sign = static_cast<int>(total / 300000);
      // %.4f%s %s
      put_fixed(s, static_cast<double>(total % 300000) / 10000.0, 4);
      s += degree;
      s += ' ';
      s.append(astrekon::kSignAbbreviations[sign]);
      return;
    }
    case Precision::Minutes:
      break;
  }
  const SignPosition p = split(longitude);
  // %d%s%02d' %s
  put_int(s, p.degrees);
  s += degree;
  put_int(s, p.minutes, 2);
  s += "' ";
  s.append(astrekon::kSignAbbreviations[p.sign]);
}

std::string sign_position(double longitude, TextStyle style) {
  std::string s;
  put_sign_position(s, longitude, style);
  return s;
}

std::size_t position_columns(TextStyle style) {
  switch (style.precision) {
    case Precision::Seconds:
      return 13;  // 29°59'59" Cap
    case Precision::Decimal:
      return 12;  // 29.9999° Cap
    case Precision::Minutes:
      break;
  }
  return 10;  // 29°59' Cap
}

const char* degree_unit(TextStyle style) {
  return style.ascii ? " deg" : "\xC2\xB0";
}

void put_json_string(std::string& out, std::string_view s) {
  out += '"';
  for (const char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  out += '"';
}

std::string json_string(std::string_view s) {
  std::string out;
  put_json_string(out, s);
  return out;
}

void put_csv_field(std::string& out, std::string_view s) {
  if (s.find_first_of("\",\n") == std::string_view::npos) {
    out += s;
    return;
  }
  out += '"';
  for (const char ch : s) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

std::string csv_field(std::string_view s) {
  std::string out;
  put_csv_field(out, s);
  return out;
}

std::string json_schema(const char* kind) {
  return format("\"schema\":\"astrekon.%s\",\"version\":%d", kind, kJsonSchemaVersion);
}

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

std::string csv_moment(const Config& c, double jd, std::optional<double> delta_t, double jd_tt,
                       bool minutes, std::string_view ephemeris) {
  std::string s = iso_time(jd, 'T', minutes) + (c.tt ? ",TT," : ",UT,");
  s += c.tt ? std::string() : number(jd, 8, "");
  s += "," + (delta_t ? number(*delta_t, 3, "") : std::string());
  return s + "," + number(jd_tt, 8, "") + "," +
         std::string(ephemeris.empty() ? astrekon::name(c.options.ephemeris) : ephemeris);
}

std::string written_tables_note() {
  return "+ from the written tables, outside the refitted span 1800-01-01 to 2400-01-01 TT (the "
         "Moon: its latitude)";
}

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
  const astrekon::FittedSpan span = astrekon::fitted_span(astrekon::Body::Chiron, {});
  const auto year = [](double t) { return iso_time(2415020.0 + t * 36525.0, ' ').substr(0, 4); };
  return "outside " + year(span.from) + "-" + year(span.to) + ", the span of its ephemeris";
}

std::string fitted_range_note(astrekon::Ephemeris ephemeris) {
  if (ephemeris == astrekon::Ephemeris::AsWritten) return std::string(astrekon::kFittedRangeNote);
  // The refitted spans start on 1800-01-01; those that end before 2400 are named.
  std::string ends;
  for (int i = astrekon::index(astrekon::Body::Chiron); i <= astrekon::kLastBody; ++i) {
    const auto body = static_cast<astrekon::Body>(i);
    const astrekon::FittedSpan span = astrekon::fitted_span(body, ephemeris);
    const std::string end = iso_time(2415020.0 + span.to * 36525.0, ' ', true).substr(0, 10);
    if (end != "2400-01-01") {
      ends += (ends.empty() ? "; " : ", ") + std::string(astrekon::name(body)) + " to " + end;
    }
  }
  return "* no position " + outside_span_reason() + " (1800-01-01 to 2400-01-01 TT" + ends +
         "; --as-written places it by the written tables, off by degrees)";
}

namespace {

// A body's JSON object without its closing brace, appended to s (json_body).
void put_json_body_open(std::string& s, const astrekon::Positions& p, astrekon::Body body,
                        double speed, double jd_tt, astrekon::Ephemeris ephemeris,
                        TextStyle style) {
  const astrekon::BodyPosition& b = p[body];
  const auto longitude = static_cast<double>(b.longitude);
  const bool outside = withheld(b);
  s += "{\"name\":";
  put_json_string(s, astrekon::name(b.body));
  if (!std::isfinite(longitude)) {
    // Unavailable: nothing of a place, no sign; outside the span of its ephemeris, a minor body
    // says so.
    s += ",\"longitude\":null,\"position\":null,\"sign\":null,\"sign_degrees\":null,"
         "\"sign_minutes\":null,\"sign_seconds\":null,\"retrograde\":null,"
         "\"declination\":null,\"speed\":null,\"latitude\":null,\"distance_au\":null,"
         "\"right_ascension\":null,\"in_fitted_range\":";
    if (outside) {
      s += "false,\"ephemeris\":null,\"note\":";
      put_json_string(s, outside_span_reason());
    } else {
      s += "null,\"ephemeris\":null";
    }
    if (b.body == astrekon::Body::Moon)
      s += ",\"distance_km\":null,\"node\":null,\"node_kind\":null";
    return;
  }
  const SignPosition sp = split(longitude);
  s += ",\"longitude\":";
  put_number(s, b.longitude, "null");
  s += ",\"position\":";
  std::string position;  // within the short-string buffer: no allocation
  put_sign_position(position, longitude, style);
  put_json_string(s, position);
  s += ",\"sign\":";
  put_json_string(s, astrekon::kSignAbbreviations[sp.sign]);
  s += ",\"sign_degrees\":";
  put_int(s, sp.degrees);
  s += ",\"sign_minutes\":";
  put_int(s, sp.minutes);
  s += ",\"sign_seconds\":";
  put_int(s, seconds_of(longitude));
  s += ",\"retrograde\":";
  s += b.retrograde() ? "true" : "false";
  s += ",\"declination\":";
  put_number(s, b.declination, "null");
  s += ",\"speed\":";
  put_number(s, speed, 6, "null");
  s += ",\"latitude\":";
  put_number(s, b.latitude, "null");
  s += ",\"distance_au\":";
  put_number(s, b.distance, "null");
  s += ",\"right_ascension\":";
  put_number(s, b.right_ascension, 6, "null");
  s += ",\"in_fitted_range\":";
  s += astrekon::has_fitted_range(b.body) ? (b.in_fitted_range ? "true" : "false") : "null";
  s += ",\"ephemeris\":";
  put_json_string(s, astrekon::source_of(b.body, astrekon::centuries_since_1900(jd_tt), ephemeris));
  if (b.body == astrekon::Body::Moon) {
    s += ",\"distance_km\":";
    put_number(s, p.moon.distance, "null");
    s += ",\"node\":";
    put_number(s, p.moon.node, "null");
    s += ",\"node_kind\":";
    s += p.moon.true_node ? "\"true\"" : "\"mean\"";
  }
}

// A house position's CSV fields ",house,degrees", empty where there is none.
void put_csv_house(std::string& line, const astrekon::HousePosition& h) {
  line += ',';
  if (h.house > 0) put_int(line, h.house);
  line += ',';
  if (h.house > 0) line += fixed_text(h.degrees, 4);
}

// A house position's JSON members ,"house":...,"house_degrees":..., null where there is none.
void put_json_house(std::string& s, const astrekon::HousePosition& h) {
  s += ",\"house\":";
  if (h.house > 0) {
    put_int(s, h.house);
    s += ",\"house_degrees\":";
    put_fixed(s, h.degrees, 4);
  } else {
    s += "null,\"house_degrees\":null";
  }
}

}  // namespace

std::string json_body(const astrekon::Positions& p, astrekon::Body body, double speed, double jd_tt,
                      astrekon::Ephemeris ephemeris, TextStyle style) {
  std::string s;
  put_json_body_open(s, p, body, speed, jd_tt, ephemeris, style);
  return s + "}";
}

Writer::Writer(std::FILE* out, const Config& config, bool range)
    : out_(out),
      config_(config),
      style_(text_style(config, config.format)),
      range_(range),
      lines_(config.format == Format::JsonLines) {}

void Writer::row(const Row& r) {
  RowNotes notes;
  std::string s;
  if (config_.format == Format::Table && !range_) {
    table_single(r, notes);  // written as it is made
  } else {
    text(r, first_, s, notes);
  }
  write(s, notes);
}

void Writer::text(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  switch (config_.format) {
    case Format::Table:
      table_row(r, first, out, notes);
      break;
    case Format::Csv:
      csv_row(r, first, out, notes);
      break;
    case Format::Json:
    case Format::JsonLines:
      json_row(r, first, out, notes);
      break;
  }
  ++notes.rows;
  if (r.chart && r.chart->status != astrekon::ChartStatus::Ok) {
    if (notes.houseless++ == 0) {
      notes.first_houseless = iso_time(r.jd, ' ') + (config_.tt ? " TT" : " UT");
    }
  }
}

void Writer::write(const std::string& text, const RowNotes& notes) {
  std::fwrite(text.data(), 1, text.size(), out_);
  marked_ = marked_ || notes.marked;
  written_ = written_ || notes.written;
  extrapolated_ = extrapolated_ || notes.extrapolated;
  if (unavailable_.empty()) unavailable_ = notes.unavailable;
  if (outside_span_.empty()) outside_span_ = notes.outside_span;
  rows_ += notes.rows;
  if (houseless_ == 0) first_houseless_ = notes.first_houseless;
  houseless_ += notes.houseless;
  first_ = false;
}

void Writer::finish() {
  if (config_.format == Format::Table && marked_) {
    std::fprintf(out_, "%s\n", fitted_range_note(config_.options.ephemeris).c_str());
  }
  if (config_.format == Format::Table && written_) {
    std::fprintf(out_, "%s\n", written_tables_note().c_str());
  }
  if (config_.format == Format::Table && extrapolated_) {
    std::fprintf(out_, "%s\n", extrapolated_note().c_str());
  }
  if (config_.format == Format::Csv && !outside_span_.empty()) {
    // CSV has no room for a note: the empty fields' reason goes to the standard error.
    std::fprintf(stderr, "astrekon: note: no position for %s: %s\n", outside_span_.c_str(),
                 outside_span_reason().c_str());
  }
  if (config_.format == Format::Json && range_ && !lines_) {
    std::fprintf(out_, first_ ? "[]\n" : "\n]\n");
  }
}

bool Writer::note_unavailable(const Row& r, const astrekon::BodyPosition& b,
                              RowNotes& notes) const {
  if (!is_unavailable(b)) return false;
  std::string& note = withheld(b) ? notes.outside_span : notes.unavailable;
  if (note.empty()) {
    note = std::string(astrekon::name(b.body)) + " at " + iso_time(r.jd, ' ') +
           (config_.tt ? " TT" : " UT");
  }
  return true;
}

std::string Writer::body_cells(const astrekon::BodyPosition& b, double speed) const {
  const auto longitude = static_cast<double>(b.longitude);
  const std::size_t columns = position_columns(style_);
  if (is_unavailable(b)) {
    // %9s, two spaces, the position's columns, three spaces, %7s
    // ... and for the speed a space and %8s
    return "        -  " + pad_left("-", columns) + "         -        -";
  }
  return fixed_width(longitude, 4, 9) + "  " + pad_left(sign_position(longitude, style_), columns) +
         (b.retrograde() ? " R " : "   ") + fixed_width(b.declination, 2, 7) + " " +
         (std::isfinite(speed) ? fixed_width(speed, 4, 8) : std::string("       -"));
}

void Writer::table_single(const Row& r, RowNotes& notes) const {
  const astrekon::Positions& p = r.positions;
  const char* scale = config_.tt ? "TT" : "UT";
  const char* degree = degree_unit(style_);
  std::fprintf(out_, "%s %s (JD %.6f)", iso_time(r.jd, ' ').c_str(), scale, r.jd);
  if (r.delta_t) {
    std::fprintf(out_, ", %s %.2f s (%s), TT JD %.6f", style_.ascii ? "Delta T" : "\xCE\x94T",
                 *r.delta_t, config_.delta_t ? "given" : "model", r.jd_tt);
  }
  std::fprintf(out_, "\n");
  write_chart_lines(out_, config_, r, style_);
  const bool houses = r.chart && r.chart->status == astrekon::ChartStatus::Ok;
  const std::size_t columns = position_columns(style_);
  std::fprintf(out_, "%s\n", ephemeris_line(config_.options.ephemeris).c_str());
  std::fprintf(out_, "%-9s %9s  %s %7s %8s%s\n", "Body", "Longitude",
               pad(pad_left("Position", columns), columns + 2).c_str(), "Decl.", "Speed",
               houses ? "  House  Into" : "");
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!b.computed) continue;
    std::string label(astrekon::name(b.body));
    const bool missing = note_unavailable(r, b, notes);
    if (marked(b) && (!missing || withheld(b))) {
      label += "*";
      notes.marked = true;
    }
    if (written_tables(b, r.jd_tt, config_.options.ephemeris)) {
      label += "+";
      notes.written = true;
    }
    if (extrapolated(r.jd)) {
      label += "~";
      notes.extrapolated = true;
    }
    std::fprintf(out_, "%-9s %s%s\n", label.c_str(),
                 body_cells(b, r.speed[static_cast<std::size_t>(i)]).c_str(),
                 houses ? house_cells(house_of_body(r, b)).c_str() : "");
  }
  if (!r.points.empty()) {
    std::fprintf(out_, "%-15s %9s  %s %8s%s\n", "Point", "Longitude",
                 pad(pad_left("Position", columns), columns + 2).c_str(), "Speed",
                 houses ? "  House  Into" : "");
    for (const astrekon::PointMotion& m : r.points) {
      std::fprintf(out_, "%-15s %s  %s %s%s\n", std::string(astrekon::name(m.point)).c_str(),
                   fixed_width(m.longitude, 4, 9).c_str(),
                   pad(pad_left(sign_position(m.longitude, style_), columns), columns + 2).c_str(),
                   fixed_width(m.speed, 4, 8).c_str(),
                   houses ? house_cells(astrekon::house_of(*r.chart, m.longitude)).c_str() : "");
    }
  }
  if (p[astrekon::Body::Moon].computed) {
    std::fprintf(out_, "Moon: latitude %s, distance %s, %s node %s (%s)\n",
                 fixed(static_cast<double>(p.moon.latitude), 4, degree).c_str(),
                 fixed(static_cast<double>(p.moon.distance), 1, " km").c_str(),
                 p.moon.true_node ? "true" : "mean",
                 fixed(static_cast<double>(p.moon.node), 4, degree).c_str(),
                 sign_position(static_cast<double>(p.moon.node), style_).c_str());
  }
  std::fprintf(
      out_, "Nutation: longitude %s, obliquity %s; obliquity used %s\n",
      fixed(static_cast<double>(p.nutation.longitude), 5, degree).c_str(),
      fixed(static_cast<double>(p.nutation.obliquity), 5, degree).c_str(),
      fixed(static_cast<double>(p.obliquity) * 180.0 / 3.14159265358979323846, 5, degree).c_str());
}

void Writer::table_row(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  const astrekon::BodySet bodies = config_.options.bodies;
  // A body's cells as in the single moment's table, its mark and two spaces.
  // With a place: the ascendant and MC after the moment, and each body's house in its cells.
  const bool chart = config_.place.has_value();
  const std::size_t angle_width = position_columns(style_) + 2;
  const std::size_t width = 9 + 2 + position_columns(style_) + 3 + 7 + 9 + 1 + 2 + (chart ? 3 : 0);
  if (first) {
    std::string header = pad(config_.tt ? "Date (TT)" : "Date (UT)", 20);
    if (!config_.tt) header += pad(style_.ascii ? "dT s" : "\xCE\x94T s", 8);
    if (chart) header += pad("ASC", angle_width) + pad("MC", angle_width);
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const auto body = static_cast<astrekon::Body>(i);
      if (bodies.contains(body)) header += pad(std::string(astrekon::name(body)), width);
    }
    while (!header.empty() && header.back() == ' ') header.pop_back();
    out += ephemeris_line(config_.options.ephemeris) + "\n" + header + "\n";
  }
  std::string line = pad(iso_time(r.jd, ' '), 20);
  if (r.delta_t) line += pad(fixed_text(*r.delta_t, 1), 8);
  if (chart) {
    const bool angles = r.chart && (r.chart->status == astrekon::ChartStatus::Ok ||
                                    r.chart->status == astrekon::ChartStatus::NoHouses);
    for (const double x :
         {r.chart ? r.chart->angles.ascendant : 0.0, r.chart ? r.chart->angles.midheaven : 0.0}) {
      line += pad(angles ? pad_left(sign_position(x, style_), position_columns(style_)) : "-",
                  angle_width);
    }
  }
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = r.positions.slots[static_cast<std::size_t>(i)];
    if (!bodies.contains(b.body)) continue;
    std::string cell = b.computed ? body_cells(b, r.speed[static_cast<std::size_t>(i)]) : "-";
    if (chart && b.computed) {
      const int house = house_of_body(r, b).house;
      cell += house > 0 ? format(" %2d", house) : std::string("  -");
    }
    const bool missing = note_unavailable(r, b, notes);
    if (marked(b) && (!missing || withheld(b))) {
      cell += "*";
      notes.marked = true;
    }
    if (written_tables(b, r.jd_tt, config_.options.ephemeris)) {
      cell += "+";
      notes.written = true;
    }
    if (b.computed && extrapolated(r.jd)) {
      cell += "~";
      notes.extrapolated = true;
    }
    line += pad(cell, width);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

void Writer::csv_row(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  const astrekon::Positions& p = r.positions;
  if (first) {
    std::string header = "time,time_scale,jd_ut,delta_t,jd_tt,ephemeris";
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
      if (!config_.options.bodies.contains(b.body)) continue;
      const std::string n = lower(astrekon::name(b.body));
      for (const char* field : {"_longitude", "_position", "_retrograde", "_declination", "_speed",
                                "_latitude", "_distance_au", "_right_ascension", "_ephemeris"}) {
        header.append(",").append(n).append(field);
      }
      if (astrekon::has_fitted_range(b.body))
        header.append(",").append(n).append("_in_fitted_range");
      if (b.body == astrekon::Body::Moon) {
        header += ",moon_distance_km,moon_node,moon_node_kind";
      }
      if (config_.place)
        header.append(",").append(n).append("_house,").append(n).append("_house_degrees");
    }
    for (const astrekon::ChartPoint q : config_.points) {
      const std::string k(astrekon::key(q));
      for (const char* field : {"_longitude", "_position", "_speed"}) {
        header.append(",").append(k).append(field);
      }
      if (config_.place)
        header.append(",").append(k).append("_house,").append(k).append("_house_degrees");
    }
    if (config_.any_epoch) header += ",extrapolated";
    header += chart_csv_header(config_);
    out += header + "\n";
  }
  std::string& line = out;  // the row is appended as it is made
  line += csv_moment(config_, r.jd, r.delta_t, r.jd_tt, false);
  std::string position;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!config_.options.bodies.contains(b.body)) continue;
    // Empty fields for a body not computed, or whose position is unavailable.
    const bool missing = note_unavailable(r, b, notes);
    if (b.computed && !missing) {
      line += ',';
      put_number(line, b.longitude, "");
      line += ',';
      position.clear();
      put_sign_position(position, static_cast<double>(b.longitude), style_);
      put_csv_field(line, position);
      line += b.retrograde() ? ",1," : ",0,";
      put_number(line, b.declination, "");
      line += ',';
      put_number(line, r.speed[static_cast<std::size_t>(i)], 6, "");
      line += ',';
      put_number(line, b.latitude, "");
      line += ',';
      put_number(line, b.distance, "");
      line += ',';
      put_number(line, b.right_ascension, 6, "");
    } else {
      line += ",,,,,,,,";
    }
    line += ',';
    if (b.computed) {
      line += astrekon::source_of(b.body, astrekon::centuries_since_1900(r.jd_tt),
                                  config_.options.ephemeris);
    }
    if (astrekon::has_fitted_range(b.body)) {
      line += b.computed && (!missing || withheld(b)) ? (b.in_fitted_range ? ",1" : ",0") : ",";
    }
    if (b.body == astrekon::Body::Moon) {
      line += ',';
      put_number(line, p.moon.distance, "");
      line += ',';
      put_number(line, p.moon.node, "");
      line += p.moon.true_node ? ",true" : ",mean";
    }
    if (config_.place) {
      put_csv_house(line, house_of_body(r, b));
    }
  }
  for (const astrekon::ChartPoint q : config_.points) {
    // Empty fields for a point that could not be had (a lot without angles).
    const auto m = std::find_if(r.points.begin(), r.points.end(),
                                [q](const astrekon::PointMotion& x) { return x.point == q; });
    if (m == r.points.end()) {
      line += config_.place ? ",,,,," : ",,,";
      continue;
    }
    line += ',';
    put_number(line, m->longitude, "");
    line += ',';
    position.clear();
    put_sign_position(position, m->longitude, style_);
    put_csv_field(line, position);
    line += ',';
    put_number(line, m->speed, 6, "");
    if (config_.place) {
      put_csv_house(
          line, r.chart ? astrekon::house_of(*r.chart, m->longitude) : astrekon::HousePosition{});
    }
  }
  if (config_.any_epoch) line += extrapolated(r.jd) ? ",1" : ",0";
  line += chart_csv_fields(config_, r);
  line += '\n';
}

void Writer::json_row(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  const astrekon::Positions& p = r.positions;
  if (range_ && !lines_) out += first ? "[\n" : ",\n";
  std::string& s = out;  // the row is appended as it is made
  s += "{" + json_schema("positions") + "," + json_moment(config_, r.jd, r.delta_t, r.jd_tt, false);
  // The offset the longitudes carry: with --sidereal, the negated ayanamsa of this moment.
  s += ",\"offset\":" +
       number(r.ayanamsa ? static_cast<float>(-*r.ayanamsa) : config_.options.offset, "null");
  const double obliquity = static_cast<double>(p.obliquity) * 180.0 / 3.14159265358979323846;
  s += ",\"obliquity\":" + (std::isfinite(obliquity) ? general_text(obliquity, 9) : "null");
  s += ",\"nutation_longitude\":" + number(p.nutation.longitude, "null");
  s += ",\"nutation_obliquity\":" + number(p.nutation.obliquity, "null");
  s += chart_json_members(config_, r);
  s += ",\"bodies\":{";
  bool first_body = true;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!b.computed) continue;
    if (!first_body) s += ",";
    if (!lines_) s += "\n  ";
    first_body = false;
    note_unavailable(r, b, notes);
    put_json_string(s, lower(astrekon::name(b.body)));
    s += ':';
    put_json_body_open(s, p, b.body, r.speed[static_cast<std::size_t>(i)], r.jd_tt,
                       config_.options.ephemeris, style_);
    if (config_.any_epoch) {
      s += ",\"extrapolated\":";
      s += extrapolated(r.jd) ? "true" : "false";
    }
    if (config_.place) {
      put_json_house(s, house_of_body(r, b));
    }
    s += '}';
  }
  s += "}";
  if (!config_.points.empty()) {
    s += ",\"points\":{";
    for (std::size_t i = 0; i < r.points.size(); ++i) {
      const astrekon::PointMotion& m = r.points[i];
      if (i > 0) s += ",";
      if (!lines_) s += "\n  ";
      put_json_string(s, astrekon::key(m.point));
      s += ":{\"name\":";
      put_json_string(s, astrekon::name(m.point));
      s += ",\"longitude\":";
      put_number(s, m.longitude, "null");
      s += ",\"position\":";
      std::string position;
      put_sign_position(position, m.longitude, style_);
      put_json_string(s, position);
      s += ",\"speed\":";
      put_number(s, m.speed, 6, "null");
      if (config_.place) {
        put_json_house(
            s, r.chart ? astrekon::house_of(*r.chart, m.longitude) : astrekon::HousePosition{});
      }
      s += '}';
    }
    s += "}";
  }
  s += "}";
  if (!range_ || lines_) out += '\n';
}

}  // namespace astrekon::cli
