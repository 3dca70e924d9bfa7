// The elementary functions of the library.
//
// The engine (as written and default), the houses and the rest of the C++ API call sin, cos,
// tan, the inverse functions, sqrt and pow through these names only, so that one place decides
// which code gives their bits.  They are the project's own (elementary.cpp), in plain IEEE
// double arithmetic, so that every platform with IEEE doubles and round-to-nearest gives the
// same bits; each is within one unit in the last place of the correctly rounded value.  The C
// functions' single-precision results are those they gave with the GNU C library's functions:
// the same bits at 1,000,000 moments (.ci/bit-compare) and in the golden digests.
//
// Every function takes and returns radians (or plain numbers) in double.
#ifndef ASTREKON_ENGINE_CORE_ELEMENTARY_HPP
#define ASTREKON_ENGINE_CORE_ELEMENTARY_HPP

// Every operation must round to double as it is done: x87 arithmetic (32-bit x86 without SSE2)
// keeps intermediate values in 80-bit registers and gives other bits.
#if (defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0) || \
    (defined(__i386__) && !defined(__SSE2_MATH__))
#error "32-bit x86 needs SSE2 arithmetic (-msse2 -mfpmath=sse): the x87 unit rounds differently"
#endif

namespace astrekon::detail::elem {

double sin(double x);
double cos(double x);
// The sine and the cosine of one angle together, with the bits of sin(x) and cos(x).
void sincos(double x, double& s, double& c);
double tan(double x);
// -pi/2 .. pi/2; a NaN outside -1 .. 1.
double asin(double x);
// 0 .. pi; a NaN outside -1 .. 1.
double acos(double x);
// -pi/2 .. pi/2.
double atan(double x);
// The angle of the point (x, y) from the x axis, -pi .. pi, with the C library's values at
// zeros and infinities.
double atan2(double y, double x);
// x^y for exponents that are whole or half-whole numbers with |y| <= 64 (those the library
// uses); a NaN for any other exponent.
double pow(double x, double y);

// The length of the vector (x, y) or (x, y, z), sqrt(x^2 + y^2 (+ z^2)) without overflow or
// underflow in between.
double hypot(double x, double y);
double hypot(double x, double y, double z);

// The square root: the correctly rounded IEEE operation, an instruction on every platform
// built for (out of line, so that the call counter of the benchmarks sees it).
double sqrt(double x);

}  // namespace astrekon::detail::elem

#endif
