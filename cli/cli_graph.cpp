// `astrekon graph`: the graphic ephemeris, every body's longitude (modulo 360, 90, 45 or 30
// degrees) against time, as an SVG file.  Long because sampling, the stations, the axes, the
// labels and the SVG of one picture are read together; each part is a function of its own.
//
// Each body is sampled at a fixed step (at most a day, a tenth of a day for the Moon, so that
// no line moves more than a few degrees between two samples) and drawn as a run of straight
// segments.  Where the longitude passes the modulus the line ends on the plot's edge and starts
// again on the opposite edge at the same moment, so no stroke crosses the plot.  The retrograde
// stretches come from the stations that find_events gives (found from the positions
// themselves), and are drawn thicker; a station splits the line at its exact moment.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "astrekon/zodiac.hpp"
#include "cli_commands.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"
#include "file_output.hpp"
#include "render/svg.hpp"

namespace astrekon::cli {
namespace {

using render::append;

// The drawing, in SVG user units (pixels).
constexpr double kWidth = 1400.0;
constexpr double kHeight = 880.0;
constexpr double kPlotLeft = 110.0;
constexpr double kPlotRight = 1270.0;  // the bodies' labels stand to the right
constexpr double kPlotTop = 60.0;
constexpr double kPlotBottom = 760.0;  // the time axis's labels and the legend below
constexpr double kLabelSpacing = 15.0;

// Samples: about this many over the range, but never further apart than a day (a tenth of a day
// for the Moon).  A day moves Mercury, the fastest after the Moon, at most 2.3 degrees; a tenth
// of a day moves the Moon at most 1.6 degrees.
constexpr double kSamplesPerRange = 3000.0;
constexpr double kMaxStepDays = 1.0;
constexpr double kMaxMoonStepDays = 0.1;
// Moments computed together, so that memory does not grow with the range.
constexpr std::size_t kChunk = 4096;
// Stations are searched this far beyond the range, so that a body's direction at the start of
// the range is known from the station before it, or from a motion taken where no station is
// near.
constexpr double kStationMarginDays = 40.0;
constexpr double kDirectionHalfSpanDays = 5.0;

constexpr std::string_view kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A colour per body index (slot 0 unused), distinct enough side by side.
constexpr const char* kColours[kBodySlots] = {
    "#000000", "#e6a800", "#999999", "#1b9e77", "#e7298a", "#d62728", "#a6641d", "#4d4d4d",
    "#17becf", "#1f5fbf", "#6a3d9a", "#66a61e", "#a6a600", "#9467bd", "#ff7f0e", "#3f7f9f"};

void text(std::string& out, double x, double y, const char* anchor, std::string_view content,
          const char* extra = "") {
  append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\"%s>", x, y, anchor, extra);
  out += render::xml_escaped(content);
  out += "</text>\n";
}

// The plot's frame: moments of the command line's scale and degrees of the modulus to pixels.
struct Frame {
  double from;
  double to;
  double modulus;
  double x(double t) const {
    return kPlotLeft + (t - from) / (to - from) * (kPlotRight - kPlotLeft);
  }
  double y(double v) const { return kPlotBottom - v / modulus * (kPlotBottom - kPlotTop); }
};

// One body's longitudes: the moments (the command line's scale), the longitudes (degrees,
// offset included) and the retrograde flag of the stretch that follows each point.
struct Track {
  Body body = Body::Sun;
  std::vector<double> t;
  std::vector<double> longitude;
  std::vector<bool> retrograde;
  bool outside_fitted_range = false;
};

// One unbroken stroke: its points in pixels.
struct Stroke {
  bool retrograde = false;
  std::vector<double> x;
  std::vector<double> y;
};

// The bodies drawn: those of --bodies, or else the Sun and Mercury to Pluto (the Moon's many
// turns a year would cover the plot).
BodySet drawn_bodies(const Config& c) {
  if (c.bodies_given) return c.options.bodies;
  BodySet set = BodySet::none().with(Body::Sun);
  for (int i = index(Body::Mercury); i <= index(Body::Pluto); ++i) {
    set = set.with(static_cast<Body>(i));
  }
  return set;
}

// The sample moments of a body: evenly spaced from c.from to c.to, both included.
std::vector<double> sample_times(const Config& c, double max_step) {
  const double span = *c.to - *c.from;
  const double step = std::min(max_step, span / kSamplesPerRange);
  const auto intervals = static_cast<std::size_t>(std::ceil(span / step));
  std::vector<double> t;
  t.reserve(intervals + 1);
  for (std::size_t k = 0; k <= intervals; ++k) {
    t.push_back(*c.from + span * (static_cast<double>(k) / static_cast<double>(intervals)));
  }
  return t;
}

// The longitudes of the bodies other than the Moon, computed together at each sample.
void sample_bodies(const Config& c, BodySet bodies, std::vector<Track>& tracks) {
  Options options = c.options;
  options.bodies = BodySet::none();
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const auto body = static_cast<Body>(i);
    if (body != Body::Moon && bodies.contains(body)) options.bodies = options.bodies.with(body);
  }
  if (options.bodies.empty()) return;
  const std::vector<double> t = sample_times(c, kMaxStepDays);
  const std::size_t first = tracks.size();
  for (int i = kFirstBody; i <= kLastBody; ++i) {
    const auto body = static_cast<Body>(i);
    if (!options.bodies.contains(body)) continue;
    Track track;
    track.body = body;
    track.t = t;
    track.longitude.reserve(t.size());
    tracks.push_back(std::move(track));
  }
  std::vector<Moment> moments;
  std::vector<Positions> positions;
  for (std::size_t start = 0; start < t.size(); start += kChunk) {
    const std::size_t n = std::min(kChunk, t.size() - start);
    moments.clear();
    for (std::size_t k = 0; k < n; ++k) {
      moments.push_back(Moment::from_julian_day(to_tt(c, t[start + k])));
    }
    compute_each(moments, options, positions, c.threads);
    for (std::size_t j = first; j < tracks.size(); ++j) {
      for (std::size_t k = 0; k < n; ++k) {
        const BodyPosition& p = positions[k][tracks[j].body];
        tracks[j].longitude.push_back(static_cast<double>(p.longitude));
        if (!p.in_fitted_range) tracks[j].outside_fitted_range = true;
      }
    }
  }
}

