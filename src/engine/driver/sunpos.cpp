/*
 * Computes the Sun's longitude, distance and mean anomaly for one moment and leaves them in the
 * work area. The orbital elements and SUNLONG run on TJ2000, built from the Julian day, hours and
 * seconds, while the perturbation arguments run on the caller's t. Both must describe the same
 * moment, as nothing here compares them.
 */
#include "engine/driver/sunpos.hpp"

#include <cmath>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/core/epochs.hpp"
#include "engine/planets/kepler.hpp"
#include "engine/sun/sunlong.hpp"

namespace astrekon::detail {

namespace {

// A perturbation argument of the radius vector: the unfinished revolution of rate t plus a
// constant (and an extra term), in degrees rounded to single, converted to radians.
float perturbation_argument(double rate, double constant, double t, double extra = 0.0) {
  // Whole turns go before the rounding to single, which saves digits for the angle: rate
  // 62.55209472 at t = 0.5 gives 31.27604736 turns, so about 99.377 degrees, or 252.607 with the
  // constant 153.23.
  const float fraction = to_single(FNFRAC(t * rate));
  return FNR(to_single(extra + fraction + constant));
}

}  // namespace

void SUNPOS(WorkArea& work, float offset, float* longitudes, double julian_day, float hours,
            float seconds, double t) {
  const double t2 = t * t;
  const double tj2000 = engine_tj2000(julian_day, hours, seconds);
  const double j2 = tj2000 * tj2000;
  const float f = to_single(FNFRAC(tj2000 * 99.99736194));

  const double e = 0.016708617 - 4.2037e-05 * tj2000 - 1.236e-07 * j2;
  // Stored before the KEPLER call, which gets the work area but no eccentricity argument.
  work.eccentricity = e;
  const double m = FNRDOUBLE(f - (4.8e-06 * tj2000 + 0.0001559) * j2 + 357.5291);

  float unused_true_anomaly = 0.0F;
  double ea = 0.0;
  KEPLER(work, unused_true_anomaly, ea, m);

  const float p1 = perturbation_argument(62.55209472, 153.23, t);
  const float p2 = perturbation_argument(125.1041894, 216.57, t);
  const float p3 = perturbation_argument(91.56766028, 312.69, t);
  const float p4 = perturbation_argument(1236.853095, 350.74, t, -0.00144 * t2);
  const float p5 = perturbation_argument(183.1353208, 353.4, t);
  const float dr = to_single(9.27e-06 * elem::sin(static_cast<double>(p5)) +
                             1.627e-05 * elem::sin(static_cast<double>(p3)) +
                             1.575e-05 * elem::sin(static_cast<double>(p2)) +
                             5.43e-06 * elem::sin(static_cast<double>(p1)) +
                             3.076e-05 * elem::cos(static_cast<double>(p4)));
  // For ea = 0 and e = 0.016708617 this is about 0.983292 plus dr, which stays below 7.8e-05 in
  // size.
  const float r = to_single((1.0 - e * elem::cos(ea)) * 1.000001018 + dr);

  const float geometric = SUNLONG(tj2000);

  // The offset is added in degrees before FNU wraps the sum, so 350 plus 20 becomes 10; the stored
  // geometric longitude leaves it out.
  const float slot1 = FNU(to_single(static_cast<double>(FND(geometric)) + offset));
  longitudes[1] = slot1;

  work.sun.radius = r;
  work.sun.geometric_longitude = geometric;
  work.sun.mean_anomaly = m;
  work.sun.tj2000 = tj2000;
  work.sun.slot1_copy = slot1;
}

}  // namespace astrekon::detail
