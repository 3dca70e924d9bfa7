// Fitted series: the value of one segment with its rounding points, and the routine shape the
// five minor bodies share (one segment number per call, the gap rule, the three corrections).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/angles.hpp"
#include "engine/minor/fitted_series.hpp"
#include "engine/minor/minor_tables.hpp"

namespace {

using astrekon::detail::fitted_series_corrections;
using astrekon::detail::FNR;
using astrekon::detail::SegmentList;
using astrekon::detail::SERIESCLEAR;
using astrekon::detail::SeriesCoefficients;
using astrekon::detail::SeriesSegment;
using astrekon::detail::SERIESTERM;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

float single(double x) {
  return static_cast<float>(x);
}

float series_term(double t, float t0, float scale, float divisor, const SeriesCoefficients& c) {
  float value = -123.0F;
  SERIESTERM(t, t0, scale, divisor, value, c);
  return value;
}

TEST(SeriesTerm, StatedValues) {
  const SeriesCoefficients constant{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const SeriesCoefficients sine1{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const SeriesCoefficients zero{};
  struct Case {
    const char* guards;
    double t;
    float t0, scale, divisor;
    SeriesCoefficients c;
    float want;
  } cases[] = {
      {"a divisor of 0 is taken as 1", 0.3, 0.0F, 1.0F, 0.0F, constant, 5.0F},
      {"the constant does not depend on t", -7.25, 0.0F, 1.0F, 0.0F, constant, 5.0F},
      {"the constant is divided by the divisor", 0.3, 0.0F, 1.0F, 10.0F, constant, 0.5F},
      {"s1 multiplies the sine of (t - t0) / scale", 0.5 + 0.25 * kPi / 2.0, 0.5F, 0.25F, 1.0F,
       sine1, 1.0F},
      {"s1 at the origin gives 0", 0.5, 0.5F, 0.25F, 1.0F, sine1, 0.0F},
      {"no coefficients give 0", 0.7, 0.3F, 0.01F, 100.0F, zero, 0.0F},
      {"no coefficients give 0 with a scale of 0", 0.7, 0.3F, 0.0F, 0.0F, zero, 0.0F},
      {"no coefficients give 0 at t = t0 with a scale of 0", 0.25, 0.25F, 0.0F, 1.0F, zero, 0.0F},
      {"no coefficients give 0 for a NaN t", kNaN, 0.0F, 1.0F, 0.0F, zero, 0.0F},
      {"no coefficients give 0 for an infinite t", kInf, 0.0F, 1.0F, 0.0F, zero, 0.0F},
      {"no coefficients give 0 where theta overflows single", 1e39, 0.0F, 1.0F, 0.0F, zero, 0.0F},
      {"a constant alone survives a theta beyond single", -1e39, 0.0F, 1.0F, 0.0F, constant, 5.0F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(series_term(c.t, c.t0, c.scale, c.divisor, c.c), c.want) << c.guards;
  }
}

// The series value with its rounding points, and variants that each move one of them.
enum class Variant {
  kFaithful,
  kFirstSineOfSingleTheta,  // the first sine taking theta rounded to single
  kCosineOfDoubleTheta,     // the first cosine taking theta in double
  kHarmonicsOfDoubleTheta,  // the multiples 2 theta .. 6 theta formed from theta in double
  kSumInDouble,             // the sum held in double, rounded once at the end
  kSumRoundedOnce,          // the sum in single only after the sixth harmonic
};

float reference(double t, const SeriesSegment& s, Variant v) {
  const SeriesCoefficients& c = s.coefficients;
  const double theta = (t - static_cast<double>(s.t0)) / static_cast<double>(s.scale);
  const double theta_f = single(theta);
  const double first_sine = v == Variant::kFirstSineOfSingleTheta ? theta_f : theta;
  const double first_cosine = v == Variant::kCosineOfDoubleTheta ? theta : theta_f;
  const double base = v == Variant::kHarmonicsOfDoubleTheta ? theta : theta_f;
  const bool round_each = v != Variant::kSumInDouble && v != Variant::kSumRoundedOnce;
  auto keep = [round_each](double x) { return round_each ? static_cast<double>(single(x)) : x; };

  double sum = keep((c.c1 * std::cos(first_cosine) + c.s1 * std::sin(first_sine)) + c.c0);
  const int16_t sines[] = {c.s2, c.s3, c.s4, c.s5};
  const int16_t cosines[] = {c.c2, c.c3, c.c4, c.c5};
  for (int k = 2; k <= 5; ++k) {
    const double x = k * base;
    sum = keep((cosines[k - 2] * std::cos(x) + sines[k - 2] * std::sin(x)) + sum);
  }
  sum = c.s6 * std::sin(6.0 * base) + sum;
  if (v != Variant::kSumInDouble) sum = single(sum);
  return single(sum / static_cast<double>(s.divisor));
}

TEST(SeriesTerm, RoundingPoints) {
  // Segments with large terms that cancel, where each rounding point shows.
  const struct {
    const char* name;
    const SeriesSegment& segment;
  } segments[] = {
      {"Vesta longitude 15 (divisor 10)", astrekon::detail::kVestaLongitudeSeries[14]},
      {"Pallas longitude 6 (divisor 10)", astrekon::detail::kPallasLongitudeSeries[5]},
      {"Ceres longitude 9 (divisor 1e5)", astrekon::detail::kCeresLongitudeSeries[8]},
  };
  const struct {
    Variant variant;
    const char* guards;
  } variants[] = {
      {Variant::kFirstSineOfSingleTheta, "the first sine takes theta in double"},
      {Variant::kCosineOfDoubleTheta, "the first cosine takes theta in single"},
      {Variant::kHarmonicsOfDoubleTheta, "the harmonics take multiples of theta in single"},
      {Variant::kSumInDouble, "the sum is held in single"},
      {Variant::kSumRoundedOnce, "the sum is rounded after every harmonic"},
  };
  constexpr int kSteps = 400;
  for (const auto& s : segments) {
    int differences[std::size(variants)] = {};
    for (int i = 0; i < kSteps; ++i) {
      const double t = s.segment.from + (s.segment.to - s.segment.from) * i / kSteps;
      const float got =
          series_term(t, s.segment.t0, s.segment.scale, s.segment.divisor, s.segment.coefficients);
      ASSERT_EQ(got, reference(t, s.segment, Variant::kFaithful)) << s.name << " at t = " << t;
      for (std::size_t v = 0; v < std::size(variants); ++v) {
        if (reference(t, s.segment, variants[v].variant) != got) ++differences[v];
      }
    }
    // Every moved rounding point changes some values, so the comparison above pins it.
    for (std::size_t v = 0; v < std::size(variants); ++v) {
      EXPECT_GT(differences[v], 0) << s.name << ": " << variants[v].guards;
    }
  }
}

TEST(SeriesClear, ClearsDivisorAndCoefficients) {
  float divisor = 1e5F;
  SeriesCoefficients c{1, -2, 3, -4, 5, -6, 7, -8, 9, -10, 11, -12};
  SERIESCLEAR(divisor, c);
  EXPECT_EQ(divisor, 0.0F);
  const int16_t all[] = {c.c0, c.s1, c.c1, c.s2, c.c2, c.s3, c.c3, c.s4, c.c4, c.s5, c.c5, c.s6};
  for (const int16_t x : all) EXPECT_EQ(x, 0);
}

// Constant-only segments (scale 1, divisor 10), so that each value names its segment.
constexpr SeriesCoefficients constant(int16_t c0) {
  return SeriesCoefficients{c0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

constexpr SeriesSegment kLongitude[] = {
    {0.0, 0.3, 0.0F, 1.0F, 10.0F, constant(110)},
    {0.3, 0.6, 0.3F, 1.0F, 10.0F, constant(25)},
    {0.6, 1.0, 0.6F, 1.0F, 10.0F, constant(130)},
};
// Two segments and a gap from 0.65 on, where the longitude's segment 3 has no counterpart.
constexpr SeriesSegment kLatitude[] = {
    {0.0, 0.5, 0.0F, 1.0F, 10.0F, constant(25)},
    {0.5, 0.65, 0.5F, 1.0F, 10.0F, constant(220)},
};
// A gap from 0.2 to 0.4 and none of its own from 0.6 on.
constexpr SeriesSegment kRadius[] = {
    {0.0, 0.2, 0.0F, 1.0F, 10.0F, constant(310)},
    {0.4, 0.6, 0.4F, 1.0F, 10.0F, constant(320)},
};

TEST(FittedSeriesCorrections, SegmentNumberAndCorrections) {
  struct Case {
    const char* guards;
    double t;
    float longitude;  // degrees, the longitude series' value negated
    float latitude;   // degrees, before FNR
    float radius;     // AU
  } cases[] = {
      {"t = 0 takes every first segment", 0.0, -11.0F, 2.5F, 31.0F},
      {"longitude negated, latitude through FNR, radius as is", 0.55, -2.5F, 22.0F, 32.0F},
      {"an inner bound belongs to the segment that begins there", 0.3, -2.5F, 2.5F, 31.0F},
      {"a radius gap takes the latitude's number 1, not the longitude's 2", 0.35, -2.5F, 2.5F,
       31.0F},
      {"no radius segment: the latitude's number 2, not the longitude's 3", 0.62, -13.0F, 22.0F,
       32.0F},
      {"the number 3 left for two-segment series gives 0", 0.7, -13.0F, 0.0F, 0.0F},
      {"t = 1 finds no segment", 1.0, 0.0F, 0.0F, 0.0F},
      {"t below 0 finds no segment", -0.000001, 0.0F, 0.0F, 0.0F},
      {"NaN finds no segment", kNaN, 0.0F, 0.0F, 0.0F},
      {"+infinity finds no segment", kInf, 0.0F, 0.0F, 0.0F},
      {"-infinity finds no segment", -kInf, 0.0F, 0.0F, 0.0F},
  };
  for (const auto& c : cases) {
    float longitude = 99.0F;
    float latitude = 99.0F;
    float radius = 99.0F;
    fitted_series_corrections(c.t, kLongitude, kLatitude, kRadius, longitude, latitude, radius);
    EXPECT_EQ(longitude, c.longitude) << c.guards;
    EXPECT_EQ(latitude, FNR(c.latitude)) << c.guards;
    EXPECT_EQ(radius, c.radius) << c.guards;
  }
}

}  // namespace
