// The atlas's part of the extension module (atlas_module.cpp).
#ifndef ASTREKON_PYTHON_ATLAS_MODULE_HPP
#define ASTREKON_PYTHON_ATLAS_MODULE_HPP

#include <pybind11/pybind11.h>

void bind_atlas(pybind11::module_& m);

#endif
