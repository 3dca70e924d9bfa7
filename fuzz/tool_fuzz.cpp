// Fuzzes the whole astrekon tool from its command line: each input becomes an argument list
// (words of the tool's own vocabulary: subcommands, options, moments near and far, formats,
// numbers at their bounds and beyond, and raw bytes), and the built tool runs it in a scratch
// folder of its own, with standard input empty.  Invariants: it exits 0, 1 or 2, is never
// ended by a signal and never goes 2.5 seconds without writing (a run still writing after 3
// seconds, a long range, is stopped and not checked further); a refusal (2) writes one line on
// standard error and nothing on standard output; what a successful run writes is well formed (JSON
// a valid document or one per line, CSV rows of the header's width, the graph's SVG whole with its
// tags balanced, no "nan" anywhere); and no file appears anywhere but at the -o path inside the
// scratch folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.hpp"

namespace {

namespace fs = std::filesystem;
using astrekon::fuzz::Input;

// The words an argument list is made of.
constexpr const char* kWords[] = {
    "events",
    "graph",
    "help",
    "--format",
    "json",
    "csv",
    "table",
    "--bodies",
    "sun,moon,mars",
    "all",
    "chiron,ceres",
    "moon",
    "--from",
    "--to",
    "2024-01-01",
    "2024-02-01",
    "2024-01-01T12:00Z",
    "2023-12-25",
    "2999-12-31T23:59",
    "3000-01-01",
    "-0001-12-31",
    "900000-01-01",
    "999999-12-31",
    "-999999-01-01",
    "2024-02-30",
    "--jd",
    "2451545",
    "1e8",
    "-1e300",
    "nan",
    "--tt",
    "--delta-t",
    "69.2",
    "86400",
    "86401",
    "1e16",
    "1e300",
    "--offset",
    "-24",
    "360",
    "360.5",
    "3.4e38",
    "--step",
    "6h",
    "1d",
    "30m",
    "0s",
    "--any-epoch",
    "--true-node",
    "--amend-ceres",
    "--as-written",
    "--precision",
    "seconds",
    "decimal",
    "--ascii",
    "--modulus",
    "30",
    "90",
    "-o",
    "out.svg",
    "-",
    "--threads",
    "4",
    "--help",
    "--version",
    "--batch",
    "\n",
    "\x1b[31m",
    "\xff",
    "--bogus",
    // The charts made from charts, the sectors and the returns of the Moon's points.
    "sectors",
    "return",
    "progressed",
    "directed",
    "synastry",
    "composite",
    "--at",
    "52.52N,13.405E",
    "75N,10E",
    "-90,0",
    "--natal",
    "--body",
    "mean_node",
    "true_lilith",
    "fortune",
    "--points",
    "--on",
    "--naibod",
};

// The -o paths the harness may give: all inside the scratch folder (or standard output).
// ("sub" is a folder there, which the tool must refuse).
constexpr const char* kOutputs[] = {"out.svg", "-", "sub/x.svg", "sub"};

std::vector<std::string> arguments(Input& in) {
  std::vector<std::string> args;
  const std::size_t count = 1 + in.byte() % 10;
  for (std::size_t i = 0; i < count && in.remaining() > 0; ++i) {
    const uint8_t pick = in.byte();
    if (pick < 230) {
      args.emplace_back(kWords[pick % (sizeof kWords / sizeof kWords[0])]);
    } else {
      // A raw word, kept inside the scratch folder: no slash, no leading dot.
      std::string raw;
      const std::size_t n = in.byte() % 12;
      for (std::size_t k = 0; k < n; ++k) {
        const char ch = static_cast<char>(in.byte());
        if (ch != '/' && ch != '\0' && !(raw.empty() && ch == '.')) raw += ch;
      }
      args.push_back(raw);
    }
    if (args.back() == "-o") args.emplace_back(kOutputs[in.byte() % 4]);
  }
  return args;
}

struct Run {
  int status = -1;        // the exit status, or -1 when ended by a signal or as hung
  bool long_run = false;  // still writing when the time was up: work, not a hang; unchecked
  std::string out;
  std::string err;
};

// A run that writes nothing for this long hangs; one that is still writing after this long in
// all (a range of a million rows) is stopped and its output left unchecked.
constexpr int kQuietMilliseconds = 2500;
constexpr int kTotalMilliseconds = 3000;

Run run_tool(const std::vector<std::string>& args, const fs::path& folder) {
  using clock = std::chrono::steady_clock;
  const auto started = clock::now();
  int out_pipe[2];
  int err_pipe[2];
  FUZZ_CHECK(pipe(out_pipe) == 0 && pipe(err_pipe) == 0, "pipes");
  const pid_t pid = fork();
  FUZZ_CHECK(pid >= 0, "fork");
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(ASTREKON_TOOL));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(ASTREKON_TOOL, argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  Run r;
  // Both pipes read as the tool writes, so that it never blocks on a full one.
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open_pipes = 2;
  int waited = 0;
  bool hung = false;
  while (open_pipes > 0) {
    const int ready = poll(fds, 2, kQuietMilliseconds);
    if (ready == 0) {
      hung = true;
      break;
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || (fds[k].revents & (POLLIN | POLLHUP)) == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[k].fd);
        fds[k].fd = -1;
        --open_pipes;
      }
    }
    waited = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - started).count());
    if (waited > kTotalMilliseconds) {
      r.long_run = true;
      break;
    }
  }
  if (hung || r.long_run) kill(pid, SIGKILL);
  for (const pollfd& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!hung && !r.long_run && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

// A JSON value (RFC 8259) from `at`; false if the text is not one.
bool json_value(std::string_view s, std::size_t& at, int depth = 0);

void skip_space(std::string_view s, std::size_t& at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t')) ++at;
}

bool json_string_at(std::string_view s, std::size_t& at) {
  if (at >= s.size() || s[at] != '"') return false;
  for (++at; at < s.size(); ++at) {
    const auto ch = static_cast<unsigned char>(s[at]);
    if (ch == '"') {
      ++at;
      return true;
    }
    if (ch < 0x20) return false;
    if (ch == '\\') ++at;
  }
  return false;
}

bool json_number_at(std::string_view s, std::size_t& at) {
  const std::size_t start = at;
  if (at < s.size() && s[at] == '-') ++at;
  const std::size_t digits = at;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
  if (at == digits) return false;
  if (at < s.size() && s[at] == '.') {
    ++at;
    const std::size_t fraction = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    if (at == fraction) return false;
  }
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    const std::size_t exponent = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    if (at == exponent) return false;
  }
  return at > start;
}

