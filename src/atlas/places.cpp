// The atlas file read in place (its layout: layout.hpp), and the lookups over it.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "astrekon/atlas.hpp"
#include "layout.hpp"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace astrekon::atlas {

using namespace layout;

namespace {

// Put together byte by byte, because the 18-byte records leave their fields unaligned and the
// file's order need not be the machine's.
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Bit 23 is the sign, so a value with it set is lowered by 2^24: 0xFFFFFF is 16777215 - 16777216 =
// -1.
std::int32_t i24(const unsigned char* p) {
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16;
  return (v & 0x800000U) != 0 ? static_cast<std::int32_t>(v) - 0x1000000
                              : static_cast<std::int32_t>(v);
}

bool fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

// The edit distance of two texts (insertions, deletions, substitutions and swaps of neighbours
// one each), or `cap` + 1 once it must exceed `cap`.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t cap) {
  // The distance is the same both ways, so the shorter text can be `a`. The difference in length
  // is the least number of edits, which settles many pairs without filling a row.
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > cap) return cap + 1;
  // A row has columns 0 to b.size(), so 63 bytes is the longest text that fits. A longer one
  // counts as too far, whatever the other text is.
  constexpr std::size_t kMost = 64;
  if (b.size() >= kMost) return cap + 1;
  std::array<std::array<std::size_t, kMost>, 3> rows{};  // two rows back, one back, this
  for (std::size_t j = 0; j <= b.size(); ++j) rows[1][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The three rows are reused in turn. At i = 1 the previous row is rows[1], filled above, and
    // this one is rows[2]; at i = 2 this one is rows[0].
    auto& cur = rows[(i + 1) % 3];
    const auto& prev = rows[i % 3];
    const auto& prev2 = rows[(i + 2) % 3];
    cur[0] = i;
    std::size_t best = cur[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      // Two neighbours swapped cost one edit, not two substitutions: "pairs" is at distance 1 from
      // "paris". The step reaches two rows back, which is why three rows are kept.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        cur[j] = std::min(cur[j], prev2[j - 2] + 1);
      }
      best = std::min(best, cur[j]);
    }
    // A row's least entry is at most one above that of the row before. Once it passes the cap, the
    // row before holds nothing below the cap, so even a swap reaching over this row costs more
    // than the cap.
    if (best > cap) return cap + 1;
  }
  return rows[(a.size() + 1) % 3][b.size()];
}

// Ignores case for ASCII letters alone and, unlike fold_name, keeps hyphens, spaces and accents
// significant. It serves for country and region codes.
bool equal_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

}  // namespace

// The file's bytes, mapped (or read, where there is no mapping) and kept while an atlas uses it.
struct Atlas::Mapping {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  // Filled only where the file is read and not mapped. The destructor takes an empty `copy` with
  // non-null `bytes` to mean a mapping that it must release.
  std::vector<unsigned char> copy;
  Mapping() = default;
  // A copy would unmap the same bytes a second time, so atlases share one Mapping through a shared
  // pointer instead.
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  ~Mapping() {
#if !defined(_WIN32)
    if (copy.empty() && bytes != nullptr) munmap(const_cast<unsigned char*>(bytes), size);
#endif
  }
};

// Brings the file into memory, lets over() check it, and then ties the bytes to the atlas. The
// texts that text_at returns point into these bytes, so they hold only while an atlas keeps the
// mapping.
std::optional<Atlas> Atlas::open(const std::string& path, std::string* why) {
  auto m = std::make_shared<Mapping>();
#if !defined(_WIN32)
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // An empty file is refused here because mmap cannot map zero bytes.
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    // Saved before close, which may change errno.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    fail(why, "cannot read the atlas " + path + ": " + std::strerror(error != 0 ? error : EINVAL));
    return std::nullopt;
  }
  // The mapping outlives its descriptor, so the descriptor is closed at once, whether or not mmap
  // succeeded.
  void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    fail(why, "cannot map the atlas " + path);
    return std::nullopt;
  }
  m->bytes = static_cast<const unsigned char*>(p);
  m->size = static_cast<std::size_t>(st.st_size);
#else
  std::ifstream in(path, std::ios::binary);
  m->copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) m->copy.clear();
  if (m->copy.empty()) {
    fail(why, "cannot read the atlas " + path);
    return std::nullopt;
  }
  m->bytes = m->copy.data();
  m->size = m->copy.size();
