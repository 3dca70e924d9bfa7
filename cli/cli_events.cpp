// `astrekon events`: the ingresses, stations, node crossings and phases of a range, as they
// are found, one line each.
#include <cstddef>
#include <cstdio>
#include <string>

#include "astrekon/astrekon.hpp"
#include "astrekon/zodiac.hpp"
#include "cli_commands.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {
namespace {

// The sign's abbreviation as a C string for printf.
std::string abbreviation(int sign) {
  return std::string(astrekon::kSignAbbreviations[sign]);
}
constexpr double kSecondsPerDay = 86400.0;

std::string event_text(const astrekon::Event& e) {
  switch (e.kind) {
    case astrekon::EventKind::Ingress:
      return "enters " + std::string(astrekon::kSignNames[e.sign]) + (e.retrograde ? " (R)" : "");
    case astrekon::EventKind::StationRetrograde:
      return "stations retrograde";
    case astrekon::EventKind::StationDirect:
      return "stations direct";
    default:
      return std::string(astrekon::name(e.kind));
  }
}

// The longitude shown: an ingress sits on the sign's edge, shown inside the sign entered
// (0°00' on entering directly, 29°59' on entering retrograde); 360 rounds to 0.
double shown_longitude(const astrekon::Event& e) {
  if (e.kind == astrekon::EventKind::Ingress) {
    return e.sign * 30.0 + (e.retrograde ? 30.0 - 1e-7 : 0.0);
  }
  return e.longitude >= 359.99995 ? e.longitude - 360.0 : e.longitude;
}

// The position within its sign, padded on the left to ten columns so that degrees of one and
// two digits line up (the degree sign is two bytes but one column).
std::string aligned_position(double longitude) {
  const std::string text = sign_position(longitude);
  std::size_t columns = 0;
  for (const char ch : text) {
    if ((static_cast<unsigned char>(ch) & 0xC0U) != 0x80U) ++columns;
  }
  return std::string(columns < 10 ? 10 - columns : 0, ' ') + text;
}

std::string decimal(double x, const char* form) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, form, x);
  return buffer;
}

class EventWriter {
 public:
  EventWriter(const Config& c, std::FILE* out) : c_(c), out_(out) {}

  void event(const astrekon::Event& e) {
    const double jd = from_tt(c_, e.jd_tt);
    const std::string body(astrekon::name(e.body));
    const double lon = shown_longitude(e);
    const bool mark = !e.in_fitted_range;
    marked_ = marked_ || mark;
    switch (c_.format) {
      case Format::Table:
        if (first_) header();
        std::fprintf(out_, "%-18s %-9s %-22s %9.4f  %s\n", iso_time(jd, ' ', true).c_str(),
                     (body + (mark ? "*" : "")).c_str(), event_text(e).c_str(), lon,
                     aligned_position(lon).c_str());
        break;
      case Format::Csv:
        if (first_) header();
        std::fprintf(out_, "%s,%s,%s,%s,%s,%s,%s,%s,%s,%d,%d\n", iso_time(jd, 'T', true).c_str(),
                     c_.tt ? "TT" : "UT", decimal(jd, "%.6f").c_str(),
                     decimal(e.jd_tt, "%.6f").c_str(), body.c_str(),
                     std::string(astrekon::name(e.kind)).c_str(), abbreviation(e.sign).c_str(),
                     decimal(lon, "%.5f").c_str(), sign_position(lon).c_str(), e.retrograde ? 1 : 0,
                     e.in_fitted_range ? 1 : 0);
        break;
      case Format::Json:
        std::fprintf(out_,
                     "%s{\"time\":\"%s\",\"time_scale\":\"%s\",\"jd\":%s,\"jd_tt\":%s,"
                     "\"body\":\"%s\",\"event\":\"%s\",\"sign\":\"%s\",\"longitude\":%s,"
                     "\"position\":\"%s\",\"retrograde\":%s,\"in_fitted_range\":%s}",
                     first_ ? "[\n" : ",\n", iso_time(jd, 'T', true).c_str(), c_.tt ? "TT" : "UT",
                     decimal(jd, "%.6f").c_str(), decimal(e.jd_tt, "%.6f").c_str(), body.c_str(),
                     std::string(astrekon::name(e.kind)).c_str(), abbreviation(e.sign).c_str(),
                     decimal(lon, "%.5f").c_str(), sign_position(lon).c_str(),
                     e.retrograde ? "true" : "false", e.in_fitted_range ? "true" : "false");
        break;
    }
    first_ = false;
  }

  void finish() {
    if (c_.format == Format::Json) std::fputs(first_ ? "[]\n" : "\n]\n", out_);
    if (c_.format != Format::Json && first_) header();  // no events: the header alone
    if (c_.format == Format::Table && marked_) {
      std::fprintf(out_, "%.*s\n", static_cast<int>(astrekon::kFittedRangeNote.size()),
                   astrekon::kFittedRangeNote.data());
    }
  }

 private:
  void header() {
    if (c_.format == Format::Table) {
      std::fprintf(out_, "%-18s %-9s %-22s %9s  %s\n", c_.tt ? "Time (TT)" : "Time (UT)", "Body",
                   "Event", "Longitude", "Position");
    } else {
      std::fputs(
          "time,time_scale,jd,jd_tt,body,event,sign,longitude,position,retrograde,"
          "in_fitted_range\n",
          out_);
    }
  }

  const Config& c_;
  std::FILE* out_;
  bool first_ = true;
  bool marked_ = false;
};

}  // namespace

double to_tt(const Config& c, double jd) {
  if (c.tt) return jd;
  return jd + (c.delta_t ? *c.delta_t : astrekon::delta_t_at(jd)) / kSecondsPerDay;
}

double from_tt(const Config& c, double jd_tt) {
  if (c.tt) return jd_tt;
  if (c.delta_t) return jd_tt - *c.delta_t / kSecondsPerDay;
  // Delta T is taken at the UT moment, which one correction finds well within a millisecond.
  const double first_guess = jd_tt - astrekon::delta_t_at(jd_tt) / kSecondsPerDay;
  return jd_tt - astrekon::delta_t_at(first_guess) / kSecondsPerDay;
}

void run_events(const Config& c, std::FILE* out) {
  EventWriter writer(c, out);
  astrekon::find_events(
      to_tt(c, *c.from), to_tt(c, *c.to), c.options,
      [&writer](const astrekon::Event& e) { writer.event(e); }, c.threads);
  writer.finish();
}

}  // namespace astrekon::cli
