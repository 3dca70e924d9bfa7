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

// The number and its two spaces take 11 characters for a longitude in degrees, which is the 11 in
// write_moved's heading width. Adding the string to the buffer joins the two texts.
std::string longitude_text(double longitude, TextStyle style) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%9.4f  ", longitude);
  return buffer + pad_left(sign_position(longitude, style), position_columns(style));
}

// The chart of a moment of life: each natal point and where the time-key puts it.
void write_moved(const Config& c, std::FILE* out, const Natal& n, double jd_tt,
                 const std::vector<astrekon::PointMotion>& moved, const std::string& how) {
  // All three formats share one loop: a heading or opening bracket first, then a record for each
  // moved point, then JSON's closing bracket. Times arrive in TT and go through from_tt before
  // they are printed.
  const TextStyle style = text_style(c, c.format);
  const double jd = from_tt(c, jd_tt);
  if (c.format == Format::Table) {
    std::fprintf(out, "%s of %s %s for %s %s\n%s\n",
                 c.command == Command::Progressed ? "Progressions" : "Directions",
                 iso_time(from_tt(c, n.jd_tt), ' ', true).c_str(), c.tt ? "TT" : "UT",
                 iso_time(jd, ' ', true).c_str(), c.tt ? "TT" : "UT", how.c_str());
    // The star takes its width from an int argument, hence the cast. The width equals the length
    // of longitude_text, so the second heading starts above the second longitude.
    std::fprintf(out, "%-15s %-*s  %s\n", "Point", static_cast<int>(11 + position_columns(style)),
                 "Natal", c.command == Command::Progressed ? "Progressed" : "Directed");
  } else if (c.format == Format::Csv) {
    std::fprintf(out, "point,natal_longitude,longitude,position\n");
  } else {
    std::fputs("[", out);
  }
  for (std::size_t i = 0; i < moved.size(); ++i) {
    const astrekon::PointMotion& m = moved[i];
    // Natal points are matched by identity and not by index: the natal list may hold extra points
    // that the progressed list lacks. A natal point that was not moved gets no row.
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
      // The comma goes before each element but the first, so none trails the last one. With no
      // points the output is "[" and "]", an empty array on one line.
      std::fprintf(out, "%s\n{\"point\":\"%s\",\"natal_longitude\":%.7f,\"longitude\":%.7f}",
                   i > 0 ? "," : "", std::string(astrekon::key(m.point)).c_str(), natal_longitude,
                   m.longitude);
    }
  }
  if (c.format == Format::Json) std::fputs(moved.empty() ? "]\n" : "\n]\n", out);
}

// The progressed angles of the natal chart at a moment of life (progressed_angles).
void push_angles(const Config& c, const Natal& n, double jd_tt,
                 std::vector<astrekon::PointMotion>& to) {
  // Adds both angles or neither. Without a natal chart, or when no body could be moved, the list
  // is left as it is.
  if (!n.chart || to.empty()) return;
  astrekon::Angles angles;
  const astrekon::ChartStatus status =
      astrekon::progressed_angles(*n.chart, n.jd_tt, jd_tt, c.naibod, natal_options(c), angles);
  // The angles are read only after this check, so a failed calculation leaves no half-filled
  // values in the list. The speeds that follow are 0.0 because write_moved does not print them.
  if (status != astrekon::ChartStatus::Ok) return;
  to.push_back({astrekon::ChartPoint::Ascendant, angles.ascendant, 0.0});
  to.push_back({astrekon::ChartPoint::Midheaven, angles.midheaven, 0.0});
}

// The exact aspects of the moving points of a time-key to the natal points over the range of
// life (find_time_key_aspects).
void write_time_key_aspects(const Config& c, std::FILE* out, const Natal& n,
                            astrekon::TimeKey key) {
  // Only the point and its longitude are needed for the natal side. The search gets a bare pointer
  // and a size, so this vector must live until the call returns.
  std::vector<astrekon::NatalPoint> natal;
  for (const astrekon::PointMotion& p : n.points) natal.push_back({p.point, p.longitude});
  EventWriter writer(c, out);
  const char* kind = key == astrekon::TimeKey::Progressed ? "progressed" : "directed";
  // Both c.from and c.to must be set, as they are dereferenced unchecked. A null chart tells the
  // search that there is none. Each aspect found goes straight to the writer through the callback,
  // labelled with the kind.
  astrekon::find_time_key_aspects(
      {key, c.naibod}, n.jd_tt, n.chart ? &*n.chart : nullptr, to_tt(c, *c.from), to_tt(c, *c.to),
      natal_options(c), natal.data(), natal.size(),
      c.aspects.value_or(astrekon::AspectSet::major()),
      [&](const astrekon::AspectEvent& e) { writer.aspect(e, kind); }, c.threads);
  // Finishing comes after the search has returned, once no more aspects can be handed to the
  // writer.
  writer.finish();
}

}  // namespace

// Without a choice of bodies, the set is narrowed to the numbers from kFirstBody to 10 in place of
// what c.options holds. The natal, progressed and directed calculations all take their options
// from here, so they work with the same bodies.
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

