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

#if defined(_WIN32)
#include <io.h>
#define ASTREKON_ISATTY(fd) _isatty(fd)
#else
#include <langinfo.h>
#include <unistd.h>
#define ASTREKON_ISATTY(fd) isatty(fd)
#endif

#include "astrekon/astrekon.hpp"
#include "cli_commands.hpp"
#include "cli_help.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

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

// Moments computed together in a range: enough to keep the threads busy, small enough that the
// memory used does not grow with the range.
// A range's rows are made in slices of kSliceRows rows on many threads (kChunk on one), at
// most kSlots slices held at once.
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kSliceRows = 128;
constexpr std::size_t kSlots = 64;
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
    r.jd_ut = jd - astrekon::delta_t_at(jd) / 86400.0;
  } else {
    r.delta_t = delta_t_for(c, jd);
    r.jd_tt = astrekon::tt_of_ut(jd, *r.delta_t);
    r.jd_ut = jd;
  }
  if (c.sidereal) r.ayanamsa = astrekon::true_ayanamsa(*c.sidereal, r.jd_tt);
  if (!c.zone.empty()) r.local = astrekon::cli::local_time_at(r.jd_ut, c.zone);
  return r;
}

// The options of a row's moment: with --sidereal, its ayanamsa is the offset.
astrekon::Options options_for(const Config& c, const Row& r) {
  astrekon::Options options = c.options;
  if (r.ayanamsa) options.offset = static_cast<float>(-*r.ayanamsa);
  return options;
}

// The chart of a row's moment with --at, in the zodiac of its bodies.
void add_chart(const Config& c, Row& r) {
  if (!c.place) return;
  astrekon::ChartOptions options;
  options.system = c.houses;
  options.fallback = c.houses_fallback;
  options.offset = static_cast<double>(options_for(c, r).offset);
  r.chart = astrekon::compute_chart(r.jd_ut, r.jd_tt, *c.place, options);
}

// A chart whose houses have no answer, as the one-line message of a bad command line.
void check_chart(const Config& c, const Row& r) {
  if (!r.chart || r.chart->status == astrekon::ChartStatus::Ok) return;
  if (r.chart->status == astrekon::ChartStatus::InvalidArguments) {
    throw astrekon::cli::UsageError(
        "no chart for this moment: the obliquity of the ecliptic is beyond its model's span");
  }
  const std::string lat = std::to_string(c.place->latitude);
  throw astrekon::cli::UsageError(
      std::string(astrekon::name(c.houses)) + " houses have no answer at latitude " +
      lat.substr(0, lat.find('.') + 3) + ": give --houses-fallback porphyry or another --houses");
}

// The exit status of a run whose output is written: 1, with a message, when some position
// could not be computed and was shown as unavailable.
int status_of(const astrekon::cli::Writer& w) {
  if (w.unavailable().empty()) return 0;
  std::fprintf(stderr, "astrekon: no position for %s: %s\n", w.unavailable().c_str(),
               astrekon::cli::kUnavailableReason);
  return 1;
}

int run_single(const Config& c) {
  Row r = make_row(c, *c.when);
  add_chart(c, r);
  check_chart(c, r);
  r.positions = astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt), options_for(c, r));
  astrekon::cli::add_speeds(r, c);
  astrekon::cli::Writer w(stdout, c, false);
  w.row(r);
  w.finish();
  return status_of(w);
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

// A range in slices of rows: each slice's rows computed and turned into text by one of up to
// `threads` threads (compute for each moment, as compute_each does; the rows of a slice share
// the moments of their speeds), and the slices written in order by the calling thread as each
// is done, so the output is the same on any number of threads and no more than kSlots slices
// are held at once, whatever the range.  A thread takes the next slice as soon as it is done
// with one (no thread waits for the others at any point but the end, or for the writer when
// it is kSlots slices behind).  Should no thread start, the calling thread makes every slice.
class RangeWriter {
 public:
  RangeWriter(const Config& c, const astrekon::Range& range, astrekon::cli::Writer& w)
      : c_(c),
        range_(range),
        w_(w),
        threads_(std::max(1U, c.threads)),
        slice_rows_(threads_ == 1 ? kChunk : kSliceRows),
        slots_(threads_ == 1 ? 1 : kSlots) {}

