// Extreme inputs through every exported function: NaN, infinities, signed zeros, subnormals,
// 1e6 and 1e300, and the limits of the 16-bit arguments.  Each call must return, under a
// watchdog, with the result the header documents.
// Long because every export gets its own table of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <thread>

#include "astrekon/astrekon.h"

namespace {

// Single-precision limits are separate constants because the double ones don't convert usefully:
// the smallest double subnormal, about 4.9e-324, becomes zero as a float, while the smallest float
// subnormal is about 1.4e-45.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();
constexpr float kNaNF = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr float kSubnormalF = std::numeric_limits<float>::denorm_min();

// Runs call on its own thread and waits for it generously.  A call that hangs cannot be
// cancelled, so the watchdog stops the whole test program with a message instead of letting
// the suite hang.
void within_watchdog(const std::string& what, const std::function<void()>& call) {
  // A packaged_task is used rather than std::async because the future from std::async would wait
  // for the call in its destructor, and a hung call would then hang the suite after all.
  std::packaged_task<void()> task(call);
  std::future<void> done = task.get_future();
  // The thread is detached because a hung call can never be joined, and destroying a joinable
  // std::thread ends the program without the message below.
  std::thread(std::move(task)).detach();
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fprintf(stderr, "watchdog: %s did not return\n", what.c_str());
    // Returning or throwing here would unwind the caller's locals while the stuck thread still
    // holds references to them, so the process ends instead.
    std::abort();
  }
  // Rethrows on the test's thread whatever the call threw. Completion of the future also orders
  // the call's writes before the caller's reads, so results stored through captured references can
  // be read without a lock.
  done.get();
}

// Expected result classes of one call.
enum class Want { kNotANumber, kPlusInf, kMinusInf, kFiniteInRange, kExact };

// One row of the single-precision table. Rows expecting NaN or an infinity leave out the bounds,
// and kExact rows give one value, which lands in lo.
struct SingleCase {
  const char* what;
  float (*fn)(float);
  float x;
  Want want;
  double lo = 0.0;  // kFiniteInRange: lo <= result <= hi; kExact: the result is lo
  double hi = 0.0;
};

struct DoubleCase {
  const char* what;
  double (*fn)(double);
  double x;
  Want want;
  double lo = 0.0;
  double hi = 0.0;
};

// Single-precision results arrive here widened to double, which loses nothing. An exact
// expectation for a float function must therefore already be rounded to float, or the comparison
// would fail on digits the function cannot return.
void expect(Want want, double got, double lo, double hi, const std::string& what) {
  switch (want) {
    case Want::kNotANumber:
      // NaN compares unequal to everything, itself included, so this class needs isnan rather than
      // EXPECT_EQ.
      EXPECT_TRUE(std::isnan(got)) << what << " gave " << got;
      break;
    case Want::kPlusInf:
      EXPECT_EQ(got, kInf) << what;
      break;
    case Want::kMinusInf:
      EXPECT_EQ(got, -kInf) << what;
      break;
    case Want::kFiniteInRange:
      EXPECT_TRUE(std::isfinite(got) && got >= lo && got <= hi)
          << what << " gave " << got << ", not within " << lo << ".." << hi;
      break;
    case Want::kExact:
      EXPECT_EQ(got, lo) << what;
      // EXPECT_EQ takes -0.0 and +0.0 as equal, so the sign bit is compared on its own. This is
      // what makes the FNU(-0) row demand +0 and not merely some zero.
      EXPECT_EQ(std::signbit(got), std::signbit(lo)) << what << ": the sign of zero";
      break;
  }
}

