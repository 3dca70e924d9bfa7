// Prints the project's elementary functions of the arguments read from standard input, for
// tools/elementary_accuracy.py.  Each input line is a function's name and one or two arguments
// as hexadecimal doubles ("atan2 y x"); each output line is the result, the same way.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/elementary.hpp"

namespace elem = astrekon::detail::elem;

int main() {
  char name[16];
  char a[64];
  char b[64];
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    const int fields = std::sscanf(line, "%15s %63s %63s", name, a, b);
    if (fields < 2) continue;
    const double x = std::strtod(a, nullptr);
    const double y = fields > 2 ? std::strtod(b, nullptr) : 0.0;
    double r = 0.0;
    double c = 0.0;
    if (std::strcmp(name, "sin") == 0)
      r = elem::sin(x);
    else if (std::strcmp(name, "cos") == 0)
      r = elem::cos(x);
    else if (std::strcmp(name, "sincos_sin") == 0)
      elem::sincos(x, r, c);
    else if (std::strcmp(name, "sincos_cos") == 0)
      elem::sincos(x, c, r);
    else if (std::strcmp(name, "tan") == 0)
      r = elem::tan(x);
    else if (std::strcmp(name, "atan") == 0)
      r = elem::atan(x);
    else if (std::strcmp(name, "atan2") == 0)
      r = elem::atan2(x, y);
    else if (std::strcmp(name, "asin") == 0)
      r = elem::asin(x);
    else if (std::strcmp(name, "acos") == 0)
      r = elem::acos(x);
    else if (std::strcmp(name, "pow") == 0)
      r = elem::pow(x, y);
    else if (std::strcmp(name, "sqrt") == 0)
      r = elem::sqrt(x);
    else if (std::strcmp(name, "hypot") == 0)
      r = elem::hypot(x, y);
    else {
      std::fprintf(stderr, "elementary_values: unknown function %s\n", name);
      return 2;
    }
    std::printf("%a\n", r);
  }
  return 0;
}