Track sample_moon(const Config& c) {
  Track track;
  track.body = Body::Moon;
  track.t = sample_times(c, kMaxMoonStepDays);
  track.longitude.reserve(track.t.size());
  for (const double t : track.t) {
    track.longitude.push_back(
        compute_moon(Moment::from_julian_day(to_tt(c, t)), c.options).longitude);
  }
  return track;
}

// The retrograde stretches of the tracks: the stations of the range (and a margin beyond)
// become points of their tracks at their own moments, and every point is flagged with the
// direction of the stretch that follows it.
void mark_retrograde(const Config& c, std::vector<Track>& tracks) {
  Options options = c.options;
  options.bodies = BodySet::none();
  for (const Track& track : tracks) {
    if (track.body != Body::Sun && track.body != Body::Moon) {
      options.bodies = options.bodies.with(track.body);
    }
  }
  std::vector<Event> stations;
  if (!options.bodies.empty()) {
    find_events(
        to_tt(c, *c.from) - kStationMarginDays, to_tt(c, *c.to) + kStationMarginDays, options,
        [&stations](const Event& e) {
          if (e.kind == EventKind::StationRetrograde || e.kind == EventKind::StationDirect) {
            stations.push_back(e);
          }
        });
  }
  for (Track& track : tracks) {
    std::vector<Event> own;
    for (const Event& e : stations) {
      if (e.body == track.body) own.push_back(e);
    }
    // The direction at the start: the opposite of the first station's, or, with no station in
    // the range and its margins, the way the body moves over some days around the range's
    // middle (wide enough that the longitudes' rounding cannot blur it, and free of stations).
    bool retrograde = false;
    if (!own.empty()) {
      retrograde = own.front().kind == EventKind::StationDirect;
    } else if (track.body != Body::Sun && track.body != Body::Moon) {
      Options one = c.options;
      one.bodies = BodySet::none().with(track.body);
      const double middle = to_tt(c, 0.5 * (*c.from + *c.to));
      const auto at = [&](double jd_tt) {
        return static_cast<double>(
            compute(Moment::from_julian_day(jd_tt), one)[track.body].longitude);
      };
      retrograde = signed_angle(at(middle + kDirectionHalfSpanDays) -
                                at(middle - kDirectionHalfSpanDays)) < 0.0;
    }
    std::vector<double> t;
    std::vector<double> longitude;
    std::vector<bool> flags;
    t.reserve(track.t.size() + own.size());
    longitude.reserve(track.t.size() + own.size());
    flags.reserve(track.t.size() + own.size());
    std::size_t next = 0;
    const auto pass_stations = [&](double until, bool insert) {
      while (next < own.size()) {
        const double when = from_tt(c, own[next].jd_tt);
        if (when >= until) break;
        if (insert && when > t.back()) {
          t.push_back(when);
          longitude.push_back(own[next].longitude);
          flags.push_back(own[next].kind == EventKind::StationRetrograde);
        }
        retrograde = own[next].kind == EventKind::StationRetrograde;
        ++next;
      }
    };
    for (std::size_t k = 0; k < track.t.size(); ++k) {
      pass_stations(track.t[k], k > 0);
      t.push_back(track.t[k]);
      longitude.push_back(track.longitude[k]);
      flags.push_back(retrograde);
    }
    track.t = std::move(t);
    track.longitude = std::move(longitude);
    track.retrograde = std::move(flags);
  }
}

