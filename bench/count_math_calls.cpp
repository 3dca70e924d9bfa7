// Counts the elementary-function calls of one all-bodies CALC and records their arguments.
//
// This program is linked with the library's sources compiled with -fno-builtin and with the
// linker's --wrap for each of the library's elementary functions (engine/core/elementary.hpp),
// which sends every call of sin, cos, sincos, atan, asin, sqrt and pow to a counting wrapper
// below.  A joint sine and cosine that the code asks for counts as one sin and one cos: the
// floor is what the values cost one by one.  For each of the benchmark moments the program
// runs one all-bodies CALC and records the argument of every call.
//
// Usage: count_math_calls OUTPUT.hpp
// Writes OUTPUT.hpp, the arguments as C++ arrays for the floor benchmark, and prints the counts.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "moments.hpp"

namespace {

enum Function : std::size_t { kSin, kCos, kAtan, kAsin, kSqrt, kPow, kFunctionCount };
constexpr std::array<const char*, kFunctionCount> kNames = {"sin",  "cos",  "atan",
                                                            "asin", "sqrt", "pow"};

// Calls that are not part of the floor; a non-zero count of one of them means the code calls a
// function this program does not account for.
enum Other : std::size_t { kAtan2, kAcos, kTan, kExp, kLog, kLibm, kOtherCount };
constexpr std::array<const char*, kOtherCount> kOtherNames = {
    "atan2", "acos", "tan", "exp", "log", "the C library's sin or cos"};
std::size_t g_joint = 0;  // joint sines and cosines, each counted as one sin and one cos

bool g_recording = false;
std::array<std::vector<double>, kFunctionCount> g_arguments;
std::vector<double> g_pow_exponents;
std::array<std::size_t, kOtherCount> g_other{};

void record(Function f, double x) {
  if (g_recording) g_arguments[f].push_back(x);
}
void record_other(Other f) {
  if (g_recording) ++g_other[f];
}

}  // namespace

// The library calls its own elementary functions (astrekon::detail::elem, engine/core/
// elementary.hpp); the wrappers take their mangled names.  Those of the C library are wrapped
// too, as unexpected calls: a call of one of them means code that bypasses elementary.hpp.
extern "C" {
double __real__ZN8astrekon6detail4elem3sinEd(double);
double __real__ZN8astrekon6detail4elem3cosEd(double);
double __real__ZN8astrekon6detail4elem4atanEd(double);
double __real__ZN8astrekon6detail4elem4asinEd(double);
double __real__ZN8astrekon6detail4elem4sqrtEd(double);
double __real__ZN8astrekon6detail4elem3powEdd(double, double);
void __real__ZN8astrekon6detail4elem6sincosEdRdS2_(double, double&, double&);
double __real__ZN8astrekon6detail4elem5atan2Edd(double, double);
double __real__ZN8astrekon6detail4elem4acosEd(double);
double __real__ZN8astrekon6detail4elem3tanEd(double);

double __wrap__ZN8astrekon6detail4elem3sinEd(double x) {
  record(kSin, x);
  return __real__ZN8astrekon6detail4elem3sinEd(x);
}
double __wrap__ZN8astrekon6detail4elem3cosEd(double x) {
  record(kCos, x);
  return __real__ZN8astrekon6detail4elem3cosEd(x);
}
double __wrap__ZN8astrekon6detail4elem4atanEd(double x) {
  record(kAtan, x);
  return __real__ZN8astrekon6detail4elem4atanEd(x);
}
double __wrap__ZN8astrekon6detail4elem4asinEd(double x) {
  record(kAsin, x);
  return __real__ZN8astrekon6detail4elem4asinEd(x);
}
double __wrap__ZN8astrekon6detail4elem4sqrtEd(double x) {
  record(kSqrt, x);
  return __real__ZN8astrekon6detail4elem4sqrtEd(x);
}
double __wrap__ZN8astrekon6detail4elem3powEdd(double x, double y) {
  if (g_recording) g_pow_exponents.push_back(y);
  record(kPow, x);
  return __real__ZN8astrekon6detail4elem3powEdd(x, y);
}
void __wrap__ZN8astrekon6detail4elem6sincosEdRdS2_(double x, double& s, double& c) {
  record(kSin, x);
  record(kCos, x);
  if (g_recording) ++g_joint;
  __real__ZN8astrekon6detail4elem6sincosEdRdS2_(x, s, c);
}
double __wrap__ZN8astrekon6detail4elem5atan2Edd(double y, double x) {
  record_other(kAtan2);
  return __real__ZN8astrekon6detail4elem5atan2Edd(y, x);
}
double __wrap__ZN8astrekon6detail4elem4acosEd(double x) {
  record_other(kAcos);
  return __real__ZN8astrekon6detail4elem4acosEd(x);
}
double __wrap__ZN8astrekon6detail4elem3tanEd(double x) {
  record_other(kTan);
  return __real__ZN8astrekon6detail4elem3tanEd(x);
}

// The C library's: none is expected.
double __real_sin(double);
double __real_cos(double);
double __real_exp(double);
double __real_log(double);
double __wrap_sin(double x) {
  record_other(kLibm);
  return __real_sin(x);
}
double __wrap_cos(double x) {
  record_other(kLibm);
  return __real_cos(x);
}
double __wrap_exp(double x) {
  record_other(kExp);
  return __real_exp(x);
}
double __wrap_log(double x) {
  record_other(kLog);
  return __real_log(x);
}
}

