// Shared pieces of the fuzz harnesses: a reader that turns the fuzzer's bytes into arguments,
// biased toward the values that break numerical code, and an invariant check that stops the
// run with a message.
#ifndef ASTREKON_FUZZ_FUZZ_INPUT_HPP
#define ASTREKON_FUZZ_FUZZ_INPUT_HPP

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace astrekon::fuzz {

// Stops the fuzzer with the failed invariant: libFuzzer records the input as a crash.
#define FUZZ_CHECK(condition, what)                                                          \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "invariant failed at %s:%d: %s (%s)\n", __FILE__, __LINE__, what, \
                   #condition);                                                              \
      std::abort();                                                                          \
    }                                                                                        \
  } while (0)

// Values that numerical code meets at its edges.
inline constexpr double kEdgeValues[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0,
    -0.0,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    1e-310,
    static_cast<double>(std::numeric_limits<float>::denorm_min()),
    1e-40,
    1e300,
    -1e300,
    1e6,
    -1e6,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    static_cast<double>(std::numeric_limits<float>::max()),
    3.4028235677973366e38,  // just beyond the single-precision range
    2147483648.0,
    -2147483649.0,
    1.0,
    -1.0,
    0.5,
    1.5707963267948966,
    3.141592653589793,
    6.283185307179586,
    360.0,
    -360.0,
    1e-9,
};

// Reads arguments from the fuzzer's bytes; once the bytes run out every value is 0.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t remaining() const { return size_ - pos_; }

  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  uint16_t u16() { return static_cast<uint16_t>(byte() | (byte() << 8)); }

  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return v;
  }

  uint64_t u64() {
    const uint64_t lo = u32();
    return lo | (static_cast<uint64_t>(u32()) << 32);
  }

  // A double: by the selector byte either raw bits, one of the edge values, or a value
  // spread evenly over lo..hi (the ordinary range of the argument).
  double real(double lo, double hi) {
    const uint8_t kind = byte();
    switch (kind % 4) {
      case 0: {
        const uint64_t bits = u64();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      case 1:
        return kEdgeValues[byte() % (sizeof kEdgeValues / sizeof kEdgeValues[0])];
      case 3: {
        // An edge value nudged by a few units in the last place.
        const double base = kEdgeValues[byte() % (sizeof kEdgeValues / sizeof kEdgeValues[0])];
        const int steps = static_cast<int8_t>(byte());
        double v = base;
        for (int i = 0; i < std::abs(steps) % 8; ++i)
          v = std::nextafter(v, steps < 0 ? -std::numeric_limits<double>::infinity()
                                          : std::numeric_limits<double>::infinity());
        return v;
      }
      default:
        return uniform(lo, hi);
    }
  }

  // A double spread evenly over lo..hi.
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(u32()) / 4294967295.0);
  }

  // A single: raw single-precision bits, or real(lo, hi) rounded to single.
  float single(double lo, double hi) {
    if (byte() % 4 == 0) {
      const uint32_t bits = u32();
      float v = 0.0F;
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    return static_cast<float>(real(lo, hi));
  }

  // A 16-bit integer: mostly small values near the ones that select modes and bodies, and
  // sometimes any value.
  int16_t i16() {
    const uint8_t kind = byte();
    if (kind % 4 == 0) return static_cast<int16_t>(u16());
    if (kind % 4 == 1) return static_cast<int16_t>(kind % 2 ? INT16_MIN : INT16_MAX);
    return static_cast<int16_t>(static_cast<int>(byte() % 20) - 2);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Bit patterns, so that NaN results compare equal to themselves.
inline uint32_t bits_of(float x) {
  uint32_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline uint64_t bits_of(double x) {
  uint64_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

}  // namespace astrekon::fuzz

#endif
