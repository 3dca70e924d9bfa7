// The table of positions: the single moment's (its header lines, a row per body and point, the
// Moon's and the nutation's lines) and a range's (a line per moment, a column per body).
#include <cstddef>
#include <cstdio>
#include <string>

#include "cli_chart.hpp"
#include "cli_fields.hpp"
#include "cli_numbers.hpp"
#include "cli_output.hpp"

namespace astrekon::cli {
namespace {

// A body's house and the degrees it lies past the house's cusp, for the single table.
std::string house_cells(const astrekon::HousePosition& h) {
  // A house of 0 or below counts as none and gives a dash under the last character of the house
  // column (two spaces and %5d make seven), with nothing in the degrees column.
  return h.house > 0 ? format("  %5d  %5.2f", h.house, h.degrees) : std::string("      -");
}

}  // namespace

// Both tables build a body's cells here, so the widths must stay in step with the heading in
// table_single and the width sum in table_row. An unavailable body gets a dash in each column and
// returns before its longitude is formatted.
std::string Writer::body_cells(const astrekon::BodyPosition& b, double speed) const {
  const auto longitude = static_cast<double>(b.longitude);
  const std::size_t columns = position_columns(style_);
  if (is_unavailable(b)) {
    // %9s, two spaces, the position's columns, three spaces, %7s
    // ... and for the speed a space and %8s
    return "        -  " + pad_left("-", columns) + "         -        -";
  }
  // The retrograde mark and its blank are both three characters wide, which keeps the declination
  // in place whichever applies. A speed that is not finite becomes a dash at the same width of 8.
  return fixed_width(longitude, 4, 9) + "  " + pad_left(sign_position(longitude, style_), columns) +
         (b.retrograde() ? " R " : "   ") + fixed_width(b.declination, 2, 7) + " " +
         (std::isfinite(speed) ? fixed_width(speed, 4, 8) : std::string("       -"));
}

// Writes straight to out_, unlike table_row, which appends to a string. The notes collect which
// marks were used across the rows, so flags are set here but not cleared.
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
  // A chart whose status is NoHouses leaves the house columns out altogether. The flag also guards
  // the later *r.chart: it is true only when a chart is present.
  const bool houses = r.chart && r.chart->status == astrekon::ChartStatus::Ok;
  const std::size_t columns = position_columns(style_);
  std::fprintf(out_, "%s\n", ephemeris_line(config_.options.ephemeris).c_str());
  // The position heading is padded two past its own columns and the format adds one space more,
  // which makes up the three characters that body_cells uses for the retrograde mark.
  std::fprintf(out_, "%-9s %9s  %s %7s %8s%s\n", "Body", "Longitude",
               pad(pad_left("Position", columns), columns + 2).c_str(), "Decl.", "Speed",
               houses ? "  House  Into" : "");
  // The slots are indexed by the body's own number and both ends are included, so the same i also
  // finds the body's speed in r.speed.
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!b.computed) continue;
    std::string label(astrekon::name(b.body));
    const bool missing = note_unavailable(r, b, notes);
    // A missing body shows dashes, so its asterisk is dropped unless it was withheld.
    // note_unavailable has to run first, as its result decides this, and it runs for each computed
    // body whether or not a mark follows.
    if (marked(b) && (!missing || withheld(b))) {
      label += "*";
      notes.marked = true;
    }
    if (written_tables(b, r.jd_tt, config_.options.ephemeris)) {
      label += "+";
      notes.written = true;
    }
    // The marks add up in the order *, + and ~. This last one depends on the moment alone, so it
    // falls on each row of the table or on none.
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
    // Points have no declination column, so their rows cannot use body_cells. The position is
    // right-aligned and then padded by two, exactly as its heading is, to keep the speed aligned.
    // The house is found from the longitude alone.
    for (const astrekon::PointMotion& m : r.points) {
      std::fprintf(out_, "%-15s %s  %s %s%s\n", std::string(astrekon::name(m.point)).c_str(),
                   fixed_width(m.longitude, 4, 9).c_str(),
                   pad(pad_left(sign_position(m.longitude, style_), columns), columns + 2).c_str(),
                   fixed_width(m.speed, 4, 8).c_str(),
                   houses ? house_cells(astrekon::house_of(*r.chart, m.longitude)).c_str() : "");
    }
  }
  // The latitude, distance and node belong to the Moon's own calculation, so the line is left out
  // when its slot was not computed.
  if (p[astrekon::Body::Moon].computed) {
    std::fprintf(out_, "Moon: latitude %s, distance %s, %s node %s (%s)\n",
                 fixed(static_cast<double>(p.moon.latitude), 4, degree).c_str(),
                 fixed(static_cast<double>(p.moon.distance), 1, " km").c_str(),
                 p.moon.true_node ? "true" : "mean",
                 fixed(static_cast<double>(p.moon.node), 4, degree).c_str(),
                 sign_position(static_cast<double>(p.moon.node), style_).c_str());
  }
  // The obliquity used is held in radians and is converted here to share the degree unit; the two
  // nutation values are printed without conversion.
  std::fprintf(
      out_, "Nutation: longitude %s, obliquity %s; obliquity used %s\n",
      fixed(static_cast<double>(p.nutation.longitude), 5, degree).c_str(),
      fixed(static_cast<double>(p.nutation.obliquity), 5, degree).c_str(),
      fixed(static_cast<double>(p.obliquity_radians) * 180.0 / 3.14159265358979323846, 5, degree)
          .c_str());
}

// The first row also writes the ephemeris line and the heading. Each later row must produce the
// same columns in the same order, because nothing but the padding ties a cell to its heading.
void Writer::table_row(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  const astrekon::BodySet bodies = config_.options.bodies;
  // A body's cells as in the single moment's table, its mark and two spaces.
  // With a place: the ascendant and MC after the moment, and each body's house in its cells.
  const bool chart = config_.place.has_value();
  const std::size_t angle_width = position_columns(style_) + 2;
  // The terms are body_cells from left to right, with 9 for the speed and its space, then one
  // mark, two spaces and the house. If a position takes 10 columns, the width is 43, or 46 with a
  // place.
  const std::size_t width = 9 + 2 + position_columns(style_) + 3 + 7 + 9 + 1 + 2 + (chart ? 3 : 0);
  if (first) {
    std::string header = pad(config_.tt ? "Date (TT)" : "Date (UT)", 20);
    // The rows add this column when r.delta_t is set, so heading and cells line up as long as
    // delta_t is present exactly when the scale is UT.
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
    // The angles are shown for NoHouses too, since the ascendant and MC do not need cusps. The 0.0
    // that stands in for a missing chart is never printed, because angles is then false.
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
    // An uncomputed body keeps its cell as a dash, where table_single skips the row: leaving it
    // out here would move the bodies after it under the wrong headings.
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
    // The check of b.computed keeps the mark off a lone dash, as extrapolated looks at the moment
    // and not at the body.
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

}  // namespace astrekon::cli