TEST(ExtremeInputs, SinglePrecisionPrimitives) {
  // Zero input does not give zero: the expected result is 1e-11 times the degree-to-radian factor,
  // about 1.745e-13. The cast rounds it to the single that FNR returns, as kExact allows no
  // tolerance.
  const double r0 = static_cast<float>(1e-11 * 0.017453292519943278);
  const double d0 = static_cast<float>(1e-11 * 57.29577951307855);
  // FNU rows follow from reduction to one revolution: 1e6 is 2777 * 360 + 280, so 1e6 gives 280
  // and -1e6 gives -280 + 360 = 80. A tiny negative input plus 360 rounds to 360 itself, so the
  // range is closed at the top. FNX expects NaN at 1e6 because the argument lies outside -1..1.
  // FND of the largest single, about 3.4e38 * 57.3, exceeds the float range and becomes infinite,
  // while FNR of it stays near 5.9e36.
  const SingleCase cases[] = {
      {"FNR(NaN)", FNR, kNaNF, Want::kNotANumber},
      {"FNR(+inf)", FNR, kInfF, Want::kPlusInf},
      {"FNR(-inf)", FNR, -kInfF, Want::kMinusInf},
      {"FNR(+0) is the offset", FNR, 0.0F, Want::kExact, r0},
      {"FNR(-0) is the offset", FNR, -0.0F, Want::kExact, r0},
      {"FNR(subnormal) is the offset", FNR, kSubnormalF, Want::kExact, r0},
      {"FNR(1e6)", FNR, 1e6F, Want::kFiniteInRange, 17453.29, 17453.30},
      {"FNR(largest single)", FNR, std::numeric_limits<float>::max(), Want::kFiniteInRange, 5e36,
       6e36},
      {"FND(NaN)", FND, kNaNF, Want::kNotANumber},
      {"FND(-inf)", FND, -kInfF, Want::kMinusInf},
      {"FND(-0) is the offset", FND, -0.0F, Want::kExact, d0},
      {"FND(-1e6)", FND, -1e6F, Want::kFiniteInRange, -57295780.0, -57295779.0},
      {"FND beyond the single range is +inf", FND, std::numeric_limits<float>::max(),
       Want::kPlusInf},
      {"FNU(NaN)", FNU, kNaNF, Want::kNotANumber},
      {"FNU(+inf)", FNU, kInfF, Want::kNotANumber},
      {"FNU(-inf)", FNU, -kInfF, Want::kNotANumber},
      {"FNU(+0)", FNU, 0.0F, Want::kExact, 0.0},
      {"FNU(-0)", FNU, -0.0F, Want::kExact, 0.0},
      {"FNU(negative subnormal) is 360", FNU, -kSubnormalF, Want::kExact, 360.0},
      {"FNU(1e6)", FNU, 1e6F, Want::kExact, 280.0},
      {"FNU(-1e6)", FNU, -1e6F, Want::kExact, 80.0},
      {"FNU(largest single)", FNU, std::numeric_limits<float>::max(), Want::kFiniteInRange, 0.0,
       360.0},
      {"FNU(-largest single)", FNU, -std::numeric_limits<float>::max(), Want::kFiniteInRange, 0.0,
       360.0},
      {"FNX(NaN)", FNX, kNaNF, Want::kNotANumber},
      {"FNX(+inf)", FNX, kInfF, Want::kNotANumber},
      {"FNX(-inf)", FNX, -kInfF, Want::kNotANumber},
      {"FNX(1e6)", FNX, 1e6F, Want::kNotANumber},
      {"FNX(+0)", FNX, 0.0F, Want::kExact, 0.0},
      {"FNX(1) is pi/2", FNX, 1.0F, Want::kExact, static_cast<float>(1.5707963267948966)},
      {"FNX(-1) is -pi/2", FNX, -1.0F, Want::kExact, -static_cast<float>(1.5707963267948966)},
      {"FNX(subnormal)", FNX, kSubnormalF, Want::kFiniteInRange, 0.0, 1e-44},
  };
  for (const auto& c : cases) {
    float got = 0.0F;
    within_watchdog(c.what, [&] { got = c.fn(c.x); });
    expect(c.want, got, c.lo, c.hi, c.what);
  }
}

