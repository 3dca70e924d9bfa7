// astrekon: positions of the Sun, the Moon, the planets, Chiron and four asteroids for one
// moment or a range of moments, from the command line.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#define ASTREKON_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define ASTREKON_ISATTY(fd) isatty(fd)
#endif

#include "astrekon/astrekon.hpp"
#include "cli_commands.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace {

using astrekon::cli::Config;
using astrekon::cli::Row;

constexpr const char* kHelp = R"(Usage: astrekon [OPTIONS] [WHEN]
       astrekon [OPTIONS] --from WHEN --to WHEN [--step STEP]
       astrekon events [OPTIONS] --from WHEN --to WHEN
       astrekon graph [OPTIONS] --from WHEN --to WHEN [--modulus 360|90|45|30] -o FILE.svg

Apparent geocentric ecliptic longitudes (with sign, degree and minute, R when retrograde) and
declinations of the Sun, the Moon, Mercury to Pluto, Chiron, Ceres, Pallas, Juno and Vesta;
the Moon's latitude, distance and node; the nutation.

WHEN is an ISO 8601 date or date-time in UTC: a date alone means 0h; Z or a numeric offset
may follow the time.  Years are astronomical (0 is 1 BC, -0500 is 501 BC); dates before
1582-10-15 are Julian.  Without WHEN: now.  Times are UT and turned into TT with Delta T (the
Espenak-Meeus polynomials), shown in the header line.
  astrekon 2024-03-20
  astrekon 2024-03-20T03:06:00Z
  astrekon 2024-03-20T08:36+05:30

events lists the sign ingresses (offset included) of every body, the stations of Mercury to
Pluto, Chiron and the asteroids, and the Moon's node crossings and phases, in order of time, to
the minute (table, CSV or JSON; at most 1000 years).
  astrekon events --from 2024-01-01 --to 2024-12-31 --bodies sun,moon,mercury
graph writes the graphic ephemeris as SVG: each body's longitude modulo 360 (the signs), 90, 45
or 30 degrees against time, retrograde stretches dashed and thick.  Without --bodies it draws
the Sun and Mercury to Pluto.  At most 50 years.
  astrekon graph --from 2024-01-01 --to 2025-01-01 --modulus 90 -o 2024.svg

Options:
  --jd JD            the moment as a Julian day (UT)           astrekon --jd 2451545.0
  --tt               the times given are TT, not UT            astrekon --tt 2000-01-01T12:00
  --delta-t SECONDS  Delta T instead of the model              astrekon --delta-t 69.2 2024-03-20
  --offset DEG       degrees added to every longitude          astrekon --offset -24.1 2024-03-20
  --bodies LIST      the bodies to show, comma-separated (sun, moon, mercury, venus, mars,
                     jupiter, saturn, uranus, neptune, pluto, chiron, ceres, pallas, juno,
                     vesta, all)                               astrekon --bodies sun,moon,mars
  --true-node        the Moon's true node instead of the mean  astrekon --true-node 2024-03-20
  --format FORMAT    table (default), csv (a header row, one row per moment) or json (stable
                     field names; an array for a range)        astrekon --format json 2024-03-20
  --from WHEN        first moment of a range                   astrekon --from 2024-01-01 --to 2024-12-31
  --to WHEN          last moment of a range (included)         astrekon --from 2024-01-01 --to 2024-01-02 --step 6h
  --step STEP        step of a range: a number and s, m, h, d or w (default 1d)
                                                               astrekon --from 2024-01-01 --to 2024-01-01T12:00 --step 30m
  --force            allow a range of more than 10000000 rows  astrekon --from 1900-01-01 --to 2000-01-01 --step 1m --force
  --threads N        compute a range on N threads (default 1)  astrekon --threads 4 --from 1900-01-01 --to 2100-01-01
  --amend-ceres      Ceres's longitude fit of 1912-05 to 1916-07 with the time scale 0.009947
                     instead of the 0.09947 as written: under 2 arcminutes off there instead of
                     up to 63 (measured against a JPL-based ephemeris)
                                                               astrekon --amend-ceres 1914-06-28
  --modulus DEG      graph: the longitude axis, 360 (default), 90, 45 or 30 degrees
                                                               astrekon graph --modulus 30 ...
  -o FILE            graph: the SVG file, written whole or not at all
                                                               astrekon graph -o 2024.svg ...
  --help             this text                                 astrekon --help
  --version          the version                               astrekon --version

