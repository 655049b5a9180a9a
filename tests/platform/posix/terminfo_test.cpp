// The terminal's description as the terminfo library reads it: the system's entries and the
// tests' own (test_terminals.ti, compiled into QQ_TEST_TERMINFO), and the facts the program
// starts from.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/posix/posix_terminal.hpp"
#include "platform/posix/terminfo.hpp"

namespace quiquadrado::platform {
namespace {

using terminal::TerminalDescription;

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = ::getenv(name);
    if (old != nullptr) old_ = old;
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

std::string describe(const std::optional<TerminalDescription>& entry) {
  if (!entry) return "no entry";
  return "colors#" + std::to_string(entry->colours) + (entry->direct_colour ? " RGB" : "") +
         (entry->alternate_screen ? " smcup" : "") + (entry->cursor_addressing ? " cup" : "");
}

TEST(Terminfo, EntriesAsTheLibraryReadsThem) {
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
      // None.
      {"no-such-terminal", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TerminalDescription> entry = read_terminfo(c.term);
    EXPECT_EQ(entry, c.entry) << c.term << ": " << describe(entry) << ", expected " << describe(c.entry);
  }
}

// No database where the library looks: no entry, and nothing printed or ended.
TEST(Terminfo, NoDatabaseNoEntry) {
  const ScopedVariable database("TERMINFO", "/nonexistent/terminfo");
  const ScopedVariable directories("TERMINFO_DIRS", "/nonexistent/terminfo");
  const ScopedVariable home("HOME", "/nonexistent");
  EXPECT_EQ(read_terminfo("qq-rgb"), std::nullopt);
}

// The facts the program starts from: the environment's, and the terminfo entry only where both
// standard streams are a terminal (a piped run reads no database).
TEST(PosixTerminalFacts, EnvironmentAndNoEntryWithoutATerminal) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int saved_input = ::dup(STDIN_FILENO);
  ASSERT_GE(saved_input, 0);
  ASSERT_EQ(::dup2(::fileno(file), STDIN_FILENO), STDIN_FILENO);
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
  ::dup2(saved_input, STDIN_FILENO);
  ::close(saved_input);
  std::fclose(file);
}

}  // namespace
}  // namespace quiquadrado::platform
