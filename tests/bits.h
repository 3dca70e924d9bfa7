/* The exact bit patterns of single and double values, for test hosts that print results so that
 * two builds can be compared line by line. */
#ifndef ASTREKON_TESTS_BITS_H
#define ASTREKON_TESTS_BITS_H

#include <stdint.h>
#include <string.h>

static uint32_t bits_of_float(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

static uint64_t bits_of_double(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

#ifdef __cplusplus
/* The same under one name for C++ callers: bits(x) of a float or a double. */
static inline uint32_t bits(float value) {
  return bits_of_float(value);
}
static inline uint64_t bits(double value) {
  return bits_of_double(value);
}
#endif

#endif
