// The atlas file written from the text of data/places.tsv (its layout: layout.hpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "astrekon/atlas.hpp"
#include "layout.hpp"

namespace astrekon::atlas {

using namespace layout;

namespace {

// The packing itself, which throws std::runtime_error naming the line of a malformed text
// (pack_atlas turns that into its error).
std::vector<unsigned char> packed_or_thrown(std::string_view tsv) {
  // The folded name serves only as the sort key and is not written. The reader folds the stored
  // name again when it searches, so both sides must use the same fold_name.
  struct Row {
    std::string folded;
    std::uint32_t name, population;
    std::uint16_t zone, region;
    std::int32_t lat, lon;
  };
  std::string names;
  std::map<std::string, std::uint32_t> offsets;  // one copy of each text
  // Gives the offset of a text in `names`, adding it with its zero byte only the first time it is
  // seen. The offset is the size of `names` before the addition: if "Europe/Paris" comes first it
  // gets 0, and the next new text gets 13.
  const auto text = [&](std::string_view s) {
    auto [it, fresh] = offsets.emplace(std::string(s), static_cast<std::uint32_t>(names.size()));
    if (fresh) {
      names += s;
      names += '\0';
    }
    return it->second;
  };
  std::vector<std::uint32_t> zones;
  std::vector<std::pair<std::string, std::uint32_t>> regions;  // country, code's offset
  std::map<std::pair<std::string, std::string>, std::uint16_t> region_index;
  std::vector<Row> rows;
  std::size_t line_number = 0;
  for (std::size_t at = 0; at < tsv.size();) {
    std::size_t end = tsv.find('\n', at);
    if (end == std::string_view::npos) end = tsv.size();
    const std::string_view line = tsv.substr(at, end - at);
    at = end + 1;
    ++line_number;
    const auto bad = [&](const char* what) {
      throw std::runtime_error("places line " + std::to_string(line_number) + ": " + what);
    };
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      // At most 0xFFFF zones are taken, so that an index fits the record's 16 bits and the count
      // passes the limit in Atlas::over.
      if (line.size() < 2 || zones.size() == 0xFFFF) bad("a zone line without a zone");
      zones.push_back(text(line.substr(1)));
      continue;
    }
    if (zones.empty()) bad("a place before the first zone line");
    std::array<std::string_view, 6> f{};
    std::size_t from = 0;
    for (std::size_t k = 0; k < f.size(); ++k) {
      // The last field runs to the line's end instead of to a tab, so a seventh field stays inside
      // f[5], where the test after the loop finds it.
      const std::size_t tab = k + 1 < f.size() ? line.find('\t', from) : line.size();
      if (tab == std::string_view::npos) bad("fewer than six fields");
      f[k] = line.substr(from, tab - from);
      from = tab + 1;
    }
    if (f[5].find('\t') != std::string_view::npos) bad("more than six fields");
    if (f[0].empty() || f[1].size() != 2) bad("no name, or a country not of two letters");
    // The whole field must be consumed by strtod, which needs the zero-ended copy. The range test
    // is written as a negation so that a NaN, which fails both comparisons, is refused too.
    const auto number = [&](std::string_view s, double lo, double hi) {
      const std::string t(s);
      char* stop = nullptr;
      const double v = std::strtod(t.c_str(), &stop);
      if (t.empty() || *stop != '\0' || !(v >= lo && v <= hi)) bad("a number out of its range");
      return v;
    };
    Row r;
    r.folded = fold_name(f[0]);
    r.name = text(f[0]);
    // A place belongs to the nearest zone line above it, so the order of the lines in the text
    // matters.
    r.zone = static_cast<std::uint16_t>(zones.size() - 1);
    // Regions are told apart by country and code together, since two countries may use the same
    // code. The code's text is still stored once.
    const auto key = std::make_pair(std::string(f[1]), std::string(f[2]));
    auto found = region_index.find(key);
    if (found == region_index.end()) {
      if (regions.size() == 0xFFFF) bad("too many regions");
      found = region_index.emplace(key, static_cast<std::uint16_t>(regions.size())).first;
      regions.emplace_back(key.first, text(f[2]));
    }
    r.region = found->second;
    r.population = static_cast<std::uint32_t>(number(f[3], 0, 4e9));
    // Rounded, not truncated, because the quotient may fall just below the whole number meant:
    // 48.8566 becomes 488566. The widest value, 1800000 for 180 degrees, fits a signed 24-bit
    // field.
    r.lat = static_cast<std::int32_t>(std::lround(number(f[4], -90, 90) / kCoordinateUnit));
    r.lon = static_cast<std::int32_t>(std::lround(number(f[5], -180, 180) / kCoordinateUnit));
    rows.push_back(std::move(r));
  }
  // Atlas::named searches by halves and depends on this order, and find_place expects the most
  // populous bearer of a name first. Places equal in both keep their order in the text.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.folded != b.folded) return a.folded < b.folded;
    return a.population > b.population;
  });

  std::vector<unsigned char> out;
  // Writes the lowest `bytes` bytes, least significant first. A negative coordinate cut to three
  // bytes stays in two's complement (-1 becomes FF FF FF), which i24 in places.cpp turns back.
  const auto put = [&](std::uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
  };
  // The tables follow one another without gaps. Atlas::over computes the same sums and refuses a
  // file whose offsets differ.
  const std::size_t zone_table = kHeader + rows.size() * kRecord;
  const std::size_t region_table = zone_table + 4 * zones.size();
  const std::size_t names_at = region_table + kRegionEntry * regions.size();
  for (const char c : kMagic) out.push_back(static_cast<unsigned char>(c));
  for (std::size_t v :
       {rows.size(), zones.size(), regions.size(), zone_table, region_table, names_at}) {
    put(v, 4);
  }
  for (const Row& r : rows) {
    put(r.name, 4);
    put(r.zone, 2);
    put(r.region, 2);
    put(r.population, 4);
    put(static_cast<std::uint32_t>(r.lat), 3);
    put(static_cast<std::uint32_t>(r.lon), 3);
  }
  for (std::uint32_t z : zones) put(z, 4);
  for (const auto& [country, code] : regions) {
    out.push_back(static_cast<unsigned char>(country[0]));
    out.push_back(static_cast<unsigned char>(country[1]));
    put(code, 4);
  }
  for (const char c : names) out.push_back(static_cast<unsigned char>(c));
  // A text without zones or places has no names, yet the reader wants a final zero byte after the
  // tables. The smallest file is thus 33 bytes, the header and this byte.
  if (names.empty()) out.push_back(0);
  return out;
}

}  // namespace

// On a malformed text `error` is set and `bytes` is never assigned. Only std::runtime_error is
// caught; other exceptions, such as a failed allocation, go on to the caller.
PackedAtlas pack_atlas(std::string_view tsv) {
  PackedAtlas packed;
  try {
    packed.bytes = packed_or_thrown(tsv);
  } catch (const std::runtime_error& e) {
    packed.error = e.what();
  }
  return packed;
}

}  // namespace astrekon::atlas
