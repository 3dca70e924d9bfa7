// The shape of a term of the giant planets' tables.
#ifndef ASTREKON_ENGINE_PLANETS_GIANT_TERM_HPP
#define ASTREKON_ENGINE_PLANETS_GIANT_TERM_HPP

#include <array>
#include <cstddef>

namespace astrekon::detail {

// The auxiliary angles whose multiples enter the factors.  The last three are the sums of
// Uranus's longitude terms, S + eta, 2S + eta and S + 3 theta, each formed once.
enum Angle : int {
  kV,
  kW,
  kQ,
  kS,
  kG,
  kH,
  kZeta,
  kPsi,
  kEta,
  kTheta,
  kSPlusEta,
  kTwoSPlusEta,
  kSPlusThreeTheta,
  kAngleCount
};

// Highest multiple of an angle in any factor.
inline constexpr int kMaxMultiple = 5;

enum TrigFunction : int { kSin, kCos, kUnity };

// A sine or cosine of a multiple of an angle; kOne stands for the factor 1.
struct Trig {
  TrigFunction function;
  int multiple;
  Angle angle;
};

inline constexpr Trig kOne{kUnity, 0, kV};

// An entry of a sum: (c0 + c1 nu) + c2 nu^2, or nothing.
struct NuPolynomial {
  bool present;
  double c0;
  double c1;
  double c2;
};

constexpr NuPolynomial Nu(double c0, double c1 = 0.0, double c2 = 0.0) {
  return {true, c0, c1, c2};
}

inline constexpr NuPolynomial kEmpty{false, 0.0, 0.0, 0.0};

// One row: its factor, f1 times f2 (f2 is kOne for a single sine or cosine), and the entry of
// each of the table's sums.
template <std::size_t Sums>
struct GiantTerm {
  Trig f1;
  Trig f2;
  std::array<NuPolynomial, Sums> entries;
};

}  // namespace astrekon::detail

#endif
