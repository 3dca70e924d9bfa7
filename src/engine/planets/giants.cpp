#include "engine/planets/giants.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/angles.hpp"
#include "engine/core/elementary.hpp"
#include "engine/planets/giant_terms.hpp"

namespace astrekon::detail {

namespace {

using Angles = std::array<double, kAngleCount>;

// How one listed sine or cosine is formed: alone; together with the cosine of the same
// multiple of the same angle, which the list also holds (a sine only); or not at all, because
// the sine of its argument forms it (a cosine only).
enum class Forming { kAlone, kWithCosine, kBySine };

struct TrigJob {
  Trig f;
  Forming forming;
};

// The jobs for a planet's list of sines and cosines, pairing each sine with the cosine of the
// same argument where the list holds both.
template <std::size_t N>
constexpr std::array<TrigJob, N> joint_plan(const std::array<Trig, N>& used) {
  std::array<TrigJob, N> plan{};
  for (std::size_t i = 0; i < N; ++i) {
    const Trig& f = used[i];
    bool partner = false;
    for (const Trig& u : used) {
      partner = partner || (u.function != f.function && u.function != kUnity &&
                            u.multiple == f.multiple && u.angle == f.angle);
    }
    Forming forming = Forming::kAlone;
    if (partner) forming = f.function == kSin ? Forming::kWithCosine : Forming::kBySine;
    plan[i] = TrigJob{f, forming};
  }
  return plan;
}

// The slot of a sine or cosine among the values of TrigValues; the factor 1 has the last.
inline constexpr std::size_t kUnitySlot =
    static_cast<std::size_t>(kAngleCount) * 2 * (kMaxMultiple + 1);
inline constexpr std::size_t kTrigSlots = kUnitySlot + 1;

constexpr std::size_t trig_slot(const Trig& f) {
  if (f.function == kUnity) return kUnitySlot;
  return (static_cast<std::size_t>(f.angle) * 2 + static_cast<std::size_t>(f.function)) *
             (kMaxMultiple + 1) +
         static_cast<std::size_t>(f.multiple);
}

// The elementary functions of the as-written evaluation (the platform's) and of the default
// one (elementary.hpp, over double or Dual), for the code both share below.
struct WrittenMath {
  static constexpr bool kAngleAddition = false;           // each listed sine and cosine taken alone
  static double round(double x) { return to_single(x); }  // an angle held in single precision
  static double sin(double x) { return elem::sin(x); }
  static double cos(double x) { return elem::cos(x); }
  static void sincos(double x, double& s, double& c) { elem::sincos(x, s, c); }
};
struct DefaultMath {
  static constexpr bool kAngleAddition = true;  // the multiples from one pair an angle
  template <typename T>
  static T round(T x) {
    return x;
  }
  template <typename T>
  static T sin(T x) {
    return num::sin(x);
  }
  template <typename T>
  static T cos(T x) {
    return num::cos(x);
  }
  template <typename T>
  static void sincos(T x, T& s, T& c) {
    num::sincos(x, s, c);
  }
};

// Sines and cosines of the multiples 0..kMaxMultiple of every angle; a planet fills the ones
// its tables use.  A sine and a cosine of the same argument are taken together, which gives
// the same bits as taking them one by one.
template <typename T, typename Math>
class TrigValues {
 public:
  template <std::size_t N>
  TrigValues(const std::array<TrigJob, N>& plan, const std::array<T, kAngleCount>& angle) {
    values_[kUnitySlot] = T(1.0);
    if constexpr (Math::kAngleAddition) {
      by_angle_addition(plan, angle);
      return;
    }
    for (const TrigJob& job : plan) {
      const Trig& f = job.f;
      const T x = f.multiple * angle[static_cast<std::size_t>(f.angle)];
      switch (job.forming) {
        case Forming::kAlone:
          at(f) = f.function == kSin ? Math::sin(x) : Math::cos(x);
          break;
        case Forming::kWithCosine:
          Math::sincos(x, at(f), at(Trig{kCos, f.multiple, f.angle}));
          break;
        case Forming::kBySine:
          break;
      }
    }
  }

