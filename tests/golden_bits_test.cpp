// Every output bit of the exported calculations over a few thousand pseudo-random moments,
// against digests recorded in tests/golden_bits.txt.  This is the judge of any change that is
// meant to make the code faster without changing a result: one differing bit in any slot of
// any mode at any moment fails, and the failure names the moment and the group of calls.
// The digests were recorded with the GNU C library's sin, cos, atan, asin and pow on x86-64; a
// mathematics library whose results differ in the last bit gives other digests.
//
// To record the digests anew (only after a change that is meant to alter results):
//   ASTREKON_GOLDEN_WRITE=tests/golden_bits.txt build/dev/tests/golden_bits_test
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astrekon/astrekon.h"
#include "host_call.hpp"

namespace {

constexpr int kMoments = 3000;
constexpr const char* kGoldenFile = ASTREKON_SOURCE_DIR "/tests/golden_bits.txt";

// A small, fixed pseudo-random sequence (splitmix64), so the moments are the same everywhere.
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
  }
  // Uniform in [lo, hi).
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11U) * 0x1.0p-53;
  }

 private:
  uint64_t state_;
};

// FNV-1a over the bytes of every value fed to it.
class Digest {
 public:
  template <typename T>
  void add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char byte : bytes) {
      hash_ = (hash_ ^ byte) * 0x100000001B3ULL;
    }
  }
  template <typename T, std::size_t N>
  void add_all(const std::array<T, N>& values) {
    for (const T& v : values) add(v);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// One moment as a host would pass it.
struct Moment {
  double t;
  double julian_day;
  float hours;
  float seconds;
  float offset;
  float obliquity;
};

Moment moment_at(Sequence& random) {
  Moment m{};
  // 1800 to 2200: inside and outside the minor bodies' fitted span.
  m.julian_day = std::floor(random.uniform(2378496.5, 2524593.5)) + 0.5;
  m.hours = static_cast<float>(std::floor(random.uniform(0.0, 24.0)));
  m.seconds = static_cast<float>(std::floor(random.uniform(0.0, 3600.0)));
  m.t = (m.julian_day + static_cast<double>(m.hours) / 24.0 +
         static_cast<double>(m.seconds) / 86400.0 - 2415020.0) /
        36525.0;
  m.offset = (random.next() & 1U) != 0 ? 0.0F : static_cast<float>(random.uniform(-30.0, 30.0));
  m.obliquity = static_cast<float>(random.uniform(0.4084, 0.4095));
  return m;
}

// The host's arrays and out arguments, starting from fixed values that show unwritten slots:
// -7 in every slot, -1 in the two out arguments.
struct Host : astrekon::testing::Host {
  Host() : astrekon::testing::Host(-7.0F, -7, -1.0F) {}
  void feed(Digest& d) const {
    d.add_all(longitudes);
    d.add_all(motions);
    d.add_all(declinations);
    d.add(sun_longitude);
    d.add(radius);
  }
};

void calc(const Moment& m, int16_t mode, int16_t body, int16_t minor_only, Host& h) {
  h.call(m.t, m.julian_day, m.hours, m.seconds, m.offset, m.obliquity, mode, body, minor_only);
}

// The four groups of one moment: the all-bodies mode with and without the minor-only flag;
// the single-body mode for each of bodies 3 to 15; MOONVAL with both nodes, NUTATION and the
// Moon-declination mode of CALC fed from MOONVAL; DECLIN and the angle helpers on arguments
// drawn from the moment.
std::array<uint64_t, 4> digests(const Moment& m, Sequence& random) {
  std::array<uint64_t, 4> out{};
  {
    Digest d;
    for (int16_t minor_only : {int16_t{0}, int16_t{1}}) {
      Host h;
      calc(m, 0, 0, minor_only, h);
      h.feed(d);
    }
    out[0] = d.value();
  }
  {
    Digest d;
    for (int16_t body = 3; body <= 15; ++body) {
      Host h;
      calc(m, 1, body, 0, h);
      h.feed(d);
    }
    out[1] = d.value();
  }
  {
    Digest d;
    const double tj2000 = (m.julian_day + static_cast<double>(m.hours) / 24.0 +
                           static_cast<double>(m.seconds) / 86400.0 - 2451545.0) /
                          36525.0;
    for (int16_t node_mode : {int16_t{0}, int16_t{-1}}) {
      double longitude = 0.0;
      float node = 0.0F, latitude = 0.0F, distance = 0.0F;
      MOONVAL(nullptr, &longitude, &m.offset, &node, &latitude, &distance, &node_mode, &tj2000);
      d.add(longitude);
      d.add(node);
      d.add(latitude);
      d.add(distance);
      Host h;
      h.longitudes[2] = static_cast<float>(longitude);
      h.declinations[2] = static_cast<int16_t>(static_cast<double>(latitude) * 100.0);
      calc(m, 0, 2, 0, h);
      h.feed(d);
    }
    float dpsi = 0.0F, deps = 0.0F;
    NUTATION(&tj2000, &dpsi, &deps);
    d.add(dpsi);
    d.add(deps);
    out[2] = d.value();
  }
  {
    Digest d;
    const double longitude = random.uniform(-7.0, 7.0);
    const auto latitude = static_cast<float>(random.uniform(-1.5, 1.5));
    float declination = 0.0F;
    DECLIN(std::cos(static_cast<double>(m.obliquity)), std::sin(static_cast<double>(m.obliquity)),
           latitude, longitude, &declination);
    d.add(declination);
    const double degrees = random.uniform(-1000.0, 1000.0);
    const auto single = static_cast<float>(degrees);
    d.add(FNR(single));
    d.add(FND(single));
    d.add(FNU(single));
    d.add(FNX(static_cast<float>(random.uniform(-1.0, 1.0))));
    d.add(FNRDOUBLE(degrees));
    d.add(FNDDOUBLE(degrees));
    d.add(FNUDOUBLE(degrees));
    out[3] = d.value();
  }
  return out;
}

std::string line_for(int index, const std::array<uint64_t, 4>& d) {
  char text[96];
  std::snprintf(text, sizeof text, "%d %016llx %016llx %016llx %016llx", index,
                static_cast<unsigned long long>(d[0]), static_cast<unsigned long long>(d[1]),
                static_cast<unsigned long long>(d[2]), static_cast<unsigned long long>(d[3]));
  return text;
}

std::vector<std::string> computed_lines() {
  Sequence random(20240601);
  std::vector<std::string> lines;
  lines.reserve(kMoments);
  for (int i = 0; i < kMoments; ++i) {
    const Moment m = moment_at(random);
    lines.push_back(line_for(i, digests(m, random)));
  }
  return lines;
}

TEST(GoldenBits, EveryOutputOfEveryModeMatchesTheRecordedBits) {
  const std::vector<std::string> lines = computed_lines();

  if (const char* path = std::getenv("ASTREKON_GOLDEN_WRITE")) {
    std::ofstream out(path);
    ASSERT_TRUE(out) << path;
    for (const std::string& line : lines) out << line << '\n';
    GTEST_SKIP() << "recorded " << lines.size() << " moments into " << path;
  }

  std::ifstream in(kGoldenFile);
  ASSERT_TRUE(in) << kGoldenFile;
  std::vector<std::string> golden;
  for (std::string line; std::getline(in, line);) golden.push_back(line);
  ASSERT_EQ(golden.size(), lines.size()) << "the recorded file covers a different set of moments";

  static constexpr const char* kGroups[] = {
      "all-bodies mode (with and without the minor-only flag)", "single-body mode, bodies 3..15",
      "MOONVAL, NUTATION and the Moon-declination mode", "DECLIN and the angle helpers"};
  int mismatches = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == golden[i]) continue;
    std::istringstream got(lines[i]), want(golden[i]);
    std::string g, w;
    got >> g;
    want >> w;
    for (const char* group : kGroups) {
      got >> g;
      want >> w;
      if (g != w && ++mismatches <= 20) {
        ADD_FAILURE() << "moment " << i << ": " << group << " differs";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
