// Where the labels of a ring stand: spread apart along the ring, each as near its longitude as
// that allows, and kept clear of the lines that cross the ring (the chart's axes).
#ifndef ASTREKON_RENDER_WHEEL_LAYOUT_HPP
#define ASTREKON_RENDER_WHEEL_LAYOUT_HPP

#include <vector>

namespace astrekon::render {

// The angles along the ring at which labels of the given longitudes stand so that no two are
// closer than `separation` degrees, each as near its longitude as that allows; the longitudes
// in any order, the result in the same order.  At most 360 / separation labels fit: beyond that
// they are spread evenly.
std::vector<double> spread_labels(const std::vector<double>& longitudes, double separation);

// As spread_labels, and no label closer than `clearance` degrees to any of the `keep_clear`
// longitudes (lines crossing the ring).  A label stays between the same two lines as its
// longitude while they have room for it, else it goes to the nearest room beside them; when
// the ring has no room for all, they are spread as spread_labels spreads them.
std::vector<double> spread_labels(const std::vector<double>& longitudes, double separation,
                                  const std::vector<double>& keep_clear, double clearance);

}  // namespace astrekon::render

#endif
