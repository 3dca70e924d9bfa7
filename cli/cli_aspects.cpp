// `astrekon aspects` (the aspects of one chart), `transits` (exact aspects of moving bodies to
// a natal chart), `return` (a body back at its natal longitude), and the exact aspects between
// moving bodies that `events --aspects` adds to the events.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "astrekon/points.hpp"
#include "astrekon/zodiac.hpp"
#include "cli_commands.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {
namespace {

constexpr double kSecondsPerDay = 86400.0;
// Half the span over which the angles' speeds are taken, days (a minute).
constexpr double kAngleSpeedHalfSpan = 1.0 / 1440.0;
// The natal chart of transits: the Sun to Pluto.
constexpr int kLastNatalBody = 10;

std::string decimal(double x, const char* form) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, form, x);
  return buffer;
}

std::string text(std::string_view v) {
  return std::string(v);
}

// An angle as degrees and minutes, minutes truncated: "88°03'" (with ASCII "88d03'").
std::string degrees_minutes(double degrees, TextStyle style) {
  const auto total = static_cast<long>(degrees * 60.0 + 1e-9);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld%s%02ld'", total / 60, style.ascii ? "d" : "\u00B0",
                total % 60);
  return buffer;
}

// The chart of a moment (TT) at the place, in the zodiac of the offset.
astrekon::Chart chart_at(const Config& c, double jd_tt) {
  astrekon::ChartOptions options;
  options.offset = static_cast<double>(c.options.offset);
  return astrekon::compute_chart(from_tt(c, jd_tt), jd_tt, *c.place, options);
}

bool has_angles(const astrekon::Chart& chart) {
  return chart.status == astrekon::ChartStatus::Ok ||
         chart.status == astrekon::ChartStatus::NoHouses;
}

// The Ascendant and the Midheaven of a moment at a place, with their speeds (degrees a day);
// none where the chart has no angles (a pole).
std::vector<astrekon::PointMotion> angles_at(const Config& c, double jd_tt) {
  const astrekon::Chart now = chart_at(c, jd_tt);
  if (!has_angles(now)) return {};
  const astrekon::Chart before = chart_at(c, jd_tt - kAngleSpeedHalfSpan);
  const astrekon::Chart after = chart_at(c, jd_tt + kAngleSpeedHalfSpan);
  const double span = 2.0 * kAngleSpeedHalfSpan;
  return {
      {astrekon::ChartPoint::Ascendant, now.angles.ascendant,
       astrekon::signed_angle(after.angles.ascendant - before.angles.ascendant) / span},
      {astrekon::ChartPoint::Midheaven, now.angles.midheaven,
       astrekon::signed_angle(after.angles.midheaven - before.angles.midheaven) / span},
  };
}

// The Julian day (TT) of the moment of `aspects`.
double moment_tt(const Config& c) {
  return to_tt(c, *c.when);
}

// The Sun to Pluto: the bodies of a chart unless --bodies names others.
astrekon::BodySet sun_to_pluto() {
  astrekon::BodySet set = astrekon::BodySet::none();
  for (int b = astrekon::kFirstBody; b <= kLastNatalBody; ++b) {
    set = set.with(static_cast<astrekon::Body>(b));
  }
  return set;
}

bool outside_fitted_range(astrekon::ChartPoint p, double jd_tt, astrekon::Ephemeris ephemeris) {
  const int i = static_cast<int>(p);
  if (i < astrekon::kFirstBody || i > astrekon::kLastBody) return false;
  return !astrekon::inside_fitted_range(static_cast<astrekon::Body>(i),
                                        astrekon::centuries_since_1900(jd_tt), ephemeris);
}

// A point's name, marked * when it is a minor body placed outside its fitted range.
std::string marked_name(astrekon::ChartPoint p, double jd_tt, astrekon::Ephemeris ephemeris) {
  return text(astrekon::name(p)) + (outside_fitted_range(p, jd_tt, ephemeris) ? "*" : "");
}

