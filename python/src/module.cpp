// astrekon._astrekon: the C++ API for the astrekon Python package (python/astrekon), which adds
// the reading of moments and the checks of arguments around it: the module's names and enums
// here, its parts in calendar_module.cpp, positions_module.cpp, arrays_module.cpp,
// aspects_module.cpp, charts_module.cpp and atlas_module.cpp, their shared helpers in
// module_common.hpp.  Every
// computing call works on its own stack, as the C++ API does; one moment's calls keep the
// interpreter lock, the long ones let other Python threads run while they compute.
//
// pybind11 (Debian's pybind11-dev): the C++ value types become Python classes with little code,
// C++ exceptions become Python ones, NumPy arrays are filled in place through the buffer
// protocol without NumPy's C API, and the interpreter lock is released with a guard object; it
// is headers only, so the module needs nothing at run time beyond the interpreter.
#include "atlas_module.hpp"
#include "module_common.hpp"

PYBIND11_MODULE(_astrekon, m) {
  using namespace astrekon_py;
  m.doc() = "The C++ API of astrekon for the astrekon package; use the package, not this module.";
  bind_atlas(m);

  m.def("version", [] { return std::string(astrekon::version()); });
  m.def("body_names", [] {
    py::list names;
    for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
      names.append(std::string(astrekon::name(static_cast<astrekon::Body>(i))));
    }
    return names;
  });
  m.def("sign_names", [] {
    py::list names;
    for (const std::string_view name : astrekon::kSignNames) names.append(std::string(name));
    return names;
  });
  m.def("event_kind_names", [] {
    py::list names;
    for (int k = 0; k <= static_cast<int>(astrekon::EventKind::LastQuarter); ++k) {
      names.append(std::string(astrekon::name(static_cast<astrekon::EventKind>(k))));
    }
    return names;
  });
  m.def("set_enums", [](const py::object& body, const py::object& sign, const py::object& kind) {
    for (const py::object* o : {&body, &sign, &kind}) o->inc_ref();
    g_body = body.ptr();
    g_sign = sign.ptr();
    g_event_kind = kind.ptr();
  });
  m.def("body_of", [](const py::handle& key) { return static_cast<int>(body_of(key)); });
  bind_calendar(m);
  bind_positions(m);
  bind_arrays(m);
  bind_aspects(m);
  bind_charts(m);
}
