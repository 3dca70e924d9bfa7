// The chart's part of the tool's output: the place, the zone and local time, the zodiac, the
// sidereal time, the angles, the cusps and each body's house.
#ifndef ASTREKON_TOOLS_CLI_CHART_HPP
#define ASTREKON_TOOLS_CLI_CHART_HPP

#include <cstdio>
#include <string>

#include "cli_output.hpp"

namespace astrekon::cli {

// The lines above the single moment's table of bodies: the local time, the offset (as typed) or
// the sidereal zodiac with its ayanamsa, and with a place its sidereal time, angles and cusps.
void write_chart_lines(std::FILE* out, const Config& c, const Row& r, TextStyle style);

// A place as "52.5200N 13.4050E".
std::string place_text(const astrekon::Place& p);
// The place of the run: "Berlin, DE-16 (52.5244N 13.4105E)" for a named place, else its
// coordinates.
std::string place_title(const Config& c);
// A local time as "1987-06-14 14:30:00 CEST (UTC+02:00, Europe/Berlin)".
std::string local_text(const ZonedTime& z);

// The house of a body in the row's chart (house 1..12 and the degrees past its cusp; house 0
// without one).
astrekon::HousePosition house_of_body(const Row& r, const astrekon::BodyPosition& b);

// The CSV columns of the chart (each with its leading comma; none without a place, zone or
// sidereal zodiac), and the row's values for them.
std::string chart_csv_header(const Config& c);
std::string chart_csv_fields(const Config& c, const Row& r);

// The JSON members of the chart, each with its leading comma: zone and local_time with a zone,
// sidereal with a sidereal zodiac, place, sidereal_time, armc, angles and houses with a place.
std::string chart_json_members(const Config& c, const Row& r);

}  // namespace astrekon::cli

#endif
