// A row of positions as CSV: the header before the first, then a line per moment.
#include <algorithm>
#include <string>

#include "cli_chart.hpp"
#include "cli_fields.hpp"
#include "cli_numbers.hpp"
#include "cli_output.hpp"

namespace astrekon::cli {
namespace {

// A house position's CSV fields ",house,degrees", empty where there is none.
void put_csv_house(std::string& line, const astrekon::HousePosition& h) {
  // Both commas are written whatever the house is, so a position without a house still fills its
  // two columns: house 0 gives ",,".
  line += ',';
  if (h.house > 0) put_int(line, h.house);
  line += ',';
  if (h.house > 0) line += fixed_text(h.degrees, 4);
}

}  // namespace

// The header loops and the row loops below go over the same bodies and points under the same
// conditions. A column added, dropped or moved in one must change in the other too, or the values
// slide under the wrong names.
void Writer::csv_row(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  const astrekon::Positions& p = r.positions;
  if (first) {
    std::string header = "time,time_scale,jd_ut,delta_t,jd_tt,ephemeris";
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
      if (!config_.options.bodies.contains(b.body)) continue;
      const std::string n = lower(astrekon::name(b.body));
      for (const char* field : {"_longitude", "_position", "_retrograde", "_declination", "_speed",
                                "_latitude", "_distance_au", "_right_ascension", "_ephemeris"}) {
        header.append(",").append(n).append(field);
      }
      // Only some bodies have this column. The row repeats the same test before it writes the
      // flag.
      if (astrekon::has_fitted_range(b.body))
        header.append(",").append(n).append("_in_fitted_range");
      if (b.body == astrekon::Body::Moon) {
        header += ",moon_distance_km,moon_node,moon_node_kind";
      }
      if (config_.place)
        header.append(",").append(n).append("_house,").append(n).append("_house_degrees");
    }
    for (const astrekon::ChartPoint q : config_.points) {
      const std::string k(astrekon::key(q));
      for (const char* field : {"_longitude", "_position", "_speed"}) {
        header.append(",").append(k).append(field);
      }
      if (config_.place)
        header.append(",").append(k).append("_house,").append(k).append("_house_degrees");
    }
    if (config_.any_epoch) header += ",extrapolated";
    header += chart_csv_header(config_);
    out += header + "\n";
  }
  // Text already in out stays in front of the row, and nothing here clears it.
  std::string& line = out;  // the row is appended as it is made
  line += csv_moment(config_, r.jd, r.delta_t, r.jd_tt, false);
  // One buffer serves every sign position of the row. It is cleared before each use so that one
  // text does not run on into the next.
  std::string position;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    if (!config_.options.bodies.contains(b.body)) continue;
    // Empty fields for a body not computed, or whose position is unavailable.
    const bool missing = note_unavailable(r, b, notes);
    // Each field here is preceded by its comma. The retrograde flag also carries the comma after
    // it, which opens the declination.
    if (b.computed && !missing) {
      line += ',';
      put_number(line, b.longitude, "");
      line += ',';
      position.clear();
      put_sign_position(position, static_cast<double>(b.longitude), style_);
      put_csv_field(line, position);
      line += b.retrograde() ? ",1," : ",0,";
      put_number(line, b.declination, "");
      line += ',';
      put_number(line, r.speed[static_cast<std::size_t>(i)], 6, "");
      line += ',';
      put_number(line, b.latitude, "");
      line += ',';
      put_number(line, b.distance, "");
      line += ',';
      put_number(line, b.right_ascension, 6, "");
    } else {
      // Eight commas stand for the eight fields from longitude to right ascension, as many as the
      // branch above writes. The ninth, the ephemeris, gets its own comma below.
      line += ",,,,,,,,";
    }
    line += ',';
    // This asks only whether the body was computed, so a body whose position is missing still
    // names its ephemeris.
    if (b.computed) {
      line += astrekon::source_of(b.body, astrekon::centuries_since_1900(r.jd_tt),
                                  config_.options.ephemeris);
    }
    if (astrekon::has_fitted_range(b.body)) {
      // The flag has three states: 1, 0, or empty when the body was not computed or its position
      // is missing for a reason other than being withheld.
      line += b.computed && (!missing || withheld(b)) ? (b.in_fitted_range ? ",1" : ",0") : ",";
    }
    if (b.body == astrekon::Body::Moon) {
      line += ',';
      put_number(line, p.moon.distance, "");
      line += ',';
      put_number(line, p.moon.node, "");
      line += p.moon.true_node ? ",true" : ",mean";
    }
    if (config_.place) {
      put_csv_house(line, house_of_body(r, b));
    }
  }
  for (const astrekon::ChartPoint q : config_.points) {
    // Empty fields for a point that could not be had (a lot without angles).
    const auto m = std::find_if(r.points.begin(), r.points.end(),
                                [q](const astrekon::PointMotion& x) { return x.point == q; });
    if (m == r.points.end()) {
      // Longitude, position and speed take three commas. With a place, the house and its degrees
      // make it five.
      line += config_.place ? ",,,,," : ",,,";
      continue;
    }
    line += ',';
    put_number(line, m->longitude, "");
    line += ',';
    position.clear();
    put_sign_position(position, m->longitude, style_);
    put_csv_field(line, position);
    line += ',';
    put_number(line, m->speed, 6, "");
    if (config_.place) {
      put_csv_house(
          line, r.chart ? astrekon::house_of(*r.chart, m->longitude) : astrekon::HousePosition{});
    }
  }
  // These last columns follow the order in which the header ends: the extrapolated flag, then the
  // chart's fields.
  if (config_.any_epoch) line += extrapolated(r.jd) ? ",1" : ",0";
  line += chart_csv_fields(config_, r);
  line += '\n';
}

}  // namespace astrekon::cli