// The points of the chart of a moment: the bodies asked for, the angles with a place, and the
// points of --points.
std::vector<astrekon::PointMotion> chart_points(const Config& c, double jd_tt,
                                                const astrekon::Options& options) {
  std::array<astrekon::PointMotion, astrekon::kLastBody> bodies{};
  const std::size_t n = astrekon::body_motions(astrekon::Moment::from_julian_day(jd_tt), options,
                                               bodies.data(), bodies.size());
  std::vector<astrekon::PointMotion> points(bodies.begin(), bodies.begin() + static_cast<long>(n));
  if (c.place) {
    const std::vector<astrekon::PointMotion> angles = angles_at(c, jd_tt);
    points.insert(points.end(), angles.begin(), angles.end());
  }
  if (!c.points.empty()) {
    std::optional<astrekon::Chart> chart;
    if (c.place) chart = chart_at(c, jd_tt);
    std::vector<astrekon::PointMotion> more(c.points.size());
    more.resize(astrekon::point_motions(astrekon::Moment::from_julian_day(jd_tt), options,
                                        chart ? &*chart : nullptr, c.points.data(), c.points.size(),
                                        more.data(), more.size()));
    points.insert(points.end(), more.begin(), more.end());
  }
  return points;
}

}  // namespace

// The events of `events` with the exact aspects among its bodies, in order of time: both
// searches run ten years at a time and their events are merged.
void run_events_with_aspects(const Config& c, std::FILE* out) {
  EventWriter writer(c, out);
  const double from = to_tt(c, *c.from);
  const double to = to_tt(c, *c.to);
  std::vector<astrekon::Event> events;
  std::vector<astrekon::AspectEvent> aspects;
  for (double start = from; start <= to;) {
    const double end = std::min(start + kEventChunkDays, to);
    // Both searches take both ends of a chunk: an event exactly at a chunk's start was the last
    // chunk's, at its end, and is not listed again.
    const auto earlier = [&](double jd_tt) { return start > from && jd_tt <= start; };
    events.clear();
    aspects.clear();
    astrekon::find_events(
        start, end, c.options,
        [&](const astrekon::Event& e) {
          if (!earlier(e.jd_tt)) events.push_back(e);
        },
        c.threads);
    astrekon::find_aspect_events(
        start, end, c.options, *c.aspects,
        [&](const astrekon::AspectEvent& e) {
          if (!earlier(e.jd_tt)) aspects.push_back(e);
        },
        c.threads);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < events.size() || j < aspects.size()) {
      if (j >= aspects.size() || (i < events.size() && events[i].jd_tt <= aspects[j].jd_tt)) {
        writer.event(events[i++]);
      } else {
        writer.aspect(aspects[j++], "aspect");
      }
    }
    if (!(end > start) || end >= to) break;
    start = end;
  }
  writer.finish();
}

void run_transits(const Config& c, std::FILE* out) {
  const double natal_tt = to_tt(c, *c.natal);
  astrekon::Options natal_options = c.options;
  natal_options.bodies = sun_to_pluto();
  std::vector<astrekon::NatalPoint> natal;
  for (const astrekon::PointMotion& p : chart_points(c, natal_tt, natal_options)) {
    natal.push_back({p.point, p.longitude});
  }
  // The moving bodies: those asked for, else the Sun and Mercury to Pluto.
  astrekon::Options moving = c.options;
  if (!c.bodies_given) {
    moving.bodies = astrekon::BodySet::none();
    for (int b = astrekon::kFirstBody; b <= kLastNatalBody; ++b) {
      if (b != astrekon::index(astrekon::Body::Moon)) {
        moving.bodies = moving.bodies.with(static_cast<astrekon::Body>(b));
      }
    }
  }
  EventWriter writer(c, out);
  astrekon::find_transits(
      to_tt(c, *c.from), to_tt(c, *c.to), moving, natal.data(), natal.size(),
      c.aspects.value_or(astrekon::AspectSet::major()),
      [&](const astrekon::AspectEvent& e) { writer.aspect(e, "transit"); }, c.threads);
  writer.finish();
}

