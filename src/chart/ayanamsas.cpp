// The ayanamsas: by a value at an epoch carried by the general precession, or from a star's
// catalogue place carried to the date.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"
#include "chart/degrees.hpp"
#include "chart/houses.hpp"

namespace astrekon {
namespace {

using chart::centuries_tt;
using chart::kArcsecondsPerDegree;
using chart::kJ2000;
constexpr double kDaysPerYear = 365.25;

// The general precession in longitude p_A, arcseconds, for t Julian centuries (TT) since J2000
// (IAU 2006: N. Capitaine, P. T. Wallace, J. Chapront, Astron. Astrophys. 412, 567 (2003),
// eq. 39).
constexpr std::array<double, 6> kGeneralPrecession = {0.0,        5028.796195,  1.1054348,
                                                      0.00007964, -0.000023857, -0.0000000383};

// The equatorial precession angles zeta_A, z_A and theta_A from J2000 to the date, arcseconds,
// for t Julian centuries (TT) since J2000 (IAU 2006, the same paper, eq. 40).
constexpr std::array<double, 6> kZeta = {2.650545,   2306.083227,  0.2988499,
                                         0.01801828, -0.000005971, -0.0000003173};
constexpr std::array<double, 6> kZ = {-2.650545,  2306.077181,  1.0927348,
                                      0.01826837, -0.000028596, -0.0000002904};
constexpr std::array<double, 6> kTheta = {0.0,         2004.191903,  -0.4294934,
                                          -0.04182264, -0.000007089, -0.0000001274};

// A star's catalogue place: right ascension and declination of J2000.0 at the epoch J2000.0
// (degrees), proper motion in right ascension (times the cosine of the declination) and in
// declination (milliarcseconds a year), and the sidereal longitude it defines (degrees).
struct Star {
  double ra;
  double dec;
  double pm_ra;
  double pm_dec;
  double sidereal_longitude;
};

struct AyanamsaDefinition {
  Ayanamsa ayanamsa;
  std::string_view name;
  double epoch_jd_tt;  // the reference epoch
  double degrees;      // the mean ayanamsa then
  std::optional<Star> star;
};

constexpr double hours(double h, double m, double s) {
  return (h + m / 60.0 + s / 3600.0) * 15.0;
}
constexpr double degrees_of(double sign, double d, double m, double s) {
  return sign * (d + m / 60.0 + s / 3600.0);
}

// Each ayanamsa by its definition:
//  - Lahiri (Chitrapaksha), as adopted by the Indian Calendar Reform Committee and given in the
//    Indian Astronomical Ephemeris: 23 15' 00.658" on 1956 March 21, 0h ET, reckoned from the
//    true equinox; less that date's nutation in longitude (+16.769", IAU 1980 series), the mean
//    value 23 14' 43.889" = 23.245524743 degrees.
//  - Fagan-Bradley: the synetic vernal point of C. Fagan and D. Bradley, 24 02' 31.36" from
//    the mean equinox of 1950.0 (Besselian, JD 2433282.42346).
//  - Raman: B. V. Raman's ayanamsa, 21 00' 52" (21.01444 degrees) for 1900.0 (JD 2415020.0).
//  - Krishnamurti: K. S. Krishnamurti's (KP) ayanamsa, 22 21' 50" (22.363889 degrees) for
//    1900.0.
//  - The star-based ones: each star at its traditional sidereal longitude.  Spica (HIP 65474)
//    and lambda Scorpii (HIP 85927): the Hipparcos catalogue (ESA 1997, SP-1200), its places of
//    1991.25 carried to J2000.0 by their proper motions, as Debian's python3-ephem tabulates
//    them (ephem/stars.py); zeta Piscium (HIP 5737) and delta Cancri (HIP 42911): the same
//    catalogue's places of J2000.0 (to 0.01 s and 0.1") and proper motions (mas a year) as
//    Debian's kstars-data 5:3.6.2-2 carries them (/usr/share/kstars/stars.dat, "derived from the
//    Hipparcos and Tycho star catalogs", CDS I/239), whose Spica is the line above's; the
//    Galactic Centre:
//    the radio source Sgr A* (M. J. Reid, A. Brunthaler, Astrophys. J. 616, 872 (2004)), with
//    its apparent proper motion, the reflex of the Sun's orbit about the Galaxy.
//  - Yukteshwar, Bhasin, Sassanian, Usha-Shashi, Suryasiddhanta and Aryabhata: each tradition
//    fixes the year its zodiac and the tropical one coincided, 15 to 17 centuries ago, where the
//    precession models part by arcseconds; each is given here by its mean value at J2000.0 as
//    the peer reports it (swetest 2.10, -ay4, 7, 8, 16, 21, 23 at JD 2451545.0 TT, less the
//    nutation in longitude then), carried by the IAU 2006 precession.
constexpr std::array<AyanamsaDefinition, kAyanamsas> kAyanamsaDefinitions = {{
    {Ayanamsa::Lahiri, "lahiri", 2435553.5, 23.245524743, std::nullopt},
    {Ayanamsa::FaganBradley, "fagan-bradley", 2433282.42346, 24.042044444, std::nullopt},
    {Ayanamsa::Raman, "raman", 2415020.0, 21.01444, std::nullopt},
    {Ayanamsa::Krishnamurti, "krishnamurti", 2415020.0, 22.363889, std::nullopt},
    {Ayanamsa::TrueChitrapaksha, "true-chitrapaksha", kJ2000, 0.0,
     Star{13.41988313 * 15.0, -11.16132203, -42.50, -31.73, 180.0}},
    {Ayanamsa::TrueRevati, "true-revati", kJ2000, 0.0,
     Star{hours(1, 13, 43.88), degrees_of(1, 7, 34, 31.3), 141.7, -55.6, 359.0 + 50.0 / 60.0}},
    {Ayanamsa::TruePushya, "true-pushya", kJ2000, 0.0,
     Star{hours(8, 44, 41.10), degrees_of(1, 18, 9, 15.5), -17.1, -228.5, 106.0}},
    {Ayanamsa::TrueMula, "true-mula", kJ2000, 0.0,
     Star{17.56014444 * 15.0, -37.10382115, -8.90, -29.95, 240.0}},
    {Ayanamsa::GalacticCentre, "galactic-centre", kJ2000, 0.0,
     Star{hours(17, 45, 40.0409), degrees_of(-1, 29, 0, 28.118), -3.151, -5.547, 240.0}},
    {Ayanamsa::Yukteshwar, "yukteshwar", kJ2000, 22.478830738, std::nullopt},
    {Ayanamsa::Bhasin, "bhasin", kJ2000, 22.762164738, std::nullopt},
    {Ayanamsa::Sassanian, "sassanian", kJ2000, 19.992987127, std::nullopt},
    {Ayanamsa::UshaShashi, "usha-shashi", kJ2000, 20.057568738, std::nullopt},
    {Ayanamsa::Suryasiddhanta, "suryasiddhanta", kJ2000, 20.895086571, std::nullopt},
    {Ayanamsa::Aryabhata, "aryabhata", kJ2000, 20.895087460, std::nullopt},
}};

const AyanamsaDefinition& definition(Ayanamsa ayanamsa) {
  for (const AyanamsaDefinition& d : kAyanamsaDefinitions) {
    if (d.ayanamsa == ayanamsa) return d;
  }
  return kAyanamsaDefinitions[0];
}

// The general precession in longitude from one moment to another, degrees.
double precession_between(double from_jd_tt, double to_jd_tt) {
  return (chart::polynomial(kGeneralPrecession, centuries_tt(to_jd_tt)) -
          chart::polynomial(kGeneralPrecession, centuries_tt(from_jd_tt))) /
         kArcsecondsPerDegree;
}

// A vector turned about axis 3 (z) or 2 (y) by an angle, degrees, in the sense that turns the
// frame (as the precession matrices are written: R3(-z) R2(theta) R3(-zeta)).
struct Vector {
  double x, y, z;
};
Vector turn3(const Vector& v, double angle) {
  const double c = chart::cosd(angle);
  const double s = chart::sind(angle);
  return {c * v.x + s * v.y, -s * v.x + c * v.y, v.z};
}
Vector turn2(const Vector& v, double angle) {
  const double c = chart::cosd(angle);
  const double s = chart::sind(angle);
  return {c * v.x - s * v.z, v.y, s * v.x + c * v.z};
}

// The star's apparent ecliptic longitude of date less the nutation (from the mean equinox of
// date), degrees: its place of J2000.0 moved by its proper motion (linearly along the sky, the
// radial motion neglected), precessed to the mean equator and equinox of date, turned to the
// ecliptic by the mean obliquity, with the Sun's light deflection and the annual aberration
// (J. Meeus, Astronomical
// Algorithms, 2nd ed. (1998), eq. 23.2, the Sun's true longitude from eqs. 25.2-25.4, good to
// 0.01 degree, which moves the aberration by under 0.01").
double mean_star_longitude(const Star& star, double jd_tt) {
  const double years = (jd_tt - kJ2000) / kDaysPerYear;
  const double mas = 1.0 / (1000.0 * kArcsecondsPerDegree);  // degrees per milliarcsecond
  const double ca = chart::cosd(star.ra);
  const double sa = chart::sind(star.ra);
  const double cd = chart::cosd(star.dec);
  const double sd = chart::sind(star.dec);
  // The place plus the proper motion along the directions of growing right ascension and
  // declination (radians per year times years).
  const double east = star.pm_ra * mas * chart::kRadians * years;
  const double north = star.pm_dec * mas * chart::kRadians * years;
  Vector p{cd * ca - east * sa - north * sd * ca, cd * sa + east * ca - north * sd * sa,
           sd + north * cd};
  const double t = centuries_tt(jd_tt);
  p = turn3(p, -chart::polynomial(kZeta, t) / kArcsecondsPerDegree);
  p = turn2(p, chart::polynomial(kTheta, t) / kArcsecondsPerDegree);
  p = turn3(p, -chart::polynomial(kZ, t) / kArcsecondsPerDegree);
  const double eps = mean_obliquity(jd_tt);
  const double y = p.y * chart::cosd(eps) + p.z * chart::sind(eps);
  const double z = -p.y * chart::sind(eps) + p.z * chart::cosd(eps);
  const double mean_anomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  const double sun = 280.46646 + t * (36000.76983 + 0.0003032 * t) +
                     (1.914602 - t * (0.004817 + 0.000014 * t)) * chart::sind(mean_anomaly) +
                     (0.019993 - 0.000101 * t) * chart::sind(2.0 * mean_anomaly) +
                     0.000289 * chart::sind(3.0 * mean_anomaly);
  // The Sun's light deflection, away from the Sun along the great circle through both by
  // g (1 + cos E) / sin E at the elongation E, g = 2 G M / (c^2 AU) = 0.004072" (Explanatory
  // Supplement to the Astronomical Almanac (1992), eq. 3.328-1; the Earth-Sun distance taken
  // as 1 AU): up to 1.75" at the Sun's limb, which stars near the ecliptic pass behind.
  const double norm = detail::elem::hypot(p.x, y, z);
  const Vector u{p.x / norm, y / norm, z / norm};
  const Vector to_sun{chart::cosd(sun), chart::sind(sun), 0.0};
  const double cos_elongation = u.x * to_sun.x + u.y * to_sun.y;
  const double g = 0.004072 / kArcsecondsPerDegree * chart::kRadians / (1.0 - cos_elongation);
  const Vector q{u.x + g * (cos_elongation * u.x - to_sun.x),
                 u.y + g * (cos_elongation * u.y - to_sun.y), u.z + g * cos_elongation * u.z};
  const double longitude = chart::atan2d(q.y, q.x);
  const double cos_latitude = chart::cosd(chart::atan2d(q.z, detail::elem::hypot(q.x, q.y)));
  // The annual aberration, with the e-terms of the Earth's eccentric orbit.
  const double kappa = 20.49552 / kArcsecondsPerDegree;
  const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const double perihelion = 102.93735 + t * (1.71946 + 0.00046 * t);
  const double aberration = (-kappa * chart::cosd(sun - longitude) +
                             eccentricity * kappa * chart::cosd(perihelion - longitude)) /
                            cos_latitude;
  return longitude + aberration;
}

double nutation_in_longitude(double jd_tt) {
  return static_cast<double>(nutation(centuries_tt(jd_tt)).longitude);
}

}  // namespace

std::string_view name(Ayanamsa ayanamsa) {
  return definition(ayanamsa).name;
}

std::optional<Ayanamsa> ayanamsa_named(std::string_view text) {
  if (chart::same_name(text, "fagan")) return Ayanamsa::FaganBradley;
  if (chart::same_name(text, "kp")) return Ayanamsa::Krishnamurti;
  if (chart::same_name(text, "true-citra")) return Ayanamsa::TrueChitrapaksha;
  if (chart::same_name(text, "galactic-center")) return Ayanamsa::GalacticCentre;
  for (const AyanamsaDefinition& d : kAyanamsaDefinitions) {
    if (chart::same_name(text, d.name)) return d.ayanamsa;
  }
  return std::nullopt;
}

bool is_star_based(Ayanamsa ayanamsa) {
  return definition(ayanamsa).star.has_value();
}

double mean_ayanamsa(Ayanamsa ayanamsa, double jd_tt) {
  const AyanamsaDefinition& d = definition(ayanamsa);
  if (d.star) {
    // Reduced to within half a turn of zero: Revati's star stands just short of 360.
    return std::remainder(mean_star_longitude(*d.star, jd_tt) - d.star->sidereal_longitude, 360.0);
  }
  return d.degrees + precession_between(d.epoch_jd_tt, jd_tt);
}

double true_ayanamsa(Ayanamsa ayanamsa, double jd_tt) {
  return mean_ayanamsa(ayanamsa, jd_tt) + nutation_in_longitude(jd_tt);
}

double ayanamsa_of(const SiderealZodiac& zodiac, double jd_tt) {
  if (!std::isfinite(jd_tt)) return NAN;
  double value = 0.0;
  if (zodiac.user_defined) {
    if (!std::isfinite(zodiac.degrees) || !std::isfinite(zodiac.epoch_jd_tt)) return NAN;
    value = zodiac.degrees + precession_between(zodiac.epoch_jd_tt, jd_tt);
  } else {
    value = mean_ayanamsa(zodiac.ayanamsa, jd_tt);
  }
  return zodiac.true_equinox ? value + nutation_in_longitude(jd_tt) : value;
}

}  // namespace astrekon
