// ASTREKON: a moment read from its text, ISO 8601 as the tool and the Python package take it.
#ifndef ASTREKON_MOMENT_TEXT_HPP
#define ASTREKON_MOMENT_TEXT_HPP

#include <optional>
#include <string>
#include <string_view>

#include "astrekon/astrekon.h"

namespace astrekon {

// What reading a moment's text gave: the Julian day, or why there is none.
struct MomentText {
  std::optional<double> julian_day;  // on the time scale the text is meant in (UT, or TT)
  std::string error;                 // one line, without the text itself; empty when read
};

// The Julian day of a text YYYY-MM-DD, optionally followed by T (or t or a space) and HH:MM,
// HH:MM:SS or HH:MM:SS.fff (',' also), and then Z or an offset from UTC +HH, +HH:MM or +HHMM
// (or -), the offset being taken away.  Years have at least four digits and may be signed
// (-0500 is 501 BC); dates are on the calendar of julian_day (Julian before 1582-10-15), years
// kMinYear..kMaxYear; a second of 60 is taken only in a leap second: 23:59:60 UTC (or the
// same moment at the text's offset) on a day that the IERS list says ended with one.
// Given:   text
// Returns: the Julian day, or an error naming the field that is wrong.
ASTREKON_API MomentText read_moment(std::string_view text);

}  // namespace astrekon

#endif