namespace {

void write_array(std::FILE* out, const char* name, const std::vector<double>& values) {
  std::fprintf(out, "inline constexpr double %s[] = {\n", name);
  for (double v : values) std::fprintf(out, "    %a,\n", v);
  if (values.empty()) std::fprintf(out, "    0.0,\n");
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.hpp\n", argv[0]);
    return 2;
  }
  const auto moments = astrekon::bench::bench_moments();
  // starts[f][k]: where the calls of moment k begin in the arguments of function f.
  std::array<std::array<std::size_t, astrekon::bench::kMomentCount + 1>, kFunctionCount> starts{};
  for (std::size_t k = 0; k < moments.size(); ++k) {
    for (std::size_t f = 0; f < kFunctionCount; ++f) starts[f][k] = g_arguments[f].size();
    astrekon::bench::HostArrays arrays;
    g_recording = true;
    astrekon::bench::calc(moments[k], 0, 0, 0, arrays);
    g_recording = false;
  }
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    starts[f][moments.size()] = g_arguments[f].size();
  }

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// generated by bench/count_math_calls.cpp, do not edit: the arguments of every\n"
               "// elementary-function call of one all-bodies CALC at each benchmark moment.\n"
               "#include <cstddef>\n\nnamespace astrekon::bench::calls {\n\n");
  std::fprintf(out, "inline constexpr std::size_t kMoments = %zu;\n", moments.size());
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    const std::string name = std::string("k_") + kNames[f];
    write_array(out, name.c_str(), g_arguments[f]);
    std::fprintf(out, "inline constexpr std::size_t %s_start[] = {", name.c_str());
    for (std::size_t s : starts[f]) std::fprintf(out, "%zu, ", s);
    std::fprintf(out, "};\n");
  }
  write_array(out, "k_pow_exponent", g_pow_exponents);
  std::fprintf(out, "\n}  // namespace astrekon::bench::calls\n");
  std::fclose(out);

  std::printf("elementary-function calls of one all-bodies CALC (mean over %zu moments):\n",
              moments.size());
  std::size_t total = 0;
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    total += g_arguments[f].size();
    std::size_t low = g_arguments[f].size(), high = 0;
    for (std::size_t k = 0; k < moments.size(); ++k) {
      const std::size_t n = starts[f][k + 1] - starts[f][k];
      if (n < low) low = n;
      if (n > high) high = n;
    }
    std::printf("  %-5s %8.2f  (%zu..%zu)\n", kNames[f],
                static_cast<double>(g_arguments[f].size()) / static_cast<double>(moments.size()),
                low, high);
  }
  std::printf("  all   %8.2f\n", static_cast<double>(total) / static_cast<double>(moments.size()));
  std::printf("  of these, %.2f sines and cosines are taken together (sincos)\n",
              static_cast<double>(g_joint) / static_cast<double>(moments.size()));
  int status = 0;
  for (std::size_t f = 0; f < kOtherCount; ++f) {
    if (g_other[f] != 0) {
      std::printf("  unexpected: %zu calls of %s\n", g_other[f], kOtherNames[f]);
      status = 1;
    }
  }
  return status;
}
