// Names folded for comparison (see fold_name in atlas.hpp).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "astrekon/atlas.hpp"

namespace astrekon::atlas {
namespace {

// The base letters of U+00C0..U+017F ('_': kept as it is; '1'..'6': the two-letter foldings
// below).  Read in rows of sixteen code points.
constexpr std::string_view kLatin =
    "aaaaaaaceeeeiiii"   // U+00C0 À..Ï    (Æ: '1')
    "dnooooo_ouuuuy2s"   // U+00D0 Ð..ß    (Þ: '2', ß: 's' doubled below)
    "aaaaaaaceeeeiiii"   // U+00E0 à..ï
    "dnooooo_ouuuuy2y"   // U+00F0 ð..ÿ
    "aaaaaaccccccccdd"   // U+0100
    "ddeeeeeeeeeegggg"   // U+0110
    "gggghhhhiiiiiiii"   // U+0120
    "ii33jjkkklllllll"   // U+0130 (Ĳ ĳ: '3')
    "lllnnnnnnnnnoooo"   // U+0140
    "oo44rrrrrrssssss"   // U+0150 (Œ œ: '4')
    "ssttttttuuuuuuuu"   // U+0160
    "uuuuwwyyyzzzzzzs";  // U+0170
static_assert(kLatin.size() == 0x180 - 0xC0);
constexpr std::array<std::string_view, 5> kPairs{"ae", "th", "ij", "oe", "ss"};

// A code point's folding appended to `out`; false when it is not a Latin letter it knows.
bool fold_latin(std::uint32_t c, std::string& out) {
  char base = '\0';
  if (c >= 0xC0 && c <= 0x17F) {
    if (c == 0xC6 || c == 0xE6) {
      out += kPairs[0];
      return true;
    }
    if (c == 0xDF) {
      out += kPairs[4];
      return true;
    }
    base = kLatin[c - 0xC0];
    if (base == '_') return false;
  } else if (c == 0x218 || c == 0x219) {
    base = 's';  // Ș ș
  } else if (c == 0x21A || c == 0x21B) {
    base = 't';  // Ț ț
  } else if (c == 0x1A0 || c == 0x1A1) {
    base = 'o';  // Ơ ơ
  } else if (c == 0x1AF || c == 0x1B0) {
    base = 'u';                             // Ư ư
  } else if (c >= 0x1EA0 && c <= 0x1EF9) {  // the Vietnamese letters with two marks
    base = c <= 0x1EB7   ? 'a'
           : c <= 0x1EC7 ? 'e'
           : c <= 0x1ECB ? 'i'
           : c <= 0x1EE3 ? 'o'
           : c <= 0x1EF1 ? 'u'
                         : 'y';
  } else if (c == 0x110 || c == 0x111) {
    base = 'd';
  }
  if (base == '\0') return false;
  if (base >= '1' && base <= '4') {
    out += kPairs[static_cast<std::size_t>(base - '1')];
  } else {
    out += base;
  }
  return true;
}

}  // namespace

std::string fold_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  bool space = false;
  const auto put_space = [&] {
    if (!out.empty()) space = true;
  };
  for (std::size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    // One UTF-8 sequence; a malformed byte stands for itself.
    std::size_t len = 1;
    std::uint32_t c = b;
    if (b >= 0xC0 && b < 0xF8) {
      len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (i + len <= name.size()) {
        c = b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
          const auto t = static_cast<unsigned char>(name[i + k]);
          if ((t & 0xC0) != 0x80) {
            len = 1;
            c = b;
            break;
          }
          c = (c << 6) | (t & 0x3F);
        }
      } else {
        len = 1;
      }
    }
    const std::string_view raw = name.substr(i, len);
    i += len;
    if (c == ' ' || c == '-' || c == '.' || c == '\'' || c == '\t' || c == 0x2019 || c == 0x2010 ||
        c == 0x2013 || c == 0xA0 || c == 0x60 || c == 0xB4 || c == 0x2BB || c == 0x2BC) {
      put_space();
      continue;
    }
    if (c >= 0x300 && c <= 0x36F) continue;  // combining marks
    if (space) {
      out += ' ';
      space = false;
    }
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (!fold_latin(c, out)) {
      out += raw;
    }
  }
  return out;
}

}  // namespace astrekon::atlas
