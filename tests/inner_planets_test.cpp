// Mercury, Venus and Mars: the term sums against sums written out from the printed term lists,
// which mean anomaly each term reads, the long-period terms, and defined results for
// non-finite input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/angles.hpp"
#include "engine/planets/inner_planet_terms.hpp"
#include "engine/planets/inner_planets.hpp"

namespace {

using namespace astrekon::detail;
using std::cos;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Narrows a finished double sum once. The expected values below are compared with EXPECT_EQ, so
// the rounding to float has to come after the last addition; rounding each term would give other
// last bits.
float single(double x) {
  return static_cast<float>(x);
}

// Fills slots 3 to 6 in the order of the parameters and leaves the other slots at 0, so a test
// that wants to know whether another slot is read must set it itself.
MeanAnomalyTable anomalies(float me, float ve, float ma, float ju) {
  MeanAnomalyTable m{};
  m[3] = me;
  m[4] = ve;
  m[5] = ma;
  m[6] = ju;
  return m;
}

// The fields start at -7 so that one which outputs() failed to copy would show up as -7 and not
// pass for a correction of 0.
struct Outputs {
  float longitude = -7.0F;
  float radius = -7.0F;
  float mean_longitude = -7.0F;
  float mean_anomaly = -7.0F;
};

// The four corrections a routine's record carries.
Outputs outputs(const astrekon::detail::CorrectionRecord& c) {
  Outputs o;
  o.longitude = c.longitude;
  o.radius = c.radius;
  o.mean_longitude = c.mean_longitude;
  o.mean_anomaly = c.mean_anomaly;
  return o;
}
// The three wrappers bring routines with different parameters to one result type, so that rows for
// all three planets fit into one case table. Mercury takes neither T nor the Sun's mean anomaly.
Outputs mercury(const MeanAnomalyTable& m) {
  return outputs(MERCURY(m));
}
Outputs venus(double t, const MeanAnomalyTable& m, double su) {
  return outputs(VENUS(t, m, su));
}
Outputs mars(const MeanAnomalyTable& m, double su) {
  return outputs(MARS(m, su));
}

// Gives what a term sum must be when every anomaly is 0: each cosine's argument shrinks to its
// phase, so only amplitude * cos(phase) is left. The terms are added in table order and in double,
// because the result is compared for exact equality and another order could round differently.
template <std::size_t N>
float amplitudes_times_cosines_of_phases(const std::array<CosineTerm, N>& table) {
  double sum = 0.0;
  for (const CosineTerm& t : table) sum += t.amplitude * std::cos(t.phase);
  return single(sum);
}

// The rows built from the tables check how the sums are evaluated, but they would follow a changed
// amplitude or phase. The last row, with Mercury's longitude terms written out as numbers, does
// not depend on the table.
TEST(InnerPlanets, ZeroAnomaliesReduceToPhases) {
  const MeanAnomalyTable zero{};
  const Outputs me = mercury(zero);
  const Outputs ve = venus(0.0, zero, 0.0);
  // With every anomaly 0, F is 0 too, so the sine part of the Mars long-period term vanishes and
  // -(0.01133 * 0 + 0.00933 * 1) = -0.00933 degrees remains.
  const Outputs ma = mars(zero, 0.0);
  struct Case {
    const char* sum;
    float got;
    float want;
  } cases[] = {
      {"Mercury longitude", me.longitude, amplitudes_times_cosines_of_phases(kMercuryLongitude)},
      {"Mercury radius", me.radius, amplitudes_times_cosines_of_phases(kMercuryRadius)},
      {"Venus longitude", ve.longitude, amplitudes_times_cosines_of_phases(kVenusLongitude)},
      {"Venus radius", ve.radius, amplitudes_times_cosines_of_phases(kVenusRadius)},
      {"Mars longitude", ma.longitude, amplitudes_times_cosines_of_phases(kMarsLongitude)},
      {"Mars radius", ma.radius, amplitudes_times_cosines_of_phases(kMarsRadius)},
      {"Venus long-period term at T = 0", ve.mean_longitude,
       FNR(single(0.00077 * std::sin(4.1406)))},
      {"Mars long-period term with F = 0 is -0.00933 degrees", ma.mean_longitude, FNR(-0.00933F)},
      {"Mercury with zero anomalies: printed values", me.longitude,
       single(0.00204 * cos(0.21328) + 0.00103 * cos(-2.8046) + 0.00091 * cos(-0.64582) +
              0.00078 * cos(0.17692))},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.sum;
  // MERCURY has no long-period term: its record's other corrections stay 0.
  EXPECT_EQ(me.mean_longitude, 0.0F);
  EXPECT_EQ(me.mean_anomaly, 0.0F);
}

TEST(InnerPlanets, SumsMatchThePrintedTerms) {
  // Unreduced anomalies of a few revolutions, as the table holds them around 1990.
  const float me = 1094.6124F, ve = 452.3907F, ma = 238.61713F, ju = 39.402115F;
  // The Sun's mean anomaly is passed apart from the table and in double, so it keeps digits that
  // the table's floats cannot hold.
  const double su = 563.021478822;
  const MeanAnomalyTable m = anomalies(me, ve, ma, ju);
  // The floats are widened after they were rounded, so the expected sums start from the values the
  // routines receive. A float near 1094.6 can be off from its decimal text by about 6e-5, and 5 *
  // Ve or 3 * Me multiplies such an error, so double literals here could break the exact
  // comparison.
  const double Me = me, Ve = ve, Ma = ma, Ju = ju, Su = su;
  const Outputs o3 = mercury(m);
  const Outputs o4 = venus(0.9, m, su);
  const Outputs o5 = mars(m, su);
  // F combines Jupiter, Mars and the Sun and feeds both the sine and the cosine of the Mars
  // long-period term. Here it is about 118.206 - 1908.937 + 2252.086 = 461.355 radians.
  const double F = 3 * Ju - 8 * Ma + 4 * Su;
  struct Case {
    const char* sum;
    float got;
    float want;
  } cases[] = {
      {"Mercury longitude", o3.longitude,
       single(0.00204 * cos(5 * Ve - 2 * Me + 0.21328) + 0.00103 * cos(2 * Ve - Me - 2.8046) +
              0.00091 * cos(2 * Ju - Me - 0.64582) + 0.00078 * cos(5 * Ve - 3 * Me + 0.17692))},
      {"Mercury radius", o3.radius,
       single(0.000007525 * cos(2 * Ju - Me + 0.925251) +
              0.000006802 * cos(5 * Ve - 3 * Me - 4.53642) +
              0.000005457 * cos(2 * Ve - 2 * Me - 1.24246) +
              0.000003569 * cos(5 * Ve - Me - 1.35699))},
      {"Venus longitude", o4.longitude,
       single(0.00313 * cos(2 * Su - 2 * Ve - 2.587) + 0.00198 * cos(3 * Su - 3 * Ve + 0.044768) +
              0.00136 * cos(Su - Ve - 2.0788) + 0.00096 * cos(3 * Su - 2 * Ve - 2.3721) +
              0.00082 * cos(Ju - Ve - 3.6318))},
      {"Venus long-period term", o4.mean_longitude,
       FNR(single(0.00077 * std::sin(2.6227 * 0.9 + 4.1406)))},
      {"Mars longitude", o5.longitude,
       single(0.00705 * cos(Ju - Ma - 0.85448) + 0.00607 * cos(2 * Ju - Ma - 3.2873) +
              0.00445 * cos(2 * Ju - 2 * Ma - 3.3492) + 0.00388 * cos(Su - 2 * Ma + 0.35771) +
              0.00238 * cos(Su - Ma + 0.61256) + 0.00204 * cos(2 * Su - 3 * Ma + 2.7688) +
              0.00177 * cos(3 * Ma - Ve - 1.0053) + 0.00136 * cos(2 * Su - 4 * Ma + 2.6894) +
              0.00104 * cos(Ju + 0.30749))},
      {"Mars long-period term", o5.mean_longitude,
       FNR(single(-(0.01133 * std::sin(F) + 0.00933 * std::cos(F))))},
  };
  // The comparison is exact, so the order of terms in each expected sum is part of the test;
  // reordering them may change the last bit.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.sum;
  // The long-period terms move the mean anomaly alone: both fields carry the same value.
  EXPECT_EQ(o4.mean_anomaly, o4.mean_longitude);
  EXPECT_EQ(o5.mean_anomaly, o5.mean_longitude);
}

TEST(InnerPlanets, EachTermReadsItsOwnPlanet) {
  // Jupiter's entry alone changes, in Mercury's longitude, only the term 2Ju - Me - 0.64582.
  const float ju = 0.3F;
  // With the other anomalies at 0, the argument of the changed term is 2 * 0.3 - 0.64582, about
  // -0.0458, while the other three stay at their bare phases. A term reading the wrong slot would
  // therefore move a different cosine.
  const Outputs o = mercury(anomalies(0.0F, 0.0F, 0.0F, ju));
  EXPECT_EQ(o.longitude,
            single(0.00204 * cos(0.21328) + 0.00103 * cos(-2.8046) +
                   0.00091 * cos(2 * static_cast<double>(ju) - 0.64582) + 0.00078 * cos(0.17692)));
  // Slots other than 3 to 6 are not read, and Mercury does not read the Sun.
  MeanAnomalyTable noisy = anomalies(0.1F, 0.2F, 0.3F, 0.4F);
  // The value 99 is about 15.76 revolutions, not a whole number of them, so a term that read one
  // of these slots would get a different cosine and not pass by periodicity.
  for (int i : {0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15})
    noisy[static_cast<std::size_t>(i)] = 99.0F;
  const MeanAnomalyTable clean = anomalies(0.1F, 0.2F, 0.3F, 0.4F);
  struct Case {
    const char* guards;
    float got;
    float want;
  } cases[] = {
      {"Mercury ignores other slots", mercury(noisy).longitude, mercury(clean).longitude},
      {"Venus ignores other slots", venus(0.5, noisy, 2.0).radius, venus(0.5, clean, 2.0).radius},
      {"Mars ignores other slots", mars(noisy, 2.0).radius, mars(clean, 2.0).radius},
      {"Mars long-period term ignores other slots", mars(noisy, 2.0).mean_longitude,
       mars(clean, 2.0).mean_longitude},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.guards;
  // Venus's Earth terms follow the Sun's mean anomaly, Mars's long-period term Jupiter's.
  EXPECT_NE(venus(0.5, clean, 2.0).longitude, venus(0.5, clean, 2.1).longitude);
  // Raising Jupiter's anomaly from 0.4 to 0.5 moves F = 3Ju - 8Ma + 4Su from about 6.8 to 7.1,
  // enough to change the term.
  EXPECT_NE(mars(clean, 2.0).mean_longitude,
            mars(anomalies(0.1F, 0.2F, 0.3F, 0.5F), 2.0).mean_longitude);
}

TEST(InnerPlanets, NonFiniteInputGivesDefinedOutputs) {
  // The cosine of an infinity is NaN, and one NaN term makes the whole sum NaN, so infinite and
  // NaN anomalies are expected to end alike. Mercury's two mean corrections are left out of the
  // check below because they stay 0 whatever the input.
  const MeanAnomalyTable bad = anomalies(static_cast<float>(kNaN), static_cast<float>(kInf),
                                         static_cast<float>(-kInf), static_cast<float>(kNaN));
  const Outputs o3 = mercury(bad);
  const Outputs o4 = venus(kNaN, bad, kInf);
  const Outputs o5 = mars(bad, kNaN);
  for (float v : {o3.longitude, o3.radius, o4.longitude, o4.radius, o4.mean_longitude,
                  o4.mean_anomaly, o5.longitude, o5.radius, o5.mean_longitude, o5.mean_anomaly}) {
    EXPECT_TRUE(std::isnan(v));
  }
  // A huge T moves only Venus's long-period term, which stays within its amplitude.
  for (double t : {1e300, -1e300, 1e15}) {
    // Even 2.6227 * 1e300 is still a finite double, so the sine is defined and lies within -1 to
    // 1.
    const Outputs o = venus(t, MeanAnomalyTable{}, 0.0);
    // The amplitude of 0.00077 degrees goes through FNR because the correction is in radians; the
    // bound is about 1.34e-5.
    EXPECT_LE(std::fabs(o.mean_longitude), FNR(0.00077F)) << t;
    EXPECT_EQ(o.longitude, venus(0.0, MeanAnomalyTable{}, 0.0).longitude) << t;
  }
  // An infinite T is where the amplitude bound ends: the sine has no value there, and the NaN must
  // reach the caller.
  EXPECT_TRUE(std::isnan(venus(kInf, MeanAnomalyTable{}, 0.0).mean_longitude));
}

}  // namespace
