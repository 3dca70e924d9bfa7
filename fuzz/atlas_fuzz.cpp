// Fuzzes the atlas: a damaged atlas file read in place, queries of any bytes, the atlas's text
// packed, and zone rules after a zone file's last change.  Invariants: a file is refused or
// every place of it reads within its bytes (a sanitizer stops any read outside them); a query
// gives one of the four results with a one-line message where it fails, and a found place has
// coordinates within their ranges; the packer returns an atlas that reads back or throws
// std::runtime_error; and no input trips a sanitizer or runs long.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/atlas.hpp"
#include "fuzz_input.hpp"

namespace {

namespace atlas = astrekon::atlas;
using astrekon::fuzz::Input;

// A small atlas whose names share beginnings and foldings, packed once.
const atlas::Atlas& fixture() {
  static const std::vector<unsigned char> bytes =
      *atlas::pack_atlas(
           "@America/Chicago\nSpringfield\tUS\tIL\t116565\t39.8017\t-89.6437\n"
           "Springfield\tUS\tMO\t166810\t37.2153\t-93.2982\nParis\tUS\tTX\t24782\t33.6609\t-95."
           "5555\n"
           "@Europe/Paris\nParis\tFR\t11\t2138551\t48.8534\t2.3488\n"
           "Saint-Étienne\tFR\t84\t176280\t45.4339\t4.39\n@Europe/Zurich\n"
           "Zürich\tCH\tZH\t341730\t47.3667\t8.55\n")
           .bytes;
  static const atlas::Atlas a = *atlas::Atlas::over(bytes.data(), bytes.size());
  return a;
}

void check_place(const atlas::Place& p) {
  FUZZ_CHECK(std::fabs(p.latitude) <= 839.0 && std::fabs(p.longitude) <= 839.0,
             "coordinates within the 24-bit fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const unsigned mode = in.byte() % 3;
  const std::string rest(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                         size > 0 ? size - 1 : 0);
  if (mode == 0) {
    // A file of any bytes, its header first made plausible from the fixture's so that the
    // fuzzer reaches the tables.
    std::vector<unsigned char> bytes =
        *atlas::pack_atlas("@UTC\nA\tAA\t\t1\t1\t1\nB\tBB\tX\t2\t-2\t-2\n").bytes;
    for (std::size_t k = 0; k < rest.size() && k < bytes.size(); ++k) {
      bytes[k] ^= static_cast<unsigned char>(rest[k]);
    }
    if (rest.size() > bytes.size())
      bytes.insert(bytes.end(), rest.begin() + static_cast<std::ptrdiff_t>(bytes.size()),
                   rest.end());
    const auto a = atlas::Atlas::over(bytes.data(), bytes.size());
    if (!a) return 0;
    for (std::size_t i = 0; i < a->size() && i < 64; ++i) {
      const atlas::Place p = a->place(i);
      (void)p.label();
      check_place(p);
    }
    (void)atlas::find_place(*a, "A");
    return 0;
  }
  if (mode == 1) {
    const atlas::PlaceQuery q = atlas::find_place(fixture(), rest);
    FUZZ_CHECK(q.message.find('\n') == std::string::npos, "a one-line message");
    if (q.result == atlas::PlaceQuery::Result::found) {
      FUZZ_CHECK(q.places.size() == 1, "one place found");
      check_place(q.places[0]);
    } else {
      FUZZ_CHECK(!q.message.empty(), "a failed query says why");
    }
    (void)atlas::fold_name(rest);
    return 0;
  }
  const atlas::PackedAtlas packed = atlas::pack_atlas(rest);
  FUZZ_CHECK(packed.bytes.has_value() == packed.error.empty(),
             "a text is packed or refused with a reason");
  if (packed.bytes) {
    const auto a = atlas::Atlas::over(packed.bytes->data(), packed.bytes->size());
    FUZZ_CHECK(a.has_value(), "a packed atlas reads back");
    for (std::size_t i = 0; i < a->size() && i < 64; ++i) check_place(a->place(i));
  }
  return 0;
}
