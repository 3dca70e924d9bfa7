// `astrekon events`: the ingresses, stations, node crossings and phases of a range, as they
// are found, one line each.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "astrekon/zodiac.hpp"
#include "cli_commands.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {
namespace {

// The sign's abbreviation as a C string for printf.
std::string abbreviation(int sign) {
  // Makes a null-terminated copy for printf's %s, which a string_view does not promise. The index
  // is not checked, so sign must lie within the table. Callers use c_str() of the temporary inside
  // the printf call, where it is still alive.
  return std::string(astrekon::kSignAbbreviations[sign]);
}
constexpr double kSecondsPerDay = 86400.0;

// The direction is marked only on an ingress. A station's text already says which way the body
// turns, and every other kind is given its library name.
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
// (0°00' on entering directly, 29°59' on entering retrograde); 360 rounds to 0.  An ingress at a
// step of the longitude (as written, far outside a minor body's fitted span) is shown where the
// longitude lands, inside the sign.
double shown_longitude(const astrekon::Event& e) {
  if (e.kind == astrekon::EventKind::Ingress) {
    // A sign is entered over its lower edge when direct and over its upper edge when retrograde.
    // Entering sign 2 retrograde gives 2 * 30 + 30 = 90, shown as 89.9999999 so that it stays in
    // sign 2.
    const double edge = e.sign * 30.0 + (e.retrograde ? 30.0 : 0.0);
    // The difference goes through signed_angle because the upper edge of sign 11 is 360 while the
    // longitude found may be near 0. Written as a negated test, it also treats a NaN longitude as
    // lying on the edge.
    if (!(std::fabs(astrekon::signed_angle(e.longitude - edge)) > 1e-3)) {
      return e.sign * 30.0 + (e.retrograde ? 30.0 - 1e-7 : 0.0);
    }
  }
  return e.longitude >= 359.99995 ? e.longitude - 360.0 : e.longitude;
}

// The form must hold exactly one conversion for a double. Output is cut at 63 characters, and the
// buffer is copied into the returned string.
std::string decimal(double x, const char* form) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, form, x);
  return buffer;
}

// What an aspect event says in the table's Event column: "square Saturn", "trine natal Sun",
// with (R) when the moving body is retrograde.
std::string aspect_text(const astrekon::AspectEvent& e) {
  return std::string(astrekon::name(e.aspect)) + (e.natal ? " natal " : " ") +
         std::string(astrekon::name(e.other)) + (e.retrograde ? " (R)" : "");
}

}  // namespace

// With --any-epoch, an event's JSON says whether it lies outside the trusted years.
const char* EventWriter::extrapolated_field(bool far) const {
  // Both this and the CSV variant return string literals, so the pointers stay valid in any printf
  // call. Each brings its own leading comma, and the empty string leaves the record as it is
  // without the option.
  if (!c_.any_epoch) return "";
  return far ? ",\"extrapolated\":true" : ",\"extrapolated\":false";
}

// With --any-epoch, the CSV column that says so.
const char* EventWriter::extrapolated_column(bool far) const {
  if (!c_.any_epoch) return "";
  return far ? ",1" : ",0";
}

EventWriter::EventWriter(const Config& c, std::FILE* out)
    : c_(c), out_(out), style_(text_style(c, c.format)) {
  // The two ends are converted here once, for the progress display. A configuration without both
  // leaves them unset, and note_progress() then relies on its own check of the range.
  if (c.from && c.to) {
    from_tt_ = to_tt(c, *c.from);
    to_tt_ = to_tt(c, *c.to);
  }
}

void EventWriter::note_progress(double jd_tt) {
  // The range must have a positive length, since its length is the divisor below. Nothing is shown
  // when the ends are equal or either is NaN.
  if (!progress_.due() || !(to_tt_ > from_tt_)) return;
  const std::string when = iso_time(from_tt(c_, jd_tt), ' ', true);
  // The fraction is the share of the range passed so far. The text keeps only what precedes the
  // last space of the time, which leaves the date.
  progress_.show((jd_tt - from_tt_) / (to_tt_ - from_tt_),
                 "searched to " + when.substr(0, when.rfind(' ')));
}

