// Files the tool writes (the graphic ephemeris, the chart wheel): whole or not at all, and only
// ever a regular file.
#ifndef ASTREKON_CLI_FILE_OUTPUT_HPP
#define ASTREKON_CLI_FILE_OUTPUT_HPP

#include <stdexcept>
#include <string>
#include <string_view>

namespace astrekon::cli {

// An output file that cannot be written: a usage error of its own kind, since nothing of the
// computation went wrong.  Its message is one line: "cannot write -o 'PATH': WHY".
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(const std::string& message) : std::runtime_error(message) {}
};

// write_file.  Given: path, the -o argument; content, the whole file.  Writes the content
// there, whole or not at all, or throws OutputError and leaves the path as it was.
//   "-"            standard output (checked and flushed; a failed write throws
//                  std::runtime_error, a failed run rather than a refused path)
//   no file there  a new regular file, with the mode 0666 less the umask
//   a regular file replaced: the new file keeps its mode (and its owner and group where the
//                  user may set them); refused when it is not writable by the user or has
//                  other hard links (replacing it would split them)
//   anything else  refused: a symbolic link (give its target), a directory, a device, a FIFO
//                  or a socket (-o - writes standard output)
// The content goes into a new file beside the target, created exclusively and without
// following links (".NAME.astrekon-PID-RANDOM.tmp"), synced, renamed over the target, and the
// folder synced.  SIGINT, SIGTERM and SIGHUP during the write remove the new file before the
// tool ends with the signal.  Files of that pattern for the same NAME left by a run that is
// no longer alive (killed outright), owned by the user and not locked by a writer, are
// removed first, whatever their time.
void write_file(const std::string& path, std::string_view content);

}  // namespace astrekon::cli

#endif
