// Places by name (--at Berlin, astrekon places QUERY) from the atlas file.
#ifndef ASTREKON_TOOLS_CLI_PLACE_HPP
#define ASTREKON_TOOLS_CLI_PLACE_HPP

#include <cstdio>
#include <string>
#include <string_view>

#include "astrekon/atlas.hpp"

namespace astrekon::cli {

struct Config;

// A place the atlas found for a name.
struct NamedPlace {
  std::string label;  // "Berlin, DE-16"
  double latitude = 0.0, longitude = 0.0;
  std::string zone;
};

// The one place a query names ("Berlin", "Paris, FR", "Springfield, US-IL"): throws UsageError
// for an unknown (with the similar names), ambiguous (with the candidates, one a line) or
// malformed name, or when no atlas file is found.
NamedPlace place_named(std::string_view query);

// The atlas, opened once for the run.  Throws UsageError when no atlas file is found.
const atlas::Atlas& the_atlas();

// A place as a line of a list: "  Springfield, US-MO  166810  37.2153N 93.2982W  America/Chicago".
std::string candidate_line(const atlas::Place& p);

// `astrekon places QUERY`: the places of that name (or, when none, of names beginning with it),
// most populous first, as a table, CSV or JSON.
void run_places(const Config& c, std::FILE* out);

}  // namespace astrekon::cli

#endif