bool json_value(std::string_view s, std::size_t& at, int depth) {
  if (depth > 32) return false;
  skip_space(s, at);
  if (at >= s.size()) return false;
  const char ch = s[at];
  if (ch == '{' || ch == '[') {
    const char close = ch == '{' ? '}' : ']';
    ++at;
    skip_space(s, at);
    if (at < s.size() && s[at] == close) {
      ++at;
      return true;
    }
    while (true) {
      if (ch == '{') {
        skip_space(s, at);
        if (!json_string_at(s, at)) return false;
        skip_space(s, at);
        if (at >= s.size() || s[at] != ':') return false;
        ++at;
      }
      if (!json_value(s, at, depth + 1)) return false;
      skip_space(s, at);
      if (at >= s.size()) return false;
      if (s[at] == close) {
        ++at;
        return true;
      }
      if (s[at] != ',') return false;
      ++at;
    }
  }
  if (ch == '"') return json_string_at(s, at);
  for (const std::string_view word : {"true", "false", "null"}) {
    if (s.substr(at, word.size()) == word) {
      at += word.size();
      return true;
    }
  }
  return json_number_at(s, at);
}

// The whole text is one JSON document, or one per line (--batch).
bool well_formed_json(std::string_view s) {
  std::size_t at = 0;
  if (!json_value(s, at)) return false;
  skip_space(s, at);
  while (at < s.size()) {
    if (!json_value(s, at)) return false;
    skip_space(s, at);
  }
  return true;
}

// The number of fields of a CSV line (quoted fields may hold commas and doubled quotes).
std::size_t csv_fields(std::string_view line) {
  std::size_t fields = 1;
  bool quoted = false;
  for (const char ch : line) {
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) ++fields;
  }
  return fields;
}