#endif
  auto atlas = over(m->bytes, m->size, why);
  // Moving the pointer leaves the bytes where they are, so the atlas's own pointer to them stays
  // good. When over() refuses the file, `m` still owns the bytes and releases them on return.
  if (atlas) atlas->mapping_ = std::move(m);
  if (!atlas && why != nullptr) *why = path + ": " + *why;
  return atlas;
}

// Takes the bytes without copying them: a caller that uses this directly must keep them alive and
// unchanged as long as the atlas is used. The size is tested first, so that the magic and the
// header's counts are read within bounds.
std::optional<Atlas> Atlas::over(const unsigned char* bytes, std::size_t size, std::string* why) {
  if (size < kHeader + 1 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    fail(why, "not an atlas file (or of another version)");
    return std::nullopt;
  }
  Atlas a;
  a.bytes_ = bytes;
  a.size_ = size;
  a.count_ = u32(bytes + 8);
  a.zones_ = u32(bytes + 12);
  a.regions_ = u32(bytes + 16);
  a.zone_table_ = u32(bytes + 20);
  a.region_table_ = u32(bytes + 24);
  a.names_ = u32(bytes + 28);
  // The counts are held against the size first, which keeps each product below within the file's
  // size. The zero byte at the end stops a text from running past the file. Offsets and indices
  // inside the records are not checked here but where text_at and place() use them.
  const bool sound = a.count_ <= size / kRecord && a.zones_ <= size / 4 &&
                     a.regions_ <= size / kRegionEntry &&
                     a.zone_table_ == kHeader + a.count_ * kRecord &&
                     a.region_table_ == a.zone_table_ + 4 * a.zones_ &&
                     a.names_ == a.region_table_ + kRegionEntry * a.regions_ && a.names_ < size &&
                     bytes[size - 1] == 0 && a.zones_ <= 0xFFFF && a.regions_ <= 0xFFFF;
  if (!sound) {
    fail(why, "a damaged atlas file");
    return std::nullopt;
  }
  return a;
}

// An offset past the file gives an empty text. Otherwise the text runs to the next zero byte.
std::string_view Atlas::text_at(std::uint32_t offset) const {
  const std::size_t at = names_ + offset;
  if (at >= size_) return {};
  return std::string_view(reinterpret_cast<const char*>(bytes_ + at));  // the file ends with 0
}

// The index must be below count_; it is not checked. The name's offset is the record's first
// field.
std::string_view Atlas::name_at(std::size_t index) const {
  return text_at(u32(bytes_ + kHeader + index * kRecord));
}

// Decodes one record, whose index must be below count_. A zone or region number outside its table
// leaves those fields as Place starts them. The country is two bare letters with no zero byte
// after them, hence the explicit length.
Place Atlas::place(std::size_t index) const {
  const unsigned char* r = bytes_ + kHeader + index * kRecord;
  Place p;
  p.name = text_at(u32(r));
  const std::size_t zone = u16(r + 4), region = u16(r + 6);
  if (zone < zones_) p.zone = text_at(u32(bytes_ + zone_table_ + 4 * zone));
  if (region < regions_) {
    const unsigned char* e = bytes_ + region_table_ + kRegionEntry * region;
    p.country = std::string_view(reinterpret_cast<const char*>(e), 2);
    p.region = text_at(u32(e + 2));
  }
  p.population = u32(r + 8);
  p.latitude = i24(r + 12) * kCoordinateUnit;
  p.longitude = i24(r + 15) * kCoordinateUnit;
  return p;
}

// Gives "Paris, FR-11", or "Paris, FR" for a place without a region code. find_place cuts the text
// after its last ", " for a hint, so the two must change together.
std::string Place::label() const {
  std::string s(name);
  s += ", ";
  s += country;
  if (!region.empty()) {
    s += '-';
    s += region;
  }
  return s;
}

