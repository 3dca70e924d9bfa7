// The tool's event list with --aspects, which runs the event and aspect searches a chunk of
// kEventChunkDays at a time: an event exactly at the end of a chunk is listed once.  Each search
// takes both ends of its span, so before the mend such an event was listed by the chunk that
// ends there and again by the one that starts there.  The moment is found by the library's own
// search, and the range is set so that a chunk ends exactly on it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "cli_commands.hpp"
#include "cli_parse.hpp"

namespace {

using astrekon::Body;

// The CSV lines the tool writes for `events --aspects --tt` over [from, to] of the Sun and Mars.
std::vector<std::string> event_lines(double from, double to) {
  astrekon::cli::Config c;
  c.command = astrekon::cli::Command::Events;
  c.tt = true;
  c.from = from;
  c.to = to;
  c.format = astrekon::cli::Format::Csv;
  c.options.bodies = astrekon::BodySet::none().with(Body::Sun).with(Body::Mars);
  c.bodies_given = true;
  c.aspects = astrekon::AspectSet::major();
  c.threads = 1;
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  if (out == nullptr) return {};
  astrekon::cli::run_events_with_aspects(c, out);
  std::rewind(out);
  std::vector<std::string> lines;
  std::string line;
  for (int ch = 0; (ch = std::fgetc(out)) != EOF;) {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(ch);
    }
  }
  std::fclose(out);
  return lines;
}

std::size_t count(const std::vector<std::string>& lines, const std::string& part) {
  std::size_t n = 0;
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

TEST(EventsWithAspects, AnEventAtAChunkEndIsListedOnce) {
  // The Sun's ingresses of 2024 as the library finds them; one whose moment less a chunk is
  // exact in double, so that the first chunk of a range from there ends on it to the bit.
  astrekon::Options sun;
  sun.bodies = astrekon::BodySet::none().with(Body::Sun);
  const std::vector<astrekon::Event> found = astrekon::find_events(2460310.5, 2460676.5, sun);
  double at = 0.0;
  for (const astrekon::Event& e : found) {
    if (e.kind == astrekon::EventKind::Ingress &&
        (e.jd_tt - astrekon::cli::kEventChunkDays) + astrekon::cli::kEventChunkDays == e.jd_tt) {
      at = e.jd_tt;
      break;
    }
  }
  ASSERT_GT(at, 0.0) << "no ingress of 2024 to put on a chunk's end";
  const double from = at - astrekon::cli::kEventChunkDays;
  const std::vector<std::string> lines = event_lines(from, at + 40.0);

  // The ingress's line names its moment to the minute (time is the first field): found once.
  const std::vector<std::string> alone = event_lines(at - 1.0, at + 1.0);
  std::string ingress;
  for (const std::string& l : alone) {
    if (l.find("ingress") != std::string::npos && l.find("Sun") != std::string::npos) ingress = l;
  }
  ASSERT_FALSE(ingress.empty()) << "the ingress in a two-day search";
  EXPECT_EQ(count(lines, ingress), 1U) << ingress;
}

}  // namespace
