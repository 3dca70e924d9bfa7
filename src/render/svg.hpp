// Small pieces shared by the SVG writers.
#ifndef ASTREKON_RENDER_SVG_HPP
#define ASTREKON_RENDER_SVG_HPP

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace astrekon::render {

// Appends printf-formatted text (at most 255 bytes a call) to out.
template <typename... Args>
void append(std::string& out, const char* form, Args... args) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, form, args...);
  if (n > 0) out.append(buffer, std::min(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// Text for an SVG element's content or attribute: the five characters XML reserves escaped,
// and the control characters XML 1.0 does not allow dropped.
std::string xml_escaped(std::string_view text);

}  // namespace astrekon::render

#endif
