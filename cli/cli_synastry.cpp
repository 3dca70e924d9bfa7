// `astrekon synastry` (the aspects between two persons' charts, each one's bodies in the other's
// houses) and `composite` (the midpoint composite of the two).
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "astrekon/points.hpp"
#include "astrekon/techniques.hpp"
#include "cli_commands.hpp"
#include "cli_numbers.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"
#include "file_output.hpp"
#include "render/wheel.hpp"
#include "render/wheel_aspects.hpp"

namespace astrekon::cli {
namespace {

// An owned string, whose c_str() ends in a zero as printf's %s needs. The temporary lives until
// the end of the call it is passed to.
std::string name_of(astrekon::ChartPoint p) {
  return std::string(astrekon::name(p));
}

// "1990-05-17 14:30 UT at 52.5200N 13.4050E".
std::string person(const Config& c, double jd, const std::optional<astrekon::Place>& place) {
  std::string s = iso_time(jd, ' ', true) + (c.tt ? " TT" : " UT");
  if (place) {
    // Coordinates in range fit easily: " at -90.0000,-180.0000" is 22 characters. snprintf would
    // cut longer text and not write past the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " at %.4f,%.4f", place->latitude, place->longitude);
    s += buffer;
  }
  return s;
}

// A chart can be there and still have no houses, so both are tested. in_houses and in_houses_json
// dereference the chart of `whose` unchecked: call them only when this holds for that person.
bool has_houses(const Natal& n) {
  return n.chart && n.chart->status == astrekon::ChartStatus::Ok;
}

// Each body of `who` in the houses of `whose`: "Sun 7, Moon 3, ...".
std::string in_houses(const Natal& who, const Natal& whose) {
  std::string s;
  for (const astrekon::PointMotion& p : who.points) {
    const int k = static_cast<int>(p.point);
    // The list can hold points other than bodies; those whose number lies outside the range of
    // bodies are passed over.
    if (k < astrekon::kFirstBody || k > astrekon::kLastBody) continue;
    const astrekon::HousePosition h = astrekon::house_of(*whose.chart, p.longitude);
    if (!s.empty()) s += ", ";
    s += name_of(p.point) + " " + std::to_string(h.house);
  }
  return s;
}

// Each body of `who` in the houses of `whose` as a JSON array: [{"point":"sun","house":7},...].
std::string in_houses_json(const Natal& who, const Natal& whose) {
  std::string s = "[";
  for (const astrekon::PointMotion& p : who.points) {
    const int k = static_cast<int>(p.point);
    if (k < astrekon::kFirstBody || k > astrekon::kLastBody) continue;
    const astrekon::HousePosition h = astrekon::house_of(*whose.chart, p.longitude);
    // The opening bracket is already in s, so a size of 1 means that no entry is written yet. A
    // loop index would not do, as points may be skipped before the first body. With no bodies the
    // result is "[]".
    s += std::string(s.size() > 1 ? "," : "") + "{\"point\":\"" +
         std::string(astrekon::key(p.point)) + "\",\"house\":" + std::to_string(h.house) + "}";
  }
  return s + "]";
}

std::string angle_text(double degrees) {
  return fixed_text(degrees, 4);
}

}  // namespace

// Finds the aspects once and prints them in the format asked for. The table and the CSV return on
// their own; what follows them is the JSON.
void run_synastry(const Config& c, std::FILE* out) {
  const Natal a = natal_of(c, *c.natal, c.place);
  const Natal b = natal_of(c, *c.natal2, c.place2);
  astrekon::AspectOptions options = c.aspect_options;
  // Set on a copy, as c is const: the aspects asked for, or else the major ones.
  options.aspects = c.aspects.value_or(astrekon::AspectSet::major());
  // Room for one aspect for each pair of points, so 12 points against 10 make 120 entries; then
  // cut to the number found.
  std::vector<astrekon::ChartAspect> found(a.points.size() * b.points.size());
  found.resize(astrekon::aspects_between(a.points.data(), a.points.size(), b.points.data(),
                                         b.points.size(), options, found.data(), found.size()));
  if (c.format == Format::Table) {
    std::fprintf(out, "Synastry of A %s and B %s\n%s\n", person(c, *c.natal, c.place).c_str(),
                 person(c, *c.natal2, c.place2).c_str(),
                 ephemeris_line(c.options.ephemeris).c_str());
    std::fprintf(out, "%-17s %-15s %-17s %10s %8s\n", "A", "Aspect", "B", "Separation", "Orb");
    for (const astrekon::ChartAspect& x : found) {
      std::fprintf(out, "%-17s %-15s %-17s %10s %8s\n", name_of(x.first).c_str(),
                   std::string(astrekon::name(x.aspect)).c_str(), name_of(x.second).c_str(),
                   angle_text(x.separation).c_str(), angle_text(x.orb).c_str());
    }
    // The tests are crosswise: A's bodies need B's houses, whether or not A has any. A line is
    // left out when the other person has no houses.
    if (has_houses(b)) std::fprintf(out, "A's bodies in B's houses: %s\n", in_houses(a, b).c_str());
    if (has_houses(a)) std::fprintf(out, "B's bodies in A's houses: %s\n", in_houses(b, a).c_str());
    return;
  }
  if (c.format == Format::Csv) {
    std::fprintf(out, "first_person,first,aspect,second_person,second,separation,orb\n");
    for (const astrekon::ChartAspect& x : found) {
      // The persons are the fixed letters A and B, first always from A and second from B, as the
      // lists were passed to aspects_between.
      std::fprintf(out, "A,%s,%s,B,%s,%s,%s\n", name_of(x.first).c_str(),
                   std::string(astrekon::name(x.aspect)).c_str(), name_of(x.second).c_str(),
                   angle_text(x.separation).c_str(), angle_text(x.orb).c_str());
    }
    return;
  }
  std::fprintf(out, "{%s,\"aspects\":[", json_schema("synastry").c_str());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const astrekon::ChartAspect& x = found[i];
    // Each object begins on a new line, with a comma before that line break for all but the first,
    // so no comma trails at the end.
    std::fprintf(out,
                 "%s\n{\"first_person\":\"A\",\"first\":\"%s\",\"aspect\":\"%s\","
                 "\"second_person\":\"B\",\"second\":\"%s\",\"separation\":%s,\"orb\":%s}",
                 i > 0 ? "," : "", name_of(x.first).c_str(),
                 std::string(astrekon::name(x.aspect)).c_str(), name_of(x.second).c_str(),
                 angle_text(x.separation).c_str(), angle_text(x.orb).c_str());
  }
  // The bracket gets a line of its own only after objects; with no aspects the array is "[]".
  std::fputs(found.empty() ? "]" : "\n]", out);
  // Each person's bodies in the other's houses, where the other has houses.
  if (has_houses(b)) std::fprintf(out, ",\"a_in_b\":%s", in_houses_json(a, b).c_str());
  if (has_houses(a)) std::fprintf(out, ",\"b_in_a\":%s", in_houses_json(b, a).c_str());
  std::fputs("}\n", out);
}

