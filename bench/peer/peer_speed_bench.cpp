// A chart's positions with and without their speeds, side by side with the JPL-file peer with
// and without its speed flag, in one run: the fifteen bodies of one moment (the Sun, the Moon,
// Mercury to Pluto, Chiron, Ceres, Pallas, Juno, Vesta), on consecutive days (range 0) and on
// random days (range 1) of 1800-2399.  The peer is the packaged library of Debian's libswe-dev
// reading the swe-basic-data files; this benchmark is built only where both are installed and
// is never linked into the product.  Each benchmark reports the mean time of one chart.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "swephexp.h"

namespace {

constexpr double kFirst = 2378496.5;  // 1800-01-01
constexpr double kLast = 2597640.5;   // 2399-12-31
constexpr int kMoments = 4096;

// The moments of a run: consecutive days from 2000-01-01, or random days of 1800-2399.
std::vector<double> moments(bool random) {
  std::vector<double> jd(kMoments);
  std::mt19937_64 rng(28);
  std::uniform_real_distribution<double> day(kFirst, kLast);
  for (int k = 0; k < kMoments; ++k) {
    jd[static_cast<std::size_t>(k)] = random ? day(rng) : 2451544.5 + k;
  }
  return jd;
}

void chart(benchmark::State& state, bool speeds) {
  const std::vector<double> jd = moments(state.range(0) == 1);
  astrekon::Options options;
  options.speeds = speeds;
  std::size_t k = 0;
  for (auto _ : state) {
    const astrekon::Positions p =
        astrekon::compute(astrekon::Moment::from_julian_day(jd[k]), options);
    benchmark::DoNotOptimize(p);
    k = (k + 1) % jd.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Chart_Positions(benchmark::State& state) {
  chart(state, false);
}
void BM_Chart_WithSpeeds(benchmark::State& state) {
  chart(state, true);
}

// The peer's bodies in the order above.
constexpr int kPeerBodies[] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                               SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO,
                               SE_CHIRON,  SE_CERES,  SE_PALLAS,  SE_JUNO,    SE_VESTA};

void peer(benchmark::State& state, int flags) {
  swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
  const std::vector<double> jd = moments(state.range(0) == 1);
  double xx[6];
  char error[AS_MAXCH];
  std::size_t k = 0;
  for (auto _ : state) {
    for (const int body : kPeerBodies) {
      if (swe_calc(jd[k], body, flags, xx, error) < 0) state.SkipWithError(error);
      benchmark::DoNotOptimize(xx);
    }
    k = (k + 1) % jd.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Peer_Positions(benchmark::State& state) {
  peer(state, SEFLG_SWIEPH);
}
void BM_Peer_WithSpeeds(benchmark::State& state) {
  peer(state, SEFLG_SWIEPH | SEFLG_SPEED);
}

BENCHMARK(BM_Chart_Positions)->Arg(0)->Arg(1);
BENCHMARK(BM_Chart_WithSpeeds)->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_Positions)->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_WithSpeeds)->Arg(0)->Arg(1);

}  // namespace
BENCHMARK_MAIN();
