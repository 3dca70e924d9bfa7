// ASTREKON: the library's version.
#ifndef ASTREKON_VERSION_HPP
#define ASTREKON_VERSION_HPP

#include <string_view>

#include "astrekon/astrekon.h"

namespace astrekon {

// The library's version, "major.minor.patch".
ASTREKON_API std::string_view version();

}  // namespace astrekon

#endif
