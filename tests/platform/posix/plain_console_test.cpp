// The plain console as the POSIX platform sets it up where standard input and output are no
// terminal: here both are pipes that another process left non-blocking. In a child process,
// whose output pipe fills before this side reads it and whose input comes late.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/open_backend.hpp"
#include "errors/output_error.hpp"

namespace quiquadrado::platform {
namespace {

constexpr std::size_t rows = 2000;  // 100 bytes each: far more than a pipe holds
const std::string row(99, 'x');

void make_non_blocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// In the child: the screen's rows, then one typed line read and written back. The status says
// what went wrong: 0 nothing, 1 no line or another line, 2 an output error.
[[noreturn]] void child_run() {
  std::unique_ptr<console::Backend> backend = platform::open_backend(text::Codeset::utf8);
  for (std::size_t r = 0; r < rows; ++r) {
    backend->write_text(row);
    backend->line_break();
  }
  const std::optional<std::string> line = backend->read_line();
  try {
    backend->write_text("typed " + line.value_or("nothing"));
    backend->line_break();
    backend->end_of_run("quiquadrado", 0);
  } catch (const OutputError&) {
    ::_exit(2);
  }
  ::_exit(line == "5" ? 0 : 1);
}

TEST(PlainConsole, NonBlockingPipesLoseNothingAndWaitForTheInput) {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  make_non_blocking(input[0]);
  make_non_blocking(output[1]);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    for (const int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
    child_run();
  }
  ::close(input[0]);
  ::close(output[1]);
  make_non_blocking(output[0]);

  // The child's output fills the pipe and waits; the line is typed only once every row is here,
  // so the child finds the input empty first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string rows_text = [] {
    std::string text;
    for (std::size_t r = 0; r < rows; ++r) text += row + '\n';
    return text;
  }();
  std::string received;
  bool typed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    pollfd out{output[0], POLLIN, 0};
    ::poll(&out, 1, 50);
    char chunk[4096];
    const ssize_t got = ::read(output[0], chunk, sizeof chunk);
    if (got > 0) received.append(chunk, static_cast<std::size_t>(got));
    if (got == 0 || std::chrono::steady_clock::now() > deadline) break;
    if (!typed && received.size() >= rows_text.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ASSERT_EQ(::write(input[1], "5\n", 2), 2);
      ::close(input[1]);
      typed = true;
    }
  }
  if (!typed) ::close(input[1]);
  ::close(output[0]);
  int status = 0;
  pid_t ended = 0;
  for (int tries = 0; tries < 100 && ended != child; ++tries) {
    ended = ::waitpid(child, &status, WNOHANG);
    if (ended != child) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ended != child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "the child did not end";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  // The typed line echoed after the rows (no terminal echoed it), then what the child wrote.
  EXPECT_EQ(received.size(), rows_text.size() + 10);
  EXPECT_TRUE(received == rows_text + "5\ntyped 5\n") << received.substr(received.size() < 100 ? 0 : received.size() - 100);
}

}  // namespace
}  // namespace quiquadrado::platform