TEST(ExtremeInputs, DoublePrecisionPrimitives) {
  // The double versions have a much smaller offset, 1e-22 before scaling, so zero gives about
  // 1.745e-24. No cast is needed since the functions return double.
  const double r0 = 1e-22 * 0.017453292519943278;
  const double d0 = 1e-22 * 57.29577951308238;
  // The large-argument rows compute their expectation with std::fmod, whose result is exact, so
  // any rounding in the reduction shows up. fmod keeps the sign of its dividend, hence the added
  // 360 for -1e299. A negative subnormal comes back unchanged here, unlike in the single table
  // where it becomes 360: dividing it by 360 gives a zero that counts as no revolution.
  const DoubleCase cases[] = {
      {"FNRDOUBLE(NaN)", FNRDOUBLE, kNaN, Want::kNotANumber},
      {"FNRDOUBLE(+inf)", FNRDOUBLE, kInf, Want::kPlusInf},
      {"FNRDOUBLE(-0) is the offset", FNRDOUBLE, -0.0, Want::kExact, r0},
      {"FNRDOUBLE(subnormal) is the offset", FNRDOUBLE, kSubnormal, Want::kExact, r0},
      {"FNRDOUBLE(1e300)", FNRDOUBLE, 1e300, Want::kExact, 1e300 * 0.017453292519943278},
      {"FNDDOUBLE(NaN)", FNDDOUBLE, kNaN, Want::kNotANumber},
      {"FNDDOUBLE(-inf)", FNDDOUBLE, -kInf, Want::kMinusInf},
      {"FNDDOUBLE(+0) is the offset", FNDDOUBLE, 0.0, Want::kExact, d0},
      {"FNDDOUBLE(-1e300)", FNDDOUBLE, -1e300, Want::kExact, -1e300 * 57.29577951308238},
      {"FNDDOUBLE beyond the double range is +inf", FNDDOUBLE, std::numeric_limits<double>::max(),
       Want::kPlusInf},
      {"FNUDOUBLE(NaN)", FNUDOUBLE, kNaN, Want::kNotANumber},
      {"FNUDOUBLE(+inf)", FNUDOUBLE, kInf, Want::kNotANumber},
      {"FNUDOUBLE(-inf)", FNUDOUBLE, -kInf, Want::kNotANumber},
      {"FNUDOUBLE(+0)", FNUDOUBLE, 0.0, Want::kExact, 0.0},
      {"FNUDOUBLE(-0)", FNUDOUBLE, -0.0, Want::kExact, 0.0},
      {"FNUDOUBLE(subnormal) is itself", FNUDOUBLE, kSubnormal, Want::kExact, kSubnormal},
      {"FNUDOUBLE(negative subnormal) is itself: x / 360 underflows", FNUDOUBLE, -kSubnormal,
       Want::kExact, -kSubnormal},
      {"FNUDOUBLE(1e6)", FNUDOUBLE, 1e6, Want::kExact, 280.0},
      {"FNUDOUBLE(-1e6)", FNUDOUBLE, -1e6, Want::kExact, 80.0},
      {"FNUDOUBLE(1e300) is reduced exactly", FNUDOUBLE, 1e300, Want::kExact,
       std::fmod(1e300, 360.0)},
      {"FNUDOUBLE(-1e300), a whole number of revolutions, is +0", FNUDOUBLE, -1e300, Want::kExact,
       0.0},
      {"FNUDOUBLE(-1e299) is reduced exactly", FNUDOUBLE, -1e299, Want::kExact,
       std::fmod(-1e299, 360.0) + 360.0},
  };
  for (const auto& c : cases) {
    double got = 0.0;
    within_watchdog(c.what, [&] { got = c.fn(c.x); });
    expect(c.want, got, c.lo, c.hi, c.what);
  }
}

TEST(ExtremeInputs, Nutation) {
  // Largest magnitudes accepted for the two results, about 0.00527 and 0.00277, written as 3600ths
  // of the unit in which the function returns them.
  const double bound_longitude = 18.96 / 3600.0;
  const double bound_obliquity = 9.96 / 3600.0;
  struct Case {
    const char* what;
    double tj2000;
    bool finite;  // finite and within the amplitudes, or else both NaN
  } cases[] = {
      {"NaN", kNaN, false},
      {"+inf", kInf, false},
      {"-inf", -kInf, false},
      {"+0", 0.0, true},
      {"-0", -0.0, true},
      {"subnormal", kSubnormal, true},
      {"1e6 centuries", 1e6, true},
      {"-1e6 centuries", -1e6, true},
      {"1e300: the node's T^3 overflows", 1e300, false},
      {"-1e300", -1e300, false},
  };
  for (const auto& c : cases) {
    // 99 is neither NaN nor within the bounds, so an output that the call leaves unwritten fails
    // in both branches below.
    float longitude = 99.0F;
    float obliquity = 99.0F;
    within_watchdog(c.what, [&] { NUTATION(&c.tj2000, &longitude, &obliquity); });
    if (c.finite) {
      EXPECT_LE(std::fabs(longitude), bound_longitude) << c.what;
      EXPECT_LE(std::fabs(obliquity), bound_obliquity) << c.what;
    } else {
      EXPECT_TRUE(std::isnan(longitude) && std::isnan(obliquity)) << c.what;
    }
  }
}