void run_return(const Config& c, std::FILE* out) {
  EventWriter writer(c, out);
  // Each return with its return chart: its angles at the place, and the points of --points.
  const auto write = [&](const astrekon::AspectEvent& e) {
    std::optional<astrekon::Chart> chart;
    if (c.place) chart = chart_at(c, e.jd_tt);
    std::vector<astrekon::PointMotion> points(c.points.size());
    points.resize(astrekon::point_motions(astrekon::Moment::from_julian_day(e.jd_tt), c.options,
                                          chart ? &*chart : nullptr, c.points.data(),
                                          c.points.size(), points.data(), points.size()));
    writer.aspect(e, "return", chart && has_angles(*chart) ? &*chart : nullptr,
                  c.points.empty() ? nullptr : &points);
    check_written(out);  // the search ends at the first failed write
  };
  if (c.return_point) {
    // One of the Moon's points, from its natal longitude; each return written as it is found.
    const astrekon::ChartPoint p = *c.return_point;
    const double natal = astrekon::lunar_point_longitude(
        astrekon::Moment::from_julian_day(to_tt(c, *c.natal)), p, c.options);
    if (!std::isfinite(natal)) {
      throw UsageError(text(astrekon::name(p)) + " cannot be computed with these options");
    }
    astrekon::find_point_returns(to_tt(c, *c.from), to_tt(c, *c.to), p, natal, c.options, write);
  } else {
    const astrekon::Body body = *c.body;
    astrekon::Options one = c.options;
    one.bodies = astrekon::BodySet::none().with(body);
    std::array<astrekon::PointMotion, 1> natal{};
    if (astrekon::body_motions(astrekon::Moment::from_julian_day(to_tt(c, *c.natal)), one,
                               natal.data(), natal.size()) != 1) {
      throw UsageError(text(astrekon::name(body)) + " cannot be computed with these options");
    }
    for (const astrekon::AspectEvent& e : astrekon::find_returns(
             to_tt(c, *c.from), to_tt(c, *c.to), body, natal[0].longitude, c.options)) {
      write(e);
    }
  }
  writer.finish();
}