// The strokes of a track: a new stroke where the direction changes, and where the longitude
// passes the modulus (ending on one edge, going on from the other at the same moment).
std::vector<Stroke> strokes_of(const Track& track, const Frame& f) {
  std::vector<Stroke> strokes;
  if (track.t.empty()) return strokes;
  const double m = f.modulus;
  double v = std::fmod(track.longitude[0], m);
  if (v < 0.0) v += m;
  Stroke current;
  current.retrograde = track.retrograde[0];
  const auto add = [&current](double x, double y) {
    // Points closer than a third of a pixel to the last add nothing to the drawing.
    if (!current.x.empty() && std::fabs(x - current.x.back()) < 0.3 &&
        std::fabs(y - current.y.back()) < 0.3) {
      return;
    }
    current.x.push_back(x);
    current.y.push_back(y);
  };
  const auto finish = [&strokes, &current](bool retrograde) {
    if (current.x.size() > 1) strokes.push_back(current);
    const double x = current.x.empty() ? 0.0 : current.x.back();
    const double y = current.y.empty() ? 0.0 : current.y.back();
    current = Stroke{};
    current.retrograde = retrograde;
    current.x.push_back(x);
    current.y.push_back(y);
  };
  // A longitude that is not a number (unavailable) leaves a gap: the stroke ends at the last
  // sample before it, and a new one starts at the first sample after it.
  bool gap = !std::isfinite(v);
  if (!gap) add(f.x(track.t[0]), f.y(v));
  for (std::size_t k = 1; k < track.t.size(); ++k) {
    if (!std::isfinite(track.longitude[k])) {
      if (current.x.size() > 1) strokes.push_back(current);
      current = Stroke{};
      gap = true;
      continue;
    }
    if (gap) {
      v = std::fmod(track.longitude[k], m);
      if (v < 0.0) v += m;
      current = Stroke{};
      current.retrograde = track.retrograde[k];
      current.x.push_back(f.x(track.t[k]));
      current.y.push_back(f.y(v));
      gap = false;
      continue;
    }
    const double t0 = track.t[k - 1];
    const double t1 = track.t[k];
    double u = v + signed_angle(track.longitude[k] - track.longitude[k - 1]);
    // Each passage of an edge between the two samples, at its moment by linear interpolation.
    while (u >= m || u < 0.0) {
      const double edge = u >= m ? m : 0.0;
      const double tc = t0 + (t1 - t0) * ((edge - v) / (u - v));
      current.x.push_back(f.x(tc));
      current.y.push_back(f.y(edge));
      if (current.x.size() > 1) strokes.push_back(current);
      const double back = m - edge;  // the opposite edge
      current = Stroke{};
      current.retrograde = track.retrograde[k - 1];
      current.x.push_back(f.x(tc));
      current.y.push_back(f.y(back));
      u += back - edge;
      v = back;
    }
    v = u;
    const double x = f.x(t1);
    const double y = f.y(v);
    if (k + 1 == track.t.size() || track.retrograde[k] != current.retrograde) {
      // Always keep the last point, and the point where the direction turns.
      current.x.push_back(x);
      current.y.push_back(y);
      if (k + 1 < track.t.size()) finish(track.retrograde[k]);
    } else {
      add(x, y);
    }
  }
  if (current.x.size() > 1) strokes.push_back(current);
  return strokes;
}