// Builds the list in the order bodies, angles, extra points. The chart has to come before the
// extra points, which receive it as an argument. Without a place there is no chart, and the angles
// are left out.
Natal natal_of(const Config& c, double jd, const std::optional<astrekon::Place>& place) {
  Natal n;
  n.jd_tt = to_tt(c, jd);
  const astrekon::Options options = natal_options(c);
  // The array is the largest buffer body_motions may fill. Only the count it returns is copied, so
  // unused slots never become points.
  std::array<astrekon::PointMotion, astrekon::kLastBody> bodies{};
  const std::size_t count = astrekon::body_motions(astrekon::Moment::from_julian_day(n.jd_tt),
                                                   options, bodies.data(), bodies.size());
  n.points.assign(bodies.begin(), bodies.begin() + static_cast<long>(count));
  if (place) {
    astrekon::ChartOptions o;
    o.system = c.houses;
    o.fallback = c.houses_fallback;
    o.offset = static_cast<double>(c.options.offset);
    // The moment is converted back from TT with a default Config and not with c, so the settings
    // in c do not affect the chart's first argument.
    n.chart = astrekon::compute_chart(from_tt(Config{}, n.jd_tt), n.jd_tt, *place, o);
    // NoHouses is accepted as well, since the angles are usable without cusps. Any other status
    // adds no angles but still leaves the chart in n.chart.
    if (n.chart->status == astrekon::ChartStatus::Ok ||
        n.chart->status == astrekon::ChartStatus::NoHouses) {
      n.points.push_back({astrekon::ChartPoint::Ascendant, n.chart->angles.ascendant, 0.0});
      n.points.push_back({astrekon::ChartPoint::Midheaven, n.chart->angles.midheaven, 0.0});
    }
  }
  if (!c.points.empty()) {
    std::vector<astrekon::PointMotion> more(c.points.size());
    // The buffer starts with room for each requested point and is filled at that size. It then
    // shrinks to the count returned, which keeps the results and drops unused entries.
    more.resize(astrekon::point_motions(astrekon::Moment::from_julian_day(n.jd_tt), options,
                                        n.chart ? &*n.chart : nullptr, c.points.data(),
                                        c.points.size(), more.data(), more.size()));
    n.points.insert(n.points.end(), more.begin(), more.end());
  }
  return n;
}

// The natal moment in c.natal must be set. Without c.on the command searches a range and returns
// early, so c.from and c.to are then required.
void run_progressed(const Config& c, std::FILE* out) {
  const Natal n = natal_of(c, *c.natal, c.place);
  const astrekon::Options options = natal_options(c);
  if (!c.on) {
    write_time_key_aspects(c, out, n, astrekon::TimeKey::Progressed);
    return;
  }
  const double jd_tt = to_tt(c, *c.on);
  // A day after birth stands for a year of life: at 30 years, the positions are those of about 30
  // days after birth. The bodies are calculated for this progressed moment.
  const double progressed = astrekon::progressed_jd(n.jd_tt, jd_tt);
  std::array<astrekon::PointMotion, astrekon::kLastBody> bodies{};
  const std::size_t count = astrekon::body_motions(astrekon::Moment::from_julian_day(progressed),
                                                   options, bodies.data(), bodies.size());
  std::vector<astrekon::PointMotion> moved(bodies.begin(),
                                           bodies.begin() + static_cast<long>(count));
  // The angles take the moment of life, not the progressed one, because progressed_angles works
  // from the two real dates itself.
  push_angles(c, n, jd_tt, moved);
  const std::string how =
      "Progressed moment " + iso_time(from_tt(c, progressed), ' ', true) + (c.tt ? " TT" : " UT") +
      " (a day for each year of life)" +
      (n.chart ? std::string("; angles by ") +
                     (c.naibod ? "Naibod's arc" : "the solar arc in right ascension")
               : std::string());
  write_moved(c, out, n, jd_tt, moved, how);
}

// Directions need no second calculation of positions: a single arc moves the entire natal list, so
// the angles and extra points move along with the bodies. The range search branches off first, as
// in run_progressed.
void run_directed(const Config& c, std::FILE* out) {
  const Natal n = natal_of(c, *c.natal, c.place);
  if (!c.on) {
    write_time_key_aspects(c, out, n, astrekon::TimeKey::Directed);
    return;
  }
  const double jd_tt = to_tt(c, *c.on);
  const double arc = astrekon::direction_arc(n.jd_tt, jd_tt, c.naibod, natal_options(c));
  std::vector<astrekon::PointMotion> moved;
  for (const astrekon::PointMotion& p : n.points) {
    // The sum can pass the end of the circle, as 350 + 30 = 380 does, so it goes through
    // circle_degrees before it is stored. The speed is 0.0 because write_moved does not use it.
    moved.push_back({p.point, astrekon::circle_degrees(p.longitude + arc), 0.0});
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", arc);
  write_moved(c, out, n, jd_tt, moved,
              std::string(c.naibod ? "Naibod's arc " : "Solar arc ") + text +
                  " degrees added to every natal point");
}

}  // namespace astrekon::cli
