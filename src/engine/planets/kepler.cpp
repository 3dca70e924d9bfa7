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
  // Newton's steps from E = M + e sin M (1 + e cos M).  Once a step is below 1e-9 radian the
  // next would be below 2e-18 (the error squares, times e / 2 (1 - e) <= 2), so the iteration
  // stops there, the sine and cosine of the last E carried to the new one by their Taylor
  // series to the third order.
  double sin_ea = 0.0;
  double cos_ea = 0.0;
  elem::sincos(reduced, sin_ea, cos_ea);
  double ea = reduced + ev * sin_ea * (1.0 + ev * cos_ea);
  for (int step = 0; step < kKeplerMaxSteps; ++step) {
    elem::sincos(ea, sin_ea, cos_ea);
    const double delta = (reduced - (ea - ev * sin_ea)) / (1.0 - ev * cos_ea);
    ea += delta;
    if (!(std::fabs(delta) >= 1e-9)) {
      const double d2 = delta * delta / 2.0;
      const double d3 = delta * d2 / 3.0;
      const double s = sin_ea * (1.0 - d2) + cos_ea * (delta - d3);
      cos_ea = cos_ea * (1.0 - d2) - sin_ea * (delta - d3);
      sin_ea = s;
      break;
    }
  }
  const double rate = (num::rate(m) + sin_ea * num::rate(e)) / (1.0 - ev * cos_ea);
  const T sin_e = with_rate(m, sin_ea, cos_ea * rate);
  const T cos_e = with_rate(m, cos_ea, -sin_ea * rate);
  return num::atan2(num::sqrt(1.0 - e * e) * sin_e, cos_e - e);
}

template double true_anomaly(double, double);
template Dual true_anomaly(Dual, Dual);

}  // namespace astrekon::detail
