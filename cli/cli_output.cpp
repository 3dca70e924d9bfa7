#include "cli_output.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "astrekon/zodiac.hpp"

namespace astrekon::cli {
namespace {

struct SignPosition {
  int sign;     // 0 Aries .. 11 Pisces
  int degrees;  // 0..29
  int minutes;  // 0..59, truncated
};

SignPosition split(double longitude) {
  double x = std::fmod(longitude, 360.0);
  if (x < 0.0) x += 360.0;
  if (!(x < 360.0)) x = 0.0;  // NaN too
  const auto total_minutes = static_cast<long>(std::floor(x * 60.0)) % (360L * 60L);
  const auto within = static_cast<int>(total_minutes % 1800);
  return {static_cast<int>(total_minutes / 1800), within / 60, within % 60};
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

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Numbers for CSV and JSON: every bit of a single-precision value, JSON's null for a non-finite.
std::string number(float x, const char* null_text) {
  return std::isfinite(x) ? format("%.9g", static_cast<double>(x)) : std::string(null_text);
}
std::string number(double x, const char* form, const char* null_text) {
  return std::isfinite(x) ? format(form, x) : std::string(null_text);
}

std::string json_string(std::string_view s) {
  return "\"" + std::string(s) + "\"";  // the tool's strings hold no quote or backslash
}

// Pads on the left, so that degrees of one and two digits line up.
std::string pad_left(const std::string& s, std::size_t width) {
  const std::string padded = pad(s, width);
  const std::size_t fill = padded.size() - s.size();
  return std::string(fill, ' ') + s;
}

bool marked(const astrekon::BodyPosition& p) {
  return p.computed && !p.in_fitted_range;
}

}  // namespace

std::string iso_time(double jd, char separator, bool minutes) {
  // Rounded to the nearest second (or minute): half of one on, then the rest truncated.
  const double half = minutes ? 30.0 / 86400.0 : 0.5 / 86400.0;
  const std::optional<astrekon::DateTime> d = astrekon::date_time(jd + half);
  if (!d) return "?";
  const std::string year =
      (d->year >= 0 && d->year <= 9999) ? format("%04d", d->year) : format("%+05d", d->year);
  if (minutes) {
    return year + format("-%02d-%02d%c%02d:%02d", d->month, d->day, separator, d->hour, d->minute);
  }
  return year + format("-%02d-%02d%c%02d:%02d:%02d", d->month, d->day, separator, d->hour,
                       d->minute, static_cast<int>(d->second));
}

std::string sign_position(double longitude) {
  const SignPosition p = split(longitude);
  return format("%d\xC2\xB0%02d' %.*s", p.degrees, p.minutes,
                static_cast<int>(astrekon::kSignAbbreviations[p.sign].size()),
                astrekon::kSignAbbreviations[p.sign].data());
}

std::string ephemeris_line(astrekon::Ephemeris ephemeris) {
  return "Ephemeris: " + std::string(astrekon::name(ephemeris));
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
  return "* outside its refitted span, 1800-01-01 to 2400-01-01 TT" + ends +
         ": placed by the written tables, off by degrees";
}

Writer::Writer(std::FILE* out, const Config& config, bool range)
    : out_(out), config_(config), range_(range) {}

void Writer::row(const Row& r) {
  switch (config_.format) {
    case Format::Table:
      if (range_) {
        table_row(r);
      } else {
        table_single(r);
      }
      break;
    case Format::Csv:
      csv_row(r);
      break;
    case Format::Json:
      json_row(r);
      break;
  }
  first_ = false;
}

void Writer::finish() {
  if (config_.format == Format::Table && marked_) {
    std::fprintf(out_, "%s\n", fitted_range_note(config_.options.ephemeris).c_str());
  }
  if (config_.format == Format::Json && range_) std::fprintf(out_, first_ ? "[]\n" : "\n]\n");
}

void Writer::table_single(const Row& r) {
  const astrekon::Positions& p = r.positions;
  const char* scale = config_.tt ? "TT" : "UT";
  std::fprintf(out_, "%s %s (JD %.6f)", iso_time(r.jd, ' ').c_str(), scale, r.jd);
  if (r.delta_t) {
    std::fprintf(out_, ", \xCE\x94T %.2f s (%s), TT JD %.6f", *r.delta_t,
                 config_.delta_t ? "given" : "model", r.jd_tt);
  }
  std::fprintf(out_, "\n");
  if (config_.options.offset != 0.0F) {
    std::fprintf(out_, "Longitudes include an offset of %.9g\xC2\xB0\n",
                 static_cast<double>(config_.options.offset));
  }
  std::fprintf(out_, "%s\n", ephemeris_line(config_.options.ephemeris).c_str());
  std::fprintf(out_, "%-9s %9s  %-12s %7s\n", "Body", "Longitude", "  Position", "Decl.");
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!b.computed) continue;
    std::string label(astrekon::name(b.body));
    if (marked(b)) {
      label += "*";
      marked_ = true;
    }
    const std::string position = pad_left(sign_position(static_cast<double>(b.longitude)), 10) +
                                 (b.retrograde() ? " R" : "  ");
    std::fprintf(out_, "%-9s %9.4f  %s %7.2f\n", label.c_str(), static_cast<double>(b.longitude),
                 position.c_str(), b.declination());
  }
  if (p[astrekon::Body::Moon].computed) {
    std::fprintf(out_, "Moon: latitude %.4f\xC2\xB0, distance %.1f km, %s node %.4f\xC2\xB0 (%s)\n",
                 static_cast<double>(p.moon.latitude), static_cast<double>(p.moon.distance),
                 p.moon.true_node ? "true" : "mean", static_cast<double>(p.moon.node),
                 sign_position(static_cast<double>(p.moon.node)).c_str());
  }
  std::fprintf(out_,
               "Nutation: longitude %.5f\xC2\xB0, obliquity %.5f\xC2\xB0; obliquity used "
               "%.5f\xC2\xB0\n",
               static_cast<double>(p.nutation.longitude), static_cast<double>(p.nutation.obliquity),
               static_cast<double>(p.obliquity) * 180.0 / 3.14159265358979323846);
}

