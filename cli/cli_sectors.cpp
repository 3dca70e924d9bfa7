// `astrekon sectors`: Gauquelin's 36 sectors of a moment at a place, and the sector of each
// body and point.
#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "astrekon/points.hpp"
#include "cli_commands.hpp"
#include "cli_numbers.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// A longitude as the CSV and JSON give it, to 0.00001 degree.
std::string number(double x) {
  return fixed_text(x, 5);
}

}  // namespace

// The chart comes first, because the sectors are taken from it and the points of --points are
// given it too. Each refusal below throws before anything is written to out, so a moment without
// sectors leaves no partial table or JSON behind.
void run_sectors(const Config& c, std::FILE* out) {
  const double jd_tt = to_tt(c, *c.when);
  // The time shown to the user, in the scale the labels below name: TT with --tt, else UT. jd_tt
  // is the one the computations use.
  const double jd = from_tt(c, jd_tt);
  astrekon::ChartOptions chart_options;
  // Only the offset is set: the house system stays as ChartOptions starts it, and c.houses is not
  // read here.
  chart_options.offset = static_cast<double>(c.options.offset);
  // The chart needs the moment in both scales, even with --tt. NaN passes on that the command line
  // gave no Delta T.
  const astrekon::Chart chart =
      astrekon::compute_chart(astrekon::ut_of_tt(jd_tt, c.delta_t ? *c.delta_t : std::nan("")),
                              jd_tt, *c.place, chart_options);
  astrekon::Sectors sectors{};
  const astrekon::ChartStatus status = astrekon::chart_sectors(chart, sectors);
  // The chart's own status is tested before that of the sectors, so that a pole gets its own
  // message and not one of the two below.
  if (chart.status == astrekon::ChartStatus::Pole) {
    throw UsageError("sectors: none at a pole (no horizon, no meridian)");
  }
  if (status != astrekon::ChartStatus::Ok) {
    throw UsageError(status == astrekon::ChartStatus::NoHouses
                         ? "sectors: none at this latitude (inside the polar circles some "
                           "degrees never rise or set)"
                         : "sectors: none for this moment and place (" +
                               std::string(astrekon::name(chart.status)) + ")");
  }
  // The bodies (--bodies, else the Sun to Pluto) and the points of --points.
  const astrekon::Options options = natal_options(c);
  const astrekon::Moment moment = astrekon::Moment::from_julian_day(jd_tt);
  // body_motions returns how many entries it filled. Only those n are copied into points, so that
  // the unused end of the array is not listed as bodies.
  std::array<astrekon::PointMotion, astrekon::kLastBody> bodies{};
  const std::size_t n = astrekon::body_motions(moment, options, bodies.data(), bodies.size());
  std::vector<astrekon::PointMotion> points(bodies.begin(), bodies.begin() + static_cast<long>(n));
  std::vector<astrekon::PointMotion> more(c.points.size());
  // Room for every point asked for, then cut to the number returned. The arguments are evaluated
  // before resize runs, so more.size() is still the full room in the call.
  more.resize(astrekon::point_motions(moment, options, &chart, c.points.data(), c.points.size(),
                                      more.data(), more.size()));
  // Bodies first, then the points: the order of the rows in every format.
  points.insert(points.end(), more.begin(), more.end());

  // Delta T is taken back from the two times: a difference of 0.0008 day gives 69.12 seconds. With
  // --tt it is left unset.
  const std::optional<double> delta_t =
      c.tt ? std::nullopt : std::optional<double>((jd_tt - jd) * kSecondsPerDay);
  const TextStyle style = text_style(c, c.format);
  switch (c.format) {
    case Format::Table:
      std::fprintf(out, "Gauquelin sectors of %s %s at %.4f,%.4f\n%s\n",
                   iso_time(jd, ' ', true).c_str(), c.tt ? "TT" : "UT", c.place->latitude,
                   c.place->longitude, ephemeris_line(c.options.ephemeris).c_str());
      // The * takes its width from an int argument, hence the cast. The rows pad their positions
      // to the same position_columns, which keeps heading and column in line.
      std::fprintf(out, "%-15s %9s  %-*s  %s\n", "Point", "Longitude",
                   static_cast<int>(position_columns(style)), "Position", "Sector");
      for (const astrekon::PointMotion& p : points) {
        std::fprintf(out, "%-15s %9.4f  %s  %6d\n", std::string(astrekon::name(p.point)).c_str(),
                     p.longitude,
                     pad_left(sign_position(p.longitude, style), position_columns(style)).c_str(),
                     astrekon::sector_of(sectors, p.longitude));
      }
      std::fprintf(out, "\n%-6s %9s  %s\n", "Sector", "Begins", "Position");
      // The array counts from 0 and the sectors from 1: sectors[0] is where sector 1 begins,
      // sectors[35] where sector 36 does.
      for (std::size_t k = 0; k < sectors.size(); ++k) {
        std::fprintf(out, "%6zu %9.4f  %s\n", k + 1, sectors[k],
                     pad_left(sign_position(sectors[k], style), position_columns(style)).c_str());
      }
      break;
    case Format::Csv:
      std::fprintf(out,
                   "time,time_scale,jd_ut,delta_t,jd_tt,ephemeris,point,longitude,position,"
                   "sector\n");
      for (const astrekon::PointMotion& p : points) {
        // csv_moment has to supply the first six columns of the heading, time to ephemeris, in
        // that order. They are repeated on each row, so a row can be read without the others.
        std::fprintf(out, "%s,%s,%s,%s,%d\n", csv_moment(c, jd, delta_t, jd_tt, true).c_str(),
                     std::string(astrekon::key(p.point)).c_str(), number(p.longitude).c_str(),
                     csv_field(sign_position(p.longitude, style)).c_str(),
                     astrekon::sector_of(sectors, p.longitude));
      }
      break;
    case Format::Json:
    // There is one moment, so a single object ended by a newline serves both JSON formats.
    case Format::JsonLines: {
      std::string s = "{" + json_schema("sectors") + "," +
                      json_moment(c, jd, delta_t, jd_tt, true) + ",\"sectors\":[";
      for (std::size_t k = 0; k < sectors.size(); ++k) {
        s += (k > 0 ? "," : "") + number(sectors[k]);
      }
      s += "],\"points\":[";
      for (std::size_t i = 0; i < points.size(); ++i) {
        const astrekon::PointMotion& p = points[i];
        // The std::string around the separator makes the + signs join text; two character pointers
        // cannot be added.
        s += std::string(i > 0 ? "," : "") + "{\"point\":\"" + std::string(astrekon::key(p.point)) +
             "\",\"name\":\"" + std::string(astrekon::name(p.point)) +
             "\",\"longitude\":" + number(p.longitude) +
             ",\"sector\":" + std::to_string(astrekon::sector_of(sectors, p.longitude)) + "}";
      }
      s += "]}\n";
      std::fputs(s.c_str(), out);
      break;
    }
  }
}

}  // namespace astrekon::cli
