// The symbols of the twelve signs and of the fifteen bodies, as SVG path data, so that a drawing
// shows the same picture in every viewer without a font.
//
// Each symbol is drawn as strokes (no fill) in a box of 20 by 20 user units centred on the
// origin, y downwards as in SVG: scale and translate it to place it.  The strokes are meant for
// a width of about 1.6 units at this size.
#ifndef ASTREKON_RENDER_GLYPHS_HPP
#define ASTREKON_RENDER_GLYPHS_HPP

#include <string_view>

namespace astrekon::render {

inline constexpr double kGlyphBox = 20.0;  // user units, the side of a symbol's box
inline constexpr double kGlyphStroke = 1.6;

// The sign symbols, Aries (0) to Pisces (11).
std::string_view sign_glyph(int sign);

// The body symbols by body index, 1 (the Sun) to 15 (Vesta), and the chart points' by their
// number (ChartPoint, 18 the mean node to 25 Spirit); an empty view for any other index.
std::string_view body_glyph(int body);

// The mark of a retrograde body.
std::string_view retrograde_glyph();

}  // namespace astrekon::render

#endif
