// The dispatch of the planets' routines by body index: each body's routine gets the arguments
// of its row (mean anomaly table, the Sun's mean anomaly, T, element 5 of the same body) and
// fills exactly the fields it owns; Pluto alone has a declination correction.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/driver/body_routines.hpp"
#include "engine/minor/refitted.hpp"
#include "engine/planets/giants.hpp"
#include "engine/planets/inner_planets.hpp"
#include "engine/planets/pluto.hpp"

namespace {

using namespace astrekon::detail;

constexpr double kT = 0.9;
constexpr double kSun = 563.021478822;

WorkArea work_area() {
  WorkArea w{};
  for (int body = 3; body <= 15; ++body) {
    w.mean_anomaly[static_cast<std::size_t>(body)] = 1.5F * static_cast<float>(body) + 0.25F;
    w.elements[static_cast<std::size_t>(body)][kEccentricity] = 0.01 * body;
  }
  return w;
}

CorrectionRecord dispatched(WorkArea w, int16_t body) {
  w.correction = CorrectionRecord{};
  call_body_routine(w, body, kT, kSun);
  return w.correction;
}

void expect_record(const CorrectionRecord& got, const CorrectionRecord& want, int body) {
  EXPECT_EQ(got.longitude, want.longitude) << "body " << body;
  EXPECT_EQ(got.radius, want.radius) << "body " << body;
  EXPECT_EQ(got.mean_longitude, want.mean_longitude) << "body " << body;
  EXPECT_EQ(got.eccentricity, want.eccentricity) << "body " << body;
  EXPECT_EQ(got.mean_anomaly, want.mean_anomaly) << "body " << body;
  EXPECT_EQ(got.latitude, want.latitude) << "body " << body;
}

TEST(PlanetDispatch, EachPlanetGetsItsRoutineAndArguments) {
  const WorkArea w = work_area();
  expect_record(dispatched(w, 3), MERCURY(w.mean_anomaly), 3);
  expect_record(dispatched(w, 4), VENUS(kT, w.mean_anomaly, kSun), 4);
  expect_record(dispatched(w, 5), MARS(w.mean_anomaly, kSun), 5);
  for (int16_t body = 6; body <= 9; ++body) {
    expect_record(dispatched(w, body), GIANTS(kT, body, 0.01 * body), body);
  }

  CorrectionRecord want{};
  PLUTO(want.longitude, kT);
  expect_record(dispatched(w, 10), want, 10);
}

// Which corrections each planet's method has terms for (Mercury: longitude and radius sums;
// Venus and Mars: those and a long-period term moving the mean longitude and mean anomaly;
// Jupiter: A, B and q only; Saturn: those and a latitude sum; Uranus and Neptune: all six;
// Pluto: a longitude correction only).  The dispatched record has exactly those non-zero, so a
// body handed another body's routine, or a field left over from another body, shows here.
TEST(PlanetDispatch, EachPlanetFillsTheFieldsItOwnsAndNoOther) {
  struct Case {
    int16_t body;
    bool longitude, radius, mean_longitude, eccentricity, mean_anomaly, latitude;
  } cases[] = {
      {3, true, true, false, false, false, false}, {4, true, true, true, false, true, false},
      {5, true, true, true, false, true, false},   {6, false, false, true, true, true, false},
      {7, false, false, true, true, true, true},   {8, true, true, true, true, true, true},
      {9, true, true, true, true, true, true},     {10, true, false, false, false, false, false},
  };
  const WorkArea w = work_area();
  for (const Case& c : cases) {
    const CorrectionRecord got = dispatched(w, c.body);
    EXPECT_EQ(got.longitude != 0.0F, c.longitude) << "body " << c.body;
    EXPECT_EQ(got.radius != 0.0F, c.radius) << "body " << c.body;
    EXPECT_EQ(got.mean_longitude != 0.0F, c.mean_longitude) << "body " << c.body;
    EXPECT_EQ(got.eccentricity != 0.0F, c.eccentricity) << "body " << c.body;
    EXPECT_EQ(got.mean_anomaly != 0.0F, c.mean_anomaly) << "body " << c.body;
    EXPECT_EQ(got.latitude != 0.0F, c.latitude) << "body " << c.body;
  }
}

TEST(PlanetDispatch, GiantsReadTheirOwnEccentricity) {
  // Changing another body's eccentricity changes nothing; changing the body's own moves only
  // the mean-anomaly correction.
  WorkArea w = work_area();
  const CorrectionRecord before = dispatched(w, 7);
  w.elements[6][kEccentricity] = 0.3;
  w.elements[8][kEccentricity] = 0.3;
  expect_record(dispatched(w, 7), before, 7);
  w.elements[7][kEccentricity] = 0.0571;
  const CorrectionRecord after = dispatched(w, 7);
  EXPECT_NE(after.mean_anomaly, before.mean_anomaly);
  EXPECT_EQ(after.mean_longitude, before.mean_longitude);
}

TEST(PlanetDispatch, OnlyPlutoHasADeclinationCorrection) {
  const WorkArea written;
  for (double t : {-20.0, -15.0, 1.5}) {
    float want = 0.0F;
    PLUTOCORR(want, t);
    EXPECT_NE(want, 0.0F) << "T = " << t;
    EXPECT_EQ(declination_correction(written, 10, t), want) << "T = " << t;
    for (int16_t body = 3; body <= 15; ++body) {
      if (body != 10) {
        EXPECT_EQ(declination_correction(written, body, t), 0.0F) << "body " << body;
      }
    }
  }
}

// The refitted ephemeris fits Pluto's latitude over its span and drops the written declination
// correction there; outside the span (T = -20, the year -100, and 12, the year 3100) the
// written one stays.
TEST(PlanetDispatch, RefittedPlutoHasNoDeclinationCorrectionInItsSpan) {
  WorkArea refitted;
  refitted.refitted = true;
  for (double t : {-20.0, 12.0, 1.5}) {
    float written = 0.0F;
    PLUTOCORR(written, t);
    const bool inside = inside_refitted_span(10, t);
    EXPECT_EQ(inside, t == 1.5) << "T = " << t;
    EXPECT_EQ(declination_correction(refitted, 10, t), inside ? 0.0F : written) << "T = " << t;
  }
}

}  // namespace