void Writer::table_row(const Row& r) {
  const astrekon::BodySet bodies = config_.options.bodies;
  if (first_) {
    std::string header = pad(config_.tt ? "Date (TT)" : "Date (UT)", 20);
    if (!config_.tt) header += pad("\xCE\x94T s", 8);
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const auto body = static_cast<astrekon::Body>(i);
      if (bodies.contains(body)) header += pad(std::string(astrekon::name(body)), 14);
    }
    while (!header.empty() && header.back() == ' ') header.pop_back();
    std::fprintf(out_, "%s\n%s\n", ephemeris_line(config_.options.ephemeris).c_str(),
                 header.c_str());
  }
  std::string line = pad(iso_time(r.jd, ' '), 20);
  if (r.delta_t) line += pad(format("%.1f", *r.delta_t), 8);
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = r.positions.slots[static_cast<std::size_t>(i)];
    if (!bodies.contains(b.body)) continue;
    std::string cell =
        b.computed ? pad_left(sign_position(static_cast<double>(b.longitude)), 10) : "-";
    if (b.computed) cell += b.retrograde() ? " R" : "  ";
    if (marked(b)) {
      cell += "*";
      marked_ = true;
    }
    line += pad(cell, 14);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::fprintf(out_, "%s\n", line.c_str());
}

