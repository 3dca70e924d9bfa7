// The graph of positions that could not be computed: a stretch of samples that are not numbers
// is a gap in its line, never a stroke through "nan", and the run fails after writing what it
// could.  (The tool's bounds keep such moments from its command line; the Config is built here
// as the parser would build it, with a Delta T of 1e300 seconds, whose moments give NaN.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "astrekon/astrekon.hpp"
#include "cli_commands.hpp"
#include "cli_parse.hpp"

namespace {

std::string graph_of(double delta_t_seconds, const std::string& name, bool& failed) {
  astrekon::cli::Config c;
  c.command = astrekon::cli::Command::Graph;
  c.from = 2460310.5;  // 2024-01-01 0h UT
  c.to = 2460341.5;    // 2024-02-01 0h UT
  c.delta_t = delta_t_seconds;
  c.options.bodies = astrekon::BodySet::none().with(astrekon::Body::Sun).with(astrekon::Body::Mars);
  c.bodies_given = true;
  // A name of this process's own, so that builds testing at once do not meet.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
  c.output = path.string();
  failed = false;
  try {
    astrekon::cli::run_graph(c);
  } catch (const std::runtime_error& e) {
    failed = std::string(e.what()).find("no position for Sun at 2024-01-01") != std::string::npos;
  }
  std::ifstream in(path);
  std::stringstream svg;
  svg << in.rdbuf();
  std::filesystem::remove(path);
  return svg.str();
}

TEST(GraphOfUnavailablePositions, GapsAndAFailedRun) {
  bool failed = false;
  const std::string svg = graph_of(1e300, "astrekon-graph-nan-test.svg", failed);
  EXPECT_TRUE(failed) << "the run must fail, naming the first position it could not compute";
  ASSERT_NE(svg.find("</svg>"), std::string::npos) << "the file is written whole all the same";
  EXPECT_EQ(svg.find("nan"), std::string::npos) << "a stroke through NaN";
  EXPECT_EQ(svg.find("class=\"direct\""), std::string::npos) << "no stroke where nothing is known";

  // The same range with an ordinary Delta T draws both lines and succeeds.
  const std::string ordinary = graph_of(69.0, "astrekon-graph-ordinary-test.svg", failed);
  EXPECT_FALSE(failed);
  EXPECT_NE(ordinary.find("class=\"direct\""), std::string::npos);
}

}  // namespace
