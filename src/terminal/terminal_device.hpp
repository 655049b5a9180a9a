// The terminal as the console's drawing and key handling sees it: bytes out, typed bytes in,
// a size, and the events that make the screen's contents unknown. The POSIX implementation
// (raw mode, the alternate screen, signals) lives in platform/posix/posix_terminal.cpp, the
// Windows console's in platform/windows/windows_console.cpp; tests use a device of their own.
// Everything above this interface is free of any platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/facts.hpp"  // TerminalSize
#include "terminal/message_box.hpp"

namespace quiquadrado::terminal {

// A device draws the console on the terminal's alternate screen where it has one, else on its
// normal screen; the sequences that enter and give back each are in terminal/sequences.hpp.

enum class InputEvent : std::uint8_t {
  bytes,         // typed bytes were appended
  timed_out,     // nothing came within the wait
  redraw,        // the terminal changed under us (resized, back from a stop): draw it all again
  end_of_input,  // nothing more will come: end of file, a hang-up, a read error
};

class TerminalDevice {
 public:
  virtual ~TerminalDevice() = default;

  // Waits up to timeout_ms (negative: as long as it takes) for typed bytes, which are appended
  // to bytes, or for an event. After end_of_input every call answers end_of_input at once.
  virtual InputEvent read_input(std::string& bytes, int timeout_ms) = 0;
  // Writes all of bytes; throws OutputError when the terminal takes no more.
  virtual void write(std::string_view bytes) = 0;
  // The terminal's size now.
  virtual TerminalSize size() = 0;
  // Asks the window around the terminal to fill the display (no answer is awaited).
  virtual void maximize() = 0;
  // Whether the system has windows of its own for the boxes (ask_in_window may still find that
  // it cannot show one).
  virtual bool shows_windows() const { return false; }
  // Shows the box as a window of the system's own and waits for one of its buttons, whose index
  // it answers; nothing where no such window can be shown, and the console draws the box.
  virtual std::optional<std::size_t> ask_in_window(const MessageBox& /*box*/) { return std::nullopt; }
  // What the console asks beyond its rows, in one line of Windows-1252 text, when it starts to
  // wait for the answer: a box drawn on the screen (its title, message and buttons), the hint that
  // closes the final screen. A device whose screen is also heard (the page's, by a screen reader)
  // says it there; others ignore it.
  virtual void announce(std::string_view /*cp1252*/) {}
  // While set, a hang-up of the terminal ends the input (the window is closed as if the user
  // had closed it) instead of ending the process.
  virtual void set_hangup_ends_input(bool ends_input) = 0;
  // Gives the terminal back as it was found; later writes go to its normal screen. Safe to
  // repeat; the device's destructor does it too.
  virtual void restore() = 0;
  // Writes one line (its newline included) to the error stream, standard error, where piped runs
  // write their reports; nothing is thrown when it cannot be written.
  virtual void write_error(std::string_view line) = 0;
};

// Why no device could be had, and so the plain console serves the run: a closed set, which the
// tests name, and of which the platform acts on one (a terminal that is no terminal at all does
// not echo typed lines). The plain console says nothing of it: its bytes are those of a pipe.
enum class NoTerminal : std::uint8_t {
  not_a_terminal,  // standard input or output is no terminal (a pipe, a file)
  dumb_terminal,   // TERM is unset, empty or "dumb": the terminal can do no more than print
  no_cursor_addressing,  // the terminal's terminfo entry has no cursor addressing (cup) as CUP
  unknown_terminal,      // TERM has no terminfo entry and names no terminal like xterm
  already_open,    // another device holds the terminal already
  no_settings,     // the terminal's settings could not be read
  no_wake_pipe,    // the pipe through which signals wake the input wait could not be made
  no_raw_mode,     // the terminal refused raw mode
  no_screen,       // the terminal took no output when the console's screen was set up
};

// Why a terminal with these facts cannot take the console's screen (dumb_terminal,
// no_cursor_addressing, unknown_terminal), or nothing when it can. Without a terminfo entry the
// name decides: anything but dumb that is xterm-like.
std::optional<NoTerminal> unusable_terminal(const TerminalFacts& facts);

// A device, or the reason there is none.
struct DeviceOpening {
  std::unique_ptr<TerminalDevice> device;  // null when the terminal cannot be had
  NoTerminal reason{};                     // why, when device is null
};

}  // namespace quiquadrado::terminal
