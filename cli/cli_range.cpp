#include "cli_range.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "astrekon/speed.hpp"
#include "cli_progress.hpp"
#include "cli_row.hpp"

namespace astrekon::cli {
namespace {

// Moments computed together in a range: enough to keep the threads busy, small enough that the
// memory used does not grow with the range.
// A range's rows are made in slices of kSliceRows rows on many threads (kChunk on one), at
// most kSlots slices held at once.
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kSliceRows = 128;
constexpr std::size_t kSlots = 64;

// A range in slices of rows: each slice's rows computed and turned into text by one of up to
// `threads` threads (compute for each moment, as compute_each does; the rows of a slice share
// the moments of their speeds), and the slices written in order by the calling thread as each
// is done, so the output is the same on any number of threads and no more than kSlots slices
// are held at once, whatever the range.  A thread takes the next slice as soon as it is done
// with one (no thread waits for the others at any point but the end, or for the writer when
// it is kSlots slices behind).  Should no thread start, the calling thread makes every slice.
class RangeWriter {
 public:
  RangeWriter(const Config& c, const astrekon::Range& range, Writer& w)
      : c_(c),
        range_(range),
        w_(w),
        threads_(std::max(1U, c.threads)),
        slice_rows_(threads_ == 1 ? kChunk : kSliceRows),
        slots_(threads_ == 1 ? 1 : kSlots) {}

  void run() {
    total_ = range_.count();
    slices_ = (total_ + slice_rows_ - 1) / slice_rows_;
    Progress progress(total_ >= kProgressRows);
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
    RowNotes notes;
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
      Row r = make_row(c_, range_.at(k).julian_day());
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
      add_speeds(slot.rows[k - first], c_, &slot.speeds[k - first]);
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
    check_written(stdout);
    if (progress.due()) {
      const std::size_t done = std::min(total_, (s + 1) * slice_rows_);
      progress.show(static_cast<double>(done) / static_cast<double>(total_),
                    std::to_string(done) + " of " + std::to_string(total_) + " rows");
    }
  }

  const Config& c_;
  const astrekon::Range& range_;
  Writer& w_;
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

}  // namespace

void write_range(const Config& c, const astrekon::Range& range, Writer& w) {
  RangeWriter(c, range, w).run();
}

}  // namespace astrekon::cli
