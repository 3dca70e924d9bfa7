// ASTREKON: a chart for a moment at a place — sidereal time, the angles, the house cusps, the
// house of a body, and the ayanamsas of the sidereal zodiacs.
//
// Every call is a pure function of its arguments: reentrant, allocation-free, safe on many
// threads at once.  Longitudes are ecliptic longitudes of date (the true equinox and the true
// obliquity, the nutation being the one the positions use), in degrees 0 <= x < 360, with the
// caller's offset added exactly as the positions' Options::offset is added to the bodies; times
// are Julian days, UT where a name says so, else TT.
//
//   const astrekon::Place berlin{52.52, 13.405};
//   const astrekon::Chart c = astrekon::compute_chart(jd_ut, jd_tt, berlin);
//   if (c.status == astrekon::ChartStatus::Ok) { double asc = c.angles.ascendant; ... }
//   const astrekon::HousePosition h = astrekon::house_of(c, positions[Body::Mars].longitude);
#ifndef ASTREKON_CHART_HPP
#define ASTREKON_CHART_HPP

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "astrekon/astrekon.h"

namespace astrekon {

// ---------------------------------------------------------------------------------------------
// Sidereal time

// Greenwich sidereal time, hours 0 <= x < 24.
struct SiderealTime {
  double mean = 0.0;      // Greenwich mean sidereal time
  double apparent = 0.0;  // Greenwich apparent sidereal time: mean + equation of the equinoxes
  double equation_of_the_equinoxes = 0.0;  // hours (a second of time is 1/3600)
};

// Greenwich mean and apparent sidereal time.  The mean time is the IAU 2006 expression in the
// Earth rotation angle (N. Capitaine, P. T. Wallace, J. Chapront, Astron. Astrophys. 412, 567
// (2003); IERS Conventions (2010), eq. 5.32): the rotation angle from UT and the precession
// polynomial from TT; it agrees with the precession-nutation models of that resolution to a
// few microarcseconds over 1800-2200, so UT is what limits it (a second of UT is 15 arcseconds
// of sidereal time).  The equation of the equinoxes is the nutation in longitude times the
// cosine of the true obliquity, from the positions' own nutation (its four largest terms, good
// to about 0.5 arcsecond, 0.03 seconds of time).
// Given:   jd_ut  Julian day, UT;  jd_tt  the same moment in TT
ASTREKON_API SiderealTime sidereal_time(double jd_ut, double jd_tt);

// ---------------------------------------------------------------------------------------------
// The place

// A place on the Earth: geodetic latitude, degrees north positive, -90..90; longitude, degrees
// east positive, -180..180.
struct Place {
  double latitude = 0.0;
  double longitude = 0.0;
};

// True when both are finite and within their ranges.
ASTREKON_API bool place_is_valid(const Place& place);

// ---------------------------------------------------------------------------------------------
// The angles and the houses

// The angles, degrees of ecliptic longitude.
struct Angles {
  double ascendant = 0.0;   // the ecliptic rising in the east
  double midheaven = 0.0;   // the ecliptic culminating on the meridian (MC)
  double descendant = 0.0;  // opposite the ascendant
  double imum_coeli = 0.0;  // opposite the midheaven (IC)
  double vertex = 0.0;      // where the ecliptic crosses the prime vertical in the west
  double antivertex = 0.0;  // opposite the vertex
  double east_point = 0.0;  // the ecliptic rising with the equator's east point (equatorial
                            // ascendant)
  // Inside the polar circles the point of the ecliptic on the eastern horizon can lie west of
  // the meridian (it is then setting backwards); the ascendant is then taken as the point
  // opposite it, so that the quadrants keep their zodiacal order, and this flag is set.
  bool ascendant_reversed = false;
};

// The house systems, each by its standard construction.
enum class HouseSystem : std::uint8_t {
  Placidus,        // trisected diurnal and nocturnal semi-arcs of each cusp's own degree
  Koch,            // ascendants at the times the MC degree trisects its semi-arc (birthplace)
  Regiomontanus,   // equator divided from the meridian, projected by circles through N and S
  Campanus,        // prime vertical divided from the zenith, projected likewise
  Porphyry,        // each quadrant of the ecliptic between the angles trisected
  Alcabitius,      // the ascendant's diurnal semi-arc trisected in right ascension
  Equal,           // 30 degrees from the ascendant
  WholeSign,       // the sign of the ascendant is the first house, each sign a house
  Morinus,         // equator divided from the RAMC, projected along ecliptic latitude circles
  Topocentric,     // Polich-Page: ascendants at the RAMC + 30 k under pole heights whose
                   // tangents are k/3 of the latitude's
  Meridian,        // axial rotation: equator divided from the RAMC, projected along hour circles
  Vehlow,          // equal houses with the ascendant in the middle of the first
  Sripati,         // each cusp midway between two of Porphyry's
  EqualMidheaven,  // 30 degrees from the MC as the tenth cusp
  Horizontal,      // horizon divided from the meridian in azimuth, projected by vertical circles
  Apc,             // the ascendant's parallel trisected in hour angle above and below the
                   // horizon, projected by circles through the north and south points
  Krusinski,       // the great circle through the ascendant and the zenith divided from the
                   // ascendant, projected along hour circles
  Carter,          // poli-equatorial: equator divided from the ascendant's right ascension,
                   // projected along hour circles
};
inline constexpr int kHouseSystems = 18;

// The lower-case name of a system: "placidus", "koch", "regiomontanus", "campanus",
// "porphyry", "alcabitius", "equal", "whole-sign", "morinus", "topocentric", "meridian",
// "vehlow", "sripati", "equal-mc", "horizontal", "apc", "krusinski", "carter".
ASTREKON_API std::string_view name(HouseSystem system);

// The system of a name (those above, compared without regard to case, '_' or ' ' taken as
// '-', "whole", "wholesign", "polich-page", "axial", "azimuthal" and "poli-equatorial" too), or
// of its one-letter code (P K R C O B A W M T X V S D H Y U F); nullopt otherwise.
ASTREKON_API std::optional<HouseSystem> house_system_named(std::string_view name);

// What a chart could be computed.
enum class ChartStatus : std::uint8_t {
  Ok,                // angles and cusps
  NoHouses,          // the angles, but the system has no answer here: Placidus and Koch where
                     // |latitude| >= 90 - obliquity (some ecliptic degrees never rise or set),
                     // or any system whose construction fails inside the polar circles
  Pole,              // exactly at a pole: no meridian, no horizon direction; sidereal time only
  InvalidArguments,  // a place outside its ranges, a time or offset that is not finite, or a
                     // moment so far from the present that the obliquity model leaves 20..30
};

// A short lower-case description of a status ("ok", "no houses at this latitude", ...).
ASTREKON_API std::string_view name(ChartStatus status);

// The cusps of the twelve houses: cusps[0] is the first house's (the ascendant in the quadrant
// systems), cusps[9] the tenth's.  Always in zodiacal order (each one reached from the one
// before by going forward less than 360 degrees in all), each 0 <= x < 360.
using Cusps = std::array<double, 12>;

// The houses of one system from the RAMC, the latitude and the obliquity, tropical (no offset).
// Given:   armc       right ascension of the meridian, degrees (the local sidereal time x 15)
//          latitude   degrees, -90..90
//          obliquity  true obliquity of the ecliptic, degrees
//          system     the house system
// Returns: the status (Ok, NoHouses or Pole; InvalidArguments for a value that is not finite, a
//          latitude beyond 90 or an obliquity outside 20..30 degrees, which the Earth's never
//          leaves); angles valid unless Pole or InvalidArguments; cusps valid only when Ok.
ASTREKON_API ChartStatus houses_from_armc(double armc, double latitude, double obliquity,
                                          HouseSystem system, Angles& angles, Cusps& cusps);

// Gauquelin's 36 sectors: sector k begins where a degree of the ecliptic has gone through
// (k - 1) / 9 of its diurnal semi-arc since rising (k = 1..18: sector 1 at the ascendant, 10 at
// the MC) or (k - 19) / 9 of its nocturnal semi-arc since setting (sector 19 at the descendant,
// 28 at the IC), as Placidus divides it in three; the sectors follow the diurnal motion, so
// their beginnings go backwards through the zodiac.  sectors[0] is sector 1's.
using Sectors = std::array<double, 36>;

// The sectors from the RAMC, the latitude and the obliquity, tropical, degrees.
// Returns: Ok; NoHouses where |latitude| >= 90 - obliquity (as Placidus); Pole and
//          InvalidArguments as houses_from_armc (sectors then all 0).
ASTREKON_API ChartStatus gauquelin_sectors(double armc, double latitude, double obliquity,
                                           Sectors& sectors);

// The sector (1..36) a longitude falls in: sector k runs back through the zodiac from its
// beginning sectors[k - 1] (included) to sector k + 1's (excluded), as the sky turns; 0 for a
// longitude that is not finite.  Given: longitude, degrees, in the sectors' zodiac.
ASTREKON_API int sector_of(const Sectors& sectors, double longitude);

// How compute_chart works out the houses.
struct ChartOptions {
  HouseSystem system = HouseSystem::Placidus;
  // The system to use where `system` has no answer (NoHouses); unset: report NoHouses.
  std::optional<HouseSystem> fallback;
  // Degrees added to every longitude of the chart (angles and cusps), as Options::offset is to
  // the bodies: the negated true ayanamsa for a sidereal zodiac (see true_ayanamsa).  Whole Sign
  // houses then begin at the signs of that zodiac.
  double offset = 0.0;
};

// A chart's frame: sidereal time, angles and cusps.
struct Chart {
  ChartStatus status = ChartStatus::InvalidArguments;
  HouseSystem system = HouseSystem::Placidus;  // the system of the cusps: the fallback if used
  bool fallback_used = false;
  Place place;
  double jd_ut = 0.0;
  double jd_tt = 0.0;
  SiderealTime greenwich;            // Greenwich sidereal time, hours
  double local_sidereal_time = 0.0;  // local apparent sidereal time, hours 0..24
  double armc = 0.0;                 // right ascension of the meridian, degrees 0..360
  double obliquity = 0.0;            // true obliquity of date, degrees
  double offset = 0.0;               // the offset added to every longitude below, degrees
  Angles angles;                     // with the offset; valid unless status is Pole or Invalid
  Cusps cusps{};                     // with the offset; valid only when status is Ok
};

// The chart for a moment at a place.
// Given:   jd_ut, jd_tt  the moment as Julian days in UT and in TT
//          place         where
//          options       the house system, its fallback and the zodiac offset
ASTREKON_API Chart compute_chart(double jd_ut, double jd_tt, const Place& place,
                                 const ChartOptions& options = {});

// Gauquelin's sectors of a chart with angles, from its RAMC, latitude and obliquity, with its
// offset.  Returns as gauquelin_sectors (InvalidArguments for a chart without angles).
ASTREKON_API ChartStatus chart_sectors(const Chart& chart, Sectors& sectors);

// ---------------------------------------------------------------------------------------------
// The house of a body

// Where a longitude falls among a chart's cusps.
struct HousePosition {
  int house = 0;          // 1..12; 0 when the chart has no cusps or the longitude is not finite
  double degrees = 0.0;   // degrees of longitude past the house's cusp, 0 <= x < the house's size
  double fraction = 0.0;  // that as a fraction of the house's size, 0 <= x < 1
};

// The house a longitude (in the chart's zodiac, with the same offset) falls in: the house whose
// cusp it passes last going forward in the zodiac.  A house of zero size holds nothing.
ASTREKON_API HousePosition house_of(const Chart& chart, double longitude);

// ---------------------------------------------------------------------------------------------
// Sidereal zodiacs

enum class Ayanamsa : std::uint8_t {
  Lahiri,        // 23 15' 00.658" true (23.245524743 deg mean) on 1956-03-21 0h TT
  FaganBradley,  // 24 02' 31.36" on 1950.0 (JD 2433282.42346 TT), the synetic vernal point
  Raman,         // 21 00' 52" on 1900.0 (JD 2415020.0 TT)
  Krishnamurti,  // 22 21' 50" on 1900.0 (JD 2415020.0 TT)
  // Star-based: the star's apparent place of date at a fixed sidereal longitude.
  TrueChitrapaksha,  // Spica (alpha Virginis) at 0 Libra (180 degrees)
  TrueRevati,        // zeta Piscium at 29 50' Pisces (359.8333 degrees)
  TruePushya,        // delta Cancri at 16 Cancer (106 degrees)
  TrueMula,          // lambda Scorpii at 0 Sagittarius (240 degrees)
  GalacticCentre,    // the Galactic Centre (Sgr A*) at 0 Sagittarius (240 degrees)
  // By a value at J2000.0 (see mean_ayanamsa), each tradition's zero point lying in the 4th to
  // 6th century.
  Yukteshwar,      // Sri Yukteswar's (zero about 385 CE)
  Bhasin,          // J. N. Bhasin's (zero about 364 CE)
  Sassanian,       // the Zij-i Shah's (zero about 564 CE)
  UshaShashi,      // Usha and Shashi's (zero about 559 CE)
  Suryasiddhanta,  // the Surya Siddhanta's (zero in 499 CE)
  Aryabhata,       // Aryabhata's (zero in 499 CE)
};
inline constexpr int kAyanamsas = 15;

// The lower-case name: "lahiri", "fagan-bradley", "raman", "krishnamurti", "true-chitrapaksha",
// "true-revati", "true-pushya", "true-mula", "galactic-centre", "yukteshwar", "bhasin",
// "sassanian", "usha-shashi", "suryasiddhanta", "aryabhata".
ASTREKON_API std::string_view name(Ayanamsa ayanamsa);

// The ayanamsa of a name (those above, without regard to case, '_' or ' ' as '-', also
// "fagan", "kp", "true-citra", "galactic-center"); nullopt otherwise.
ASTREKON_API std::optional<Ayanamsa> ayanamsa_named(std::string_view name);

// True for the star-based ayanamsas (TrueChitrapaksha .. GalacticCentre).
ASTREKON_API bool is_star_based(Ayanamsa ayanamsa);

// The mean ayanamsa, degrees, measured from the mean equinox of date.  For those given by a
// value at an epoch: that value plus the general precession in longitude from then to the
// moment (IAU 2006, Capitaine et al. 2003).  For the star-based ones: the star's apparent
// longitude of date less its fixed sidereal longitude, without the nutation (the true one less
// the nutation in longitude).
// Given:   jd_tt  Julian day, TT
ASTREKON_API double mean_ayanamsa(Ayanamsa ayanamsa, double jd_tt);

// The true ayanamsa, degrees: the mean one plus the positions' nutation in longitude, measured
// from the true equinox of date, as the apparent longitudes are.  A sidereal longitude is the
// apparent longitude minus this.  For the star-based ones: the star's catalogue place carried
// to the date by its proper motion and the precession (IAU 2006), with the annual aberration
// and the nutation, less the star's fixed sidereal longitude.
ASTREKON_API double true_ayanamsa(Ayanamsa ayanamsa, double jd_tt);

// A sidereal zodiac: a named ayanamsa or the user's own (a mean value at an epoch, carried by
// the general precession), reckoned from the true equinox of date (as the positions are) or
// from the mean one (the nutation then left in the sidereal longitudes).
struct SiderealZodiac {
  Ayanamsa ayanamsa = Ayanamsa::Lahiri;
  bool user_defined = false;       // then the two below instead of `ayanamsa`
  double degrees = 0.0;            // the user's mean ayanamsa at the epoch, degrees
  double epoch_jd_tt = 2451545.0;  // the epoch, Julian day TT
  bool true_equinox = true;        // true: the true ayanamsa; false: the mean one
};

// The ayanamsa of a sidereal zodiac at a moment, degrees (NaN for a value that is not finite).
// Given:   jd_tt  Julian day, TT
ASTREKON_API double ayanamsa_of(const SiderealZodiac& zodiac, double jd_tt);

}  // namespace astrekon

#endif
