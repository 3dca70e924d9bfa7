// CALC allocates nothing on the heap, in any mode: the global allocation functions of this
// test program count every call.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "astrekon/astrekon.h"
#include "driver/calc.hpp"
#include "interface/work_area.hpp"

namespace {
// Tests compare differences of this count, so what the framework allocates beforehand does not
// matter.
std::size_t allocations = 0;
}  // namespace

// Counts the request before trying it, so a failed one counts too. A size of 0 asks malloc for 1
// byte, since malloc(0) may return null and would be taken for exhaustion.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Forwards to the scalar form, so an array request counts once.
void* operator new[](std::size_t size) {
  return operator new(size);
}
// Must be free, because the replaced operator new takes its memory from malloc.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
// Sized form, which compilers may call from C++14 on; free needs no size.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

TEST(CalcAllocation, NoHeapAllocationInAnyMode) {
  struct Case {
    const char* mode_name;
    int16_t mode, body, minor_only;
  } cases[] = {
      {"all bodies", 0, 0, 0},       {"minor bodies only", 0, 0, 1},
      {"single body", 1, 10, 0},     {"single body outside 3..15", 1, 40, 0},
      {"Moon declination", 0, 2, 0},
  };
  for (const auto& c : cases) {
    const double t = 1.0;
    const double jd = 2451545.0;
    const float hours = 3.0F;
    const float seconds = 0.0F;
    const float offset = 0.0F;
    const float obliquity = 0.409F;
    float sun = 0.0F;
    float radius = 0.0F;
    float longitudes[16] = {};
    float motions[16] = {};
    int16_t declinations[16] = {};
    astrekon::detail::WorkArea work;
    astrekon::detail::CalcInput in;
    in.t = t;
    in.julian_day = jd;
    in.mode = c.mode;
    in.body = c.body;
    in.minor_only = c.minor_only;
    in.obliquity = obliquity;

    // Taken after the inputs are set up; one snapshot covers both the exported and the internal
    // call.
    const std::size_t before = allocations;
    CALC(&t, &jd, &hours, &seconds, &sun, &offset, &c.mode, &c.body, &radius, &obliquity,
         &c.minor_only, longitudes, motions, declinations);
    astrekon::detail::CALC(work, in, {longitudes, motions, declinations}, sun, radius);
    EXPECT_EQ(allocations, before) << c.mode_name;
  }
  // The counter does see allocations.
  const std::size_t before = allocations;
  ::operator delete(::operator new(8));
  // Direct operator calls, unlike a new expression, may not be optimized away; the delete adds
  // nothing.
  EXPECT_EQ(allocations, before + 1);
}

}  // namespace
