// Storing a declination in hundredths of a degree as a signed 16-bit integer.
#ifndef ASTREKON_ENGINE_DRIVER_DECLINATION_STORE_HPP
#define ASTREKON_ENGINE_DRIVER_DECLINATION_STORE_HPP

#include <cmath>
#include <cstdint>
#include <limits>

namespace astrekon::detail {

// truncate_to_int16.  Given: hundredths, a declination in hundredths of a degree.  Returns: the
// value truncated toward zero; NaN gives 0, and a value beyond the 16-bit range saturates at
// -32768 or 32767 (a plain conversion would be undefined there).
inline int16_t truncate_to_int16(double hundredths) {
  if (std::isnan(hundredths)) return 0;
  if (hundredths <= -32768.0) return std::numeric_limits<int16_t>::min();
  if (hundredths >= 32767.0) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(hundredths);
}

}  // namespace astrekon::detail

#endif
