// Numbers as the astrekon tool writes them.
#ifndef ASTREKON_TOOLS_CLI_NUMBERS_HPP
#define ASTREKON_TOOLS_CLI_NUMBERS_HPP

#include <string>

namespace astrekon::cli {

// Numbers as printf writes them in the C locale, by std::to_chars (the same text, faster):
// x with `decimals` digits after the point ("%.{decimals}f"), appended or returned, and x with
// `digits` significant digits ("%.{digits}g"), appended or returned.
void put_fixed(std::string& out, double x, int decimals);
std::string fixed_text(double x, int decimals);
void put_general(std::string& out, double x, int digits);
std::string general_text(double x, int digits);

// Appends x in the fewest digits that read back as x exactly (std::to_chars's shortest form).
void put_shortest(std::string& out, double x);

// Appends n in decimal, with zeros on the left to `digits` digits: printf's %0{digits}d.
void put_int(std::string& out, long long n, int digits = 1);

}  // namespace astrekon::cli

#endif
