// `astrekon progressed` (secondary progressions) and `directed` (solar-arc directions): the
// chart of a moment of life (--on), or the exact aspects of its moving points to the natal
// chart over a range of life (--from, --to), searched as transits are.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "astrekon/angles.hpp"
#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "astrekon/techniques.hpp"
#include "cli_commands.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {
namespace {

std::string longitude_text(double longitude, TextStyle style) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%9.4f  ", longitude);
  return buffer + pad_left(sign_position(longitude, style), position_columns(style));
}

// The chart of a moment of life: each natal point and where the time-key puts it.
void write_moved(const Config& c, std::FILE* out, const Natal& n, double jd_tt,
                 const std::vector<astrekon::PointMotion>& moved, const std::string& how) {
  const TextStyle style = text_style(c, c.format);
  const double jd = from_tt(c, jd_tt);
  if (c.format == Format::Table) {
    std::fprintf(out, "%s of %s %s for %s %s\n%s\n",
                 c.command == Command::Progressed ? "Progressions" : "Directions",
                 iso_time(from_tt(c, n.jd_tt), ' ', true).c_str(), c.tt ? "TT" : "UT",
                 iso_time(jd, ' ', true).c_str(), c.tt ? "TT" : "UT", how.c_str());
    std::fprintf(out, "%-15s %-*s  %s\n", "Point", static_cast<int>(11 + position_columns(style)),
                 "Natal", c.command == Command::Progressed ? "Progressed" : "Directed");
  } else if (c.format == Format::Csv) {
    std::fprintf(out, "point,natal_longitude,longitude,position\n");
  } else {
    std::fputs("[", out);
  }
  for (std::size_t i = 0; i < moved.size(); ++i) {
    const astrekon::PointMotion& m = moved[i];
    const auto natal =
        std::find_if(n.points.begin(), n.points.end(),
                     [&](const astrekon::PointMotion& p) { return p.point == m.point; });
    const double natal_longitude = natal != n.points.end() ? natal->longitude : std::nan("");
    const std::string name(astrekon::name(m.point));
    if (c.format == Format::Table) {
      std::fprintf(out, "%-15s %s  %s\n", name.c_str(),
                   longitude_text(natal_longitude, style).c_str(),
                   longitude_text(m.longitude, style).c_str());
    } else if (c.format == Format::Csv) {
      std::fprintf(out, "%s,%.7f,%.7f,%s\n", std::string(astrekon::key(m.point)).c_str(),
                   natal_longitude, m.longitude, sign_position(m.longitude, style).c_str());
    } else {
      std::fprintf(out, "%s\n{\"point\":\"%s\",\"natal_longitude\":%.7f,\"longitude\":%.7f}",
                   i > 0 ? "," : "", std::string(astrekon::key(m.point)).c_str(), natal_longitude,
                   m.longitude);
    }
  }
  if (c.format == Format::Json) std::fputs(moved.empty() ? "]\n" : "\n]\n", out);
}

// The angles of a meridian moved by an arc in right ascension, at the natal place.
void push_angles(const Natal& n, double arc, double jd_tt, std::vector<astrekon::PointMotion>& to) {
  if (!n.chart || to.empty()) return;
  astrekon::Angles angles;
  astrekon::Cusps cusps;
  const astrekon::ChartStatus status = astrekon::houses_from_armc(
      n.chart->armc + arc, n.chart->place.latitude, astrekon::true_obliquity(jd_tt),
      astrekon::HouseSystem::Porphyry, angles, cusps);
  if (status != astrekon::ChartStatus::Ok) return;
  const double offset = n.chart->offset;
  to.push_back(
      {astrekon::ChartPoint::Ascendant, astrekon::circle_degrees(angles.ascendant + offset), 0.0});
  to.push_back(
      {astrekon::ChartPoint::Midheaven, astrekon::circle_degrees(angles.midheaven + offset), 0.0});
}

}  // namespace

astrekon::Options natal_options(const Config& c) {
  astrekon::Options options = c.options;
  if (!c.bodies_given) {
    options.bodies = astrekon::BodySet::none();
    for (int b = astrekon::kFirstBody; b <= 10; ++b) {
      options.bodies = options.bodies.with(static_cast<astrekon::Body>(b));
    }
  }
  return options;
}

