// What the full-screen console sends to a terminal, phase by phase: the program runs on a
// pseudo-terminal of 100 x 40 (TERM=xterm-256color, COLORTERM=truecolor) and this reads what it
// writes, answering the way a user would. For each phase: bytes, presents (frames: each hides the
// cursor once, ESC [ ? 25 l) and reads that returned data (a read takes what the terminal holds,
// so it counts writes from above: writes that arrive together are read as one).
//
//   start-up    from the start to the first prompt
//   keystroke   one typed character (its echo)
//   results     the rest of the first value, the second value, up to the end-of-run box
//   close       Yes, up to the end of the process
//
// Usage: terminal_bytes PROGRAM
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Phase {
  std::size_t bytes = 0;     // bytes the program wrote
  std::size_t presents = 0;  // frames: cursor hidden once per present
  std::size_t reads = 0;     // reads that returned data
};

constexpr std::string_view hide_cursor = "\x1b[?25l";

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Reads until the output holds until (or the program ends, or 10 s pass), then until the
// terminal has been quiet for quiet_ms.
Phase read_phase(int master, std::string_view until, int quiet_ms = 100) {
  Phase phase;
  std::string seen;
  bool found = until.empty();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    pollfd request{master, POLLIN, 0};
    const int wait = found ? quiet_ms : 50;
    const int ready = ::poll(&request, 1, wait);
    if (ready == 0) {
      if (found || std::chrono::steady_clock::now() > deadline) break;
      continue;
    }
    char buffer[65536];
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the program ended (EIO on the master)
    ++phase.reads;
    phase.bytes += static_cast<std::size_t>(got);
    seen.append(buffer, static_cast<std::size_t>(got));
    if (!found && seen.find(until) != std::string::npos) found = true;
  }
  phase.presents = count(seen, hide_cursor);
  return phase;
}

void type(int master, std::string_view keys) {
  if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
}

void report(const char* name, const Phase& phase) {
  std::printf("%-10s %8zu bytes %5zu presents %5zu reads\n", name, phase.bytes, phase.presents, phase.reads);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_bytes PROGRAM\n");
    return 2;
  }
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 40;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("COLORTERM", "truecolor", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    ::execl(argv[1], argv[1], static_cast<char*>(nullptr));
    std::perror("exec");
    ::_exit(127);
  }

  report("start-up", read_phase(master, "ALFA  --> "));
  type(master, "0");
  report("keystroke", read_phase(master, "0"));
  type(master, ".05\r10\r");
  report("results", read_phase(master, "Exit Window?"));
  type(master, "y");
  report("close", read_phase(master, {}, 500));

  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
