// `astrekon chart`: the wheel of one chart as SVG, with the bodies of a second moment in a ring
// outside it (--transits) and the aspect lines between them.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "cli_chart.hpp"
#include "cli_commands.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"
#include "file_output.hpp"
#include "render/wheel.hpp"
#include "render/wheel_aspects.hpp"

namespace astrekon::cli {
namespace {

// Turns a parsed Config into a filled render::WheelInput and writes the drawing made from it.
// run_chart leads: ring_at computes the bodies and motions of each moment, the houses and title
// lines follow, and the aspects found among the motions are translated into positions in the
// rings' body lists by slot_of. The helpers keep no state of their own; everything passes through
// Config, Ring and WheelInput. The aspect kinds must be listed before the aspects, which refer to
// them by index.
std::string text(std::string_view v) {
  return std::string(v);
}

// Only a leading ASCII letter changes, so "porphyry" becomes "Porphyry"; an empty string or one
// starting with anything else comes back as it was.
std::string capitalised(std::string_view v) {
  std::string s(v);
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// The options of one moment's positions: with --sidereal its ayanamsa is the offset.
astrekon::Options options_at(const Config& c, double jd_tt) {
  astrekon::Options options = c.options;
  if (c.sidereal) options.offset = static_cast<float>(-astrekon::ayanamsa_of(*c.sidereal, jd_tt));
  return options;
}

// One ring of the wheel: the bodies asked for at a moment, with their motions for the aspects.
struct Ring {
  double jd = 0.0;  // the moment as given (UT, or TT with --tt)
  double jd_tt = 0.0;
  std::vector<render::WheelBody> bodies;
  std::vector<astrekon::PointMotion> motions;
};

Ring ring_at(const Config& c, double jd) {
  Ring r;
  r.jd = jd;
  r.jd_tt = to_tt(c, jd);
  const astrekon::Options options = options_at(c, r.jd_tt);
  const astrekon::Moment moment = astrekon::Moment::from_julian_day(r.jd_tt);
  const astrekon::Positions p = astrekon::compute(moment, options);
  std::array<astrekon::PointMotion, astrekon::kLastBody> motions{};
  const std::size_t n = astrekon::body_motions(moment, options, motions.data(), motions.size());
  for (std::size_t i = 0; i < n; ++i) {
    const astrekon::Body body = static_cast<astrekon::Body>(static_cast<int>(motions[i].point));
    const astrekon::BodyPosition& b = p[body];
    if (!astrekon::has_position(body, moment.t(), options.ephemeris)) {
      // A minor body outside the span of its ephemeris is left off the wheel, and said so.
      std::fprintf(stderr, "astrekon: note: no position for %s at %s: %s\n",
                   text(astrekon::name(body)).c_str(), iso_time(jd, ' ').c_str(),
                   outside_span_reason().c_str());
      continue;
    }
    if (!std::isfinite(b.longitude) || !std::isfinite(motions[i].longitude)) {
      throw std::runtime_error("no position for " + text(astrekon::name(body)) + " at " +
                               iso_time(jd, ' ') + ": " + kUnavailableReason);
    }
    r.bodies.push_back({astrekon::index(body), static_cast<double>(b.longitude), b.retrograde()});
    r.motions.push_back(motions[i]);
  }
  // The points of --points (the lots with the chart of the place), each as a body of the ring.
  if (!c.points.empty()) {
    std::optional<astrekon::Chart> chart;
    if (c.place) {
      astrekon::ChartOptions chart_options;
      chart_options.offset = static_cast<double>(options.offset);
      const double jd_ut = c.tt ? from_tt(Config{}, r.jd_tt) : jd;
      chart = astrekon::compute_chart(jd_ut, r.jd_tt, *c.place, chart_options);
    }
    std::vector<astrekon::PointMotion> more(c.points.size());
    more.resize(astrekon::point_motions(moment, options, chart ? &*chart : nullptr, c.points.data(),
                                        c.points.size(), more.data(), more.size()));
    for (const astrekon::PointMotion& m : more) {
      r.bodies.push_back({static_cast<int>(m.point), m.longitude, false});
      r.motions.push_back(m);
    }
  }
  return r;
}

std::string moment_line(const Config& c, const char* what, double jd) {
  std::string line = std::string(what) + iso_time(jd, ' ', true) + (c.tt ? " TT" : " UT");
  // local_time_at expects UT, so a moment given in TT gets no local time.
  if (!c.zone.empty() && !c.tt) line += ", " + local_text(local_time_at(jd, c.zone));
  return line;
}

}  // namespace

void run_chart(const Config& c) {
  const Ring inner = ring_at(c, *c.when);
  std::optional<Ring> outer;
  if (c.transits) outer = ring_at(c, *c.transits);

  render::WheelInput in;
  in.title.push_back("Chart of " + iso_time(inner.jd, ' ', true) + (c.tt ? " TT" : " UT") +
                     (c.place ? " at " + place_title(c) : ""));
  if (!c.place) in.title.push_back("No place: no houses, the first point of Aries at the left");
  in.title.push_back(moment_line(c, c.synastry ? "Inner ring: A, born " : "Moment: ", inner.jd));
  in.inner = inner.bodies;
  if (c.place) {
    astrekon::ChartOptions options;
    options.system = c.houses;
    options.fallback = c.houses_fallback;
    options.offset = static_cast<double>(options_at(c, inner.jd_tt).offset);
    const double jd_ut = c.tt ? from_tt(Config{}, inner.jd_tt) : inner.jd;
    const astrekon::Chart chart = astrekon::compute_chart(jd_ut, inner.jd_tt, *c.place, options);
    if (chart.status != astrekon::ChartStatus::Ok) {
      throw UsageError(text(astrekon::name(c.houses)) +
                       " houses: " + text(astrekon::name(chart.status)) +
                       " (give --houses-fallback porphyry or another --houses)");
    }
    in.houses = render::WheelHouses{chart.cusps, chart.angles.ascendant, chart.angles.midheaven};
    in.title.push_back(
        "Place: " + place_title(c) + ", houses: " + capitalised(astrekon::name(chart.system)) +
        (chart.fallback_used
             ? " (the fallback: " + text(astrekon::name(c.houses)) + " has no answer here)"
             : ""));
  }
  std::string zodiac = "Zodiac: tropical";
  if (c.sidereal) {
    char value[32];
    std::snprintf(value, sizeof value, "%.4f", astrekon::ayanamsa_of(*c.sidereal, inner.jd_tt));
    zodiac =
        "Zodiac: sidereal, " + text(zodiac_name(*c.sidereal)) + " (ayanamsa " + value + " degrees)";
  } else if (c.options.offset != 0.0F) {
    zodiac += ", offset " +
              (c.offset_text.empty() ? std::to_string(c.options.offset) : c.offset_text) +
              " degrees";
  }
  // Where the default takes the written tables for Mercury to Pluto (outside 0-3000), it says so.
  const auto written = [&c](double jd_tt) {
    return astrekon::source_of(astrekon::Body::Mars, astrekon::centuries_since_1900(jd_tt),
                               c.options.ephemeris) == "written tables";
  };
  in.title.push_back(zodiac + "; " + ephemeris_line(c.options.ephemeris) +
                     (written(inner.jd_tt) || (outer && written(outer->jd_tt))
                          ? " (Mercury to Pluto from the written tables, outside 0-3000)"
                          : ""));
  if (extrapolated(inner.jd) || (outer && extrapolated(outer->jd))) {
    in.title.push_back("Extrapolated: outside the years " + std::to_string(kFirstTrustedYear) +
                       " to " + std::to_string(kLastTrustedYear) +
                       " the positions are good for (--any-epoch)");
  }
  if (outer) {
    in.outer = outer->bodies;
    in.title.push_back(c.synastry ? moment_line(c, "Outer ring: B, born ", outer->jd)
                                  : moment_line(c, "Outer ring: the bodies at ", outer->jd));
  }

  // The aspects: among the chart's bodies and angles, or from them to the outer ring's.
  astrekon::AspectOptions options = c.aspect_options;
  options.aspects = c.aspects.value_or(astrekon::AspectSet::major());
  render::add_wheel_aspects(in, inner.motions,
                            outer ? outer->motions : std::vector<astrekon::PointMotion>{}, options);
  write_file(c.output, render::wheel_svg(in));
}

}  // namespace astrekon::cli
