// The atlas for the Python package: places by name and local times in their zones, over the
// atlas library (the same file and zone reader as the tool's).
#include "atlas_module.hpp"

#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "astrekon/atlas.hpp"
#include "astrekon/time_zone.hpp"

namespace py = pybind11;

namespace {

// The atlas of a file, opened once per path for the process.
const astrekon::atlas::Atlas& atlas_at(const std::string& path) {
  static std::string opened_path;
  static std::optional<astrekon::atlas::Atlas> opened;
  if (!opened || opened_path != path) {
    std::string why;
    auto a = astrekon::atlas::Atlas::open(path, &why);
    if (!a) throw py::value_error(why);
    opened = std::move(a);
    opened_path = path;
  }
  return *opened;
}

py::tuple place_tuple(const astrekon::atlas::Place& p) {
  return py::make_tuple(std::string(p.name), std::string(p.country), std::string(p.region),
                        p.population, p.latitude, p.longitude, std::string(p.zone));
}

}  // namespace

void bind_atlas(py::module_& m) {
  // place(path, query) -> (name, country, region, population, latitude, longitude, zone), or
  // ValueError with the tool's message (an ambiguous name's candidates one a line after it).
  m.def("atlas_place", [](const std::string& path, const std::string& query) {
    const auto q = astrekon::atlas::find_place(atlas_at(path), query);
    if (q.result == astrekon::atlas::PlaceQuery::Result::found) return place_tuple(q.places[0]);
    std::string message = q.message;
    if (q.result == astrekon::atlas::PlaceQuery::Result::ambiguous) {
      for (const auto& p : q.places) message += "\n  " + p.label();
    }
    throw py::value_error(message);
  });
  // places(path, name) -> every place of the name, most populous first.
  m.def("atlas_places", [](const std::string& path, const std::string& name) {
    const auto& a = atlas_at(path);
    py::list out;
    const auto r = a.named(name);
    for (std::size_t i = r.first; i < r.last; ++i) out.append(place_tuple(a.place(i)));
    return out;
  });
  // zone_local(zone, local_seconds, fold) -> (utc_seconds, offset_seconds, abbreviation,
  // daylight_saving) for a wall-clock time (seconds since 1970 as if UT); fold 0 takes the
  // offset before a change, 1 the one after, None refuses a skipped or repeated time.
  m.def("zone_local", [](const std::string& zone, std::int64_t local, std::optional<int> fold) {
    std::string why;
    const auto tz = astrekon::TimeZone::load(zone, &why);
    if (!tz) throw py::value_error(why);
    const astrekon::LocalTimeInfo info = tz->at_local(local);
    if (info.kind != astrekon::LocalTimeInfo::Kind::unique && !fold) {
      throw py::value_error(
          std::string(info.kind == astrekon::LocalTimeInfo::Kind::skipped ? "does not exist"
                                                                          : "occurs twice") +
          " in " + zone + ": give fold=0 (the offset before the change) or fold=1 (after it)");
    }
    const astrekon::ZoneOffset& o = fold.value_or(0) == 0 ? info.first : info.second;
    return py::make_tuple(local - o.offset_seconds, o.offset_seconds, std::string(o.abbreviation),
                          o.daylight_saving);
  });
}
