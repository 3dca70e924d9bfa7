// Places by name from the atlas file that the build packs (share/astrekon/places.bin beside the
// tool's folder once installed; ASTREKON_ATLAS names another).
#include "cli_place.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "astrekon/atlas.hpp"
#include "cli_parse.hpp"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace astrekon::cli {
namespace {

constexpr std::size_t kListed = 25;  // places listed at most for an ambiguous or a prefix query

// The atlas file's path: ASTREKON_ATLAS, else ../share/astrekon/places.bin from the tool's own
// folder (the installed layout, and the build tree's, whose bin/ and share/ are side by side).
std::vector<std::string> atlas_paths() {
  std::vector<std::string> paths;
  if (const char* env = std::getenv("ASTREKON_ATLAS"); env != nullptr && *env != '\0') {
    return {env};
  }
#if defined(__linux__)
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string dir(self, static_cast<std::size_t>(n));
    dir.erase(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
    paths.push_back(dir + "/../share/astrekon/places.bin");
  }
#endif
  return paths;
}

}  // namespace

const atlas::Atlas& the_atlas() {
  static const std::optional<atlas::Atlas> opened = [] {
    std::string why;
    const std::vector<std::string> paths = atlas_paths();
    for (const std::string& path : paths) {
      if (auto a = atlas::Atlas::open(path, &why)) return a;
    }
    throw UsageError(paths.empty() ? std::string("no atlas of places in this build: give --at "
                                                 "as LATITUDE,LONGITUDE")
                                   : why + " (ASTREKON_ATLAS names the atlas file)");
  }();
  return *opened;
}

namespace {

std::string coordinates(const atlas::Place& p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f%c %.4f%c", std::fabs(p.latitude),
                p.latitude < 0.0 ? 'S' : 'N', std::fabs(p.longitude),
                p.longitude < 0.0 ? 'W' : 'E');
  return buffer;
}

}  // namespace

std::string candidate_line(const atlas::Place& p) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "  %-32s %9u  %-20s %s", p.label().c_str(), p.population,
                coordinates(p).c_str(), std::string(p.zone).c_str());
  return buffer;
}

NamedPlace place_named(std::string_view query) {
  const atlas::PlaceQuery q = atlas::find_place(the_atlas(), query);
  if (q.result == atlas::PlaceQuery::Result::found) {
    const atlas::Place& p = q.places.front();
    return {p.label(), p.latitude, p.longitude, std::string(p.zone)};
  }
  std::string message = "--at: " + q.message;
  if (q.result == atlas::PlaceQuery::Result::ambiguous) {
    for (std::size_t k = 0; k < q.places.size() && k < kListed; ++k) {
      message += "\n" + candidate_line(q.places[k]);
    }
    if (q.places.size() > kListed) {
      message += "\n  ... and " + std::to_string(q.places.size() - kListed) + " more";
    }
  }
  throw UsageError(message);
}

}  // namespace astrekon::cli
