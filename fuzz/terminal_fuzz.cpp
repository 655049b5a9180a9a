// Fuzz target for the full-screen console: a whole run of the dialogue on TerminalConsole over a
// scripted terminal. The input is the script: the terminal's size, then events (typed bytes,
// mouse presses, resizes, waits that run out, the end of the input), down to 1 x 1.
//
// Whatever the script, the run must end (the script's end is the end of the input), never
// crash, never send the cursor or a character outside the terminal's size at the time, send
// no sequence the console does not know (the tests' terminal, support/test_terminal.hpp, reads
// every byte), and give the terminal back exactly once, on every ending: a normal end, an error
// report, Ctrl-C, the end of the input.
//
// Script: byte 0 the columns (1 + b % 120), byte 1 the rows (1 + b % 50), byte 2 the codeset;
// then one event per tag byte (tag % 8): 0-3 typed bytes (count 1 + next % 16, then those
// bytes), 4 a mouse press (column and row from the next two bytes, near or inside the screen),
// 5 a resize (columns and rows from the next two bytes, as above), 6 a wait that runs out, 7
// the end of the input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "check.hpp"
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "errors/interrupted.hpp"
#include "support/test_terminal.hpp"
#include "terminal/terminal_console.hpp"
#include "terminal/terminal_device.hpp"

namespace quiquadrado::fuzz {
namespace {

using terminal::InputEvent;
using terminal::TerminalSize;

// Reads the script byte by byte; past its end, zeros.
class Script {
 public:
  explicit Script(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  unsigned char next() { return done() ? 0 : static_cast<unsigned char>(bytes_[at_++]); }
  std::string_view take(std::size_t count) {
    const std::string_view taken = bytes_.substr(at_, count);
    at_ += taken.size();
    return taken;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

TerminalSize size_from(Script& script) {
  const std::size_t columns = 1 + script.next() % 120;
  const std::size_t rows = 1 + script.next() % 50;
  return TerminalSize{columns, rows};
}

// A terminal that plays the script and checks every byte the console sends it.
class ScriptedTerminal final : public terminal::TerminalDevice {
 public:
  ScriptedTerminal(std::string_view input, Script& script, TerminalSize size, text::Codeset codeset)
      : input_(input), script_(script), size_(size), screen_(size.columns, size.rows) {
    if (codeset != text::Codeset::utf8) screen_.use_one_byte_characters();
  }

  InputEvent read_input(std::string& bytes, int) override {
    if (ended_ || script_.done()) {
      ended_ = true;
      return InputEvent::end_of_input;
    }
    const unsigned char tag = script_.next();
    switch (tag % 8) {
      case 4: {
        const std::size_t column = script_.next() % (size_.columns + 2);
        const std::size_t row = script_.next() % (size_.rows + 2);
        bytes += "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M";
        return InputEvent::bytes;
      }
      case 5:
        size_ = size_from(script_);
        screen_.resize(size_.columns, size_.rows);
        return InputEvent::redraw;
      case 6: return InputEvent::timed_out;
      case 7: ended_ = true; return InputEvent::end_of_input;
      default: {
        const std::string_view typed = script_.take(1 + script_.next() % 16u);
        if (typed.empty()) {
          ended_ = true;
          return InputEvent::end_of_input;
        }
        bytes += typed;
        return InputEvent::bytes;
      }
    }
  }

  void write(std::string_view bytes) override {
    if (restores_ > 0) return;  // the normal screen: plain text, no longer ours to check
    try {
      screen_.receive(bytes);
    } catch (const std::exception& error) {
      require(false, "only the console's own sequences and characters, inside the terminal", input_,
              [&error] { return std::string(error.what()); });
    }
  }
  TerminalSize size() override { return size_; }
  void maximize() override {}
  void set_hangup_ends_input(bool) override {}
  void restore() override { ++restores_; }
  void write_error(std::string_view) override {}

  int restores() const { return restores_; }

 private:
  std::string_view input_;   // the whole script, for reports
  Script& script_;
  TerminalSize size_;
  bool ended_ = false;
  int restores_ = 0;
  terminal::testing::TestTerminal screen_;  // what the console has drawn, checked byte by byte
};

}  // namespace
}  // namespace quiquadrado::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiquadrado;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::Script script(input);
  const terminal::TerminalSize start = fuzz::size_from(script);
  const text::Codeset codeset = text::all_codesets[script.next() % text::all_codesets.size()];

  auto device = std::make_unique<fuzz::ScriptedTerminal>(input, script, start, codeset);
  fuzz::ScriptedTerminal& terminal = *device;
  const terminal::TerminalFacts facts{"xterm-256color", "truecolor", false, false};
  terminal::TerminalConsole console_backend(std::move(device), codeset, facts);
  console::Console screen(console_backend);
  std::optional<int> status;
  try {
    status = dialogue::run_program(screen);
  } catch (const Interrupted&) {
    status = 130;
  }
  fuzz::require(*status == 0 || *status == 1 || *status == 130, "the run ends with 0, 1 or 130", input);
  fuzz::require(terminal.restores() == 1, "the terminal is given back exactly once", input,
                [&terminal] { return std::to_string(terminal.restores()) + " restores"; });
  return 0;
}