// The time axis's ticks: months (or, for a range under two months, days), with their labels.
struct Tick {
  double t;
  std::string label;
  std::string second_line;  // the year (or month) under the first tick and where it changes
};

std::optional<double> jd_of(std::int32_t year, int month, int day) {
  return julian_day(DateTime{year, month, day, 0, 0, 0.0});
}

std::vector<Tick> time_ticks(const Frame& f) {
  std::vector<Tick> ticks;
  const std::optional<DateTime> start = date_time(f.from);
  if (!start) return ticks;
  const double span = f.to - f.from;
  if (span < 62.0) {
    int every = 1;
    for (const int d : {1, 2, 5, 10}) {
      every = d;
      if (span / d <= 31.0) break;
    }
    std::int32_t year = start->year;
    int month = start->month;
    int day = start->day;
    bool first = true;
    while (true) {
      const std::optional<double> jd = jd_of(year, month, day);
      if (!jd || *jd > f.to) break;
      if (*jd >= f.from && (day - 1) % every == 0 &&
          days_in_month(year, month) - day >= every / 2) {
        Tick tick{*jd, std::to_string(day), ""};
        if (first || day == 1) {
          tick.second_line =
              std::string(kMonths[month - 1]) + " " + std::to_string(static_cast<long>(year));
        }
        first = false;
        ticks.push_back(tick);
      }
      if (++day > days_in_month(year, month)) {
        day = 1;
        if (++month > 12) {
          month = 1;
          ++year;
        }
      }
    }
    return ticks;
  }
  // Months: every 1, 2, 3, 6, 12, 24, 60 or 120 of them, so that about two dozen are labelled.
  int every = 1;
  for (const int m : {1, 2, 3, 6, 12, 24, 60, 120}) {
    every = m;
    if (span / (30.4 * m) <= 24.0) break;
  }
  std::int32_t year = start->year;
  int month = start->month;
  bool first = true;
  while (true) {
    const std::optional<double> jd = jd_of(year, month, 1);
    if (!jd || *jd > f.to) break;
    const long months = static_cast<long>(year) * 12 + (month - 1);
    if (*jd >= f.from && months % every == 0) {
      Tick tick{*jd, "", ""};
      if (every < 12) {
        tick.label = std::string(kMonths[month - 1]);
        if (first || month == 1) tick.second_line = std::to_string(static_cast<long>(year));
      } else {
        tick.label = std::to_string(static_cast<long>(year));
      }
      first = false;
      ticks.push_back(tick);
    }
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return ticks;
}

// The longitude axis: the grid's lines (major ones labelled) and the names of its bands.
void longitude_axis(std::string& out, const Frame& f) {
  const int m = static_cast<int>(f.modulus);
  const int major = m == 360 ? 30 : (m == 90 ? 10 : 5);
  const int minor = m == 360 ? 10 : (m == 90 ? 5 : 1);
  for (int d = 0; d <= m; d += minor) {
    const bool is_major = d % major == 0;
    append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\"/>\n",
           kPlotLeft, f.y(d), kPlotRight, f.y(d), is_major ? "#c8c8c8" : "#ececec");
    if (is_major) {
      text(out, kPlotLeft - 6.0, f.y(d) + 4.0, "end", std::to_string(d) + "\xC2\xB0");
    }
  }
  // The bands' names: the signs at 360; at 90 the three kinds of sign each 30 degrees holds
  // (cardinal: Aries, Cancer, Libra, Capricorn; fixed; mutable).
  const char* style = " fill=\"#555555\" font-style=\"italic\"";
  if (m == 360) {
    for (int s = 0; s < 12; ++s) {
      text(out, kPlotLeft - 42.0, f.y(s * 30.0 + 15.0) + 4.0, "end", astrekon::kSignNames[s],
           style);
    }
  } else if (m == 90) {
    constexpr std::string_view kKinds[3] = {"cardinal", "fixed", "mutable"};
    for (int s = 0; s < 3; ++s) {
      text(out, kPlotLeft - 42.0, f.y(s * 30.0 + 15.0) + 4.0, "end", kKinds[s], style);
    }
  }
}