  // The value in a slot (see trig_slot).
  const T& operator[](std::size_t slot) const { return values_[slot]; }

 private:
  // The listed sines and cosines of the multiples k x of each angle x from the sine and cosine
  // of x alone: sin kx = sin (k-1)x cos x + cos (k-1)x sin x, cos kx likewise.
  template <std::size_t N>
  void by_angle_addition(const std::array<TrigJob, N>& plan,
                         const std::array<T, kAngleCount>& angle) {
    std::array<int, kAngleCount> highest{};
    for (const TrigJob& job : plan) {
      const auto a = static_cast<std::size_t>(job.f.angle);
      if (job.f.multiple > highest[a]) highest[a] = job.f.multiple;
    }
    std::array<std::array<T, kMaxMultiple + 1>, kAngleCount> sines{};
    std::array<std::array<T, kMaxMultiple + 1>, kAngleCount> cosines{};
    for (std::size_t a = 0; a < kAngleCount; ++a) {
      cosines[a][0] = T(1.0);
      if (highest[a] == 0) continue;
      Math::sincos(angle[a], sines[a][1], cosines[a][1]);
      for (std::size_t k = 2; k <= static_cast<std::size_t>(highest[a]); ++k) {
        sines[a][k] = sines[a][k - 1] * cosines[a][1] + cosines[a][k - 1] * sines[a][1];
        cosines[a][k] = cosines[a][k - 1] * cosines[a][1] - sines[a][k - 1] * sines[a][1];
      }
    }
    for (const TrigJob& job : plan) {
      const Trig& f = job.f;
      const auto a = static_cast<std::size_t>(f.angle);
      const auto k = static_cast<std::size_t>(f.multiple);
      at(f) = f.function == kSin ? sines[a][k] : cosines[a][k];
    }
  }

  T& at(const Trig& f) { return values_[trig_slot(f)]; }

