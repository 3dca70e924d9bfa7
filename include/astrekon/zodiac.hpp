// The names of the zodiac's signs as written on tables, files and charts: their full names and
// three-letter abbreviations, and the note that goes with a minor body placed outside its
// fitted range.  Header only, constexpr data: the tool's tables, CSV and JSON, its graphic
// ephemeris, the chart wheel and the Python module all read these, so a name is written once
// (the bodies' names are astrekon::name; the wheel draws the signs' and bodies' symbols as
// paths, render/glyphs.cpp).
#ifndef ASTREKON_ZODIAC_HPP
#define ASTREKON_ZODIAC_HPP

#include <string_view>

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