Chiron, Ceres, Pallas, Juno and Vesta are fitted only from 1899-12-31 12:00 to 2000-01-01 12:00
TT (0 <= T < 1); outside that span they are placed from mean elements and are off by degrees to
tens of degrees.  The table marks them with *, CSV and JSON with an in_fitted_range field.

Exit status: 0 on success, 2 for a bad command line or a graph file that cannot be written (with
a one-line message on stderr), 1 when the output cannot be written.
)";

// Moments computed together in a range: enough to keep the threads busy, small enough that the
// memory used does not grow with the range.
constexpr std::size_t kChunk = 4096;
// A range of at least this many rows shows its progress on a terminal.
constexpr std::size_t kProgressRows = 20000;

double delta_t_for(const Config& c, double jd) {
  return c.delta_t ? *c.delta_t : astrekon::delta_t_at(jd);
}

Row make_row(const Config& c, double jd) {
  Row r;
  r.jd = jd;
  if (c.tt) {
    r.jd_tt = jd;
  } else {
    r.delta_t = delta_t_for(c, jd);
    r.jd_tt = jd + *r.delta_t / 86400.0;
  }
  return r;
}

int run_single(const Config& c) {
  Row r = make_row(c, *c.when);
  r.positions = astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt), c.options);
  astrekon::cli::Writer w(stdout, c, false);
  w.row(r);
  w.finish();
  return 0;
}

class Progress {
 public:
  explicit Progress(std::size_t total)
      : total_(total), shown_(total >= kProgressRows && ASTREKON_ISATTY(2) != 0) {}
  void update(std::size_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    std::fprintf(stderr, "\rastrekon: %zu of %zu rows (%.0f%%)", done, total_,
                 100.0 * static_cast<double>(done) / static_cast<double>(total_));
    std::fflush(stderr);
  }
  void finish() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
  }

 private:
  std::size_t total_;
  bool shown_;
  std::chrono::steady_clock::time_point last_{};
};

int run_range(const Config& c) {
  const astrekon::Range range{*c.from, *c.to, *c.step_days};
  const std::size_t total = range.count();
  astrekon::cli::Writer w(stdout, c, true);
  Progress progress(total);
  std::vector<Row> rows;
  std::vector<astrekon::Moment> moments;
  std::vector<astrekon::Positions> positions;
  rows.reserve(kChunk);
  moments.reserve(kChunk);
  positions.reserve(kChunk);
  for (std::size_t start = 0; start < total; start += kChunk) {
    const std::size_t n = total - start < kChunk ? total - start : kChunk;
    rows.clear();
    moments.clear();
    for (std::size_t k = 0; k < n; ++k) {
      rows.push_back(make_row(c, range.at(start + k).julian_day));
      moments.push_back(astrekon::Moment::from_julian_day(rows.back().jd_tt));
    }
    astrekon::compute_each(moments, c.options, positions, c.threads);
    for (std::size_t k = 0; k < n; ++k) {
      rows[k].positions = positions[k];
      w.row(rows[k]);
    }
    if (std::ferror(stdout)) break;
    progress.update(start + n);
  }
  progress.finish();
  w.finish();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  Config config;
  try {
    config = astrekon::cli::parse_arguments(args, astrekon::cli::julian_day_now());
  } catch (const astrekon::cli::UsageError& e) {
    std::fprintf(stderr, "astrekon: %s (see astrekon --help)\n", e.what());
    return 2;
  }
  if (config.help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (config.version) {
    std::printf("astrekon %.*s\n", static_cast<int>(astrekon::version().size()),
                astrekon::version().data());
    return 0;
  }
  int status = 0;
  try {
    if (config.command == astrekon::cli::Command::Events) {
      astrekon::cli::run_events(config, stdout);
    } else if (config.command == astrekon::cli::Command::Graph) {
      astrekon::cli::run_graph(config);
    } else {
      status = config.from ? run_range(config) : run_single(config);
    }
  } catch (const astrekon::cli::OutputError& e) {
    std::fprintf(stderr, "astrekon: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "astrekon: %s\n", e.what());
    return 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "astrekon: cannot write the output\n");
    return 1;
  }
  return status;
}
