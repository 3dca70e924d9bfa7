// Fuzzes the angle primitives, internal and exported, with arbitrary arguments.
// Invariants: the exported routines return the internal ones' bits; every reduction of a finite
// angle lands in its stated range and is congruent to the argument; FNINT is the floor wherever
// the floor fits 32 bits; the conversions keep their meaning; NaN and infinities give NaN from
// the reductions, and no argument trips a sanitizer.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astrekon/astrekon.h"
#include "engine/core/angles.hpp"
#include "fuzz_input.hpp"

namespace {

namespace d = astrekon::detail;
using astrekon::fuzz::bits_of;
using astrekon::fuzz::Input;

// Distance of two angles on a circle of the given period.
double circle_distance(double a, double b, double period) {
  return std::fabs(std::remainder(std::remainder(a, period) - std::remainder(b, period), period));
}

void check_single(float x) {
  FUZZ_CHECK(bits_of(::FNR(x)) == bits_of(d::FNR(x)), "exported FNR is the internal one");
  FUZZ_CHECK(bits_of(::FND(x)) == bits_of(d::FND(x)), "exported FND is the internal one");
  FUZZ_CHECK(bits_of(::FNU(x)) == bits_of(d::FNU(x)), "exported FNU is the internal one");
  FUZZ_CHECK(bits_of(::FNX(x)) == bits_of(d::FNX(x)), "exported FNX is the internal one");

  const double xd = x;
  const bool finite = std::isfinite(xd);

  // Conversions: the scaled angle, and NaN or an infinity of the argument's sign otherwise.
  const double r = d::FNR(x);
  const double g = d::FND(x);
  if (finite && std::fabs(xd) >= 1e-3) {
    FUZZ_CHECK(
        std::fabs(r - xd * (3.14159265358979 / 180.0)) <= std::fabs(r) * 1.2e-7 || std::isinf(r),
        "FNR scales degrees to radians");
    FUZZ_CHECK(
        std::fabs(g - xd * (180.0 / 3.14159265358979)) <= std::fabs(g) * 1.2e-7 || std::isinf(g),
        "FND scales radians to degrees");
  }
  if (std::isnan(xd)) FUZZ_CHECK(std::isnan(r) && std::isnan(g), "NaN converts to NaN");
  if (std::isinf(xd)) FUZZ_CHECK(r == xd && g == xd, "an infinity converts to itself");

  // FNU: 0..360 and congruent to x (to the single rounding of the result), NaN otherwise.
  const double u = d::FNU(x);
  if (finite) {
    FUZZ_CHECK(u >= 0.0 && u <= 360.0, "FNU lands in 0..360");
    FUZZ_CHECK(circle_distance(u, xd, 360.0) <= 3.1e-5, "FNU keeps the angle");
  } else {
    FUZZ_CHECK(std::isnan(u), "FNU of NaN or an infinity is NaN");
  }

  // FNUNEG: 0..two pi (the single-precision two pi included), congruent to x.
  const double n = d::FNUNEG(x);
  if (finite) {
    FUZZ_CHECK(n >= 0.0 && n <= 6.2831855, "FNUNEG lands in 0..two pi");
    FUZZ_CHECK(circle_distance(n, xd, 6.28318530717958) <= 1e-6 + std::fabs(xd) * 4e-16,
               "FNUNEG keeps the angle");
  } else {
    FUZZ_CHECK(std::isnan(n), "FNUNEG of NaN or an infinity is NaN");
  }

  // FNX: the arcsine within -pi/2..pi/2 for a sine in -1..1, NaN beyond.
  const double a = d::FNX(x);
  if (std::fabs(xd) <= 1.0) {
    FUZZ_CHECK(std::fabs(a) <= 1.5707964, "FNX lands in -pi/2..pi/2");
    FUZZ_CHECK(std::fabs(std::sin(a) - xd) <= 1e-6, "FNX is the arcsine");
  } else {
    FUZZ_CHECK(std::isnan(a), "FNX beyond 1 or of NaN is NaN");
  }
}

void check_double(double x) {
  FUZZ_CHECK(bits_of(::FNRDOUBLE(x)) == bits_of(d::FNRDOUBLE(x)),
             "exported FNRDOUBLE is the internal one");
  FUZZ_CHECK(bits_of(::FNDDOUBLE(x)) == bits_of(d::FNDDOUBLE(x)),
             "exported FNDDOUBLE is the internal one");
  FUZZ_CHECK(bits_of(::FNUDOUBLE(x)) == bits_of(d::FNUDOUBLE(x)),
             "exported FNUDOUBLE is the internal one");

  const bool finite = std::isfinite(x);

  const double r = d::FNRDOUBLE(x);
  const double g = d::FNDDOUBLE(x);
  if (finite && std::fabs(x) >= 1e-5) {  // where the 1e-22 offset is below 1e-16 of x
    FUZZ_CHECK(std::fabs(r - x * (3.14159265358979 / 180.0)) <= std::fabs(r) * 1e-15,
               "FNRDOUBLE scales degrees to radians");
    FUZZ_CHECK(
        std::fabs(g - x * (180.0 / 3.14159265358979)) <= std::fabs(g) * 1e-15 || std::isinf(g),
        "FNDDOUBLE scales radians to degrees");
  }

  const double u = d::FNUDOUBLE(x);
  if (finite) {
    // Just below a multiple of 360 the revolution count can round up, leaving a hair below 0.
    FUZZ_CHECK(u >= -(std::fabs(x) * 4.5e-16 + 2e-321) && u <= 360.0, "FNUDOUBLE lands in 0..360");
    FUZZ_CHECK(circle_distance(u, x, 360.0) <= 1e-13, "FNUDOUBLE keeps the angle");
  } else {
    FUZZ_CHECK(std::isnan(u), "FNUDOUBLE of NaN or an infinity is NaN");
  }

  // FNFRAC: the unfinished revolution in degrees, 0..360.
  const double f = d::FNFRAC(x);
  if (finite) {
    FUZZ_CHECK(f >= 0.0 && f <= 360.0, "FNFRAC lands in 0..360");
    FUZZ_CHECK(circle_distance(f / 360.0, x, 1.0) <= 1e-15 * (1.0 + std::fabs(x)),
               "FNFRAC keeps the fraction of a revolution");
  } else {
    FUZZ_CHECK(std::isnan(f), "FNFRAC of NaN or an infinity is NaN");
  }

  // FNINT: the floor wherever it fits 32 bits; saturated at the limits, 0 for NaN.
  const int32_t k = d::FNINT(x);
  if (d::floor_fits_int32(x)) {
    FUZZ_CHECK(static_cast<double>(k) == std::floor(x), "FNINT is the floor");
  } else if (std::isnan(x)) {
    FUZZ_CHECK(k == 0, "FNINT of NaN is 0");
  } else {
    FUZZ_CHECK(k == (x > 0 ? INT32_MAX : INT32_MIN), "FNINT saturates beyond 32 bits");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  while (in.remaining() > 0) {
    check_single(in.single(-1e4, 1e4));
    check_double(in.real(-1e4, 1e4));
  }
  return 0;
}
