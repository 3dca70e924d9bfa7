// The text of the fields that the table, CSV and JSON share (cli_fields.hpp): positions in a
// sign, numbers with their null, padding, escaping, the moment as ISO 8601, and the marks a
// position carries.
#include "cli_fields.hpp"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "astrekon/zodiac.hpp"
#include "cli_numbers.hpp"

namespace astrekon::cli {

// Turns longitudes, numbers, moments and strings into text fields. A longitude is reduced to one
// circle, floored to whole small units, and then divided as an integer into sign, degrees and
// parts, so nothing printed can round up into the next sign. The functions keep no state: the put_
// forms append to the caller's string, and most others return a new one.
double reduced(double longitude) {
  double x = std::fmod(longitude, 360.0);
  if (x < 0.0) x += 360.0;
  // A tiny negative such as -1e-20 becomes exactly 360.0 when 360 is added, so it is folded to 0
  // here. The negated test also holds for NaN, which fails every comparison and is what fmod gives
  // for an infinity.
  if (!(x < 360.0)) x = 0.0;  // NaN too
  return x;
}

// Flooring after the reduction handles negatives too: -0.5 becomes 359.5, which at 60 per degree
// is 21570. The modulo keeps the result below a full circle, so a sign index derived from it stays
// within 0..11.
long long units(double longitude, long long per_degree) {
  return static_cast<long long>(std::floor(reduced(longitude) * static_cast<double>(per_degree))) %
         (360LL * per_degree);
}

SignPosition split(double longitude) {
  // A sign holds 1800 minutes: 45.5 degrees is 2730, hence sign 1 with 930 left, or 15 degrees 30
  // minutes.
  const long long total_minutes = units(longitude, 60);
  const auto within = static_cast<int>(total_minutes % 1800);
  return {static_cast<int>(total_minutes / 1800), within / 60, within % 60};
}

int seconds_of(double longitude) {
  return static_cast<int>(units(longitude, 3600) % 60);
}
std::string pad(std::string s, std::size_t width) {
  std::size_t columns = 0;
  for (const char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++columns;
  }
  if (columns < width) s.append(width - columns, ' ');
  return s;
}

void put_number(std::string& out, double x, const char* null_text) {
  if (!std::isfinite(x)) {
    out += null_text;
  } else if (static_cast<double>(static_cast<float>(x)) == x) {
    // A value unchanged by the trip through float is a widened float, and nine significant digits
    // identify any float. The double 0.1 fails that test and takes the shortest form instead.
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

bool marked(const astrekon::BodyPosition& p) {
  return p.computed && !p.in_fitted_range;
}

bool is_unavailable(const astrekon::BodyPosition& p) {
  return p.computed && !std::isfinite(p.longitude);
}

bool written_tables(const astrekon::BodyPosition& p, double jd_tt, astrekon::Ephemeris ephemeris) {
  // The match is on source_of's exact wording, so a change to that text would silently make this
  // false.
  return p.computed && astrekon::source_of(p.body, astrekon::centuries_since_1900(jd_tt),
                                           ephemeris) == "written tables";
}

bool withheld(const astrekon::BodyPosition& p) {
  // Narrower than is_unavailable: a missing position inside the fitted range, or of a body without
  // one, does not count.
  return is_unavailable(p) && astrekon::has_fitted_range(p.body) && !p.in_fitted_range;
}

std::string fixed(double x, int decimals, const char* unit) {
  return std::isfinite(x) ? fixed_text(x, decimals) + unit : std::string("-");
}

std::string fixed_width(double x, int decimals, std::size_t width) {
  std::string text = fixed_text(x, decimals);
  // A value that rounds to zero is zero: -0.004 is 0.00, not -0.00.
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    // Only zeros and points follow the sign here, so -0.01 keeps its minus. Removing it before the
    // padding keeps the width right.
    text.erase(0, 1);
  }
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string iso_time(double jd, char separator, bool minutes) {
  // Rounded to the nearest second (or minute): half of one on, then the rest truncated.
  const double half = minutes ? 30.0 / 86400.0 : 0.5 / 86400.0;
  // Adding the half before the split lets a carry run through to the date: 23:59:40 in minutes
  // becomes 00:00 of the next day.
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
  // Bytes added by pad equal the missing columns, even when s holds multi-byte characters.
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

// These widths count columns, not bytes, so they hold for both degree marks. They must follow any
// change to the layouts in put_sign_position.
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
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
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

}  // namespace astrekon::cli