TEST(ExtremeInputs, Declination) {
  // Cosine and sine of an ordinary obliquity, 0.4091 radians or about 23.44 degrees, shared by the
  // rows that make something else extreme.
  const double c23 = std::cos(0.4091);
  const double s23 = std::sin(0.4091);
  struct Case {
    const char* what;
    double cos_obliquity;
    double sin_obliquity;
    float latitude;
    double longitude;
    bool finite;  // a declination within +-pi/2, or else NaN
  } cases[] = {
      {"NaN latitude", c23, s23, kNaNF, 1.0, false},
      {"NaN longitude", c23, s23, 0.1F, kNaN, false},
      {"NaN obliquity", kNaN, kNaN, 0.1F, 1.0, false},
      {"+inf latitude", c23, s23, kInfF, 1.0, false},
      {"-inf longitude", c23, s23, 0.1F, -kInf, false},
      {"infinite cosine of the obliquity", kInf, s23, 0.1F, 1.0, false},
      {"-0 latitude and longitude", c23, s23, -0.0F, -0.0, true},
      {"subnormal latitude and longitude", c23, s23, kSubnormalF, kSubnormal, true},
      {"1e6 radians of longitude", c23, s23, 0.2F, 1e6, true},
      {"-1e300 radians of longitude", c23, s23, -0.2F, -1e300, true},
      {"1e6 radians of latitude", c23, s23, 1e6F, 2.0, true},
      {"latitude at the pole, any longitude", c23, s23, 1.5707964F, 1e300, true},
  };
  for (const auto& c : cases) {
    float declination = 99.0F;
    within_watchdog(c.what, [&] {
      DECLIN(c.cos_obliquity, c.sin_obliquity, c.latitude, c.longitude, &declination);
    });
    if (c.finite) {
      // 1.5707964F is the float nearest to pi/2 and lies slightly above it, so a declination
      // exactly at the pole, rounded to single, still passes.
      EXPECT_LE(std::fabs(declination), 1.5707964F) << c.what;
    } else {
      EXPECT_TRUE(std::isnan(declination)) << c.what;
    }
  }
}

// CALC through the export: one argument at a time set to an extreme value, in each of the
// three modes.  Whatever the input, the slots the mode does not compute keep the host's
// values, a computed longitude is NaN or within its range, a computed declination lies within
// +-9000 hundredths or is 0 (a NaN declination), and the call returns.  Where the table says
// so, the computed longitudes, motions and declinations are all ordinary (finite, in range) or
// all NaN (declinations 0).
enum class Result { kOrdinary, kNotANumber, kAny };

// The defaults form an ordinary call, and a table row overwrites one member, so a failure points
// to that argument. The day matches the moment, 2415020 + 0.99 * 36525 = 2451179.75, but rows that
// change t leave julian_day as it is, and the reverse.
struct CalcArgs {
  double t = 0.99;
  double julian_day = 2415020.0 + 0.99 * 36525.0;
  float hours = 12.0F;
  float seconds = 30.0F;
  float offset = 0.0F;
  int16_t mode = 0;
  int16_t body = 0;
  float obliquity = 0.4091F;
  int16_t minor_only = 0;
  float moon_longitude = 123.0F;  // slot 2 of the longitudes
  int16_t moon_latitude = 250;    // slot 2 of the declinations, hundredths
};

// Everything the host owns and CALC may write. The arrays start uninitialised and must go through
// run_calc before they are read. The -77 in the two scalars lies outside the 0..2 pi range that
// check_calc requires of a computed Sun longitude, so it also shows up there if left in place.
struct CalcHost {
  float longitudes[16];
  float motions[16];
  int16_t declinations[16];
  float sun_longitude = -77.0F;
  float radius = -77.0F;
};

// Both sentinels are exactly representable and lie outside the ranges accepted for longitudes and
// declinations. A kept slot can be compared for equality, and a longitude or declination slot that
// should have been written but was not fails its range check.
constexpr float kSentinelF = -12345.5F;
constexpr int16_t kSentinelI = -31111;

void run_calc(const CalcArgs& a, CalcHost& h) {
  for (int i = 0; i < 16; ++i) {
    h.longitudes[i] = kSentinelF;
    h.motions[i] = kSentinelF;
    h.declinations[i] = kSentinelI;
  }
  // Slot 2 is input as well as storage, so the Moon's values must go in after the sentinel loop,
  // which would otherwise overwrite them.
  h.longitudes[2] = a.moon_longitude;
  h.declinations[2] = a.moon_latitude;
  CALC(&a.t, &a.julian_day, &a.hours, &a.seconds, &h.sun_longitude, &a.offset, &a.mode, &a.body,
       &h.radius, &a.obliquity, &a.minor_only, h.longitudes, h.motions, h.declinations);
}