// Writes one event in the chosen format. The flags for the footnotes are gathered along the way
// and are never reset, so finish() can explain each mark that appeared in the table.
void EventWriter::event(const astrekon::Event& e) {
  note_progress(e.jd_tt);
  const double jd = from_tt(c_, e.jd_tt);
  // Delta T in seconds is the gap between the two day numbers times 86400, so a gap of 0.0008 day
  // gives 69.12 s. In a TT run no UT is involved, and the value is left absent rather than given
  // as 0.
  const std::optional<double> delta_t =
      c_.tt ? std::nullopt : std::optional<double>((e.jd_tt - jd) * kSecondsPerDay);
  const std::string body(astrekon::name(e.body));
  const double lon = shown_longitude(e);
  const std::string position = sign_position(lon, style_);
  const bool mark = !e.in_fitted_range;
  marked_ = marked_ || mark;
  const std::string_view tables = event_ephemeris(c_, e.jd_tt, e.body);
  // Written tables are recognized by this exact text, so it has to agree with what
  // event_ephemeris() returns.
  const bool written = tables == "written tables";
  written_ = written_ || written;
  const bool far = extrapolated(jd);
  extrapolated_ = extrapolated_ || far;
  switch (c_.format) {
    case Format::Table:
      // The header waits for the first event. If none comes, finish() writes it instead.
      if (first_) header();
      // The marks are joined to the name before padding, so they take up room in the body's column
      // and do not push the later columns aside.
      std::fprintf(out_, "%-18s %-9s %-*s %9.4f  %s\n", iso_time(jd, ' ', true).c_str(),
                   (body + (mark ? "*" : "") + (written ? "+" : "") + (far ? "~" : "")).c_str(),
                   event_width(), event_text(e).c_str(), lon,
                   pad_left(position, position_columns(style_)).c_str());
      break;
    case Format::Csv:
      if (first_) header();
      // In a run that lists aspects, four empty fields stand for aspect, other, other_longitude
      // and natal, so that this row has the same columns as those aspect() writes.
      std::fprintf(out_, "%s,%s,%s,%s,%s,%s,%d,%d%s%s\n",
                   csv_moment(c_, jd, delta_t, e.jd_tt, true, tables).c_str(), body.c_str(),
                   std::string(astrekon::name(e.kind)).c_str(), abbreviation(e.sign).c_str(),
                   decimal(lon, "%.5f").c_str(), csv_field(position).c_str(), e.retrograde ? 1 : 0,
                   e.in_fitted_range ? 1 : 0, with_aspects() ? ",,,," : "",
                   extrapolated_column(far));
      break;
    case Format::Json:
    case Format::JsonLines:
      std::fprintf(out_,
                   "%s{%s,%s,\"body\":\"%s\",\"event\":\"%s\",\"sign\":\"%s\",\"longitude\":%s,"
                   "\"position\":%s,\"retrograde\":%s,\"in_fitted_range\":%s%s}%s",
                   json_record_start(c_.format, first_), json_schema("event").c_str(),
                   json_moment(c_, jd, delta_t, e.jd_tt, true, tables).c_str(), body.c_str(),
                   std::string(astrekon::name(e.kind)).c_str(), abbreviation(e.sign).c_str(),
                   decimal(lon, "%.5f").c_str(), json_string(position).c_str(),
                   e.retrograde ? "true" : "false", e.in_fitted_range ? "true" : "false",
                   extrapolated_field(far), json_record_end(c_.format));
      break;
  }
  // Cleared only after the record is out, because the header test and json_record_start() both
  // need to know whether this was the first one.
  first_ = false;
}

