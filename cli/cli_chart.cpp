/*
 * Turns the chart part of a computed row into three forms: text lines, CSV columns and JSON
 * members. Each form goes through the row in the same order, first the local time, then the
 * ayanamsa, then the chart, and stops early when the row has no chart. The angles come from one
 * shared table, so their order is the same in all three. The CSV header is built from the Config
 * alone and the fields mostly from the Row, so the two functions have to be changed together.
 */
#include "cli_chart.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "astrekon/chart.hpp"

namespace astrekon::cli {
namespace {

// A number with a fixed count of decimals; empty (CSV) or null (JSON) when not finite.
std::string fixed(double x, int decimals, const char* none = "") {
  if (!std::isfinite(x)) return none;
  // snprintf bounds the write, so a huge value is cut at 63 characters instead of overrunning the
  // buffer.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
  return buffer;
}

// Hours as "HH:MM:SS.ss".
std::string clock(double hours) {
  // Rounds once, before splitting, so that a carry reaches every field: 23.9999999 h gives 8640000
  // hundredths, which the remainder turns into 00:00:00.00, not 23:59:60.00 or 24:00:00.00. The
  // hours must be finite and not negative, because % keeps the sign.
  const long long hundredths = std::llround(hours * 360000.0) % (24LL * 360000LL);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return buffer;
}

// One angle: its label in the text table, its key in CSV and JSON, and a pointer to member through
// which the loops read it from any Angles.
struct NamedAngle {
  const char* label;
  const char* key;
  double astrekon::Angles::*field;
};
// The order here is the order of output, so moving an entry moves CSV columns. Labels have at most
// 10 characters, the width the text table pads them to.
constexpr NamedAngle kAngles[] = {
    {"Ascendant", "ascendant", &astrekon::Angles::ascendant},
    {"MC", "midheaven", &astrekon::Angles::midheaven},
    {"Descendant", "descendant", &astrekon::Angles::descendant},
    {"IC", "imum_coeli", &astrekon::Angles::imum_coeli},
    {"Vertex", "vertex", &astrekon::Angles::vertex},
    {"Antivertex", "antivertex", &astrekon::Angles::antivertex},
    {"East point", "east_point", &astrekon::Angles::east_point},
};

// A longitude's cells as in the bodies' table: decimal degrees and the position in its sign.
std::string longitude_cells(double longitude, TextStyle style) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%9.4f  ", longitude);
  return buffer + pad_left(sign_position(longitude, style), position_columns(style));
}

// Degrees as degrees, minutes and seconds to a tenth: 23°40'51.9".
std::string dms(double degrees, const char* degree) {
  // Works in whole tenths of an arcsecond, 36000 to a degree, so rounding carries into minutes and
  // degrees: 852519 splits into 23, 40, 51 and 9. The sign is printed separately, as -0.5 has 0
  // whole degrees and would otherwise lose it.
  const long long tenths = std::llround(std::fabs(degrees) * 36000.0);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s%lld%s%02lld'%02lld.%lld\"", degrees < 0.0 ? "-" : "",
                tenths / 36000, degree, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
  return buffer;
}

// A name for the table: its first letter in upper case.
std::string title(std::string_view name) {
  std::string s(name);
  // Changes only a to z, whatever the locale; other first characters stay as they are.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// False both without a chart and for a chart whose status is not Ok, which may still have its
// angles.
bool has_houses(const Row& r) {
  return r.chart && r.chart->status == astrekon::ChartStatus::Ok;
}

}  // namespace

// "52.5200N 13.4050E".
std::string place_text(const astrekon::Place& p) {
  // The hemisphere letter carries the sign, so -33.8688, 151.2093 becomes "33.8688S 151.2093E";
  // zero counts as N and E.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f%c %.4f%c", std::fabs(p.latitude),
                p.latitude < 0.0 ? 'S' : 'N', std::fabs(p.longitude),
                p.longitude < 0.0 ? 'W' : 'E');
  return buffer;
}

std::string place_title(const Config& c) {
  if (!c.place) return "";
  if (c.place_label.empty()) return place_text(*c.place);
  return c.place_label + " (" + place_text(*c.place) + ")";
}