// Checks one call against the mode's slots and the expected result class.
void check_calc(const std::string& what, const CalcArgs& a, const CalcHost& h, Result want) {
  const bool single = a.mode == 1;
  const bool moon = !single && a.body == 2;
  // Mode 1 narrows the range to the one body and ignores minor_only; otherwise minor_only equal to
  // 1 starts at slot 11, and any other value at slot 3. With mode 1 and body 7 only slot 7 counts
  // as computed, and with mode 1 and body INT16_MAX none does.
  const int first = single ? a.body : (a.minor_only == 1 ? 11 : 3);
  const int last = single ? a.body : 15;
  const auto computed = [&](int b) {
    return !moon && b >= 3 && b <= 15 && b >= first && b <= last;
  };
  for (int b = 0; b < 16; ++b) {
    const std::string slot = what + ", slot " + std::to_string(b);
    // Slot 1, the Sun, sits outside the computed range: its longitude is written in both modes
    // other than the Moon's, but its declination only in the all-bodies mode, because single-body
    // calls write no declinations.
    const bool lon_written = computed(b) || (b == 1 && !moon);
    const bool dec_written = (computed(b) || b == 1) && !single && !moon;
    if (!lon_written) {
      const float kept = b == 2 ? a.moon_longitude : kSentinelF;
      // Compared byte by byte because the kept value may be NaN, as in the row that sets the
      // Moon's longitude to NaN, and EXPECT_EQ would reject two identical NaNs.
      EXPECT_EQ(std::memcmp(&h.longitudes[b], &kept, sizeof kept), 0) << slot << ": kept";
    } else {
      const float l = h.longitudes[b];
      // The Sun's slot may fall slightly outside one revolution, so -0.01 or 360.01 is accepted
      // there, while the other slots must lie within 0..360 exactly.
      const float slack = b == 1 ? 0.02F : 0.0F;
      const bool in_range = l >= -slack && l <= 360.0F + slack;
      EXPECT_TRUE(std::isnan(l) || in_range) << slot << ": longitude " << l;
      if (want == Result::kOrdinary) {
        EXPECT_TRUE(in_range) << slot << ": longitude " << l;
      } else if (want == Result::kNotANumber) {
        EXPECT_TRUE(std::isnan(l)) << slot << ": longitude " << l;
      }
    }
    if (!computed(b)) {
      EXPECT_EQ(h.motions[b], kSentinelF) << slot;
    } else if (want != Result::kAny) {
      // One comparison serves both classes: ordinary rows need a finite motion, and NaN rows need
      // one that is not finite.
      EXPECT_EQ(std::isfinite(h.motions[b]), want == Result::kOrdinary) << slot << ": motion";
    }
    // In the Moon mode slot 2 of the declinations is the one output. It replaces the latitude
    // passed in the same slot, and must stay within 90 degrees even when that latitude was
    // INT16_MIN or INT16_MAX.
    if (moon && b == 2) {
      EXPECT_TRUE(h.declinations[2] >= -9000 && h.declinations[2] <= 9000) << slot;
    } else if (!dec_written) {
      EXPECT_EQ(h.declinations[b], b == 2 ? a.moon_latitude : kSentinelI) << slot;
    } else {
      EXPECT_TRUE(h.declinations[b] >= -9000 && h.declinations[b] <= 9000) << slot;
      // The Sun's declination (slot 1) comes from the Julian day alone, not from T.
      if (want == Result::kNotANumber && b != 1) {
        EXPECT_EQ(h.declinations[b], 0) << slot;
      }
    }
  }
  if (moon) {
    EXPECT_EQ(h.sun_longitude, -77.0F) << what << ": argument 5 untouched";
    EXPECT_EQ(h.radius, -77.0F) << what << ": argument 9 untouched";
  } else if (want == Result::kOrdinary) {
    // The upper limit is the float nearest to 2 pi, slightly above it, so a result rounded up to a
    // full circle passes.
    EXPECT_TRUE(h.sun_longitude >= 0.0F && h.sun_longitude <= 6.2831855F) << what;
  }
}

