// astrekon._astrekon's events and aspects: the events of a span, the aspects of one moment or
// among given points, exact aspects between moving bodies, transits and returns.
#include "astrekon/points.hpp"
#include "astrekon/techniques.hpp"
#include "module_common.hpp"

namespace astrekon_py {
namespace {

// The aspects to look for and their orbs: a set as the indexes of its aspects, and the orbs by
// aspect index (kDefaultOrb where the definition's holds).
astrekon::AspectOptions make_aspect_options(const std::vector<int>& aspects,
                                            const std::vector<double>& orbs,
                                            const std::vector<double>& luminary_orbs) {
  // Starts from default-constructed options, so an orb the caller's lists don't reach keeps the
  // value the library gives it.
  astrekon::AspectOptions o;
  // Cleared first so that the set holds just the listed aspects; an empty list leaves it empty.
  o.aspects = astrekon::AspectSet::none();
  // with() hands back the enlarged set instead of changing the one it is called on, hence the
  // assignment on each round.
  for (const int a : aspects) o.aspects = o.aspects.with(static_cast<astrekon::Aspect>(a));
  // Copies up to the shorter of the two lengths: with three orbs given, entries 0 to 2 are
  // replaced and the rest keep their defaults, while entries beyond the options' array are
  // ignored.
  for (std::size_t i = 0; i < o.orbs.size() && i < orbs.size(); ++i) o.orbs[i] = orbs[i];
  // Bounded on its own, since the luminary list may differ in length from the one above.
  for (std::size_t i = 0; i < o.luminary_orbs.size() && i < luminary_orbs.size(); ++i) {
    o.luminary_orbs[i] = luminary_orbs[i];
  }
  return o;
}

// Builds the same kind of set as make_aspect_options, for the finders that take aspects without
// orbs. They call it after giving up the interpreter lock, so it must go on working on plain C++
// values and touch no Python object.
astrekon::AspectSet aspect_set(const std::vector<int>& aspects) {
  astrekon::AspectSet set = astrekon::AspectSet::none();
  for (const int a : aspects) set = set.with(static_cast<astrekon::Aspect>(a));
  return set;
}

}  // namespace

// Registers the classes and functions on the module. Enumerations come in from Python as plain
// integers and are cast here; results show them as members of Python enums through enum_member.
// The aspect and chart point enums arrive by set_aspect_enums, which therefore has to run before a
// property that reads them.
void bind_aspects(py::module_& m) {
  // Events.
  py::class_<astrekon::Event>(m, "Event")
      .def(bytes_pickle<astrekon::Event>())
      .def_readonly("jd_tt", &astrekon::Event::jd_tt)
      .def_property_readonly("jd_ut", [](const astrekon::Event& e) { return ut_of_tt(e.jd_tt); })
      .def_property_readonly(
          "body", [](const astrekon::Event& e) { return enum_member(g_body, index(e.body)); })
      .def_property_readonly("kind",
                             [](const astrekon::Event& e) {
                               return enum_member(g_event_kind, static_cast<int>(e.kind));
                             })
      .def_readonly("longitude", &astrekon::Event::longitude)
      .def_property_readonly("sign",
                             [](const astrekon::Event& e) { return enum_member(g_sign, e.sign); })
      .def_readonly("retrograde", &astrekon::Event::retrograde)
      .def_readonly("in_fitted_range", &astrekon::Event::in_fitted_range)
      .def("__repr__", [](const astrekon::Event& e) {
        // Takes the names from the library and not from the Python enums, so the text doesn't
        // depend on those being set.
        return "Event(" + std::string(astrekon::name(e.body)) + ", " +
               std::string(astrekon::name(e.kind)) + ", jd_tt=" + shortest(e.jd_tt) +
               ", longitude=" + shortest(e.longitude) + ")";
      });
  m.def("find_events",
        [](double from_tt, double to_tt, const astrekon::Options& options, unsigned threads) {
          // pybind11 has converted the arguments by now, and the lock comes back when `release`
          // goes out of scope, before the events are turned into Python objects. Nothing between
          // may touch Python.
          py::gil_scoped_release release;
          return astrekon::find_events(from_tt, to_tt, options, threads);
        });
  // Aspects: of one chart, exact between moving bodies, transits to a natal chart, returns.
  m.def("aspect_definitions", [] {
    // The list is in index order from 0, so a definition's place in it is the aspect index that
    // the other functions here take.
    py::list out;
    for (int a = 0; a < astrekon::kAspectCount; ++a) {
      const astrekon::AspectDefinition& d = astrekon::definition(static_cast<astrekon::Aspect>(a));
      out.append(py::make_tuple(std::string(d.name), std::string(d.symbol), d.angle, d.orb,
                                d.luminary_orb, std::string(d.colour)));
    }
    return out;
  });
  m.def("chart_point_names", [] {
    py::list out;
    // Chart points count from 1, unlike aspects, so the name of point p stands at place p - 1 of
    // the list: point 1 is at place 0.
    for (int p = 1; p <= astrekon::kChartPointCount; ++p) {
      out.append(std::string(astrekon::name(static_cast<astrekon::ChartPoint>(p))));
    }
    return out;
  });
  m.def("set_aspect_enums", [](const py::object& aspect, const py::object& point) {
    // The globals keep bare pointers, which hold no reference of their own. Without these two the
    // enums could be freed once the caller let go of them, and enum_member would read dead
    // objects.
    aspect.inc_ref();
    point.inc_ref();
    g_aspect = aspect.ptr();
    g_chart_point = point.ptr();
  });
  m.def("chart_point_named", [](const std::string& text) -> py::object {
    // An unknown name gives None and not an exception, leaving the caller to word the error.
    const std::optional<astrekon::ChartPoint> p = astrekon::chart_point_named(text);
    if (!p) return py::none();
    return py::int_(static_cast<int>(*p));
  });
  // Index 0 is a real aspect, so a caller must compare the result with None and not test its
  // truth.
  m.def("aspect_named", [](const std::string& text) -> py::object {
    const std::optional<astrekon::Aspect> a = astrekon::aspect_named(text);
    if (!a) return py::none();
    return py::int_(static_cast<int>(*a));
  });
  m.def("orb_of", [](const astrekon::AspectOptions& o, int aspect, bool luminary) {
    return astrekon::orb_of(o, static_cast<astrekon::Aspect>(aspect), luminary);
  });
  // Python can build this and pass it on, but has no properties to read it back by. The three
  // lists are required, though the orb lists may be short or empty.
  py::class_<astrekon::AspectOptions>(m, "AspectOptions")
      .def(py::init(&make_aspect_options), py::arg("aspects"), py::arg("orbs"),
           py::arg("luminary_orbs"));

  py::class_<astrekon::ChartAspect>(m, "ChartAspect")
      .def(bytes_pickle<astrekon::ChartAspect>())
      .def_property_readonly("first",
                             [](const astrekon::ChartAspect& a) {
                               return enum_member(g_chart_point, static_cast<int>(a.first));
                             })
      .def_property_readonly("second",
                             [](const astrekon::ChartAspect& a) {
                               return enum_member(g_chart_point, static_cast<int>(a.second));
                             })
      .def_property_readonly("aspect",
                             [](const astrekon::ChartAspect& a) {
                               return enum_member(g_aspect, static_cast<int>(a.aspect));
                             })
      .def_readonly("separation", &astrekon::ChartAspect::separation)
      .def_readonly("orb", &astrekon::ChartAspect::orb)
      .def_readonly("applying", &astrekon::ChartAspect::applying)
      .def("__repr__", [](const astrekon::ChartAspect& a) {
        // The closing bracket is part of the last choice, so both endings must keep it.
        return "ChartAspect(" + std::string(astrekon::name(a.first)) + " " +
               std::string(astrekon::name(a.aspect)) + " " + std::string(astrekon::name(a.second)) +
               ", orb=" + shortest(a.orb) + (a.applying ? ", applying)" : ", separating)");
      });
  m.def("chart_aspects",
        [](double jd_tt, const astrekon::Options& options, const astrekon::AspectOptions& aspects) {
          const astrekon::ChartAspects found =
              astrekon::chart_aspects(astrekon::Moment::from_julian_day(jd_tt), options, aspects);
          // Copied into a vector, a type pybind11 can turn into a Python list of ChartAspect.
          return std::vector<astrekon::ChartAspect>(found.begin(), found.end());
        });

  m.def("body_motions", [](double jd_tt, const astrekon::Options& options) {
    // A fixed buffer with room for kLastBody points. The library reports how many it filled, and
    // the loop reads that many, so the zeroed entries after them never reach Python.
    std::array<astrekon::PointMotion, astrekon::kLastBody> points{};
    const std::size_t n = astrekon::body_motions(astrekon::Moment::from_julian_day(jd_tt), options,
                                                 points.data(), points.size());
    py::list out;
    for (std::size_t k = 0; k < n; ++k) {
      out.append(
          py::make_tuple(static_cast<int>(points[k].point), points[k].longitude, points[k].speed));
    }
    return out;
  });
  // Takes (point, longitude, speed) tuples, the shape body_motions returns, so its list can be
  // passed straight in, alone or with further points added.
  m.def("aspects_among", [](const std::vector<std::tuple<int, double, double>>& given,
                            const astrekon::AspectOptions& options) {
    std::vector<astrekon::PointMotion> points;
    for (const auto& [point, longitude, speed] : given) {
      points.push_back({static_cast<astrekon::ChartPoint>(point), longitude, speed});
    }
    // The library writes into memory the caller provides, so the vector is given its full size
    // first.
    std::vector<astrekon::ChartAspect> found(astrekon::kMaxChartAspects);
    // The call runs as the argument of resize, while the buffer still has its full size; resize
    // then cuts it to the number found.
    found.resize(
        astrekon::aspects_among(points.data(), points.size(), options, found.data(), found.size()));
    return found;
  });

  // One type serves the exact aspects between moving bodies, the transits and the time-key
  // aspects, with `natal` telling a fixed natal point from a moving one. jd_ut is not stored but
  // worked out from jd_tt at each read.
  py::class_<astrekon::AspectEvent>(m, "AspectEvent")
      .def(bytes_pickle<astrekon::AspectEvent>())
      .def_readonly("jd_tt", &astrekon::AspectEvent::jd_tt)
      .def_property_readonly("jd_ut",
                             [](const astrekon::AspectEvent& e) { return ut_of_tt(e.jd_tt); })
      .def_property_readonly(
          "body", [](const astrekon::AspectEvent& e) { return enum_member(g_body, index(e.body)); })
      .def_property_readonly("other",
                             [](const astrekon::AspectEvent& e) {
                               return enum_member(g_chart_point, static_cast<int>(e.other));
                             })
      .def_property_readonly("point",
                             [](const astrekon::AspectEvent& e) {
                               // Python's `point` is the field `moving`, given as a chart point,
                               // while `body` above reads a separate field through the body enum.
                               return enum_member(g_chart_point, static_cast<int>(e.moving));
                             })
      .def_readonly("natal", &astrekon::AspectEvent::natal)
      .def_property_readonly("aspect",
                             [](const astrekon::AspectEvent& e) {
                               return enum_member(g_aspect, static_cast<int>(e.aspect));
                             })
      .def_readonly("longitude", &astrekon::AspectEvent::longitude)
      .def_readonly("other_longitude", &astrekon::AspectEvent::other_longitude)
      .def_readonly("retrograde", &astrekon::AspectEvent::retrograde)
      .def_readonly("other_retrograde", &astrekon::AspectEvent::other_retrograde)
      .def_readonly("in_fitted_range", &astrekon::AspectEvent::in_fitted_range)
      .def("__repr__", [](const astrekon::AspectEvent& e) {
        // The blanks belong to the chosen string, so the names stay one space apart with or
        // without the word "natal".
        return "AspectEvent(" + std::string(astrekon::name(e.moving)) + " " +
               std::string(astrekon::name(e.aspect)) + (e.natal ? " natal " : " ") +
               std::string(astrekon::name(e.other)) + ", jd_tt=" + shortest(e.jd_tt) + ")";
      });
  m.def("aspects_between", [](const std::vector<std::tuple<int, double, double>>& first,
                              const std::vector<std::tuple<int, double, double>>& second,
                              const astrekon::AspectOptions& options) {
    std::vector<astrekon::PointMotion> a, b;
    for (const auto& [point, longitude, speed] : first) {
      a.push_back({static_cast<astrekon::ChartPoint>(point), longitude, speed});
    }
    for (const auto& [point, longitude, speed] : second) {
      b.push_back({static_cast<astrekon::ChartPoint>(point), longitude, speed});
    }
    // Room for one aspect for each pair across the two lists: 10 points against 12 make 120 slots.
    // An empty list on either side makes none.
    std::vector<astrekon::ChartAspect> found(a.size() * b.size());
    found.resize(astrekon::aspects_between(a.data(), a.size(), b.data(), b.size(), options,
                                           found.data(), found.size()));
    return found;
  });
  m.def("find_aspect_events", [](double from_tt, double to_tt, const astrekon::Options& options,
                                 const std::vector<int>& aspects, unsigned threads) {
    py::gil_scoped_release release;
    return astrekon::find_aspect_events(from_tt, to_tt, options, aspect_set(aspects), threads);
  });
  m.def("find_transits", [](double from_tt, double to_tt, const astrekon::Options& options,
                            const std::vector<std::pair<int, double>>& natal,
                            const std::vector<int>& aspects, unsigned threads) {
    std::vector<astrekon::NatalPoint> points;
    for (const auto& [point, longitude] : natal) {
      points.push_back({static_cast<astrekon::ChartPoint>(point), longitude});
    }
    // Being a scoped object, it also takes the lock back when the search throws, before pybind11
    // turns the exception into a Python one.
    py::gil_scoped_release release;
    return astrekon::find_transits(from_tt, to_tt, options, points, aspect_set(aspects), threads);
  });
  m.def("lunar_point_longitude", [](double jd_tt, int point, const astrekon::Options& options) {
    return astrekon::lunar_point_longitude(astrekon::Moment::from_julian_day(jd_tt),
                                           static_cast<astrekon::ChartPoint>(point), options);
  });
  m.def("find_point_returns", [](double from_tt, double to_tt, int point, double natal_longitude,
                                 const astrekon::Options& options) {
    // Takes a chart point's index, where find_returns below takes a body's; the two are cast to
    // different enums.
    py::gil_scoped_release release;
    return astrekon::find_point_returns(from_tt, to_tt, static_cast<astrekon::ChartPoint>(point),
                                        natal_longitude, options);
  });
  // The time-keys' aspects: key 0 progressed, 1 directed; the natal chart (with angles) or None.
  m.def("find_time_key_aspects",
        [](int key, bool naibod, double natal_tt, const std::optional<astrekon::Chart>& chart,
           double from_tt, double to_tt, const astrekon::Options& options,
           const std::vector<std::pair<int, double>>& natal, const std::vector<int>& aspects,
           unsigned threads) {
          std::vector<astrekon::NatalPoint> points;
          for (const auto& [point, longitude] : natal) {
            points.push_back({static_cast<astrekon::ChartPoint>(point), longitude});
          }
          // The callback below appends here with no lock of its own, so it must not be called from
          // two threads at once, and it may not touch Python because the interpreter lock is
          // released.
          std::vector<astrekon::AspectEvent> found;
          py::gil_scoped_release release;
          // A chart of None becomes a null pointer; otherwise the pointer is to the argument
          // itself, which outlives the call.
          astrekon::find_time_key_aspects(
              {static_cast<astrekon::TimeKey>(key), naibod}, natal_tt, chart ? &*chart : nullptr,
              from_tt, to_tt, options, points.data(), points.size(), aspect_set(aspects),
              [&found](const astrekon::AspectEvent& e) { found.push_back(e); }, threads);
          return found;
        });
  m.def("find_returns", [](double from_tt, double to_tt, int body, double natal_longitude,
                           const astrekon::Options& options) {
    py::gil_scoped_release release;
    return astrekon::find_returns(from_tt, to_tt, static_cast<astrekon::Body>(body),
                                  natal_longitude, options);
  });
}

}  // namespace astrekon_py
