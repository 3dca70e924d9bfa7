/*
 * Builds the manual page, the bash, zsh and fish completion scripts and a plain list of names,
 * each returned as one string. All of them walk the same command and option tables, so an entry
 * added there reaches every output. Small helpers first turn table entries into word lists, and
 * others escape text for roff or for a shell's single quotes. Which options belong to which
 * subcommand is decided by testing an option's bit mask against the bit of a command. Nothing is
 * kept between calls.
 */
#include "cli_docs.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "astrekon/astrekon.hpp"
#include "cli_help.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {
namespace {

// Text for man(7): backslashes and hyphens escaped, a line that would start with a control
// character guarded.
std::string roff(std::string_view text) {
  // Only the start of the whole text is guarded, not the start of each line in it, so callers pass
  // one line at a time.
  std::string out;
  for (const char ch : text) {
    if (ch == '\\') {
      out += "\\e";
    } else if (ch == '-') {
      out += "\\-";
    } else {
      out += ch;
    }
  }
  // The escapes above begin with a backslash, so a dot or quote found here is the text's own first
  // character. ".nf" becomes "\&.nf" and prints as text instead of running as a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A paragraph of the help as man(7): its prose filled, its example lines (indented by two
// spaces) kept as they are, set off.
std::string roff_paragraph(std::string_view text) {
  // Markup is written only where prose changes to example or back, so consecutive example lines
  // share one unfilled block. An empty line counts as prose and closes the block.
  std::string out;
  bool in_example = false;
  for (const std::string_view line : lines_of(text)) {
    const bool example = line.substr(0, 2) == "  ";
    if (example && !in_example) out += ".PP\n.RS\n.nf\n";
    if (!example && in_example) out += ".fi\n.RE\n.PP\n";
    in_example = example;
    out += roff(example ? line.substr(2) : line) + "\n";
  }
  // A text that ends inside an example still has its block open here. Without this the rest of the
  // page would stay indented and unfilled.
  if (in_example) out += ".fi\n.RE\n";
  return out;
}

// The names of the subcommands of a set, separated by spaces.
std::string command_names(Commands commands) {
  // Commands is a bit mask, so callers pass ~0U for every subcommand or ~mask for those left out.
  // The names come in table order, and a mask that matches none gives an empty string.
  std::string out;
  for (const CommandRow& c : command_table()) {
    if ((commands & only(c.command)) == 0) continue;
    if (!out.empty()) out += ' ';
    out += std::string(c.name);
  }
  return out;
}

// The bodies' names in lower case, separated by spaces, with "all" as the last word. Each name is
// followed by a space, so "all" needs no separator of its own.
std::string body_names() {
  std::string out;
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    std::string name(astrekon::name(static_cast<astrekon::Body>(i)));
    for (char& ch : name) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    out += name + " ";
  }
  return out + "all";
}

// A shell pattern matching any of the words: "events|graph|help".
std::string alternatives(std::string words) {
  for (char& ch : words) {
    if (ch == ' ') ch = '|';
  }
  return words;
}

// The words completion offers for an option's value.
std::string choice_words(const OptionRow& o) {
  // A value starting with "@" stands for a list worked out from the library or the parser, and
  // other values are the words themselves. "@file" gives no words because each shell script
  // completes file names by its own means.
  if (o.choices == "@bodies") return body_names();
  if (o.choices == "@houses") return house_system_words();
  if (o.choices == "@ayanamsas") return ayanamsa_words();
  if (o.choices == "@points") return point_words();
  if (o.choices == "@file") return std::string();
  return std::string(o.choices);
}

// Text inside single quotes of a shell script.
std::string single_quoted(std::string_view text) {
  // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
  // quote added and the string opened again: don't becomes 'don'\''t'.
  std::string out = "'";
  for (const char ch : text) {
    if (ch == '\'') {
      out += "'\\''";
    } else {
      out += ch;
    }
  }
  return out + "'";
}

// The options a subcommand takes, as one word list.
std::string option_words(Command command) {
  std::string out;
  for (const OptionRow& o : option_table()) {
    if ((o.commands & only(command)) == 0) continue;
    if (!o.short_name.empty()) out += std::string(o.short_name) + " ";
    out += std::string(o.name) + " ";
  }
  // Drops the space after the last name. The test matters because pop_back on an empty string is
  // undefined.
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace

// The results are views into the caller's text and last only as long as it does. A line break at
// the very end adds no empty line, but one in the middle does: "a\n\nb" gives "a", "" and "b",
// while "a\n" gives "a" alone.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// The space goes in only once something has been written, so empty lines at the start leave no
// leading blanks.
std::string joined(std::string_view text) {
  std::string out;
  for (const std::string_view line : lines_of(text)) {
    if (!out.empty()) out += ' ';
    out += std::string(line);
  }
  return out;
}

// The sections are appended in the order they appear on the page. Table text goes through roff()
// before it is put between font changes such as \fB and \fR, since escaping afterwards would
// destroy the markup.
std::string manual_page() {
  const std::string version(astrekon::version());
  std::string out =
      ".\\\" The manual page of astrekon, written by the build from the tool's tables.\n";
  out += ".TH ASTREKON 1 \"\" \"astrekon " + version + "\" \"User Commands\"\n";
  out +=
      ".SH NAME\nastrekon \\- positions, events and graphic ephemeris of the Sun, the Moon, "
      "the planets, Chiron and four asteroids\n";
  out += ".SH SYNOPSIS\n.nf\n";
  for (const CommandRow& c : command_table()) {
    // A subcommand with several usage lines gets one synopsis line for each. An implicit one is
    // shown without its name, as it can be typed.
    for (const std::string_view usage : lines_of(c.usage)) {
      out += "\\fBastrekon\\fR ";
      if (!c.implicit) out += "\\fB" + roff(c.name) + "\\fR ";
      out += roff(usage) + "\n";
    }
  }
  out += ".fi\n.SH DESCRIPTION\n";
  out += roff_paragraph(command_row(Command::Positions).description);
  out += ".PP\n" + roff_paragraph(when_paragraph());
  out += ".SH SUBCOMMANDS\n";
  for (const CommandRow& c : command_table()) {
    out += ".TP\n\\fB" + roff(c.name) + "\\fR" + (c.implicit ? " (also without a name)" : "") +
           "\n" + roff(c.summary) + ".\n";
    // The description of an implicit subcommand is not repeated here. The DESCRIPTION section
    // above prints the one for positions.
    if (!c.implicit) out += ".IP\n" + roff_paragraph(c.description);
  }
  out += ".SH OPTIONS\n";
  for (const OptionRow& o : option_table()) {
    out += ".TP\n";
    if (!o.short_name.empty()) out += "\\fB" + roff(o.short_name) + "\\fR, ";
    out += "\\fB" + roff(o.name) + "\\fR";
    if (!o.value.empty()) out += " \\fI" + roff(o.value) + "\\fR";
    // The help is joined into a single line first, so the guard in roff() for the first character
    // covers all of it.
    out += "\n" + roff(joined(help_of(o))) + ".\n";
    // The \% keeps roff from hyphenating the start of the example, which is meant to be typed as
    // shown.
    out += "For: " + roff(command_names(o.commands)) + ".\n.br\nExample: \\fB\\%" +
           roff(o.example) + "\\fR\n";
  }
  out += ".SH NOTES\n" + roff_paragraph(fitted_range_paragraph());
  out +=
      ".PP\nThe fields of CSV and JSON output, with an example of each, are described in "
      "docs/output.md of the source distribution.\n";
  out += ".SH EXIT STATUS\n" + roff_paragraph(exit_status_paragraph());
  return out;
}

// The script tries three things in order: a value for the option just before the cursor, then a
// subcommand name as the first word, then the options of the subcommand in force. The first two
// return early, so the order decides what is offered.
std::string bash_completion() {
  std::string out =
      "# bash completion for astrekon, written by the build from the tool's tables.\n"
      "_astrekon() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local command=positions\n"
      "  case ${COMP_WORDS[1]} in\n";
  // The command stays at positions unless the first word is a known subcommand, which is how a run
  // without a subcommand gets its options completed.
  out += "    " + alternatives(command_names(~0U)) +
         ") command=${COMP_WORDS[1]} ;;\n  esac\n  case $prev in\n";
  std::string typed;  // the options whose values are typed, not chosen
  for (const OptionRow& o : option_table()) {
    // An option without a value gets no case branch, so the word after it is completed as usual.
    if (o.value.empty()) continue;
    if (o.choices.empty()) {
      typed += (typed.empty() ? "" : "|") + std::string(o.name);
      continue;
    }
    out += "    " + (o.short_name.empty() ? std::string() : std::string(o.short_name) + "|") +
           std::string(o.name) + ")\n";
    if (o.choices == "@file") {
      out += "      COMPREPLY=($(compgen -f -- \"$cur\"))\n";
    } else if (o.choices == "@bodies") {
      // A comma-separated list: the names complete the item after the last comma.
      out +=
          "      local head=\"\"\n"
          "      [[ $cur == *,* ]] && head=${cur%,*},\n"
          "      COMPREPLY=($(compgen -P \"$head\" -W " +
          single_quoted(choice_words(o)) + " -- \"${cur##*,}\"))\n";
    } else {
      out += "      COMPREPLY=($(compgen -W " + single_quoted(choice_words(o)) + " -- \"$cur\"))\n";
    }
    out += "      return ;;\n";
  }
  // Typed values share one branch that offers nothing. With no such option the branch is left out,
  // since a case pattern may not be empty.
  if (!typed.empty()) out += "    " + typed + ") COMPREPLY=(); return ;;\n";
  out +=
      "  esac\n"
      "  if [[ $COMP_CWORD -eq 1 && $cur != -* ]]; then\n"
      "    COMPREPLY=($(compgen -W " +
      single_quoted(command_names(~0U)) +
      " -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  local options\n"
      "  case $command in\n";
  for (const CommandRow& c : command_table()) {
    // The word after help is a subcommand's name, offered only in second place. The branch returns
    // at once, so the options line after the case is not reached.
    if (c.command == Command::Help) {
      out += "    help) [[ $COMP_CWORD -eq 2 ]] && COMPREPLY=($(compgen -W " +
             single_quoted(command_names(~0U)) + " -- \"$cur\")); return ;;\n";
      continue;
    }
    out += "    " + std::string(c.name) + ") options=" + single_quoted(option_words(c.command)) +
           " ;;\n";
  }
  out +=
      "  esac\n"
      "  [[ $cur == -* ]] && COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "}\n"
      "complete -F _astrekon astrekon\n";
  return out;
}

// The #compdef line has to come first in the script, because zsh's completion system reads it
// there to learn which command the file serves.
std::string zsh_completion() {
  std::string out =
      "#compdef astrekon\n"
      "# zsh completion for astrekon, written by the build from the tool's tables.\n"
      "_astrekon() {\n"
      "  local -a subcommands\n"
      "  subcommands=(\n";
  for (const CommandRow& c : command_table()) {
    // _describe takes each entry as a name and its description, split at the colon.
    out += "    " + single_quoted(std::string(c.name) + ":" + std::string(c.summary)) + "\n";
  }
  // When a subcommand was typed, the script shifts words and lowers CURRENT by one, so _arguments
  // sees the subcommand in the place of the command name and counts positions from there.
  out +=
      "  )\n"
      "  local command=positions\n"
      "  if (( CURRENT == 2 )) && [[ $PREFIX != -* ]]; then\n"
      "    _describe subcommand subcommands\n"
      "    return\n"
      "  fi\n"
      "  case ${words[2]} in\n"
      "    " +
      alternatives(command_names(~0U)) +
      ") command=${words[2]}; shift words; (( CURRENT-- )) ;;\n"
      "  esac\n"
      "  case $command in\n";
  for (const CommandRow& c : command_table()) {
    if (c.command == Command::Help) {
      out += "    help) _describe subcommand subcommands ;;\n";
      continue;
    }
    out += "    " + std::string(c.name) + ")\n      _arguments -s \\\n";
    for (const OptionRow& o : option_table()) {
      if ((o.commands & only(c.command)) == 0) continue;
      std::string help = joined(help_of(o));
      std::string escaped;
      for (const char ch : help) {
        // In an _arguments spec a bracket ends the description and a colon starts the next part,
        // so those in the help text need a backslash.
        if (ch == '[' || ch == ']' || ch == ':') escaped += '\\';
        escaped += ch;
      }
      std::string value;
      if (!o.value.empty()) {
        // The part after the second colon says how to complete the value: files, a list in
        // parentheses, or nothing for a value that is typed freely.
        value = ":" + std::string(o.value) + ":";
        if (o.choices == "@file") {
          value += "_files";
        } else if (!o.choices.empty()) {
          value += "(" + choice_words(o) + ")";
        }
      }
      std::string argument = "[";
      argument.append(escaped).append("]").append(value);
      out += "        ";
      if (o.short_name.empty()) {
        out += single_quoted(std::string(o.name).append(argument));
      } else {
        // -o and --output exclude each other.
        std::string names = "(";
        names.append(o.short_name).append(" ").append(o.name).append(")");
        out += single_quoted(names);
        // The braces stay outside the quotes so that zsh expands them into one spec for each
        // spelling, both with the same exclusion list and the same help.
        out.append("{").append(o.short_name).append(",").append(o.name).append("}");
        out += single_quoted(argument);
      }
      out += " \\\n";
    }
    // Each option line above ends in a backslash, so this line must follow to finish the
    // _arguments call. It accepts any number of further words without offering completions.
    out += "        '*:moment:' ;;\n";
  }
  out +=
      "  esac\n"
      "}\n"
      "_astrekon \"$@\"\n";
  return out;
}

// File names are switched off for the whole command at the start and switched on again for single
// options with -F. The helper function keeps what is typed up to the last comma, so "sun,mo" is
// completed to "sun,moon".
std::string fish_completion() {
  const std::string named = command_names(~0U);
  std::string out =
      "# fish completion for astrekon, written by the build from the tool's tables.\n"
      "complete -c astrekon -f\n"
      "# The bodies' names after what a comma-separated list already holds.\n"
      "function __astrekon_bodies\n"
      "  set -l head (string replace -r '[^,]*$' '' -- (commandline -ct))\n"
      "  for name in " +
      body_names() +
      "\n"
      "    echo $head$name\n"
      "  end\n"
      "end\n";
  for (const CommandRow& c : command_table()) {
    // The condition names every subcommand, so these names are offered only until one of them has
    // been typed.
    out += "complete -c astrekon -n " + single_quoted("not __fish_seen_subcommand_from " + named) +
           " -a " + std::string(c.name) + " -d " + single_quoted(c.summary) + "\n";
  }
  out += "complete -c astrekon -n " + single_quoted("__fish_seen_subcommand_from help") + " -a " +
         single_quoted(command_names(~0U)) + "\n";
  for (const OptionRow& o : option_table()) {
    // Offered where the subcommand seen takes it; without a subcommand the run is positions.
    std::string condition;
    // An option of positions must also be offered before any subcommand is typed, so its condition
    // lists the subcommands that do not take it. If all of them take it, the list is empty and no
    // condition is written. Other options need one of their own subcommands to be present.
    if ((o.commands & only(Command::Positions)) != 0) {
      const std::string others = command_names(~o.commands);
      condition = others.empty() ? std::string() : "not __fish_seen_subcommand_from " + others;
    } else {
      condition = "__fish_seen_subcommand_from " + command_names(o.commands);
    }
    out += "complete -c astrekon";
    if (!condition.empty()) out += " -n " + single_quoted(condition);
    // fish wants the names without their dashes, so long names in the table must begin with two
    // and short ones with one.
    out += " -l " + std::string(o.name.substr(2));
    if (!o.short_name.empty()) out += " -s " + std::string(o.short_name.substr(1));
    if (!o.value.empty()) {
      // A file name: files offered; else the choices only, or nothing for a typed value.
      if (o.choices == "@file") {
        out += " -r -F";
      } else {
        // -x means that a value is required and that no files are offered for it.
        out += " -x";
        if (o.choices == "@bodies") {
          out += " -a '(__astrekon_bodies)'";
        } else if (!o.choices.empty()) {
          out += " -a " + single_quoted(choice_words(o));
        }
      }
    }
    out += " -d " + single_quoted(joined(help_of(o))) + "\n";
  }
  return out;
}

// Subcommands come first, then each option's long name followed by its short one if it has any.
// Each name ends with a line break, the last one too.
std::string name_list() {
  std::string out;
  for (const CommandRow& c : command_table()) out += std::string(c.name) + "\n";
  for (const OptionRow& o : option_table()) {
    out += std::string(o.name) + "\n";
    if (!o.short_name.empty()) out += std::string(o.short_name) + "\n";
  }
  return out;
}

}  // namespace astrekon::cli