TEST(ExtremeInputs, CalcInEveryMode) {
  // The setters are captureless lambdas, which convert to plain function pointers. Rows marked
  // kAny still have their kept slots and ranges checked; only the choice between ordinary and NaN
  // is left open.
  struct Case {
    const char* what;
    void (*set)(CalcArgs&);
    Result want;  // in the all-bodies and single-body modes
  } cases[] = {
      {"T NaN", [](CalcArgs& a) { a.t = kNaN; }, Result::kNotANumber},
      {"T +inf", [](CalcArgs& a) { a.t = kInf; }, Result::kNotANumber},
      {"T -inf", [](CalcArgs& a) { a.t = -kInf; }, Result::kNotANumber},
      {"T +0", [](CalcArgs& a) { a.t = 0.0; }, Result::kOrdinary},
      {"T -0", [](CalcArgs& a) { a.t = -0.0; }, Result::kOrdinary},
      {"T subnormal", [](CalcArgs& a) { a.t = kSubnormal; }, Result::kOrdinary},
      {"T 1e6 centuries", [](CalcArgs& a) { a.t = 1e6; }, Result::kAny},
      {"T -1e6 centuries", [](CalcArgs& a) { a.t = -1e6; }, Result::kAny},
      {"T 1e300", [](CalcArgs& a) { a.t = 1e300; }, Result::kNotANumber},
      {"T -1e300", [](CalcArgs& a) { a.t = -1e300; }, Result::kNotANumber},
      {"Julian day NaN", [](CalcArgs& a) { a.julian_day = kNaN; }, Result::kNotANumber},
      {"Julian day -inf", [](CalcArgs& a) { a.julian_day = -kInf; }, Result::kNotANumber},
      {"Julian day 0", [](CalcArgs& a) { a.julian_day = 0.0; }, Result::kOrdinary},
      {"Julian day 1e300", [](CalcArgs& a) { a.julian_day = 1e300; }, Result::kNotANumber},
      {"Julian day -1e6 (TJ2000 -67 centuries)", [](CalcArgs& a) { a.julian_day = -1e6; },
       Result::kOrdinary},
      {"hours NaN", [](CalcArgs& a) { a.hours = kNaNF; }, Result::kNotANumber},
      {"hours +inf", [](CalcArgs& a) { a.hours = kInfF; }, Result::kNotANumber},
      {"hours -0", [](CalcArgs& a) { a.hours = -0.0F; }, Result::kOrdinary},
      {"hours 1e6", [](CalcArgs& a) { a.hours = 1e6F; }, Result::kOrdinary},
      {"hours largest single", [](CalcArgs& a) { a.hours = std::numeric_limits<float>::max(); },
       Result::kNotANumber},
      {"seconds NaN", [](CalcArgs& a) { a.seconds = kNaNF; }, Result::kNotANumber},
      {"seconds -inf", [](CalcArgs& a) { a.seconds = -kInfF; }, Result::kNotANumber},
      {"seconds subnormal", [](CalcArgs& a) { a.seconds = kSubnormalF; }, Result::kOrdinary},
      {"seconds -1e6", [](CalcArgs& a) { a.seconds = -1e6F; }, Result::kOrdinary},
      {"offset NaN", [](CalcArgs& a) { a.offset = kNaNF; }, Result::kAny},
      {"offset +inf", [](CalcArgs& a) { a.offset = kInfF; }, Result::kAny},
      {"offset 1e6", [](CalcArgs& a) { a.offset = 1e6F; }, Result::kOrdinary},
      {"offset -1e6", [](CalcArgs& a) { a.offset = -1e6F; }, Result::kOrdinary},
      {"offset largest single", [](CalcArgs& a) { a.offset = -std::numeric_limits<float>::max(); },
       Result::kAny},
      {"obliquity NaN", [](CalcArgs& a) { a.obliquity = kNaNF; }, Result::kAny},
      {"obliquity -inf", [](CalcArgs& a) { a.obliquity = -kInfF; }, Result::kAny},
      {"obliquity 1e6 radians", [](CalcArgs& a) { a.obliquity = 1e6F; }, Result::kOrdinary},
      {"obliquity -0", [](CalcArgs& a) { a.obliquity = -0.0F; }, Result::kOrdinary},
      {"mode INT16_MIN", [](CalcArgs& a) { a.mode = INT16_MIN; }, Result::kOrdinary},
      {"mode INT16_MAX", [](CalcArgs& a) { a.mode = INT16_MAX; }, Result::kOrdinary},
      {"body INT16_MIN", [](CalcArgs& a) { a.body = INT16_MIN; }, Result::kOrdinary},
      {"body INT16_MAX", [](CalcArgs& a) { a.body = INT16_MAX; }, Result::kOrdinary},
      {"minor-only INT16_MIN", [](CalcArgs& a) { a.minor_only = INT16_MIN; }, Result::kOrdinary},
      {"minor-only INT16_MAX", [](CalcArgs& a) { a.minor_only = INT16_MAX; }, Result::kOrdinary},
      {"minor-only 1", [](CalcArgs& a) { a.minor_only = 1; }, Result::kOrdinary},
      {"Moon's longitude NaN", [](CalcArgs& a) { a.moon_longitude = kNaNF; }, Result::kOrdinary},
      {"Moon's latitude INT16_MIN", [](CalcArgs& a) { a.moon_latitude = INT16_MIN; },
       Result::kOrdinary},
      {"Moon's latitude INT16_MAX", [](CalcArgs& a) { a.moon_latitude = INT16_MAX; },
       Result::kOrdinary},
  };
  // The three modes, as (mode, body) pairs applied before the row's own change.
  const struct {
    const char* name;
    int16_t mode;
    int16_t body;
  } modes[] = {{"all bodies", 0, 0}, {"single body 7", 1, 7}, {"Moon declination", 0, 2}};
  for (const auto& m : modes) {
    for (const auto& c : cases) {
      // Arguments and host are built anew for each pairing, so one row's extreme value cannot
      // reach the next.
      CalcArgs a;
      a.mode = m.mode;
      a.body = m.body;
      // Runs after the mode is set, so a row may override it: body INT16_MAX applied to the Moon
      // mode turns the call into an all-bodies one.
      c.set(a);
      CalcHost h;
      const std::string what = std::string(c.what) + " (" + m.name + ")";
      within_watchdog(what, [&] { run_calc(a, h); });
      // Derived from the final arguments rather than from m, because the row may have changed the
      // mode. The row's class describes computed longitudes and motions, which the Moon mode does
      // not produce, so it is replaced by kAny there.
      const bool moon = a.mode != 1 && a.body == 2;
      check_calc(what, a, h, moon ? Result::kAny : c.want);
    }
  }
}