// The names are folded afresh at each step, since the file does not store them folded. The range
// excludes its end and lists the most populous place first. When nothing matches it is empty and
// stands where the name would be, which starting_with uses.
Atlas::Range Atlas::named(std::string_view name) const {
  const std::string key = fold_name(name);
  std::size_t lo = 0, hi = count_;
  while (lo < hi) {  // the first folded name not below the key
    const std::size_t mid = lo + (hi - lo) / 2;
    if (fold_name(name_at(mid)) < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  std::size_t last = lo;
  while (last < count_ && fold_name(name_at(last)) == key) ++last;
  return {lo, last};
}

// Names beginning with the key stand together from the first name not below it, so their end can
// be searched by halves too. Folding drops a trailing space, so "san " finds "Santiago" as "san"
// does, and an empty prefix gives the whole atlas.
Atlas::Range Atlas::starting_with(std::string_view prefix) const {
  const std::string key = fold_name(prefix);
  const Range from = named(prefix);
  std::size_t lo = from.first, hi = count_;
  while (lo < hi) {  // the first folded name past those beginning with the key
    const std::size_t mid = lo + (hi - lo) / 2;
    if (fold_name(name_at(mid)).compare(0, key.size(), key) == 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return {from.first, lo};
}

std::vector<std::size_t> Atlas::similar(std::string_view name, std::size_t most) const {
  const std::string key = fold_name(name);
  // Short names allow one edit only, as two would change too much of a name of five letters.
  const std::size_t cap = key.size() <= 5 ? 1 : 2;
  std::vector<std::pair<std::size_t, std::size_t>> found;  // (distance, index)
  for (std::size_t i = 0; i < count_; ++i) {
    const std::string_view raw = name_at(i);
    // A rough test of the raw length spares folding names that are far off. The upper bound is
    // generous because an accented letter takes two or more bytes and usually folds to one: for
    // "london" (cap 2), names of 2 to 24 bytes go on.
    if (raw.size() + 2 * cap < key.size() || raw.size() > 2 * (key.size() + cap) + 8) continue;
    const std::size_t d = edit_distance(key, fold_name(raw), cap);
    if (d <= cap) found.emplace_back(d, i);
  }
  // The nearest first, then the most populous; one place a name.
  std::sort(found.begin(), found.end(), [&](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return place(x.second).population > place(y.second).population;
  });
  std::vector<std::size_t> out;
  std::vector<std::string> seen;
  for (const auto& [d, i] : found) {
    // Of several places with one folded name the first is kept, which the sort has made the most
    // populous.
    std::string folded = fold_name(name_at(i));
    if (std::find(seen.begin(), seen.end(), folded) != seen.end()) continue;
    seen.push_back(std::move(folded));
    out.push_back(i);
    if (out.size() == most) break;
  }
  return out;
}

namespace {

// True when a qualifier of a query ("FR", "US-IL", "IL", "Illinois") fits a place.
bool fits(const Place& p, std::string_view token) {
  if (equal_letters(token, p.country)) return true;
  // A token of two letters is compared with codes only. The test for an empty name matters because
  // a token such as "---" folds to nothing and would otherwise match a country whose name is not
  // known.
  if (token.size() > 2) {
    const std::string_view country = country_name(p.country);
    if (!country.empty() && fold_name(country) == fold_name(token)) return true;
  }
  if (!p.region.empty()) {
    if (equal_letters(token, p.region)) return true;
    // The joined form is two letters, a hyphen and the code: "US-IL" has 3 + 2 bytes. The length
    // is tested first, so token[2] and both parts exist.
    if (token.size() == 3 + p.region.size() && token[2] == '-' &&
        equal_letters(token.substr(0, 2), p.country) && equal_letters(token.substr(3), p.region)) {
      return true;
    }
    const std::string_view region = region_name(p.country, p.region);
    if (!region.empty() && fold_name(region) == fold_name(token)) return true;
  }
  return false;
}

// Removes plain spaces only. In find_place a tab cannot get this far, since is_text has refused
// it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A query that is text: valid UTF-8 without control characters.
bool is_text(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F) return false;
    // The length comes from the first byte. Zero marks a byte that cannot begin a sequence: a
    // continuation byte, 0xC0 or 0xC1, or one from 0xF5 up.
    std::size_t len = b < 0x80                ? 1
                      : b >= 0xC2 && b < 0xE0 ? 2
                      : b >= 0xE0 && b < 0xF0 ? 3
                      : b >= 0xF0 && b < 0xF5 ? 4
                                              : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

std::string in_quotes(std::string_view s) {
  return "'" + std::string(s) + "'";
}

}  // namespace

// Splits the query at its commas into a name and qualifiers, looks the name up, and keeps the
// places that every qualifier fits. The result starts as malformed, so the early returns need only
// set a message.
PlaceQuery find_place(const Atlas& atlas, std::string_view query) {
  PlaceQuery q;
  q.result = PlaceQuery::Result::malformed;
  if (query.size() > kLongestPlaceQuery) {
    q.message = "a place name of " + std::to_string(query.size()) + " bytes (at most " +
                std::to_string(kLongestPlaceQuery) + ")";
    return q;
  }
  if (!is_text(query)) {
    q.message = "a place name must be text (UTF-8, no control characters)";
    return q;
  }
  const std::size_t comma = query.find(',');
  const std::string_view name = trimmed(query.substr(0, comma));
  // Tested after folding, so a name of punctuation alone, such as "-", counts as empty too.
  if (fold_name(name).empty()) {
    q.message = "an empty place name";
    return q;
  }
  std::vector<std::string_view> tokens;
  for (std::size_t at = comma; at != std::string_view::npos;) {
    const std::size_t next = query.find(',', at + 1);
    // At the last qualifier `next` is npos and the length is huge, but substr cuts it at the
    // query's end. "Paris," leaves an empty token and is malformed.
    const std::string_view t = trimmed(query.substr(at + 1, next - at - 1));
    if (t.empty()) {
      q.message = "an empty country or region after ',' in " + in_quotes(query);
      return q;
    }
    tokens.push_back(t);
    at = next;
  }

  // A name that no place bears may be a city's without the word: New York is "New York City".
  Atlas::Range range = atlas.named(name);
  // Tried only when the name itself finds nothing. A known name whose qualifiers do not fit is not
  // retried in this way.
  if (range.size() == 0) range = atlas.named(std::string(name) + " city");
  std::vector<Place> all;
  // The order by falling population carries over to `all` and q.places, and the choice at the end
  // relies on it.
  for (std::size_t i = range.first; i < range.last; ++i) all.push_back(atlas.place(i));
  for (const Place& p : all) {
    if (std::all_of(tokens.begin(), tokens.end(), [&](auto t) { return fits(p, t); })) {
      q.places.push_back(p);
    }
  }
  if (q.places.empty()) {
    q.result = PlaceQuery::Result::unknown;
    std::string hint;
    // The name is known but no bearer fits the qualifiers. There must be at least one qualifier
    // here, since without any each bearer would have fitted, so `comma` is a real position below.
    // All bearers are returned, though the hint names at most five.
    if (!all.empty()) {
      hint = " (there is one in";
      for (std::size_t k = 0; k < all.size() && k < 5; ++k) {
        const std::string label = all[k].label();
        hint += (k == 0 ? " " : ", ") + label.substr(label.rfind(", ") + 2);
      }
      hint += all.size() > 5 ? " and " + std::to_string(all.size() - 5) + " more)" : ")";
      q.places = std::move(all);
      q.message = "no place " + in_quotes(name) + " in " +
                  in_quotes(trimmed(query.substr(comma + 1))) + hint;
      return q;
    }
    for (std::size_t i : atlas.similar(name, 5)) q.places.push_back(atlas.place(i));
    if (!q.places.empty()) {
      hint = " (did you mean";
      for (std::size_t k = 0; k < q.places.size(); ++k) {
        hint += (k == 0 ? " " : ", ") + q.places[k].label();
      }
      hint += "?)";
    }
    q.message = "unknown place " + in_quotes(name) + hint;
    return q;
  }
  // The second place is the largest rival, so comparing with it is enough. Without the test for a
  // population above zero, two places of population 0 would pass as 0 >= 0 and the first would be
  // taken as clearly meant.
  if (q.places.size() == 1 ||
      (q.places[0].population > 0 &&
       q.places[0].population / kClearlyMeantFactor >= q.places[1].population)) {
    q.result = PlaceQuery::Result::found;
    q.places.resize(1);
    return q;
  }
  // All the fitting places stay in q.places for the caller to choose from, and the message offers
  // the most populous one's label as the example.
  q.result = PlaceQuery::Result::ambiguous;
  q.message = in_quotes(query) + " names " + std::to_string(q.places.size()) +
              " places: add the country or region, as in " + in_quotes(q.places[0].label());
  return q;
}

}  // namespace astrekon::atlas
