// The names of first-level regions that a query may give in place of their codes: the states
// of the United States and its federal district, whose GeoNames codes are their postal codes
// (names and codes as ISO 3166-2:US lists them); and the countries' names, from the zone
// database's iso3166.tab.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "astrekon/atlas.hpp"
#include "astrekon/time_zone.hpp"

namespace astrekon::atlas {
namespace {

struct Region {
  std::string_view country, code, name;
};

constexpr std::array<Region, 51> kRegions{{
    {"US", "AK", "Alaska"},         {"US", "AL", "Alabama"},
    {"US", "AR", "Arkansas"},       {"US", "AZ", "Arizona"},
    {"US", "CA", "California"},     {"US", "CO", "Colorado"},
    {"US", "CT", "Connecticut"},    {"US", "DC", "District of Columbia"},
    {"US", "DE", "Delaware"},       {"US", "FL", "Florida"},
    {"US", "GA", "Georgia"},        {"US", "HI", "Hawaii"},
    {"US", "IA", "Iowa"},           {"US", "ID", "Idaho"},
    {"US", "IL", "Illinois"},       {"US", "IN", "Indiana"},
    {"US", "KS", "Kansas"},         {"US", "KY", "Kentucky"},
    {"US", "LA", "Louisiana"},      {"US", "MA", "Massachusetts"},
    {"US", "MD", "Maryland"},       {"US", "ME", "Maine"},
    {"US", "MI", "Michigan"},       {"US", "MN", "Minnesota"},
    {"US", "MO", "Missouri"},       {"US", "MS", "Mississippi"},
    {"US", "MT", "Montana"},        {"US", "NC", "North Carolina"},
    {"US", "ND", "North Dakota"},   {"US", "NE", "Nebraska"},
    {"US", "NH", "New Hampshire"},  {"US", "NJ", "New Jersey"},
    {"US", "NM", "New Mexico"},     {"US", "NV", "Nevada"},
    {"US", "NY", "New York"},       {"US", "OH", "Ohio"},
    {"US", "OK", "Oklahoma"},       {"US", "OR", "Oregon"},
    {"US", "PA", "Pennsylvania"},   {"US", "RI", "Rhode Island"},
    {"US", "SC", "South Carolina"}, {"US", "SD", "South Dakota"},
    {"US", "TN", "Tennessee"},      {"US", "TX", "Texas"},
    {"US", "UT", "Utah"},           {"US", "VA", "Virginia"},
    {"US", "VT", "Vermont"},        {"US", "WA", "Washington"},
    {"US", "WI", "Wisconsin"},      {"US", "WV", "West Virginia"},
    {"US", "WY", "Wyoming"},
}};

}  // namespace

std::string_view region_name(std::string_view country, std::string_view code) {
  const auto* r = std::find_if(kRegions.begin(), kRegions.end(), [&](const Region& x) {
    return x.country == country && x.code == code;
  });
  return r == kRegions.end() ? std::string_view() : r->name;
}

std::string_view country_name(std::string_view code) {
  // Read once: "CODE<TAB>Name" lines, '#' comments.
  static const std::map<std::string, std::string, std::less<>> kNames = [] {
    // Read with stdio, not a stream: the streams would bring their locales into every program
    // (the WebAssembly module among them) for these few lines.  A line longer than the buffer
    // is no country's and is skipped whole.
    std::map<std::string, std::string, std::less<>> names;
    std::FILE* in = std::fopen((TimeZone::folder() + "/iso3166.tab").c_str(), "r");
    if (in == nullptr) return names;
    char buffer[256];
    bool rest_of_long_line = false;
    while (std::fgets(buffer, sizeof buffer, in) != nullptr && names.size() < 1000) {
      std::string_view line(buffer);
      const bool whole = (!line.empty() && line.back() == '\n') || std::feof(in) != 0;
      const bool skip = rest_of_long_line;
      rest_of_long_line = !whole;
      if (skip || !whole) continue;
      if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
      const std::size_t tab = line.find('\t');
      if (line.empty() || line[0] == '#' || tab != 2) continue;
      names.emplace(line.substr(0, 2), line.substr(3));
    }
    std::fclose(in);
    return names;
  }();
  const auto found = kNames.find(code);
  return found == kNames.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace astrekon::atlas
