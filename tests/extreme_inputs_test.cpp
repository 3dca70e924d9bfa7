// Extreme inputs through every exported function: NaN, infinities, signed zeros, subnormals,
// 1e6 and 1e300, and the limits of the 16-bit arguments.  Each call must return, under a
// watchdog, with the result the header documents.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <thread>

#include "astrekon/astrekon.h"

namespace {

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
  std::packaged_task<void()> task(call);
  std::future<void> done = task.get_future();
  std::thread(std::move(task)).detach();
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fprintf(stderr, "watchdog: %s did not return\n", what.c_str());
    std::abort();
  }
  done.get();
}

// Expected result classes of one call.
enum class Want { kNotANumber, kPlusInf, kMinusInf, kFiniteInRange, kExact };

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

void expect(Want want, double got, double lo, double hi, const std::string& what) {
  switch (want) {
    case Want::kNotANumber:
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
      EXPECT_EQ(std::signbit(got), std::signbit(lo)) << what << ": the sign of zero";
      break;
  }
}

TEST(ExtremeInputs, SinglePrecisionPrimitives) {
  const double r0 = static_cast<float>(1e-11 * 0.017453292519943278);
  const double d0 = static_cast<float>(1e-11 * 57.29577951307855);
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
  const double r0 = 1e-22 * 0.017453292519943278;
  const double d0 = 1e-22 * 57.29577951308238;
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
      EXPECT_LE(std::fabs(declination), 1.5707964F) << c.what;
    } else {
      EXPECT_TRUE(std::isnan(declination)) << c.what;
    }
  }
}

TEST(ExtremeInputs, ExitAndStubEntries) {
  const int16_t codes[] = {INT16_MIN, -1, 0, INT16_MAX};
  for (const int16_t code : codes) {
    int16_t got = 0;
    within_watchdog("WEP", [&] { got = WEP(code); });
    EXPECT_EQ(got, 1) << "WEP(" << code << ")";
  }
  EXPECT_EQ(astrekon_exported_stub(), 0);
}

}  // namespace
