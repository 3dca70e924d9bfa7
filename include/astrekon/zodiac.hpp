// The names of the zodiac's signs and of the bodies as written on tables, files and charts:
// the signs' full names, three-letter abbreviations and glyphs, the bodies' glyphs, and the
// note that goes with a minor body placed outside its fitted range.  Header only, constexpr
// data: the tool's tables, CSV and JSON, its graphic ephemeris and the chart wheel all read
// these, so a name is written once.
#ifndef ASTREKON_ZODIAC_HPP
#define ASTREKON_ZODIAC_HPP

#include <string_view>

#include "astrekon/astrekon.hpp"

namespace astrekon {

// The signs, 0 Aries .. 11 Pisces, each 30 degrees of ecliptic longitude from 0 at Aries.
inline constexpr int kSignCount = 12;

// The full names: "Aries" .. "Pisces".
inline constexpr std::string_view kSignNames[kSignCount] = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// The three-letter abbreviations of tables, CSV and JSON: "Ari" .. "Pis".
inline constexpr std::string_view kSignAbbreviations[kSignCount] = {
    "Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};

// The glyphs, UTF-8, U+2648 ARIES .. U+2653 PISCES.
inline constexpr std::string_view kSignGlyphs[kSignCount] = {
    "\u2648", "\u2649", "\u264A", "\u264B", "\u264C", "\u264D",
    "\u264E", "\u264F", "\u2650", "\u2651", "\u2652", "\u2653"};

// The glyphs of the bodies, UTF-8, indexed like Body (slot 0 unused): the Sun U+2609, the Moon
// U+263D, Mercury to Pluto U+263F..U+2647 (the Earth's U+2641 skipped), Chiron U+26B7, Ceres,
// Pallas, Juno and Vesta U+26B3..U+26B6.
inline constexpr std::string_view kBodyGlyphs[kBodySlots] = {
    "",       "\u2609", "\u263D", "\u263F", "\u2640", "\u2642", "\u2643", "\u2644",
    "\u2645", "\u2646", "\u2647", "\u26B7", "\u26B3", "\u26B4", "\u26B5", "\u26B6"};

// The span over which Chiron and the four asteroids are fitted, and the note that marks (with
// an asterisk) a minor body placed outside it.
inline constexpr std::string_view kFittedSpan = "1899-12-31 12:00 to 2000-01-01 12:00 TT";
inline constexpr std::string_view kFittedRangeNote =
    "* outside its fitted range 1899-12-31 12:00 to 2000-01-01 12:00 TT: placed from mean "
    "elements only, off by degrees to tens of degrees";
static_assert(kFittedRangeNote.substr(27, kFittedSpan.size()) == kFittedSpan,
              "the note names the fitted span");

}  // namespace astrekon

#endif
