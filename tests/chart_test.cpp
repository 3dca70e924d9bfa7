// Tests of the chart layer: sidereal time against published examples, the house systems'
// constructions and their order at every latitude, the polar and pole cases, the fallback, the
// zodiac offset, the house of a body and the ayanamsas' defining values.  The comparison with
// the peer over many moments and places is in chart_reference_test.cpp.
// Long because every house system has its cases; each group of cases is one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"

namespace astrekon {
namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

double arc(double a, double b) {  // forward arc from a to b, 0..360
  double r = std::fmod(b - a, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

double separation(double a, double b) {  // the angle between two longitudes, 0..180
  const double r = arc(a, b);
  return std::min(r, 360.0 - r);
}

double hms(int h, int m, double s) {
  return h + m / 60.0 + s / 3600.0;
}

// Every system, in the order of HouseSystem.
const std::vector<HouseSystem> kAll = [] {
  std::vector<HouseSystem> all;
  for (int k = 0; k < kHouseSystems; ++k) all.push_back(static_cast<HouseSystem>(k));
  return all;
}();

// The systems whose first cusp is the ascendant and tenth the MC.
bool is_quadrant_system(HouseSystem s) {
  switch (s) {
    case HouseSystem::Placidus:
    case HouseSystem::Koch:
    case HouseSystem::Regiomontanus:
    case HouseSystem::Campanus:
    case HouseSystem::Porphyry:
    case HouseSystem::Alcabitius:
    case HouseSystem::Topocentric:
    case HouseSystem::Apc:
    case HouseSystem::Krusinski:
      return true;
    default:
      return false;
  }
}

// Guards the sidereal time model and the equation of the equinoxes.  Expected values: J. Meeus,
// Astronomical Algorithms, 2nd ed. (1998), examples 12.a and 12.b (1987 April 10, mean
// sidereal time by the IAU 1982 expression; the IAU 2006 one was joined to it in 2003 and
// carries the precession correction of -0.30" a century, about 0.019 s of time a century, so
// the two differ by some 3 ms in 1987; apparent with the full nutation series, which ours
// follows to about 0.03 s).
TEST(SiderealTime, PublishedExamples) {
  struct Case {
    double jd_ut;
    double mean_hours;
    std::optional<double> apparent_hours;
  };
  const Case cases[] = {
      {2446895.5, hms(13, 10, 46.3668), hms(13, 10, 46.1351)},  // example 12.a, 0h UT
      {2446896.30625, hms(8, 34, 57.0896), std::nullopt},       // example 12.b, 19h21m UT
  };
  for (const Case& c : cases) {
    const double jd_tt = c.jd_ut + 55.0 / 86400.0;  // Delta T of 1987, about 55 s
    const SiderealTime st = sidereal_time(c.jd_ut, jd_tt);
    EXPECT_NEAR(st.mean, c.mean_hours, 0.004 / 3600.0) << c.jd_ut;
    if (c.apparent_hours) {
      EXPECT_NEAR(st.apparent, *c.apparent_hours, 0.03 / 3600.0);
    }
    EXPECT_NEAR(st.apparent - st.mean, st.equation_of_the_equinoxes, 1e-12);
  }
}

// Guards the angles at places where they are known by hand: on the equator at RAMC 0 the MC is
// 0 Aries and the ascendant 0 Cancer; at RAMC 90 the MC is 0 Cancer and the ascendant 0 Libra at
// every latitude outside the polar circles (the equator's east point is then on the autumnal
// equinox).
TEST(Angles, HandComputedPlaces) {
  struct Case {
    double armc, latitude, midheaven, ascendant, east_point;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0, 90.0, 90.0},      {90.0, 0.0, 90.0, 180.0, 180.0},
      {90.0, 52.0, 90.0, 180.0, 180.0}, {90.0, -33.9, 90.0, 180.0, 180.0},
      {270.0, 40.0, 270.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    Angles a;
    Cusps cusps;
    ASSERT_EQ(houses_from_armc(c.armc, c.latitude, 23.44, HouseSystem::Porphyry, a, cusps),
              ChartStatus::Ok);
    EXPECT_LT(separation(c.midheaven, a.midheaven), 1e-9) << c.armc << " " << c.latitude;
    EXPECT_LT(separation(c.ascendant, a.ascendant), 1e-9) << c.armc << " " << c.latitude;
    EXPECT_LT(separation(c.east_point, a.east_point), 1e-9) << c.armc << " " << c.latitude;
    EXPECT_NEAR(arc(a.ascendant, a.descendant), 180.0, 1e-9);
    EXPECT_NEAR(arc(a.midheaven, a.imum_coeli), 180.0, 1e-9);
    EXPECT_NEAR(arc(a.vertex, a.antivertex), 180.0, 1e-9);
    // The vertex lies west of the meridian (on the equator the prime vertical is the equator,
    // which meets the ecliptic on the meridian: no side there).
    if (c.latitude != 0.0) {
      EXPECT_GT(arc(a.midheaven, a.vertex), 180.0);
    }
  }
}

// Guards the Placidus construction against its definition, worked out here independently: the
// cusp of house 11 (12) has gone a third (two thirds) of its own diurnal semi-arc past the
// meridian, the cusp of house 3 (2) has a third (two thirds) of its nocturnal semi-arc to go to
// the lower meridian.  Guards Koch likewise: each cusp is the ascendant of the sidereal time
// when the MC degree had gone (or will go) a third of its semi-arc.
TEST(Houses, PlacidusAndKochMeetTheirDefinitions) {
  const double eps = 23.4392911;
  for (double latitude : {-60.0, -35.0, 10.0, 48.85, 65.0}) {
    for (double armc = 5.0; armc < 360.0; armc += 37.0) {
      Angles a;
      Cusps c;
      ASSERT_EQ(houses_from_armc(armc, latitude, eps, HouseSystem::Placidus, a, c),
                ChartStatus::Ok);
      const double tan_phi = std::tan(latitude * kRad);
      const auto semi_arc_check = [&](double cusp, double fraction, bool upper) {
        const double ra =
            std::atan2(std::sin(cusp * kRad) * std::cos(eps * kRad), std::cos(cusp * kRad)) / kRad;
        const double dec = std::asin(std::sin(eps * kRad) * std::sin(cusp * kRad)) / kRad;
        const double ad = std::asin(tan_phi * std::tan(dec * kRad)) / kRad;
        const double expected =
            upper ? armc + fraction * (90.0 + ad) : armc + 180.0 - fraction * (90.0 - ad);
        EXPECT_LT(separation(expected, ra), 1e-8) << latitude << " " << armc;
      };
      semi_arc_check(c[10], 1.0 / 3.0, true);
      semi_arc_check(c[11], 2.0 / 3.0, true);
      semi_arc_check(c[1], 2.0 / 3.0, false);
      semi_arc_check(c[2], 1.0 / 3.0, false);

      Cusps koch;
      ASSERT_EQ(houses_from_armc(armc, latitude, eps, HouseSystem::Koch, a, koch), ChartStatus::Ok);
      const double mc_dec = std::asin(std::sin(eps * kRad) * std::sin(a.midheaven * kRad)) / kRad;
      const double dsa = 90.0 + std::asin(tan_phi * std::tan(mc_dec * kRad)) / kRad;
      const double shifts[] = {-2.0 * dsa / 3.0, -dsa / 3.0, dsa / 3.0, 2.0 * dsa / 3.0};
      const std::size_t houses[] = {10, 11, 1, 2};
      for (int k = 0; k < 4; ++k) {
        Angles at;
        Cusps unused;
        houses_from_armc(armc + shifts[k], latitude, eps, HouseSystem::Equal, at, unused);
        EXPECT_LT(separation(at.ascendant, koch[houses[k]]), 1e-9) << latitude << " " << armc;
      }
    }
  }
}

// Guards the other systems against their definitions, worked out here from the angles and
// the right ascensions alone: Vehlow has the ascendant in the middle of house 1, Equal from the
// MC has it on cusp 10; Sripati's cusps lie midway between Porphyry's; Meridian cusps are 30
// degrees of right ascension apart from the RAMC, Carter's from the ascendant's right
// ascension; each Horizontal cusp has the azimuth of its house, 30 degrees a house from the
// meridian; Gauquelin's sectors 4, 7, 31 and 34 are Placidus cusps 12, 11, 3 and 2, sector 1
// the ascendant, 10 the MC, and the sectors go backwards through the zodiac.
TEST(Houses, OtherSystemsMeetTheirDefinitions) {
  const double eps = 23.4392911;
  const auto ra_of = [&](double l) {
    return std::atan2(std::sin(l * kRad) * std::cos(eps * kRad), std::cos(l * kRad)) / kRad;
  };
  for (double latitude : {-55.0, -20.0, 0.5, 40.0, 60.0}) {
    for (double armc = 11.0; armc < 360.0; armc += 41.0) {
      const std::string where = std::to_string(latitude) + " " + std::to_string(armc);
      Angles a;
      Cusps vehlow, equal_mc, sripati, porphyry, meridian, carter, horizontal, placidus;
      ASSERT_EQ(houses_from_armc(armc, latitude, eps, HouseSystem::Vehlow, a, vehlow),
                ChartStatus::Ok);
      for (auto [system, cusps] : {std::pair{HouseSystem::EqualMidheaven, &equal_mc},
                                   {HouseSystem::Sripati, &sripati},
                                   {HouseSystem::Porphyry, &porphyry},
                                   {HouseSystem::Meridian, &meridian},
                                   {HouseSystem::Carter, &carter},
                                   {HouseSystem::Horizontal, &horizontal},
                                   {HouseSystem::Placidus, &placidus}}) {
        Angles unused;
        ASSERT_EQ(houses_from_armc(armc, latitude, eps, system, unused, *cusps), ChartStatus::Ok)
            << name(system) << " " << where;
      }
      for (std::size_t i = 0; i < 12; ++i) {
        const double k = static_cast<double>(i);
        EXPECT_LT(separation(vehlow[i], a.ascendant - 15.0 + 30.0 * k), 1e-9) << where;
        EXPECT_LT(separation(equal_mc[i], a.midheaven + 30.0 * (k - 9.0)), 1e-9) << where;
        const double before = porphyry[(i + 11) % 12];
        EXPECT_LT(separation(sripati[i], before + arc(before, porphyry[i]) / 2.0), 1e-9) << where;
        EXPECT_LT(separation(ra_of(meridian[i]), armc + 30.0 * (k - 9.0)), 1e-8) << where;
        EXPECT_LT(separation(ra_of(carter[i]), ra_of(a.ascendant) + 30.0 * k), 1e-8) << where;
        // The azimuth of the cusp, measured from the meridian's point under the MC toward the
        // east: the altitude-azimuth of its hour angle and declination.
        const double dec = std::asin(std::sin(eps * kRad) * std::sin(horizontal[i] * kRad));
        const double h = (armc - ra_of(horizontal[i])) * kRad;
        const double phi = latitude * kRad;
        const double south =
            std::cos(dec) * std::cos(h) * std::sin(phi) - std::sin(dec) * std::cos(phi);
        const double west = std::cos(dec) * std::sin(h);
        const bool mc_north = std::asin(std::sin(eps * kRad) * std::sin(a.midheaven * kRad)) > phi;
        const double azimuth = std::atan2(-west, mc_north ? -south : south) / kRad;
        // Opposite houses share their vertical circle: the cusp may lie on either half of it.
        const double expected = 30.0 * (k - 9.0);
        EXPECT_LT(std::min(separation(azimuth, expected), separation(azimuth, expected + 180.0)),
                  1e-7)
            << "horizontal " << i + 1 << " " << where;
      }
      if (std::fabs(latitude) < 90.0 - eps) {
        Sectors g;
        ASSERT_EQ(gauquelin_sectors(armc, latitude, eps, g), ChartStatus::Ok) << where;
        EXPECT_DOUBLE_EQ(g[0], a.ascendant) << where;
        EXPECT_DOUBLE_EQ(g[9], a.midheaven) << where;
        EXPECT_LT(separation(g[3], placidus[11]), 1e-9) << where;
        EXPECT_LT(separation(g[6], placidus[10]), 1e-9) << where;
        EXPECT_LT(separation(g[30], placidus[2]), 1e-9) << where;
        EXPECT_LT(separation(g[33], placidus[1]), 1e-9) << where;
        double total = 0.0;
        for (std::size_t i = 0; i < 36; ++i) total += arc(g[(i + 1) % 36], g[i]);
        EXPECT_NEAR(total, 360.0, 1e-9) << where;
      }
    }
  }
  // Horizontal houses with the MC at the zenith (RAMC 0 on the equator: 0 Aries culminates
  // overhead) shrink to nothing: no houses there (found by the chart fuzzer).
  Angles a;
  Cusps c;
  EXPECT_EQ(houses_from_armc(8.956903386855515e-14, 1.4e-45, 22.01, HouseSystem::Horizontal, a, c),
            ChartStatus::NoHouses);
  Sectors g;
  EXPECT_EQ(gauquelin_sectors(10.0, 70.0, eps, g), ChartStatus::NoHouses);
  EXPECT_EQ(gauquelin_sectors(10.0, 90.0, eps, g), ChartStatus::Pole);
  EXPECT_EQ(gauquelin_sectors(NAN, 10.0, eps, g), ChartStatus::InvalidArguments);
}

// Guards the sector of a longitude: each sector holds its own beginning and the degrees back
// from it to the next one's (the ascendant in sector 1, a degree past it, below the horizon, in
// 36, the MC in 10); a chart's sectors carry its offset, and a longitude in that zodiac has the
// same sector as the tropical one.
TEST(Sectors, SectorOfALongitude) {
  const Chart berlin = compute_chart(2451545.25, 2451545.25 + 63.8 / 86400.0, {52.52, 13.405});
  Sectors g;
  ASSERT_EQ(gauquelin_sectors(berlin.armc, 52.52, berlin.obliquity, g), ChartStatus::Ok);
  EXPECT_EQ(sector_of(g, berlin.angles.ascendant), 1);
  EXPECT_EQ(sector_of(g, berlin.angles.ascendant + 0.01), 36);
  EXPECT_EQ(sector_of(g, berlin.angles.ascendant - 0.01), 1);
  EXPECT_EQ(sector_of(g, berlin.angles.midheaven), 10);
  EXPECT_EQ(sector_of(g, NAN), 0);
  for (std::size_t k = 0; k < 36; ++k) {
    const double back = std::fmod(g[k] - g[(k + 1) % 36] + 360.0, 360.0);
    EXPECT_EQ(sector_of(g, g[k] - back / 2.0), static_cast<int>(k) + 1) << k;
  }
  ChartOptions shifted;
  shifted.offset = -24.0;
  const Chart sidereal =
      compute_chart(2451545.25, 2451545.25 + 63.8 / 86400.0, {52.52, 13.405}, shifted);
  Sectors s;
  ASSERT_EQ(chart_sectors(sidereal, s), ChartStatus::Ok);
  for (std::size_t k = 0; k < 36; ++k) EXPECT_NEAR(separation(s[k], g[k] - 24.0), 0.0, 1e-9);
  EXPECT_EQ(sector_of(s, 123.0 - 24.0), sector_of(g, 123.0));
  Chart pole = berlin;
  pole.status = ChartStatus::Pole;
  EXPECT_EQ(chart_sectors(pole, s), ChartStatus::InvalidArguments);
}

// Guards the order and range of the cusps and the statuses at every latitude: cusps go round
// the zodiac once in order, each in 0..360; the quadrant systems put the ascendant on the first
// cusp and the MC on the tenth; opposite cusps are 180 degrees apart; Placidus and Koch have no
// answer inside the polar circles, no system has one at a pole, and a latitude beyond 90 or a
// value that is not finite is refused.
TEST(Houses, OrderRangeAndStatusAtEveryLatitude) {
  const double eps = 23.44;
  for (double latitude : {-90.0, -89.999, -80.0, -66.5, -45.0, 0.0, 0.001, 23.0, 51.5, 66.0, 66.55,
                          70.0, 85.0, 90.0}) {
    for (double armc = 0.0; armc < 360.0; armc += 7.5) {
      for (HouseSystem s : kAll) {
        Angles a;
        Cusps c;
        const ChartStatus status = houses_from_armc(armc, latitude, eps, s, a, c);
        const std::string where =
            std::string(name(s)) + " " + std::to_string(latitude) + " " + std::to_string(armc);
        if (std::fabs(latitude) == 90.0) {
          EXPECT_EQ(status, ChartStatus::Pole) << where;
          continue;
        }
        const bool polar = std::fabs(latitude) >= 90.0 - eps;
        if (polar && (s == HouseSystem::Placidus || s == HouseSystem::Koch)) {
          EXPECT_EQ(status, ChartStatus::NoHouses) << where;
        }
        // Topocentric cusps fall out of order from about 65 degrees (its pole heights reach
        // the polar circle before the latitude does); Horizontal houses have none where the MC
        // culminates at the zenith (on the equator at RAMC 0 and 180).
        const bool mc_at_zenith = latitude == 0.0 && (armc == 0.0 || armc == 180.0);
        if (!polar && !(s == HouseSystem::Topocentric && std::fabs(latitude) > 64.0) &&
            !(s == HouseSystem::Horizontal && mc_at_zenith)) {
          EXPECT_EQ(status, ChartStatus::Ok) << where;
        }
        EXPECT_LT(arc(a.midheaven, a.ascendant), 180.0) << where;
        if (status != ChartStatus::Ok) {
          for (double x : c) EXPECT_EQ(x, 0.0) << where;
          continue;
        }
        double total = 0.0;
        for (std::size_t i = 0; i < 12; ++i) {
          EXPECT_GE(c[i], 0.0) << where;
          EXPECT_LT(c[i], 360.0) << where;
          total += arc(c[i], c[(i + 1) % 12]);
          // APC's western cusps divide the ascendant's parallel, not the descendant's.
          if (s != HouseSystem::Apc) {
            EXPECT_NEAR(arc(c[i], c[(i + 6) % 12]), 180.0, 1e-9) << where;
          }
        }
        EXPECT_NEAR(total, 360.0, 1e-9) << where;
        if (is_quadrant_system(s)) {
          EXPECT_DOUBLE_EQ(c[0], a.ascendant) << where;
          EXPECT_DOUBLE_EQ(c[9], a.midheaven) << where;
        }
      }
    }
  }
  Angles a;
  Cusps c;
  EXPECT_EQ(houses_from_armc(10.0, 90.5, eps, HouseSystem::Equal, a, c),
            ChartStatus::InvalidArguments);
  EXPECT_EQ(houses_from_armc(NAN, 10.0, eps, HouseSystem::Equal, a, c),
            ChartStatus::InvalidArguments);
  EXPECT_EQ(houses_from_armc(10.0, NAN, eps, HouseSystem::Equal, a, c),
            ChartStatus::InvalidArguments);
}

// Guards an RAMC of many turns: the arcs each cusp adds to it were lost in its rounding, and
// Regiomontanus and Campanus cusps then fell on two degrees only (found by the chart fuzzer:
// RAMC -DBL_MAX just off the equator).  An RAMC of whole turns more or less gives the cusps of
// the same RAMC within one turn (fmod is exact: -DBL_MAX is -128 degrees past a whole turn).
TEST(Houses, AnRamcOfManyTurnsIsTheSameMeridian) {
  const double eps = 24.4588;
  struct Case {
    double armc;
    double latitude;
  };
  const Case cases[] = {{-1.7976931348623157e308, 9.246e-15},
                        {-1.0e300, 10.0},
                        {3.6e17 + 40.0, 51.5},
                        {-719.0, -33.0}};
  for (const Case& k : cases) {
    double within = std::fmod(k.armc, 360.0);
    if (within < 0.0) within += 360.0;
    for (HouseSystem s : kAll) {
      Angles a, b;
      Cusps c, d;
      ASSERT_EQ(houses_from_armc(k.armc, k.latitude, eps, s, a, c), ChartStatus::Ok) << name(s);
      ASSERT_EQ(houses_from_armc(within, k.latitude, eps, s, b, d), ChartStatus::Ok) << name(s);
      for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(c[i], d[i]) << name(s) << " " << i;
      EXPECT_EQ(a.ascendant, b.ascendant) << name(s);
    }
  }
}

// Guards compute_chart: the fallback is used only where the system has no answer and is named;
// the offset moves every angle and cusp (Whole Sign houses start at the signs of the offset
// zodiac); a place out of range is refused; the local sidereal time is the Greenwich one plus
// the longitude.
TEST(Chart, FallbackOffsetAndPlace) {
  const double jd_ut = 2451545.25;  // 2000-01-01 18:00 UT
  const double jd_tt = jd_ut + 63.8 / 86400.0;
  ChartOptions options;
  options.fallback = HouseSystem::Porphyry;
  const Chart berlin = compute_chart(jd_ut, jd_tt, {52.52, 13.405}, options);
  EXPECT_EQ(berlin.status, ChartStatus::Ok);
  EXPECT_FALSE(berlin.fallback_used);
  EXPECT_EQ(berlin.system, HouseSystem::Placidus);
  EXPECT_NEAR(berlin.local_sidereal_time,
              std::fmod(berlin.greenwich.apparent + 13.405 / 15.0, 24.0), 1e-12);

  const Chart tromso_no = compute_chart(jd_ut, jd_tt, {69.65, 18.96});
  EXPECT_EQ(tromso_no.status, ChartStatus::NoHouses);
  for (double x : tromso_no.cusps) EXPECT_EQ(x, 0.0);
  const Chart tromso = compute_chart(jd_ut, jd_tt, {69.65, 18.96}, options);
  EXPECT_EQ(tromso.status, ChartStatus::Ok);
  EXPECT_TRUE(tromso.fallback_used);
  EXPECT_EQ(tromso.system, HouseSystem::Porphyry);

  EXPECT_EQ(compute_chart(jd_ut, jd_tt, {90.0, 0.0}).status, ChartStatus::Pole);
  EXPECT_EQ(compute_chart(jd_ut, jd_tt, {91.0, 0.0}).status, ChartStatus::InvalidArguments);
  EXPECT_EQ(compute_chart(jd_ut, jd_tt, {10.0, 180.5}).status, ChartStatus::InvalidArguments);
  EXPECT_EQ(compute_chart(NAN, jd_tt, {10.0, 10.0}).status, ChartStatus::InvalidArguments);

  for (HouseSystem s : kAll) {
    ChartOptions tropical;
    tropical.system = s;
    ChartOptions sidereal = tropical;
    sidereal.offset = -true_ayanamsa(Ayanamsa::Lahiri, jd_tt);
    const Chart t = compute_chart(jd_ut, jd_tt, {52.52, 13.405}, tropical);
    const Chart z = compute_chart(jd_ut, jd_tt, {52.52, 13.405}, sidereal);
    ASSERT_EQ(z.status, ChartStatus::Ok);
    EXPECT_NEAR(arc(z.angles.ascendant, t.angles.ascendant), -sidereal.offset, 1e-9);
    EXPECT_NEAR(arc(z.angles.vertex, t.angles.vertex), -sidereal.offset, 1e-9);
    if (s == HouseSystem::WholeSign) {
      // Tropical ascendant 134.39 (Leo); less 23.85: 110.54, sidereal Cancer.
      EXPECT_DOUBLE_EQ(z.cusps[0], 90.0);
      EXPECT_DOUBLE_EQ(t.cusps[0], 120.0);
    } else {
      for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(arc(z.cusps[i], t.cusps[i]), -sidereal.offset, 1e-9) << name(s);
      }
    }
  }
}

// Guards house_of: a longitude on a cusp is in that house, just before it in the one before;
// across 0 Aries; the degrees and fraction within the house; nothing for a chart without
// cusps or a longitude that is not finite.  The chart is Equal houses from a chosen ascendant
// (350: cusps 350, 20, 50, ...), so the expected houses follow by hand.
TEST(Chart, HouseOfALongitude) {
  Chart chart;
  chart.status = ChartStatus::Ok;
  for (std::size_t i = 0; i < 12; ++i)
    chart.cusps[i] = std::fmod(350.0 + 30.0 * static_cast<double>(i), 360.0);
  struct Case {
    double longitude;
    int house;
    double degrees;
  };
  const Case cases[] = {
      {350.0, 1, 0.0}, {359.5, 1, 9.5},   {0.0, 1, 10.0},   {19.999, 1, 29.999},
      {20.0, 2, 0.0},  {349.0, 12, 29.0}, {185.0, 7, 15.0}, {-10.0, 1, 0.0},
  };
  for (const Case& c : cases) {
    const HousePosition p = house_of(chart, c.longitude);
    EXPECT_EQ(p.house, c.house) << c.longitude;
    EXPECT_NEAR(p.degrees, c.degrees, 1e-9) << c.longitude;
    EXPECT_NEAR(p.fraction, c.degrees / 30.0, 1e-9) << c.longitude;
  }
  EXPECT_EQ(house_of(chart, NAN).house, 0);
  chart.status = ChartStatus::NoHouses;
  EXPECT_EQ(house_of(chart, 10.0).house, 0);
}

// Guards the ayanamsas' definitions: Lahiri's published true value of 1956 March 21, 0h ET
// (Indian Astronomical Ephemeris: 23 15' 00.658"), within our nutation's 0.5"; each mean
// ayanamsa grows by the general precession, about 50.29" a year now (IAU 2006: 5028.796"
// a century at J2000); true minus mean is the nutation in longitude.
TEST(Ayanamsa, DefinitionsAndRate) {
  EXPECT_NEAR(true_ayanamsa(Ayanamsa::Lahiri, 2435553.5), 23.0 + 15.0 / 60.0 + 0.658 / 3600.0,
              0.5 / 3600.0);
  EXPECT_NEAR(mean_ayanamsa(Ayanamsa::FaganBradley, 2433282.42346),
              24.0 + 2.0 / 60.0 + 31.36 / 3600.0, 1e-9);
  for (int k = 0; k < kAyanamsas; ++k) {
    const auto a = static_cast<Ayanamsa>(k);
    const double rate =
        (mean_ayanamsa(a, 2451545.0 + 182.625) - mean_ayanamsa(a, 2451545.0 - 182.625)) * 3600.0;
    // The stars' own motions and the aberration's yearly swing (under 0.1" a year here, where
    // the year's ends fall on the same day of the Sun's path) move the star-based ones a little.
    EXPECT_NEAR(rate, 50.288, is_star_based(a) ? 0.2 : 0.001) << name(a);
    const double nutation_longitude = nutation(0.0).longitude;
    EXPECT_NEAR(true_ayanamsa(a, 2451545.0) - mean_ayanamsa(a, 2451545.0), nutation_longitude,
                1e-12);
  }
}

// Guards the sidereal zodiacs: a user's ayanamsa given as Lahiri's mean value at Lahiri's epoch
// (its published definition, above) is Lahiri's at every moment, mean or true; the mean
// choice leaves out the nutation; a value that is not finite gives NaN.
TEST(Ayanamsa, SiderealZodiacs) {
  SiderealZodiac own;
  own.user_defined = true;
  own.degrees = 23.245524743;
  own.epoch_jd_tt = 2435553.5;
  SiderealZodiac lahiri_mean;
  lahiri_mean.true_equinox = false;
  for (double jd = 2378496.5; jd < 2597641.0; jd += 7304.75) {
    EXPECT_NEAR(ayanamsa_of(own, jd), true_ayanamsa(Ayanamsa::Lahiri, jd), 1e-12) << jd;
    EXPECT_EQ(ayanamsa_of(SiderealZodiac{}, jd), true_ayanamsa(Ayanamsa::Lahiri, jd));
    EXPECT_EQ(ayanamsa_of(lahiri_mean, jd), mean_ayanamsa(Ayanamsa::Lahiri, jd));
    own.true_equinox = false;
    EXPECT_NEAR(ayanamsa_of(own, jd), mean_ayanamsa(Ayanamsa::Lahiri, jd), 1e-12) << jd;
    own.true_equinox = true;
  }
  own.degrees = NAN;
  EXPECT_TRUE(std::isnan(ayanamsa_of(own, 2451545.0)));
  EXPECT_TRUE(std::isnan(ayanamsa_of(SiderealZodiac{}, NAN)));
}

// Guards the names: every system and ayanamsa round-trips through its name; the letters and the
// spellings a user may type; unknown names are refused.
TEST(Chart, Names) {
  for (HouseSystem s : kAll) EXPECT_EQ(house_system_named(name(s)), s);
  for (int k = 0; k < kAyanamsas; ++k) {
    const auto a = static_cast<Ayanamsa>(k);
    EXPECT_EQ(ayanamsa_named(name(a)), a);
  }
  EXPECT_EQ(ayanamsa_named("True Citra"), Ayanamsa::TrueChitrapaksha);
  EXPECT_EQ(ayanamsa_named("galactic_center"), Ayanamsa::GalacticCentre);
  EXPECT_EQ(house_system_named("P"), HouseSystem::Placidus);
  EXPECT_EQ(house_system_named("w"), HouseSystem::WholeSign);
  EXPECT_EQ(house_system_named("Whole_Sign"), HouseSystem::WholeSign);
  EXPECT_EQ(house_system_named("whole"), HouseSystem::WholeSign);
  EXPECT_EQ(house_system_named("REGIOMONTANUS"), HouseSystem::Regiomontanus);
  EXPECT_EQ(ayanamsa_named("Fagan Bradley"), Ayanamsa::FaganBradley);
  EXPECT_EQ(ayanamsa_named("KP"), Ayanamsa::Krishnamurti);
  EXPECT_EQ(house_system_named("X"), HouseSystem::Meridian);
  EXPECT_EQ(house_system_named("Polich Page"), HouseSystem::Topocentric);
  EXPECT_EQ(house_system_named("poli-equatorial"), HouseSystem::Carter);
  EXPECT_EQ(house_system_named("equal_mc"), HouseSystem::EqualMidheaven);
  for (const char* bad : {"", "Z", "placidu", "gauquelin", "lahiri2"}) {
    EXPECT_FALSE(house_system_named(bad)) << bad;
    EXPECT_FALSE(ayanamsa_named(bad)) << bad;
  }
}

// Guards reentrancy: charts of every system computed on many threads at once are those of one
// thread, bit for bit (no call keeps state between calls; run under the thread sanitizer too).
TEST(Reentrancy, ChartsOnManyThreadsMatchOneThread) {
  const auto chart_at = [](int k) {
    ChartOptions options;
    options.system = kAll[static_cast<std::size_t>(k) % kAll.size()];
    options.fallback = HouseSystem::Porphyry;
    options.offset = -true_ayanamsa(Ayanamsa::Lahiri, 2451545.0 + 37.1 * k);
    const double jd = 2378500.0 + 731.3 * k;
    return compute_chart(jd, jd + 0.0007, {-70.0 + 0.7 * k, -179.0 + 1.79 * k}, options);
  };
  constexpr int kCharts = 200;
  std::vector<Chart> expected;
  for (int k = 0; k < kCharts; ++k) expected.push_back(chart_at(k));
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < kCharts; ++k) {
        const Chart c = chart_at(k);
        const Chart& e = expected[static_cast<std::size_t>(k)];
        if (c.status != e.status || c.armc != e.armc || c.cusps != e.cusps ||
            c.angles.ascendant != e.angles.ascendant || c.angles.vertex != e.angles.vertex) {
          ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (const int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
}  // namespace astrekon
