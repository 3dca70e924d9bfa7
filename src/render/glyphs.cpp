#include "render/glyphs.hpp"

#include <array>

namespace astrekon::render {
namespace {

constexpr std::array<std::string_view, 12> kSigns = {
    // Aries: the ram's horns springing from one stem
    "M0 8 L0 -2 C0 -7 -2 -9 -5 -9 C-8 -9 -9.5 -6 -8 -3.5 M0 -2 C0 -7 2 -9 5 -9 C8 -9 9.5 -6 8 "
    "-3.5",
    // Taurus: a circle under the horns
    "M-5 3 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0 M-8.5 -8.5 C-7 -3 -3.5 -2 0 -2 C3.5 -2 7 -3 8.5 "
    "-8.5",
    // Gemini: two pillars between two arcs
    "M-8 -8 Q0 -5 8 -8 M-8 8 Q0 5 8 8 M-3.5 -6.3 L-3.5 6.3 M3.5 -6.3 L3.5 6.3",
    // Cancer: two claws, each a small circle with its tail
    "M-7.5 -3 a3 3 0 1 0 6 0 a3 3 0 1 0 -6 0 M-4.5 -6 C1 -8.5 6 -7.5 8.5 -3 M1.5 3 a3 3 0 1 0 6 0 "
    "a3 3 0 1 0 -6 0 M4.5 6 C-1 8.5 -6 7.5 -8.5 3",
    // Leo: a small circle and the mane's loop
    "M-8 5 a3 3 0 1 0 6 0 a3 3 0 1 0 -6 0 M-2 5 C-2 1 -5 -2 -5 -5 C-5 -8.5 -1.5 -9.5 1 -9.5 C4.5 "
    "-9.5 6 -7 5.5 -4 C5 -1 2 2 2.5 5.5 C3 8.5 7 9 8.5 6",
    // Virgo: three stems, the last with a closed loop
    "M-8.5 -6 L-8.5 6.5 M-8.5 -4 C-8.5 -7.5 -3.5 -7.5 -3.5 -4 L-3.5 6.5 M-3.5 -4 C-3.5 -7.5 1.5 "
    "-7.5 1.5 -4 L1.5 4 C1.5 9 9 9 8.5 3 C8 -0.5 3.5 0 2.5 5 L0.5 9.5",
    // Libra: the scales' beam over a line
    "M-9 7 L9 7 M-9 3 L-3.5 3 C-6 0.5 -5.5 -7 0 -7 C5.5 -7 6 0.5 3.5 3 L9 3",
    // Scorpio: three stems, the last with an arrowed tail
    "M-8.5 -6 L-8.5 6.5 M-8.5 -4 C-8.5 -7.5 -4 -7.5 -4 -4 L-4 6.5 M-4 -4 C-4 -7.5 0.5 -7.5 0.5 -4 "
    "L0.5 5 C0.5 7.5 2.5 8 5 8 L9 8 M6.5 5.5 L9 8 L6.5 10",
    // Sagittarius: the archer's arrow
    "M-8.5 8.5 L8.5 -8.5 M1 -8.5 L8.5 -8.5 L8.5 -1 M-6 -1.5 L1.5 6",
    // Capricorn: the goat's horn and the fish's tail
    "M-9 -7 C-7 -7 -5.5 -3 -5.5 6.5 M-5.5 6.5 C-5.5 -2 -2.5 -8 1 -6 C3.5 -4.5 3 0 3 4 C3 9 9 9 "
    "9 5 C9 1.5 4 1 3 5.5 C2.5 8 0 9.5 -2.5 9.5",
    // Aquarius: two waves
    "M-9.5 -1 L-6.3 -4.5 L-3.2 -1 L0 -4.5 L3.2 -1 L6.3 -4.5 L9.5 -1 M-9.5 5.5 L-6.3 2 L-3.2 5.5 "
    "L0 2 L3.2 5.5 L6.3 2 L9.5 5.5",
    // Pisces: two fishes bound together
    "M-7.5 -8.5 C-2.5 -4.5 -2.5 4.5 -7.5 8.5 M7.5 -8.5 C2.5 -4.5 2.5 4.5 7.5 8.5 M-4.5 0 L4.5 0",
};

constexpr std::array<std::string_view, 16> kBodies = {
    "",
    // Sun: a circle with its centre
    "M-7.5 0 a7.5 7.5 0 1 0 15 0 a7.5 7.5 0 1 0 -15 0 M-1 0 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0",
    // Moon: a crescent opening to the left
    "M2 -8.5 A8.5 8.5 0 1 0 2 8.5 A11 11 0 0 1 2 -8.5 Z",
    // Mercury: the horns over a circle over a cross
    "M-4.5 -9.5 A4.5 4.5 0 0 0 4.5 -9.5 M-4 -2 a4 4 0 1 0 8 0 a4 4 0 1 0 -8 0 M0 2 L0 9.5 M-3.5 "
    "6 L3.5 6",
    // Venus: a circle over a cross
    "M-5 -3.5 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0 M0 1.5 L0 9.5 M-3.5 6 L3.5 6",
    // Mars: a circle with an arrow to the upper right
    "M-8 3 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0 M0.5 -0.5 L8 -8 M2.5 -8 L8 -8 L8 -2.5",
    // Jupiter: the crescent-like four
    "M-7.5 -5.5 C-7.5 -9.5 -1 -9.5 -1 -5 C-1 -1 -5.5 2.5 -8 4 L7.5 4 M3.5 -9 L3.5 9.5",
    // Saturn: the cross with its sickle
    "M-4 -9.5 L-4 4 M-7 -6.5 L-1 -6.5 M-4 -0.5 C-4 -4.5 4.5 -4.5 4.5 0.5 C4.5 3.5 1.5 5 1.5 7 C1.5 "
    "9.5 4 9.5 5 8.5",
    // Uranus: two uprights joined, a stem and a small orb
    "M-6.5 -8.5 L-6.5 4 M6.5 -8.5 L6.5 4 M-6.5 -2.5 L6.5 -2.5 M0 -8.5 L0 4.5 M-2 7 a2 2 0 1 0 4 0 "
    "a2 2 0 1 0 -4 0",
    // Neptune: the trident
    "M-7 -8 C-7 -0.5 7 -0.5 7 -8 M0 -9.5 L0 9.5 M-3.5 6 L3.5 6 M-8.5 -6 L-7 -8.5 L-5.5 -6 M5.5 -6 "
    "L7 -8.5 L8.5 -6 M-1.5 -7 L0 -9.5 L1.5 -7",
    // Pluto: an orb over a crescent over a cross
    "M-6.5 -6.5 A6.5 6.5 0 0 0 6.5 -6.5 M-2.5 -7 a2.5 2.5 0 1 0 5 0 a2.5 2.5 0 1 0 -5 0 M0 0 L0 "
    "9.5 M-3.5 5.5 L3.5 5.5",
    // Chiron: a key, the letter K over an orb
    "M-2 -9.5 L-2 3 M-2 -3.2 L4.5 -9.5 M-2 -3.2 L4.5 3 M-4.5 6.5 a2.5 2.5 0 1 0 5 0 a2.5 2.5 0 1 "
    "0 -5 0",
    // Ceres: a sickle over a cross
    "M-4 -6.5 A4 4 0 1 1 0 -2.5 L0 9.5 M-3.5 5.5 L3.5 5.5",
    // Pallas: a lozenge over a cross
    "M0 -9.5 L4.5 -5 L0 -0.5 L-4.5 -5 Z M0 -0.5 L0 9.5 M-3.5 5.5 L3.5 5.5",
    // Juno: a star over a cross
    "M0 -9.5 L0 -0.5 M-4.5 -5 L4.5 -5 M-3.2 -8.2 L3.2 -1.8 M3.2 -8.2 L-3.2 -1.8 M0 -0.5 L0 9.5 "
    "M-3.5 5.5 L3.5 5.5",
    // Vesta: the hearth with its flame
    "M-7 -3 L0 8.5 L7 -3 M0 -9.5 C-3 -7 2.5 -5.5 0 -2.5",
};

// The chart's points by their number (ChartPoint): 18 the mean node to 25 the lot of Spirit.
constexpr int kFirstPoint = 18;
constexpr std::array<std::string_view, 8> kPoints = {
    // Mean and true north node: a horseshoe open below, its feet two small rings
    "M-5 5 C-9.5 -3 -5 -8.5 0 -8.5 C5 -8.5 9.5 -3 5 5 M-7 7 a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0 M3 7 "
    "a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0",
    "M-5 5 C-9.5 -3 -5 -8.5 0 -8.5 C5 -8.5 9.5 -3 5 5 M-7 7 a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0 M3 7 "
    "a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0",
    // Mean and true south node: the same turned over
    "M-5 -5 C-9.5 3 -5 8.5 0 8.5 C5 8.5 9.5 3 5 -5 M-7 -7 a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0 M3 -7 "
    "a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0",
    "M-5 -5 C-9.5 3 -5 8.5 0 8.5 C5 8.5 9.5 3 5 -5 M-7 -7 a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0 M3 -7 "
    "a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0",
    // Lilith, mean and osculating: a crescent over a cross
    "M2 -9.5 A5.5 5.5 0 1 0 2 1.5 A7 7 0 0 1 2 -9.5 Z M-1.5 1.5 L-1.5 9.5 M-5 6 L2 6",
    "M2 -9.5 A5.5 5.5 0 1 0 2 1.5 A7 7 0 0 1 2 -9.5 Z M-1.5 1.5 L-1.5 9.5 M-5 6 L2 6",
    // Fortune: a circle crossed diagonally
    "M-7.5 0 a7.5 7.5 0 1 0 15 0 a7.5 7.5 0 1 0 -15 0 M-5.3 -5.3 L5.3 5.3 M5.3 -5.3 L-5.3 5.3",
    // Spirit: a circle with an upright through it
    "M-7.5 0 a7.5 7.5 0 1 0 15 0 a7.5 7.5 0 1 0 -15 0 M0 -9.5 L0 9.5",
};

}  // namespace

std::string_view retrograde_glyph() {
  // An R whose leg is crossed, the mark of a body moving backwards
  return "M-4 8 L-4 -8 L1.5 -8 C6 -8 6 -0.5 1.5 -0.5 L-4 -0.5 M-0.5 -0.5 L6.5 8.5 M1 6.5 L6.5 "
         "2.5";
}

std::string_view sign_glyph(int sign) {
  return sign >= 0 && sign < 12 ? kSigns[static_cast<std::size_t>(sign)] : std::string_view{};
}

std::string_view body_glyph(int body) {
  if (body >= kFirstPoint && body < kFirstPoint + static_cast<int>(kPoints.size())) {
    return kPoints[static_cast<std::size_t>(body - kFirstPoint)];
  }
  return body >= 1 && body <= 15 ? kBodies[static_cast<std::size_t>(body)] : std::string_view{};
}

}  // namespace astrekon::render