// Writes an aspect or a return in the chosen format. The chart and the points may each be null,
// and their parts are then left out or, in CSV, left empty where the header has columns for them.
void EventWriter::aspect(const astrekon::AspectEvent& e, const char* kind,
                         const astrekon::Chart* chart,
                         const std::vector<astrekon::PointMotion>* points) {
  note_progress(e.jd_tt);
  const double jd = from_tt(c_, e.jd_tt);
  const std::optional<double> delta_t =
      c_.tt ? std::nullopt : std::optional<double>((e.jd_tt - jd) * kSecondsPerDay);
  const std::string body(astrekon::name(e.moving));
  const double lon = e.longitude >= 359.99995 ? e.longitude - 360.0 : e.longitude;
  const std::string position = sign_position(lon, style_);
  const bool mark = !e.in_fitted_range;
  marked_ = marked_ || mark;
  // A natal position does not move, so it has no ephemeris to name at the event's moment.
  // Otherwise the other point is turned into a body by its number, which requires both
  // enumerations to number the bodies alike.
  const std::optional<astrekon::Body> other_body =
      e.natal
          ? std::nullopt
          : std::optional<astrekon::Body>(static_cast<astrekon::Body>(static_cast<int>(e.other)));
  const std::string_view tables = event_ephemeris(c_, e.jd_tt, e.body, other_body);
  const bool written = tables == "written tables";
  written_ = written_ || written;
  // Compared as a string, since comparing the pointers would not compare the text. A return
  // replaces the aspect's wording and, in CSV, brings the extra columns below.
  const bool is_return = std::string(kind) == "return";
  const std::string what =
      is_return ? std::string("returns") + (e.retrograde ? " (R)" : "") : aspect_text(e);
  const std::string aspect(astrekon::name(e.aspect));
  const std::string other(astrekon::name(e.other));
  // Truncation gives the sign: 95.2 / 30 is 3.17, so sign 3. A value just below 0 also truncates
  // to sign 0.
  const int sign = static_cast<int>(lon / 30.0) % 12;
  const bool far = extrapolated(jd);
  extrapolated_ = extrapolated_ || far;
  switch (c_.format) {
    case Format::Table:
      if (first_) header();
      std::fprintf(out_, "%-18s %-*s %-*s %9.4f  %s", iso_time(jd, ' ', true).c_str(), body_width(),
                   (body + (mark ? "*" : "") + (written ? "+" : "") + (far ? "~" : "")).c_str(),
                   event_width(), what.c_str(), lon,
                   pad_left(position, position_columns(style_)).c_str());
      // The line is still open here. The angles and points are added to its end, and the line
      // break follows once they are done.
      if (chart != nullptr) {
        std::fprintf(out_, "  Asc %s  MC %s",
                     sign_position(chart->angles.ascendant, style_).c_str(),
                     sign_position(chart->angles.midheaven, style_).c_str());
      }
      if (points != nullptr) {
        for (const astrekon::PointMotion& m : *points) {
          std::fprintf(out_, "  %s %s", std::string(astrekon::name(m.point)).c_str(),
                       sign_position(m.longitude, style_).c_str());
        }
      }
      std::fputs("\n", out_);
      break;
    case Format::Csv:
      if (first_) header();
      std::fprintf(out_, "%s,%s,%s,%s,%s,%s,%d,%d,%s,%s,%s,%d",
                   csv_moment(c_, jd, delta_t, e.jd_tt, true, tables).c_str(), body.c_str(), kind,
                   abbreviation(sign).c_str(), decimal(lon, "%.5f").c_str(),
                   csv_field(position).c_str(), e.retrograde ? 1 : 0, e.in_fitted_range ? 1 : 0,
                   aspect.c_str(), other.c_str(), decimal(e.other_longitude, "%.5f").c_str(),
                   e.natal ? 1 : 0);
      // For a return with a place, the header has two columns for the angles, so a missing chart
      // must still give two empty fields.
      if (chart != nullptr) {
        std::fprintf(out_, ",%.5f,%.5f", chart->angles.ascendant, chart->angles.midheaven);
      } else if (is_return && c_.place) {
        std::fputs(",,", out_);
      }
      // The outer loop follows the configured points, the same order header() uses for their
      // names. The points found are searched for each one, so their own order does not matter, and
      // a point not found leaves only its comma.
      if (is_return) {
        // A column for each point of --points, empty where the point could not be had.
        for (const astrekon::ChartPoint q : c_.points) {
          std::fputs(",", out_);
          if (points == nullptr) continue;
          for (const astrekon::PointMotion& m : *points) {
            if (m.point == q) std::fputs(decimal(m.longitude, "%.5f").c_str(), out_);
          }
        }
      }
      std::fprintf(out_, "%s\n", extrapolated_column(far));
      break;
    case Format::Json:
    case Format::JsonLines:
      std::fprintf(out_,
                   "%s{%s,%s,\"body\":\"%s\",\"event\":\"%s\",\"sign\":\"%s\",\"longitude\":%s,"
                   "\"position\":%s,\"retrograde\":%s,\"in_fitted_range\":%s,\"aspect\":\"%s\","
                   "\"other\":\"%s\",\"other_longitude\":%s,\"natal\":%s",
                   json_record_start(c_.format, first_), json_schema("event").c_str(),
                   json_moment(c_, jd, delta_t, e.jd_tt, true, tables).c_str(), body.c_str(), kind,
                   abbreviation(sign).c_str(), decimal(lon, "%.5f").c_str(),
                   json_string(position).c_str(), e.retrograde ? "true" : "false",
                   e.in_fitted_range ? "true" : "false", aspect.c_str(), other.c_str(),
                   decimal(e.other_longitude, "%.5f").c_str(), e.natal ? "true" : "false");
      if (chart != nullptr) {
        std::fprintf(out_, ",\"ascendant\":%.5f,\"midheaven\":%.5f", chart->angles.ascendant,
                     chart->angles.midheaven);
        // The angles are written for any chart, but the house system and cusps only when its
        // status is Ok.
        if (chart->status == astrekon::ChartStatus::Ok) {
          std::fprintf(out_, ",\"house_system\":\"%s\",\"cusps\":[",
                       std::string(astrekon::name(chart->system)).c_str());
          for (std::size_t i = 0; i < chart->cusps.size(); ++i) {
            std::fprintf(out_, "%s%.5f", i > 0 ? "," : "", chart->cusps[i]);
          }
          std::fputs("]", out_);
        }
      }
      // An empty list leaves the key out altogether instead of writing an empty object.
      if (points != nullptr && !points->empty()) {
        std::fputs(",\"points\":{", out_);
        for (std::size_t i = 0; i < points->size(); ++i) {
          const astrekon::PointMotion& m = (*points)[i];
          std::fprintf(out_, "%s\"%s\":%s", i > 0 ? "," : "",
                       std::string(astrekon::key(m.point)).c_str(),
                       decimal(m.longitude, "%.5f").c_str());
        }
        std::fputs("}", out_);
      }
      // The closing brace comes only here, because the optional keys above had to go inside the
      // record.
      std::fprintf(out_, "%s}%s", extrapolated_field(far), json_record_end(c_.format));
      break;
  }
  first_ = false;
}

