// The table of aspects: names, glyphs, angles, default orbs and colours, one row per aspect in
// the order of the Aspect enumeration.  Everything that names, draws or searches an aspect
// reads it from here.
#include <array>
#include <cctype>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "astrekon/aspects.hpp"

namespace astrekon {
namespace {

// The default orbs are those of common modern Western practice: wide for the conjunction and
// the opposition, narrower for the other major aspects, two degrees for the minor ones, and
// wider for the major aspects when the Sun or the Moon takes part.
constexpr std::array<AspectDefinition, kAspectCount> kAspects = {{
    {Aspect::Conjunction, "conjunction", "\u260C", 0.0, 8.0, 10.0, "#b8860b"},
    {Aspect::Sextile, "sextile", "\u26B9", 60.0, 5.0, 6.0, "#1e6fd9"},
    {Aspect::Square, "square", "\u25A1", 90.0, 7.0, 8.0, "#d62828"},
    {Aspect::Trine, "trine", "\u25B3", 120.0, 7.0, 8.0, "#1e6fd9"},
    {Aspect::Opposition, "opposition", "\u260D", 180.0, 8.0, 10.0, "#d62828"},
    {Aspect::Semisextile, "semisextile", "\u26BA", 30.0, 2.0, 2.0, "#2e9e4f"},
    {Aspect::Semisquare, "semisquare", "\u2220", 45.0, 2.0, 2.0, "#e07b00"},
    {Aspect::Sesquiquadrate, "sesquiquadrate", "\u26BC", 135.0, 2.0, 2.0, "#e07b00"},
    {Aspect::Quincunx, "quincunx", "\u26BB", 150.0, 3.0, 3.0, "#2e9e4f"},
    {Aspect::Quintile, "quintile", "Q", 72.0, 2.0, 2.0, "#8e44ad"},
    {Aspect::Biquintile, "biquintile", "bQ", 144.0, 2.0, 2.0, "#8e44ad"},
}};

constexpr bool rows_in_enumeration_order() {
  for (std::size_t i = 0; i < kAspects.size(); ++i) {
    if (static_cast<std::size_t>(index(kAspects[i].aspect)) != i) return false;
  }
  return true;
}
static_assert(rows_in_enumeration_order(), "one row per aspect, in the enumeration's order");

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const AspectDefinition& definition(Aspect aspect) {
  return kAspects[static_cast<std::size_t>(index(aspect))];
}

std::string_view name(Aspect aspect) {
  return definition(aspect).name;
}

std::optional<Aspect> aspect_named(std::string_view text) {
  for (const AspectDefinition& d : kAspects) {
    if (same_letters(text, d.name)) return d.aspect;
  }
  return std::nullopt;
}

double orb_of(const AspectOptions& options, Aspect aspect, bool luminary) {
  const auto i = static_cast<std::size_t>(index(aspect));
  const double given = luminary ? options.luminary_orbs[i] : options.orbs[i];
  if (given == kDefaultOrb) return luminary ? kAspects[i].luminary_orb : kAspects[i].orb;
  if (!(given >= 0.0 && given <= kMaxOrb)) return std::numeric_limits<double>::quiet_NaN();
  return given;
}

}  // namespace astrekon
