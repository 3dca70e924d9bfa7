// --batch on many threads (see cli_batch.hpp): the calling thread reads the lines and writes the
// rows; the others parse the lines of a chunk, compute their rows and make their text.
#include "cli_batch.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "astrekon/speed.hpp"
#include "cli_row.hpp"

#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace astrekon::cli {
namespace {

constexpr std::size_t kLinesPerChunk = 256;
constexpr std::size_t kMaxChunksHeld = 64;
constexpr std::size_t kReadSize = std::size_t{64} * 1024;

// Reads what standard input has, up to `size` bytes: the count, 0 at its end, -1 on an error.
long read_input(char* buffer, std::size_t size) {
  for (;;) {
#if defined(_WIN32)
    const long n = _read(0, buffer, static_cast<unsigned>(size));
#else
    const long n = static_cast<long>(read(0, buffer, size));
#endif
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Whether standard input has more to read at once (or its end), so that the rows made so far
// may wait for the next lines before they are flushed.  On Windows it is taken to have none.
bool input_waiting() {
#if defined(_WIN32)
  return false;
#else
  pollfd fd{0, POLLIN, 0};
  return poll(&fd, 1, 0) > 0;
#endif
}

// What one line gave: nothing (blank, a comment), a row's text, or why it was refused.
struct LineResult {
  enum class Kind { Skipped, Row, Refused };
  Kind kind = Kind::Skipped;
  std::string text;
  RowNotes notes;
  std::string message;
};

// A chunk of lines, their results, and its first row (whose text with the table's or CSV's
// header is made when it is the first row written).
struct Chunk {
  unsigned long first_line = 0;  // the number of its first line, from 1
  std::size_t count = 0;         // its lines (the vectors keep their room from chunk to chunk)
  std::vector<std::string> lines;
  std::vector<char> too_long;
  std::vector<LineResult> results;
  std::optional<Row> first_row;
  bool done = false;
};

class BatchRunner {
 public:
  BatchRunner(const Config& c, Writer& w)
      : c_(c),
        w_(w),
        threads_(std::max(1U, c.threads)),
        chunks_(threads_ == 1 ? 1 : std::min(kMaxChunksHeld, 4 * threads_)) {}

  bool run() {
    for (std::size_t t = 0; threads_ > 1 && t < threads_; ++t) {
      try {
        workers_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;  // the threads started take every chunk
      }
    }
    try {
      read_all();
      drain();
    } catch (...) {
      halt();
      throw;
    }
    halt();
    if (failure_) std::rethrow_exception(failure_);
    return !failed_;
  }

 private:
  // Reads standard input to its end (or to a refused line without --keep-going), handing out
  // the lines a chunk at a time.
  void read_all() {
    std::vector<char> buffer(kReadSize);
    std::string line;
    bool too_long = false;
    unsigned long number = 0;
    Chunk* chunk = nullptr;
    const auto take_line = [&] {
      if (chunk == nullptr) {
        chunk = &free_chunk();
        chunk->first_line = number + 1;
        chunk->count = 0;
      }
      ++number;
      if (chunk->lines.size() == chunk->count) {
        chunk->lines.emplace_back();
        chunk->too_long.push_back(0);
      }
      chunk->lines[chunk->count].assign(line);
      chunk->too_long[chunk->count] = too_long ? 1 : 0;
      ++chunk->count;
      line.clear();
      too_long = false;
      if (chunk->count == kLinesPerChunk) {
        hand_out();
        chunk = nullptr;
      }
    };
    while (!stop_) {
      if (!input_waiting()) drain();  // the rows so far, before waiting for more lines
      if (stop_) break;
      const long n = read_input(buffer.data(), buffer.size());
      if (n < 0) {
        std::fprintf(stderr, "astrekon: cannot read the standard input\n");
        failed_ = true;
        break;
      }
      if (n == 0) {
        if (!line.empty() || too_long) take_line();
        break;
      }
      for (long i = 0; i < n; ++i) {
        const char ch = buffer[static_cast<std::size_t>(i)];
        if (ch == '\n') {
          take_line();
          if (stop_) break;
        } else if (line.size() < kMaxBatchLine) {
          line += ch;
        } else {
          too_long = true;
        }
      }
      if (chunk != nullptr && !input_waiting()) {
        hand_out();
        chunk = nullptr;
      }
    }
    if (chunk != nullptr && !stop_) hand_out();
  }

  // The chunk to fill next, once the one it held has been written.
  Chunk& free_chunk() {
    while (handed_ - written_ >= chunks_.size()) write_next();
    return chunks_[handed_ % chunks_.size()];
  }

  // Hands the chunk being filled to the threads (or, without them, makes it here).
  void hand_out() {
    Chunk& chunk = chunks_[handed_ % chunks_.size()];
    if (workers_.empty()) {
      make(chunk);
      chunk.done = true;
      ++handed_;
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      chunk.done = false;
      ++handed_;
    }
    handed_cv_.notify_one();
  }

  // Writes every chunk handed out, in order, and flushes standard output.
  void drain() {
    while (written_ < handed_ && !stop_) write_next();
    std::fflush(stdout);
    check_written(stdout);
  }

  // Writes the next chunk, waiting for it to be made.
  void write_next() {
    Chunk& chunk = chunks_[written_ % chunks_.size()];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      done_cv_.wait(lock, [&] { return chunk.done || failure_; });
      if (failure_) std::rethrow_exception(failure_);
    }
    write(chunk);
    ++written_;
  }

  void write(const Chunk& chunk) {
    for (std::size_t i = 0; i < chunk.count && !stop_; ++i) {
      const LineResult& r = chunk.results[i];
      if (r.kind == LineResult::Kind::Row) {
        if (w_.first()) {
          std::string text;
          RowNotes notes;
          w_.text(*chunk.first_row, true, text, notes);
          w_.write(text, notes);
        } else {
          w_.write(r.text, r.notes);
        }
      } else if (r.kind == LineResult::Kind::Refused) {
        std::fflush(stdout);
        std::fprintf(stderr, "astrekon: line %lu: %s\n",
                     chunk.first_line + static_cast<unsigned long>(i), r.message.c_str());
        failed_ = true;
        if (!c_.keep_going) stop_ = true;
      }
    }
    check_written(stdout);
  }

  // The rows of a chunk's lines and their text, as each line's moment gives them alone.
  void make(Chunk& chunk) const {
    if (chunk.results.size() < chunk.count) chunk.results.resize(chunk.count);
    chunk.first_row.reset();
    for (std::size_t i = 0; i < chunk.count; ++i) {
      LineResult& result = chunk.results[i];
      result.kind = LineResult::Kind::Skipped;
      result.text.clear();
      result.notes = RowNotes{};
      try {
        if (chunk.too_long[i] != 0) {
          throw UsageError("longer than " + std::to_string(kMaxBatchLine) + " characters");
        }
        const std::optional<double> jd = parse_batch_line(chunk.lines[i], &c_);
        if (!jd) continue;
        check_epoch(c_, jd, chunk.lines[i], "the moment");
        Row r = make_row(c_, *jd);
        add_chart(c_, r);
        check_chart(c_, r);
        r.positions =
            astrekon::compute(astrekon::Moment::from_julian_day(r.jd_tt), options_for(c_, r));
        if (c_.speed) {
          // As a range's row takes them: from its own positions where they carry them.
          astrekon::Speeds speeds{};
          astrekon::range_speeds(astrekon::Range{r.jd, r.jd, 1.0}, 0, 1, !c_.tt,
                                 c_.delta_t ? *c_.delta_t : std::nan(""), c_.options, &speeds,
                                 c_.sidereal ? nullptr : &r.positions);
          add_speeds(r, c_, &speeds);
        } else {
          add_speeds(r, c_);
        }
        result.kind = LineResult::Kind::Row;
        w_.text(r, false, result.text, result.notes);
        if (!chunk.first_row) chunk.first_row = std::move(r);
      } catch (const UsageError& e) {
        result.kind = LineResult::Kind::Refused;
        result.message = e.what();
      }
    }
  }

  // A thread's work: the next chunk handed out, until the run stops.  A failure is kept for
  // the calling thread to raise.
  void work() {
    try {
      for (;;) {
        std::size_t s = 0;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          handed_cv_.wait(lock, [&] { return quit_ || taken_ < handed_; });
          if (taken_ >= handed_) return;  // quit, nothing left
          s = taken_++;
        }
        Chunk& chunk = chunks_[s % chunks_.size()];
        make(chunk);
        {
          const std::lock_guard<std::mutex> lock(mutex_);
          chunk.done = true;
        }
        done_cv_.notify_all();
      }
    } catch (...) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
      done_cv_.notify_all();
    }
  }

  // Lets the threads finish the chunks they hold and waits for them.
  void halt() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      taken_ = std::max(taken_, handed_.load());  // what is not taken yet is left
    }
    handed_cv_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  const Config& c_;
  Writer& w_;
  std::size_t threads_;
  std::vector<Chunk> chunks_;
  std::vector<std::thread> workers_;
  std::atomic<std::size_t> handed_{0};  // chunks handed out
  std::size_t taken_ = 0;               // chunks taken by a thread (guarded by mutex_)
  std::size_t written_ = 0;             // chunks written
  bool stop_ = false;                   // a refused line ends the run (no --keep-going)
  bool failed_ = false;                 // a line was refused or the input could not be read
  bool quit_ = false;
  std::mutex mutex_;                   // guards the chunks' done, taken_, quit_, failure_
  std::condition_variable handed_cv_;  // a chunk is handed out (or the run ends)
  std::condition_variable done_cv_;    // a chunk is made (or a thread failed)
  std::exception_ptr failure_;
};

}  // namespace

bool write_batch(const Config& c, Writer& w) {
  return BatchRunner(c, w).run();
}

}  // namespace astrekon::cli
