// The shape of a periodic term of Mercury, Venus and Mars.
#ifndef ASTREKON_ENGINE_PLANETS_INNER_PLANET_TERM_HPP
#define ASTREKON_ENGINE_PLANETS_INNER_PLANET_TERM_HPP

namespace astrekon::detail {

// The mean anomalies an argument combines: Mercury to Jupiter from the mean anomaly table, the
// Sun's from the Sun record; kNone marks an absent second term.
enum Anomaly : int { kNone = -1, kMe = 0, kVe, kMa, kJu, kSu, kAnomalyCount };

// amplitude times cos(multiplier1 anomaly1 + multiplier2 anomaly2 + phase), the argument formed
// left to right as printed.  Amplitude in the sum's unit, phase in radians.
struct CosineTerm {
  double amplitude;
  int multiplier1;
  Anomaly anomaly1;
  int multiplier2;
  Anomaly anomaly2;
  double phase;
};

}  // namespace astrekon::detail

#endif
