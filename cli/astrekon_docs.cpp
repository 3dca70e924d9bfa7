// astrekon_docs: writes the tool's manual page, its bash, zsh and fish completions and the list
// of its option and subcommand names into a folder, each file whole or not at all.  Run by the
// build; the files it writes are installed beside the tool.  With --pages, writes the manual's
// pages of the subcommands (commands/NAME.md and commands/index.md) under FOLDER instead.
//   astrekon_docs FOLDER
//   astrekon_docs --pages FOLDER
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli_docs.hpp"
#include "cli_parse.hpp"

namespace {

// Writes `text` to a new file beside `path` and renames it over `path`.
bool write_file(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool pages = argc == 3 && std::string_view(argv[1]) == "--pages";
  if (argc != 2 && !pages) {
    std::fprintf(stderr, "usage: astrekon_docs [--pages] FOLDER\n");
    return 2;
  }
  const std::string folder = argv[argc - 1];
  struct File {
    std::string name;
    std::string text;
  };
  std::vector<File> files;
  if (pages) {
    for (const astrekon::cli::CommandRow& c : astrekon::cli::command_table()) {
      files.push_back({astrekon::cli::command_page_name(c), astrekon::cli::command_page(c)});
    }
    files.push_back({"commands/index.md", astrekon::cli::commands_index_page()});
  } else {
    files = {
        {"astrekon.1", astrekon::cli::manual_page()},
        {"astrekon.bash", astrekon::cli::bash_completion()},
        {"_astrekon", astrekon::cli::zsh_completion()},
        {"astrekon.fish", astrekon::cli::fish_completion()},
        {"names.txt", astrekon::cli::name_list()},
    };
  }
  for (const File& file : files) {
    if (!write_file(folder + "/" + file.name, file.text)) {
      std::fprintf(stderr, "astrekon_docs: cannot write %s/%s\n", folder.c_str(),
                   file.name.c_str());
      return 1;
    }
  }
  return 0;
}
