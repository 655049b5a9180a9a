// Sent here besides the frames: the bell, and mouse reports on while a box is drawn and off
// once it is gone (terminal/sequences.hpp).
#include "terminal/terminal_console.hpp"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "errors/interrupted.hpp"
#include "errors/output_error.hpp"
#include "terminal/sequences.hpp"

namespace quiquadrado::terminal {

namespace {

constexpr int escape_wait_ms = 50;  // how long an ESC waits for the rest of its sequence

constexpr std::size_t yes_button = 0;
constexpr std::size_t no_button = 1;

bool is_character(const Key& key, char lower) {
  return key.kind == KeyKind::character &&
         (key.character == lower || key.character == static_cast<char>(lower - 'a' + 'A'));
}

// A box as one line to be heard: its title, its message, its buttons.
std::string spoken(const MessageBox& box) {
  std::string line(box.title);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line += ':';
  for (const std::string& row : box.text) line += ' ' + row;
  for (const std::string& button : box.buttons) line += " [" + button + ']';
  return line;
}

}  // namespace

Capabilities capabilities_of(const TerminalFacts& facts) {
  return Capabilities{choose_colour_depth(facts), !in_multiplexer(facts)};
}

TerminalConsole::TerminalConsole(std::unique_ptr<TerminalDevice> device, text::Codeset codeset,
                                 Capabilities capabilities)
    : device_(std::move(device)),
      codeset_(codeset),
      depth_(capabilities.colours),
      may_maximize_(capabilities.may_maximize),
      keys_(codeset),
      renderer_(codeset, depth_ == ColourDepth::none ? Colours::none : Colours::shown),
      size_(device_->size()),
      shown_(size_.columns, size_.rows) {}

// The text leaves the box, or the status line, the rows it needs at the bottom; while the box
// or the status line waits, the rows written since the user last answered stay in sight.
TerminalConsole::Arrangement TerminalConsole::arrange() const {
  ViewNeeds needs;
  needs.cursor = !box_ && status_.empty();
  needs.first_unseen_line = first_unseen_line_;
  std::optional<MessageBox> box;
  if (box_) {
    box = wrapped_to(*box_, size_.columns);
    needs.free_rows = std::min(box_height(*box), size_.rows);
  } else if (!status_.empty()) {
    needs.free_rows = 1;
  }
  const std::string_view typing = reading_ ? std::string_view(editor_.line()) : std::string_view();
  Arrangement arrangement{model_.layout(size_.columns, size_.rows, typing, editor_.cursor(), needs), std::nullopt};
  if (box) {
    const BoxPlacement place = place_box(*box, size_.columns, size_.rows, arrangement.view.last_used_row);
    arrangement.box.emplace(std::move(*box), place);
  }
  return arrangement;
}

std::optional<std::size_t> TerminalConsole::clicked_button(const Key& key) const {
  if (key.kind != KeyKind::mouse_press || !box_) return std::nullopt;
  const Arrangement arrangement = arrange();
  const auto& [box, place] = *arrangement.box;
  return button_at(box, place, key.row, key.column);
}

Frame TerminalConsole::compose() const {
  const Arrangement arrangement = arrange();
  const View& view = arrangement.view;
  Frame frame(size_.columns, size_.rows);
  for (std::size_t row = 0; row < view.rows.size() && row < frame.height(); ++row) {
    frame.put_text(row, 0, view.rows[row], Style::console);
  }
  frame.cursor_row = view.cursor_row;
  frame.cursor_column = view.cursor_column;
  frame.cursor_visible = !box_ && status_.empty();
  if (arrangement.box) {
    const auto& [box, place] = *arrangement.box;
    paint_box(frame, box, place);
  }
  if (!status_.empty()) {
    const std::size_t bottom = frame.height() - 1;
    frame.fill(bottom, 0, frame.width(), Cell{' ', Glyph::text, Style::status});
    frame.put_text(bottom, 1, status_, Style::status);
  }
  return frame;
}

void TerminalConsole::present() {
  frame_pending_ = false;
  if (closed_) return;
  shown_ = compose();
  std::string bytes;
  // Mouse reports while a drawn box waits for its buttons, and only then.
  const bool mouse = box_.has_value();
  if (mouse != mouse_reporting_) {
    bytes = mouse ? sequences::mouse_on : sequences::mouse_off;
    mouse_reporting_ = mouse;
  }
  bytes += renderer_.update(shown_);
  if (!bytes.empty()) device_->write(bytes);
}

// Keys that arrive together (a paste, type-ahead) are answered together: one frame and at most
// one bell, sent before the console waits for more.
void TerminalConsole::show_pending() {
  if (frame_pending_) present();
  if (bell_pending_) {
    bell_pending_ = false;
    device_->write(sequences::bell);
  }
}

// Ctrl-C ends the run at once, wherever the console waits. Nothing is lost: the screen as it
// stands stays on the normal screen, as after Yes; then up to main, which ends the process as
// the interrupt character would.
void TerminalConsole::interrupt() {
  try {
    close_window();
  } catch (const OutputError&) {
    // A terminal that takes no more output: the run ends all the same.
  }
  throw Interrupted{};
}

std::optional<Key> TerminalConsole::next_key() {
  for (;;) {
    if (std::optional<Key> key = keys_.next()) {
      // Ctrl-C, wherever the console waits, ends the run at once: the decoder puts it ahead of
      // anything typed before it.
      if (key->kind == KeyKind::interrupt) interrupt();
      // Ctrl-L, wherever the console waits: the whole screen again, from the screen model, over
      // whatever another program wrote on it.
      if (key->kind == KeyKind::repaint) {
        renderer_.invalidate();
        frame_pending_ = true;
        continue;
      }
      return key;
    }
    if (input_ended_) return std::nullopt;  // nothing more to draw for: the caller decides
    show_pending();
    input_.clear();
    const InputEvent event = device_->read_input(input_, keys_.in_escape() ? escape_wait_ms : -1);
    switch (event) {
      case InputEvent::bytes:
        for (const char c : input_) keys_.feed(static_cast<unsigned char>(c));
        break;
      case InputEvent::timed_out: keys_.escape_timeout(); break;
      case InputEvent::redraw:
        size_ = device_->size();
        renderer_.invalidate();
        mouse_reporting_ = false;  // back from a stop, the device's restore has turned them off
        present();
        break;
      case InputEvent::end_of_input:
        input_ended_ = true;
        keys_.escape_timeout();
        break;
    }
  }
}

// Writing only changes the screen model: the frame is presented when the console next waits.
void TerminalConsole::write_text(std::string_view text) {
  model_.write_text(text);
  frame_pending_ = true;
}

void TerminalConsole::line_break() {
  model_.line_break();
  frame_pending_ = true;
}

std::optional<std::string> TerminalConsole::read_line() {
  editor_.clear();
  reading_ = true;
  frame_pending_ = true;
  for (;;) {
    const std::optional<Key> key = next_key();
    switch (key ? editor_.apply(*key) : EditResult::no_line) {
      case EditResult::unchanged: break;
      case EditResult::changed: frame_pending_ = true; break;
      case EditResult::bell: bell_pending_ = true; break;
      case EditResult::no_line:
        reading_ = false;
        frame_pending_ = true;
        seen();
        return std::nullopt;
      case EditResult::done: {
        std::string line = editor_.line();
        reading_ = false;
        model_.write_typed(line);
        model_.line_break();
        frame_pending_ = true;
        seen();
        return line;
      }
    }
  }
}

// The main window is the terminal's own window: asked to maximise itself unless it belongs to
// a multiplexer. The console window is the alternate screen, which always fills the terminal;
// either way the console takes the terminal's size as it is now (a maximised window reports its
// new size later, as a resize).
void TerminalConsole::maximize_window(console::Window window) {
  if (window == console::Window::main && may_maximize_) device_->maximize();
  size_ = device_->size();
  frame_pending_ = true;
}

void TerminalConsole::set_background_rgb(console::Rgb colour) {
  renderer_.set_console_colours(colour_sequence(colour, depth_));
  frame_pending_ = true;
}

// Every cell is written again, as a blank in the background colour: erasing (ED) would leave
// the colour to the terminal, and tmux and GNU screen do not erase with it.
void TerminalConsole::clear_console() {
  model_.clear();
  first_unseen_line_ = 0;
  renderer_.invalidate();
  frame_pending_ = true;
}

void TerminalConsole::report_error(std::string_view title, std::string_view text) {
  report_ = std::string(title) + std::string(text) + '\n';
  MessageBox box{std::string(title), std::string(error_icon_symbol), {std::string(text)}, {"OK"}, 0, true};
  if (ask_in_window(box)) {
    seen();
    return;
  }
  device_->announce(spoken(box));
  box_ = std::move(box);
  frame_pending_ = true;
  for (;;) {
    const std::optional<Key> key = next_key();
    if (!key || key->kind == KeyKind::enter || key->kind == KeyKind::escape || is_character(*key, 'o') ||
        (key->kind == KeyKind::character && key->character == ' ') || clicked_button(*key)) {
      break;
    }
  }
  box_.reset();
  frame_pending_ = true;
  seen();
}

// A window of the system's own, where the device has them: the screen is presented first, to
// stand behind it.
std::optional<std::size_t> TerminalConsole::ask_in_window(const MessageBox& box) {
  if (!device_->shows_windows()) return std::nullopt;
  show_pending();
  return device_->ask_in_window(box);
}

void TerminalConsole::end_of_run(std::string_view title, int exit_status) {
  // From here on, closing the terminal is an answer like any other.
  device_->set_hangup_ends_input(true);
  std::string question = "Program Terminated with exit code ";
  question += std::to_string(exit_status);
  MessageBox box{std::string(title), std::string(warning_icon_symbol), {question, "Exit Window?"}, {"Yes", "No"},
                 no_button, false};
  std::optional<std::size_t> pressed = ask_in_window(box);
  if (!pressed) {
    device_->announce(spoken(box));
    box_ = std::move(box);
    frame_pending_ = true;
    pressed = ask_yes_or_no();
    box_.reset();
  }
  if (*pressed == no_button && !input_ended_) {
    // The final screen stays until the user closes it: any key, or closing the terminal.
    status_ = close_hint;
    frame_pending_ = true;
    device_->announce(close_hint);
    next_key();
    status_.clear();
  }
  close_window();
}

// The Yes/No box drawn in the console: the button pressed; No, the default, when nobody is left
// to answer.
std::size_t TerminalConsole::ask_yes_or_no() {
  for (;;) {
    const std::optional<Key> key = next_key();
    if (!key) return no_button;
    if (key->kind == KeyKind::left || key->kind == KeyKind::right || key->kind == KeyKind::tab ||
        key->kind == KeyKind::back_tab) {
      box_->focused = box_->focused == yes_button ? no_button : yes_button;
      frame_pending_ = true;
    } else if (key->kind == KeyKind::enter || (key->kind == KeyKind::character && key->character == ' ')) {
      return box_->focused;
    } else if (const std::optional<std::size_t> clicked = clicked_button(*key)) {
      return *clicked;
    } else if (is_character(*key, 'y')) {
      return yes_button;
    } else if (is_character(*key, 'n')) {
      return no_button;
    }
  }
}

// Gives the terminal back, then writes the run's final screen on the normal screen as plain
// text, where it stays in the terminal's scrollback.
void TerminalConsole::close_window() {
  if (closed_) return;
  closed_ = true;
  device_->restore();
  // The screen as it stands, a line being typed on it too, as wide as the terminal allows.
  std::string text;
  for (const std::string& row : model_.final_text(size_.columns, reading_ ? editor_.line() : std::string_view())) {
    text += renderer_.shown_text(row);
    text += '\n';
  }
  std::exception_ptr lost;
  try {
    device_->write(text);
  } catch (const OutputError&) {
    // A terminal that has hung up takes no final screen; there is nobody left to read it.
    if (!input_ended_) lost = std::current_exception();
  }
  // The report goes where piped runs write it, even when the screen could not be written.
  if (!report_.empty()) device_->write_error(text::encode(report_, codeset_));
  if (lost) std::rethrow_exception(lost);
}

}  // namespace quiquadrado::terminal
