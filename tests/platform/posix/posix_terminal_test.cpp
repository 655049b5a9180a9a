// The POSIX terminal: why no terminal could be had, the facts the program starts from, and the
// terminal's description as the terminfo library reads it (the system's entries and the tests'
// own: test_terminals.ti, compiled into QQ_TEST_TERMINFO). What raw mode does is seen on a pty
// (terminal_on_a_pty_test.cpp).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/posix_terminal.hpp"
#include "platform/posix/terminfo.hpp"

namespace quiquadrado::platform {
namespace {

using terminal::TerminalDescription;

// Standard input from an empty temporary file for the life of the object, then back.
class InputFromAFile {
 public:
  InputFromAFile() : file_(std::tmpfile()), saved_input_(::dup(STDIN_FILENO)) {
    if (file_ == nullptr || saved_input_ < 0 || ::dup2(::fileno(file_), STDIN_FILENO) != STDIN_FILENO) {
      ADD_FAILURE() << "standard input not redirected";
    }
  }
  ~InputFromAFile() {
    if (saved_input_ >= 0) {
      ::dup2(saved_input_, STDIN_FILENO);
      ::close(saved_input_);
    }
    if (file_ != nullptr) std::fclose(file_);
  }
  InputFromAFile(const InputFromAFile&) = delete;
  InputFromAFile& operator=(const InputFromAFile&) = delete;

 private:
  FILE* file_;
  int saved_input_;
};

// Sets an environment variable (unsets it for null) for the life of the object, then puts back
// what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Standard input redirected from a file: no terminal, and the reason says so, whatever TERM says.
TEST(PosixTerminal, NoTerminalOnARedirectedInput) {
  const InputFromAFile input;
  for (const char* term : {"xterm-256color", "dumb", ""}) {
    const terminal::DeviceOpening opening = open_terminal_device(terminal::TerminalFacts{term, "", false, false});
    EXPECT_EQ(opening.device, nullptr) << term;
    EXPECT_EQ(opening.reason, terminal::NoTerminal::not_a_terminal) << term;
  }
}

// The facts the program starts from: the environment's, and the terminfo entry only where both
// standard streams are a terminal (a piped run reads no database).
TEST(PosixTerminalFacts, EnvironmentAndNoEntryWithoutATerminal) {
  const InputFromAFile input;
  struct Case {
    const char* no_color;  // NO_COLOR, null for unset
    bool asked;
  };
  const Case cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"0", true}, {"yes please", true}};
  for (const Case& c : cases) {
    const ScopedVariable term("TERM", "xterm-256color");
    const ScopedVariable no_color("NO_COLOR", c.no_color);
    const terminal::TerminalFacts facts = posix_terminal_facts();
    EXPECT_EQ(facts.no_color, c.asked) << (c.no_color == nullptr ? "unset" : c.no_color);
    EXPECT_EQ(facts.term, "xterm-256color");
    EXPECT_EQ(facts.description, std::nullopt);
  }
}

std::string describe(const std::optional<TerminalDescription>& entry) {
  if (!entry) return "no entry";
  return "colors#" + std::to_string(entry->colours) + (entry->direct_colour ? " RGB" : "") +
         (entry->alternate_screen ? " smcup" : "") + (entry->cursor_addressing ? " cup" : "");
}

// The terminal's description as the terminfo library reads it: the system's entries and the
// tests' own (test_terminals.ti, compiled into QQ_TEST_TERMINFO).
TEST(Terminfo, EntriesAsTheLibraryReadsThem) {
  if (QQ_TERMINFO_BUILT == 0) GTEST_SKIP() << "built without the terminfo library";
  const ScopedVariable database("TERMINFO", QQ_TEST_TERMINFO);  // first, then the system's
  struct Case {
    const char* term;
    std::optional<TerminalDescription> entry;
  };
  const Case cases[] = {
      // The system's (Debian's ncurses-base).
      {"xterm-256color", TerminalDescription{256, false, true, true}},
      {"xterm", TerminalDescription{8, false, true, true}},
      {"tmux-256color", TerminalDescription{256, false, true, true}},
      {"linux", TerminalDescription{8, false, false, true}},
      {"vt100", TerminalDescription{0, false, false, true}},
      {"vt220", TerminalDescription{0, false, false, true}},
      {"dumb", TerminalDescription{0, false, false, false}},
      // The tests' own.
      {"qq-rgb", TerminalDescription{256, true, true, true}},
      {"qq-rgb-number", TerminalDescription{256, true, true, true}},
      {"qq-rgb-string", TerminalDescription{256, true, true, true}},
      {"qq-tc", TerminalDescription{256, true, true, true}},
      {"qq-no-alternate", TerminalDescription{256, false, false, true}},
      {"qq-no-colours", TerminalDescription{0, false, true, true}},
      {"qq-no-cup", TerminalDescription{8, false, false, false}},
      // Strings that are not the console's forms count as none.
      {"qq-cup-not-ansi", TerminalDescription{256, false, true, false}},
      {"qq-other-alternate", TerminalDescription{256, false, false, true}},
      {"qq-other-colours", TerminalDescription{0, false, true, true}},
      // None.
      {"qq-hardcopy", std::nullopt},
      {"no-such-terminal", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TerminalDescription> entry = read_terminfo(c.term);
    EXPECT_EQ(entry, c.entry) << c.term << ": " << describe(entry) << ", expected " << describe(c.entry);
  }
}

// An entry found nowhere the library looks: none, and nothing printed and nothing ended (which
// setupterm does without its error argument).
TEST(Terminfo, AnEntryFoundNowhereIsNone) {
  if (QQ_TERMINFO_BUILT == 0) GTEST_SKIP() << "built without the terminfo library";
  const ScopedVariable database("TERMINFO", "/nonexistent/terminfo");
  const ScopedVariable directories("TERMINFO_DIRS", "/nonexistent/terminfo");
  const ScopedVariable home("HOME", "/nonexistent");
  EXPECT_EQ(read_terminfo("qq-rgb"), std::nullopt);
}

}  // namespace
}  // namespace quiquadrado::platform