// Works in two ways: with an output file it draws a wheel there and writes nothing to out, else it
// lists the points on out. Both take the houses worked out first, so a house system without an
// answer is refused before either begins.
void run_composite(const Config& c, std::FILE* out) {
  const Natal a = natal_of(c, *c.natal, c.place);
  const Natal b = natal_of(c, *c.natal2, c.place2);
  std::optional<astrekon::Angles> angles;
  astrekon::Cusps cusps{};
  // Houses need the charts of both persons; with only one of them the composite goes on without
  // houses or angles.
  if (a.chart && b.chart) {
    astrekon::Angles found;
    const astrekon::ChartStatus status =
        astrekon::composite_houses(*a.chart, *b.chart, c.houses, found, cusps);
    if (status != astrekon::ChartStatus::Ok) {
      throw UsageError(std::string(astrekon::name(c.houses)) +
                       " houses: no answer for the composite meridian at the midpoint latitude");
    }
    // From here on, angles being set also tells that cusps is filled. The code below tests only
    // angles before it reads either.
    angles = found;
  }
  if (!c.output.empty()) {
    // The composite wheel: its bodies, and with both places its houses and angles.
    render::WheelInput in;
    in.title.push_back("Composite of A " + person(c, *c.natal, c.place) + " and B " +
                       person(c, *c.natal2, c.place2));
    in.title.push_back("Bodies at the midpoints; " +
                       std::string(angles ? "houses of the composite meridian at the mean latitude"
                                          : "no places: no houses"));
    std::vector<astrekon::PointMotion> motions;
    for (const astrekon::PointMotion& p : a.points) {
      const int k = static_cast<int>(p.point);
      if (k < astrekon::kFirstBody || k > astrekon::kLastBody) continue;
      for (const astrekon::PointMotion& q : b.points) {
        // Matched by point, not by place in the list, so the two lists may differ; a body that
        // only one person has is left out.
        if (q.point != p.point) continue;
        const double longitude = astrekon::midpoint(p.longitude, q.longitude);
        in.inner.push_back({k, longitude, false});
        // The same longitude goes into both lists: in.inner for the wheel, motions for its
        // aspects.
        motions.push_back({p.point, longitude, 0.0});
      }
    }
    // Without angles in.houses stays as it was, since cusps would hold only zeros.
    if (angles) in.houses = render::WheelHouses{cusps, angles->ascendant, angles->midheaven};
    astrekon::AspectOptions options = c.aspect_options;
    options.aspects = c.aspects.value_or(astrekon::AspectSet::major());
    // Has to come after the loop, as it is given the finished motions. These hold bodies only, so
    // the angles are not among the points passed.
    render::add_wheel_aspects(in, motions, {}, options);
    write_file(c.output, render::wheel_svg(in));
    return;
  }
  const TextStyle style = text_style(c, c.format);
  if (c.format == Format::Table) {
    std::fprintf(out, "Composite of A %s and B %s\n%s\n", person(c, *c.natal, c.place).c_str(),
                 person(c, *c.natal2, c.place2).c_str(),
                 ephemeris_line(c.options.ephemeris).c_str());
    std::fprintf(out, "%-17s %9s %9s %9s  %s\n", "Point", "A", "B", "Composite", "Position");
  } else if (c.format == Format::Csv) {
    std::fprintf(out, "point,a_longitude,b_longitude,longitude,position\n");
  } else {
    std::fprintf(out, "{%s,\"points\":[", json_schema("composite").c_str());
  }
  // Tells whether a point has been written yet. The loop can skip points, so the position in
  // a.points could not decide where a comma goes.
  bool first = true;
  for (const astrekon::PointMotion& p : a.points) {
    const bool angle =
        p.point == astrekon::ChartPoint::Ascendant || p.point == astrekon::ChartPoint::Midheaven;
    // Stays null when B has no such point, and the point is then skipped.
    const astrekon::PointMotion* q = nullptr;
    for (const astrekon::PointMotion& x : b.points) {
      if (x.point == p.point) q = &x;
    }
    // The second test leaves out the two angles when there is no composite meridian, and with that
    // guarantees that angles is set where it is dereferenced below.
    if (q == nullptr || (angle && !angles)) continue;
    // The bodies by midpoints; the angles from the composite meridian.
    double longitude = astrekon::midpoint(p.longitude, q->longitude);
    // Replaces the midpoint just computed. The A and B columns still show each person's own angle,
    // so for these two rows the composite value need not be the midpoint of the two beside it.
    if (p.point == astrekon::ChartPoint::Ascendant) longitude = angles->ascendant;
    if (p.point == astrekon::ChartPoint::Midheaven) longitude = angles->midheaven;
    const std::string position = sign_position(longitude, style);
    if (c.format == Format::Table) {
      std::fprintf(out, "%-17s %9.4f %9.4f %9.4f  %s\n", name_of(p.point).c_str(), p.longitude,
                   q->longitude, longitude, position.c_str());
    } else if (c.format == Format::Csv) {
      // The CSV has the key of the point and seven decimals, where the table has its name and
      // four.
      std::fprintf(out, "%s,%.7f,%.7f,%.7f,%s\n", std::string(astrekon::key(p.point)).c_str(),
                   p.longitude, q->longitude, longitude, position.c_str());
    } else {
      std::fprintf(out,
                   "%s\n{\"point\":\"%s\",\"a_longitude\":%.7f,\"b_longitude\":%.7f,"
                   "\"longitude\":%.7f}",
                   first ? "" : ",", std::string(astrekon::key(p.point)).c_str(), p.longitude,
                   q->longitude, longitude);
    }
    // Reached only by points that were written, as the skipped ones leave the loop body earlier.
    first = false;
  }
  if (c.format == Format::Json) {
    std::fputs("\n]", out);
    // The cusps are added only when they were computed, so a reader of the JSON must allow for the
    // field being absent.
    if (angles) {
      std::fputs(",\"cusps\":[", out);
      for (std::size_t i = 0; i < cusps.size(); ++i) {
        std::fprintf(out, "%s%.7f", i > 0 ? "," : "", cusps[i]);
      }
      std::fputs("]", out);
    }
    std::fputs("}\n", out);
  } else if (c.format == Format::Table && angles) {
    for (std::size_t i = 0; i < cusps.size(); ++i) {
      // "House " and the number padded to 11 make 17 characters, the width of the Point column, so
      // the cusps stand under the first column of longitudes. Houses count from 1, the array from
      // 0.
      std::fprintf(out, "House %-11zu %9.4f  %s\n", i + 1, cusps[i],
                   sign_position(cusps[i], style).c_str());
    }
  }
}

}  // namespace astrekon::cli
