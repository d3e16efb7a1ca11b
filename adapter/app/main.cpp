// nuvradap: the debug adapter on standard input and output.

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "adapter/app/driver.h"
#include "common/failure/diagnostic_line.h"

int main(int argc, char** argv) {
  nuvra::keepStandardErrorOpen();
  // A client that has gone is a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return nuvradap::runAdapter(std::vector<std::string>(argv, argv + argc), STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
}
