// The C++ API: results bit-identical to the exported C functions called as a host calls them,
// reentrancy across threads, the batch helpers, the fitted-range flags, the options, and no
// heap allocation per call.
// Long because it is a table of behaviours of one API, each group a test of its own.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "astrekon/astrekon.h"
#include "astrekon/astrekon.hpp"
#include "bits.h"
#include "engine/minor/ceres_amendment.hpp"
#include "engine/minor/minor_bodies.hpp"
#include "engine/minor/minor_tables.hpp"
#include "host_call.hpp"

// Counts heap allocations while a test asks for it.  (GCC cannot see that the replaced
// operator new below takes its memory from malloc.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load()) allocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}

namespace {

using astrekon::Body;
using astrekon::BodyPosition;
using astrekon::Moment;
using astrekon::Options;
using astrekon::Positions;

struct Case {
  Moment moment;
  Options options;
};

// Random moments from 1800 to 2100 with hours and seconds of their own, random offsets and
// obliquities near the real one, in the as-written ephemeris, which the C functions compute;
// a fixed seed keeps the cases the same from run to run.
std::vector<Case> random_cases(std::size_t n) {
  std::mt19937_64 rng(20240320);
  std::uniform_real_distribution<double> century(-1.0, 2.0);
  std::uniform_real_distribution<float> hours(0.0F, 24.0F);
  std::uniform_real_distribution<float> seconds(0.0F, 3600.0F);
  std::uniform_real_distribution<float> offset(-40.0F, 40.0F);
  std::uniform_real_distribution<float> obliquity(0.40F, 0.42F);
  std::vector<Case> cases(n);
  for (Case& c : cases) {
    const double jd = std::floor(2415020.0 + century(rng) * 36525.0) + 0.5;
    const float h = hours(rng);
    const float s = seconds(rng);
    c.moment =
        astrekon::Moment::from_parts((jd + h / 24.0 + s / 86400.0 - 2415020.0) / 36525.0, jd, h, s)
            .value();
    c.options.offset = (rng() % 4 == 0) ? 0.0F : offset(rng);
    c.options.obliquity_radians = obliquity(rng);
    c.options.true_node = rng() % 2 == 0;
    c.options.ephemeris = astrekon::Ephemeris::AsWritten;  // the C functions' tables
  }
  return cases;
}

// The C interface as a host calls it.
using HostArrays = astrekon::testing::Host;

void call(HostArrays& h, const Case& c, int16_t mode, int16_t body, int16_t minor_only) {
  h.call(c.moment.t(), c.moment.julian_day(), c.moment.hours(), c.moment.seconds(),
         c.options.offset, *c.options.obliquity_radians, mode, body, minor_only);
}

HostArrays host_calc(const Case& c, int16_t mode, int16_t body, int16_t minor_only) {
  HostArrays h;
  call(h, c, mode, body, minor_only);
  return h;
}

struct HostMoon {
  double longitude = 0.0;
  float node = 0.0F;
  float latitude = 0.0F;
  float distance = 0.0F;
  int16_t declination = 0;
};

HostMoon host_moon(const Case& c) {
  HostMoon m;
  const int16_t node_mode = c.options.true_node ? -1 : 0;
  const double tj2000 = c.moment.tj2000();
  MOONVAL(nullptr, &m.longitude, &c.options.offset, &m.node, &m.latitude, &m.distance, &node_mode,
          &tj2000);
  // The Moon's slot 2: its longitude, and its latitude in hundredths truncated toward zero.
  HostArrays h;
  h.longitudes[2] = static_cast<float>(m.longitude);
  h.declinations[2] = static_cast<int16_t>(static_cast<double>(m.latitude) * 100.0);
  call(h, c, 0, 2, 0);
  m.declination = h.declinations[2];
  return m;
}

// The bits of a single-precision value widened to double, as the C++ API carries it.
uint64_t widened(float x) {
  return bits(static_cast<double>(x));
}

void expect_slot(const BodyPosition& p, const HostArrays& h, int i, bool with_declination,
                 const char* mode) {
  ASSERT_TRUE(p.computed) << mode << " body " << i;
  const auto slot = static_cast<std::size_t>(i);
  EXPECT_EQ(bits(p.longitude), widened(h.longitudes[slot])) << mode << " body " << i;
  EXPECT_EQ(bits(p.motion), widened(h.motions[slot])) << mode << " body " << i;
  EXPECT_EQ(p.has_declination, with_declination) << mode << " body " << i;
  if (with_declination) {
    EXPECT_EQ(p.declination_hundredths, h.declinations[slot]) << mode << " body " << i;
  }
}

TEST(BitIdentity, AllBodiesModeMatchesCalc) {
  for (const Case& c : random_cases(2000)) {
    const Positions p = astrekon::compute(c.moment, c.options);
    const HostArrays h = host_calc(c, 0, 0, 0);
    for (int i = 1; i <= 15; ++i) {
      if (i != 2) {
        expect_slot(p.slots[static_cast<std::size_t>(i)], h, i, true, "all bodies");
      }
    }
    EXPECT_EQ(bits(p.sun_geometric_longitude_radians), widened(h.sun_longitude));
    EXPECT_EQ(bits(p.radius), widened(h.radius));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(BitIdentity, MinorOnlyModeMatchesCalc) {
  for (Case c : random_cases(2000)) {
    c.options.minor_only = true;
    const Positions p = astrekon::compute(c.moment, c.options);
    const HostArrays h = host_calc(c, 0, 0, 1);
    expect_slot(p[Body::Sun], h, 1, true, "minor only");
    for (int i = 3; i <= 10; ++i) EXPECT_FALSE(p.slots[static_cast<std::size_t>(i)].computed) << i;
    for (int i = 11; i <= 15; ++i) {
      expect_slot(p.slots[static_cast<std::size_t>(i)], h, i, true, "minor only");
    }
    EXPECT_EQ(bits(p.radius), widened(h.radius));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(BitIdentity, SingleBodyModeMatchesCalc) {
  for (const Case& c : random_cases(2000)) {
    for (int i = 1; i <= 15; ++i) {
      if (i == 2) continue;
      const BodyPosition p = astrekon::compute_body(static_cast<Body>(i), c.moment, c.options);
      const HostArrays h = host_calc(c, 1, static_cast<int16_t>(i), 0);
      expect_slot(p, h, i, false, "single body");
    }
    if (::testing::Test::HasFailure()) return;
  }
}

// compute_longitudes computes the moment's common work once for several bodies; each body's
// longitude must still be the host's single-body CALC of that body alone (and the Moon's
// MOONVAL's), bit for bit, whichever bodies are asked with it; the slots of the bodies not
// asked are left alone.
TEST(BitIdentity, SeveralLongitudesAreEachBodysOwn) {
  std::mt19937 pick(19);
  const double untouched = -1234.5;
  for (const Case& c : random_cases(1000)) {
    Options o = c.options;
    o.bodies = astrekon::BodySet::none();
    for (int i = 1; i <= 15; ++i) {
      if (pick() % 2 == 0) o.bodies = o.bodies.with(static_cast<Body>(i));
    }
    astrekon::Longitudes out;
    out.fill(untouched);
    astrekon::compute_longitudes(c.moment, o, out);
    for (int i = 1; i <= 15; ++i) {
      const double got = out[static_cast<std::size_t>(i)];
      if (!o.bodies.contains(static_cast<Body>(i))) {
        EXPECT_EQ(bits(got), bits(untouched)) << "body " << i;
      } else if (i == 2) {
        EXPECT_EQ(bits(got), bits(host_moon(c).longitude));
      } else {
        const HostArrays h = host_calc(c, 1, static_cast<int16_t>(i), 0);
        EXPECT_EQ(bits(got), bits(static_cast<double>(h.longitudes[static_cast<std::size_t>(i)])))
            << "body " << i;
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(BitIdentity, MoonMatchesMoonvalAndTheMoonDeclinationMode) {
  for (const Case& c : random_cases(3000)) {
    const HostMoon h = host_moon(c);
    const Positions p = astrekon::compute(c.moment, c.options);
    EXPECT_EQ(bits(p.moon.longitude), bits(h.longitude));
    EXPECT_EQ(bits(p.moon.node), widened(h.node));
    EXPECT_EQ(bits(p.moon.latitude), widened(h.latitude));
    EXPECT_EQ(bits(p.moon.distance), widened(h.distance));
    EXPECT_EQ(p.moon.true_node, c.options.true_node);
    const BodyPosition& moon = p[Body::Moon];
    EXPECT_TRUE(moon.computed && moon.has_declination);
    EXPECT_EQ(moon.declination_hundredths, h.declination);
    EXPECT_EQ(bits(moon.longitude), widened(static_cast<float>(h.longitude)));
    const BodyPosition single = astrekon::compute_body(Body::Moon, c.moment, c.options);
    EXPECT_EQ(single.declination_hundredths, h.declination);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(BitIdentity, NutationMatchesTheCFunction) {
  for (const double tj2000 : {-3.0, -0.5, 0.0, 0.24, 1.0, 10.0}) {
    float dpsi = 0.0F;
    float deps = 0.0F;
    NUTATION(&tj2000, &dpsi, &deps);
    const astrekon::Nutation n = astrekon::nutation(tj2000);
    EXPECT_EQ(bits(n.longitude), widened(dpsi)) << tj2000;
    EXPECT_EQ(bits(n.obliquity), widened(deps)) << tj2000;
  }
}

// Everything compute returns for a moment, compared bit for bit.
bool same(const Positions& a, const Positions& b) {
  for (std::size_t i = 0; i < a.slots.size(); ++i) {
    const BodyPosition& x = a.slots[i];
    const BodyPosition& y = b.slots[i];
    if (x.computed != y.computed || bits(x.longitude) != bits(y.longitude) ||
        bits(x.motion) != bits(y.motion) || x.declination_hundredths != y.declination_hundredths) {
      return false;
    }
  }
  return bits(a.moon.longitude) == bits(b.moon.longitude) &&
         bits(a.moon.latitude) == bits(b.moon.latitude) && bits(a.moon.node) == bits(b.moon.node) &&
         bits(a.radius) == bits(b.radius) &&
         bits(a.sun_geometric_longitude_radians) == bits(b.sun_geometric_longitude_radians);
}

TEST(Reentrancy, ManyThreadsGiveTheSequentialResults) {
  const std::vector<Case> cases = random_cases(400);
  std::vector<Positions> sequential;
  for (const Case& c : cases) sequential.push_back(astrekon::compute(c.moment, c.options));
  constexpr int kThreads = 8;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> pool;
  for (int w = 0; w < kThreads; ++w) {
    pool.emplace_back([&, w] {
      // Each thread walks the cases from its own starting point, so that different moments
      // are in flight at once.
      for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::size_t j = (k + static_cast<std::size_t>(w) * 37) % cases.size();
        if (!same(astrekon::compute(cases[j].moment, cases[j].options), sequential[j])) {
          ++mismatches[static_cast<std::size_t>(w)];
        }
      }
    });
  }
  for (std::thread& t : pool) t.join();
  for (int w = 0; w < kThreads; ++w) EXPECT_EQ(mismatches[static_cast<std::size_t>(w)], 0) << w;
}

TEST(Batch, RangeOnSeveralThreadsMatchesOneByOne) {
  const astrekon::Range range{2433282.5, 2433282.5 + 3650.0, 2.5};  // 1950 to 1960
  Options options;
  options.true_node = true;
  for (const unsigned threads : {0U, 1U, 3U, 16U}) {
    std::vector<Positions> out;
    astrekon::compute_range(range, options, out, threads);
    ASSERT_EQ(out.size(), range.count()) << threads;
    ASSERT_EQ(out.size(), 1461U);
    for (std::size_t k = 0; k < out.size(); ++k) {
      ASSERT_TRUE(same(out[k], astrekon::compute(range.at(k), options))) << threads << " " << k;
    }
  }
}

TEST(Batch, EachMomentOnSeveralThreadsMatchesOneByOne) {
  const std::vector<Case> cases = random_cases(300);
  std::vector<Moment> moments;
  for (const Case& c : cases) moments.push_back(c.moment);
  Options options;
  options.offset = 12.5F;
  std::vector<Positions> out(5);  // resized by the call
  astrekon::compute_each(moments, options, out, 4);
  ASSERT_EQ(out.size(), moments.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    ASSERT_TRUE(same(out[k], astrekon::compute(moments[k], options))) << k;
  }
  astrekon::compute_each({}, options, out, 4);
  EXPECT_TRUE(out.empty());
}

// Guards the sink form of the batch: every moment reaches the sink exactly once, with the
// positions compute gives, whatever the threads (a block handed out twice or skipped shows).
TEST(Batch, EachMomentIntoASinkMatchesOneByOne) {
  const std::vector<Case> cases = random_cases(300);
  std::vector<Moment> moments;
  for (const Case& c : cases) moments.push_back(c.moment);
  Options options;
  options.true_node = true;
  for (const unsigned threads : {1U, 7U, 400U}) {
    std::vector<Positions> out(moments.size());
    std::vector<int> calls(moments.size(), 0);
    astrekon::compute_each(
        moments, options,
        [&](std::size_t k, const Positions& p) {
          out[k] = p;
          ++calls[k];
        },
        threads);
    for (std::size_t k = 0; k < out.size(); ++k) {
      ASSERT_EQ(calls[k], 1) << threads << " " << k;
      ASSERT_TRUE(same(out[k], astrekon::compute(moments[k], options))) << threads << " " << k;
    }
  }
}

TEST(Allocation, ComputeAllocatesNothing) {
  const std::vector<Case> cases = random_cases(50);
  allocations = 0;
  counting = true;
  const std::vector<int> witness(3);  // the counter sees an allocation
  counting = false;
  ASSERT_EQ(allocations.load(), 1);
  allocations = 0;
  counting = true;
  for (Case c : cases) {
    for (const auto ephemeris : {astrekon::Ephemeris::AsWritten, astrekon::Ephemeris::Refitted}) {
      c.options.ephemeris = ephemeris;
      const Positions p = astrekon::compute(c.moment, c.options);
      const BodyPosition b = astrekon::compute_body(Body::Pluto, c.moment, c.options);
      EXPECT_TRUE(p[Body::Moon].computed && b.computed);
    }
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

TEST(FittedRange, MinorBodiesSayWhetherTheMomentIsInsideTheirFits) {
  const struct {
    const char* what;
    double t;
    bool inside;
  } cases[] = {
      {"1900-01-01, the first moment of the fits", 0.0, true},
      {"1950", 0.5, true},
      {"just before 2000-01-01", 0.999, true},
      {"2000-01-01 is past the fits", 1.0, false},
      {"1850", -0.5, false},
  };
  Options as_written;
  as_written.ephemeris = astrekon::Ephemeris::AsWritten;
  for (const auto& c : cases) {
    const Moment m = Moment::from_julian_day(2415020.0 + c.t * 36525.0);
    const Positions p = astrekon::compute(m, as_written);
    for (int i = 1; i <= 15; ++i) {
      const auto body = static_cast<Body>(i);
      const bool expected = i < 11 || c.inside;
      EXPECT_EQ(p[body].in_fitted_range, expected) << c.what << " " << astrekon::name(body);
    }
    EXPECT_EQ(astrekon::compute_body(Body::Chiron, m, as_written).in_fitted_range, c.inside)
        << c.what;
  }
}

// In the refitted ephemeris Chiron and the asteroids are inside their fits over their refitted
// spans, which start on 1800-01-01 0h TT (JD 2378496.5) and end on 2400-01-01 0h TT
// (JD 2597641.5), and wherever the written fits apply.
TEST(FittedRange, RefittedSpansRunFrom1800) {
  const double first = (2378496.5 - 2415020.0) / 36525.0;
  const double last = (2597641.5 - 2415020.0) / 36525.0;
  for (int i = 11; i <= 15; ++i) {
    const auto body = static_cast<Body>(i);
    const astrekon::FittedSpan span = astrekon::fitted_span(body, astrekon::Ephemeris::Refitted);
    EXPECT_EQ(span.from, first) << astrekon::name(body);
    EXPECT_EQ(span.to, last) << astrekon::name(body);
    const struct {
      double t;
      bool inside;
    } cases[] = {{first - 1e-9, false},  {first, true},    {0.5, true},        {3.0, true},
                 {span.to - 1e-9, true}, {span.to, false}, {last + 0.1, false}};
    for (const auto& c : cases) {
      // Exactly the edge, which the Julian day may not carry back.
      const Moment m = Moment::from_parts(c.t, 2415020.0 + c.t * 36525.0, 0.0F, 0.0F).value();
      EXPECT_EQ(astrekon::compute(m)[body].in_fitted_range, c.inside)
          << astrekon::name(body) << " T " << c.t;
      EXPECT_EQ(astrekon::inside_fitted_range(body, c.t, astrekon::Ephemeris::Refitted), c.inside)
          << astrekon::name(body) << " T " << c.t;
    }
    EXPECT_FALSE(astrekon::inside_fitted_range(body, std::nan(""), astrekon::Ephemeris::Refitted));
  }
  // The other bodies have no such limit in either ephemeris.
  for (int i = 1; i <= 10; ++i) {
    const auto body = static_cast<Body>(i);
    EXPECT_TRUE(astrekon::inside_fitted_range(body, 7.0, astrekon::Ephemeris::Refitted));
    EXPECT_EQ(astrekon::fitted_span(body, astrekon::Ephemeris::Refitted).to, 0.0);
  }
}

TEST(Options, BodiesNotAskedForAreNotComputed) {
  const Moment m = Moment::from_julian_day(2451545.0);
  Options only_moon;
  only_moon.bodies = astrekon::BodySet::none().with(Body::Moon);
  const Positions a = astrekon::compute(m, only_moon);
  EXPECT_TRUE(a[Body::Moon].computed);
  for (int i = 1; i <= 15; ++i) {
    if (i != 2) {
      EXPECT_FALSE(a.slots[static_cast<std::size_t>(i)].computed) << i;
    }
  }
  EXPECT_EQ(a.radius, 0.0F);  // no pass over the bodies was made

  Options mars_and_vesta;
  mars_and_vesta.bodies = astrekon::BodySet::none().with(Body::Mars).with(Body::Vesta);
  const Positions b = astrekon::compute(m, mars_and_vesta);
  const Positions all = astrekon::compute(m);
  EXPECT_FALSE(b[Body::Sun].computed);
  EXPECT_FALSE(b[Body::Moon].computed);
  EXPECT_EQ(bits(b[Body::Mars].longitude), bits(all[Body::Mars].longitude));
  EXPECT_EQ(b[Body::Vesta].declination_hundredths, all[Body::Vesta].declination_hundredths);
}

TEST(Options, DefaultObliquityIsTheTrueObliquityOfDate) {
  const Moment m = Moment::from_julian_day(2460390.0);
  const Positions p = astrekon::compute(m);
  const double expected = astrekon::true_obliquity(2460390.0) * 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(p.obliquity_radians, expected, 1e-7);
  EXPECT_NEAR(p.obliquity_radians, 23.4385 * 3.14159265358979323846 / 180.0,
              5e-5);  // 2024, with nutation
  Options flat;
  flat.obliquity_radians = 0.0F;  // the equator in the ecliptic: declination is the latitude
  const Positions q = astrekon::compute(m, flat);
  EXPECT_EQ(q[Body::Sun].declination_hundredths, 0);
  // The latitude goes in and comes out in truncated hundredths: equal, or one hundredth short.
  const auto latitude_hundredths =
      static_cast<int16_t>(static_cast<double>(q.moon.latitude) * 100.0);
  EXPECT_NEAR(q[Body::Moon].declination_hundredths, latitude_hundredths, 1);
}

TEST(Options, OffsetMovesEveryLongitude) {
  const Moment m = Moment::from_julian_day(2451545.0);
  Options shifted;
  shifted.offset = -24.0F;
  const Positions a = astrekon::compute(m);
  const Positions b = astrekon::compute(m, shifted);
  for (int i = 1; i <= 15; ++i) {
    const auto body = static_cast<Body>(i);
    const double d = std::fmod(a[body].longitude - b[body].longitude + 720.0, 360.0);
    EXPECT_NEAR(d, 24.0, 1e-3) << astrekon::name(body);
    EXPECT_EQ(a[body].declination_hundredths, b[body].declination_hundredths)
        << astrekon::name(body);
  }
}

// Every longitude the API gives lies in 0 (included) .. 360 (excluded) degrees, though the
// engine adds the Sun's nutation and aberration after its reduction and so gives a hair below 0
// just after an equinox.  Sampled every 5 seconds for a minute either side of the Sun's and
// the Moon's ingresses into Aries (found by find_events), in 1800-2200 for the Sun and 2024 for
// the Moon, both ephemerides, with no offset and with offsets as the tool's --offset and
// --sidereal give them.  The README's example, 2024-03-20 03:06 UT (JD 2460389.62997066 TT),
// had the Sun at -0.000336 (the C function's value, which stays as it is).
TEST(Options, LongitudesLieInZeroTo360) {
  const Moment example = Moment::from_julian_day(2460389.62997066);
  float c_longitude = 0.0F;
  {
    Options written;
    written.ephemeris = astrekon::Ephemeris::AsWritten;
    written.bodies = astrekon::BodySet::none().with(Body::Sun);
    written.obliquity_radians = 0.40905F;
    const HostArrays h = host_calc(Case{example, written}, 1, 1, 0);
    c_longitude = h.longitudes[1];
  }
  EXPECT_LT(c_longitude, 0.0F);
  EXPECT_NEAR(astrekon::compute_body(Body::Sun, example).longitude, 360.0 + c_longitude, 1e-4);

  long samples = 0;
  for (const auto ephemeris : {astrekon::Ephemeris::Refitted, astrekon::Ephemeris::AsWritten}) {
    for (const float offset : {0.0F, -24.1F, 3.25F}) {
      for (const Body body : {Body::Sun, Body::Moon}) {
        Options o;
        o.ephemeris = ephemeris;
        o.offset = offset;
        o.bodies = astrekon::BodySet::none().with(body);
        const double from = body == Body::Sun ? 2378496.5 : 2460310.5;  // 1800, 2024
        const double to = body == Body::Sun ? 2524593.5 : 2460676.5;    // 2200, 2025
        for (const astrekon::Event& e : astrekon::find_events(from, to, o)) {
          if (e.kind != astrekon::EventKind::Ingress || e.sign != 0 || e.retrograde) continue;
          for (double dt = -60.0; dt <= 60.0; dt += 5.0) {
            const Moment m = Moment::from_julian_day(e.jd_tt + dt / 86400.0);
            const Options all = [&] {
              Options a = o;
              a.bodies = astrekon::BodySet::all();
              return a;
            }();
            astrekon::Longitudes several{};
            astrekon::compute_longitudes(m, o, several);
            const double values[] = {astrekon::compute(m, all)[body].longitude,
                                     astrekon::compute_body(body, m, o).longitude,
                                     several[static_cast<std::size_t>(astrekon::index(body))],
                                     astrekon::compute_moon(m, o).longitude};
            for (const double x : values) {
              ASSERT_TRUE(x >= 0.0 && x < 360.0)
                  << astrekon::name(body) << " " << x << " at JD " << e.jd_tt + dt / 86400.0;
            }
            ++samples;
          }
        }
      }
    }
  }
  EXPECT_GT(samples, 2 * 3 * 400 * 25);
}

TEST(CeresAmendment, ChangesOnlySegmentFourOfTheLongitude) {
  const astrekon::detail::SegmentList amended = astrekon::detail::ceres_amended_longitude_series();
  ASSERT_EQ(amended.count, std::size(astrekon::detail::kCeresLongitudeSeries));
  for (std::size_t i = 0; i < amended.count; ++i) {
    const auto& a = amended.segments[i];
    const auto& w = astrekon::detail::kCeresLongitudeSeries[i];
    EXPECT_EQ(a.scale, i == 3 ? 0.009947F : w.scale) << i;
    EXPECT_EQ(std::memcmp(&a.coefficients, &w.coefficients, sizeof a.coefficients), 0) << i;
    EXPECT_TRUE(a.from == w.from && a.to == w.to && a.t0 == w.t0 && a.divisor == w.divisor) << i;
  }
}

// The amended segment joins its neighbours: its longitude correction meets theirs at both ends
// within 0.01 degree, where the scale as written leaves a step of 0.86 degree in 1916.
TEST(CeresAmendment, AmendedSegmentJoinsItsNeighbours) {
  const auto correction = [](bool amended, double t) {
    float longitude = 0.0F;
    float latitude = 0.0F;
    float radius = 0.0F;
    if (amended) {
      astrekon::detail::ceres_amended(t, longitude, latitude, radius);
    } else {
      astrekon::detail::CERES(t, longitude, latitude, radius);
    }
    return static_cast<double>(longitude);
  };
  const struct {
    double inside;   // the last or first moment of segment 4
    double outside;  // the first or last moment of its neighbour
  } edges[] = {{0.124, 0.124 - 1e-7}, {0.165 - 1e-7, 0.165}};
  for (const auto& e : edges) {
    EXPECT_EQ(correction(true, e.outside), correction(false, e.outside)) << e.inside;
    EXPECT_NEAR(correction(true, e.inside), correction(false, e.outside), 0.01) << e.inside;
  }
  EXPECT_GT(std::fabs(correction(false, 0.165) - correction(false, 0.165 - 1e-7)), 0.8);
}

TEST(CeresAmendment, OptInMovesCeresInsideTheSegmentOnly) {
  Options written;
  written.ephemeris = astrekon::Ephemeris::AsWritten;
  Options amended = written;
  amended.amend_ceres = true;
  for (const double t : {0.05, 0.123, 0.13, 0.145, 0.164, 0.2, 0.9}) {
    const Moment m = Moment::from_julian_day(2415020.0 + t * 36525.0);
    const Positions plain = astrekon::compute(m, written);
    const Positions fixed = astrekon::compute(m, amended);
    const bool inside = t >= 0.124 && t < 0.165;
    EXPECT_EQ(bits(plain[Body::Ceres].longitude) != bits(fixed[Body::Ceres].longitude), inside)
        << t;
    for (int i = 1; i <= 15; ++i) {
      if (i == 12) continue;
      EXPECT_EQ(bits(plain.slots[static_cast<std::size_t>(i)].longitude),
                bits(fixed.slots[static_cast<std::size_t>(i)].longitude))
          << t << " " << i;
    }
    // The C function always keeps the scale as written.
    HostArrays h =
        host_calc({m, Options{0.0F, static_cast<float>(plain.obliquity_radians)}}, 0, 0, 0);
    EXPECT_EQ(widened(h.longitudes[12]), bits(plain[Body::Ceres].longitude)) << t;
    EXPECT_EQ(bits(astrekon::compute_body(Body::Ceres, m, amended).longitude),
              bits(fixed[Body::Ceres].longitude))
        << t;
  }
}

}  // namespace
