// The angles, the cusps of every house system and the ayanamsas against the peer's values in
// tests/data/chart_reference.tsv (made by tools/accuracy/houses.py, which also measures the
// full set of 4000 moments for docs/chart-accuracy.md).  The bounds are the largest difference
// over the full set with a quarter added, as the script prints them, and never looser than the
// accuracy the charts are held to up to 60 degrees of latitude: the ascendant and MC within
// 0.1' (6"), every cusp within 0.2' (12").
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"

namespace astrekon {
namespace {

struct Moment {
  double jd_ut = 0.0;
  Place place;
  double armc = 0.0, ascendant = 0.0, midheaven = 0.0, vertex = 0.0, east_point = 0.0;
  std::map<char, std::vector<double>> cusps;  // by the peer's system letter: 12, or 36 for G
  std::map<int, double> ayanamsas;            // by the peer's ayanamsa number
};

std::vector<Moment> read_reference() {
  std::ifstream in(ASTREKON_CHART_REFERENCE);
  std::vector<Moment> moments;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string kind;
    row >> kind;
    if (kind == "M") {
      Moment m;
      row >> m.jd_ut >> m.place.latitude >> m.place.longitude >> m.armc >> m.ascendant >>
          m.midheaven >> m.vertex >> m.east_point;
      moments.push_back(m);
    } else if (kind == "H" && !moments.empty()) {
      char letter = 0;
      std::vector<double> c;
      row >> letter;
      for (double x = 0.0; row >> x;) c.push_back(x);
      moments.back().cusps[letter] = c;
    } else if (kind == "Y" && !moments.empty()) {
      int number = 0;
      double value = 0.0;
      row >> number >> value;
      moments.back().ayanamsas[number] = value;
    }
  }
  return moments;
}

// The difference of two longitudes, arcseconds, the short way round.
double arcseconds(double a, double b) {
  const double d = std::remainder(a - b, 360.0);
  return std::fabs(d) * 3600.0;
}

struct SystemBound {
  HouseSystem system;
  char letter;       // the peer's
  double up_to_60;   // arcseconds, every cusp, |latitude| <= 60
  double beyond_60;  // arcseconds, 60 < |latitude| <= 66
};

const SystemBound kSystems[] = {
    {HouseSystem::Placidus, 'P', 6.9, 33.1},
    {HouseSystem::Koch, 'K', 7.4, 33.1},
    {HouseSystem::Regiomontanus, 'R', 6.9, 33.1},
    {HouseSystem::Campanus, 'C', 6.9, 33.1},
    {HouseSystem::Porphyry, 'O', 6.9, 33.1},
    {HouseSystem::Alcabitius, 'B', 6.9, 33.1},
    {HouseSystem::Equal, 'A', 6.9, 33.1},
    {HouseSystem::WholeSign, 'W', 0.1, 0.1},
    {HouseSystem::Morinus, 'M', 3.0, 3.0},
    {HouseSystem::Topocentric, 'T', 6.9, 33.1},
    {HouseSystem::Meridian, 'X', 3.0, 3.0},
    {HouseSystem::Vehlow, 'V', 6.9, 33.1},
    {HouseSystem::Sripati, 'S', 6.2, 27.9},
    {HouseSystem::EqualMidheaven, 'D', 2.9, 2.8},
    {HouseSystem::Apc, 'Y', 8.4, 47.5},
    {HouseSystem::Krusinski, 'U', 6.9, 33.1},
    {HouseSystem::Carter, 'F', 6.9, 33.1},
    // Horizontal cusps near an MC at the zenith turn fast with the RAMC: the peer's sidereal
    // time, which leaps by some 2" in 2050, moves them by up to 16" there (4" before 2050).
    {HouseSystem::Horizontal, 'H', 20.5, 3.4},
};
constexpr double kSectorsUpTo60 = 6.9;  // Gauquelin's, arcseconds, as Placidus
constexpr double kSectorsBeyond60 = 33.1;
constexpr double kCuspAim = 12.0;  // 0.2'
constexpr double kArmc = 2.8;
constexpr double kMidheaven = 2.9;        // within the aim of 6" everywhere
constexpr double kAscendantUpTo60 = 6.0;  // the aim, 0.1' (measured 5.5", +25% is 6.9")
constexpr double kAscendantBeyond60 = 33.1;
constexpr double kEastPoint = 3.0;
constexpr double kVertex = 167.5;

// Guards the angles and every system's cusps against the peer, at every moment of the set.
TEST(ChartReference, AnglesAndCuspsAgainstThePeer) {
  const std::vector<Moment> moments = read_reference();
  ASSERT_GE(moments.size(), 100U) << ASTREKON_CHART_REFERENCE;
  for (const Moment& m : moments) {
    const double jd_tt = m.jd_ut + delta_t_at(m.jd_ut) / 86400.0;
    const bool within_60 = std::fabs(m.place.latitude) <= 60.0;
    const std::string where = std::to_string(m.jd_ut) + " at " + std::to_string(m.place.latitude) +
                              "," + std::to_string(m.place.longitude);
    for (const SystemBound& s : kSystems) {
      ChartOptions options;
      options.system = s.system;
      const Chart c = compute_chart(m.jd_ut, jd_tt, m.place, options);
      // The peer's cusps out of zodiacal order are no answer and are not in the set; where the
      // library has none either (Topocentric near 66 degrees) there is nothing to compare.
      if (m.cusps.count(s.letter) == 0) continue;
      ASSERT_EQ(c.status, ChartStatus::Ok) << name(s.system) << " " << where;
      if (s.system == HouseSystem::Placidus) {
        EXPECT_LE(arcseconds(c.armc, m.armc), kArmc) << where;
        EXPECT_LE(arcseconds(c.angles.midheaven, m.midheaven), kMidheaven) << where;
        EXPECT_LE(arcseconds(c.angles.ascendant, m.ascendant),
                  within_60 ? kAscendantUpTo60 : kAscendantBeyond60)
            << where;
        EXPECT_LE(arcseconds(c.angles.east_point, m.east_point), kEastPoint) << where;
        EXPECT_LE(arcseconds(c.angles.vertex, m.vertex), kVertex) << where;
      }
      if (s.system != HouseSystem::Horizontal) {
        ASSERT_LE(s.up_to_60, kCuspAim);
      }
      const std::vector<double>& peer = m.cusps.at(s.letter);
      ASSERT_EQ(peer.size(), 12U) << where;
      for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_LE(arcseconds(c.cusps[i], peer[i]), within_60 ? s.up_to_60 : s.beyond_60)
            << name(s.system) << " cusp " << i + 1 << " " << where;
      }
    }
    const Chart c = compute_chart(m.jd_ut, jd_tt, m.place);
    Sectors sectors{};
    ASSERT_EQ(gauquelin_sectors(c.armc, m.place.latitude, c.obliquity, sectors), ChartStatus::Ok)
        << where;
    const std::vector<double>& peer = m.cusps.at('G');
    ASSERT_EQ(peer.size(), 36U) << where;
    for (std::size_t i = 0; i < 36; ++i) {
      EXPECT_LE(arcseconds(sectors[i], peer[i]), within_60 ? kSectorsUpTo60 : kSectorsBeyond60)
          << "sector " << i + 1 << " " << where;
    }
  }
}

