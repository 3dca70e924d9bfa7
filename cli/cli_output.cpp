// The Writer of positions: a row as a table, CSV or JSON (cli_table.cpp, cli_csv.cpp,
// cli_json.cpp), written in order with what the rows noted, and the footer after the last.
// The fields the formats share are in cli_fields.cpp, the notes in cli_notes.cpp; numbers are
// written by cli_numbers.cpp, a row is made by cli_row.cpp.
#include "cli_output.hpp"

#include <cstdio>
#include <string>

#include "cli_fields.hpp"

namespace astrekon::cli {

Writer::Writer(std::FILE* out, const Config& config, bool range)
    : out_(out),
      config_(config),
      style_(text_style(config, config.format)),
      range_(range),
      lines_(config.format == Format::JsonLines) {}

void Writer::row(const Row& r) {
  RowNotes notes;
  std::string s;
  if (config_.format == Format::Table && !range_) {
    // The string stays empty on this path, yet write still has to run, to merge the notes and
    // clear first_.
    table_single(r, notes);  // written as it is made
  } else {
    text(r, first_, s, notes);
  }
  write(s, notes);
}

void Writer::text(const Row& r, bool first, std::string& out, RowNotes& notes) const {
  switch (config_.format) {
    case Format::Table:
      table_row(r, first, out, notes);
      break;
    case Format::Csv:
      csv_row(r, first, out, notes);
      break;
    case Format::Json:
    case Format::JsonLines:
      json_row(r, first, out, notes);
      break;
  }
  ++notes.rows;
  if (r.chart && r.chart->status != astrekon::ChartStatus::Ok) {
    if (notes.houseless++ == 0) {
      notes.first_houseless = iso_time(r.jd, ' ') + (config_.tt ? " TT" : " UT");
    }
  }
}

void Writer::write(const std::string& text, const RowNotes& notes) {
  std::fwrite(text.data(), 1, text.size(), out_);
  marked_ = marked_ || notes.marked;
  written_ = written_ || notes.written;
  extrapolated_ = extrapolated_ || notes.extrapolated;
  if (unavailable_.empty()) unavailable_ = notes.unavailable;
  if (outside_span_.empty()) outside_span_ = notes.outside_span;
  rows_ += notes.rows;
  if (houseless_ == 0) first_houseless_ = notes.first_houseless;
  houseless_ += notes.houseless;
  first_ = false;
}

void Writer::finish() {
  if (config_.format == Format::Table && marked_) {
    std::fprintf(out_, "%s\n", fitted_range_note(config_.options.ephemeris).c_str());
  }
  if (config_.format == Format::Table && written_) {
    std::fprintf(out_, "%s\n", written_tables_note().c_str());
  }
  if (config_.format == Format::Table && extrapolated_) {
    std::fprintf(out_, "%s\n", extrapolated_note().c_str());
  }
  if (config_.format == Format::Csv && !outside_span_.empty()) {
    // CSV has no room for a note: the empty fields' reason goes to the standard error.
    std::fprintf(stderr, "astrekon: note: no position for %s: %s\n", outside_span_.c_str(),
                 outside_span_reason().c_str());
  }
  if (config_.format == Format::Json && range_ && !lines_) {
    std::fprintf(out_, first_ ? "[]\n" : "\n]\n");
  }
}

bool Writer::note_unavailable(const Row& r, const astrekon::BodyPosition& b,
                              RowNotes& notes) const {
  if (!is_unavailable(b)) return false;
  std::string& note = withheld(b) ? notes.outside_span : notes.unavailable;
  if (note.empty()) {
    note = std::string(astrekon::name(b.body)) + " at " + iso_time(r.jd, ' ') +
           (config_.tt ? " TT" : " UT");
  }
  return true;
}
}  // namespace astrekon::cli