Natal natal_of(const Config& c, double jd, const std::optional<astrekon::Place>& place) {
  Natal n;
  n.jd_tt = to_tt(c, jd);
  const astrekon::Options options = natal_options(c);
  std::array<astrekon::PointMotion, astrekon::kLastBody> bodies{};
  const std::size_t count = astrekon::body_motions(astrekon::Moment::from_julian_day(n.jd_tt),
                                                   options, bodies.data(), bodies.size());
  n.points.assign(bodies.begin(), bodies.begin() + static_cast<long>(count));
  if (place) {
    astrekon::ChartOptions o;
    o.system = c.houses;
    o.fallback = c.houses_fallback;
    o.offset = static_cast<double>(c.options.offset);
    n.chart = astrekon::compute_chart(from_tt(Config{}, n.jd_tt), n.jd_tt, *place, o);
    if (n.chart->status == astrekon::ChartStatus::Ok ||
        n.chart->status == astrekon::ChartStatus::NoHouses) {
      n.points.push_back({astrekon::ChartPoint::Ascendant, n.chart->angles.ascendant, 0.0});
      n.points.push_back({astrekon::ChartPoint::Midheaven, n.chart->angles.midheaven, 0.0});
    }
  }
  if (!c.points.empty()) {
    std::vector<astrekon::PointMotion> more(c.points.size());
    more.resize(astrekon::point_motions(astrekon::Moment::from_julian_day(n.jd_tt), options,
                                        n.chart ? &*n.chart : nullptr, c.points.data(),
                                        c.points.size(), more.data(), more.size()));
    n.points.insert(n.points.end(), more.begin(), more.end());
  }
  return n;
}

void run_progressed(const Config& c, std::FILE* out) {
  const Natal n = natal_of(c, *c.natal, c.place);
  const astrekon::Options options = natal_options(c);
  if (c.on) {
    const double jd_tt = to_tt(c, *c.on);
    const double progressed = astrekon::progressed_jd(n.jd_tt, jd_tt);
    std::array<astrekon::PointMotion, astrekon::kLastBody> bodies{};
    const std::size_t count = astrekon::body_motions(astrekon::Moment::from_julian_day(progressed),
                                                     options, bodies.data(), bodies.size());
    std::vector<astrekon::PointMotion> moved(bodies.begin(),
                                             bodies.begin() + static_cast<long>(count));
    push_angles(n, astrekon::meridian_arc(n.jd_tt, jd_tt, c.naibod, options), progressed, moved);
    const std::string how =
        "Progressed moment " + iso_time(from_tt(c, progressed), ' ', true) +
        (c.tt ? " TT" : " UT") + " (a day for each year of life)" +
        (n.chart ? std::string("; angles by ") +
                       (c.naibod ? "Naibod's arc" : "the solar arc in right ascension")
                 : std::string());
    write_moved(c, out, n, jd_tt, moved, how);
    return;
  }
  // The aspects of the progressed bodies to the natal points: transits over the progressed span,
  // each moment taken back to the moment of life.
  std::vector<astrekon::NatalPoint> natal;
  for (const astrekon::PointMotion& p : n.points) natal.push_back({p.point, p.longitude});
  EventWriter writer(c, out);
  astrekon::find_transits(
      astrekon::progressed_jd(n.jd_tt, to_tt(c, *c.from)),
      astrekon::progressed_jd(n.jd_tt, to_tt(c, *c.to)), options, natal.data(), natal.size(),
      c.aspects.value_or(astrekon::AspectSet::major()),
      [&](const astrekon::AspectEvent& e) {
        astrekon::AspectEvent life = e;
        life.jd_tt = astrekon::life_jd(n.jd_tt, e.jd_tt);
        writer.aspect(life, "progressed");
      },
      c.threads);
  writer.finish();
}

