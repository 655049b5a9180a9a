#include "terminal/line_editor.hpp"

#include "text/typed_line.hpp"

namespace quiquadrado::terminal {

namespace {

constexpr bool is_blank(char c) { return c == ' '; }

}  // namespace

// A character, or a Tab's eight blanks, at the cursor; refused with the bell when the line has no
// room for it (a Tab is refused whole).
EditResult LineEditor::insert(char character) {
  const std::size_t taken = text::insert_typed(line_, cursor_, character);
  if (taken == 0) return EditResult::bell;
  cursor_ += taken;
  return EditResult::changed;
}

EditResult LineEditor::move_left() {
  if (cursor_ == 0) return EditResult::unchanged;
  --cursor_;
  return EditResult::changed;
}

EditResult LineEditor::move_right() {
  if (cursor_ == line_.size()) return EditResult::unchanged;
  ++cursor_;
  return EditResult::changed;
}

EditResult LineEditor::move_home() {
  if (cursor_ == 0) return EditResult::unchanged;
  cursor_ = 0;
  return EditResult::changed;
}

EditResult LineEditor::move_end() {
  if (cursor_ == line_.size()) return EditResult::unchanged;
  cursor_ = line_.size();
  return EditResult::changed;
}

EditResult LineEditor::erase_before() {
  if (cursor_ == 0) return EditResult::unchanged;
  line_.erase(--cursor_, 1);
  return EditResult::changed;
}

// Nothing under the cursor at the end of the line: the bell, as for a key that cannot act.
EditResult LineEditor::erase_under() {
  if (cursor_ == line_.size()) return EditResult::bell;
  line_.erase(cursor_, 1);
  return EditResult::changed;
}

EditResult LineEditor::kill_to_start() {
  if (cursor_ == 0) return EditResult::unchanged;
  line_.erase(0, cursor_);
  cursor_ = 0;
  return EditResult::changed;
}

EditResult LineEditor::kill_to_end() {
  if (cursor_ == line_.size()) return EditResult::unchanged;
  line_.erase(cursor_);
  return EditResult::changed;
}

// The blanks right before the cursor, then the word before them: as a shell's Ctrl-W.
EditResult LineEditor::kill_word() {
  std::size_t start = cursor_;
  while (start > 0 && is_blank(line_[start - 1])) --start;
  while (start > 0 && !is_blank(line_[start - 1])) --start;
  if (start == cursor_) return EditResult::unchanged;
  line_.erase(start, cursor_ - start);
  cursor_ = start;
  return EditResult::changed;
}

// Ctrl-D ends the input only where a cooked terminal would: on an empty line. On a line with text
// it deletes the character under the cursor.
EditResult LineEditor::end_of_input() { return line_.empty() ? EditResult::no_line : erase_under(); }

EditResult LineEditor::apply(const Key& key) {
  switch (key.kind) {
    case KeyKind::character: return insert(key.character);
    case KeyKind::tab: return insert('\t');
    case KeyKind::backspace: return erase_before();
    case KeyKind::delete_key: return erase_under();
    case KeyKind::left: return move_left();
    case KeyKind::right: return move_right();
    case KeyKind::home: return move_home();
    case KeyKind::end: return move_end();
    case KeyKind::kill_to_start: return kill_to_start();
    case KeyKind::kill_to_end: return kill_to_end();
    case KeyKind::kill_word: return kill_word();
    case KeyKind::enter: return EditResult::done;
    case KeyKind::end_of_input: return end_of_input();
    case KeyKind::interrupt:  // the console's to act on, before any editing
    case KeyKind::back_tab:
    case KeyKind::repaint:
    case KeyKind::mouse_press:
    case KeyKind::escape:
    case KeyKind::ignored: return EditResult::unchanged;
  }
  return EditResult::unchanged;
}

}  // namespace quiquadrado::terminal