  void run() {
    total_ = range_.count();
    slices_ = (total_ + slice_rows_ - 1) / slice_rows_;
    Progress progress(total_);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; threads_ > 1 && t < std::min(threads_, slices_); ++t) {
      try {
        workers.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;  // the threads started take every slice
      }
    }
    if (workers.empty()) {
      for (std::size_t s = 0; s < slices_; ++s) {
        make(slots_[0], s);
        write(slots_[0], s, progress);
      }
      progress.finish();
      return;
    }
    try {
      for (std::size_t s = 0; s < slices_; ++s) {
        Slot& slot = slots_[s % slots_.size()];
        {
          std::unique_lock<std::mutex> lock(mutex_);
          done_.wait(lock, [&] { return stop_ || (slot.done && slot.slice == s); });
          if (!(slot.done && slot.slice == s)) break;  // a thread failed
        }
        write(slot, s, progress);
        {
          const std::lock_guard<std::mutex> lock(mutex_);
          slot.done = false;
          ++written_;
        }
        free_.notify_all();
      }
    } catch (...) {
      halt(workers);
      throw;
    }
    halt(workers);
    if (failure_) std::rethrow_exception(failure_);
    progress.finish();
  }

 private:
  // A slice of rows being made or written, and what its making keeps from one slice to the next.
  struct Slot {
    std::size_t slice = 0;  // the slice it holds
    bool done = false;      // made, and not yet written
    std::string text;
    astrekon::cli::RowNotes notes;
    std::vector<Row> rows;
    std::vector<astrekon::Positions> positions;
    std::vector<astrekon::Speeds> speeds;
  };

  // Slice s: the text and notes of its rows.
  void make(Slot& slot, std::size_t s) const {
    slot.text.clear();
    slot.notes = {};
    const std::size_t first = s * slice_rows_;
    const std::size_t last = std::min(total_, first + slice_rows_);
    slot.rows.clear();
    slot.positions.clear();
    slot.speeds.resize(last - first);
    for (std::size_t k = first; k < last; ++k) {
      Row r = make_row(c_, range_.at(k).julian_day);
      add_chart(c_, r);
      if (k == 0) check_chart(c_, r);  // later rows show no houses instead
      // With --sidereal each moment has its own offset.
      r.positions =
          astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt), options_for(c_, r));
      slot.positions.push_back(r.positions);
      slot.rows.push_back(std::move(r));
    }
    if (c_.speed) {
      // The slice's rows share the moments of their differences, and lend them their own
      // longitudes where they were computed with the speeds' options (not with --sidereal).
      astrekon::range_speeds(range_, first, last - first, !c_.tt,
                             c_.delta_t ? *c_.delta_t : std::nan(""), c_.options,
                             slot.speeds.data(), c_.sidereal ? nullptr : slot.positions.data());
    }
    for (std::size_t k = first; k < last; ++k) {
      astrekon::cli::add_speeds(slot.rows[k - first], c_, &slot.speeds[k - first]);
      w_.text(slot.rows[k - first], k == 0, slot.text, slot.notes);
    }
  }

  // A thread's work: the next slice not taken, once the writer has freed its slot, until none
  // is left or the run stops.  A failure is kept for the calling thread to raise.
  void work() {
    try {
      for (;;) {
        const std::size_t s = next_++;
        if (s >= slices_) return;
        Slot& slot = slots_[s % slots_.size()];
        {
          std::unique_lock<std::mutex> lock(mutex_);
          free_.wait(lock, [&] { return stop_ || written_ + slots_.size() > s; });
          if (stop_) return;
        }
        make(slot, s);
        {
          const std::lock_guard<std::mutex> lock(mutex_);
          slot.slice = s;
          slot.done = true;
        }
        done_.notify_all();
      }
    } catch (...) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
      }
      done_.notify_all();
      free_.notify_all();
    }
  }

  // Stops the threads (those making a slice finish it) and waits for them.
  void halt(std::vector<std::thread>& workers) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    free_.notify_all();
    for (std::thread& t : workers) t.join();
  }

  void write(const Slot& slot, std::size_t s, Progress& progress) {
    w_.write(slot.text, slot.notes);
    astrekon::cli::check_written(stdout);
    progress.update(std::min(total_, (s + 1) * slice_rows_));
  }

  const Config& c_;
  const astrekon::Range& range_;
  astrekon::cli::Writer& w_;
  std::size_t threads_;
  std::size_t slice_rows_;
  std::vector<Slot> slots_;
  std::size_t total_ = 0;
  std::size_t slices_ = 0;
  std::atomic<std::size_t> next_{0};  // the next slice to take
  std::mutex mutex_;                  // guards the slots' done and slice, written_, stop_
  std::condition_variable done_;      // a slice is made (or the run stops)
  std::condition_variable free_;      // a slot is written (or the run stops)
  std::size_t written_ = 0;           // slices written
  bool stop_ = false;
  std::exception_ptr failure_;
};

int run_range(const Config& c) {
  const astrekon::Range range{*c.from, *c.to, *c.step_days};
  astrekon::cli::Writer w(stdout, c, true);
  RangeWriter(c, range, w).run();
  w.finish();
  return status_of(w);
}

// --batch: the positions of one moment a line of standard input, each written and flushed as
// soon as its line is read, in constant memory (a line is read into a buffer of at most
// kMaxBatchLine characters; what is longer is skipped up to its end and reported).  A bad
// line is reported on stderr with its number; the run ends there unless --keep-going.  The
// status is 2 when any line was bad, else that of the positions written.
int run_batch(const Config& c) {
  astrekon::cli::Writer w(stdout, c, true, true);
  std::string line;
  line.reserve(astrekon::cli::kMaxBatchLine);
  unsigned long number = 0;
  bool failed = false;
  bool more = true;
  while (more) {
    line.clear();
    bool too_long = false;
    int ch = 0;
    while ((ch = std::getc(stdin)) != EOF && ch != '\n') {
      if (line.size() < astrekon::cli::kMaxBatchLine) {
        line += static_cast<char>(ch);
      } else {
        too_long = true;
      }
    }
    more = ch != EOF;
    if (!more && line.empty() && !too_long) break;
    ++number;
    try {
      if (too_long) {
        throw astrekon::cli::UsageError(
            "longer than " + std::to_string(astrekon::cli::kMaxBatchLine) + " characters");
      }
      const std::optional<double> jd = astrekon::cli::parse_batch_line(line, &c);
      if (!jd) continue;
      astrekon::cli::check_epoch(c, jd, line, "the moment");
      Row r = make_row(c, *jd);
      add_chart(c, r);
      check_chart(c, r);
      r.positions =
          astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt), options_for(c, r));
      astrekon::cli::add_speeds(r, c);
      w.row(r);
      if (std::fflush(stdout) != 0) break;
    } catch (const astrekon::cli::UsageError& e) {
      std::fprintf(stderr, "astrekon: line %lu: %s\n", number, e.what());
      failed = true;
      if (!c.keep_going) break;
    }
  }
  if (std::ferror(stdin) != 0) {
    std::fprintf(stderr, "astrekon: cannot read the standard input\n");
    failed = true;
  }
  w.finish();
  const int status = status_of(w);
  return failed ? 2 : status;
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
