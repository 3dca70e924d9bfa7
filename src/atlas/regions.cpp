// The names of first-level regions that a query may give in place of their codes: the states
// of the United States and its federal district, whose GeoNames codes are their postal codes
// (names and codes as ISO 3166-2:US lists them).
#include <algorithm>
#include <array>
#include <string_view>

#include "astrekon/atlas.hpp"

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

}  // namespace astrekon::atlas