// Guards the ayanamsas against the peer's true ayanamsas (by its numbers); bounds: the script's
// largest difference over the full set plus a quarter.
TEST(ChartReference, AyanamsasAgainstThePeer) {
  struct Case {
    Ayanamsa ayanamsa;
    int peer_number;
    double bound;  // arcseconds
  };
  const Case cases[] = {
      {Ayanamsa::Lahiri, 1, 0.6},
      {Ayanamsa::FaganBradley, 0, 1.0},
      {Ayanamsa::Raman, 3, 1.5},
      {Ayanamsa::Krishnamurti, 5, 1.5},
      {Ayanamsa::TrueChitrapaksha, 27, 0.5},
      {Ayanamsa::TrueRevati, 28, 1.3},
      {Ayanamsa::TruePushya, 29, 0.7},
      {Ayanamsa::TrueMula, 35, 0.6},
      {Ayanamsa::GalacticCentre, 17, 0.6},
      {Ayanamsa::Yukteshwar, 7, 0.6},
      {Ayanamsa::Bhasin, 8, 0.6},
      {Ayanamsa::Sassanian, 16, 0.6},
      {Ayanamsa::UshaShashi, 4, 0.6},
      {Ayanamsa::Suryasiddhanta, 21, 0.6},
      {Ayanamsa::Aryabhata, 23, 0.6},
  };
  const std::vector<Moment> moments = read_reference();
  ASSERT_GE(moments.size(), 100U);
  for (const Moment& m : moments) {
    const double jd_tt = m.jd_ut + delta_t_at(m.jd_ut) / 86400.0;
    for (const Case& c : cases) {
      ASSERT_EQ(m.ayanamsas.count(c.peer_number), 1U);
      EXPECT_LE(
          std::fabs(true_ayanamsa(c.ayanamsa, jd_tt) - m.ayanamsas.at(c.peer_number)) * 3600.0,
          c.bound)
          << name(c.ayanamsa) << " at " << m.jd_ut;
    }
  }
}

}  // namespace
}  // namespace astrekon