std::string local_text(const ZonedTime& z) {
  return iso_time(z.local_jd, ' ') + " " + z.abbreviation + " (UTC" +
         utc_offset_text(z.offset_seconds) + ", " + z.zone + ")";
}

astrekon::HousePosition house_of_body(const Row& r, const astrekon::BodyPosition& b) {
  if (!has_houses(r) || !b.computed) return {};
  return astrekon::house_of(*r.chart, static_cast<double>(b.longitude));
}

void write_chart_lines(std::FILE* out, const Config& c, const Row& r, TextStyle style) {
  const char* degree = degree_unit(style);
  if (r.local) std::fprintf(out, "Local time %s\n", local_text(*r.local).c_str());
  if (r.ayanamsa) {
    std::fprintf(out, "Sidereal zodiac %s: ayanamsa %s%s (%s) subtracted from every longitude\n",
                 title(zodiac_name(*c.sidereal)).c_str(), fixed(*r.ayanamsa, 6).c_str(), degree,
                 dms(*r.ayanamsa, style.ascii ? "d" : degree).c_str());
  } else if (!c.offset_text.empty() && c.options.offset != 0.0F) {
    // Reached only when the row has no ayanamsa. The offset is shown as typed, not reformatted
    // from the stored number, and an offset of zero prints no line.
    std::fprintf(out, "Longitudes include an offset of %s%s\n", c.offset_text.c_str(), degree);
  }
  if (!r.chart) return;
  const astrekon::Chart& ch = *r.chart;
  std::fprintf(out,
               "Place %s: sidereal time %s (Greenwich mean), %s (apparent), local %s; RAMC "
               "%s%s, obliquity %s%s\n",
               place_title(c).c_str(), clock(ch.greenwich.mean).c_str(),
               clock(ch.greenwich.apparent).c_str(), clock(ch.local_sidereal_time).c_str(),
               fixed(ch.armc, 4).c_str(), degree, fixed(ch.obliquity, 4).c_str(), degree);
  std::string houses = "Houses: " + title(astrekon::name(ch.system));
  // ch.system is the system named as used, c.houses the one asked for; the line gives both when
  // they differ through the fallback.
  if (ch.fallback_used) {
    houses += " (the fallback asked for: " + title(astrekon::name(c.houses)) +
              " has no answer at this latitude)";
  }
  std::fprintf(out, "%s\n", houses.c_str());
  for (const NamedAngle& a : kAngles) {
    std::fprintf(out, "%-10s%s\n", a.label, longitude_cells(ch.angles.*a.field, style).c_str());
  }
  for (std::size_t i = 0; i < ch.cusps.size(); ++i) {
    // "House " and the padded number take 10 columns together, like the angle labels, so the
    // longitudes line up.
    std::fprintf(out, "House %-4zu%s\n", i + 1, longitude_cells(ch.cusps[i], style).c_str());
  }
}

// Zone, sidereal zodiac and place here must go with r.local, r.ayanamsa and r.chart in
// chart_csv_fields, or the values slip under the wrong names.
std::string chart_csv_header(const Config& c) {
  std::string h;
  if (!c.zone.empty()) h += ",zone,local_time,utc_offset";
  if (c.sidereal) h += ",ayanamsa,ayanamsa_degrees";
  if (!c.place) return h;
  if (!c.place_label.empty()) h += ",place";
  h += ",latitude,longitude,gmst_hours,gast_hours,lst_hours,armc,house_system,house_fallback_used";
  for (const NamedAngle& a : kAngles) h += std::string(",") + a.key;
  // The names are fixed at 12, while the fields loop over ch.cusps, so the two counts have to
  // agree.
  for (int i = 1; i <= 12; ++i) h += ",cusp" + std::to_string(i);
  return h;
}

