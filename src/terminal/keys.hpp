// Keys from the bytes a terminal sends: printable characters (decoded to Windows-1252), the
// editing and control keys the console knows, mouse reports, and escape sequences read whole so
// that arrows, function keys and paste markers never leak into a typed line. Platform-free.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "text/encoding.hpp"

namespace quiquadrado::terminal {

enum class KeyKind : std::uint8_t {
  character,     // a Windows-1252 character to insert (0x1A, Ctrl-Z, included)
  enter,         // CR or LF (a LF right after a CR belongs to the same Enter)
  backspace,     // DEL or BS
  tab,           // HT
  back_tab,      // Shift-Tab (ESC [ Z)
  left,          // cursor left (ESC [ D, ESC O D, with or without modifiers; Ctrl-B)
  right,         // cursor right (ESC [ C, ESC O C; Ctrl-F)
  home,          // start of the line (ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~; Ctrl-A)
  end,           // end of the line (ESC [ F, ESC O F, ESC [ 4 ~, ESC [ 8 ~; Ctrl-E)
  delete_key,    // Delete (ESC [ 3 ~)
  kill_to_start, // Ctrl-U
  kill_to_end,   // Ctrl-K
  kill_word,     // Ctrl-W: the word before the cursor
  repaint,       // Ctrl-L
  mouse_press,   // a mouse button pressed (SGR report ESC [ < b ; x ; y M)
  escape,        // the Escape key alone: ESC with nothing after it within the wait
  interrupt,     // Ctrl-C, put ahead of the keys not yet taken, as a terminal's interrupt
                 // character goes ahead of type-ahead
  end_of_input,  // Ctrl-D
  ignored,       // any other control character, escape sequence or mouse report
};

struct Key {
  KeyKind kind = KeyKind::ignored;  // what was pressed
  char character = 0;               // the character, for KeyKind::character
  std::uint16_t column = 0;         // 0-based cell of a mouse press
  std::uint16_t row = 0;

  friend bool operator==(const Key&, const Key&) = default;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(text::Codeset codeset) noexcept : decoder_(codeset) {}

  // Takes one byte as the terminal sent it.
  void feed(unsigned char byte);
  // The next complete key, in the order typed (but Ctrl-C first).
  std::optional<Key> next();
  // True while an escape sequence has started and not ended: the caller waits briefly for its
  // next byte and calls escape_timeout() if none comes.
  bool in_escape() const noexcept { return state_ != State::ground; }
  // No byte followed in time: a lone ESC is the Escape key; a sequence cut short is dropped.
  void escape_timeout();

 private:
  enum class State : std::uint8_t {
    ground,     // between keys
    escape,     // after ESC
    csi,        // after ESC [, up to the final byte
    csi_linux,  // after ESC [ [ (the Linux console's F1 to F5): one more byte ends it
    ss3,        // after ESC O, up to the final byte
  };

  void ground(unsigned char byte);
  void control(unsigned char byte);
  void character_byte(unsigned char byte);
  void end_sequence(unsigned char final_byte);
  void parameter_byte(unsigned char byte);
  void push(KeyKind kind) { keys_.push_back(Key{kind, 0, 0, 0}); }

  text::InputDecoder decoder_;            // typed bytes to Windows-1252
  std::string decoded_;             // scratch for the decoder's output
  std::deque<Key> keys_;            // complete keys not yet taken
  State state_ = State::ground;     // where in an escape sequence we are
  std::size_t sequence_bytes_ = 0;  // parameter and intermediate bytes of the sequence (saturates)
  std::array<std::uint32_t, 3> parameters_{};  // the first three numeric parameters (saturate)
  std::size_t parameter_index_ = 0;            // which one the digits go to; past 2: none
  bool mouse_report_ = false;                  // the sequence began ESC [ <: an SGR mouse report
  bool after_cr_ = false;           // the last byte was CR: a LF now is the rest of that Enter
  bool drop_character_ = false;     // the character being decoded came with Alt (ESC before it)
};

}  // namespace quiquadrado::terminal
