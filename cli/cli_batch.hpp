// --batch: the positions of the moments of standard input, one a line, made on many threads and
// written in the order read.
#ifndef ASTREKON_TOOLS_CLI_BATCH_HPP
#define ASTREKON_TOOLS_CLI_BATCH_HPP

#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {

// Reads the moments of standard input (parse_batch_line; a line of more than kMaxBatchLine
// characters is skipped up to its end and reported) and writes each one's row with w (not
// finished).  The lines are read as they come and made in chunks on up to c.threads threads;
// the rows are written in the order of the lines, the same text on any number of threads, and
// standard output is flushed whenever no more input is waiting, so that a line typed gets its
// row at once.  At most a fixed number of chunks is held at once, whatever the input.  A bad
// line is reported on stderr with its number, after the rows of the lines before it; the run
// ends there unless --keep-going.  Returns whether every line was good and the input could
// be read.  Throws what writing a row throws.
bool write_batch(const Config& c, Writer& w);

}  // namespace astrekon::cli

#endif
