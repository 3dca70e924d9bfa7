// The tool's messages about bad arguments: always one line, at most 80 characters of the
// argument, nothing sent to the terminal as a control sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse.hpp"

namespace {

TEST(Messages, ArgumentsQuotedSafely) {
  // Each expected text is the argument by hand: printable UTF-8 kept, every other byte \xHH.
  const std::string a200(200, 'a');
  std::string e100;
  for (int i = 0; i < 100; ++i) e100 += "\xC3\xA9";
  struct Case {
    const char* guards;
    std::string text;
    std::string want;
  } cases[] = {
      {"a plain argument", "2024-13-01", "'2024-13-01'"},
      {"a line break cannot start a second, fake message", "2024-01-01\nastrekon: fake",
       "'2024-01-01\\x0Aastrekon: fake'"},
      {"an escape sequence reaches no terminal", "\x1B[31mred", "'\\x1B[31mred'"},
      {"DEL", "a\x7F", "'a\\x7F'"},
      {"a C1 control (CSI) in UTF-8", "x\xC2\x9B", "'x\\xC2\\x9B'"},
      {"the backslash, so that an escape is never ambiguous", "a\\x41", "'a\\x5Cx41'"},
      {"UTF-8 kept", "caf\xC3\xA9 \xE2\x98\x89", "'caf\xC3\xA9 \xE2\x98\x89'"},
      {"bytes that are not UTF-8",
       "\xFF\xFE"
       "2024",
       "'\\xFF\\xFE2024'"},
      {"an overlong slash", "\xC0\xAF", "'\\xC0\\xAF'"},
      {"a surrogate", "\xED\xA0\x80", "'\\xED\\xA0\\x80'"},
      {"a sequence cut short at the end", "x\xE2\x82", "'x\\xE2\\x82'"},
      {"at most 80 characters", a200, "'" + std::string(80, 'a') + "...'"},
      {"80 characters, not bytes", e100, "'" + e100.substr(0, 160) + "...'"},
      {"exactly 80 characters are not cut", std::string(80, 'b'), "'" + std::string(80, 'b') + "'"},
  };
  for (const auto& c : cases) EXPECT_EQ(astrekon::cli::quoted(c.text), c.want) << c.guards;
}

// Through the parser: a bad argument's message stays one line without a control character.
TEST(Messages, UsageErrorsAreOneLine) {
  const std::vector<std::vector<std::string_view>> runs = {
      {"2024-01-01\nastrekon: fake"},
      {"--bodies", "sun,\x1B]0;title\x07"},
      {"--format", "json\r\n"},
      {"--\n"},
      {"events", "--from", "2024-01-01", "--to",
       "\x9B"
       "2024"},
  };
  for (const auto& args : runs) {
    try {
      astrekon::cli::parse_arguments(args, 2460310.5);
      ADD_FAILURE() << "accepted: " << args.back();
    } catch (const astrekon::cli::UsageError& e) {
      const std::string message = e.what();
      for (const char ch : message) {
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "a control byte in: " << message;
        EXPECT_LT(byte, 0x80) << "the argument's bytes were not escaped: " << message;
      }
    }
  }
}

// An empty argument after --aspects (a shell's '') is that option's empty list, named as such,
// not a moment that is empty.
TEST(Messages, AnEmptyAspectListIsNamed) {
  try {
    astrekon::cli::parse_arguments({"aspects", "--aspects", "", "2024-01-01"}, 2460310.5);
    ADD_FAILURE() << "accepted";
  } catch (const astrekon::cli::UsageError& e) {
    EXPECT_EQ(std::string(e.what()),
              "invalid --aspects '': an empty list (--aspects alone takes the default)");
  }
}

// Guards the one source of the names --houses and --sidereal take: their help lists every house
// system and every ayanamsa the library names, in lines the help's column holds.
TEST(Help, NamesFromTheLibrary) {
  using astrekon::cli::help_of;
  using astrekon::cli::option_table;
  std::string houses, sidereal;
  for (const astrekon::cli::OptionRow& o : option_table()) {
    if (o.name == "--houses") houses = help_of(o);
    if (o.name == "--sidereal") sidereal = help_of(o);
  }
  for (int k = 0; k < astrekon::kHouseSystems; ++k) {
    const std::string_view n = astrekon::name(static_cast<astrekon::HouseSystem>(k));
    const bool last = houses.size() >= n.size() && houses.substr(houses.size() - n.size()) == n;
    EXPECT_TRUE(houses.find(std::string(n) + ",") != std::string::npos || last) << n;
  }
  for (int k = 0; k < astrekon::kAyanamsas; ++k) {
    const std::string_view n = astrekon::name(static_cast<astrekon::Ayanamsa>(k));
    EXPECT_NE(sidereal.find(std::string(n) + ","), std::string::npos) << n;
  }
  EXPECT_EQ(houses.find('@'), std::string::npos);
  for (const std::string& text : {houses, sidereal}) {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      EXPECT_LE(end - start, 70U) << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

}  // namespace