void time_axis(std::string& out, const Frame& f) {
  const std::vector<Tick> ticks = time_ticks(f);
  if (ticks.empty()) {
    // A range within one day: its two ends, dated.
    text(out, kPlotLeft, kPlotBottom + 18.0, "start", iso_time(f.from, ' ', true));
    text(out, kPlotRight, kPlotBottom + 18.0, "end", iso_time(f.to, ' ', true));
  }
  for (const Tick& tick : ticks) {
    const double x = f.x(tick.t);
    append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>\n", x,
           kPlotTop, x, kPlotBottom);
    append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#555555\"/>\n", x,
           kPlotBottom, x, kPlotBottom + 5.0);
    text(out, x, kPlotBottom + 18.0, "middle", tick.label);
    if (!tick.second_line.empty()) {
      text(out, x, kPlotBottom + 33.0, "middle", tick.second_line, " font-weight=\"bold\"");
    }
  }
}

// The labels beside the plot's right edge at each line's last height, moved apart where they
// would overlap, each joined to its line's end by a thin leader.
void end_labels(std::string& out, const std::vector<Track>& tracks, const Frame& f) {
  struct Label {
    double line_y;
    double y;
    const Track* track;
  };
  std::vector<Label> labels;
  for (const Track& track : tracks) {
    if (track.t.empty() || !std::isfinite(track.longitude.back())) continue;
    double v = std::fmod(track.longitude.back(), f.modulus);
    if (v < 0.0) v += f.modulus;
    labels.push_back({f.y(v), f.y(v), &track});
  }
  std::sort(labels.begin(), labels.end(),
            [](const Label& a, const Label& b) { return a.line_y < b.line_y; });
  // Pushed down from the top, then back up from the bottom, so that all stay within the plot.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const double lowest = i == 0 ? kPlotTop + 4.0 : labels[i - 1].y + kLabelSpacing;
    labels[i].y = std::max(labels[i].y, lowest);
  }
  for (std::size_t i = labels.size(); i-- > 0;) {
    const double highest =
        i + 1 == labels.size() ? kPlotBottom - 2.0 : labels[i + 1].y - kLabelSpacing;
    labels[i].y = std::min(labels[i].y, highest);
  }
  for (const Label& l : labels) {
    const char* colour = kColours[index(l.track->body)];
    append(out,
           "<polyline points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\" fill=\"none\" stroke=\"%s\" "
           "stroke-width=\"0.8\"/>\n",
           kPlotRight, l.line_y, kPlotRight + 10.0, l.line_y, kPlotRight + 24.0, l.y, colour);
    const std::string name =
        std::string(astrekon::name(l.track->body)) + (l.track->outside_fitted_range ? "*" : "");
    append(out, "<text x=\"%.1f\" y=\"%.1f\" fill=\"%s\" font-weight=\"bold\">", kPlotRight + 28.0,
           l.y + 4.0, colour);
    out += render::xml_escaped(name);
    out += "</text>\n";
  }
}

// The legend under the time axis: a swatch and the name of each body, then the two strokes,
// in rows as wide as the drawing.
void legend(std::string& out, const std::vector<Track>& tracks, astrekon::Ephemeris ephemeris) {
  double x = kPlotLeft;
  double y = kPlotBottom + 64.0;
  const auto item = [&out, &x, &y](const char* colour, double width, const char* dashes,
                                   const std::string& name) {
    const double room = 30.0 + 7.5 * static_cast<double>(name.size());
    if (x + room > kWidth - 10.0) {
      x = kPlotLeft;
      y += 18.0;
    }
    append(out,
           "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
           "stroke-width=\"%.1f\"%s/>\n",
           x, y - 4.0, x + 18.0, y - 4.0, colour, width, dashes);
    text(out, x + 22.0, y, "start", name);
    x += room;
  };
  bool any_outside = false;
  for (const Track& track : tracks) {
    any_outside = any_outside || track.outside_fitted_range;
    item(kColours[index(track.body)], 2.0, "",
         std::string(astrekon::name(track.body)) + (track.outside_fitted_range ? "*" : ""));
  }
  x += 16.0;
  item("#333333", 1.3, "", "direct");
  item("#333333", 3.6, " stroke-dasharray=\"8 4\"", "retrograde");
  if (any_outside) {
    text(out, kPlotLeft, y + 20.0, "start", fitted_range_note(ephemeris));
  }
}

