// ASTREKON atlas library: populated places by name.
//
// The atlas is one compact file (places.bin, written at build time from data/places.tsv by
// astrekon_atlas_pack) that is mapped into memory and read in place: opening it reads nothing
// but its header, and a lookup is a binary search over its places sorted by folded name.  The
// file's layout is given in docs/atlas.md (a browser page reads the same file).
//
// Names are compared folded: case, accents and the marks between words do not count
// ("zurich" finds Zürich, "saint etienne" Saint-Étienne).  Latitudes are degrees north,
// longitudes degrees east.  An opened atlas is immutable: its calls are reentrant.
#ifndef ASTREKON_ATLAS_HPP
#define ASTREKON_ATLAS_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace astrekon::atlas {

struct Place {
  std::string_view name;     // as GeoNames writes it (UTF-8)
  std::string_view country;  // ISO 3166-1 alpha-2, "DE"
  std::string_view region;   // GeoNames first-level code ("16", "IL"); may be empty
  std::uint32_t population = 0;
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive
  std::string_view zone;   // IANA zone, "Europe/Berlin"

  // "Berlin, DE-16", "Springfield, US-IL", "Monaco, MC".
  std::string label() const;
};

// A name folded for comparison: ASCII letters lower-cased, Latin letters with accents to their
// base letters (ß to ss, æ to ae, ...), hyphens, dots, apostrophes and runs of spaces to one
// space, leading and trailing ones dropped.  Other scripts are kept as they are.
std::string fold_name(std::string_view name);

class Atlas {
 public:
  // The atlas of a file.  Returns nothing for a missing, unreadable or malformed file, with a
  // one-line reason in `why` when it is given.
  static std::optional<Atlas> open(const std::string& path, std::string* why = nullptr);
  // The same over bytes the caller keeps alive (a test's atlas, an embedded copy).
  static std::optional<Atlas> over(const unsigned char* bytes, std::size_t size,
                                   std::string* why = nullptr);

  std::size_t size() const { return count_; }
  Place place(std::size_t index) const;

  // The places whose folded name is the folded `name`, as indices [first, last).
  struct Range {
    std::size_t first = 0, last = 0;
    std::size_t size() const { return last - first; }
  };
  Range named(std::string_view name) const;
  // Those whose folded name begins with the folded `prefix`.
  Range starting_with(std::string_view prefix) const;
  // Up to `most` places of names within a small edit distance of `name` (one edit for names
  // of up to five letters, two beyond), the most populous first: for "did you mean".
  std::vector<std::size_t> similar(std::string_view name, std::size_t most) const;

 private:
  struct Mapping;
  std::shared_ptr<const Mapping> mapping_;
  const unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0, count_ = 0, zones_ = 0, regions_ = 0;
  std::size_t zone_table_ = 0, region_table_ = 0, names_ = 0;
  std::string_view text_at(std::uint32_t offset) const;
  std::string_view name_at(std::size_t index) const;
};

// The atlas file's bytes packed from the text of data/places.tsv (what astrekon_atlas_pack
// writes), or no bytes and a one-line error naming the line of a malformed text.
struct PackedAtlas {
  std::optional<std::vector<unsigned char>> bytes;
  std::string error;  // empty when packed
};
PackedAtlas pack_atlas(std::string_view tsv);

// How a query names a place: "Berlin", "Paris, FR", "Paris, France", "Springfield, US-IL",
// "Springfield, Illinois" (a region's name where the atlas knows it).  A name that no place
// bears is tried with " City" after it ("New York" is New York City).
struct PlaceQuery {
  enum class Result {
    found,      // `places` holds the one meant
    ambiguous,  // several fit and none is clearly meant: `places` lists them, most populous first
    unknown,    // none fits: `places` holds the similar names' places
    malformed,  // an empty, over-long or binary query: `message` says which
  };
  Result result = Result::unknown;
  std::vector<Place> places;
  std::string message;  // one line
};

// The rule for a name that several places bear: the most populous is taken when it has at least
// ten times the population of the next, else the name is ambiguous.
inline constexpr std::uint32_t kClearlyMeantFactor = 10;
inline constexpr std::size_t kLongestPlaceQuery = 200;  // bytes

PlaceQuery find_place(const Atlas& atlas, std::string_view query);

// The region's name that a country's GeoNames code stands for, where the atlas knows it (the
// states of the United States), else empty.
std::string_view region_name(std::string_view country, std::string_view code);

// A country's name ("Germany", "United States") from its ISO 3166-1 code, as the zone
// database's iso3166.tab (in TimeZone::folder()) gives it; empty where that file or the code
// is missing.
std::string_view country_name(std::string_view code);

}  // namespace astrekon::atlas

#endif
