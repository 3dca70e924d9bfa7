// The work area: the values that several routines share within one computation.
//
// Every field is written before it is read in each call, so nothing carries over from one call
// to the next.  The exported C functions use one static instance; the C++ API gives every call
// its own, which makes it reentrant.  Internal routines take the work area by reference.
#ifndef ASTREKON_ENGINE_CORE_WORK_AREA_HPP
#define ASTREKON_ENGINE_CORE_WORK_AREA_HPP

#include <array>

namespace astrekon::detail {

// The engine's pi and two pi: these literals, which are not the nearest doubles to pi, 2 pi.
inline constexpr double kPiSlot = 3.14159265358979;
inline constexpr double kTwoPiSlot = 6.28318530717958;

// Number of slots of every per-body array and table: body indices 0 to 15.
inline constexpr int kBodySlots = 16;

// Numbers of the elements within a row of the element table (number 0 is never used).
enum Element : int {
  kMeanLongitude = 1,  // degrees, 0..360
  kDailyMotion = 2,    // degrees per day
  kPerihelion = 3,     // longitude of perihelion, degrees
  kNode = 4,           // longitude of the ascending node, degrees
  kEccentricity = 5,   // pure number
  kInclination = 6,    // degrees
  kSemiMajorAxis = 7,  // AU
};

// The Sun as SUNPOS leaves it for CALC.
struct SunRecord {
  float geometric_longitude = 0.0F;  // radians, 0..two pi
  float radius = 0.0F;               // AU
  double mean_anomaly = 0.0;         // radians
  double tj2000 = 0.0;               // Julian centuries since JD 2451545.0
  float slot1_copy = 0.0F;           // degrees: the value written to slot 1 of the longitudes
};

// Corrections that a body's own routine supplies; cleared to 0 before every body.
struct CorrectionRecord {
  float longitude = 0.0F;       // degrees
  float radius = 0.0F;          // AU
  float mean_longitude = 0.0F;  // radians
  float eccentricity = 0.0F;    // pure number
  float mean_anomaly = 0.0F;    // radians
  float latitude = 0.0F;        // radians
};

struct WorkArea {
  // Rows 3..15 by body index, elements 1..7 (see Element); rows 0..2 and element 0 unused.
  std::array<std::array<double, 8>, kBodySlots> elements{};
  double eccentricity = 0.0;                     // the orbit KEPLER solves
  std::array<float, kBodySlots> mean_anomaly{};  // radians, slots 3..15
  SunRecord sun;
  CorrectionRecord correction;
  // The one field the caller sets instead of the computation: true selects Ceres's amended
  // longitude fit (minor/ceres_amendment.hpp).  Only the C++ API sets it; the exported C
  // functions' work area keeps it false.
  bool amend_ceres = false;
  // Chosen by the caller likewise: true selects the refitted ephemeris (minor/refitted.hpp)
  // wherever a body's refitted series cover the moment.  Only the C++ API sets it; the exported
  // C functions' work area keeps it false and so keeps the written tables.
  bool refitted = false;
};

}  // namespace astrekon::detail

#endif
