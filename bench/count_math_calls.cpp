// Counts the elementary-function calls of one all-bodies CALC, and of one MOONVAL, and records
// their arguments.
//
// This program is linked with the library's sources compiled with -fno-builtin and with the
// linker's --wrap for each of the library's elementary functions (engine/core/elementary.hpp),
// which sends every call of sin, cos, sincos, atan, asin, sqrt and pow to a counting wrapper
// below.  A joint sine and cosine that the code asks for counts as one sin and one cos: the
// floor is what the values cost one by one.  For each of the benchmark moments the program
// runs one all-bodies CALC and one MOONVAL (the mean node) and records the argument of every
// call of each.
//
// Usage: count_math_calls OUTPUT.hpp
// Writes OUTPUT.hpp, the arguments as C++ arrays for the floor benchmark, and prints the counts.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "call_table.hpp"
#include "moments.hpp"

namespace {

using astrekon::bench::Function;
using astrekon::bench::kAsin;
using astrekon::bench::kAtan;
using astrekon::bench::kCos;
using astrekon::bench::kFunctionCount;
using astrekon::bench::kMomentCount;
using astrekon::bench::kPow;
using astrekon::bench::kSin;
using astrekon::bench::kSqrt;

// Calls that are not part of the floor; a non-zero count of one of them means the code calls a
// function this program does not account for.
enum Other : std::size_t { kAtan2, kAcos, kTan, kExp, kLog, kLibm, kOtherCount };
constexpr std::array<const char*, kOtherCount> kOtherNames = {
    "atan2", "acos", "tan", "exp", "log", "the C library's sin or cos"};

// The calls of one computation at each benchmark moment.
struct Recording {
  std::array<std::vector<double>, kFunctionCount> arguments;
  std::vector<double> pow_exponents;
  // starts[f][k]: where the calls of moment k begin in the arguments of function f.
  std::array<std::array<std::size_t, kMomentCount + 1>, kFunctionCount> starts{};
  std::size_t joint = 0;  // joint sines and cosines, each counted as one sin and one cos
};
Recording g_calc;
Recording g_moon;
Recording* g_recording = nullptr;  // the computation being recorded, if any
std::array<std::size_t, kOtherCount> g_other{};

void record(Function f, double x) {
  if (g_recording != nullptr) g_recording->arguments[f].push_back(x);
}
void record_other(Other f) {
  if (g_recording != nullptr) ++g_other[f];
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
  if (g_recording != nullptr) g_recording->pow_exponents.push_back(y);
  record(kPow, x);
  return __real__ZN8astrekon6detail4elem3powEdd(x, y);
}
void __wrap__ZN8astrekon6detail4elem6sincosEdRdS2_(double x, double& s, double& c) {
  record(kSin, x);
  record(kCos, x);
  if (g_recording != nullptr) ++g_recording->joint;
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

void write_array(std::FILE* out, const std::string& name, const std::vector<double>& values) {
  std::fprintf(out, "inline constexpr double %s[] = {\n", name.c_str());
  for (double v : values) std::fprintf(out, "    %a,\n", v);
  if (values.empty()) std::fprintf(out, "    0.0,\n");
  std::fprintf(out, "};\n");
}

// Writes the recording r as the arrays k_STEM_FUNCTION, their starts, and the CallTable NAME.
void write_recording(std::FILE* out, const char* stem, const char* name, const Recording& r) {
  const std::string prefix = std::string("k_") + stem + "_";
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    const std::string array = prefix + astrekon::bench::kFunctionNames[f];
    write_array(out, array, r.arguments[f]);
    std::fprintf(out, "inline constexpr std::size_t %s_start[] = {", array.c_str());
    for (std::size_t s : r.starts[f]) std::fprintf(out, "%zu, ", s);
    std::fprintf(out, "};\n");
  }
  write_array(out, prefix + "pow_exponent", r.pow_exponents);
  std::fprintf(out, "inline constexpr CallTable %s = {\n    {", name);
  for (const char* f : astrekon::bench::kFunctionNames)
    std::fprintf(out, "%s%s, ", prefix.c_str(), f);
  std::fprintf(out, "},\n    {");
  for (const char* f : astrekon::bench::kFunctionNames) {
    std::fprintf(out, "%s%s_start, ", prefix.c_str(), f);
  }
  std::fprintf(out, "},\n    %spow_exponent,\n    %zu};\n\n", prefix.c_str(), kMomentCount);
}

// Prints the mean count of each function's calls in r, with their range over the moments.
void print_counts(const char* what, const Recording& r) {
  std::printf("elementary-function calls of %s (mean over %zu moments):\n", what, kMomentCount);
  std::size_t total = 0;
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    total += r.arguments[f].size();
    std::size_t low = r.arguments[f].size();
    std::size_t high = 0;
    for (std::size_t k = 0; k < kMomentCount; ++k) {
      const std::size_t n = r.starts[f][k + 1] - r.starts[f][k];
      if (n < low) low = n;
      if (n > high) high = n;
    }
    std::printf("  %-5s %8.2f  (%zu..%zu)\n", astrekon::bench::kFunctionNames[f],
                static_cast<double>(r.arguments[f].size()) / kMomentCount, low, high);
  }
  std::printf("  all   %8.2f\n", static_cast<double>(total) / kMomentCount);
  std::printf("  of these, %.2f sines and cosines are taken together (sincos)\n",
              static_cast<double>(r.joint) / kMomentCount);
}

// Records the calls of compute(moment) at each benchmark moment into r.
template <typename Compute>
void record_each_moment(Recording& r, Compute compute) {
  const auto moments = astrekon::bench::bench_moments();
  for (std::size_t k = 0; k < moments.size(); ++k) {
    for (std::size_t f = 0; f < kFunctionCount; ++f) r.starts[f][k] = r.arguments[f].size();
    g_recording = &r;
    compute(moments[k]);
    g_recording = nullptr;
  }
  for (std::size_t f = 0; f < kFunctionCount; ++f)
    r.starts[f][kMomentCount] = r.arguments[f].size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.hpp\n", argv[0]);
    return 2;
  }
  record_each_moment(g_calc, [](const astrekon::bench::HostMoment& m) {
    astrekon::bench::HostArrays arrays;
    astrekon::bench::calc(m, 0, 0, 0, arrays);
  });
  record_each_moment(g_moon, [](const astrekon::bench::HostMoment& m) {
    astrekon::bench::HostMoon moon;
    astrekon::bench::moonval(m, 0, moon);
  });

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// generated by bench/count_math_calls.cpp, do not edit: the arguments of every\n"
               "// elementary-function call of one all-bodies CALC (kCalc) and of one MOONVAL\n"
               "// (kMoonval) at each benchmark moment.\n"
               "#include <cstddef>\n\n#include \"call_table.hpp\"\n\n"
               "namespace astrekon::bench::calls {\n\n");
  write_recording(out, "calc", "kCalc", g_calc);
  write_recording(out, "moonval", "kMoonval", g_moon);
  std::fprintf(out, "}  // namespace astrekon::bench::calls\n");
  std::fclose(out);

  print_counts("one all-bodies CALC", g_calc);
  print_counts("one MOONVAL", g_moon);
  int status = 0;
  for (std::size_t f = 0; f < kOtherCount; ++f) {
    if (g_other[f] != 0) {
      std::printf("  unexpected: %zu calls of %s\n", g_other[f], kOtherNames[f]);
      status = 1;
    }
  }
  return status;
}