// Call once, after the last event. It closes the progress display before writing the rest. The
// JSON ending depends on whether a record was written, and the footnotes go to the table only, so
// CSV holds nothing but its header and rows.
void EventWriter::finish() {
  progress_.finish();
  if (is_json(c_.format)) std::fputs(json_records_end(c_.format, first_), out_);
  if (!is_json(c_.format) && first_) header();  // no events: the header alone
  if (c_.format == Format::Table && marked_) {
    std::fprintf(out_, "%s\n", fitted_range_note(c_.options.ephemeris).c_str());
  }
  if (c_.format == Format::Table && written_)
    std::fprintf(out_, "%s\n", written_tables_note().c_str());
  if (c_.format == Format::Table && extrapolated_) {
    std::fprintf(out_, "%s\n", extrapolated_note().c_str());
  }
}

// Decides the width of the event column, the extra names in the header and the empty fields in
// event(). It reads only the configuration, so the answer is the same for the header and for every
// row.
bool EventWriter::with_aspects() const {
  return c_.aspects.has_value() || c_.command == Command::Transits || c_.command == Command::Return;
}

// The Body column: wide enough for the Moon's points when they return ("True South Node").
int EventWriter::body_width() const {
  return c_.return_point ? 15 : 9;
}

// The Event column: wide enough for "sesquiquadrate natal Midheaven (R)" when aspects are
// listed.
int EventWriter::event_width() const {
  // That longest aspect text takes exactly 34 characters. Without aspects, "enters Sagittarius
  // (R)" fills the 22.
  return with_aspects() ? 34 : 22;
}

// Callers make sure the format is not JSON, since anything other than the table is given the CSV
// header here. The column order must match the rows written by event() and aspect(), with the
// extrapolated flag last.
void EventWriter::header() {
  if (c_.format == Format::Table) {
    std::fprintf(out_, "%s\n", ephemeris_line(c_.options.ephemeris).c_str());
    std::fprintf(out_, "%-18s %-*s %-*s %9s  %s\n", c_.tt ? "Time (TT)" : "Time (UT)", body_width(),
                 "Body", event_width(), "Event", "Longitude", "Position");
  } else {
    std::string point_columns;
    // Only a return adds columns for the points, named by key in the configured order.
    if (c_.command == Command::Return) {
      for (const astrekon::ChartPoint q : c_.points) {
        point_columns += "," + std::string(astrekon::key(q));
      }
    }
    std::fprintf(out_, "%s%s%s%s%s\n",
                 "time,time_scale,jd_ut,delta_t,jd_tt,ephemeris,body,event,sign,longitude,position,"
                 "retrograde,in_fitted_range",
                 with_aspects() ? ",aspect,other,other_longitude,natal" : "",
                 c_.command == Command::Return && c_.place ? ",ascendant,midheaven" : "",
                 point_columns.c_str(), c_.any_epoch ? ",extrapolated" : "");
  }
}

// With TT input the day number is already right and passes through. Otherwise a Delta T from the
// configuration is handed on, and NaN stands for none given, so that 0 remains a usable value.
double to_tt(const Config& c, double jd) {
  return c.tt ? jd : astrekon::tt_of_ut(jd, c.delta_t ? *c.delta_t : std::nan(""));
}

// The way back from to_tt(). Both must use the same Delta T, or the times shown would not match
// the range that was asked for.
double from_tt(const Config& c, double jd_tt) {
  return c.tt ? jd_tt : astrekon::ut_of_tt(jd_tt, c.delta_t ? *c.delta_t : std::nan(""));
}

void run_events(const Config& c, std::FILE* out) {
  // A run with aspects is handed over whole and returns here, so the writer below is made only for
  // plain events.
  if (c.aspects) {
    run_events_with_aspects(c, out);
    return;
  }
  // From here on both ends of the range must be set, as they are dereferenced without a test.
  // Events are written as the search delivers them, and finish() follows only when the search has
  // returned normally.
  EventWriter writer(c, out);
  astrekon::find_events(
      to_tt(c, *c.from), to_tt(c, *c.to), c.options,
      [&writer, out](const astrekon::Event& e) {
        writer.event(e);
        check_written(out);  // the search ends at the first failed write
      },
      c.threads);
  writer.finish();
}

}  // namespace astrekon::cli
