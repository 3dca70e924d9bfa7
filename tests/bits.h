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

#endif
