// The console's platform on POSIX: the locale's codeset, the back end for the run (the terminal
// console, else the plain one over the standard streams) and the end of a run after Ctrl-C.
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <iostream>
#include <memory>
#include <string_view>
#include <utility>

#include "console/plain_backend.hpp"
#include "platform/open_backend.hpp"
#include "platform/posix/descriptor_output.hpp"
#include "platform/posix/posix_terminal.hpp"
#include "terminal/terminal_console.hpp"

namespace quiquadrado::platform {

namespace {

// Waits until standard input has a byte to read or is at its end; false when it cannot wait.
bool wait_for_standard_input() {
  pollfd request{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&request, 1, -1);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

text::Codeset locale_codeset() {
  std::setlocale(LC_CTYPE, "");
  const char* const name = ::nl_langinfo(CODESET);
  return text::codeset_from_name(name == nullptr ? std::string_view{} : std::string_view{name});
}

std::unique_ptr<console::Backend> open_backend(text::Codeset codeset) {
  const terminal::TerminalFacts facts = posix_terminal_facts();
  terminal::DeviceOpening opening = open_terminal_device(facts);
  if (opening.device) return std::make_unique<terminal::TerminalConsole>(std::move(opening.device), codeset, facts);

  // Standard output is written whole even where another process sharing it left it
  // non-blocking. The buffer is never destroyed: std::cout is flushed once more at exit.
  std::cout.rdbuf(new DescriptorBuffer(STDOUT_FILENO));
  auto plain = std::make_unique<console::PlainBackend>(std::cin, std::cout, std::cerr, codeset, wait_for_standard_input);
  // A terminal too plain for the console of our own still echoes what is typed: once is enough.
  plain->echo_typed_lines(opening.reason == terminal::NoTerminal::not_a_terminal);
  return plain;
}

void end_interrupted() {
  ::signal(SIGINT, SIG_DFL);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
  ::raise(SIGINT);
  ::_exit(128 + SIGINT);  // not reached: SIGINT with its default action ends the process
}

}  // namespace quiquadrado::platform