  // Only the listed values and the 1 are formed, and only those are read (the tables are
  // checked against the lists at compile time), so the others are left unset, not cleared.
  std::array<T, kTrigSlots> values_;
};

using WrittenTrig = TrigValues<double, WrittenMath>;

// True when every factor of the table is among the planet's listed sines and cosines, so that
// no factor reads a value that was not formed.
template <std::size_t N, std::size_t M, std::size_t Sums>
constexpr bool lists_every_factor(const std::array<Trig, N>& used,
                                  const std::array<GiantTerm<Sums>, M>& table) {
  auto listed = [&used](const Trig& f) {
    if (f.function == kUnity) return true;
    if (f.multiple < 0 || f.multiple > kMaxMultiple) return false;
    for (const Trig& u : used) {
      if (u.function == f.function && u.multiple == f.multiple && u.angle == f.angle) return true;
    }
    return false;
  };
  for (const GiantTerm<Sums>& row : table) {
    if (!listed(row.f1) || !listed(row.f2)) return false;
  }
  return true;
}

constexpr auto kJupiterPlan = joint_plan(kJupiterTrigs);
constexpr auto kSaturnPlan = joint_plan(kSaturnTrigs);
constexpr auto kUranusPlan = joint_plan(kUranusTrigs);
constexpr auto kNeptunePlan = joint_plan(kNeptuneTrigs);

static_assert(lists_every_factor(kJupiterTrigs, kJupiterTerms));
static_assert(lists_every_factor(kSaturnTrigs, kSaturnTerms));
static_assert(lists_every_factor(kUranusTrigs, kUranusElements));
static_assert(lists_every_factor(kUranusTrigs, kUranusLongitude));
static_assert(lists_every_factor(kUranusTrigs, kUranusLatitude));
static_assert(lists_every_factor(kUranusTrigs, kUranusRadius));
static_assert(lists_every_factor(kNeptuneTrigs, kNeptuneElements));
static_assert(lists_every_factor(kNeptuneTrigs, kNeptuneLongitude));
static_assert(lists_every_factor(kNeptuneTrigs, kNeptuneLatitude));
static_assert(lists_every_factor(kNeptuneTrigs, kNeptuneRadius));

// One entry of a table for one sum: the slots of its row's two factors (the second the 1 for
// a row with one factor) and its polynomial in nu.
struct SumEntry {
  std::size_t f1;
  std::size_t f2;
  double c0;
  double c1;
  double c2;
};

// A table's entries sum by sum, each sum's in table order, with no empty ones: the form the
// sums are walked in.
template <std::size_t Sums, std::size_t N>
struct EntriesBySum {
  std::array<SumEntry, N> entries;
  std::array<std::size_t, Sums + 1> starts;  // sum k has entries starts[k] .. starts[k + 1] - 1
};

template <std::size_t Sums, std::size_t M>
constexpr std::size_t entry_count(const std::array<GiantTerm<Sums>, M>& table) {
  std::size_t n = 0;
  for (const GiantTerm<Sums>& row : table) {
    for (const NuPolynomial& p : row.entries) n += p.present ? 1 : 0;
  }
  return n;
}

template <std::size_t N, std::size_t Sums, std::size_t M>
constexpr EntriesBySum<Sums, N> by_sum(const std::array<GiantTerm<Sums>, M>& table) {
  EntriesBySum<Sums, N> out{};
  std::size_t n = 0;
  for (std::size_t k = 0; k < Sums; ++k) {
    out.starts[k] = n;
    for (const GiantTerm<Sums>& row : table) {
      const NuPolynomial& p = row.entries[k];
      if (p.present) {
        out.entries[n] = SumEntry{trig_slot(row.f1), trig_slot(row.f2), p.c0, p.c1, p.c2};
        ++n;
      }
    }
  }
  out.starts[Sums] = n;
  return out;
}

// The sums of a table: for each sum, over the rows in table order, the row's entry,
// (c0 + c1 nu) + c2 nu^2, times its factor f1 times f2.  Rows without an entry add nothing.
// (A one-factor row multiplies by the 1, which leaves every value as it is.)
template <std::size_t Sums, std::size_t N, typename T, typename Math>
std::array<T, Sums> table_sums(const EntriesBySum<Sums, N>& table, const TrigValues<T, Math>& trig,
                               T nu) {
  const T nu2 = nu * nu;
  std::array<T, Sums> sums{};
  for (std::size_t k = 0; k < Sums; ++k) {
    T sum{};
    for (std::size_t i = table.starts[k]; i < table.starts[k + 1]; ++i) {
      const SumEntry& e = table.entries[i];
      const T f = trig[e.f1] * trig[e.f2];
      sum = sum + ((e.c0 + e.c1 * nu) + e.c2 * nu2) * f;
    }
    sums[k] = sum;
  }
  return sums;
}

constexpr auto kJupiterTermsBySum = by_sum<entry_count(kJupiterTerms)>(kJupiterTerms);
constexpr auto kSaturnTermsBySum = by_sum<entry_count(kSaturnTerms)>(kSaturnTerms);
constexpr auto kUranusElementsBySum = by_sum<entry_count(kUranusElements)>(kUranusElements);
constexpr auto kUranusLongitudeBySum = by_sum<entry_count(kUranusLongitude)>(kUranusLongitude);
constexpr auto kUranusLatitudeBySum = by_sum<entry_count(kUranusLatitude)>(kUranusLatitude);
constexpr auto kUranusRadiusBySum = by_sum<entry_count(kUranusRadius)>(kUranusRadius);
constexpr auto kNeptuneElementsBySum = by_sum<entry_count(kNeptuneElements)>(kNeptuneElements);
constexpr auto kNeptuneLongitudeBySum = by_sum<entry_count(kNeptuneLongitude)>(kNeptuneLongitude);
constexpr auto kNeptuneLatitudeBySum = by_sum<entry_count(kNeptuneLatitude)>(kNeptuneLatitude);
constexpr auto kNeptuneRadiusBySum = by_sum<entry_count(kNeptuneRadius)>(kNeptuneRadius);

// Uranus's and Neptune's sums: their further angles from S, P, Q and G, then A, B and q and
// the three position sums (longitude and latitude in degrees, radius in units of 1e-6 AU).
// Math::round marks where the as-written evaluation holds an angle in single precision.
template <typename T>
struct OuterSums {
  std::array<T, 3> elements{};
  T longitude{};
  T latitude{};
  T radius{};
};

template <typename Math, typename T>
OuterSums<T> outer_sums(int body, std::array<T, kAngleCount>& angle, T s, T p, T q, T g, T nu) {
  using Trig = TrigValues<T, Math>;
  OuterSums<T> out;
  angle[kG] = g;
  angle[kH] = Math::round(2.0 * g - s);
  if (body == 8) {
    angle[kZeta] = s - p;
    const T eta = Math::round(s - q);
    angle[kEta] = eta;
    const T theta = Math::round(g - s);
    angle[kTheta] = theta;
    angle[kSPlusEta] = s + eta;
    angle[kTwoSPlusEta] = 2.0 * s + eta;
    angle[kSPlusThreeTheta] = s + 3.0 * theta;
    const Trig trig(kUranusPlan, angle);
    out.elements = table_sums(kUranusElementsBySum, trig, nu);
    out.longitude = table_sums(kUranusLongitudeBySum, trig, nu)[0];
    out.latitude = table_sums(kUranusLatitudeBySum, trig, nu)[0];
    out.radius = table_sums(kUranusRadiusBySum, trig, nu)[0];
  } else {
    angle[kZeta] = g - p;
    angle[kEta] = g - q;
    angle[kTheta] = Math::round(g - s);
    const Trig trig(kNeptunePlan, angle);
    out.elements = table_sums(kNeptuneElementsBySum, trig, nu);
    out.longitude = table_sums(kNeptuneLongitudeBySum, trig, nu)[0];
    out.latitude = table_sums(kNeptuneLatitudeBySum, trig, nu)[0];
    out.radius = table_sums(kNeptuneRadiusBySum, trig, nu)[0];
  }
  return out;
}

// The corrections formed from A, B and q (degrees, degrees, units of 1e-7): the mean
// longitude moved by A, the perihelion by B / e.  An eccentricity of 0 or one that is not a
// finite number leaves no perihelion to move: B / e is then left out, so the result stays
// defined instead of dividing by zero.
// Given: a, b, q and the eccentricity.  Returns: a record with these three corrections set,
// the others 0.
CorrectionRecord element_corrections(double a, double b, double q, double eccentricity) {
  CorrectionRecord c;
  const float a_radians = FNR(to_single(a));
  const float b_radians = FNR(to_single(b));
  c.mean_longitude = a_radians;
  const bool usable = std::isfinite(eccentricity) && eccentricity != 0.0;
  c.mean_anomaly =
      usable ? to_single(a_radians - static_cast<double>(b_radians) / eccentricity) : a_radians;
  c.eccentricity = to_single(q * 1e-07);
  return c;
}

}  // namespace

CorrectionRecord GIANTS(double t, int16_t body, double eccentricity) {
  if (body < 6 || body > 9) return CorrectionRecord{};

  // The common auxiliary angles, each held in single precision.
  const double nu = to_single(t * 0.2 + 0.1);
  Angles angle{};
  const double p = FNUNEG(to_single(52.9691 * t + 4.14473));
  const double q = FNUNEG(to_single(21.32991 * t + 4.641118));
  angle[kQ] = q;
  angle[kV] = to_single(5.0 * q - 2.0 * p);
  const double s = FNUNEG(to_single(7.478172 * t + 4.250177));
  angle[kS] = s;
  angle[kW] = to_single(3.0 * (s - 2.0 * q) + 2.0 * p);

  if (body == 6 || body == 7) {
    angle[kZeta] = to_single(q - p);
    if (body == 6) {
      const WrittenTrig trig(kJupiterPlan, angle);
      const auto sums = table_sums(kJupiterTermsBySum, trig, nu);
      return element_corrections(sums[0], sums[1], sums[2], eccentricity);
    }
    angle[kPsi] = to_single(s - q);
    const WrittenTrig trig(kSaturnPlan, angle);
    const auto sums = table_sums(kSaturnTermsBySum, trig, nu);
    CorrectionRecord c = element_corrections(sums[0], sums[1], sums[2], eccentricity);
    c.latitude = FNR(to_single(sums[3]));
    return c;
  }

  // Uranus and Neptune: the further angles, then A, B, q and the three position sums.
  const double g = FNUNEG(to_single(3.81337 * t + 1.46205));
  const OuterSums<double> sums = outer_sums<WrittenMath>(body, angle, s, p, q, g, nu);
  CorrectionRecord c =
      element_corrections(sums.elements[0], sums.elements[1], sums.elements[2], eccentricity);
  c.longitude = to_single(sums.longitude);
  c.latitude = FNR(to_single(sums.latitude));
  c.radius = to_single(sums.radius * 1e-06);
  return c;
}

template <typename T>
Corrections<T> giant_corrections(int body, T t, T eccentricity) {
  Corrections<T> c;
  if (body < 6 || body > 9) return c;
  using DefaultTrig = TrigValues<T, DefaultMath>;
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  // The elements' corrections from A, B and q, as element_corrections forms them.
  const auto elements_from = [&c, eccentricity](T a, T b, T q) {
    c.mean_longitude = a * kRadiansPerDegree;
    const double e = num::value(eccentricity);
    c.mean_anomaly = std::isfinite(e) && e != 0.0
                         ? c.mean_longitude - b * kRadiansPerDegree / eccentricity
                         : c.mean_longitude;
    c.eccentricity = q * 1e-07;
  };

  // The auxiliary angles whole: every factor is a sine or cosine of a whole multiple of them,
  // so no reduction to one revolution is needed.
  const T nu = t * 0.2 + 0.1;
  std::array<T, kAngleCount> angle{};
  const T p = 52.9691 * t + 4.14473;
  const T q = 21.32991 * t + 4.641118;
  angle[kQ] = q;
  angle[kV] = 5.0 * q - 2.0 * p;
  const T s = 7.478172 * t + 4.250177;
  angle[kS] = s;
  angle[kW] = 3.0 * (s - 2.0 * q) + 2.0 * p;

  if (body == 6 || body == 7) {
    angle[kZeta] = q - p;
    if (body == 6) {
      const auto sums = table_sums(kJupiterTermsBySum, DefaultTrig(kJupiterPlan, angle), nu);
      elements_from(sums[0], sums[1], sums[2]);
      return c;
    }
    angle[kPsi] = s - q;
    const auto sums = table_sums(kSaturnTermsBySum, DefaultTrig(kSaturnPlan, angle), nu);
    elements_from(sums[0], sums[1], sums[2]);
    c.latitude = sums[3] * kRadiansPerDegree;
    return c;
  }

  const T g = 3.81337 * t + 1.46205;
  const OuterSums<T> sums = outer_sums<DefaultMath>(body, angle, s, p, q, g, nu);
  elements_from(sums.elements[0], sums.elements[1], sums.elements[2]);
  c.longitude = sums.longitude;
  c.latitude = sums.latitude * kRadiansPerDegree;
  c.radius = sums.radius * 1e-06;
  return c;
}

template Corrections<double> giant_corrections(int, double, double);
template Corrections<Dual> giant_corrections(int, Dual, Dual);

}  // namespace astrekon::detail
