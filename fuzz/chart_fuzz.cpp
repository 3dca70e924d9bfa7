// Fuzzes the angles and the house systems with arbitrary RAMC, latitude, obliquity and system,
// and compute_chart with arbitrary moments, places and offsets.
// Invariants: a status is always given and nothing trips a sanitizer; with Ok every cusp is
// finite, within 0..360 and the twelve go round the zodiac once in order; with NoHouses the
// angles are finite and the cusps 0; Pole only at a latitude of exactly 90; InvalidArguments
// exactly for a value that is not finite, a latitude beyond 90 or an obliquity outside 20..30;
// house_of gives a house 1..12 for every finite longitude of a chart with cusps.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astrekon/chart.hpp"
#include "fuzz_input.hpp"

namespace {

using astrekon::fuzz::Input;

bool in_turn(double x) {
  return x >= 0.0 && x < 360.0;
}

void check_houses(astrekon::ChartStatus status, const astrekon::Angles& a,
                  const astrekon::Cusps& c) {
  if (status == astrekon::ChartStatus::Ok || status == astrekon::ChartStatus::NoHouses) {
    FUZZ_CHECK(in_turn(a.ascendant) && in_turn(a.midheaven) && in_turn(a.vertex) &&
                   in_turn(a.east_point) && in_turn(a.descendant) && in_turn(a.imum_coeli),
               "the angles lie within 0..360");
  }
  if (status != astrekon::ChartStatus::Ok) {
    for (const double x : c) FUZZ_CHECK(x == 0.0, "no cusps without houses");
    return;
  }
  double total = 0.0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    FUZZ_CHECK(in_turn(c[i]), "every cusp lies within 0..360");
    double arc = std::fmod(c[(i + 1) % c.size()] - c[i], 360.0);
    if (arc < 0.0) arc += 360.0;
    total += arc;
  }
  FUZZ_CHECK(std::fabs(total - 360.0) < 1e-6, "the cusps go round the zodiac once in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const double armc = in.real(-1000.0, 1000.0);
  const double latitude = in.real(-95.0, 95.0);
  const double obliquity = in.real(22.0, 25.0);
  const auto system = static_cast<astrekon::HouseSystem>(in.byte() % astrekon::kHouseSystems);
  astrekon::Angles angles;
  astrekon::Cusps cusps;
  const astrekon::ChartStatus status =
      astrekon::houses_from_armc(armc, latitude, obliquity, system, angles, cusps);
  const bool valid =
      std::isfinite(armc) && obliquity >= 20.0 && obliquity <= 30.0 && std::fabs(latitude) <= 90.0;
  FUZZ_CHECK((status == astrekon::ChartStatus::InvalidArguments) == !valid,
             "invalid exactly for a value not finite, a latitude beyond 90 or an obliquity "
             "outside 20..30");
  if (valid) {
    FUZZ_CHECK((status == astrekon::ChartStatus::Pole) == (std::fabs(latitude) == 90.0),
               "a pole exactly at 90");
  }
  check_houses(status, angles, cusps);

  astrekon::ChartOptions options;
  options.system = static_cast<astrekon::HouseSystem>(in.byte() % astrekon::kHouseSystems);
  if (in.byte() % 2 == 0) options.fallback = astrekon::HouseSystem::Porphyry;
  options.offset = in.real(-400.0, 400.0);
  const double jd = in.real(2378496.5, 2524593.5);
  const astrekon::Chart chart =
      astrekon::compute_chart(jd, jd, {latitude, in.real(-185.0, 185.0)}, options);
  check_houses(chart.status, chart.angles, chart.cusps);
  if (chart.status == astrekon::ChartStatus::Ok) {
    const double longitude = in.real(-720.0, 720.0);
    const int house = astrekon::house_of(chart, longitude).house;
    FUZZ_CHECK(std::isfinite(longitude) ? house >= 1 && house <= 12 : house == 0,
               "every finite longitude falls in a house");
  }
  return 0;
}
