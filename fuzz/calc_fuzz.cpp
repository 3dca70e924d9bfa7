// Fuzzes the exported CALC in all three modes with arbitrary scalars and arrays.
// Invariants:
//  - CALC writes exactly the slots its mode computes.  Each call runs twice, with the arrays
//    and the two scalar outputs filled with two different sentinel patterns: a slot the mode
//    does not compute must come back with its sentinel both times, a slot it computes with the
//    same value both times (its result depends on the inputs alone).  In the Moon-declination
//    mode arguments 5 and 9 come back as passed.
//  - Nothing carries over between calls: the second run follows a call with other inputs.
//  - For a finite T within 100 centuries and ordinary other arguments every written longitude
//    is finite and within its range, every motion indicator finite, every declination within
//    +-9000 hundredths, the Sun's geometric longitude within 0..two pi and the radius finite
//    and positive.
//  - No input trips a sanitizer, and every call returns promptly (libFuzzer's -timeout).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "astrekon/astrekon.h"
#include "fuzz_input.hpp"

namespace {

using astrekon::fuzz::bits_of;
using astrekon::fuzz::Input;

constexpr int kSlots = 16;

struct Scalars {
  double t;
  double julian_day;
  float hours;
  float seconds;
  float offset;
  int16_t mode;
  int16_t body;
  float obliquity;
  int16_t minor_only;
  // The Moon's inputs in slot 2, used in the Moon-declination mode.
  float moon_longitude;
  int16_t moon_latitude;
};

struct Outputs {
  std::array<float, kSlots> longitudes;
  std::array<float, kSlots> motions;
  std::array<int16_t, kSlots> declinations;
  float sun_longitude;
  float radius;
};

// A sentinel pattern: quiet NaNs with a payload the library never produces, and 16-bit values
// that differ between the two patterns in every slot.
Outputs sentinels(uint32_t seed) {
  Outputs o{};
  for (int i = 0; i < kSlots; ++i) {
    const uint32_t payload =
        0x7fc00000U | ((seed * 977U + static_cast<uint32_t>(i) * 31U) & 0x3fffffU) | 1U;
    std::memcpy(&o.longitudes[static_cast<std::size_t>(i)], &payload, sizeof(float));
    const uint32_t payload2 = payload ^ 0x2U;
    std::memcpy(&o.motions[static_cast<std::size_t>(i)], &payload2, sizeof(float));
    o.declinations[static_cast<std::size_t>(i)] =
        static_cast<int16_t>(static_cast<int>(seed * 7919U % 60000U) - 30000 + i);
  }
  const uint32_t s5 = 0x7fc00abcU ^ seed;
  const uint32_t s9 = 0x7fc00defU ^ seed;
  std::memcpy(&o.sun_longitude, &s5, sizeof(float));
  std::memcpy(&o.radius, &s9, sizeof(float));
  return o;
}

void call(const Scalars& s, Outputs& o) {
  o.longitudes[2] = s.moon_longitude;
  o.declinations[2] = s.moon_latitude;
  CALC(&s.t, &s.julian_day, &s.hours, &s.seconds, &o.sun_longitude, &s.offset, &s.mode, &s.body,
       &o.radius, &s.obliquity, &s.minor_only, o.longitudes.data(), o.motions.data(),
       o.declinations.data());
}

enum class Mode { kSingleBody, kMoonDeclination, kAllBodies };

Mode mode_of(const Scalars& s) {
  if (s.mode == 1) return Mode::kSingleBody;
  return s.body == 2 ? Mode::kMoonDeclination : Mode::kAllBodies;
}

// The slots each mode computes.
struct Written {
  bool longitude[kSlots] = {};
  bool motion[kSlots] = {};
  bool declination[kSlots] = {};
  bool sun_longitude = false;
  bool radius = false;
};

Written written_by(const Scalars& s) {
  Written w;
  switch (mode_of(s)) {
    case Mode::kSingleBody:
      w.longitude[1] = true;
      w.sun_longitude = true;
      if (s.body >= 3 && s.body <= 15) {
        w.longitude[s.body] = true;
        w.motion[s.body] = true;
        w.radius = true;
      }
      break;
    case Mode::kMoonDeclination:
      w.declination[2] = true;
      break;
    case Mode::kAllBodies:
      w.longitude[1] = true;
      w.declination[1] = true;
      w.sun_longitude = true;
      w.radius = true;
      for (int b = s.minor_only == 1 ? 11 : 3; b <= 15; ++b) {
        w.longitude[b] = w.motion[b] = w.declination[b] = true;
      }
      break;
  }
  return w;
}

bool ordinary(const Scalars& s) {
  const auto within = [](double x, double bound) { return std::fabs(x) <= bound; };
  return within(s.t, 100.0) && within(s.julian_day - 2451545.0, 36525.0 * 100.0) &&
         within(s.hours, 1000.0) && within(s.seconds, 1e6) && within(s.offset, 1e4) &&
         within(s.obliquity, 6.3) && within(s.moon_longitude, 1e4);
}

void check(const Scalars& s, const Outputs& a, const Outputs& b, const Outputs& sa,
           const Outputs& sb) {
  const Written w = written_by(s);
  for (int i = 0; i < kSlots; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Slot 2 of the longitudes is the host's input, and so is slot 2 of the declinations
    // outside the Moon-declination mode.
    const bool lon_input = i == 2;
    const bool dec_input = i == 2 && !w.declination[2];
    if (w.longitude[i]) {
      FUZZ_CHECK(bits_of(a.longitudes[k]) == bits_of(b.longitudes[k]),
                 "a computed longitude depends on the inputs alone");
    } else {
      const float want_a = lon_input ? s.moon_longitude : sa.longitudes[k];
      const float want_b = lon_input ? s.moon_longitude : sb.longitudes[k];
      FUZZ_CHECK(bits_of(a.longitudes[k]) == bits_of(want_a) &&
                     bits_of(b.longitudes[k]) == bits_of(want_b),
                 "a longitude slot the mode does not compute is untouched");
    }
    if (w.motion[i]) {
      FUZZ_CHECK(bits_of(a.motions[k]) == bits_of(b.motions[k]),
                 "a computed motion indicator depends on the inputs alone");
    } else {
      FUZZ_CHECK(bits_of(a.motions[k]) == bits_of(sa.motions[k]) &&
                     bits_of(b.motions[k]) == bits_of(sb.motions[k]),
                 "a motion slot the mode does not compute is untouched");
    }
    if (w.declination[i]) {
      FUZZ_CHECK(a.declinations[k] == b.declinations[k],
                 "a computed declination depends on the inputs alone");
    } else {
      const int16_t want_a = dec_input ? s.moon_latitude : sa.declinations[k];
      const int16_t want_b = dec_input ? s.moon_latitude : sb.declinations[k];
      FUZZ_CHECK(a.declinations[k] == want_a && b.declinations[k] == want_b,
                 "a declination slot the mode does not compute is untouched");
    }
  }
  if (w.sun_longitude) {
    FUZZ_CHECK(bits_of(a.sun_longitude) == bits_of(b.sun_longitude), "argument 5 is computed");
  } else {
    FUZZ_CHECK(bits_of(a.sun_longitude) == bits_of(sa.sun_longitude) &&
                   bits_of(b.sun_longitude) == bits_of(sb.sun_longitude),
               "argument 5 is untouched");
  }
  if (w.radius) {
    FUZZ_CHECK(bits_of(a.radius) == bits_of(b.radius), "argument 9 is computed");
  } else {
    FUZZ_CHECK(bits_of(a.radius) == bits_of(sa.radius) && bits_of(b.radius) == bits_of(sb.radius),
               "argument 9 is untouched");
  }

  if (!ordinary(s)) return;
  for (int i = 1; i < kSlots; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (w.longitude[i]) {
      const double lon = a.longitudes[k];
      // The Sun's slot is reduced before its nutation and aberration are added.
      const double slack = i == 1 ? 0.02 : 0.0;
      FUZZ_CHECK(std::isfinite(lon) && lon >= -slack && lon <= 360.0 + slack,
                 "an ordinary moment gives longitudes within 0..360");
    }
    if (w.motion[i]) {
      FUZZ_CHECK(std::isfinite(static_cast<double>(a.motions[k])),
                 "an ordinary moment gives finite motion indicators");
    }
    if (w.declination[i]) {
      FUZZ_CHECK(a.declinations[k] >= -9000 && a.declinations[k] <= 9000,
                 "an ordinary moment gives declinations within +-90 degrees");
    }
  }
  if (w.sun_longitude) {
    const double sun = a.sun_longitude;
    FUZZ_CHECK(std::isfinite(sun) && sun >= 0.0 && sun <= 6.2831855,
               "an ordinary moment gives the Sun's geometric longitude within 0..two pi");
  }
  if (w.radius) {
    const double r = a.radius;
    FUZZ_CHECK(std::isfinite(r) && r > 0.0, "an ordinary moment gives a finite, positive radius");
  }
}

Scalars read_scalars(Input& in) {
  // Half the calls take every argument from its ordinary range, the others anything at all.
  const bool tame = in.byte() % 2 == 0;
  const auto real = [&](double lo, double hi) {
    return tame ? in.uniform(lo, hi) : in.real(lo, hi);
  };
  const auto single = [&](double lo, double hi) {
    return tame ? static_cast<float>(in.uniform(lo, hi)) : in.single(lo, hi);
  };
  Scalars s{};
  s.t = real(-100.0, 100.0);
  // The Julian day mostly agrees with T, so that both time scales are ordinary together.
  s.julian_day = in.byte() % 2 ? 2415020.0 + s.t * 36525.0 : real(2305447.5, 2597641.5);
  s.hours = single(0.0, 24.0);
  s.seconds = single(0.0, 3600.0);
  s.offset = single(-360.0, 360.0);
  s.mode = in.i16();
  s.body = in.i16();
  s.obliquity = single(0.38, 0.43);
  s.minor_only = in.i16();
  s.moon_longitude = single(0.0, 360.0);
  s.moon_latitude = static_cast<int16_t>(in.byte() % 2 ? in.i16() : (in.u16() % 1200) - 600);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const Scalars s = read_scalars(in);
  const Scalars other = read_scalars(in);
  const uint32_t seed = in.u32();

  const Outputs sa = sentinels(seed);
  const Outputs sb = sentinels(seed + 1);
  Outputs a = sa;
  call(s, a);
  Outputs disturb = sentinels(seed + 2);
  call(other, disturb);
  Outputs b = sb;
  call(s, b);
  check(s, a, b, sa, sb);
  return 0;
}
