// astrekon._astrekon's charts: the house systems, ayanamsas, sidereal time, angles, houses,
// and the chart wheel drawn by the tool's own writer.
#include "astrekon/techniques.hpp"
#include "module_common.hpp"
#include "render/wheel.hpp"
#include "render/wheel_aspects.hpp"

namespace astrekon_py {
namespace {

// The members of an enum the binding declares, as (name, value) pairs for the package's
// IntEnums: the C++ names.
template <typename E>
py::list members(std::initializer_list<std::pair<const char*, E>> list) {
  // Keeps the order of the pairs it is given and turns each enumerator into its C++ number. C++
  // offers no list of an enum's names to walk, so the pairs are written out by the caller, and a
  // new enumerator reaches Python only once its pair is added.
  py::list out;
  for (const auto& [name, value] : list) out.append(py::make_tuple(name, static_cast<int>(value)));
  return out;
}

}  // namespace

// Enum values come in from Python as plain ints and are cast to the C++ enums here. Statuses and
// house systems go out as members of the Python enums that set_chart_enums stores, so that call
// has to come before composite_houses or a chart's status or system is used: until then the stored
// pointers are null.
void bind_charts(py::module_& m) {
  // The chart: sidereal time, angles, houses, ayanamsas.
  m.def("chart_enums", [] {
    using astrekon::Ayanamsa;
    using astrekon::ChartStatus;
    using astrekon::HouseSystem;
    // The three lists carry no label, so the caller tells them apart by position: house systems,
    // statuses, ayanamsas. Their numbers are the ones the casts in the functions below turn back
    // into enumerators.
    return py::make_tuple(
        members<HouseSystem>({{"Placidus", HouseSystem::Placidus},
                              {"Koch", HouseSystem::Koch},
                              {"Regiomontanus", HouseSystem::Regiomontanus},
                              {"Campanus", HouseSystem::Campanus},
                              {"Porphyry", HouseSystem::Porphyry},
                              {"Alcabitius", HouseSystem::Alcabitius},
                              {"Equal", HouseSystem::Equal},
                              {"WholeSign", HouseSystem::WholeSign},
                              {"Morinus", HouseSystem::Morinus},
                              {"Topocentric", HouseSystem::Topocentric},
                              {"Meridian", HouseSystem::Meridian},
                              {"Vehlow", HouseSystem::Vehlow},
                              {"Sripati", HouseSystem::Sripati},
                              {"EqualMidheaven", HouseSystem::EqualMidheaven},
                              {"Horizontal", HouseSystem::Horizontal},
                              {"Apc", HouseSystem::Apc},
                              {"Krusinski", HouseSystem::Krusinski},
                              {"Carter", HouseSystem::Carter}}),
        members<ChartStatus>({{"Ok", ChartStatus::Ok},
                              {"NoHouses", ChartStatus::NoHouses},
                              {"Pole", ChartStatus::Pole},
                              {"InvalidArguments", ChartStatus::InvalidArguments}}),
        members<Ayanamsa>({{"Lahiri", Ayanamsa::Lahiri},
                           {"FaganBradley", Ayanamsa::FaganBradley},
                           {"Raman", Ayanamsa::Raman},
                           {"Krishnamurti", Ayanamsa::Krishnamurti},
                           {"TrueChitrapaksha", Ayanamsa::TrueChitrapaksha},
                           {"TrueRevati", Ayanamsa::TrueRevati},
                           {"TruePushya", Ayanamsa::TruePushya},
                           {"TrueMula", Ayanamsa::TrueMula},
                           {"GalacticCentre", Ayanamsa::GalacticCentre},
                           {"Yukteshwar", Ayanamsa::Yukteshwar},
                           {"Bhasin", Ayanamsa::Bhasin},
                           {"Sassanian", Ayanamsa::Sassanian},
                           {"UshaShashi", Ayanamsa::UshaShashi},
                           {"Suryasiddhanta", Ayanamsa::Suryasiddhanta},
                           {"Aryabhata", Ayanamsa::Aryabhata}}));
  });
  m.def("set_chart_enums", [](const py::object& system, const py::object& status) {
    // The globals are raw pointers and hold no reference of their own. The extra count taken here
    // keeps the two enum classes alive after the caller's references are gone; without it a later
    // enum_member call could reach a freed object.
    system.inc_ref();
    status.inc_ref();
    g_house_system = system.ptr();
    g_chart_status = status.ptr();
  });
  m.def("house_system_named", [](const std::string& text) -> py::object {
    const std::optional<astrekon::HouseSystem> s = astrekon::house_system_named(text);
    // An unknown name is an ordinary answer, None, and not an exception, so the caller can word
    // its own error. A known one comes back as the bare number, not as an enum member.
    if (!s) return py::none();
    return py::int_(static_cast<int>(*s));
  });
  m.def("ayanamsa_named", [](const std::string& text) -> py::object {
    const std::optional<astrekon::Ayanamsa> a = astrekon::ayanamsa_named(text);
    if (!a) return py::none();
    return py::int_(static_cast<int>(*a));
  });
  m.def("mean_ayanamsa", [](int a, double jd_tt) {
    // The cast does not check its number, so the caller must pass one that chart_enums lists for
    // the ayanamsas.
    return astrekon::mean_ayanamsa(static_cast<astrekon::Ayanamsa>(a), jd_tt);
  });
  m.def("true_ayanamsa", [](int a, double jd_tt) {
    return astrekon::true_ayanamsa(static_cast<astrekon::Ayanamsa>(a), jd_tt);
  });
  // This is the one-argument helper of module_common.hpp, not astrekon::ut_of_tt: it passes NaN
  // for ΔT, which leaves the value to the model, so Python cannot give a ΔT of its own here.
  m.def("ut_of_tt", &ut_of_tt);
  // The chart's points and the time-keys.
  m.def("lunar_points", [](double jd_tt) {
    const astrekon::LunarPoints p =
        astrekon::lunar_points(astrekon::Moment::from_julian_day(jd_tt));
    py::list out;
    for (std::size_t i = 0; i < astrekon::kLunarPointCount; ++i) {
      // The longitudes and speeds are read with the same index as kLunarPoints, so entry i of the
      // three belongs to one point. The point goes out as its number, followed by its longitude
      // and speed.
      out.append(py::make_tuple(static_cast<int>(astrekon::kLunarPoints[i]), p.longitudes[i],
                                p.speeds[i]));
    }
    return out;
  });
  // Functions bound by address need all their C++ parameters from Python: a default argument is
  // not part of a function pointer, and no py::arg supplies one here.
  m.def("part_of_fortune", &astrekon::part_of_fortune);
  m.def("part_of_spirit", &astrekon::part_of_spirit);
  m.def("midpoint", &astrekon::midpoint);
  m.def("progressed_jd", &astrekon::progressed_jd);
  m.def("solar_arc",
        [](double natal_jd_tt, double jd_tt) { return astrekon::solar_arc(natal_jd_tt, jd_tt); });
  // The time-keys' arcs and angles, the composite's houses, Gauquelin's sectors.
  m.def("life_jd", &astrekon::life_jd);
  m.def("meridian_arc",
        [](double natal_jd_tt, double jd_tt, bool naibod, const astrekon::Options& o) {
          return astrekon::meridian_arc(natal_jd_tt, jd_tt, naibod, o);
        });
  m.def("direction_arc",
        [](double natal_jd_tt, double jd_tt, bool naibod, const astrekon::Options& o) {
          return astrekon::direction_arc(natal_jd_tt, jd_tt, naibod, o);
        });
  m.def("progressed_angles",
        [](const astrekon::Chart& natal, double natal_jd_tt, double jd_tt, bool naibod,
           const astrekon::Options& o) -> py::object {
          astrekon::Angles angles;
          const astrekon::ChartStatus status =
              astrekon::progressed_angles(natal, natal_jd_tt, jd_tt, naibod, o, angles);
          // NoHouses passes as well as Ok, since the angles stand even where the house cusps do
          // not. Any other status gives None, and the status itself is not handed on.
          if (status != astrekon::ChartStatus::Ok && status != astrekon::ChartStatus::NoHouses) {
            return py::none();
          }
          return py::cast(angles);
        });
  // (status, angles or None, cusps or None) of the composite of two charts.
  m.def("composite_houses", [](const astrekon::Chart& a, const astrekon::Chart& b, int system) {
    astrekon::Angles angles;
    // Value-initialised, so the cusps hold zeros and not stray memory if the call returns without
    // filling them; they are handed on only when the status is Ok.
    astrekon::Cusps cusps{};
    const astrekon::ChartStatus status =
        astrekon::composite_houses(a, b, static_cast<astrekon::HouseSystem>(system), angles, cusps);
    const bool has_angles =
        status == astrekon::ChartStatus::Ok || status == astrekon::ChartStatus::NoHouses;
    // The status decides how much of the tuple is filled: Ok gives (Ok, angles, cusps), NoHouses
    // gives (NoHouses, angles, None), and a status such as Pole gives (Pole, None, None).
    return py::make_tuple(enum_member(g_chart_status, static_cast<int>(status)),
                          has_angles ? py::cast(angles) : py::none(),
                          status == astrekon::ChartStatus::Ok ? py::cast(cusps) : py::none());
  });
  m.def("chart_sectors", [](const astrekon::Chart& c) -> py::object {
    astrekon::Sectors sectors{};
    // Stricter than the angles above: NoHouses also ends in None here, because only Ok lets the
    // sectors out.
    if (astrekon::chart_sectors(c, sectors) != astrekon::ChartStatus::Ok) return py::none();
    return py::cast(sectors);
  });
  m.def("sector_of", [](const astrekon::Sectors& sectors, double longitude) {
    // Takes the sectors chart_sectors returned, so one result can serve many longitudes without
    // being worked out again.
    return astrekon::sector_of(sectors, longitude);
  });

  // bytes_pickle asserts that the type is trivially copyable, here and for the other classes
  // below. Giving such a struct a std::string or std::vector member would therefore stop the
  // build.
  py::class_<astrekon::SiderealTime>(m, "SiderealTime")
      .def(bytes_pickle<astrekon::SiderealTime>())
      .def_readonly("mean", &astrekon::SiderealTime::mean)
      .def_readonly("apparent", &astrekon::SiderealTime::apparent)
      .def_readonly("equation_of_the_equinoxes", &astrekon::SiderealTime::equation_of_the_equinoxes)
      .def("__repr__", [](const astrekon::SiderealTime& t) {
        // The text is for reading, not for an exact round trip: shortest writes a double that
        // equals a single with the single's digits, so 280.36810302734375 shows as 280.3681, which
        // reads back as a slightly different double.
        return "SiderealTime(mean=" + shortest(t.mean) + ", apparent=" + shortest(t.apparent) + ")";
      });
  m.def("sidereal_time", &astrekon::sidereal_time);

  // Functions bound earlier already return this type. That works because pybind11 looks a class up
  // when a call converts its value, and by then the import has registered it.
  py::class_<astrekon::Angles>(m, "Angles")
      .def(bytes_pickle<astrekon::Angles>())
      .def_readonly("ascendant", &astrekon::Angles::ascendant)
      .def_readonly("midheaven", &astrekon::Angles::midheaven)
      .def_readonly("descendant", &astrekon::Angles::descendant)
      .def_readonly("imum_coeli", &astrekon::Angles::imum_coeli)
      .def_readonly("vertex", &astrekon::Angles::vertex)
      .def_readonly("antivertex", &astrekon::Angles::antivertex)
      .def_readonly("east_point", &astrekon::Angles::east_point)
      .def_readonly("ascendant_reversed", &astrekon::Angles::ascendant_reversed)
      .def("__repr__", [](const astrekon::Angles& a) {
        return "Angles(ascendant=" + shortest(a.ascendant) +
               ", midheaven=" + shortest(a.midheaven) + ")";
      });

  py::class_<astrekon::HousePosition>(m, "HousePosition")
      .def(bytes_pickle<astrekon::HousePosition>())
      .def_readonly("house", &astrekon::HousePosition::house)
      .def_readonly("degrees", &astrekon::HousePosition::degrees)
      .def_readonly("fraction", &astrekon::HousePosition::fraction)
      .def("__repr__", [](const astrekon::HousePosition& h) {
        return "HousePosition(house=" + std::to_string(h.house) +
               ", degrees=" + shortest(h.degrees) + ")";
      });

  // A chart's status governs what can be read from it: angles need Ok or NoHouses, cusps and
  // house_of need Ok, and the other properties are given whatever the status. Latitude and
  // longitude use lambdas because they lie inside the nested place, which def_readonly's member
  // pointer cannot reach.
  py::class_<astrekon::Chart>(m, "HouseChart")
      .def(bytes_pickle<astrekon::Chart>())
      .def_property_readonly("status",
                             [](const astrekon::Chart& c) {
                               // The Python enum class is called with the number at each read, so
                               // a value the Python enum lacks would raise there and not when the
                               // chart is computed.
                               return enum_member(g_chart_status, static_cast<int>(c.status));
                             })
      .def_property_readonly("system",
                             [](const astrekon::Chart& c) {
                               return enum_member(g_house_system, static_cast<int>(c.system));
                             })
      .def_readonly("fallback_used", &astrekon::Chart::fallback_used)
      .def_property_readonly("latitude", [](const astrekon::Chart& c) { return c.place.latitude; })
      .def_property_readonly("longitude",
                             [](const astrekon::Chart& c) { return c.place.longitude; })
      .def_readonly("jd_ut", &astrekon::Chart::jd_ut)
      .def_readonly("jd_tt", &astrekon::Chart::jd_tt)
      .def_readonly("greenwich", &astrekon::Chart::greenwich)
      .def_readonly("local_sidereal_time", &astrekon::Chart::local_sidereal_time)
      .def_readonly("armc", &astrekon::Chart::armc)
      .def_readonly("obliquity", &astrekon::Chart::obliquity)
      .def_readonly("offset", &astrekon::Chart::offset)
      .def_property_readonly("angles",
                             [](const astrekon::Chart& c) -> py::object {
                               // The same rule as in progressed_angles and composite_houses: a
                               // chart without houses still has its angles.
                               if (c.status != astrekon::ChartStatus::Ok &&
                                   c.status != astrekon::ChartStatus::NoHouses) {
                                 return py::none();
                               }
                               // py::cast copies an lvalue, so the Angles object handed out stays
                               // valid after the chart is gone.
                               return py::cast(c.angles);
                             })
      .def_property_readonly("cusps",
                             [](const astrekon::Chart& c) -> py::object {
                               if (c.status != astrekon::ChartStatus::Ok) return py::none();
                               return py::cast(c.cusps);
                             })
      .def(
          "house_of",
          [](const astrekon::Chart& c, double longitude) {
            // Checked first, so that a chart without cusps is reported by its status, whatever the
            // longitude. The property cusps answers None in the same case; a lookup has no such
            // answer to give and raises.
            if (c.status != astrekon::ChartStatus::Ok) {
              throw py::value_error("the chart has no houses (status " +
                                    std::string(astrekon::name(c.status)) + ")");
            }
            // Stops NaN and both infinities before the search, since none of them is a place on
            // the circle.
            if (!std::isfinite(longitude)) {
              throw py::value_error("longitude=" + shortest(longitude) + " is not finite");
            }
            const astrekon::HousePosition h = astrekon::house_of(c, longitude);
            // A house number below 1 means the search found none. It becomes an error here, so
            // Python does not receive a HousePosition that names no house.
            if (h.house < 1) throw py::value_error("no house holds " + shortest(longitude));
            return h;
          },
          py::arg("longitude"),
          "The house a longitude (degrees, in the chart's zodiac) falls in, a HousePosition; "
          "ValueError for a chart without houses or a longitude that is not finite.")
      .def("__repr__", [](const astrekon::Chart& c) {
        return "Chart(" + std::string(astrekon::name(c.system)) + ", " +
               std::string(astrekon::name(c.status)) + ", jd_ut=" + shortest(c.jd_ut) + ")";
      });
  m.def("compute_chart", [](double jd_ut, double jd_tt, double latitude, double longitude,
                            int system, std::optional<int> fallback, double offset) {
    astrekon::ChartOptions o;
    o.system = static_cast<astrekon::HouseSystem>(system);
    // With None from Python the field keeps the default ChartOptions gives it.
    if (fallback) o.fallback = static_cast<astrekon::HouseSystem>(*fallback);
    o.offset = offset;
    // Both Julian days are passed on as they are: nothing here derives one from the other or
    // compares them, so the caller must give two that name the same moment. Latitude comes before
    // longitude in the braces; both are doubles, so a swap would still compile.
    return astrekon::compute_chart(jd_ut, jd_tt, {latitude, longitude}, o);
  });
  // The chart wheel, drawn by the tool's own writer with its own aspect lines: the title
  // lines, the bodies of the inner ring and of an outer one (none: a single wheel) as (body
  // index, longitude in degrees, retrograde, speed in degrees a day), the houses as (twelve
  // cusps, ascendant, midheaven) or None, and the aspects to draw.
  m.def("wheel_svg",
        [](const std::vector<std::string>& title,
           const std::vector<std::tuple<int, double, bool, double>>& inner,
           const std::vector<std::tuple<int, double, bool, double>>& outer,
           const std::optional<std::tuple<std::array<double, 12>, double, double>>& houses,
           const astrekon::AspectOptions& options) {
          namespace render = astrekon::render;
          render::WheelInput in;
          in.title = title;
          // Each ring is kept twice: in the wheel's input for drawing, with the retrograde flag,
          // and as motions for the aspects, with the speed.
          std::vector<astrekon::PointMotion> inner_motions, outer_motions;
          for (const auto& [body, longitude, retrograde, speed] : inner) {
            // The flag is taken as given and not worked out from the speed, so the caller has to
            // keep the two in agreement.
            in.inner.push_back({body, longitude, retrograde});
            inner_motions.push_back({static_cast<astrekon::ChartPoint>(body), longitude, speed});
          }
          // An empty outer list skips this loop and leaves both outer vectors empty, which is how
          // a single wheel is asked for.
          for (const auto& [body, longitude, retrograde, speed] : outer) {
            in.outer.push_back({body, longitude, retrograde});
            outer_motions.push_back({static_cast<astrekon::ChartPoint>(body), longitude, speed});
          }
          if (houses) {
            // The tuple is unpacked by position: the twelve cusps, then the ascendant, then the
            // midheaven. The last two are both doubles, so the compiler would not notice them
            // exchanged.
            in.houses = render::WheelHouses{std::get<0>(*houses), std::get<1>(*houses),
                                            std::get<2>(*houses)};
          }
          // Has to come after both loops and before the drawing: it reads the finished motions and
          // works through the input that wheel_svg then turns into the picture.
          render::add_wheel_aspects(in, inner_motions, outer_motions, options);
          return render::wheel_svg(in);
        });
}

}  // namespace astrekon_py
