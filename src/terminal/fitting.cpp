#include "terminal/fitting.hpp"

#include <algorithm>
#include <optional>

namespace quiquadrado::terminal {

namespace {

constexpr std::size_t shortest_rule = 3;  // repeats of one character that make a rule

std::size_t indentation(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text.size() : first;
}

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// A character rules and frames are drawn with: ASCII punctuation.
bool drawing_character(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

struct Rule {
  std::size_t indent = 0;  // blanks before it
  char character = ' ';    // the repeated character
  std::size_t length = 0;  // its repeats
  friend bool operator==(const Rule&, const Rule&) = default;
};

// The line as a rule: blanks, then nothing but one drawing character, repeated.
std::optional<Rule> rule_of(std::string_view line) {
  const std::size_t indent = indentation(line);
  const std::size_t length = line.size() - indent;
  if (length < shortest_rule || !drawing_character(line[indent])) return std::nullopt;
  if (line.find_first_not_of(line[indent], indent) != std::string_view::npos) return std::nullopt;
  return Rule{indent, line[indent], length};
}

// ---- Breaking a line at blanks --------------------------------------------------------------

struct Piece {
  std::size_t column = 0;  // where it starts on its row
  std::string_view text;   // what it shows
};

struct Break {
  std::size_t end = 0;       // the piece before it ends here
  std::size_t next = 0;      // and the next one starts here
  bool after_value = false;  // it follows a value: "= 0.025 | qui quadrado"
};

struct Breaks {
  std::optional<Break> after_value;  // the last break after a value
  std::optional<Break> plain;        // the last break beside no "=", after a value or not
};

// The breaks that end a first piece of at most room characters. rest starts with a word.
Breaks breaks_in(std::string_view rest, std::size_t room) {
  struct Word {
    std::size_t start;
    std::size_t end;
  };
  std::vector<Word> words;
  for (std::size_t at = 0; at < rest.size();) {
    const std::size_t end = std::min(rest.find(' ', at), rest.size());
    words.push_back({at, end});
    at = std::min(rest.find_first_not_of(' ', end), rest.size());
  }
  const auto word = [&](std::size_t k) { return rest.substr(words[k].start, words[k].end - words[k].start); };
  Breaks breaks;
  for (std::size_t k = 1; k < words.size() && words[k - 1].end <= room; ++k) {
    if (word(k - 1).ends_with('=') || word(k).starts_with('=')) continue;  // a label keeps its value
    const Break here{words[k - 1].end, words[k].start, k >= 2 && word(k - 2).ends_with('=')};
    if (here.after_value) breaks.after_value = here;
    breaks.plain = here;
  }
  return breaks;
}

// The pieces of a line broken to fit width, with the rules in fitting.hpp (4).
std::vector<Piece> broken(std::string_view line, std::size_t width) {
  const std::size_t indent = std::min(indentation(line), line.size());
  std::string_view rest = line.substr(indent);
  std::vector<Piece> pieces;
  std::size_t column = indent;  // where the next piece would like to stand
  std::size_t origin = indent;  // where rest stands in the line
  const std::size_t continued = indent < width ? indent : 0;
  while (true) {
    if (column + rest.size() <= width) {
      pieces.push_back({column, rest});
      break;
    }
    if (rest.size() <= width) {  // moved left, it fits whole
      pieces.push_back({width - rest.size(), rest});
      break;
    }
    // After a value, moved left if it must be; else anywhere beside no "=", the same way.
    const Breaks here = breaks_in(rest, column < width ? width - column : 0);
    const Breaks anywhere = breaks_in(rest, width);
    std::optional<Break> at = here.after_value ? here.after_value : anywhere.after_value;
    if (!at) at = here.plain ? here.plain : anywhere.plain;
    if (at) column = std::min(column, width - at->end);
    if (!at) {  // a word longer than the room: cut
      if (column >= width) column = 0;
      const std::size_t cut = width - column;
      pieces.push_back({column, rest.substr(0, cut)});
      const std::size_t next = std::min(rest.find_first_not_of(' ', cut), rest.size());
      origin += next;
      rest.remove_prefix(next);
      column = continued;
      if (rest.empty()) break;
      continue;
    }
    pieces.push_back({column, rest.substr(0, at->end)});
    origin += at->next;
    rest.remove_prefix(at->next);
    column = at->after_value ? origin : continued;
  }
  return pieces;
}

// ---- Framed blocks --------------------------------------------------------------------------

struct Frame {
  std::size_t first = 0;  // the line of its top border
  std::size_t last = 0;   // the line of its bottom border
  Rule border;            // the border, top and bottom
};

// The framed blocks among the lines: a rule, at least one row that begins and ends with its
// character in its columns, and the same rule again. Typed lines are never part of one.
std::vector<Frame> frames_of(const std::vector<std::string>& lines, const std::vector<bool>& typed) {
  std::vector<Frame> frames;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<Rule> top = typed[i] ? std::nullopt : rule_of(lines[i]);
    if (!top) continue;
    const std::size_t right = top->indent + top->length - 1;
    for (std::size_t j = i + 1; j < lines.size() && !typed[j]; ++j) {
      const std::string_view row = lines[j];
      if (j > i + 1 && rule_of(row) == top) {
        frames.push_back({i, j, *top});
        i = j;
        break;
      }
      if (row.size() != right + 1 || indentation(row) != top->indent || row[right] != top->character) break;
    }
  }
  return frames;
}

std::string squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  }
  return out;
}

