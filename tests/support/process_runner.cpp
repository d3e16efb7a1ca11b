/*
 * Runs a program as a child process with its three standard streams on pipes. One poll loop feeds
 * the input and collects both outputs together, since handling them one after another could leave
 * parent and child each waiting on a full pipe. The loop ends when both outputs are closed or the
 * deadline passes, and the child is then reaped for its status.
 */
#include "process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace nuvra_test {
namespace {

// Close-on-exec keeps the original descriptors out of the new program. If it inherited the write
// end of its own input, it would never see end of file.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe2(fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  }
};

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Runs in the forked child. The dup2 copies lack the close-on-exec flag, so they survive execv.
// Failures leave through _exit, with 126 for the directory and 127 for the program, so that the
// parent's exit handlers do not run twice.
[[noreturn]] void execChild(const std::string& program, const std::vector<std::string>& arguments,
                            const RunOptions& options, Pipe& in, Pipe& out, Pipe& err) {
  dup2(in.fd[0], STDIN_FILENO);
  dup2(out.fd[1], STDOUT_FILENO);
  dup2(err.fd[1], STDERR_FILENO);
  // An ignored signal stays ignored across execv, so the parent's setting is undone here.
  signal(SIGPIPE, SIG_DFL);
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

bool drain(int& fd, std::string& into) {
  char buffer[65536];
  ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  closeFd(fd);
  return false;
}

}  // namespace

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const RunOptions& options) {
  // Writing to a child that has closed its input then fails with EPIPE instead of killing the test
  // binary.
  signal(SIGPIPE, SIG_IGN);
  Pipe in, out, err;
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) execChild(program, arguments, options, in, out, err);
  closeFd(in.fd[0]);
  closeFd(out.fd[1]);
  closeFd(err.fd[1]);
  fcntl(in.fd[1], F_SETFL, O_NONBLOCK);

  RunResult result;
  std::size_t written = 0;
  const auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
  if (options.input.empty() && options.closeInput) closeFd(in.fd[1]);
  while (out.fd[0] >= 0 || err.fd[0] >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    // poll skips negative descriptors, so closed outputs and fully sent input drop out.
    pollfd fds[3] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0},
                     {written < options.input.size() ? in.fd[1] : -1, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (fds[0].revents) drain(out.fd[0], result.out);
    if (fds[1].revents) drain(err.fd[0], result.err);
    if (fds[2].revents) {
      ssize_t put = write(in.fd[1], options.input.data() + written, options.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 && errno != EAGAIN && errno != EINTR) written = options.input.size();
      if (written == options.input.size() && options.closeInput) closeFd(in.fd[1]);
    }
  }
  closeFd(out.fd[0]);
  closeFd(err.fd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  closeFd(in.fd[1]);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  // A run killed by SIGKILL, signal 9, reports 137.
  if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
  return result;
}

}  // namespace nuvra_test
