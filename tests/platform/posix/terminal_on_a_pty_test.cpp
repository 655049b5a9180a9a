// The POSIX terminal device on a pseudo-terminal of the test's own. Each case runs in a child
// process whose controlling terminal, standard input and standard output are the pty's terminal
// side; this side reads every byte the terminal was sent, types into it, resizes or closes it,
// and then looks at the terminal's settings and at how the child ended.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/posix_terminal.hpp"
#include "support/escaped.hpp"

namespace quiquadrado::platform {
namespace {

using terminal::InputEvent;
using terminal::TerminalDevice;
using quiquadrado::testing::escaped;

// What the terminal is sent when the console takes it and when it gives it back.
constexpr std::string_view enter_alternate = "\x1b[?1049h\x1b[?7l";
constexpr std::string_view restore_alternate = "\x1b[?1006l\x1b[?1000l\x1b[?25h\x1b[0m\x1b[?7h\x1b[?1049l";
constexpr std::string_view enter_normal = "\x1b[?7l";
constexpr std::string_view restore_normal = "\x1b[?1006l\x1b[?1000l\x1b[?25h\x1b[0m\x1b[?7h\x1b[H\x1b[2J";

// A terminal as a shell leaves it: canonical, echoing, with signals, flow control, CR to LF and
// output processing.
termios cooked(int fd) {
  termios settings{};
  ::tcgetattr(fd, &settings);
  settings.c_iflag = BRKINT | ICRNL | IXON | IUTF8;
  settings.c_oflag = OPOST | ONLCR;
  settings.c_lflag = ECHO | ECHOE | ECHOK | ICANON | ISIG | IEXTEN;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// ---- In the child. ----

int notes_fd = -1;  // where the child writes down what it found

// Writes down a finding; the test fails on every note that starts with '!'.
void note(std::string_view text) {
  const std::string line = std::string(text) + '\n';
  [[maybe_unused]] const ssize_t ignored = ::write(notes_fd, line.data(), line.size());
}

void check(bool holds, std::string_view what) {
  if (!holds) note("! " + std::string(what));
}

// The device on the child's terminal, or nothing (and a note).
// Why a device was refused, for a failure's message: the reason's number in NoTerminal.
std::string why(terminal::NoTerminal reason) {
  return "reason " + std::to_string(static_cast<int>(reason)) + " of NoTerminal";
}

std::unique_ptr<TerminalDevice> open_device(bool alternate = true) {
  terminal::DeviceOpening opening = open_posix_terminal(alternate);
  check(opening.device != nullptr, "the terminal was refused: " + why(opening.reason));
  return std::move(opening.device);
}

// Reads until at least count bytes came, or the input says something else.
InputEvent read_bytes(TerminalDevice& device, std::string& bytes, std::size_t count, int timeout_ms = 3000) {
  for (;;) {
    const InputEvent event = device.read_input(bytes, timeout_ms);
    if (event != InputEvent::bytes || bytes.size() >= count) return event;
  }
}

const char* event_name(InputEvent event) {
  switch (event) {
    case InputEvent::bytes: return "bytes";
    case InputEvent::timed_out: return "timed out";
    case InputEvent::redraw: return "redraw";
    case InputEvent::end_of_input: return "end of input";
  }
  return "?";
}

termios settings_now() {
  termios now{};
  ::tcgetattr(STDIN_FILENO, &now);
  return now;
}

// ---- On this side. ----

// When the screen has shown `after` (counted from where the last step's text was found), this
// side acts on the terminal's other end.
struct Step {
  std::string after;
  std::function<void(int pty)> act;
};

std::function<void(int)> type(std::string bytes) {
  return [bytes](int pty) { ASSERT_EQ(::write(pty, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); };
}

struct Ending {
  std::string screen;        // every byte the terminal was sent
  std::string notes;         // what the child wrote down
  std::string errors;        // its standard error
  int exit_status = -1;      // the status it exited with, -1 when it did not exit
  int signal = 0;            // the signal that ended it, 0 when none did
  bool hung = false;         // it did not end within the time (then it was killed)
  bool settings_read = false;
  termios settings{};        // the terminal's settings after it ended
  termios before{};          // the settings it started with

  std::string failures() const {
    std::string found;
    std::size_t start = 0;
    while (start < notes.size()) {
      const std::size_t end = notes.find('\n', start);
      if (notes[start] == '!') found += notes.substr(start, end - start) + "; ";
      start = end + 1;
    }
    return found;
  }
};

void read_some(int fd, std::string& into) {
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) return;
    into.append(chunk, static_cast<std::size_t>(got));
  }
}

// Runs body in a child process on a new pty of size columns x rows, then answers how it went.
Ending run_on_a_pty(const std::function<void()>& body, std::vector<Step> steps = {}, unsigned short columns = 80,
                    unsigned short rows = 24, const std::function<void()>& before_open = {}) {
  Ending ending;
  const int pty = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (pty < 0 || ::grantpt(pty) != 0 || ::unlockpt(pty) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return ending;
  }
  const std::string name = ::ptsname(pty);
  const int terminal = ::open(name.c_str(), O_RDWR | O_NOCTTY);  // kept here, for its settings
  ending.before = cooked(terminal);
  ::tcsetattr(terminal, TCSANOW, &ending.before);
  const winsize size{rows, columns, 0, 0};
  ::ioctl(terminal, TIOCSWINSZ, &size);
  int notes[2] = {-1, -1};
  int errors[2] = {-1, -1};
  if (::pipe(notes) != 0 || ::pipe(errors) != 0) {
    ADD_FAILURE() << "no pipes";
    return ending;
  }

  std::fflush(nullptr);  // nothing buffered here comes out again at the child's exit
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const int own = ::open(name.c_str(), O_RDWR);  // the session's controlling terminal
    ::dup2(own, STDIN_FILENO);
    ::dup2(own, STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    notes_fd = notes[1];
    for (const int fd : {pty, terminal, own, notes[0], errors[0], errors[1]}) ::close(fd);
    ::unsetenv("COLUMNS");
    ::unsetenv("LINES");
    if (before_open) before_open();
    try {
      body();
    } catch (const std::exception& error) {
      note(std::string("! ") + error.what());
    }
    ::_exit(0);
  }
  ::close(notes[1]);
  ::close(errors[1]);
  for (const int fd : {pty, notes[0], errors[0]}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

  int pty_open = pty;
  std::size_t searched_from = 0;
  std::size_t step = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  for (;;) {
    pollfd watched[3] = {{pty_open, POLLIN, 0}, {notes[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
    ::poll(watched, 3, 10);
    if (pty_open >= 0) read_some(pty_open, ending.screen);
    read_some(notes[0], ending.notes);
    read_some(errors[0], ending.errors);
    if (step < steps.size() && pty_open >= 0) {
      const std::size_t found = ending.screen.find(steps[step].after, searched_from);
      if (found != std::string::npos) {
        searched_from = found + steps[step].after.size();
        if (steps[step].act) {
          steps[step].act(pty_open);
        } else {  // no action: the terminal's other end is closed
          ::close(pty_open);
          pty_open = -1;
        }
        ++step;
      }
    }
    if (::waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ending.hung = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
  }
  if (pty_open >= 0) read_some(pty_open, ending.screen);
  read_some(notes[0], ending.notes);
  read_some(errors[0], ending.errors);
  if (!ending.hung) {
    if (WIFEXITED(status)) ending.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  }
  ending.settings_read = pty_open >= 0 && ::tcgetattr(terminal, &ending.settings) == 0;
  for (const int fd : {pty_open, terminal, notes[0], errors[0]}) {
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(step, steps.size()) << "the screen never showed " << escaped(step < steps.size() ? steps[step].after : "");
  return ending;
}

// What a case looks at on every ending: no failure written down, no hang, and the terminal's
// settings as they were.
void expect_given_back(const Ending& ending, std::string_view what) {
  EXPECT_EQ(ending.failures(), "") << what;
  EXPECT_FALSE(ending.hung) << what << ": the child did not end";
  ASSERT_TRUE(ending.settings_read) << what;
  EXPECT_TRUE(same_modes(ending.settings, ending.before)) << what << ": the terminal's settings were not given back";
}

// The device takes the terminal (raw mode, then the screen) and gives it back as it found it,
// with the alternate screen or, for a terminal without one, on the normal screen.
TEST(TerminalOnAPty, TakesTheTerminalAndGivesItBackAsFound) {
  for (const bool alternate : {true, false}) {
    const Ending ending = run_on_a_pty([alternate] {
      const termios before = settings_now();
      std::unique_ptr<TerminalDevice> device = open_device(alternate);
      if (!device) return;
      check(!same_modes(settings_now(), before), "raw mode not taken");
      device->write("hello");
      device.reset();
      check(same_modes(settings_now(), before), "the settings not given back by the end of the device");
    });
    const std::string expected = alternate ? std::string(enter_alternate) + "hello" + std::string(restore_alternate)
                                           : std::string(enter_normal) + "hello" + std::string(restore_normal);
    EXPECT_EQ(escaped(ending.screen), escaped(expected)) << alternate;
    EXPECT_EQ(ending.exit_status, 0);
    expect_given_back(ending, alternate ? "alternate screen" : "normal screen");
  }
}

// The facts of a terminal choose the screen; a redirected stream is no terminal at all.
TEST(TerminalOnAPty, TheFactsChooseTheScreen) {
  const Ending ending = run_on_a_pty([] {
    terminal::TerminalFacts vt100("vt100", "", false, false);
    vt100.description = terminal::TerminalDescription{0, false, false, true};
    terminal::TerminalFacts xterm("xterm-256color", "", false, false);
    for (const terminal::TerminalFacts* facts : {&vt100, &xterm}) {
      terminal::DeviceOpening opening = open_terminal_device(*facts);
      check(opening.device != nullptr, "refused " + facts->term + ": " + why(opening.reason));
      if (opening.device) opening.device->write("|" + facts->term + "|");
    }
  });
  const std::string expected = std::string(enter_normal) + "|vt100|" + std::string(restore_normal) +
                               std::string(enter_alternate) + "|xterm-256color|" + std::string(restore_alternate);
  EXPECT_EQ(escaped(ending.screen), escaped(expected));
  expect_given_back(ending, "open_terminal_device");
}

// Standard input and output must both be the terminal: with either one redirected, the device
// is refused, and the terminal is left alone.
TEST(TerminalOnAPty, BothStreamsMustBeTheTerminal) {
  const Ending ending = run_on_a_pty([] {
    const terminal::TerminalFacts xterm("xterm-256color", "", false, false);
    for (const int redirected : {STDIN_FILENO, STDOUT_FILENO}) {
      const int saved = ::dup(redirected);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, redirected);
      ::close(null);
      const terminal::DeviceOpening opening = open_terminal_device(xterm);
      ::dup2(saved, redirected);
      ::close(saved);
      check(opening.device == nullptr && opening.reason == terminal::NoTerminal::not_a_terminal,
            "standard stream " + std::to_string(redirected) + " redirected, and still: " +
                why(opening.reason));
    }
  });
  EXPECT_EQ(escaped(ending.screen), "");
  EXPECT_EQ(ending.exit_status, 0);
  expect_given_back(ending, "a stream redirected");
}

// Raw mode as the console needs it: each key's bytes as typed, at once, without an Enter: no
// signals from Ctrl-C, Ctrl-Z or Ctrl-\, no flow control, Ctrl-V and Ctrl-O as bytes, CR as CR,
// all eight bits; nothing echoed; and "\n" written still starts the next row at its left.
TEST(TerminalOnAPty, RawModeHandsOverKeysAsTyped) {
  const std::string keys = "\x03\x1a\x1c\x13\x11\x16x\x0f\x7f\r\n\xc3\xa7\xff" "z";
  const Ending ending = run_on_a_pty(
      [&keys] {
        std::unique_ptr<TerminalDevice> device = open_device();
        if (!device) return;
        std::string bytes;
        InputEvent event = read_bytes(*device, bytes, 1);
        check(event == InputEvent::bytes && bytes == "a", std::string("one key alone: ") + event_name(event) + " " + escaped(bytes));
        device->write("<a>");
        bytes.clear();
        event = read_bytes(*device, bytes, keys.size());
        check(bytes == keys, std::string("the keys: ") + event_name(event) + " " + escaped(bytes));
        device->write("1\n2");
      },
      {{std::string(enter_alternate), type("a")}, {"<a>", type(keys)}});
  EXPECT_EQ(escaped(ending.screen), escaped(std::string(enter_alternate) + "<a>1\r\n2" + std::string(restore_alternate)));
  EXPECT_EQ(ending.exit_status, 0);
  expect_given_back(ending, "keys");
}

// The size as the terminal gives it, and again after the terminal is resized, which asks for a
// redraw and nothing else: no stop, nothing given back meanwhile.
TEST(TerminalOnAPty, SizeAndResize) {
  const Ending ending = run_on_a_pty(
      [] {
        std::unique_ptr<TerminalDevice> device = open_device();
        if (!device) return;
        const terminal::TerminalSize first = device->size();
        check(first == terminal::TerminalSize{100, 30},
              "size " + std::to_string(first.columns) + "x" + std::to_string(first.rows));
        device->write("<sized>");
        std::string bytes;
        const InputEvent event = device->read_input(bytes, 3000);
        check(event == InputEvent::redraw, std::string("after the resize: ") + event_name(event));
        const terminal::TerminalSize second = device->size();
        check(second == terminal::TerminalSize{120, 40},
              "resized " + std::to_string(second.columns) + "x" + std::to_string(second.rows));
        device->write("<redrawn>");
      },
      {{"<sized>",
        [](int pty) {
          const winsize size{40, 120, 0, 0};
          ASSERT_EQ(::ioctl(pty, TIOCSWINSZ, &size), 0);
        }}},
      100, 30);
  EXPECT_EQ(escaped(ending.screen),
            escaped(std::string(enter_alternate) + "<sized><redrawn>" + std::string(restore_alternate)));
  EXPECT_EQ(ending.exit_status, 0);
  expect_given_back(ending, "resize");
}

// A terminal that gives no size (0 x 0) is as large as COLUMNS and LINES say.
TEST(TerminalOnAPty, SizeFromTheEnvironmentWhereTheTerminalGivesNone) {
  const Ending ending = run_on_a_pty(
      [] {
        const std::unique_ptr<TerminalDevice> device = open_device();
        if (!device) return;
        const terminal::TerminalSize size = device->size();
        check(size == terminal::TerminalSize{90, 33}, "size " + std::to_string(size.columns) + "x" + std::to_string(size.rows));
      },
      {}, 0, 0,
      [] {
        ::setenv("COLUMNS", "90", 1);
        ::setenv("LINES", "33", 1);
      });
  EXPECT_EQ(ending.exit_status, 0);
  expect_given_back(ending, "size from the environment");
}

// One device at a time: a second is refused while the first holds the terminal, and can be had
// once it is gone.
TEST(TerminalOnAPty, OneDeviceAtATime) {
  const Ending ending = run_on_a_pty([] {
    std::unique_ptr<TerminalDevice> first = open_device();
    if (!first) return;
    const terminal::DeviceOpening second = open_posix_terminal(true);
    check(second.device == nullptr && second.reason == terminal::NoTerminal::already_open,
          "a second device while the first is open: " + why(second.reason));
    first.reset();
    check(open_device() != nullptr, "no device after the first was gone");
  });
  const std::string once = std::string(enter_alternate) + std::string(restore_alternate);
  EXPECT_EQ(escaped(ending.screen), escaped(once + once));
  EXPECT_EQ(ending.exit_status, 0);
  expect_given_back(ending, "one device at a time");
}

// Back from a stop (SIGCONT), and a stop asked by Ctrl-Z's signal (which an orphaned process
// group ignores, so the child carries on as if continued at once): the terminal is taken back
// in raw mode, whatever the shell set meanwhile, and the console is asked to redraw.
TEST(TerminalOnAPty, BackFromAStopTheTerminalIsTakenAgainAndRedrawn) {
  const Ending ending = run_on_a_pty([] {
    std::unique_ptr<TerminalDevice> device = open_device();
    if (!device) return;
    const termios raw = settings_now();
    const termios shell = cooked(STDIN_FILENO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &shell);  // the shell's modes meanwhile
    device->write("<cont>");
    ::raise(SIGCONT);
    std::string bytes;
    InputEvent event = device->read_input(bytes, 1000);
    check(event == InputEvent::redraw, std::string("after SIGCONT: ") + event_name(event));
    check(same_modes(settings_now(), raw), "raw mode not taken back after SIGCONT");
    device->write("<stop>");
    ::raise(SIGTSTP);
    event = device->read_input(bytes, 1000);
    check(event == InputEvent::redraw, std::string("after SIGTSTP: ") + event_name(event));
    check(same_modes(settings_now(), raw), "raw mode not taken back after SIGTSTP");
    device->write("<end>");
  });
  const std::string enter(enter_alternate);
  const std::string restore(restore_alternate);
  EXPECT_EQ(escaped(ending.screen), escaped(enter + "<cont>" + enter + "<stop>" + restore + enter + "<end>" + restore));
  EXPECT_EQ(ending.exit_status, 0);
  expect_given_back(ending, "stop");
}

// A fatal signal gives the terminal back and ends the process by that signal. SIGHUP is one,
// except while the end-of-run prompt waits: then it ends the input, and the others still end
// the process.
TEST(TerminalOnAPty, SignalsEndTheProcessWithTheTerminalGivenBack) {
  struct Case {
    int number;
    bool hangup_ends_input;
    int ended_by;  // 0: the child carries on
  };
  const Case cases[] = {
      {SIGTERM, false, SIGTERM}, {SIGINT, false, SIGINT},  {SIGHUP, false, SIGHUP},
      {SIGUSR1, false, SIGUSR1}, {SIGTERM, true, SIGTERM}, {SIGINT, true, SIGINT},
      {SIGHUP, true, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(strsignal(c.number)) + (c.hangup_ends_input ? " at the prompt" : "");
    const Ending ending = run_on_a_pty([&c] {
      std::unique_ptr<TerminalDevice> device = open_device();
      if (!device) return;
      device->set_hangup_ends_input(c.hangup_ends_input);
      ::raise(c.number);
      std::string bytes;
      const InputEvent event = device->read_input(bytes, 1000);
      check(c.number == SIGHUP && event == InputEvent::end_of_input,
            std::string("carried on after the signal: ") + event_name(event));
      check(device->read_input(bytes, 0) == InputEvent::end_of_input, "the input ended only once");
    });
    EXPECT_EQ(ending.signal, c.ended_by) << what;
    EXPECT_EQ(ending.exit_status, c.ended_by == 0 ? 0 : -1) << what;
    EXPECT_EQ(escaped(ending.screen), escaped(std::string(enter_alternate) + std::string(restore_alternate))) << what;
    expect_given_back(ending, what);
  }
}

// exit() and std::terminate give the terminal back; terminate's own message is still written.
TEST(TerminalOnAPty, ExitAndTerminateGiveTheTerminalBack) {
  const Ending exited = run_on_a_pty([] {
    const std::unique_ptr<TerminalDevice> device = open_device();
    if (device) std::exit(3);
  });
  EXPECT_EQ(exited.exit_status, 3);
  EXPECT_EQ(escaped(exited.screen), escaped(std::string(enter_alternate) + std::string(restore_alternate)));
  expect_given_back(exited, "exit");

  const Ending terminated = run_on_a_pty([] {
    const std::unique_ptr<TerminalDevice> device = open_device();
    if (device) std::terminate();
  });
  EXPECT_EQ(terminated.signal, SIGABRT);
  EXPECT_NE(terminated.errors.find("terminate called without an active exception"), std::string::npos)
      << terminated.errors;
  EXPECT_EQ(escaped(terminated.screen), escaped(std::string(enter_alternate) + std::string(restore_alternate)));
  expect_given_back(terminated, "terminate");
}

// The terminal closed under the program (the window closed): the hang-up ends the process, or,
// where SIGHUP was ignored from the start (nohup), the input ends; either way at once, the
// writes of the restore failing.
TEST(TerminalOnAPty, AClosedTerminalEndsTheRunWithoutAHang) {
  for (const bool ignored : {false, true}) {
    const Ending ending = run_on_a_pty(
        [] {
          std::unique_ptr<TerminalDevice> device = open_device();
          if (!device) return;
          device->write("<open>");
          std::string bytes;
          // The hang-up comes with a SIGCONT, which asks for a redraw first.
          InputEvent event = device->read_input(bytes, 3000);
          for (int redraws = 0; event == InputEvent::redraw && redraws < 2; ++redraws) event = device->read_input(bytes, 3000);
          check(event == InputEvent::end_of_input, std::string("after the hang-up: ") + event_name(event));
          event = device->read_input(bytes, 3000);
          check(event == InputEvent::end_of_input, std::string("then: ") + event_name(event));
          device.reset();
          note("given back");
        },
        {{"<open>", nullptr}}, 80, 24, [ignored] {
          if (ignored) ::signal(SIGHUP, SIG_IGN);
        });
    EXPECT_FALSE(ending.hung) << ignored;
    EXPECT_EQ(ending.failures(), "") << ignored;
    if (ignored) {
      EXPECT_EQ(ending.exit_status, 0);
      EXPECT_EQ(ending.notes, "given back\n");
    } else {
      EXPECT_EQ(ending.signal, SIGHUP);
    }
  }
}

// While the device is open it handles the signals that would leave the terminal raw (each with
// a handler), ignores SIGPIPE, and leaves alone a signal ignored from the start; at its end every
// action is as it was before.
TEST(TerminalOnAPty, SignalActionsWhileOpenAndAfter) {
  const Ending ending = run_on_a_pty(
      [] {
        constexpr std::array<int, 17> handled{SIGINT,  SIGTERM, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                              SIGFPE,  SIGILL,  SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                                              SIGXFSZ, SIGHUP,  SIGWINCH, SIGCONT, SIGTSTP};
        const auto action_of = [](int number) {
          struct sigaction now {};
          ::sigaction(number, nullptr, &now);
          return now.sa_handler;
        };
        std::array<void (*)(int), handled.size()> before{};
        for (std::size_t i = 0; i < handled.size(); ++i) before[i] = action_of(handled[i]);
        const auto pipe_before = action_of(SIGPIPE);
        std::unique_ptr<TerminalDevice> device = open_device();
        if (!device) return;
        for (const int number : handled) {
          if (number == SIGQUIT) continue;
          const auto now = action_of(number);
          check(now != SIG_DFL && now != SIG_IGN, std::string("no handler for ") + strsignal(number));
        }
        check(action_of(SIGPIPE) == SIG_IGN, "SIGPIPE not ignored");
        check(action_of(SIGQUIT) == SIG_IGN, "SIGQUIT, ignored from the start, handled");
        device.reset();
        for (std::size_t i = 0; i < handled.size(); ++i) {
          check(action_of(handled[i]) == before[i], std::string("not given back: ") + strsignal(handled[i]));
        }
        check(action_of(SIGPIPE) == pipe_before, "SIGPIPE not given back");
      },
      {}, 80, 24, [] { ::signal(SIGQUIT, SIG_IGN); });
  EXPECT_EQ(ending.exit_status, 0);
  expect_given_back(ending, "signal actions");
}

}  // namespace
}  // namespace quiquadrado::platform
