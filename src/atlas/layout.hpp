// The atlas file's layout, shared by its reader (places.cpp) and its writer (pack.cpp).
//
// Layout (little-endian; docs/atlas.md gives it for other readers):
//   0  "ASTKATL1"                              magic and version
//   8  u32 places, u32 zones, u32 regions
//  20  u32 zone table, u32 region table, u32 names   (byte offsets in the file)
//  32  places x 18 bytes, sorted by folded name, then by falling population:
//        u32 name, u16 zone, u16 region, u32 population, i24 latitude, i24 longitude
//        (the name an offset into the names, the coordinates in units of 1e-4 degree)
//      zones x u32 (offsets of their names), regions x 6 bytes (two letters of the country,
//      u32 offset of the GeoNames code)
//      names: UTF-8 texts, each ended by a zero byte; the file ends with one.
#ifndef ASTREKON_ATLAS_LAYOUT_HPP
#define ASTREKON_ATLAS_LAYOUT_HPP

#include <cstddef>

namespace astrekon::atlas::layout {

constexpr char kMagic[8] = {'A', 'S', 'T', 'K', 'A', 'T', 'L', '1'};
constexpr std::size_t kHeader = 32;
constexpr std::size_t kRecord = 18;
constexpr std::size_t kRegionEntry = 6;
constexpr double kCoordinateUnit = 1e-4;  // degrees

}  // namespace astrekon::atlas::layout

#endif
