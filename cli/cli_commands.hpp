// The astrekon tool's subcommands: `events` (ingresses, stations, the Moon's nodes and phases
// over a range) and `graph` (the graphic ephemeris as SVG).
#ifndef ASTREKON_TOOLS_CLI_COMMANDS_HPP
#define ASTREKON_TOOLS_CLI_COMMANDS_HPP

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "astrekon/aspects.hpp"
#include "astrekon/astrekon.hpp"
#include "astrekon/chart.hpp"

#include "cli_output.hpp"
#include "cli_parse.hpp"
#include "cli_progress.hpp"
#include "file_output.hpp"

namespace astrekon::cli {

// The Julian day (TT) of a moment of the command line (UT, or TT with --tt).
double to_tt(const Config& c, double jd);
// The moment of the command line's scale (UT, or TT with --tt) of a Julian day in TT.
double from_tt(const Config& c, double jd_tt);

// Writes events as they come, one line each, in a table, CSV or JSON: the ingresses, stations,
// nodes and phases of `events`, and the exact aspects of `events --aspects`, `transits` and
// `return` (their CSV adds the aspect, the other body or natal point, its longitude and whether
// it is natal; a return's at a place the return chart's Ascendant and Midheaven).
class EventWriter {
 public:
  EventWriter(const Config& c, std::FILE* out);
  void event(const astrekon::Event& e);
  // kind: "aspect", "transit", "return", "progressed" or "directed"; chart: the return chart at
  // the place (its angles, and in JSON its house cusps), or null; points: the return chart's
  // points of --points (the Moon's nodes and apogees, the lots), or null.
  void aspect(const astrekon::AspectEvent& e, const char* kind,
              const astrekon::Chart* chart = nullptr,
              const std::vector<astrekon::PointMotion>* points = nullptr);
  void finish();

 private:
  bool with_aspects() const;
  const char* extrapolated_column(bool far) const;
  const char* extrapolated_field(bool far) const;
  int event_width() const;
  int body_width() const;
  void header();
  // Shows on a terminal how far the search has come once it has run for a while: the date of
  // the event at jd_tt within the span searched.
  void note_progress(double jd_tt);

  const Config& c_;
  std::FILE* out_;
  TextStyle style_;
  bool first_ = true;
  bool marked_ = false;
  bool written_ = false;       // an event of a body placed by the written tables was shown
  bool extrapolated_ = false;  // an event outside the trusted years was listed (--any-epoch)
  double from_tt_ = 0.0;       // the span searched, Julian days (TT), for the progress
  double to_tt_ = 0.0;
  Progress progress_;
};

// Lists the events of the range on `out` as a table, CSV or JSON (with c.aspects, the exact
// aspects between the bodies too, by run_events_with_aspects, which runs both searches
// kEventChunkDays, ten years, at a time).
void run_events(const Config& c, std::FILE* out);
void run_events_with_aspects(const Config& c, std::FILE* out);
inline constexpr double kEventChunkDays = 3660.0;

// `aspects`: the aspects of the chart of c.when.
void run_aspects(const Config& c, std::FILE* out);
// `transits`: the exact aspects of the moving bodies to the natal chart over the range.
void run_transits(const Config& c, std::FILE* out);
// `return`: the returns of c.body to its natal longitude over the range.
void run_return(const Config& c, std::FILE* out);

// A natal chart of the time-keys and of two persons' charts: the Sun to Pluto (or --bodies),
// with a place the Ascendant and the Midheaven, and the points of --points.
struct Natal {
  double jd_tt = 0.0;
  std::vector<astrekon::PointMotion> points;
  std::optional<astrekon::Chart> chart;  // with a place
};
// The options of a natal chart's bodies: --bodies, else the Sun to Pluto.
astrekon::Options natal_options(const Config& c);
// The natal chart of a moment of the command line (UT, or TT with --tt) at a place, or none.
Natal natal_of(const Config& c, double jd, const std::optional<astrekon::Place>& place);

// `synastry`: the aspects between the two persons' charts and each one's bodies in the other's
// houses.
void run_synastry(const Config& c, std::FILE* out);
// `composite`: the midpoint composite of the two charts.
void run_composite(const Config& c, std::FILE* out);

// `sectors`: Gauquelin's 36 sectors of the chart of c.when at c.place and the sector of each
// body (--bodies, else the Sun to Pluto) and point (--points).  Throws UsageError where there
// are none (inside the polar circles).
void run_sectors(const Config& c, std::FILE* out);

// `progressed`: with c.on the progressed chart of that moment of life, else the exact aspects
// of the progressed bodies to the natal points over the range.
void run_progressed(const Config& c, std::FILE* out);
// `directed`: with c.on the natal points moved by the solar arc of that moment of life, else
// the exact aspects of the directed bodies to the natal points over the range.
void run_directed(const Config& c, std::FILE* out);

// `chart`: the wheel of the chart of c.when (and of c.transits around it) to c.output, as
// write_file writes it.  Throws OutputError when it cannot be written, UsageError when the
// house system has no answer at the place.
void run_chart(const Config& c);

// Writes the graphic ephemeris of the range to c.output (write_file: whole or not at all, a
// regular file only, "-" for standard output).  Throws OutputError when it cannot be written.
void run_graph(const Config& c);

}  // namespace astrekon::cli

#endif
