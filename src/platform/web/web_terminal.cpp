// The terminal device in a web page. The program runs on the page's one thread; a read waits
// for keys by suspending the program (Asyncify) until web_terminal.js resolves the wait, so the
// page stays responsive meanwhile. Everything the page does for the device lives in
// web_terminal.js, on the module object:
//
//   qqTerminalAttached()                 whether the page has given the program a terminal
//   qqTerminalWrite(bytes)               the program's bytes to the page's terminal; false when
//                                        there is no terminal to take them
//   qqTerminalColumns(), qqTerminalRows() the page's terminal's size now
//   qqAnnounce(bytes)                    what the console asks beyond its rows (a box, the hint
//                                        that closes the final screen), UTF-8, to be heard
//   qqNextInput(buffer, capacity, ms)    waits up to ms (negative: as long as it takes) for typed
//                                        bytes, which it copies to buffer and counts, or answers
//                                        an event: -1 nothing came, -2 resized, -3 input ended
//
// The page has an alternate screen (xterm.js has one): the console is drawn there, and the
// final screen is written as plain text to the normal screen once it is given back, as on any
// terminal.
#include "platform/web/web_terminal.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "errors/output_error.hpp"
#include "terminal/sequences.hpp"
#include "text/encoding.hpp"

// clang-format off
EM_JS(int, qq_terminal_attached, (), { return Module["qqTerminalAttached"]() ? 1 : 0; });
EM_JS(int, qq_terminal_write, (const char* bytes, int size), {
  return Module["qqTerminalWrite"](HEAPU8.subarray(bytes, bytes + size)) ? 1 : 0;
});
EM_JS(int, qq_terminal_columns, (), { return Module["qqTerminalColumns"]() | 0; });
EM_JS(int, qq_terminal_rows, (), { return Module["qqTerminalRows"]() | 0; });
EM_JS(void, qq_announce, (const char* text, int size), {
  Module["qqAnnounce"](HEAPU8.subarray(text, text + size));
});
EM_ASYNC_JS(int, qq_next_input, (char* buffer, int capacity, int timeout_ms), {
  return await Module["qqNextInput"](buffer, capacity, timeout_ms);
});
// clang-format on

namespace quiquadrado::platform {

using terminal::DeviceOpening;
using terminal::InputEvent;
using terminal::NoTerminal;
using terminal::TerminalSize;

namespace {

constexpr int nothing_came = -1;
constexpr int resized = -2;
constexpr int input_ended = -3;

class WebTerminal final : public terminal::TerminalDevice {
 public:
  WebTerminal() { write(terminal::sequences::enter_screen); }
  ~WebTerminal() override { restore(); }
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  InputEvent read_input(std::string& bytes, int timeout_ms) override {
    if (ended_) return InputEvent::end_of_input;
    std::array<char, 256> buffer{};
    const int count = qq_next_input(buffer.data(), static_cast<int>(buffer.size()), timeout_ms);
    switch (count) {
      case nothing_came: return InputEvent::timed_out;
      case resized: return InputEvent::redraw;
      case input_ended: ended_ = true; return InputEvent::end_of_input;
      default: break;
    }
    const auto size = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(buffer.size())));
    bytes.append(buffer.data(), size);
    return InputEvent::bytes;
  }

  void write(std::string_view bytes) override {
    if (qq_terminal_write(bytes.data(), static_cast<int>(bytes.size())) == 0) {
      throw OutputError("the page's terminal takes no output");
    }
  }

  TerminalSize size() override {
    return terminal::usable_size(static_cast<std::size_t>(std::max(qq_terminal_columns(), 0)),
                                 static_cast<std::size_t>(std::max(qq_terminal_rows(), 0)), {}, {});
  }

  // The page's terminal already fills the window, and a page cannot make the browser's window
  // larger.
  void maximize() override {}

  // A page's terminal does not hang up: closing the page ends the program with it.
  void set_hangup_ends_input(bool /*ends_input*/) override {}

  // Said to the page, which has it heard by screen readers.
  void announce(std::string_view cp1252) override {
    const std::string utf8 = text::encode(cp1252, text::Codeset::utf8);
    qq_announce(utf8.data(), static_cast<int>(utf8.size()));
  }

  // The page has one terminal for both streams, as a terminal has: the report goes there too.
  void write_error(std::string_view line) override {
    static_cast<void>(qq_terminal_write(line.data(), static_cast<int>(line.size())));
  }

  void restore() override {
    if (restored_) return;
    restored_ = true;
    qq_terminal_write(terminal::sequences::restore_screen.data(),
                      static_cast<int>(terminal::sequences::restore_screen.size()));
  }

 private:
  bool ended_ = false;     // the page said no more input will come
  bool restored_ = false;  // the terminal has been given back
};

}  // namespace

DeviceOpening open_web_terminal() {
  if (qq_terminal_attached() == 0) return {nullptr, NoTerminal::not_a_terminal};
  return {std::make_unique<WebTerminal>(), NoTerminal{}};
}

// xterm.js takes 24-bit colour, and the page gives the program the whole terminal.
terminal::Capabilities web_terminal_capabilities() { return {terminal::ColourDepth::direct, true}; }

}  // namespace quiquadrado::platform