std::string chart_csv_fields(const Config& c, const Row& r) {
  std::string s;
  if (r.local) {
    s += "," + csv_field(r.local->zone) + "," + iso_time(r.local->local_jd, 'T') + "," +
         utc_offset_text(r.local->offset_seconds);
  }
  if (r.ayanamsa) {
    s += "," + zodiac_name(*c.sidereal) + "," + fixed(*r.ayanamsa, 9);
  }
  if (!r.chart) return s;
  const astrekon::Chart& ch = *r.chart;
  if (!c.place_label.empty()) s += "," + csv_field(c.place_label);
  s += "," + fixed(ch.place.latitude, 6) + "," + fixed(ch.place.longitude, 6) + "," +
       fixed(ch.greenwich.mean, 9) + "," + fixed(ch.greenwich.apparent, 9) + "," +
       fixed(ch.local_sidereal_time, 9) + "," + fixed(ch.armc, 7);
  // With NoHouses the angles are still written, while the house system, the fallback flag and the
  // cusps stay empty. Each empty value keeps its comma, so the column count does not depend on the
  // status.
  const bool angles =
      ch.status == astrekon::ChartStatus::Ok || ch.status == astrekon::ChartStatus::NoHouses;
  s += "," + (has_houses(r) ? std::string(astrekon::name(ch.system)) : std::string());
  s += "," + (has_houses(r) ? std::string(ch.fallback_used ? "1" : "0") : std::string());
  for (const NamedAngle& a : kAngles) s += "," + (angles ? fixed(ch.angles.*a.field, 7) : "");
  for (const double cusp : ch.cusps) s += "," + (has_houses(r) ? fixed(cusp, 7) : "");
  return s;
}

// As each member begins with a comma, the caller must already have written a member into the same
// object.
std::string chart_json_members(const Config& c, const Row& r) {
  std::string s;
  if (r.local) {
    s += ",\"zone\":" + json_string(r.local->zone) +
         ",\"local_time\":" + json_string(iso_time(r.local->local_jd, 'T')) +
         ",\"utc_offset\":" + json_string(utc_offset_text(r.local->offset_seconds)) +
         ",\"zone_abbreviation\":" + json_string(r.local->abbreviation) +
         ",\"daylight_saving\":" + (r.local->daylight_saving ? "true" : "false");
  }
  if (r.ayanamsa) {
    s += ",\"sidereal\":{\"ayanamsa\":" + json_string(zodiac_name(*c.sidereal)) +
         ",\"degrees\":" + fixed(*r.ayanamsa, 9, "null") + "}";
  }
  if (!r.chart) return s;
  const astrekon::Chart& ch = *r.chart;
  s += ",\"place\":{";
  if (!c.place_label.empty()) s += "\"name\":" + json_string(c.place_label) + ",";
  s += "\"latitude\":" + fixed(ch.place.latitude, 6, "null") +
       ",\"longitude\":" + fixed(ch.place.longitude, 6, "null") + "}";
  s += ",\"sidereal_time\":{\"greenwich_mean_hours\":" + fixed(ch.greenwich.mean, 9, "null") +
       ",\"greenwich_apparent_hours\":" + fixed(ch.greenwich.apparent, 9, "null") +
       ",\"local_hours\":" + fixed(ch.local_sidereal_time, 9, "null") + "}";
  s += ",\"armc\":" + fixed(ch.armc, 7, "null");
  s += ",\"angles\":{";
  for (const NamedAngle& a : kAngles) {
    // The first entry is recognised by its address, which works only while the loop variable is a
    // reference into kAngles; a copy would put a comma before the first key.
    s += std::string(&a == kAngles ? "" : ",") + "\"" + a.key +
         "\":" + fixed(ch.angles.*a.field, 7, "null");
  }
  s += "},\"houses\":";
  // The key "houses" is already written, so a chart without houses must still supply a value.
  if (!has_houses(r)) return s + "null";
  s += "{\"system\":" + json_string(astrekon::name(ch.system)) +
       ",\"fallback_used\":" + (ch.fallback_used ? "true" : "false") + ",\"cusps\":[";
  for (std::size_t i = 0; i < ch.cusps.size(); ++i) {
    s += (i == 0 ? "" : ",") + fixed(ch.cusps[i], 7, "null");
  }
  return s + "]}";
}

}  // namespace astrekon::cli