// The rows of a framed block drawn again width columns wide (fitting.hpp, 2); nothing where the
// box would be too narrow to hold a character.
std::optional<std::vector<FittedRow>> narrowed(const std::vector<std::string>& lines, const Frame& frame,
                                               std::size_t width) {
  const Rule& border = frame.border;
  if (border.indent + 3 > width) return std::nullopt;
  const std::size_t inner = border.length - 2;               // as written
  const std::size_t new_inner = width - border.indent - 2;   // as drawn
  // The blank margin the text keeps inside the borders: one where the block has one.
  std::size_t margin = 1;
  for (std::size_t i = frame.first + 1; i < frame.last; ++i) {
    const std::string_view text = std::string_view(lines[i]).substr(border.indent + 1, inner);
    const std::size_t lead = indentation(text);
    if (lead == text.size()) continue;
    margin = std::min({margin, lead, text.size() - 1 - text.find_last_not_of(' ')});
  }
  if (new_inner < 2 * margin + 1) margin = 0;
  const std::size_t room = new_inner - 2 * margin;  // for the text of a row

  const std::string left = blanks(border.indent) + border.character;
  std::vector<FittedRow> rows;
  rows.push_back({left + std::string(new_inner + 1, border.character), frame.first, RowKind::frame_border});
  for (std::size_t i = frame.first + 1; i < frame.last; ++i) {
    const std::string_view inside = std::string_view(lines[i]).substr(border.indent + 1, inner);
    const std::size_t lead = indentation(inside);
    if (lead == inside.size()) {
      rows.push_back({left + blanks(new_inner) + border.character, i, RowKind::frame_blank});
      continue;
    }
    const std::string_view text = inside.substr(lead, inside.find_last_not_of(' ') + 1 - lead);
    // Where it stood: the fraction of the room beside it that was to its left.
    const std::size_t slack = inner - 2 * margin - text.size();
    const std::size_t left_of_it = lead - margin;
    std::vector<std::string> parts;
    const std::string tight = text.size() > room ? squeezed(text) : std::string(text);
    if (tight.size() <= room) {
      parts.push_back(tight);
    } else {
      for (const Piece& piece : broken(tight, room)) parts.emplace_back(piece.text);
    }
    std::size_t widest = 0;
    for (const std::string& part : parts) widest = std::max(widest, part.size());
    const std::size_t offset = slack == 0 ? 0 : left_of_it * (room - widest) / slack;
    for (const std::string& part : parts) {
      rows.push_back({left + blanks(margin + offset) + part + blanks(new_inner - margin - offset - part.size()) +
                          border.character,
                      i, RowKind::text});
    }
  }
  rows.push_back({rows.front().text, frame.last, RowKind::frame_border});
  return rows;
}

}  // namespace

