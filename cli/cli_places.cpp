// astrekon places QUERY: the atlas's places of a name, as a table, CSV or JSON.
#include <algorithm>
#include <string>
#include <vector>

#include "astrekon/atlas.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"
#include "cli_place.hpp"

namespace astrekon::cli {
namespace {

// Caps the search by beginning alone; places that bear the queried name itself are listed in full.
constexpr std::size_t kListed = 25;  // places of names beginning with the query, at most

}  // namespace

void run_places(const Config& c, std::FILE* out) {
  const atlas::Atlas& a = the_atlas();
  atlas::PlaceQuery q = atlas::find_place(a, c.place_query);
  std::vector<atlas::Place> places;
  if (q.result == atlas::PlaceQuery::Result::malformed) throw UsageError("places: " + q.message);
  // A comma, as in "Paris, FR", marks a query that is already narrowed: its matches are kept as
  // find_place() gave them, and it never falls back to a search by beginning.
  const bool qualified = c.place_query.find(',') != std::string::npos;
  if (q.result == atlas::PlaceQuery::Result::found && !qualified) {
    // every place of the name, not only the one --at would take
    const atlas::Atlas::Range r = a.named(q.places.front().name);  // "New York City" too
    // The range is half-open, so r.last itself is not read.
    for (std::size_t i = r.first; i < r.last; ++i) places.push_back(a.place(i));
  } else if (q.result != atlas::PlaceQuery::Result::unknown) {
    // Reached by an ambiguous query, or by one with a comma that found its place.
    places = q.places;
  } else if (!qualified) {
    const atlas::Atlas::Range r = a.starting_with(c.place_query);
    for (std::size_t i = r.first; i < r.last; ++i) places.push_back(a.place(i));
    // Sorting has to come before the cut, so that of 40 matches the 25 most populous stay; equal
    // populations keep the atlas's order.
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& x, const auto& y) { return x.population > y.population; });
    if (places.size() > kListed) places.resize(kListed);
  }
  // Thrown before anything is written, so a failed query leaves no header or half-open JSON in the
  // output.
  if (places.empty()) throw UsageError("places: " + q.message);
  if (c.format == Format::Csv) {
    std::fprintf(out, "name,country,region,population,latitude,longitude,zone\n");
    for (const atlas::Place& p : places) {
      // The precision in %.2s stops the read after two characters, so the country's data() needs
      // no terminating null.
      std::fprintf(out, "%s,%.2s,%s,%u,%.4f,%.4f,%s\n", csv_field(p.name).c_str(), p.country.data(),
                   csv_field(p.region).c_str(), p.population, p.latitude, p.longitude,
                   csv_field(p.zone).c_str());
    }
    return;
  }
  if (c.format == Format::JsonLines) {
    for (const atlas::Place& p : places) {
      // Each line is a complete object with its own schema and version, so it can be read without
      // the others.
      std::fprintf(out,
                   "{\"schema\":\"astrekon.place\",\"version\":1,\"name\":%s,\"country\":%s,"
                   "\"region\":%s,\"population\":%u,\"latitude\":%.4f,\"longitude\":%.4f,"
                   "\"zone\":%s}\n",
                   json_string(p.name).c_str(), json_string(p.country).c_str(),
                   json_string(p.region).c_str(), p.population, p.latitude, p.longitude,
                   json_string(p.zone).c_str());
    }
    return;
  }
  if (c.format == Format::Json) {
    std::fprintf(out, "{\"schema\":\"astrekon.places\",\"version\":1,\"query\":%s,\"places\":[",
                 json_string(c.place_query).c_str());
    for (std::size_t k = 0; k < places.size(); ++k) {
      const atlas::Place& p = places[k];
      // The comma goes before each object except the first, which leaves none trailing before the
      // closing bracket.
      std::fprintf(out,
                   "%s\n{\"name\":%s,\"country\":%s,\"region\":%s,\"population\":%u,"
                   "\"latitude\":%.4f,\"longitude\":%.4f,\"zone\":%s}",
                   k == 0 ? "" : ",", json_string(p.name).c_str(), json_string(p.country).c_str(),
                   json_string(p.region).c_str(), p.population, p.latitude, p.longitude,
                   json_string(p.zone).c_str());
    }
    std::fprintf(out, "]}\n");
    return;
  }
  // The first column is 34 wide to match candidate_line(): two spaces of indent and a name padded
  // to 32.
  std::fprintf(out, "%-34s %9s  %-20s %s\n", "Place", "People", "Coordinates", "Zone");
  for (const atlas::Place& p : places) std::fprintf(out, "%s\n", candidate_line(p).c_str());
}

}  // namespace astrekon::cli