std::string title(const Config& c) {
  const char* scale = c.tt ? "TT" : "UT";
  std::string s = "Longitudes modulo " + std::to_string(c.modulus) + "\xC2\xB0, " +
                  iso_time(*c.from, ' ', true) + " to " + iso_time(*c.to, ' ', true) + " " + scale +
                  ", " + std::string(astrekon::name(c.options.ephemeris)) + " ephemeris";
  // Where the default takes the written tables for Mercury to Pluto (outside 0-3000), it says so.
  for (const double jd : {to_tt(c, *c.from), to_tt(c, *c.to)}) {
    if (astrekon::source_of(Body::Mars, centuries_since_1900(jd), c.options.ephemeris) ==
        "written tables") {
      s += " (Mercury to Pluto from the written tables outside 0-3000)";
      break;
    }
  }
  if (extrapolated(*c.from) || extrapolated(*c.to)) {
    s += ", extrapolated (outside the years " + std::to_string(kFirstTrustedYear) + " to " +
         std::to_string(kLastTrustedYear) + ")";
  }
  if (c.options.offset != 0.0F) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ", offset %g\xC2\xB0",
                  static_cast<double>(c.options.offset));
    s += buffer;
  }
  return s;
}

std::string svg(const Config& c, const std::vector<Track>& tracks) {
  const Frame f{*c.from, *c.to, static_cast<double>(c.modulus)};
  std::string out;
  append(out,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
         "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Verdana, sans-serif\" "
         "font-size=\"12\">\n",
         kWidth, kHeight, kWidth, kHeight);
  const std::string heading = title(c);
  out += "<title>" + render::xml_escaped(heading) + "</title>\n";
  append(out, "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", kWidth, kHeight);
  append(out,
         "<defs><clipPath id=\"plot\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
         "height=\"%.1f\"/></clipPath></defs>\n",
         kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop);
  text(out, kPlotLeft, kPlotTop - 24.0, "start", heading, " font-size=\"16\" font-weight=\"bold\"");
  longitude_axis(out, f);
  time_axis(out, f);
  append(out,
         "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
         "stroke=\"#555555\"/>\n",
         kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop);
  out +=
      "<g clip-path=\"url(#plot)\" fill=\"none\" stroke-linejoin=\"round\" "
      "stroke-linecap=\"round\">\n";
  for (const Track& track : tracks) {
    append(out, "<g class=\"body\" id=\"%s\" stroke=\"%s\">\n",
           render::xml_escaped(astrekon::name(track.body)).c_str(), kColours[index(track.body)]);
    for (const Stroke& s : strokes_of(track, f)) {
      out += s.retrograde
                 ? "<path class=\"retrograde\" stroke-width=\"3.6\" stroke-dasharray=\"8 4\" d=\""
                 : "<path class=\"direct\" stroke-width=\"1.3\" d=\"";
      for (std::size_t i = 0; i < s.x.size(); ++i) {
        append(out, i == 0 ? "M%.1f %.1f" : " L%.1f %.1f", s.x[i], s.y[i]);
      }
      out += "\"/>\n";
    }
    out += "</g>\n";
  }
  out += "</g>\n";
  end_labels(out, tracks, f);
  legend(out, tracks, c.options.ephemeris);
  out += "</svg>\n";
  return out;
}

}  // namespace

void run_graph(const Config& c) {
  const BodySet bodies = drawn_bodies(c);
  std::vector<Track> tracks;
  sample_bodies(c, bodies, tracks);
  if (bodies.contains(Body::Moon)) {
    // In body order: the Moon after the Sun.
    const auto at = std::find_if(tracks.begin(), tracks.end(),
                                 [](const Track& t) { return t.body != Body::Sun; });
    tracks.insert(at, sample_moon(c));
  }
  mark_retrograde(c, tracks);
  write_file(c.output, svg(c, tracks));
  // The file shows what could be computed; a position that could not is a failed run, but not
  // a minor body outside the span of its ephemeris, which has none there (a gap).
  for (const Track& track : tracks) {
    for (std::size_t k = 0; k < track.t.size(); ++k) {
      if (std::isfinite(track.longitude[k]) ||
          !has_position(track.body, centuries_since_1900(to_tt(c, track.t[k])),
                        c.options.ephemeris)) {
        continue;
      }
      throw std::runtime_error("no position for " + std::string(astrekon::name(track.body)) +
                               " at " + iso_time(track.t[k], ' ') + (c.tt ? " TT: " : " UT: ") +
                               kUnavailableReason);
    }
  }
}

}  // namespace astrekon::cli
