// No heap allocation in any call: every exported function and every computing call of the C++
// API, called many times, while this program counts each operator new and each malloc,
// calloc, realloc and aligned allocation of the process.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "astrekon/astrekon.h"
#include "astrekon/astrekon.hpp"
#include "astrekon/speed.hpp"
#include "host_call.hpp"

namespace {

// Replaces the process's allocator with wrappers that count a request and pass it to the C
// library, then checks that the library's calls leave the count at zero. A shared flag is turned
// on around a run of calls; the wrappers add to a shared counter only while it is on, and the
// counter is read once it is off again. One test proves that the counter moves on a known
// allocation, the other runs a table of named calls. Buffers that outlive a call are made before
// counting starts.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Runs inside malloc itself, so it must not allocate or print, or it would enter itself again.
// Relaxed order is enough: the flag and the counter guard no other data, and a thread sees its own
// writes.
void note_allocation() {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

// The C library's allocator, under the names it exports besides the public ones.
extern "C" {
// The replacements below reach the real allocator through these glibc names; calling malloc from
// the replaced malloc would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  note_allocation();
  return __libc_malloc(size);
}
// Both factors go on unmultiplied, so the overflow check and the zeroing stay with the C library.
void* calloc(std::size_t count, std::size_t size) {
  note_allocation();
  return __libc_calloc(count, size);
}
// A call counts as one allocation even when the block shrinks or stays where it is.
void* realloc(void* p, std::size_t size) {
  note_allocation();
  return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  note_allocation();
  return __libc_memalign(alignment, size);
}
// Unlike the others it hands the block back through `out` and reports failure by a nonzero return
// value.
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  note_allocation();
  *out = __libc_memalign(alignment, size);
  return *out == nullptr ? 12 : 0;
}
// Not counted, since the tests ask about allocations only. Every block handed out by the wrappers
// comes from the C library's own allocator, so this one call can release any of them.
void free(void* p) {
  __libc_free(p);
}
}

