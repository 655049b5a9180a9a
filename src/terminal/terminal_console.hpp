// The console on a character terminal, free of any platform: the screen model, line editing,
// colours and message boxes, drawn as frames through a TerminalDevice. Writing changes only the
// screen model; a frame is presented when the console waits (a read, a box, the end) or the
// terminal asks for a redraw, and its bytes (only the cells that changed) go out in one write.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/backend.hpp"
#include "terminal/colour.hpp"
#include "text/encoding.hpp"
#include "terminal/keys.hpp"
#include "terminal/line_editor.hpp"
#include "terminal/message_box.hpp"
#include "terminal/screen_model.hpp"
#include "terminal/box_painting.hpp"
#include "terminal/terminal_device.hpp"
#include "terminal/facts.hpp"
#include "terminal/frame.hpp"

namespace quiquadrado::terminal {

// The hint on the status line while the final screen waits to be closed.
inline constexpr std::string_view close_hint = "Press any key to close the window.";

// What the console may do on a terminal: stated by a device that knows its terminal (the Windows
// console, the page's), or drawn from the facts of the environment (capabilities_of).
struct Capabilities {
  ColourDepth colours = ColourDepth::direct;  // how the background colour is sent
  bool may_maximize = true;                   // the terminal's window is the program's to maximise
};

// The colours the facts allow (choose_colour_depth), and the window ours outside a multiplexer.
Capabilities capabilities_of(const TerminalFacts& facts);

class TerminalConsole final : public console::Backend {
 public:
  TerminalConsole(std::unique_ptr<TerminalDevice> device, text::Codeset codeset, Capabilities capabilities);
  TerminalConsole(std::unique_ptr<TerminalDevice> device, text::Codeset codeset, const TerminalFacts& facts)
      : TerminalConsole(std::move(device), codeset, capabilities_of(facts)) {}

  void write_text(std::string_view text) override;
  void line_break() override;
  std::optional<std::string> read_line() override;
  void maximize_window(console::Window window) override;
  void set_background_rgb(console::Rgb colour) override;
  void clear_console() override;
  void report_error(std::string_view title, std::string_view text) override;
  void end_of_run(std::string_view title, int exit_status) override;

  // The frame on the terminal now.
  const Frame& frame() const noexcept { return shown_; }

 private:
  // What a frame shows: the view of the text and, over the rows the text leaves free, the box
  // with its text wrapped to the screen at its place.
  struct Arrangement {
    View view;
    std::optional<std::pair<MessageBox, BoxPlacement>> box;
  };
  Arrangement arrange() const;
  // The user has seen the screen as it stands: what is written from now on is unseen.
  void seen() noexcept { first_unseen_line_ = model_.lines().size() - 1; }
  // The button of the box that a mouse press hit, if any.
  std::optional<std::size_t> clicked_button(const Key& key) const;
  Frame compose() const;
  void present();
  // The next key, or nothing once the input has ended and every key before the end is taken.
  std::optional<Key> next_key();
  // Draws the frame and rings the bell that the keys taken so far asked for.
  void show_pending();
  // Ctrl-C: the window closed as after the last answer, then Interrupted thrown.
  [[noreturn]] void interrupt();
  std::optional<std::size_t> ask_in_window(const MessageBox& box);
  std::size_t ask_yes_or_no();
  // Gives the terminal back and leaves the screen as it stands on the normal screen as text,
  // followed on standard error by the error report, if the run had one. Once only.
  void close_window();

  std::unique_ptr<TerminalDevice> device_;  // the terminal
  text::Codeset codeset_;                   // the terminal's codeset
  ColourDepth depth_;                       // how the background colour is sent
  bool may_maximize_;                       // the terminal window is ours to maximise
  ScreenModel model_;                       // what the console shows
  std::size_t first_unseen_line_ = 0;       // the first line written since the user last answered
  LineEditor editor_;                       // the line being typed
  KeyDecoder keys_;                         // typed bytes to keys
  FrameRenderer renderer_;                  // frames to bytes
  TerminalSize size_;                       // the terminal's size as last read
  Frame shown_;                             // the frame last drawn
  bool reading_ = false;                    // a line is being typed: show the editor's line
  std::optional<MessageBox> box_;           // the message box over the view
  std::string status_;                      // the status line's text, empty for none
  std::string report_;                      // the error report's line, empty for none
  std::string input_;                       // typed bytes read and not yet decoded
  bool input_ended_ = false;                // no more bytes will come
  bool frame_pending_ = false;              // keys changed what is shown: draw before waiting
  bool bell_pending_ = false;               // keys were refused: ring before waiting
  bool closed_ = false;                     // the terminal has been given back
  bool mouse_reporting_ = false;            // the terminal reports mouse presses
};

}  // namespace quiquadrado::terminal