FittedLines fit_to_width(const std::vector<SourceLine>& lines, std::size_t width, std::size_t cursor) {
  width = std::max<std::size_t>(width, 1);
  FittedLines fitted;

  // 1. The common move left: as far as the widest written text needs, and no further than the
  // indentation of every line too wide.
  std::size_t excess = 0;
  std::size_t indent_of_wide = std::string_view::npos;
  for (const SourceLine& line : lines) {
    const std::string_view written = line.text.substr(0, line.typed_from);
    if (written.size() <= width) continue;
    excess = std::max(excess, written.size() - width);
    indent_of_wide = std::min(indent_of_wide, indentation(written));
  }
  fitted.fitted = excess > 0;
  const std::size_t shift = std::min(excess, indent_of_wide);

  std::vector<std::string> texts;
  std::vector<std::size_t> typed_from;
  std::vector<bool> typed;
  for (const SourceLine& line : lines) {
    const std::string_view written = line.text.substr(0, line.typed_from);
    const std::size_t removed = std::min(shift, indentation(written));
    texts.emplace_back(line.text.substr(removed));
    typed_from.push_back(line.typed_from == no_offset ? no_offset : line.typed_from - removed);
    typed.push_back(line.typed_from != no_offset && line.typed_from < line.text.size());
    if (&line == &lines.back() && cursor != no_offset) cursor -= std::min(cursor, removed);
  }
  // The line with the cursor is laid out as a typed one: never a rule or a part of a frame.
  if (!typed.empty() && cursor != no_offset) typed.back() = true;

  const std::vector<Frame> frames = frames_of(texts, typed);
  std::size_t frame_at = 0;  // the next frame, in the order of the lines
  const std::size_t last = lines.empty() ? 0 : lines.size() - 1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    if (frame_at < frames.size() && frames[frame_at].first == i) {
      const Frame& frame = frames[frame_at++];
      const bool too_wide = frame.border.indent + frame.border.length > width;
      if (const auto rows = too_wide ? narrowed(texts, frame, width) : std::nullopt) {
        fitted.rows.insert(fitted.rows.end(), rows->begin(), rows->end());
        i = frame.last;
        continue;
      }
      for (std::size_t j = frame.first; j <= frame.last; ++j) {  // as written, or as any lines
        const bool border = j == frame.first || j == frame.last;
        const std::string_view inside = std::string_view(texts[j]).substr(frame.border.indent + 1);
        const RowKind kind = border ? RowKind::frame_border
                             : indentation(inside) + 1 == inside.size() ? RowKind::frame_blank
                                                                        : RowKind::text;
        if (texts[j].size() <= width) {
          fitted.rows.push_back({texts[j], j, kind});
        } else if (border) {
          fitted.rows.push_back({texts[j].substr(0, width), j, kind});
        } else {
          for (const Piece& piece : broken(texts[j], width)) {
            fitted.rows.push_back({blanks(piece.column) + std::string(piece.text), j, kind});
          }
        }
      }
      i = frame.last;
      continue;
    }

    const bool with_cursor = i == last && cursor != no_offset;
    const std::string_view written = std::string_view(text).substr(0, typed_from[i]);
    if (indentation(text) == text.size() && !with_cursor) {
      fitted.rows.push_back({text.substr(0, width), i, RowKind::empty});
      continue;
    }
    if (const std::optional<Rule> rule = typed[i] ? std::nullopt : rule_of(text)) {
      std::string row = text;
      if (row.size() > width) {
        const std::size_t indent = std::min(rule->indent, width - 1);
        row = blanks(indent) + std::string(width - indent, rule->character);
      }
      fitted.rows.push_back({row, i, RowKind::rule});
      continue;
    }

    // The written text, broken if it is too wide; its last piece and the typed text after it
    // continue on the next rows wherever they reach the width.
    std::string tail = text;  // the last row and what follows it
    std::size_t tail_start = 0;  // where tail starts in text
    std::size_t tail_column = 0;  // and where it starts on its row
    if (written.size() > width) {
      const std::vector<Piece> pieces = broken(written, width);
      for (std::size_t p = 0; p + 1 < pieces.size(); ++p) {
        fitted.rows.push_back({blanks(pieces[p].column) + std::string(pieces[p].text), i, RowKind::text});
      }
      const Piece& end = pieces.back();
      tail_column = end.column;
      tail_start = static_cast<std::size_t>(end.text.data() - text.data());
      tail = blanks(tail_column) + text.substr(tail_start);
    }
    const RowKind kind = text.empty() ? RowKind::empty : RowKind::text;
    const std::size_t count =
        with_cursor ? tail.size() / width + 1 : std::max<std::size_t>(1, (tail.size() + width - 1) / width);
    const std::size_t first_row = fitted.rows.size();
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t from = std::min(tail.size(), r * width);
      fitted.rows.push_back({tail.substr(from, width), i, kind});
    }
    if (with_cursor) {
      const std::size_t at = tail_column + (std::max(cursor, tail_start) - tail_start);
      fitted.cursor_row = first_row + std::min(at / width, count - 1);
      fitted.cursor_column = at % width;
    }
  }
  return fitted;
}

std::vector<std::size_t> compact(const std::vector<FittedRow>& rows, int level, std::size_t kept_line,
                                 std::size_t left_line) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FittedRow& row = rows[i];
    if (row.line == left_line) continue;
    bool keep = true;
    switch (row.kind) {
      case RowKind::empty: keep = level == 0 || (level == 1 && (i == 0 || rows[i - 1].kind != RowKind::empty)); break;
      case RowKind::frame_blank: keep = level < 3; break;
      case RowKind::rule: keep = level < 4; break;
      case RowKind::text:
      case RowKind::frame_border: break;
    }
    if (keep || row.line == kept_line) kept.push_back(i);
  }
  return kept;
}

}  // namespace quiquadrado::terminal