void run_aspects(const Config& c, std::FILE* out) {
  const double jd_tt = moment_tt(c);
  astrekon::Options options_of_chart = c.options;
  if (!c.bodies_given) options_of_chart.bodies = sun_to_pluto();
  const std::vector<astrekon::PointMotion> points = chart_points(c, jd_tt, options_of_chart);
  astrekon::AspectOptions options = c.aspect_options;
  options.aspects = c.aspects.value_or(astrekon::AspectSet::major());
  std::vector<astrekon::ChartAspect> found(astrekon::kMaxChartAspects);
  found.resize(
      astrekon::aspects_among(points.data(), points.size(), options, found.data(), found.size()));
  const double jd = from_tt(c, jd_tt);
  const std::optional<double> delta_t =
      c.tt ? std::nullopt : std::optional<double>((jd_tt - jd) * kSecondsPerDay);
  const TextStyle style = text_style(c, c.format);
  const auto angle_text = [&](double degrees) {
    return c.format == Format::Table ? degrees_minutes(degrees, style) : decimal(degrees, "%.5f");
  };
  bool marked = false;
  const bool far = extrapolated(jd);
  // The table's columns of points: the points' names are longer than the bodies'.
  const int width =
      c.points.empty() ? 10 : 15;  // only with --any-epoch: the parser refuses it otherwise
  switch (c.format) {
    case Format::Table:
      std::fprintf(out, "%s %s (JD %.6f)%s\n", iso_time(jd, ' ', true).c_str(), c.tt ? "TT" : "UT",
                   jd,
                   c.place ? (" at " + decimal(c.place->latitude, "%.4f") + "," +
                              decimal(c.place->longitude, "%.4f"))
                                 .c_str()
                           : "");
      std::fprintf(out, "%s\n", ephemeris_line(c.options.ephemeris).c_str());
      std::fprintf(out, "%-*s %-15s %-*s %10s %8s  %s\n", width, "First", "Aspect", width, "Second",
                   "Separation", "Orb", "Motion");
      for (const astrekon::ChartAspect& a : found) {
        marked = marked || outside_fitted_range(a.first, jd_tt, c.options.ephemeris) ||
                 outside_fitted_range(a.second, jd_tt, c.options.ephemeris);
        std::fprintf(out, "%-*s %-15s %-*s %s %s  %s\n", width,
                     marked_name(a.first, jd_tt, c.options.ephemeris).c_str(),
                     text(astrekon::name(a.aspect)).c_str(), width,
                     marked_name(a.second, jd_tt, c.options.ephemeris).c_str(),
                     pad_left(angle_text(a.separation), 10).c_str(),
                     pad_left(angle_text(a.orb), 8).c_str(),
                     a.applying ? "applying" : "separating");
      }
      if (marked) {
        std::fprintf(out, "%s\n", fitted_range_note(c.options.ephemeris).c_str());
      }
      if (far) std::fprintf(out, "%s\n", extrapolated_note().c_str());
      break;
    case Format::Csv:
      std::fprintf(out, "%s%s\n",
                   "time,time_scale,jd_ut,delta_t,jd_tt,ephemeris,first,aspect,second,separation,"
                   "orb,applying,in_fitted_range",
                   c.any_epoch ? ",extrapolated" : "");
      for (const astrekon::ChartAspect& a : found) {
        std::fprintf(out, "%s,%s,%s,%s,%s,%s,%d,%d%s\n",
                     csv_moment(c, jd, delta_t, jd_tt, true).c_str(),
                     text(astrekon::name(a.first)).c_str(), text(astrekon::name(a.aspect)).c_str(),
                     text(astrekon::name(a.second)).c_str(), angle_text(a.separation).c_str(),
                     angle_text(a.orb).c_str(), a.applying ? 1 : 0,
                     outside_fitted_range(a.first, jd_tt, c.options.ephemeris) ||
                             outside_fitted_range(a.second, jd_tt, c.options.ephemeris)
                         ? 0
                         : 1,
                     c.any_epoch ? (far ? ",1" : ",0") : "");
      }
      break;
    case Format::Json:
    case Format::JsonLines:
      for (std::size_t i = 0; i < found.size(); ++i) {
        const astrekon::ChartAspect& a = found[i];
        std::fprintf(
            out,
            "%s{%s,%s,\"first\":\"%s\",\"aspect\":\"%s\",\"second\":\"%s\","
            "\"separation\":%s,\"orb\":%s,\"applying\":%s,\"in_fitted_range\":%s%s}%s",
            json_record_start(c.format, i == 0), json_schema("aspect").c_str(),
            json_moment(c, jd, delta_t, jd_tt, true).c_str(), text(astrekon::name(a.first)).c_str(),
            text(astrekon::name(a.aspect)).c_str(), text(astrekon::name(a.second)).c_str(),
            angle_text(a.separation).c_str(), angle_text(a.orb).c_str(),
            a.applying ? "true" : "false",
            outside_fitted_range(a.first, jd_tt, c.options.ephemeris) ||
                    outside_fitted_range(a.second, jd_tt, c.options.ephemeris)
                ? "false"
                : "true",
            c.any_epoch ? (far ? ",\"extrapolated\":true" : ",\"extrapolated\":false") : "",
            json_record_end(c.format));
      }
      std::fputs(json_records_end(c.format, found.empty()), out);
      break;
  }
}

}  // namespace astrekon::cli
