#include "cli_row.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "astrekon/speed.hpp"

namespace astrekon::cli {
namespace {

double delta_t_for(const Config& c, double jd) {
  return c.delta_t ? *c.delta_t : astrekon::delta_t_at(jd);
}

}  // namespace

Row make_row(const Config& c, double jd) {
  Row r;
  r.jd = jd;
  if (c.tt) {
    r.jd_tt = jd;
    r.jd_ut = jd - astrekon::delta_t_at(jd) / 86400.0;
  } else {
    r.delta_t = delta_t_for(c, jd);
    r.jd_tt = astrekon::tt_of_ut(jd, *r.delta_t);
    r.jd_ut = jd;
  }
  if (c.sidereal) r.ayanamsa = astrekon::ayanamsa_of(*c.sidereal, r.jd_tt);
  if (!c.zone.empty()) r.local = local_time_at(r.jd_ut, c.zone);
  return r;
}

std::string zodiac_name(const astrekon::SiderealZodiac& zodiac) {
  std::string name = zodiac.user_defined ? "user" : std::string(astrekon::name(zodiac.ayanamsa));
  return zodiac.true_equinox ? name : name + ":mean";
}

// The options of a row's moment: with --sidereal, its ayanamsa is the offset.
astrekon::Options options_for(const Config& c, const Row& r) {
  astrekon::Options options = c.options;
  if (r.ayanamsa) options.offset = static_cast<float>(-*r.ayanamsa);
  return options;
}

// The chart of a row's moment with --at, in the zodiac of its bodies, and the points of
// --points.
void add_chart(const Config& c, Row& r) {
  if (c.place) {
    astrekon::ChartOptions options;
    options.system = c.houses;
    options.fallback = c.houses_fallback;
    options.offset = static_cast<double>(options_for(c, r).offset);
    r.chart = astrekon::compute_chart(r.jd_ut, r.jd_tt, *c.place, options);
  }
  if (c.points.empty()) return;
  r.points.resize(c.points.size());
  r.points.resize(astrekon::point_motions(
      astrekon::Moment::from_julian_day(r.jd_tt), options_for(c, r), r.chart ? &*r.chart : nullptr,
      c.points.data(), c.points.size(), r.points.data(), r.points.size()));
}

// A chart whose houses have no answer, as the one-line message of a bad command line.
void check_chart(const Config& c, const Row& r) {
  if (!r.chart || r.chart->status == astrekon::ChartStatus::Ok) return;
  if (r.chart->status == astrekon::ChartStatus::InvalidArguments) {
    throw UsageError(
        "no chart for this moment: the obliquity of the ecliptic is beyond its model's span");
  }
  const std::string lat = std::to_string(c.place->latitude);
  const std::string at = " at latitude " + lat.substr(0, lat.find('.') + 3);
  if (r.chart->fallback_used) {
    throw UsageError(std::string(astrekon::name(c.houses)) + " houses and the fallback " +
                     std::string(astrekon::name(r.chart->system)) + " have no answer" + at +
                     ": give another --houses-fallback (porphyry answers everywhere but at the "
                     "poles)");
  }
  throw UsageError(std::string(astrekon::name(c.houses)) + " houses have no answer" + at +
                   ": give --houses-fallback porphyry or another --houses");
}

void add_speeds(Row& r, const Config& c, const astrekon::Speeds* given) {
  astrekon::Speeds speeds{};
  // The default ephemeris gives each position its speed in the same computation (the offset of
  // a sidereal zodiac, constant within it, leaves it as the tropical one).
  const bool carried = c.options.ephemeris == astrekon::Ephemeris::Refitted;
  if (c.speed && given != nullptr) {
    speeds = *given;
  } else if (c.speed && carried) {
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      speeds[slot] = r.positions.slots[slot].longitude_speed;
    }
  } else if (c.speed && c.tt) {
    astrekon::longitude_speeds(r.jd_tt, c.options, speeds);  // each longitude_speed
  } else if (c.speed) {
    astrekon::longitude_speeds_ut(r.jd, c.delta_t ? *c.delta_t : std::nan(""), c.options, speeds);
  }
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (!c.speed) {
      r.speed[slot] = std::numeric_limits<double>::quiet_NaN();  // not asked for: null
    } else if (r.positions.slots[slot].computed) {
      r.speed[slot] = speeds[slot];
    }
  }
}

}  // namespace astrekon::cli
