#include "engine/planets/kepler.hpp"

#include <cmath>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"

namespace astrekon::detail {

void KEPLER(const WorkArea& work, float& true_anomaly, double& eccentric_anomaly, double m,
            int* steps) {
  const double e = work.eccentricity;

  // The mean anomaly reduced to one revolution.  A revolution count beyond the 32-bit range
  // (and NaN or an infinity) is handled by an exact remainder, NaN for non-finite m.
  const double revolutions = m / kTwoPiSlot;
  double mr = 0.0;
  if (floor_fits_int32(revolutions)) {
    mr = m - FNINT(revolutions) * kTwoPiSlot;
  } else {
    mr = reduce_exactly(m, kTwoPiSlot);
  }

  double ea = mr;
  int count = 0;
  while (count < kKeplerMaxSteps) {
    ++count;
    const double numerator = (elem::sin(ea) * e - ea) + mr;
    const double delta = numerator / (1.0 - elem::cos(ea) * e);
    if (std::fabs(delta) < 1e-9 || std::isnan(delta)) break;
    ea = delta + ea;
  }
  if (steps != nullptr) *steps = count;

  double v = 0.0;
  if (std::fabs(ea - kPiSlot) < 1e-10 || std::isnan(ea)) {
    v = kPiSlot;
  } else {
    const double q = elem::sqrt((1.0 + e) / (1.0 - e));
    const double c = elem::cos(ea * 0.5);
    if (c == 0.0) {
      v = kPiSlot;
    } else {
      const double t = elem::sin(ea * 0.5) / c;
      v = 2.0 * elem::atan(t * q);
    }
  }
  true_anomaly = to_single(v);
  eccentric_anomaly = ea;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

double with_rate(double, double value, double) {
  return value;
}
Dual with_rate(Dual, double value, double rate) {
  return {value, rate};
}

}  // namespace

template <typename T>
T true_anomaly(T m, T e) {
  const double ev = num::value(e);
  // M into -pi .. pi: whole revolutions leave the rate alone.
  const double mv = num::value(m);
  const double reduced = mv - 2.0 * kPi * std::floor((mv + kPi) / (2.0 * kPi));
  double ea = reduced;
  for (int step = 0; step < kKeplerMaxSteps; ++step) {
    const double delta = (reduced - (ea - ev * elem::sin(ea))) / (1.0 - ev * elem::cos(ea));
    ea += delta;
    if (!(std::fabs(delta) >= 1e-15)) break;
  }
  double sin_ea = 0.0;
  double cos_ea = 0.0;
  elem::sincos(ea, sin_ea, cos_ea);
  const T big_e = with_rate(m, ea, (num::rate(m) + sin_ea * num::rate(e)) / (1.0 - ev * cos_ea));
  T s;
  T c;
  num::sincos(big_e * 0.5, s, c);
  return 2.0 * num::atan2(num::sqrt(1.0 + e) * s, num::sqrt(1.0 - e) * c);
}

template double true_anomaly(double, double);
template Dual true_anomaly(Dual, Dual);

}  // namespace astrekon::detail
