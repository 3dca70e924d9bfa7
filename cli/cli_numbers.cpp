#include "cli_numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace astrekon::cli {
namespace {

// printf of one number into a string, of any length.
std::string printed(const char* form, int precision, double x) {
  const int n = std::snprintf(nullptr, 0, form, precision, x);
  if (n < 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), form, precision, x);
  out.pop_back();
  return out;
}

}  // namespace

// Appends n in decimal, with zeros on the left to `digits` digits: printf's %0{digits}d.
void put_int(std::string& out, long long n, int digits) {
  char buffer[24];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, n);
  const char* first = buffer;
  if (*first == '-') out += *first++;
  for (auto shown = static_cast<int>(r.ptr - first); shown < digits; ++shown) out += '0';
  out.append(first, static_cast<std::size_t>(r.ptr - first));
}

namespace {

// Powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                   1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr unsigned long long kWholePowersOfTen[] = {
    1ULL,           10ULL,           100ULL,          1000ULL,      10000ULL,
    100000ULL,      1000000ULL,      10000000ULL,     100000000ULL, 1000000000ULL,
    10000000000ULL, 100000000000ULL, 1000000000000ULL};

// |x| 10^decimals rounded to the nearest whole number as printf rounds it: from the exact binary
// value, an exact half to even.  The product is exactly p + e (e from a fused multiply-add, the
// product's rounding error); p's fraction differs from one half by a multiple of p's last place,
// which e cannot outweigh, so e decides only an exact half.  False where |x| 10^decimals is not
// below 2^52 (or not a number), which the caller leaves to the general conversion.
bool rounded_scaled(double x, int decimals, unsigned long long& n) {
  if (decimals < 0 || decimals > 12) return false;
  const double scale = kPowersOfTen[decimals];
  const double ax = std::fabs(x);
  const double p = ax * scale;
  if (!(p < 4503599627370496.0)) return false;
  const double e = std::fma(ax, scale, -p);
  const double whole = std::floor(p);
  const double fraction = p - whole;
  n = static_cast<unsigned long long>(whole);
  if (fraction > 0.5 || (fraction == 0.5 && (e > 0.0 || (e == 0.0 && (n & 1U) != 0U)))) ++n;
  return true;
}

// Appends n / 10^decimals with `decimals` digits after the point.
void put_scaled(std::string& out, bool negative, unsigned long long n, int decimals) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* first = end;
  for (int k = 0; k < decimals; ++k) {
    *--first = static_cast<char>('0' + n % 10U);
    n /= 10U;
  }
  if (decimals > 0) *--first = '.';
  do {
    *--first = static_cast<char>('0' + n % 10U);
    n /= 10U;
  } while (n != 0U);
  if (negative) *--first = '-';
  out.append(first, end);
}

}  // namespace

void put_fixed(std::string& out, double x, int decimals) {
  unsigned long long n = 0;
  if (rounded_scaled(x, decimals, n)) {
    put_scaled(out, std::signbit(x), n, decimals);  // printf writes -0.00 for -0.001 too
    return;
  }
#if defined(__EMSCRIPTEN__)
  // The WebAssembly C++ library has no to_chars for a double with a precision; its printf
  // converts exactly too, in the C locale it always has.
  out += printed("%.*f", decimals, x);
#else
  char buffer[400];  // the widest double, 1.8e308, has 309 digits before the point
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (r.ec == std::errc()) {
    out.append(buffer, r.ptr);
  } else {
    out += printed("%.*f", decimals, x);  // more digits than the buffer holds
  }
#endif
}

std::string fixed_text(double x, int decimals) {
  std::string out;
  put_fixed(out, x, decimals);
  return out;
}

#if defined(__EMSCRIPTEN__)
// The WebAssembly C++ library has no to_chars for doubles: its shortest form from printf.  The
// fewest significant digits whose %e form reads back as x (printf rounds correctly, so that is
// the shortest form's digits), then written without an exponent where that is no longer, as
// to_chars chooses.
void put_shortest(std::string& out, double x) {
  // Reading back exactly holds for every count of digits from the fewest on: bisected.
  char e_form[40];
  const auto reads_back = [&](int digits) {
    std::snprintf(e_form, sizeof e_form, "%.*e", digits - 1, x);
    return std::strtod(e_form, nullptr) == x;
  };
  int fewest = 17;
  for (int low = 1; low < fewest;) {
    const int middle = (low + fewest) / 2;
    if (reads_back(middle)) {
      fewest = middle;
    } else {
      low = middle + 1;
    }
  }
  reads_back(fewest);
  const std::string_view text(e_form);
  const std::size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits;
  for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  const int exponent = std::atoi(e_form + e + 1);
  const int count = static_cast<int>(digits.size());
  std::string fixed = negative ? "-" : "";
  if (exponent >= count - 1) {
    fixed += digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
  } else if (exponent < 0) {
    fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto point = static_cast<std::size_t>(exponent + 1);
    fixed += digits.substr(0, point) + "." + digits.substr(point);
  }
  if (fixed.size() <= text.size()) {
    out += fixed;
  } else {
    out += text;
  }
}
#else
void put_shortest(std::string& out, double x) {
  char buffer[32];  // the longest shortest form, -2.2250738585072014e-308, has 24 characters
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, x);
  out.append(buffer, r.ptr);
}
#endif

void put_general(std::string& out, double x, int digits) {
  // printf's %g: with X the exponent of x rounded to `digits` significant digits, fixed notation
  // with digits - 1 - X decimals where -4 <= X < digits, its trailing zeros (and a bare point)
  // taken off.  Here for 1e-4 <= |x| < 1e9 with up to nine digits; else the general conversion.
  const double ax = std::fabs(x);
  if (digits >= 1 && digits <= 9 && ax >= 1e-4 && ax < 1e9) {
    int exponent = static_cast<int>(std::floor(std::log10(ax)));  // may be one off: checked
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int decimals = digits - 1 - exponent;
      unsigned long long n = 0;
      if (decimals < 0 || !rounded_scaled(x, decimals, n)) break;
      if (n >= kWholePowersOfTen[digits]) {
        ++exponent;  // rounds up to the next power of ten, or the guess was low
      } else if (n < kWholePowersOfTen[digits - 1] && exponent > -4) {
        --exponent;  // the guess was high
      } else if (n >= kWholePowersOfTen[digits - 1]) {
        int shown = decimals;
        while (shown > 0 && n % 10U == 0U) {
          n /= 10U;
          --shown;
        }
        put_scaled(out, std::signbit(x), n, shown);
        return;
      } else {
        break;
      }
    }
  }
#if defined(__EMSCRIPTEN__)
  out += printed("%.*g", digits, x);
#else
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits);
  if (r.ec == std::errc()) {
    out.append(buffer, r.ptr);
  } else {
    out += printed("%.*g", digits, x);
  }
#endif
}

std::string general_text(double x, int digits) {
  std::string out;
  put_general(out, x, digits);
  return out;
}

}  // namespace astrekon::cli