void run_directed(const Config& c, std::FILE* out) {
  const Natal n = natal_of(c, *c.natal, c.place);
  const astrekon::Options options = natal_options(c);
  const auto arc_at = [&](double jd_tt) {
    return c.naibod
               ? (jd_tt - n.jd_tt) / astrekon::kTropicalYearDays * astrekon::kNaibodDegreesPerYear
               : astrekon::solar_arc(n.jd_tt, jd_tt, options);
  };
  if (c.on) {
    const double jd_tt = to_tt(c, *c.on);
    const double arc = arc_at(jd_tt);
    std::vector<astrekon::PointMotion> moved;
    for (const astrekon::PointMotion& p : n.points) {
      moved.push_back({p.point, astrekon::circle_degrees(p.longitude + arc), 0.0});
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", arc);
    write_moved(c, out, n, jd_tt, moved,
                std::string(c.naibod ? "Naibod's arc " : "Solar arc ") + text +
                    " degrees added to every natal point");
    return;
  }
  // Each directed body k meets natal point j in aspect a when the arc reaches
  // natal_j +- angle(a) - natal_k; the arc grows steadily, so each such arc within the span's is
  // one moment, where the progressed Sun reaches the natal Sun plus it.
  const double from_tt_ = to_tt(c, *c.from);
  const double to_tt_ = to_tt(c, *c.to);
  const double first_arc = arc_at(from_tt_);
  const double last_arc = arc_at(to_tt_);
  const astrekon::AspectSet aspects = c.aspects.value_or(astrekon::AspectSet::major());
  const double natal_sun = n.points.empty() ? 0.0 : [&] {
    std::array<astrekon::PointMotion, 1> sun{};
    astrekon::Options only_sun = options;
    only_sun.bodies = astrekon::BodySet::none().with(astrekon::Body::Sun);
    astrekon::body_motions(astrekon::Moment::from_julian_day(n.jd_tt), only_sun, sun.data(), 1);
    return sun[0].longitude;
  }();
  std::vector<astrekon::AspectEvent> found;
  for (const astrekon::PointMotion& k : n.points) {
    const int body = static_cast<int>(k.point);
    if (body < astrekon::kFirstBody || body > astrekon::kLastBody) continue;  // bodies move
    for (const astrekon::PointMotion& j : n.points) {
      for (int a = 0; a < astrekon::kAspectCount; ++a) {
        const auto aspect = static_cast<astrekon::Aspect>(a);
        if (!aspects.contains(aspect)) continue;
        const double angle = astrekon::definition(aspect).angle;
        for (const double side : {1.0, -1.0}) {
          if (side < 0.0 && (angle == 0.0 || angle == 180.0)) continue;
          double target = astrekon::circle_degrees(j.longitude + side * angle - k.longitude);
          if (target > 180.0 && first_arc < 0.0) target -= 360.0;  // a span before birth
          if (!(target >= std::min(first_arc, last_arc) &&
                target <= std::max(first_arc, last_arc))) {
            continue;
          }
          double when = 0.0;
          if (c.naibod) {
            when = n.jd_tt + target / astrekon::kNaibodDegreesPerYear * astrekon::kTropicalYearDays;
          } else {
            const std::vector<astrekon::AspectEvent> at = astrekon::find_returns(
                astrekon::progressed_jd(n.jd_tt, from_tt_),
                astrekon::progressed_jd(n.jd_tt, to_tt_), astrekon::Body::Sun,
                astrekon::circle_degrees(natal_sun + target), options);
            if (at.empty()) continue;
            when = astrekon::life_jd(n.jd_tt, at.front().jd_tt);
          }
          astrekon::AspectEvent e;
          e.jd_tt = when;
          e.body = static_cast<astrekon::Body>(body);
          e.other = j.point;
          e.natal = true;
          e.aspect = aspect;
          e.longitude = astrekon::circle_degrees(k.longitude + target);
          e.other_longitude = j.longitude;
          found.push_back(e);
        }
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const astrekon::AspectEvent& a, const astrekon::AspectEvent& b) {
              return a.jd_tt < b.jd_tt;
            });
  EventWriter writer(c, out);
  for (const astrekon::AspectEvent& e : found) writer.aspect(e, "directed");
  writer.finish();
}

}  // namespace astrekon::cli
