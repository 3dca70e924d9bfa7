// MOONVAL's periodic sums in one pass: the same terms, arguments and order of summation as the
// term-by-term sums of lunar_series.hpp, and so the same bits, for less work.
#ifndef ASTREKON_ENGINE_MOON_LUNAR_SUMS_HPP
#define ASTREKON_ENGINE_MOON_LUNAR_SUMS_HPP

#include "engine/moon/lunar_series.hpp"

namespace astrekon::detail {

// The periodic sums of one moment.
struct LunarSums {
  float longitude;           // lunar_longitude_sum, degrees
  double latitude;           // lunar_latitude_sum, degrees
  double refitted_latitude;  // refitted_latitude_sum, degrees (0 when not asked for)
  double distance;           // lunar_distance_sum, kilometres
  float node;                // true_node_sum, arcseconds
};

// Given:   a         the fundamental arguments (lunar_arguments)
//          refitted  true: the refitted latitude rows' sum as well
// Returns: each sum with the bits of its term-by-term function.  Each term's argument is
//          formed as series_argument forms it, at once for every row (the multipliers are
//          constants here); the longitude's sine and the distance's cosine of a row come from
//          one joint call; a node term whose argument is that of a longitude row, or its
//          negative, takes that row's sine (elem::sin is odd, bit for bit); then the sums are
//          taken in their written orders.
LunarSums lunar_sums(const LunarArguments& a, bool refitted);

}  // namespace astrekon::detail

#endif
