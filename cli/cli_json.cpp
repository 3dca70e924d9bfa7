// A row of positions as JSON: one object a moment, with its bodies' objects (json_body, shared
// with the other subcommands) and its points.
#include <cmath>
#include <string>

#include "cli_chart.hpp"
#include "cli_fields.hpp"
#include "cli_numbers.hpp"
#include "cli_output.hpp"

namespace astrekon::cli {
namespace {

// A body's JSON object without its closing brace, appended to s (json_body).
void put_json_body_open(std::string& s, const astrekon::Positions& p, astrekon::Body body,
                        double speed, double jd_tt, astrekon::Ephemeris ephemeris,
                        TextStyle style) {
  const astrekon::BodyPosition& b = p[body];
  const auto longitude = static_cast<double>(b.longitude);
  const bool outside = withheld(b);
  s += "{\"name\":";
  put_json_string(s, astrekon::name(b.body));
  // JSON has no NaN or infinity, so a body without a finite longitude gets null members. They have
  // the same keys in the same order as the full object below: a key added to one branch belongs in
  // the other as well.
  if (!std::isfinite(longitude)) {
    // Unavailable: nothing of a place, no sign; outside the span of its ephemeris, a minor body
    // says so.
    s += ",\"longitude\":null,\"position\":null,\"sign\":null,\"sign_degrees\":null,"
         "\"sign_minutes\":null,\"sign_seconds\":null,\"retrograde\":null,"
         "\"declination\":null,\"speed\":null,\"latitude\":null,\"distance_au\":null,"
         "\"right_ascension\":null,\"in_fitted_range\":";
    // Here false means that the body was withheld for lying outside its span, and a note gives the
    // reason; null means that the position is missing for some other cause.
    if (outside) {
      s += "false,\"ephemeris\":null,\"note\":";
      put_json_string(s, outside_span_reason());
    } else {
      s += "null,\"ephemeris\":null";
    }
    // The Moon's extra keys are kept even without a position, so that its object has the same
    // shape at every moment.
    if (b.body == astrekon::Body::Moon)
      s += ",\"distance_km\":null,\"node\":null,\"node_kind\":null";
    return;
  }
  // The sign and its degrees and minutes come from one split of the longitude; the seconds are
  // taken separately from the same value.
  const SignPosition sp = split(longitude);
  s += ",\"longitude\":";
  put_number(s, b.longitude, "null");
  s += ",\"position\":";
  std::string position;  // within the short-string buffer: no allocation
  put_sign_position(position, longitude, style);
  put_json_string(s, position);
  s += ",\"sign\":";
  put_json_string(s, astrekon::kSignAbbreviations[sp.sign]);
  s += ",\"sign_degrees\":";
  put_int(s, sp.degrees);
  s += ",\"sign_minutes\":";
  put_int(s, sp.minutes);
  s += ",\"sign_seconds\":";
  put_int(s, seconds_of(longitude));
  s += ",\"retrograde\":";
  s += b.retrograde() ? "true" : "false";
  s += ",\"declination\":";
  put_number(s, b.declination, "null");
  s += ",\"speed\":";
  put_number(s, speed, 6, "null");
  s += ",\"latitude\":";
  put_number(s, b.latitude, "null");
  s += ",\"distance_au\":";
  put_number(s, b.distance, "null");
  s += ",\"right_ascension\":";
  put_number(s, b.right_ascension, 6, "null");
  s += ",\"in_fitted_range\":";
  // Three values: null for a body to which no fitted range applies, otherwise whether this moment
  // lies inside it.
  s += astrekon::has_fitted_range(b.body) ? (b.in_fitted_range ? "true" : "false") : "null";
  s += ",\"ephemeris\":";
  // The source is asked for each body at this time, in centuries since 1900 TT, so it can differ
  // from the ephemeris named for the whole record.
  put_json_string(s, astrekon::source_of(b.body, astrekon::centuries_since_1900(jd_tt), ephemeris));
  if (b.body == astrekon::Body::Moon) {
    s += ",\"distance_km\":";
    put_number(s, p.moon.distance, "null");
    s += ",\"node\":";
    put_number(s, p.moon.node, "null");
    s += ",\"node_kind\":";
    s += p.moon.true_node ? "\"true\"" : "\"mean\"";
  }
}

// A house position's JSON members ,"house":...,"house_degrees":..., null where there is none.
void put_json_house(std::string& s, const astrekon::HousePosition& h) {
  // Both members are written in either case. A house number of 0 or less means no house, and then
  // the degrees are null too.
  s += ",\"house\":";
  if (h.house > 0) {
    put_int(s, h.house);
    s += ",\"house_degrees\":";
    put_fixed(s, h.degrees, 4);
  } else {
    s += "null,\"house_degrees\":null";
  }
}

}  // namespace

// The complete object, for callers with nothing to add. json_row uses the open form instead, since
// it appends further members before the brace.
std::string json_body(const astrekon::Positions& p, astrekon::Body body, double speed, double jd_tt,
                      astrekon::Ephemeris ephemeris, TextStyle style) {
  std::string s;
  put_json_body_open(s, p, body, speed, jd_tt, ephemeris, style);
  return s + "}";
}
// Appends one moment to out. A range that is not written as lines becomes a JSON array: the first
// row opens the bracket and each later row puts a comma before itself. The closing bracket is not
// written here, so it must follow the last row.
void Writer::json_row(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  const astrekon::Positions& p = r.positions;
  if (range_ && !lines_) out += first ? "[\n" : ",\n";
  std::string& s = out;  // the row is appended as it is made
  s += "{" + json_schema("positions") + "," + json_moment(config_, r.jd, r.delta_t, r.jd_tt, false);
  // The offset the longitudes carry: with --sidereal, the negated ayanamsa of this moment.
  s += ",\"offset\":" +
       number(r.ayanamsa ? static_cast<float>(-*r.ayanamsa) : config_.options.offset, "null");
  // From radians to degrees: 0.4090928 becomes about 23.4393. The finite check below is needed
  // because general_text has no null text to fall back on.
  const double obliquity =
      static_cast<double>(p.obliquity_radians) * 180.0 / 3.14159265358979323846;
  s += ",\"obliquity\":" + (std::isfinite(obliquity) ? general_text(obliquity, 9) : "null");
  s += ",\"nutation_longitude\":" + number(p.nutation.longitude, "null");
  s += ",\"nutation_obliquity\":" + number(p.nutation.obliquity, "null");
  // The text must bring its own leading comma or be empty, as none is added on either side.
  s += chart_json_members(config_, r);
  s += ",\"bodies\":{";
  bool first_body = true;
  // The index serves both p.slots and r.speed, so the two must stay in the same body order.
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = p.slots[static_cast<std::size_t>(i)];
    // Bodies not computed are left out altogether, unlike those computed without a position, which
    // appear with nulls. Any of them may come first, so the comma depends on first_body and not on
    // the index.
    if (!b.computed) continue;
    if (!first_body) s += ",";
    if (!lines_) s += "\n  ";
    first_body = false;
    // Collected while the row is made, so that the caller can explain the missing positions
    // afterwards.
    note_unavailable(r, b, notes);
    put_json_string(s, lower(astrekon::name(b.body)));
    s += ':';
    put_json_body_open(s, p, b.body, r.speed[static_cast<std::size_t>(i)], r.jd_tt,
                       config_.options.ephemeris, style_);
    // Written only when any_epoch is set, which keeps the key out of ordinary output.
    if (config_.any_epoch) {
      s += ",\"extrapolated\":";
      s += extrapolated(r.jd) ? "true" : "false";
    }
    if (config_.place) {
      put_json_house(s, house_of_body(r, b));
    }
    s += '}';
  }
  s += "}";
  // The test is on the points asked for, not on those in the row, so a request always yields the
  // member, if need be as an empty object.
  if (!config_.points.empty()) {
    s += ",\"points\":{";
    for (std::size_t i = 0; i < r.points.size(); ++i) {
      const astrekon::PointMotion& m = r.points[i];
      if (i > 0) s += ",";
      if (!lines_) s += "\n  ";
      put_json_string(s, astrekon::key(m.point));
      s += ":{\"name\":";
      put_json_string(s, astrekon::name(m.point));
      s += ",\"longitude\":";
      put_number(s, m.longitude, "null");
      s += ",\"position\":";
      std::string position;
      put_sign_position(position, m.longitude, style_);
      put_json_string(s, position);
      s += ",\"speed\":";
      put_number(s, m.speed, 6, "null");
      if (config_.place) {
        // A place may be set while this row has no chart; a default HousePosition is passed then,
        // so that the house keys are still written.
        put_json_house(
            s, r.chart ? astrekon::house_of(*r.chart, m.longitude) : astrekon::HousePosition{});
      }
      s += '}';
    }
    s += "}";
  }
  s += "}";
  // A single object or one in lines format ends its own line. In an array the next row's separator
  // brings the newline.
  if (!range_ || lines_) out += '\n';
}

}  // namespace astrekon::cli