// Goes to __libc_malloc rather than malloc, so that one new counts once and not twice; the exact
// count of 10 in the first test depends on it.
void* operator new(std::size_t size) {
  note_allocation();
  // A size of 0 asks for one byte, so that a null pointer can only mean failure.
  if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Counted in the operator it forwards to; noting it here as well would count each array twice.
void* operator new[](std::size_t size) {
  return operator new(size);
}
// Here failure comes back as null instead of an exception, so the result is passed on unchecked.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  note_allocation();
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
// The delete operators must be replaced together with the new ones: the memory came from
// __libc_malloc and has to go back to the same allocator.
void operator delete(void* p) noexcept {
  __libc_free(p);
}
void operator delete[](void* p) noexcept {
  __libc_free(p);
}
// The sized forms ignore the size, which the C library's free does not need.
void operator delete(void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  __libc_free(p);
}

namespace {

// The allocations made by `calls` repetitions of `call`, over moments spread across 1800-2200.
long allocations_of(const std::function<void(double jd)>& call, int calls) {
  // Warm up once uncounted, so that lazily built state of the run-time (none of ours) is there.
  call(2451545.0);
  // Cleared after the warm-up and before the flag goes up, so neither the warm-up nor the building
  // of the std::function is in the count.
  g_allocations = 0;
  g_counting = true;
  // The fraction in the step moves the time of day by a tenth of a day from one call to the next.
  for (int i = 0; i < calls; ++i) call(2378496.5 + 73.1 * i);
  // Turned off before the result goes back, so that what the test framework allocates to report it
  // is not counted.
  g_counting = false;
  return g_allocations.load();
}

// Makes one CALC call through the test host. Time goes in twice, as the Julian day and as
// centuries of 36525 days from 2415020.0: the warm-up's 2451545.0 gives t = 1.
void calc(double jd, int16_t mode, int16_t body, int16_t minor_only) {
  // Static, so it is built once, at the first call; for the first case of the table that is the
  // uncounted warm-up.
  static astrekon::testing::Host host;
  astrekon::detail::CalcInput in;
  in.t = (jd - 2415020.0) / 36525.0;
  in.julian_day = jd;
  in.hours = 6.0F;
  in.seconds = 30.0F;
  in.mode = mode;
  in.body = body;
  in.minor_only = minor_only;
  in.obliquity = 0.409F;
  host.call(in);
}

// Results are stored here because a write to a volatile must happen, which keeps the compiler from
// dropping a computation whose result nobody reads.
volatile float g_sink_f = 0.0F;
volatile double g_sink_d = 0.0;

// Ten calls with one new each must give exactly 10, which also shows that the warm-up call is left
// out.
TEST(Allocation, TheCounterSeesAnAllocation) {
  // Guards the test itself: without this, a counter that never counts would pass everything.
  EXPECT_EQ(allocations_of([](double jd) { delete new double(jd); }, 10), 10);
  EXPECT_GE(allocations_of(
                [](double jd) {
                  // A hundred characters are too long for the string's internal buffer, so the
                  // text has to go to the heap.
                  const std::string text(100, jd > 0.0 ? 'x' : 'y');
                  g_sink_f = static_cast<float>(text.size());
                },
                10),
            10);
}

// `name` is what a failure prints, so that it points at the call that allocated.
struct Case {
  const char* name;
  std::function<void(double jd)> call;
};

TEST(Allocation, NoCallAllocates) {
  const astrekon::Range century{2415020.5, 2451544.5, 365.25};
  std::vector<astrekon::Positions> batch;
  // Reserved up front, since a vector that had to grow during a counted call would fail the test
  // through the caller's buffer and not the library's work.
  batch.reserve(century.count());
  std::vector<astrekon::Positions> rows(8);  // a daily table's positions, for range_speeds
  std::vector<astrekon::Moment> moments(century.count());
  for (std::size_t k = 0; k < moments.size(); ++k) moments[k] = century.at(k);
  std::vector<astrekon::Positions> each;
  each.reserve(moments.size());
  astrekon::Options true_node;
  true_node.true_node = true;
  true_node.amend_ceres = true;

  // The lambdas hold the buffers and options above by reference, so those must live until the loop
  // at the end is done.
  const Case cases[] = {
      // The exported C functions.
      {"CALC all bodies", [](double jd) { calc(jd, 0, 0, 0); }},
      {"CALC minor only", [](double jd) { calc(jd, 0, 0, 1); }},
      {"CALC each single body",
       [](double jd) {
         // Takes every single body from 3 to 15 within one counted call; the next case gives a
         // number outside that range.
         for (int16_t b = 3; b <= 15; ++b) calc(jd, 1, b, 0);
       }},
      {"CALC single body outside 3..15", [](double jd) { calc(jd, 1, 40, 0); }},
      {"CALC Moon declination", [](double jd) { calc(jd, 0, 2, 0); }},
      {"MOONVAL both nodes",
       [](double jd) {
         // Centuries from J2000, so the warm-up day gives 0 and the earlier counted days give
         // negative values.
         const double tj2000 = (jd - 2451545.0) / 36525.0;
         const float offset = 0.0F;
         double longitude = 0.0;
         float node = 0.0F, latitude = 0.0F, distance = 0.0F;
         // Runs the node argument's two modes in turn. The loop variable has an address, which the
         // call needs because it takes its arguments by pointer.
         for (int16_t mode : {int16_t{0}, int16_t{-1}}) {
           MOONVAL(nullptr, &longitude, &offset, &node, &latitude, &distance, &mode, &tj2000);
         }
       }},
      {"NUTATION",
       [](double jd) {
         const double tj2000 = (jd - 2451545.0) / 36525.0;
         float dpsi = 0.0F, deps = 0.0F;
         NUTATION(&tj2000, &dpsi, &deps);
       }},
      {"DECLIN",
       [](double jd) {
         float declination = 0.0F;
         DECLIN(0.917, 0.398, 0.1F, jd * 1e-6, &declination);
         g_sink_f = declination;
       }},
      {"angle helpers, WEP, ___EXPORTEDSTUB",
       [](double jd) {
         const auto x = static_cast<float>(jd * 1e-4);
         // FNX gets a fixed 0.5 because x is in the hundreds here, and an arcsine beyond 1 is NaN.
         g_sink_f = FNR(x) + FND(x) + FNU(x) + FNX(0.5F);
         g_sink_d = FNRDOUBLE(jd) + FNDDOUBLE(jd) + FNUDOUBLE(jd);
         g_sink_d = WEP(0) + astrekon_exported_stub();
       }},
      // The C++ API.
      {"compute",
       [](double jd) {
         g_sink_d = astrekon::compute(astrekon::Moment::from_julian_day(jd)).radius;
       }},
      {"compute with the true node and every option",
       [&true_node](double jd) {
         g_sink_d = astrekon::compute(astrekon::Moment::from_julian_day(jd), true_node).radius;
       }},
      {"compute_chart in every house system, house_of, the ayanamsas",
       [](double jd) {
         // Counting up to the library's own constant brings a newly added house system into the
         // test by itself.
         for (int k = 0; k < astrekon::kHouseSystems; ++k) {
           astrekon::ChartOptions options;
           options.system = static_cast<astrekon::HouseSystem>(k);
           options.fallback = astrekon::HouseSystem::Porphyry;
           // A northern, a southern and a polar latitude; at 70 degrees some house systems can
           // fail, which is what the fallback set above is for.
           for (const double latitude : {52.5, -33.9, 70.0}) {
             const astrekon::Chart c = astrekon::compute_chart(jd, jd, {latitude, 13.4}, options);
             g_sink_d = c.armc + astrekon::house_of(c, jd * 1e-3).fraction;
           }
         }
         for (int k = 0; k < astrekon::kAyanamsas; ++k) {
           g_sink_d = astrekon::true_ayanamsa(static_cast<astrekon::Ayanamsa>(k), jd);
         }
         g_sink_d = astrekon::sidereal_time(jd, jd).apparent;
       }},
      {"compute_body for every body",
       [](double jd) {
         for (int b = astrekon::kFirstBody; b <= astrekon::kLastBody; ++b) {
           g_sink_d = astrekon::compute_body(static_cast<astrekon::Body>(b),
                                             astrekon::Moment::from_julian_day(jd))
                          .longitude;
         }
       }},
      {"compute_longitudes of every body",
       [](double jd) {
         astrekon::Longitudes out{};
         astrekon::compute_longitudes(astrekon::Moment::from_julian_day(jd), {}, out);
         g_sink_d = out[3] + out[15];
       }},
      // The speeds: the segment edges they keep to are made at the first call (the warm-up).
      {"longitude_speeds, longitude_speeds_ut and range_speeds of a daily table",
       [&rows](double jd) {
         astrekon::Speeds one{};
         astrekon::longitude_speeds(jd, {}, one);
         astrekon::longitude_speeds_ut(jd, std::nan(""), {}, one);
         // Eight rows give the days jd to jd + 7 in steps of one, matching the eight entries of
         // `table`.
         const astrekon::Range days{jd, jd + static_cast<double>(rows.size() - 1), 1.0};
         std::array<astrekon::Speeds, 8> table{};
         astrekon::range_speeds(days, 0, table.size(), true, 69.0, {}, table.data());
         // Overwrites the rows in place and in the order of `days`, because the second
         // range_speeds call receives them as the positions of those same days.
         for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = astrekon::compute(days.at(k));
         astrekon::range_speeds(days, 0, rows.size(), false, 0.0, {}, table.data(), rows.data());
         g_sink_d = one[2] + table[7][5];
       }},
      {"compute_moon",
       [](double jd) {
         g_sink_d = astrekon::compute_moon(astrekon::Moment::from_julian_day(jd)).distance;
       }},
      {"nutation", [](double jd) { g_sink_d = astrekon::nutation(jd * 1e-7).longitude; }},
      {"chart_aspects with every aspect, and aspect_named",
       [](double jd) {
         astrekon::AspectOptions every;
         every.aspects = astrekon::AspectSet::all();
         const astrekon::ChartAspects found =
             astrekon::chart_aspects(astrekon::Moment::from_julian_day(jd), {}, every);
         g_sink_d =
             static_cast<double>(found.count) + (astrekon::aspect_named("Quincunx") ? 1.0 : 0.0);
       }},
      {"compute_range on one thread into a vector of the right capacity",
       [&](double) { astrekon::compute_range(century, astrekon::Options{}, batch, 1); }},
      {"compute_each on one thread into a vector of the right capacity",
       [&](double) { astrekon::compute_each(moments, astrekon::Options{}, each, 1); }},
      {"calendar, time scales, obliquity and Delta T",
       [](double jd) {
         // The conversion back runs only when date_time gave a date, as an empty result must not
         // be dereferenced.
         const auto when = astrekon::date_time(jd);
         if (when) g_sink_d = *astrekon::julian_day(*when);
         g_sink_d = astrekon::centuries_since_1900(jd) + astrekon::centuries_since_2000(jd) +
                    astrekon::mean_obliquity(jd) + astrekon::true_obliquity(jd) +
                    astrekon::delta_t_at(jd) + astrekon::delta_t(2000.0);
       }},
  };
  for (const Case& c : cases) {
    // The bound is exactly zero over 200 calls, so even a single allocation on a rare path shows
    // up.
    EXPECT_EQ(allocations_of(c.call, 200), 0) << c.name;
  }
}

}  // namespace
