// Escape sequences, as xterm-compatible terminals send them (ECMA-48):
//   ESC [ parameters intermediates final   CSI: arrows (ESC [ C, ESC [ 1 ; 5 D), Shift-Tab
//                                           (ESC [ Z), function keys (ESC [ 15 ~), paste
//                                           markers (ESC [ 200 ~)
//   ESC [ [ letter                          the Linux console's F1 to F5
//   ESC [ < b ; x ; y M / m                 SGR mouse report: button b pressed (M) or released
//                                           (m) at column x, row y, both counted from 1 (once
//                                           asked for: terminal/sequences.hpp)
//   ESC O parameters final                  SS3: arrows and F1-F4 in application mode
//   ESC byte                                Alt with a key
// Parameter bytes are 0x30-0x3F, intermediates 0x20-0x2F, the final byte 0x40-0x7E. As in
// every VT parser, a control character inside a sequence abandons the sequence and acts on its
// own (so an Enter is never swallowed), ESC starts a new sequence and DEL is ignored.
#include "terminal/keys.hpp"

#include <algorithm>

#include "terminal/sequences.hpp"

namespace quiquadrado::terminal {

namespace {

constexpr auto escape_byte = static_cast<unsigned char>(sequences::escape);
constexpr unsigned char delete_byte = 0x7f;
constexpr std::size_t sequence_limit = 64;  // counts saturate here; nothing is stored
constexpr std::uint32_t parameter_limit = 100000;  // numeric parameters saturate here
constexpr std::uint32_t motion_or_wheel = 32 | 64;  // mouse report bits: a drag, or the wheel

constexpr bool is_control(unsigned char byte) { return byte < 0x20; }
constexpr bool is_parameter_or_intermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }
constexpr bool is_final(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }

}  // namespace

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::escape_timeout() {
  if (state_ == State::escape) push(KeyKind::escape);
  state_ = State::ground;
}

void KeyDecoder::feed(unsigned char byte) {
  const bool after_cr = after_cr_;
  after_cr_ = false;
  if (state_ == State::ground) {
    if (byte == '\n' && after_cr) return;  // CR LF: one Enter
    ground(byte);
    return;
  }

  // Inside an escape sequence. ESC restarts it, another control character cancels it.
  if (byte == escape_byte) {
    state_ = State::escape;
    return;
  }
  if (is_control(byte)) {
    state_ = State::ground;
    ground(byte);
    return;
  }
  if (byte == delete_byte && state_ != State::escape) return;

  switch (state_) {
    case State::escape:
      sequence_bytes_ = 0;
      parameters_ = {};
      parameter_index_ = 0;
      mouse_report_ = false;
      if (byte == '[') {
        state_ = State::csi;
      } else if (byte == 'O') {
        state_ = State::ss3;
      } else if (byte >= 0x80) {
        // Alt with a character beyond ASCII: read the character whole and drop it.
        state_ = State::ground;
        drop_character_ = true;
        character_byte(byte);
      } else {
        state_ = State::ground;  // Alt with an ASCII key, or Alt-Backspace
        push(KeyKind::ignored);
      }
      return;
    case State::csi:
      if (byte == '[' && sequence_bytes_ == 0) {
        state_ = State::csi_linux;
      } else if (is_parameter_or_intermediate(byte)) {
        if (byte == '<' && sequence_bytes_ == 0) mouse_report_ = true;
        parameter_byte(byte);
      } else if (is_final(byte)) {
        end_sequence(byte);
      } else {
        state_ = State::ground;  // a byte that cannot belong: the sequence is dropped
        ground(byte);
      }
      return;
    case State::csi_linux:
      state_ = State::ground;
      if (byte >= 0x80) ground(byte);
      else push(KeyKind::ignored);
      return;
    case State::ss3:
      if (is_parameter_or_intermediate(byte)) {
        parameter_byte(byte);
      } else if (is_final(byte)) {
        end_sequence(byte);
      } else {
        state_ = State::ground;
        ground(byte);
      }
      return;
    case State::ground:
      return;  // handled above
  }
}

