// The angles and the house cusps from the RAMC, the latitude and the obliquity.
//
// Notation: armc is the right ascension of the meridian, phi the latitude, eps the obliquity,
// all in degrees.  Every construction below projects a point of the celestial sphere onto the
// ecliptic in one of three ways: along an hour circle (the ecliptic degree of a right
// ascension), along a circle of ecliptic latitude, or as the "ascendant" of a great circle
// through the north and south points of the horizon given by its pole height.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "astrekon/chart.hpp"
#include "chart/degrees.hpp"
#include "chart/houses.hpp"

namespace astrekon {
namespace chart {
namespace {

// The obliquities the constructions are asked for: the Earth's lies within 22.0..24.5 degrees
// over its 41,000-year cycle; far outside that (a polynomial taken beyond its span) the ecliptic
// and the equator come so close or so far apart that the cusps lose their meaning.
constexpr double kLeastObliquity = 20.0;
constexpr double kGreatestObliquity = 30.0;

}  // namespace

// The ecliptic degree on a great circle through the north and south points of the horizon:
// the ascendant of a sphere whose meridian has the right ascension ramc and whose pole stands
// at the height whose tangent is rise / run (run >= 0 for a height within -90..90; the horizon
// itself: sin phi, cos phi; the equator: 0, 1), so that a height of 90 needs no infinity.
// Given: ramc, degrees; rise, run; eps, degrees.  Returns: ecliptic longitude, degrees 0..360.
double ascendant_of(double ramc, double rise, double run, double eps) {
  return revolution(atan2d(cosd(ramc) * run, -(sind(ramc) * cosd(eps) * run + rise * sind(eps))));
}

// The ecliptic degree with a right ascension (on its hour circle): tan l = tan ra / cos eps.
double degree_of_right_ascension(double ra, double eps) {
  return revolution(atan2d(sind(ra), cosd(ra) * cosd(eps)));
}

// The ecliptic degree of a point of the equator along its circle of ecliptic latitude.
double degree_of_equator_point(double ra, double eps) {
  return revolution(atan2d(sind(ra) * cosd(eps), cosd(ra)));
}

// The declination of an ecliptic degree, degrees.
double declination_of(double longitude, double eps) {
  return asind(sind(eps) * sind(longitude));
}

// The ascensional difference of a declination at a latitude, degrees; NaN where the point
// never rises or never sets (|tan phi tan delta| > 1).
double ascensional_difference(double declination, double tan_phi) {
  const double s = tan_phi * tand(declination);
  if (!(std::fabs(s) <= 1.0)) return NAN;
  return asind(s);
}

// A Placidus cusp: the ecliptic degree that has gone the fraction f of its own diurnal
// semi-arc past the meridian (upper: houses 11 and 12, RA = armc + f (90 + AD)) or still has
// the fraction f of its nocturnal semi-arc to go to the lower meridian (lower: houses 2 and 3,
// RA = armc + 180 - f (90 - AD)).  The right ascension is the fixed point of that relation,
// found by the secant method on its residual from the first two steps of the plain iteration
// (which contracts wherever every degree rises and sets); NaN if it does not settle.
double placidus_cusp(double armc, double tan_phi, double eps, double f, bool upper) {
  // The right ascension the relation gives for a trial one.
  const auto next = [&](double ra) {
    const double ad =
        ascensional_difference(declination_of(degree_of_right_ascension(ra, eps), eps), tan_phi);
    return upper ? armc + f * (90.0 + ad) : armc + 180.0 - f * (90.0 - ad);
  };
  double a = next(upper ? armc + f * 90.0 : armc + 180.0 - f * 90.0);
  double b = next(a);
  double residual_a = b - a;
  for (int i = 0; i < 100 && std::isfinite(b); ++i) {
    const double residual_b = next(b) - b;
    if (std::isnan(residual_b)) return NAN;
    if (std::fabs(residual_b) < 1e-11) return degree_of_right_ascension(b, eps);
    const double slope = residual_b - residual_a;
    // A flat secant (or one that would leap off) falls back on a step of the plain iteration.
    const double step = std::fabs(slope) > 1e-300 ? -residual_b * (b - a) / slope : residual_b;
    a = b;
    residual_a = residual_b;
    b += std::fabs(step) < 90.0 ? step : residual_b;
  }
  return NAN;
}

// A Regiomontanus cusp: the house circle through the north and south points cutting the
// equator h degrees east of the meridian has the pole height atan(tan phi sin h).
double regiomontanus_cusp(double armc, double tan_phi, double eps, double h) {
  return ascendant_of(armc + h - 90.0, tan_phi * sind(h), 1.0, eps);
}

// True when the cusps run forward through the zodiac once: the forward arcs from each to the
// next add up to one turn (and none is NaN).
bool in_zodiacal_order(const Cusps& cusps) {
  double total = 0.0;
  for (std::size_t i = 0; i < cusps.size(); ++i) {
    const double arc = forward_arc(cusps[i], cusps[(i + 1) % cusps.size()]);
    if (std::isnan(arc)) return false;
    total += arc;
  }
  return std::fabs(total - 360.0) < 1e-6;
}

// Houses 11, 12, 2 and 3 of a quadrant system (indices 10, 11, 1, 2), given the angles; the
// rest follow from the angles and by opposition.
void fill_from_quadrant(const Angles& a, double c11, double c12, double c2, double c3,
                        Cusps& cusps) {
  cusps[0] = a.ascendant;
  cusps[1] = c2;
  cusps[2] = c3;
  cusps[9] = a.midheaven;
  cusps[10] = c11;
  cusps[11] = c12;
  for (std::size_t i = 3; i < 9; ++i) cusps[i] = revolution(cusps[(i + 6) % 12] + 180.0);
}

// Every cusp 30 degrees after the one before, from the first.
void fill_equal(double first, Cusps& cusps) {
  for (std::size_t i = 0; i < cusps.size(); ++i) {
    cusps[i] = revolution(first + 30.0 * static_cast<double>(i));
  }
}

ChartStatus angles_from_armc(double armc, double latitude, double eps, Angles& a) {
  a = Angles{};
  if (!std::isfinite(armc) || !(eps >= kLeastObliquity && eps <= kGreatestObliquity) ||
      !(std::fabs(latitude) <= 90.0)) {
    return ChartStatus::InvalidArguments;
  }
  if (std::fabs(latitude) == 90.0) return ChartStatus::Pole;
  const double sin_phi = sind(latitude);
  const double cos_phi = cosd(latitude);
  a.midheaven = degree_of_right_ascension(armc, eps);
  a.ascendant = ascendant_of(armc, sin_phi, cos_phi, eps);
  if (forward_arc(a.midheaven, a.ascendant) >= 180.0) {
    a.ascendant = revolution(a.ascendant + 180.0);
    a.ascendant_reversed = true;
  }
  a.descendant = revolution(a.ascendant + 180.0);
  a.imum_coeli = revolution(a.midheaven + 180.0);
  // The prime vertical is the horizon of a sphere whose meridian is armc + 180 and whose pole
  // height is the colatitude; of its two crossings with the ecliptic the vertex is the western
  // (a negative run, south of the equator, gives the other crossing first).
  a.vertex = ascendant_of(armc + 180.0, cos_phi, sin_phi, eps);
  if (forward_arc(a.midheaven, a.vertex) < 180.0) a.vertex = revolution(a.vertex + 180.0);
  a.antivertex = revolution(a.vertex + 180.0);
  a.east_point = ascendant_of(armc, 0.0, 1.0, eps);
  return ChartStatus::Ok;
}

ChartStatus houses_with_offset(double armc_given, double latitude, double eps, HouseSystem system,
                               double offset, Angles& angles, Cusps& cusps) {
  cusps.fill(0.0);
  // The cusps add arcs to the RAMC: taken within one turn first (exactly, by fmod), so that an
  // RAMC of many turns does not swallow them.  An RAMC within 0..360 is left as it is.
  double armc = std::isfinite(armc_given) ? std::fmod(armc_given, 360.0) : armc_given;
  if (armc < 0.0) armc += 360.0;
  const ChartStatus status = angles_from_armc(armc, latitude, eps, angles);
  if (status != ChartStatus::Ok) return status;
  const Angles& a = angles;
  const double tan_phi = tand(latitude);
  const bool polar = std::fabs(latitude) >= 90.0 - eps;
  switch (system) {
    case HouseSystem::Placidus: {
      if (polar) return ChartStatus::NoHouses;
      fill_from_quadrant(a, placidus_cusp(armc, tan_phi, eps, 1.0 / 3.0, true),
                         placidus_cusp(armc, tan_phi, eps, 2.0 / 3.0, true),
                         placidus_cusp(armc, tan_phi, eps, 2.0 / 3.0, false),
                         placidus_cusp(armc, tan_phi, eps, 1.0 / 3.0, false), cusps);
      break;
    }
    case HouseSystem::Koch: {
      if (polar) return ChartStatus::NoHouses;
      // The MC degree rose one diurnal semi-arc of its own before now; the cusps are the
      // ascendants of the sidereal times that divide that semi-arc (before) and as much after.
      const double dsa = 90.0 + ascensional_difference(declination_of(a.midheaven, eps), tan_phi);
      const double s = sind(latitude);
      const double c = cosd(latitude);
      fill_from_quadrant(a, ascendant_of(armc - dsa * 2.0 / 3.0, s, c, eps),
                         ascendant_of(armc - dsa / 3.0, s, c, eps),
                         ascendant_of(armc + dsa / 3.0, s, c, eps),
                         ascendant_of(armc + dsa * 2.0 / 3.0, s, c, eps), cusps);
      break;
    }
    case HouseSystem::Regiomontanus:
      fill_from_quadrant(a, regiomontanus_cusp(armc, tan_phi, eps, 30.0),
                         regiomontanus_cusp(armc, tan_phi, eps, 60.0),
                         regiomontanus_cusp(armc, tan_phi, eps, 120.0),
                         regiomontanus_cusp(armc, tan_phi, eps, 150.0), cusps);
      break;
    case HouseSystem::Campanus: {
      // The prime vertical divided h degrees from the zenith: the house circle through that
      // point cuts the equator at atan(tan h cos phi) from the meridian.
      std::array<double, 4> h = {30.0, 60.0, 120.0, 150.0};
      for (double& x : h) x = atan2d(sind(x) * cosd(latitude), cosd(x));
      fill_from_quadrant(a, regiomontanus_cusp(armc, tan_phi, eps, h[0]),
                         regiomontanus_cusp(armc, tan_phi, eps, h[1]),
                         regiomontanus_cusp(armc, tan_phi, eps, h[2]),
                         regiomontanus_cusp(armc, tan_phi, eps, h[3]), cusps);
      break;
    }
    case HouseSystem::Porphyry: {
      const double upper = forward_arc(a.midheaven, a.ascendant);
      const double lower = 180.0 - upper;
      fill_from_quadrant(a, revolution(a.midheaven + upper / 3.0),
                         revolution(a.midheaven + upper * 2.0 / 3.0),
                         revolution(a.ascendant + lower / 3.0),
                         revolution(a.ascendant + lower * 2.0 / 3.0), cusps);
      break;
    }
    case HouseSystem::Alcabitius: {
      // The ascendant's diurnal semi-arc (RAMC to its right ascension) and nocturnal one
      // (to the RAMC + 180) trisected in right ascension, along hour circles.
      const double dsa = 90.0 + ascensional_difference(declination_of(a.ascendant, eps), tan_phi);
      const double nsa = 180.0 - dsa;
      fill_from_quadrant(a, degree_of_right_ascension(armc + dsa / 3.0, eps),
                         degree_of_right_ascension(armc + dsa * 2.0 / 3.0, eps),
                         degree_of_right_ascension(armc + 180.0 - nsa * 2.0 / 3.0, eps),
                         degree_of_right_ascension(armc + 180.0 - nsa / 3.0, eps), cusps);
      break;
    }
    case HouseSystem::Equal:
      fill_equal(a.ascendant, cusps);
      break;
    case HouseSystem::WholeSign:
      // The signs of the zodiac in use: the offset enters before the sign is taken.
      fill_equal(std::floor(revolution(a.ascendant + offset) / 30.0) * 30.0 - offset, cusps);
      break;
    case HouseSystem::Morinus:
      for (std::size_t i = 0; i < cusps.size(); ++i) {
        // House 10 at the RAMC, every house 30 degrees of right ascension further.
        const double ra = armc + 30.0 * static_cast<double>((i + 3) % 12);
        cusps[i] = degree_of_equator_point(ra, eps);
      }
      break;
    case HouseSystem::Topocentric:
    case HouseSystem::Meridian:
    case HouseSystem::Vehlow:
    case HouseSystem::Sripati:
    case HouseSystem::EqualMidheaven:
    case HouseSystem::Horizontal:
    case HouseSystem::Apc:
    case HouseSystem::Krusinski:
    case HouseSystem::Carter:
      if (more_house_cusps(armc, latitude, eps, system, a, cusps) != ChartStatus::Ok) {
        cusps.fill(0.0);
        return ChartStatus::NoHouses;
      }
      break;
  }
  if (!in_zodiacal_order(cusps)) {
    cusps.fill(0.0);
    return ChartStatus::NoHouses;
  }
  return ChartStatus::Ok;
}

}  // namespace chart

ChartStatus houses_from_armc(double armc, double latitude, double obliquity, HouseSystem system,
                             Angles& angles, Cusps& cusps) {
  return chart::houses_with_offset(armc, latitude, obliquity, system, 0.0, angles, cusps);
}

namespace {

struct SystemName {
  HouseSystem system;
  std::string_view name;
  char letter;
};

constexpr std::array<SystemName, kHouseSystems> kSystemNames = {{
    {HouseSystem::Placidus, "placidus", 'P'},
    {HouseSystem::Koch, "koch", 'K'},
    {HouseSystem::Regiomontanus, "regiomontanus", 'R'},
    {HouseSystem::Campanus, "campanus", 'C'},
    {HouseSystem::Porphyry, "porphyry", 'O'},
    {HouseSystem::Alcabitius, "alcabitius", 'B'},
    {HouseSystem::Equal, "equal", 'A'},
    {HouseSystem::WholeSign, "whole-sign", 'W'},
    {HouseSystem::Morinus, "morinus", 'M'},
    {HouseSystem::Topocentric, "topocentric", 'T'},
    {HouseSystem::Meridian, "meridian", 'X'},
    {HouseSystem::Vehlow, "vehlow", 'V'},
    {HouseSystem::Sripati, "sripati", 'S'},
    {HouseSystem::EqualMidheaven, "equal-mc", 'D'},
    {HouseSystem::Horizontal, "horizontal", 'H'},
    {HouseSystem::Apc, "apc", 'Y'},
    {HouseSystem::Krusinski, "krusinski", 'U'},
    {HouseSystem::Carter, "carter", 'F'},
}};

}  // namespace

std::string_view name(HouseSystem system) {
  for (const SystemName& s : kSystemNames) {
    if (s.system == system) return s.name;
  }
  return "unknown";
}

std::optional<HouseSystem> house_system_named(std::string_view text) {
  if (text.size() == 1) {
    for (const SystemName& s : kSystemNames) {
      if (chart::upper_ascii(text[0]) == s.letter) return s.system;
    }
    return std::nullopt;
  }
  if (chart::same_name(text, "whole") || chart::same_name(text, "wholesign")) {
    return HouseSystem::WholeSign;
  }
  // Other names the systems go by.
  constexpr std::array<SystemName, 4> kOtherNames = {{
      {HouseSystem::Topocentric, "polich-page", 0},
      {HouseSystem::Meridian, "axial", 0},
      {HouseSystem::Horizontal, "azimuthal", 0},
      {HouseSystem::Carter, "poli-equatorial", 0},
  }};
  for (const SystemName& s : kOtherNames) {
    if (chart::same_name(text, s.name)) return s.system;
  }
  for (const SystemName& s : kSystemNames) {
    if (chart::same_name(text, s.name)) return s.system;
  }
  return std::nullopt;
}

}  // namespace astrekon
