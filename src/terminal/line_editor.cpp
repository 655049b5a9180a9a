#include "terminal/line_editor.hpp"

#include "text/typed_line.hpp"

namespace quiquadrado::terminal {

// A character, or a Tab's eight blanks, at the end of the line; refused with the bell when the
// line has no room for it (a Tab is refused whole).
EditResult LineEditor::insert(char character) {
  if (text::insert_typed(line_, line_.size(), character) == 0) return EditResult::bell;
  return EditResult::changed;
}

EditResult LineEditor::erase_last() {
  if (line_.empty()) return EditResult::unchanged;
  line_.pop_back();
  return EditResult::changed;
}

EditResult LineEditor::apply(const Key& key) {
  switch (key.kind) {
    case KeyKind::character: return insert(key.character);
    case KeyKind::tab: return insert('\t');
    case KeyKind::backspace: return erase_last();
    case KeyKind::enter: return EditResult::done;
    // Ctrl-D ends the input only where a cooked terminal would: on an empty line.
    case KeyKind::end_of_input: return line_.empty() ? EditResult::no_line : EditResult::bell;
    case KeyKind::interrupt: return EditResult::interrupt;
    case KeyKind::back_tab:
    case KeyKind::left:
    case KeyKind::right:
    case KeyKind::escape:
    case KeyKind::ignored: return EditResult::unchanged;
  }
  return EditResult::unchanged;
}

}  // namespace quiquadrado::terminal