// Digits make up the numeric parameters, ';' moves to the next one; every other parameter or
// intermediate byte is only counted.
void KeyDecoder::parameter_byte(unsigned char byte) {
  if (sequence_bytes_ < sequence_limit) ++sequence_bytes_;
  if (byte == ';') {
    ++parameter_index_;
  } else if (byte >= '0' && byte <= '9' && parameter_index_ < parameters_.size()) {
    std::uint32_t& value = parameters_[parameter_index_];
    value = std::min(value * 10 + static_cast<std::uint32_t>(byte - '0'), parameter_limit);
  }
}

// The final byte of a CSI or SS3 sequence names the key (with the first parameter for ~);
// modifiers do not matter here.
void KeyDecoder::end_sequence(unsigned char final_byte) {
  const bool csi = state_ == State::csi;
  state_ = State::ground;
  if (mouse_report_) {
    // A press of the first button, neither a drag nor the wheel; everything else is ignored.
    const bool pressed = csi && final_byte == 'M' && (parameters_[0] & (3 | motion_or_wheel)) == 0;
    if (pressed && parameters_[1] >= 1 && parameters_[2] >= 1) {
      const auto cell = [](std::uint32_t at) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(at - 1, 0xFFFF)); };
      keys_.push_back(Key{KeyKind::mouse_press, 0, cell(parameters_[1]), cell(parameters_[2])});
    } else {
      push(KeyKind::ignored);
    }
    return;
  }
  if (final_byte == 'C') {
    push(KeyKind::right);
  } else if (final_byte == 'D') {
    push(KeyKind::left);
  } else if (final_byte == 'H') {
    push(KeyKind::home);
  } else if (final_byte == 'F') {
    push(KeyKind::end);
  } else if (final_byte == 'Z' && csi) {
    push(KeyKind::back_tab);
  } else if (final_byte == '~' && csi) {
    switch (parameters_[0]) {
      case 1:
      case 7: push(KeyKind::home); break;
      case 4:
      case 8: push(KeyKind::end); break;
      case 3: push(KeyKind::delete_key); break;
      default: push(KeyKind::ignored); break;
    }
  } else {
    push(KeyKind::ignored);
  }
}

void KeyDecoder::ground(unsigned char byte) {
  if (is_control(byte) || byte == delete_byte) {
    control(byte);
  } else {
    character_byte(byte);
  }
}

void KeyDecoder::control(unsigned char byte) {
  // A character cut short by a control character ends as '?', before the control acts.
  decoded_.clear();
  decoder_.finish(decoded_);
  if (!decoded_.empty() && !drop_character_) keys_.push_back(Key{KeyKind::character, '?', 0, 0});
  drop_character_ = false;

  switch (byte) {
    case escape_byte: state_ = State::escape; return;
    case '\r': after_cr_ = true; push(KeyKind::enter); return;
    case '\n': push(KeyKind::enter); return;
    case delete_byte:
    case 0x08: push(KeyKind::backspace); return;
    case '\t': push(KeyKind::tab); return;
    case 0x01: push(KeyKind::home); return;           // Ctrl-A
    case 0x02: push(KeyKind::left); return;           // Ctrl-B
    case 0x03: keys_.push_front(Key{KeyKind::interrupt, 0, 0, 0}); return;  // Ctrl-C: ahead of every key
    case 0x04: push(KeyKind::end_of_input); return;   // Ctrl-D
    case 0x05: push(KeyKind::end); return;            // Ctrl-E
    case 0x06: push(KeyKind::right); return;          // Ctrl-F
    case 0x0b: push(KeyKind::kill_to_end); return;    // Ctrl-K
    case 0x0c: push(KeyKind::repaint); return;        // Ctrl-L
    case 0x15: push(KeyKind::kill_to_start); return;  // Ctrl-U
    case 0x17: push(KeyKind::kill_word); return;      // Ctrl-W
    case 0x1a: keys_.push_back(Key{KeyKind::character, '\x1a', 0, 0}); return;  // Ctrl-Z: a character
    default: push(KeyKind::ignored); return;
  }
}

void KeyDecoder::character_byte(unsigned char byte) {
  decoded_.clear();
  decoder_.feed(byte, decoded_);
  for (const char c : decoded_) {
    if (drop_character_) {
      drop_character_ = false;
      continue;
    }
    keys_.push_back(Key{KeyKind::character, c, 0, 0});
  }
}

}  // namespace quiquadrado::terminal
