// The chart layer's internal routines, shared by its sources.
#ifndef ASTREKON_CHART_HOUSES_HPP
#define ASTREKON_CHART_HOUSES_HPP

#include <string_view>

#include "astrekon/chart.hpp"

namespace astrekon::chart {

// The angles from the RAMC, the latitude and the obliquity (degrees), tropical.
// Returns: Ok, Pole at |latitude| = 90, InvalidArguments for a value not finite, a latitude
//          beyond 90 or an obliquity outside 20..30 degrees (the angles are then all 0).
ChartStatus angles_from_armc(double armc, double latitude, double eps, Angles& angles);

// houses_from_armc with the zodiac offset that Whole Sign houses need to find the signs of the
// zodiac in use; the angles and cusps it gives are still tropical (the offset not added).
ChartStatus houses_with_offset(double armc, double latitude, double eps, HouseSystem system,
                               double offset, Angles& angles, Cusps& cusps);

// An ASCII letter in upper case; other characters as they are.
constexpr char upper_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when text names `name`: equal without regard to case, with '_' and ' ' in text taken as
// '-'.
constexpr bool same_name(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] == '_' || text[i] == ' ' ? '-' : text[i];
    if (upper_ascii(c) != upper_ascii(name[i])) return false;
  }
  return true;
}

}  // namespace astrekon::chart

#endif
