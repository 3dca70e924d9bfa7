// What the WebAssembly build of the astrekon tool leaves out, to keep the module small: the
// subcommands and modes that no call of the package or the page runs, each refused with a
// one-line message (exit status 2) in place of its code.
//   --batch  reads moments from standard input, which a module has not (node's would block on
//            the host's terminal, a browser's would open a prompt): call positions() instead.
//   graph    the graphic ephemeris as SVG.
#include "cli_batch.hpp"
#include "cli_commands.hpp"

namespace astrekon::cli {

bool write_batch(const Config& /*c*/, Writer& /*w*/) {
  throw UsageError("--batch is not in the WebAssembly build: call positions() for each moment");
}

void run_graph(const Config& /*c*/) {
  throw UsageError("graph is not in the WebAssembly build");
}

}  // namespace astrekon::cli
