// The elementary functions of the default evaluation, in plain IEEE double arithmetic.
//
// Each function rounds a few times to double and never uses a fused multiply-add, an extended
// register or any routine of the platform's mathematical library, so that every platform whose
// doubles are IEEE binary64 with round-to-nearest (x86-64, x86 with SSE2, AArch64, WebAssembly)
// gives the same bits.  The method:
//  - sine, cosine, tangent: the argument less the nearest multiple of pi/2, held as a pair of
//    doubles (with a three-part pi/2 below 2^20, with the binary expansion of 2/pi above); then
//    a polynomial in the square of the remainder, fitted by tools/gen_elementary_tables.py;
//  - arctangents: the arctangent of the sixteenth nearest the ratio from a table, and the Taylor
//    series of the arctangent of what remains (at most 1/32), formed as a pair of doubles;
//  - arcsine: a polynomial fitted on |x| <= 1/2, and beyond, pi/2 - 2 asin(sqrt((1 - x)/2))
//    with that root held as a pair; arccosine: the arctangent of sqrt(1 - x^2) / x;
//  - powers: whole and half-whole exponents by repeated squaring of a pair.
// Sums and products that must not lose their low part are carried as pairs (hi, lo) whose sum
// is the value; the exact product of two doubles comes from Veltkamp's split (Dekker).
// Accuracy against correctly rounded values: tests/elementary_test.cpp and
// tools/elementary_accuracy.py.
#include "engine/core/elementary.hpp"

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/elementary_tables.hpp"