bool well_formed_csv(std::string_view s) {
  if (s.empty() || s.back() != '\n') return false;
  std::size_t width = 0;
  std::size_t start = 0;
  while (start < s.size()) {
    const std::size_t end = s.find('\n', start);
    const std::size_t n = csv_fields(s.substr(start, end - start));
    if (width == 0) width = n;
    if (n != width) return false;
    start = end + 1;
  }
  return true;
}

// An SVG document whole, its tags balanced.
bool well_formed_svg(std::string_view s) {
  if (s.substr(0, 5) != "<?xml" || s.size() < 7 || s.substr(s.size() - 7) != "</svg>\n") {
    return false;
  }
  std::vector<std::string_view> open;
  for (std::size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at + 1)) {
    const std::size_t end = s.find('>', at);
    if (end == std::string_view::npos) return false;
    const std::string_view tag = s.substr(at + 1, end - at - 1);
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    const bool closing = tag[0] == '/';
    const std::string_view name =
        tag.substr(closing ? 1 : 0, tag.find_first_of(" />", closing ? 1 : 0) - (closing ? 1 : 0));
    if (closing) {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else if (tag.back() != '/') {
      open.push_back(name);
    }
  }
  return open.empty();
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  return names;
}

bool has(const std::vector<std::string>& args, std::string_view word) {
  for (const std::string& a : args) {
    if (a == word) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path base = [] {
    fs::path p = fs::temp_directory_path() / ("astrekon-tool-fuzz-" + std::to_string(getpid()));
    fs::create_directories(p);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("astrekon-tool-fuzz-" + std::to_string(getpid())),
                     ignored);
    });
    return p;
  }();
  const fs::path scratch = base / "scratch";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "sub");

  Input in(data, size);
  const std::vector<std::string> args = arguments(in);
  const Run r = run_tool(args, scratch);
  if (r.long_run) return 0;
  FUZZ_CHECK(r.status == 0 || r.status == 1 || r.status == 2,
             "the tool exits 0, 1 or 2, never by a signal or the time limit");
  std::size_t beside = 0;
  for (const auto& entry : fs::directory_iterator(base)) beside += entry.path() != scratch;
  FUZZ_CHECK(beside == 0, "nothing written beside the scratch folder");
  for (const std::string& name : names_in(scratch)) {
    FUZZ_CHECK(name == "sub" || name == "out.svg" || name == "sub/x.svg",
               "no file but the -o path, and no temporary file left");
  }
  if (r.status == 2) {
    FUZZ_CHECK(r.out.empty(), "a refusal writes nothing on standard output");
    FUZZ_CHECK(!r.err.empty() && r.err.back() == '\n' && r.err.find('\n') == r.err.size() - 1,
               "a refusal is one line");
  }
  if (r.status != 0 || has(args, "--help") || has(args, "--version") || has(args, "help")) {
    return 0;
  }
  FUZZ_CHECK(r.out.find("nan") == std::string::npos, "no NaN printed as a value");
  const bool graph = has(args, "graph");
  if (graph) {
    for (const char* path : {"out.svg", "sub/x.svg"}) {
      std::FILE* f = std::fopen((scratch / path).c_str(), "rb");
      if (f == nullptr) continue;
      std::string svg;
      char buffer[65536];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) svg.append(buffer, n);
      std::fclose(f);
      FUZZ_CHECK(well_formed_svg(svg), "the graph's SVG is whole and well formed");
      FUZZ_CHECK(svg.find("nan") == std::string::npos, "no NaN in the SVG");
    }
    if (has(args, "-")) FUZZ_CHECK(well_formed_svg(r.out), "the SVG on standard output");
    return 0;
  }
  // The last --format given counts.
  std::string format = "table";
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--format") format = args[i + 1];
  }
  // --batch (or the moment -) with the empty standard input may write nothing at all.
  if (r.out.empty() && (has(args, "--batch") || has(args, "-"))) return 0;
  if (format == "json") FUZZ_CHECK(well_formed_json(r.out), "well-formed JSON");
  if (format == "csv") FUZZ_CHECK(well_formed_csv(r.out), "CSV rows of the header's width");
  return 0;
}
