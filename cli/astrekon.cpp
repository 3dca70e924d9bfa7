// astrekon: positions of the Sun, the Moon, the planets, Chiron and four asteroids for one
// moment or a range of moments, from the command line.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <langinfo.h>

#include <csignal>
#endif

#include "astrekon/astrekon.hpp"
#include "cli_batch.hpp"
#include "cli_commands.hpp"
#include "cli_help.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"
#include "cli_place.hpp"
#include "cli_range.hpp"
#include "cli_row.hpp"

namespace {

using astrekon::cli::Config;
using astrekon::cli::Row;

// Whether the character set of the user's locale (LC_ALL, LC_CTYPE or LANG) is UTF-8.  Only
// LC_CTYPE is taken from the environment: numbers stay in the C locale's form.  On Windows the
// tool writes UTF-8 as it always has.
bool locale_is_utf8() {
#if defined(_WIN32)
  return true;
#else
  std::setlocale(LC_CTYPE, "");
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "utf8" || codeset == "UTF8";
#endif
}

// The exit status of a run whose output is written: 1, with a message, when some position
// could not be computed and was shown as unavailable, or some rows of a place were written
// without houses (the system has no answer there at their moments).
int status_of(const Config& c, const astrekon::cli::Writer& w) {
  int status = 0;
  if (!w.unavailable().empty()) {
    std::fprintf(stderr, "astrekon: no position for %s: %s\n", w.unavailable().c_str(),
                 astrekon::cli::kUnavailableReason);
    status = 1;
  }
  if (w.houseless() > 0) {
    std::fprintf(stderr,
                 "astrekon: %s houses have no answer in %zu of %zu rows, the first at %s: they "
                 "show none (give --houses-fallback porphyry or another --houses)\n",
                 std::string(astrekon::name(c.houses)).c_str(), w.houseless(), w.rows(),
                 w.first_houseless().c_str());
    status = 1;
  }
  return status;
}

int run_single(const Config& c) {
  Row r = astrekon::cli::make_row(c, *c.when);
  astrekon::cli::add_chart(c, r);
  astrekon::cli::check_chart(c, r);
  r.positions = astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt),
                                  astrekon::cli::options_for(c, r));
  astrekon::cli::add_speeds(r, c);
  astrekon::cli::Writer w(stdout, c, false);
  w.row(r);
  w.finish();
  return status_of(c, w);
}

int run_range(const Config& c) {
  const astrekon::Range range{*c.from, *c.to, *c.step_days};
  astrekon::cli::Writer w(stdout, c, true);
  astrekon::cli::write_range(c, range, w);
  w.finish();
  return status_of(c, w);
}

// --batch: the moments of standard input, a line each (write_batch).  The status is 2 when
// any line was bad, else that of the positions written.
int run_batch(const Config& c) {
  astrekon::cli::Writer w(stdout, c, true);
  const bool good = astrekon::cli::write_batch(c, w);
  w.finish();
  const int status = status_of(c, w);
  return good ? status : 2;
}

// The exit status once standard output is flushed: the run's own, or 1 with a message when
// some of the output could not be written (a full disk, a closed descriptor).
int flushed(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "astrekon: cannot write the output: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
#if !defined(_WIN32)
  // A reader that goes away (| head) makes the next write fail with EPIPE, reported as any
  // failed write is (a message, exit status 1), rather than ending the tool by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::vector<std::string_view> args(argv + 1, argv + argc);
  Config config;
  try {
    config = astrekon::cli::parse_arguments(args, astrekon::cli::julian_day_now());
  } catch (const astrekon::cli::UsageError& e) {
    std::fprintf(stderr, "astrekon: %s (see astrekon --help)\n", e.what());
    return 2;
  }
  config.locale_utf8 = locale_is_utf8();
  if (config.help) {
    std::fputs(astrekon::cli::help_text(config.help_topic).c_str(), stdout);
    return flushed(0);
  }
  if (config.version) {
    std::printf("astrekon %.*s\n", static_cast<int>(astrekon::version().size()),
                astrekon::version().data());
    return flushed(0);
  }
  int status = 0;
  try {
    if (config.command == astrekon::cli::Command::Events) {
      astrekon::cli::run_events(config, stdout);
    } else if (config.command == astrekon::cli::Command::Graph) {
      astrekon::cli::run_graph(config);
    } else if (config.command == astrekon::cli::Command::Chart) {
      astrekon::cli::run_chart(config);
    } else if (config.command == astrekon::cli::Command::Aspects) {
      astrekon::cli::run_aspects(config, stdout);
    } else if (config.command == astrekon::cli::Command::Transits) {
      astrekon::cli::run_transits(config, stdout);
    } else if (config.command == astrekon::cli::Command::Return) {
      astrekon::cli::run_return(config, stdout);
    } else if (config.command == astrekon::cli::Command::Progressed) {
      astrekon::cli::run_progressed(config, stdout);
    } else if (config.command == astrekon::cli::Command::Directed) {
      astrekon::cli::run_directed(config, stdout);
    } else if (config.command == astrekon::cli::Command::Synastry) {
      astrekon::cli::run_synastry(config, stdout);
    } else if (config.command == astrekon::cli::Command::Composite) {
      astrekon::cli::run_composite(config, stdout);
    } else if (config.command == astrekon::cli::Command::Sectors) {
      astrekon::cli::run_sectors(config, stdout);
    } else if (config.command == astrekon::cli::Command::Places) {
      astrekon::cli::run_places(config, stdout);
    } else {
      status = config.batch  ? run_batch(config)
               : config.from ? run_range(config)
                             : run_single(config);
    }
  } catch (const astrekon::cli::OutputError& e) {
    std::fprintf(stderr, "astrekon: %s\n", e.what());
    return 2;
  } catch (const astrekon::cli::UsageError& e) {
    std::fprintf(stderr, "astrekon: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "astrekon: %s\n", e.what());
    return 1;
  }
  return flushed(status);
}