namespace astrekon::detail::elem {
namespace {

using namespace tables;

// The small steps below are inlined into each function, so that their pairs stay in registers.
#define ASTREKON_INLINE inline __attribute__((always_inline))

// An unevaluated sum hi + lo of two doubles.
struct Pair {
  double hi;
  double lo;
};

ASTREKON_INLINE uint64_t bits_of(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
ASTREKON_INLINE double from_bits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}
// 2^k for -1022 <= k <= 1023, exactly.
ASTREKON_INLINE double power_of_two(int k) {
  return from_bits(static_cast<uint64_t>(k + 1023) << 52);
}
ASTREKON_INLINE double magnitude(double x) {
  return from_bits(bits_of(x) & 0x7fffffffffffffffULL);
}
// |x| with the sign of s.
ASTREKON_INLINE double with_sign(double x, double s) {
  return from_bits((bits_of(x) & 0x7fffffffffffffffULL) | (bits_of(s) & 0x8000000000000000ULL));
}
ASTREKON_INLINE bool is_finite(double x) {
  return (bits_of(x) & 0x7ff0000000000000ULL) != 0x7ff0000000000000ULL;
}

// a + b exactly, as the rounded sum and its error.
ASTREKON_INLINE Pair two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}
// a + b exactly, when |a| >= |b| or a = 0.
ASTREKON_INLINE Pair fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}
// a b exactly, as the rounded product and its error (|a|, |b| below 2^995, no underflow).
ASTREKON_INLINE Pair two_product(double a, double b) {
  const double p = a * b;
  const double ca = 134217729.0 * a;  // 2^27 + 1
  const double ah = ca - (ca - a);
  const double al = a - ah;
  const double cb = 134217729.0 * b;
  const double bh = cb - (cb - b);
  const double bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
// a / b for pairs, to about 2^-100 relative, as a normalised pair.
ASTREKON_INLINE Pair divide(Pair a, Pair b) {
  const double q = a.hi / b.hi;
  const double reciprocal = 1.0 / b.hi;  // needs no q: the two divisions run at once
  const Pair p = two_product(q, b.hi);
  const double rest = (((a.hi - p.hi) - p.lo) + a.lo) - q * b.lo;
  return fast_two_sum(q, rest * reciprocal);
}
ASTREKON_INLINE Pair multiply(Pair a, Pair b) {
  const Pair p = two_product(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
// a - b for pairs, as a normalised pair.
ASTREKON_INLINE Pair subtract(Pair a, Pair b) {
  const Pair s = two_sum(a.hi, -b.hi);
  return fast_two_sum(s.hi, s.lo + (a.lo - b.lo));
}
// The square root of a pair (hi > 0), as a pair.
ASTREKON_INLINE Pair square_root(Pair a) {
  const double s = sqrt(a.hi);
  const Pair p = two_product(s, s);
  return fast_two_sum(s, (((a.hi - p.hi) - p.lo) + a.lo) / (2.0 * s));
}

// ---- Reduction by multiples of pi/2 ----

// Bits pos .. pos + 63 of the little-endian 32-bit words w[0 .. n-1] (zero beyond them).
uint64_t bits_at(const uint32_t* w, int n, int pos) {
  const int i = pos / 32;
  const int shift = pos % 32;
  const auto word = [&](int k) { return k < n ? static_cast<uint64_t>(w[k]) : 0ULL; };
  const uint64_t low = word(i) | (word(i + 1) << 32);
  return shift == 0 ? low : (low >> shift) | (word(i + 2) << (64 - shift));
}

// |x| = n pi/2 + r for finite |x| >= 2^20, from the binary expansion of 2/pi: returns n mod 4
// and r (|r| <= pi/4) as a pair.
int reduce_large(double ax, Pair& r) {
  const uint64_t b = bits_of(ax);
  const int e = static_cast<int>(b >> 52) - 1075;  // ax = m 2^e, e >= -32
  const uint64_t m = (b & 0xfffffffffffffULL) | (1ULL << 52);
  // Words of 2/pi whose products with m 2^e are whole multiples of 4 are left out; seven words
  // from there on leave at least 193 bits after the point.
  const int first = e >= 2 ? (e - 2) / 32 : 0;
  uint32_t w[7];
  for (int j = 0; j < 7; ++j) w[j] = kTwoOverPiWords[first + 6 - j];  // little-endian
  // product = m w, nine 32-bit words, with 'point' bits after the binary point.
  uint32_t product[9] = {};
  const uint64_t halves[2] = {m & 0xffffffffULL, m >> 32};
  for (int h = 0; h < 2; ++h) {
    uint64_t carry = 0;
    for (int j = 0; j < 7; ++j) {
      const uint64_t t = halves[h] * w[j] + product[j + h] + carry;
      product[j + h] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    for (int j = 7 + h; j < 9 && carry != 0; ++j) {
      const uint64_t t = product[j] + carry;
      product[j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  const int point = 32 * (first + 7) - e;
  int quadrant = static_cast<int>(bits_at(product, 9, point) & 3);
  double sign = 1.0;
  if ((bits_at(product, 9, point - 1) & 1) != 0) {
    // The fraction is at least 1/2: take the next quadrant and the negated remainder.
    quadrant = (quadrant + 1) & 3;
    sign = -1.0;
    uint64_t carry = 1;
    for (uint32_t& word : product) {
      const uint64_t t = static_cast<uint64_t>(~word) + carry;
      word = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  // The fraction's highest set bit (it is at least 2^-70 of a quadrant for any double).
  int top = point - 1;
  while (top > 0 && ((product[top / 32] >> (top % 32)) & 1U) == 0) --top;
  const uint64_t mask = (1ULL << 53) - 1;
  const double f_hi =
      static_cast<double>(bits_at(product, 9, top - 52) & mask) * power_of_two(top - 52 - point);
  const double f_lo =
      static_cast<double>(bits_at(product, 9, top - 105) & mask) * power_of_two(top - 105 - point);
  const Pair p = two_product(f_hi, kHalfPiHi);
  r = fast_two_sum(sign * p.hi, sign * (p.lo + (f_hi * kHalfPiLo + f_lo * kHalfPiHi)));
  return quadrant;
}

// x = n pi/2 + r for finite x: returns n mod 4 and r (|r| <= pi/4 + 2^-30) as a pair.
ASTREKON_INLINE int reduce(double x, Pair& r) {
  const double ax = magnitude(x);
  if (ax <= kQuarterPiHi) {
    r = {x, 0.0};
    return 0;
  }
  if (ax < 1048576.0) {
    // n below 2^20, so n kHalfPi1 and n kHalfPi2 are exact, and so is x - n kHalfPi1.
    const double shifter = 6755399441055744.0;  // 1.5 2^52: adding it rounds to a whole number
    const double n = (x * kTwoOverPi + shifter) - shifter;
    const double a = x - n * kHalfPi1;
    const Pair t = two_sum(a, -(n * kHalfPi2));
    r = two_sum(t.hi, t.lo - n * kHalfPi3);
    return static_cast<int>(static_cast<int64_t>(n) & 3);
  }
  const int quadrant = reduce_large(ax, r);
  if (x > 0.0) return quadrant;
  r = {-r.hi, -r.lo};
  return (4 - quadrant) & 3;
}

// sin r for |r| <= pi/4 + 2^-30, as hi + lo (not normalised).
ASTREKON_INLINE Pair sine_kernel(Pair r) {
  const double z = r.hi * r.hi;
  const double poly =
      kSine[0] +
      z * (kSine[1] +
           z * (kSine[2] + z * (kSine[3] + z * (kSine[4] + z * (kSine[5] + z * kSine[6])))));
  return {r.hi, r.hi * z * poly + r.lo * (1.0 - 0.5 * z)};
}

// cos r for |r| <= pi/4 + 2^-30, as hi + lo (not normalised).
ASTREKON_INLINE Pair cosine_kernel(Pair r) {
  const Pair z = two_product(r.hi, r.hi);
  const double half = 0.5 * z.hi;
  const double w = 1.0 - half;
  const double poly =
      kCosine[0] +
      z.hi * (kCosine[1] +
              z.hi * (kCosine[2] +
                      z.hi * (kCosine[3] +
                              z.hi * (kCosine[4] + z.hi * (kCosine[5] + z.hi * kCosine[6])))));
  return {w, (((1.0 - w) - half) - 0.5 * z.lo) + (z.hi * z.hi * poly - r.hi * r.lo)};
}

ASTREKON_INLINE double value(Pair p) {
  return p.hi + p.lo;
}
ASTREKON_INLINE Pair negated(Pair p) {
  return {-p.hi, -p.lo};
}

// ---- Arctangents ----

// atan(y/x) for normalised pairs with 0 <= y <= x (1 + 2^-50), x > 0, as a normalised pair.
// With c the sixteenth nearest y/x, atan(y/x) = atan c + atan u, u = (y - c x) / (x + c y),
// |u| <= 1/32: one division of pairs, whose numerator and denominator are formed exactly
// enough from y and x themselves.
ASTREKON_INLINE Pair atan_ratio(Pair y, Pair x) {
  // y/x >= 0, so this is the nearest sixteenth (halves upward).
  const int k = static_cast<int>(y.hi / x.hi * 16.0 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  Pair u;
  if (k == 0) {
    u = divide(y, x);
  } else {
    const double c = 0.0625 * k;
    const Pair cx = two_product(c, x.hi);
    const Pair cy = two_product(c, y.hi);
    const Pair n = two_sum(y.hi, -cx.hi);
    const Pair d = two_sum(x.hi, cy.hi);
    u = divide(two_sum(n.hi, n.lo + ((y.lo - cx.lo) - c * x.lo)),
               fast_two_sum(d.hi, d.lo + ((x.lo + cy.lo) + c * y.lo)));
  }
  // atan u = u - u^3/3 + u^5/5 - ... - u^15/15 ...; the first term left out is below 2^-75 u.
  const double z = u.hi * u.hi;
  const double poly =
      z *
      (-1.0 / 3.0 +
       z * (1.0 / 5.0 + z * (-1.0 / 7.0 + z * (1.0 / 9.0 + z * (-1.0 / 11.0 + z * (1.0 / 13.0))))));
  const double tail = u.lo + u.hi * poly;
  const Pair s = two_sum(kAtanHi[k], u.hi);
  return fast_two_sum(s.hi, s.lo + (kAtanLo[k] + tail));
}

constexpr Pair kHalfPi = {kHalfPiHi, kHalfPiLo};
constexpr Pair kPi = {kPiHi, kPiLo};

// The angle of (x, y) for pairs with y >= 0 and x, y not both zero, 0 .. pi, as a pair.
ASTREKON_INLINE Pair angle_of(Pair y, Pair x) {
  const Pair ax = x.hi < 0.0 ? negated(x) : x;
  const Pair a = y.hi <= ax.hi ? atan_ratio(y, ax) : subtract(kHalfPi, atan_ratio(ax, y));
  return x.hi < 0.0 ? subtract(kPi, a) : a;
}

// asin r for a pair 0 <= r <= 1/2 whose square is z (to double), as hi + lo (not normalised):
// r + r^3 A(z); the low part of r enters to first order, its factor 1/sqrt(1 - r^2) being one
// to within 2^-3.
ASTREKON_INLINE Pair arcsine_kernel(Pair r, double z) {
  const double* a = kArcsine;
  double poly = a[12];
  for (int i = 11; i >= 0; --i) poly = a[i] + z * poly;
  return {r.hi, r.lo * (1.0 + 0.5 * z) + r.hi * z * poly};
}

constexpr double kTiny = 7.450580596923828e-09;  // 2^-27: below it sin x, tan x, atan x round to x

// x^n for a whole n >= 0 as a pair, by repeated squaring (for 1 <= x < 4, n <= 64).
Pair whole_power(double x, uint32_t n) {
  Pair result = {1.0, 0.0};
  Pair base = {x, 0.0};
  while (n != 0) {
    if ((n & 1U) != 0) result = multiply(result, base);
    n >>= 1;
    if (n != 0) base = multiply(base, base);
  }
  return result;
}

}  // namespace

double sin(double x) {
  if (!is_finite(x)) return x - x;
  if (magnitude(x) < kTiny) return x;
  Pair r;
  const int n = reduce(x, r);
  const double v = value((n & 1) == 0 ? sine_kernel(r) : cosine_kernel(r));
  return n >= 2 ? -v : v;
}

double cos(double x) {
  if (!is_finite(x)) return x - x;
  Pair r;
  const int n = reduce(x, r);
  const double v = value((n & 1) == 0 ? cosine_kernel(r) : sine_kernel(r));
  return n == 1 || n == 2 ? -v : v;
}

void sincos(double x, double& s, double& c) {
  if (!is_finite(x)) {
    s = c = x - x;
    return;
  }
  Pair r;
  const int n = reduce(x, r);
  const double sv = magnitude(x) < kTiny ? x : value(sine_kernel(r));
  const double cv = value(cosine_kernel(r));
  switch (n) {
    case 0:
      s = sv, c = cv;
      break;
    case 1:
      s = cv, c = -sv;
      break;
    case 2:
      s = -sv, c = -cv;
      break;
    default:
      s = -cv, c = sv;
      break;
  }
}

double tan(double x) {
  if (!is_finite(x)) return x - x;
  if (magnitude(x) < kTiny) return x;
  Pair r;
  const int n = reduce(x, r);
  const Pair s = sine_kernel(r);
  const Pair c = cosine_kernel(r);
  const Pair sn = fast_two_sum(s.hi, s.lo);
  const Pair cn = fast_two_sum(c.hi, c.lo);
  return (n & 1) == 0 ? value(divide(sn, cn)) : -value(divide(cn, sn));
}

double atan(double x) {
  if (x != x) return x + x;
  const double ax = magnitude(x);
  if (ax < kTiny) return x;
  if (ax > 1.152921504606847e18) return with_sign(kHalfPiHi, x);  // 2^60: pi/2 - 1/x rounds
  const Pair a = ax <= 1.0 ? atan_ratio({ax, 0.0}, {1.0, 0.0})
                           : subtract(kHalfPi, atan_ratio({1.0, 0.0}, {ax, 0.0}));
  return with_sign(value(a), x);
}

double atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  const double ay = magnitude(y);
  double ax = magnitude(x);
  const bool west = (bits_of(x) >> 63) != 0;  // x < 0 or x = -0
  double a;
  if (ay == 0.0 || (is_finite(ay) && !is_finite(ax))) {
    a = west ? kPiHi : 0.0;
  } else if (!is_finite(ay)) {
    a = !is_finite(ax) ? (west ? 3.0 * kQuarterPiHi : kQuarterPiHi) : kHalfPiHi;
  } else if (ax == 0.0) {
    a = kHalfPiHi;
  } else {
    // A common power of two changes no angle; it keeps the pairs' products in range.
    double sy = ay;
    const double largest = ay > ax ? ay : ax;
    if (largest > 0x1p500) {
      sy *= 0x1p-600, ax *= 0x1p-600;
    } else if (largest < 0x1p-500) {
      sy *= 0x1p600, ax *= 0x1p600;
    }
    if (sy < ax * 0x1p-60) {
      a = west ? kPiHi : sy / ax;  // atan(t) rounds to t, pi - t to pi
    } else if (ax < sy * 0x1p-60) {
      a = kHalfPiHi;
    } else {
      a = value(angle_of({sy, 0.0}, {west ? -ax : ax, 0.0}));
    }
  }
  return with_sign(a, y);
}

double asin(double x) {
  const double ax = magnitude(x);
  if (!(ax <= 1.0)) return (x - x) / (x - x);  // NaN, and the invalid flag
  if (ax < kTiny) return x;
  if (ax <= 0.5) return with_sign(value(arcsine_kernel({ax, 0.0}, ax * ax)), x);
  if (ax == 1.0) return with_sign(kHalfPiHi, x);
  // asin x = pi/2 - 2 asin(s), s = sqrt((1 - x)/2) <= 1/2; (1 - x)/2 is exact.
  const double w = 0.5 * (1.0 - ax);
  const Pair a = arcsine_kernel(square_root({w, 0.0}), w);
  const Pair s = two_sum(kHalfPiHi, -2.0 * a.hi);
  return with_sign(s.hi + (s.lo + (kHalfPiLo - 2.0 * a.lo)), x);
}

double acos(double x) {
  const double ax = magnitude(x);
  if (!(ax <= 1.0)) return (x - x) / (x - x);
  const Pair square = two_product(ax, ax);
  const Pair d = two_sum(1.0, -square.hi);
  const Pair rest = fast_two_sum(d.hi, d.lo - square.lo);
  if (rest.hi == 0.0) return x > 0.0 ? 0.0 : kPiHi;
  return value(angle_of(square_root(rest), {x, 0.0}));
}

// sqrt(x^2 + y^2 + z^2): the squares and their sum as pairs, whose root is rounded once; a
// common power of two keeps the squares in range.
double hypot(double x, double y, double z) {
  double ax = magnitude(x);
  double ay = magnitude(y);
  double az = magnitude(z);
  if (!is_finite(ax) || !is_finite(ay) || !is_finite(az)) {
    if (ax == ax - 1.0 || ay == ay - 1.0 || az == az - 1.0) {  // an infinity, even beside a NaN
      return std::numeric_limits<double>::infinity();
    }
    return x + y + z;  // a NaN
  }
  double largest = ax > ay ? ax : ay;
  largest = largest > az ? largest : az;
  if (largest == 0.0) return 0.0;
  double scale = 1.0;
  if (largest > 0x1p500) {
    ax *= 0x1p-600, ay *= 0x1p-600, az *= 0x1p-600, scale = 0x1p600;
  } else if (largest < 0x1p-500) {
    ax *= 0x1p600, ay *= 0x1p600, az *= 0x1p600, scale = 0x1p-600;
  }
  const Pair px = two_product(ax, ax);
  const Pair py = two_product(ay, ay);
  const Pair pz = two_product(az, az);
  const Pair s1 = two_sum(px.hi, py.hi);
  const Pair s2 = two_sum(s1.hi, pz.hi);
  const Pair sum = fast_two_sum(s2.hi, s2.lo + (s1.lo + (px.lo + py.lo + pz.lo)));
  return value(square_root(sum)) * scale;
}

double hypot(double x, double y) {
  return hypot(x, y, 0.0);
}

double sqrt(double x) {
  return __builtin_sqrt(x);
}

// x^y for whole and half-whole y, |y| <= 64: |x| = m 2^e with 1 <= m < 4 and e even, so that
// m^|y| (at most 2^128) is formed as a pair without overflow or underflow and 2^(e y) is a
// whole power of two, applied last.  The C library's values at zeros, infinities and NaNs; a
// NaN for any other exponent and for a negative x with a half-whole one.
double pow(double x, double y) {
  if (y == 0.0) return 1.0;
  const double twice = 2.0 * y;
  const double whole_twice = (twice + 6755399441055744.0) - 6755399441055744.0;
  if (x != x || y != y || magnitude(y) > 64.0 || whole_twice != twice) return (x - x) / (x - x);
  const int halves = static_cast<int>(magnitude(twice));
  const bool half = (halves & 1) != 0;
  const bool odd = !half && ((halves / 2) & 1) != 0;  // an odd whole exponent keeps x's sign
  if (half && x < 0.0) return (x - x) / (x - x);
  const double sign = odd ? with_sign(1.0, x) : 1.0;
  double ax = magnitude(x);
  if (ax == 0.0) return y > 0.0 ? sign * 0.0 : sign / 0.0;
  if (!is_finite(ax)) return y > 0.0 ? sign * ax : sign * 0.0;
  int e = 0;
  if (ax < 0x1p-1000) ax *= 0x1p200, e -= 200;  // subnormal: make it normal
  e += static_cast<int>(bits_of(ax) >> 52) - 1023;
  const double m0 = from_bits((bits_of(ax) & 0xfffffffffffffULL) | 0x3ff0000000000000ULL);
  const bool odd_e = (e & 1) != 0;
  const double m = odd_e ? 2.0 * m0 : m0;
  e -= odd_e ? 1 : 0;
  Pair p = whole_power(m, static_cast<uint32_t>(halves / 2));
  if (half) p = multiply(p, square_root({m, 0.0}));
  if (y < 0.0) p = divide({1.0, 0.0}, p);
  // 2^(e y), applied in steps that stay within the exponent range.
  long k = static_cast<long>(e / 2) * (y < 0.0 ? -halves : halves);
  double result = value(p);
  if (k > 4000) k = 4000;
  if (k < -4000) k = -4000;
  while (k > 900) result *= 0x1p900, k -= 900;
  while (k < -900) result *= 0x1p-900, k += 900;
  return sign * (result * power_of_two(static_cast<int>(k)));
}

}  // namespace astrekon::detail::elem