void Writer::csv_row(const Row& r) {
  const astrekon::Positions& p = r.positions;
  if (first_) {
    std::string header = "time,time_scale,jd_ut,delta_t,jd_tt,ephemeris";
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
      if (!config_.options.bodies.contains(b.body)) continue;
      const std::string n = lower(astrekon::name(b.body));
      for (const char* field : {"_longitude", "_position", "_retrograde", "_declination"}) {
        header.append(",").append(n).append(field);
      }
      if (astrekon::has_fitted_range(b.body))
        header.append(",").append(n).append("_in_fitted_range");
      if (b.body == astrekon::Body::Moon) {
        header += ",moon_latitude,moon_distance_km,moon_node,moon_node_kind";
      }
    }
    std::fprintf(out_, "%s\n", header.c_str());
  }
  std::string line = iso_time(r.jd, 'T') + (config_.tt ? ",TT," : ",UT,");
  line += config_.tt ? std::string() : number(r.jd, "%.8f", "");
  line += "," + (r.delta_t ? number(*r.delta_t, "%.3f", "") : std::string());
  line += "," + number(r.jd_tt, "%.8f", "");
  line += "," + std::string(astrekon::name(config_.options.ephemeris));
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!config_.options.bodies.contains(b.body)) continue;
    if (b.computed) {
      line += "," + number(b.longitude, "") + "," +
              sign_position(static_cast<double>(b.longitude)) + "," + (b.retrograde() ? "1" : "0") +
              "," + format("%.2f", b.declination());
    } else {
      line += ",,,,";
    }
    if (astrekon::has_fitted_range(b.body)) {
      line += b.computed ? (b.in_fitted_range ? ",1" : ",0") : ",";
    }
    if (b.body == astrekon::Body::Moon) {
      line += "," + number(p.moon.latitude, "") + "," + number(p.moon.distance, "") + "," +
              number(p.moon.node, "") + "," + (p.moon.true_node ? "true" : "mean");
    }
  }
  std::fprintf(out_, "%s\n", line.c_str());
}

void Writer::json_row(const Row& r) {
  const astrekon::Positions& p = r.positions;
  if (range_) std::fprintf(out_, first_ ? "[\n" : ",\n");
  std::string s = "{\"time\":" + json_string(iso_time(r.jd, 'T')) +
                  ",\"time_scale\":" + json_string(config_.tt ? "TT" : "UT");
  s += ",\"jd_ut\":" + (config_.tt ? std::string("null") : number(r.jd, "%.8f", "null"));
  s += ",\"delta_t\":" + (r.delta_t ? number(*r.delta_t, "%.3f", "null") : std::string("null"));
  s += ",\"jd_tt\":" + number(r.jd_tt, "%.8f", "null");
  s += ",\"ephemeris\":" + json_string(astrekon::name(config_.options.ephemeris));
  s += ",\"offset\":" + number(config_.options.offset, "null");
  s += ",\"obliquity\":" +
       number(static_cast<double>(p.obliquity) * 180.0 / 3.14159265358979323846, "%.9g", "null");
  s += ",\"nutation_longitude\":" + number(p.nutation.longitude, "null");
  s += ",\"nutation_obliquity\":" + number(p.nutation.obliquity, "null");
  s += ",\"bodies\":[";
  bool first_body = true;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!b.computed) continue;
    const SignPosition sp = split(static_cast<double>(b.longitude));
    s += first_body ? "\n  " : ",\n  ";
    first_body = false;
    s += "{\"name\":" + json_string(astrekon::name(b.body)) +
         ",\"longitude\":" + number(b.longitude, "null") +
         ",\"position\":" + json_string(sign_position(static_cast<double>(b.longitude))) +
         ",\"sign\":" + json_string(astrekon::kSignAbbreviations[sp.sign]) +
         format(",\"sign_degrees\":%d,\"sign_minutes\":%d", sp.degrees, sp.minutes) +
         ",\"retrograde\":" + (b.retrograde() ? "true" : "false") +
         ",\"declination\":" + format("%.2f", b.declination());
    if (astrekon::has_fitted_range(b.body)) {
      s += std::string(",\"in_fitted_range\":") + (b.in_fitted_range ? "true" : "false");
    }
    if (b.body == astrekon::Body::Moon) {
      s += ",\"latitude\":" + number(p.moon.latitude, "null") +
           ",\"distance_km\":" + number(p.moon.distance, "null") +
           ",\"node\":" + number(p.moon.node, "null") +
           ",\"node_kind\":" + json_string(p.moon.true_node ? "true" : "mean");
    }
    s += "}";
  }
  s += "]}";
  std::fprintf(out_, "%s%s", s.c_str(), range_ ? "" : "\n");
}

}  // namespace astrekon::cli