// Guards the reduction that ran to a million steps an angle from |T| of about 350 centuries on
// (CALC took about 480 times its ordinary time there).  CALC in every body at far moments, and
// MOONVAL there, must take no longer than a generous multiple of an ordinary call's time in the
// same run, each the best of a few calls (relative, so that a slow or instrumented build does
// not fail it).  The moments include the worst found by scanning |T| from 1 to 1e300 at 50
// points a decade (158 centuries, where the steps last run before the remainder takes over).
TEST(ExtremeInputs, FarMomentsWithinARelativeBudget) {
  using Clock = std::chrono::steady_clock;
  // Interruptions by the system can only lengthen a run, so the smallest of five times is the
  // steadiest estimate of the call's own cost.
  const auto best_of = [](const std::function<void()>& call) {
    double best = HUGE_VAL;
    for (int repeat = 0; repeat < 5; ++repeat) {
      const auto start = Clock::now();
      call();
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
  };
  // Moves the Julian day along with T, so the whole calculation is at the far moment, unlike the
  // table rows above that change one of them. The floor leaves a whole number, with the time of
  // day coming from the default hours and seconds.
  const auto calc_at = [](double t) {
    CalcArgs a;
    a.t = t;
    a.julian_day = std::floor(2415020.0 + t * 36525.0);
    CalcHost h;
    run_calc(a, h);
  };
  const auto moonval_at = [](double tj2000) {
    double longitude = 0.0;
    float node = 0.0F, latitude = 0.0F, distance = 0.0F;
    const float offset = 0.0F;
    const int16_t node_mode = -1;
    MOONVAL(nullptr, &longitude, &offset, &node, &latitude, &distance, &node_mode, &tj2000);
  };
  // Well below the roughly 480-fold slowdown being guarded against, yet wide enough for timing
  // noise and for moments that cost somewhat more.
  constexpr double kFactor = 40.0;
  // The baselines use about the same date on two scales one century apart: 2415020 + 1.24 * 36525
  // and 2451545 + 0.24 * 36525 both come to 2460311.
  const double calc_ordinary = best_of([&] { calc_at(1.24); });
  const double moonval_ordinary = best_of([&] { moonval_at(0.24); });
  for (const double t : {100.0, -100.0, 158.5, -158.5, 350.0, -350.0, 1e3, 1e4, 1e5, 1e6, -1e6, 1e8,
                         1e10, 1e15, 1e20, 1e50, 1e100, 1e300, -1e300}) {
    EXPECT_LT(best_of([&] { calc_at(t); }), kFactor * calc_ordinary) << "CALC at T " << t;
    EXPECT_LT(best_of([&] { moonval_at(t); }), kFactor * moonval_ordinary)
        << "MOONVAL at TJ2000 " << t;
  }
}

TEST(ExtremeInputs, Moonval) {
  // Two flags are needed because the offset affects the angles alone: with a NaN or infinite
  // offset the longitude and node become NaN while latitude and distance stay finite. An extreme
  // TJ2000 that overflows spoils all four.
  struct Case {
    const char* what;
    double tj2000;
    float offset;
    int16_t node_mode;
    bool finite_place;   // latitude and distance finite, else NaN
    bool finite_angles;  // longitude and node finite and within 0..360, else NaN
  } cases[] = {
      {"TJ2000 NaN", kNaN, 0.0F, -1, false, false},
      {"TJ2000 +inf", kInf, 0.0F, 0, false, false},
      {"TJ2000 -inf", -kInf, 0.0F, -1, false, false},
      {"TJ2000 +0", 0.0, 0.0F, -1, true, true},
      {"TJ2000 -0", -0.0, 0.0F, 0, true, true},
      {"TJ2000 subnormal", kSubnormal, 0.0F, -1, true, true},
      {"TJ2000 1e6 centuries: finite, meaningless", 1e6, 0.0F, -1, true, true},
      {"TJ2000 -1e6 centuries", -1e6, 0.0F, 0, true, true},
      {"TJ2000 1e300", 1e300, 0.0F, -1, false, false},
      {"TJ2000 -1e300", -1e300, 0.0F, 0, false, false},
      {"offset NaN", 0.2, kNaNF, -1, true, false},
      {"offset -inf", 0.2, -kInfF, 0, true, false},
      {"offset subnormal", 0.2, kSubnormalF, -1, true, true},
      {"offset 1e6", 0.2, 1e6F, -1, true, true},
      {"offset -1e6", 0.2, -1e6F, 0, true, true},
      {"node mode INT16_MIN is the mean node", 0.2, 0.0F, INT16_MIN, true, true},
      {"node mode INT16_MAX is the mean node", 0.2, 0.0F, INT16_MAX, true, true},
  };
  for (const auto& c : cases) {
    double longitude = 99.0;
    float node = 99.0F;
    float latitude = 99.0F;
    float distance = 99.0F;
    within_watchdog(c.what, [&] {
      MOONVAL(nullptr, &longitude, &c.offset, &node, &latitude, &distance, &c.node_mode, &c.tj2000);
    });
    if (c.finite_place) {
      EXPECT_TRUE(std::isfinite(latitude) && std::isfinite(distance)) << c.what;
    } else {
      EXPECT_TRUE(std::isnan(latitude) && std::isnan(distance)) << c.what;
    }
    if (c.finite_angles) {
      EXPECT_TRUE(longitude >= 0.0 && longitude <= 360.0) << c.what << ": " << longitude;
      EXPECT_TRUE(node >= 0.0F && node <= 360.0F) << c.what << ": " << node;
    } else {
      EXPECT_TRUE(std::isnan(longitude) && std::isnan(node)) << c.what;
    }
  }
  // The node mode selects the node alone.
  const double t = 0.2;
  const float offset = 0.0F;
  double l_true = 0.0, l_mean = 0.0;
  float n_true = 0.0F, n_mean = 0.0F, b = 0.0F, d = 0.0F;
  // -1 asks for the true node and INT16_MIN for the mean one. The longitudes must then match to
  // the last bit, while the nodes must differ, which shows that the mode is not simply ignored.
  const int16_t true_node = -1, mean_node = INT16_MIN;
  MOONVAL(nullptr, &l_true, &offset, &n_true, &b, &d, &true_node, &t);
  MOONVAL(nullptr, &l_mean, &offset, &n_mean, &b, &d, &mean_node, &t);
  EXPECT_EQ(l_true, l_mean);
  EXPECT_NE(n_true, n_mean);
}

TEST(ExtremeInputs, ExitAndStubEntries) {
  const int16_t codes[] = {INT16_MIN, -1, 0, INT16_MAX};
  for (const int16_t code : codes) {
    // Starts at 0 so that the expected 1 can only have come from the call, whatever exit code is
    // passed.
    int16_t got = 0;
    within_watchdog("WEP", [&] { got = WEP(code); });
    EXPECT_EQ(got, 1) << "WEP(" << code << ")";
  }
  EXPECT_EQ(astrekon_exported_stub(), 0);
}

}  // namespace
