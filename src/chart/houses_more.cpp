// The house systems Topocentric to Carter, and Gauquelin's sectors.
//
// Notation as in houses.cpp: armc the right ascension of the meridian, phi the latitude, eps the
// obliquity, degrees.  Horizontal and APC houses are great circles through a fixed axis (the
// zenith, the north point of the horizon) and a point that divides something; their cusps are
// found as vectors in the frame of the meridian: x toward the equator's point on the upper
// meridian, y toward the equator's east point, z toward the north celestial pole.
#include <array>
#include <cmath>

#include "astrekon/chart.hpp"
#include "chart/degrees.hpp"
#include "chart/houses.hpp"

namespace astrekon::chart {
namespace {

struct Vector {
  double x = 0.0, y = 0.0, z = 0.0;
};

Vector operator*(double k, const Vector& v) {
  return {k * v.x, k * v.y, k * v.z};
}
Vector operator+(const Vector& a, const Vector& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector operator-(const Vector& a, const Vector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(const Vector& a, const Vector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector cross(const Vector& a, const Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The direction of hour angle h (degrees west of the meridian) and declination dec.
Vector of_hour_angle(double h, double dec) {
  return {cosd(dec) * cosd(h), -cosd(dec) * sind(h), sind(dec)};
}

// The ecliptic degree where the great circle through the axis and the point `through` crosses
// the ecliptic, on the half of that circle (from the axis to its opposite) that holds the
// point.  Given: axis and through, unit vectors in the meridian's frame; armc, eps, degrees.
// Returns: ecliptic longitude, degrees 0..360.
double degree_on_circle(const Vector& axis, const Vector& through, double armc, double eps) {
  const Vector ecliptic_pole{-sind(eps) * sind(armc), -sind(eps) * cosd(armc), cosd(eps)};
  Vector d = cross(cross(axis, through), ecliptic_pole);
  if (dot(d, through - dot(through, axis) * axis) < 0.0) d = -1.0 * d;
  // Back to the equinox's frame, then the longitude in the ecliptic.
  const double x = d.x * cosd(armc) - d.y * sind(armc);
  const double y = d.x * sind(armc) + d.y * cosd(armc);
  return revolution(atan2d(y * cosd(eps) + d.z * sind(eps), x));
}

// The right ascension of an ecliptic degree, degrees 0..360.
double right_ascension_of(double longitude, double eps) {
  return revolution(atan2d(sind(longitude) * cosd(eps), cosd(longitude)));
}

// Horizontal houses: the horizon divided in azimuth from its point beneath the MC (the south
// point where the MC culminates south of the zenith, the north point where north of it) toward
// the east, 30 degrees a house, each division projected onto the ecliptic by the vertical
// circle through it (house 10 the MC, house 1 where the prime vertical meets the ecliptic in
// the east).  An MC at the zenith itself has no houses.
bool horizontal(const Angles& a, double armc, double latitude, double eps, Cusps& cusps) {
  const Vector zenith{cosd(latitude), 0.0, sind(latitude)};
  // The MC's declination less the latitude: positive where it culminates north of the zenith.
  const double north_of_zenith = declination_of(a.midheaven, eps) - latitude;
  // An MC at the zenith itself: every vertical circle meets the ecliptic there or opposite,
  // and the houses shrink to nothing.
  if (std::fabs(north_of_zenith) < 1e-9) return false;
  const double side =
      north_of_zenith > 0.0 || (north_of_zenith == 0.0 && latitude < 0.0) ? -1.0 : 1.0;
  const Vector meridian{side * sind(latitude), 0.0, -side * cosd(latitude)};
  const Vector east{0.0, 1.0, 0.0};
  const auto cusp = [&](double azimuth) {
    return degree_on_circle(zenith, cosd(azimuth) * meridian + sind(azimuth) * east, armc, eps);
  };
  fill_from_quadrant(a, cusp(30.0), cusp(60.0), cusp(120.0), cusp(150.0), cusps);
  cusps[0] = cusp(90.0);
  cusps[6] = revolution(cusps[0] + 180.0);
  return true;
}

// APC houses (ascendant parallel circle): the parallel of declination of the ascendant, each
// of its arcs between the horizon and the meridian (the diurnal semi-arc on either side of the
// meridian, the nocturnal on either side of the lower meridian) divided in three in hour angle,
// projected onto the ecliptic by the great circles through the north and south points of the
// horizon.  The western houses are not opposite the eastern ones: the parallel is the
// ascendant's, not the descendant's.
void apc(const Angles& a, double armc, double latitude, double eps, Cusps& cusps) {
  const double dec = declination_of(a.ascendant, eps);
  // The ascendant's diurnal semi-arc; where it never rises or sets (at the poles' edge) the
  // horizon is the only circle it crosses, at a quarter turn.
  double dsa = 90.0 + ascensional_difference(dec, tand(latitude));
  if (std::isnan(dsa)) dsa = 90.0;
  const double nsa = 180.0 - dsa;
  const Vector north{-sind(latitude), 0.0, cosd(latitude)};
  const auto cusp = [&](double hour_angle) {
    return degree_on_circle(north, of_hour_angle(hour_angle, dec), armc, eps);
  };
  fill_from_quadrant(a, cusp(-dsa / 3.0), cusp(-dsa * 2.0 / 3.0), cusp(-dsa - nsa / 3.0),
                     cusp(-dsa - nsa * 2.0 / 3.0), cusps);
  cusps[4] = cusp(dsa + nsa * 2.0 / 3.0);
  cusps[5] = cusp(dsa + nsa / 3.0);
  cusps[7] = cusp(dsa * 2.0 / 3.0);
  cusps[8] = cusp(dsa / 3.0);
}

// Krusinski houses: the great circle through the ascendant and the zenith divided in twelve
// from the ascendant (house 10 at the zenith), each division projected onto the ecliptic along
// its hour circle.
void krusinski(const Angles& a, double armc, double latitude, double eps, Cusps& cusps) {
  const double ra = right_ascension_of(a.ascendant, eps);
  const Vector rising = of_hour_angle(armc - ra, declination_of(a.ascendant, eps));
  const Vector zenith{cosd(latitude), 0.0, sind(latitude)};
  const auto cusp = [&](double arc) {
    const Vector p = cosd(arc) * rising + sind(arc) * zenith;
    return degree_of_right_ascension(armc + atan2d(p.y, p.x), eps);
  };
  fill_from_quadrant(a, cusp(60.0), cusp(30.0), cusp(-30.0), cusp(-60.0), cusps);
}

}  // namespace

ChartStatus more_house_cusps(double armc, double latitude, double eps, HouseSystem system,
                             const Angles& a, Cusps& cusps) {
  const double tan_phi = tand(latitude);
  switch (system) {
    case HouseSystem::Topocentric: {
      // The house circles through the north and south points at the RAMC + 30, + 60 (houses 11,
      // 12) and + 120, + 150 (houses 2, 3), their pole heights' tangents 1/3 and 2/3 of the
      // latitude's.
      const auto cusp = [&](double h, double k) {
        return ascendant_of(armc + h - 90.0, tan_phi * k, 1.0, eps);
      };
      fill_from_quadrant(a, cusp(30.0, 1.0 / 3.0), cusp(60.0, 2.0 / 3.0), cusp(120.0, 2.0 / 3.0),
                         cusp(150.0, 1.0 / 3.0), cusps);
      break;
    }
    case HouseSystem::Meridian:
      for (std::size_t i = 0; i < cusps.size(); ++i) {
        // House 10 at the RAMC, each house 30 degrees of right ascension further.
        cusps[i] = degree_of_right_ascension(armc + 30.0 * static_cast<double>((i + 3) % 12), eps);
      }
      break;
    case HouseSystem::Vehlow:
      fill_equal(a.ascendant - 15.0, cusps);
      break;
    case HouseSystem::EqualMidheaven:
      fill_equal(a.midheaven + 90.0, cusps);
      break;
    case HouseSystem::Sripati: {
      // Porphyry's cusps, then each house begins midway between its Porphyry cusp and the one
      // before.
      const double upper = forward_arc(a.midheaven, a.ascendant);
      const double lower = 180.0 - upper;
      Cusps porphyry{};
      fill_from_quadrant(a, revolution(a.midheaven + upper / 3.0),
                         revolution(a.midheaven + upper * 2.0 / 3.0),
                         revolution(a.ascendant + lower / 3.0),
                         revolution(a.ascendant + lower * 2.0 / 3.0), porphyry);
      for (std::size_t i = 0; i < cusps.size(); ++i) {
        const double before = porphyry[(i + 11) % 12];
        cusps[i] = revolution(before + forward_arc(before, porphyry[i]) / 2.0);
      }
      break;
    }
    case HouseSystem::Horizontal:
      if (!horizontal(a, armc, latitude, eps, cusps)) return ChartStatus::NoHouses;
      break;
    case HouseSystem::Apc:
      apc(a, armc, latitude, eps, cusps);
      break;
    case HouseSystem::Krusinski:
      krusinski(a, armc, latitude, eps, cusps);
      break;
    case HouseSystem::Carter: {
      // House 1 at the ascendant's right ascension, each house 30 degrees of it further.
      const double ra = right_ascension_of(a.ascendant, eps);
      for (std::size_t i = 0; i < cusps.size(); ++i) {
        cusps[i] = degree_of_right_ascension(ra + 30.0 * static_cast<double>(i), eps);
      }
      break;
    }
    default:
      return ChartStatus::NoHouses;
  }
  return ChartStatus::Ok;
}

}  // namespace astrekon::chart

namespace astrekon {

ChartStatus gauquelin_sectors(double armc_given, double latitude, double obliquity,
                              Sectors& sectors) {
  sectors.fill(0.0);
  double armc = std::isfinite(armc_given) ? std::fmod(armc_given, 360.0) : armc_given;
  if (armc < 0.0) armc += 360.0;
  Angles a;
  const ChartStatus status = chart::angles_from_armc(armc, latitude, obliquity, a);
  if (status != ChartStatus::Ok) return status;
  if (std::fabs(latitude) >= 90.0 - obliquity) return ChartStatus::NoHouses;
  const double tan_phi = chart::tand(latitude);
  sectors[0] = a.ascendant;
  sectors[9] = a.midheaven;
  sectors[27] = a.imum_coeli;
  sectors[18] = a.descendant;
  for (std::size_t k = 1; k <= 8; ++k) {
    // Sector 10 - k above the eastern horizon, k / 9 of its semi-arc east of the MC; sector
    // 28 + k below it, k / 9 of its nocturnal semi-arc past the IC.
    const double f = static_cast<double>(k) / 9.0;
    const std::size_t up = 9 - k;
    const std::size_t down = 27 + k;
    sectors[up] = chart::placidus_cusp(armc, tan_phi, obliquity, f, true);
    sectors[down] = chart::placidus_cusp(armc, tan_phi, obliquity, f, false);
  }
  // Sectors 11..18 and 20..27 opposite 29..36 and 2..9.
  for (std::size_t i = 10; i < 18; ++i) sectors[i] = chart::revolution(sectors[i + 18] + 180.0);
  for (std::size_t i = 19; i < 27; ++i) sectors[i] = chart::revolution(sectors[i - 18] + 180.0);
  // The sectors go backwards through the zodiac once; a NaN or a turn of another size means
  // the semi-arcs had no answer.
  double total = 0.0;
  for (std::size_t i = 0; i < 36; ++i)
    total += chart::forward_arc(sectors[(i + 1) % 36], sectors[i]);
  if (!(std::fabs(total - 360.0) < 1e-6)) {
    sectors.fill(0.0);
    return ChartStatus::NoHouses;
  }
  return ChartStatus::Ok;
}

int sector_of(const Sectors& sectors, double longitude) {
  if (!std::isfinite(longitude)) return 0;
  for (std::size_t k = 0; k < sectors.size(); ++k) {
    const double end = sectors[(k + 1) % sectors.size()];
    const double past = chart::forward_arc(end, longitude);
    if (past > 0.0 && past <= chart::forward_arc(end, sectors[k])) return static_cast<int>(k) + 1;
  }
  return 0;
}

ChartStatus chart_sectors(const Chart& chart, Sectors& sectors) {
  sectors.fill(0.0);
  if (chart.status != ChartStatus::Ok && chart.status != ChartStatus::NoHouses) {
    return ChartStatus::InvalidArguments;
  }
  const ChartStatus status =
      gauquelin_sectors(chart.armc, chart.place.latitude, chart.obliquity, sectors);
  if (status == ChartStatus::Ok) {
    for (double& x : sectors) x = chart::revolution(x + chart.offset);
  }
  return status;
}

}  // namespace astrekon
