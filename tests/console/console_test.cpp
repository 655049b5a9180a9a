// The console's operations as the back end sees them: which line breaks records and reads cost,
// and the end of the run with its status after a stop and after a fatal error.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

namespace quiquadrado::console {
namespace {

// A back end that writes down every call, and hands out the typed lines it was given.
class RecordingBackend final : public Backend {
 public:
  explicit RecordingBackend(std::vector<std::string> typed = {}) : typed_(std::move(typed)) {}
  std::vector<std::string> calls;

  void write_text(std::string_view text) override { calls.push_back("text " + std::string(text)); }
  void line_break() override { calls.emplace_back("break"); }
  std::optional<std::string> read_line() override {
    calls.emplace_back("read");
    if (next_ == typed_.size()) return std::nullopt;
    return typed_[next_++];
  }
  void maximize_window(Window) override {}
  void set_background_rgb(Rgb) override {}
  void clear_console() override { calls.emplace_back("clear"); }
  void report_error(std::string_view title, std::string_view text) override {
    calls.push_back("error " + std::string(title) + std::string(text));
  }
  void end_of_run(std::string_view title, int exit_status) override {
    calls.push_back("end " + std::string(title) + " " + std::to_string(exit_status));
  }

 private:
  std::vector<std::string> typed_;
  std::size_t next_ = 0;
};

struct Case {
  const char* what;
  std::vector<std::string> typed;
  std::function<void(Console&)> run;
  std::vector<std::string> calls;
};

TEST(Console, WhatTheBackEndIsAskedFor) {
  const Case cases[] = {
      {"records",
       {},
       [](Console& c) {
         c.write_record("a");
         c.write_record("b");
       },
       {"text a", "break", "text b"}},
      // The typed line's Enter ended the prompt's row: the next record needs no break.
      {"a prompt and its read",
       {"", "7"},
       [](Console& c) {
         std::int32_t n = 0;
         c.write_prompt("n?");
         c.read_integer(n);
         c.write_record("after");
         EXPECT_EQ(n, 7);
       },
       {"text n?", "read", "read", "text after"}},
      {"a clear",
       {},
       [](Console& c) {
         c.write_record("a");
         c.clear_console();
         c.write_record("b");
       },
       {"text a", "clear", "text b"}},
      {"the stop",
       {},
       [](Console& c) {
         c.write_record("a");
         c.stop_program();
       },
       {"text a", "break", "text Stop - Program terminated.", "break", "end quiquadrado 0"}},
      {"a fatal error",
       {},
       [](Console& c) {
         c.write_record("a");
         c.report_fatal(RunTimeError(Fault::read_no_line));
       },
       {"text a", "error run-time error F6500: READ() - no more input lines", "end quiquadrado 1"}},
  };
  for (const Case& c : cases) {
    RecordingBackend backend(c.typed);
    Console console(backend);
    c.run(console);
    EXPECT_EQ(backend.calls, c.calls) << c.what;
  }
}

// No line to read is the run-time error F6500; a malformed one carries its own number.
TEST(Console, ReadsWithoutAValueAreRunTimeErrors) {
  struct ReadCase {
    std::vector<std::string> typed;
    Fault fault;
  };
  const ReadCase cases[] = {{{}, Fault::read_no_line}, {{"", "x"}, Fault::read_not_an_integer}};
  for (const ReadCase& c : cases) {
    RecordingBackend backend(c.typed);
    Console console(backend);
    std::int32_t n = 0;
    try {
      console.read_integer(n);
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.fault(), c.fault) << report_text(c.fault);
    }
  }
}

}  // namespace
}  // namespace quiquadrado::console
