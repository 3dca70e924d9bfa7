// Fuzzes the event search over random spans and options.  Invariants: the call returns (the
// per-input timeout; spans far from the present, where a Julian day's step exceeds a second,
// once never did), every event lies within the span, comes in order of time (then body, then
// kind), belongs to a body asked for, is of a kind that body has, and carries a sign 0..11 and
// a longitude in [0, 360); a span that is empty, reversed or not finite gives nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "fuzz_input.hpp"

namespace {

using astrekon::Body;
using astrekon::Event;
using astrekon::EventKind;
using astrekon::fuzz::Input;

// The start of the span: an ordinary moment (years 0 to 2999), one far away, or any double.
double start_of(Input& in) {
  switch (in.byte() % 4) {
    case 0:
      return in.uniform(1721057.5, 2816787.5);
    case 1:
      return in.uniform(-1e12, 1e12);
    case 2:
      return std::ldexp(in.uniform(1.0, 2.0), static_cast<int>(in.byte() % 80));
    default:
      return in.real(-1e20, 1e20);
  }
}

// Its length in days: mostly under two months (every body's events then take milliseconds),
// sometimes nothing, negative or not finite.  (A finite span takes time in proportion to its
// length: a span of 1e308 days is work, not a hang, and is not drawn.)
double length_of(Input& in) {
  constexpr double kOdd[] = {0.0, -0.0, -1.0, -1e300, HUGE_VAL, -HUGE_VAL, NAN};
  switch (in.byte() % 8) {
    case 0:
      return kOdd[in.byte() % (sizeof kOdd / sizeof kOdd[0])];
    case 1:
      return std::ldexp(in.uniform(1.0, 2.0), -static_cast<int>(in.byte() % 60));
    default:
      return in.uniform(0.0, 60.0);
  }
}

bool has_kind(Body body, EventKind kind) {
  switch (kind) {
    case EventKind::Ingress:
      return true;
    case EventKind::StationRetrograde:
    case EventKind::StationDirect:
      return body != Body::Sun && body != Body::Moon;
    default:  // the node crossings and the phases
      return body == Body::Moon;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const double from = start_of(in);
  const double to = from + length_of(in);
  astrekon::Options options;
  const uint16_t mask = in.u16();
  options.bodies = astrekon::BodySet::none();
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    if ((mask >> (i - astrekon::kFirstBody)) & 1U) {
      options.bodies = options.bodies.with(static_cast<Body>(i));
    }
  }
  const uint8_t flags = in.byte();
  options.minor_only = (flags & 1U) != 0;
  options.amend_ceres = (flags & 2U) != 0;
  options.true_node = (flags & 4U) != 0;
  options.ephemeris =
      (flags & 8U) != 0 ? astrekon::Ephemeris::AsWritten : astrekon::Ephemeris::Refitted;
  options.offset = in.single(-360.0, 360.0);

  const std::vector<Event> events = astrekon::find_events(from, to, options);
  if (!(std::isfinite(from) && std::isfinite(to) && from <= to)) {
    FUZZ_CHECK(events.empty(), "a span that is not finite or is reversed gives nothing");
    return 0;
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    FUZZ_CHECK(e.jd_tt >= from && e.jd_tt <= to, "every event lies within the span");
    FUZZ_CHECK(options.bodies.contains(e.body), "every event is of a body asked for");
    const int b = astrekon::index(e.body);
    FUZZ_CHECK(!(options.minor_only && b >= astrekon::index(Body::Mercury) &&
                 b <= astrekon::index(Body::Pluto)),
               "minor_only leaves out Mercury to Pluto");
    FUZZ_CHECK(has_kind(e.body, e.kind), "an event of a kind its body has");
    FUZZ_CHECK(e.sign >= 0 && e.sign <= 11, "a sign 0..11");
    FUZZ_CHECK(e.longitude >= 0.0 && e.longitude < 360.0, "a longitude in [0, 360)");
    if (i > 0) {
      const Event& p = events[i - 1];
      const bool ordered =
          p.jd_tt < e.jd_tt ||
          (p.jd_tt == e.jd_tt &&
           (astrekon::index(p.body) < b ||
            (p.body == e.body && static_cast<int>(p.kind) <= static_cast<int>(e.kind))));
      FUZZ_CHECK(ordered, "events in order of time, then body, then kind");
    }
  }
  return 0;
}
