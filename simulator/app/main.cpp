// nuvrasim: one program run without a person at the keys, on the real files and streams.

#include <csignal>
#include <string>
#include <vector>

#include "common/failure/diagnostic_line.h"
#include "common/files/replacing_output_file.h"
#include "simulator/app/driver.h"
#include "simulator/posix/posix_platform.h"

int main(int argc, char** argv) {
  nuvra::keepStandardErrorOpen();
  // A file-size limit is then a failed write (code 61) like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  nuvra::removeTemporaryFilesOnEndingSignals();
  nuvrasim::PosixPlatform platform;
  return nuvrasim::runSimulator(std::vector<std::string>(argv, argv + argc), platform);
}
